#pragma once

#include "framework/forms/TSabForm.h"

#include <QHash>

class QCheckBox;
class QLineEdit;

namespace kvoro {

// "Nastavení termínů": how far ahead the current user is told of each kind of deadline, in km
// and/or days, or "nehlásit vůbec." for a kind he does not want announced. "Zapsat" stores and
// commits; "Storno" or closing discards.
class TdNastaveniTerminuForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdNastaveniTerminuForm(QWidget* parent = nullptr);

    // Stores what is shown and closes; false (the window stays) when a value is wrong or the
    // database refused it.
    bool Zapsat();

protected:
    bool FirstShow() override;

private:
    void load();

    QHash<QString, QLineEdit*> m_thresholds; // by column
    QHash<QString, QCheckBox*> m_switches; // by column
};

} // namespace kvoro
