#pragma once

#include "framework/forms/TSabDetailEdit.h"

namespace kvoro {

class CompanyPicker;

// "Nakládka" / "Vykládka" of one leg: where a consignment is loaded onto or unloaded from one
// transport, edited on the focused link row of either editor. A picked company (found by the
// typed name only) fills the place's address; a changed state fills its code and name.
class LegPlaceEdit : public TSabDetailEdit
{
    Q_OBJECT
public:
    enum class Kind { Nakladka, Vykladka };

    // `links` is the editor's list of link rows, positioned on the leg.
    LegPlaceEdit(Kind kind, TMyIBDataSet* links, QWidget* parent = nullptr);
    ~LegPlaceEdit() override;

    CompanyPicker* picker() const { return m_picker; }

    // Copies company `id` into the place columns of the current row of `links` (`prefix`
    // NAKLADKA or VYKLADKA); false (reported) when the company could not be read.
    static bool copyCompany(TMyIBDataSet& links, const QString& prefix, const QVariant& id);
    // Fills <prefix>_STAT_ZKRATKA and _STAT_NAZEV of the current row from its _STAT_ID.
    static void fillState(TMyIBDataSet& links, const QString& prefix);

private:
    QString m_prefix;
    CompanyPicker* m_picker;
    TMyIBDataSet* m_states;
};

} // namespace kvoro
