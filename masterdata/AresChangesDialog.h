#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;

namespace kvoro {

// The filled fields of a company that the register gives differently: old and new side by side,
// each with a tick; only the ticked ones are taken. Nothing is ticked at first, so that an Enter
// changes nothing the user has not chosen.
class AresChangesDialog : public QDialog
{
    Q_OBJECT
public:
    struct Change
    {
        QString field;
        QString caption;
        QString oldText;
        QString newText;
    };

    explicit AresChangesDialog(const QList<Change>& changes, QWidget* parent = nullptr);

    // The fields ticked, in the order given.
    QStringList chosenFields() const;

private:
    QList<Change> m_changes;
    QList<QCheckBox*> m_ticks;
};

} // namespace kvoro
