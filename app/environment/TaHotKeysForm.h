#pragma once

#include <QDialog>
#include <QList>

class QKeySequenceEdit;

namespace kvoro {

class IniFile;

// "Nastavení rychlých kláves": one field per hot key of [HotKeys]. "OK" writes all twelve;
// closing in any way tells every open form to read its shortcuts again (HOTKEYS_ACTIVATE).
class TaHotKeysForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaHotKeysForm(IniFile& ini, QWidget* parent = nullptr);

    // The field of an ini key ("New" …).
    QKeySequenceEdit* field(const QString& key) const;
    // Fills the fields from kvoro.ini.
    void load();
    // "OK": writes the twelve keys; false when the file could not be written.
    bool save();
    void setDefaults();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    IniFile& m_ini;
    QList<QKeySequenceEdit*> m_fields; // in the order of the hot-key table
};

} // namespace kvoro
