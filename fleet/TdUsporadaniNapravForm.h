#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>

class QPushButton;

namespace kvoro {

class TMyIBDataSet;

// "Uspořádání náprav vozidla": one button per axle layout, motor vehicles on one side and
// trailers on the other. A button writes the layout's code and counts into the vehicle being
// edited and closes the picker. Once tyre changes were recorded on the vehicle its layout is
// fixed: the picker still opens, but only the current layout can be confirmed.
class TdUsporadaniNapravForm : public QDialog
{
    Q_OBJECT
public:
    // `record` is the vehicle's row in its editor; the picker writes into it only while the row
    // is being edited or inserted.
    explicit TdUsporadaniNapravForm(TMyIBDataSet* record, QWidget* parent = nullptr);

    // Counts the vehicle's tyre changes and locks the other layouts when there are any, saying
    // why; the current layout's button takes the keyboard. False when the count failed (shown).
    bool prepare();

    QPushButton* layoutButton(const QString& code) const { return m_buttons.value(code); }
    bool locked() const { return m_locked; }

signals:
    void layoutChosen(const QString& code);

private:
    void choose(const QString& code);
    QString currentCode() const;

    QPointer<TMyIBDataSet> m_record;
    QMap<QString, QPushButton*> m_buttons;
    bool m_locked = false;
};

} // namespace kvoro
