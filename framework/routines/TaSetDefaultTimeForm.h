#pragma once

#include <QDialog>
#include <QTime>

#include <optional>

class QCheckBox;
class QLineEdit;

namespace kvoro {

class IniFile;

// "Zadání předvolené hodnoty": the time an editor puts into an empty time field when saving,
// kept as a key of the configuration file ("hh:nn"). A checked box with a time writes the key,
// an unchecked box removes it.
class TaSetDefaultTimeForm : public QDialog
{
    Q_OBJECT
public:
    TaSetDefaultTimeForm(IniFile& ini, const QString& section, const QString& key, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_check; }
    QLineEdit* timeEdit() const { return m_time; }

    // The stored default of a key, for editors filling empty times; nullopt when none.
    static std::optional<QTime> storedTime(const IniFile& ini, const QString& section, const QString& key);

public slots:
    // "OK": stores or removes the key and closes; stays open after a shown problem.
    void Ulozit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    IniFile& m_ini;
    QString m_section;
    QString m_key;
    QCheckBox* m_check;
    QLineEdit* m_time;
};

} // namespace kvoro
