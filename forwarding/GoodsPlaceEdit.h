#pragma once

#include "framework/forms/TSabDetailEdit.h"

#include <functional>

namespace kvoro {

class CompanyPicker;

// "Nakládka zboží" / "Vykládka zboží": where one goods line of a consignment is loaded or
// unloaded, when it differs from the consignment's own place. The company is picked among the
// places linked to the sender (or recipient), and its address is copied into the line.
class GoodsPlaceEdit : public TSabDetailEdit
{
    Q_OBJECT
public:
    enum class Kind { Nakladka, Vykladka };

    // `goods` is the consignment's goods rows, positioned on the line; `condition` limits the
    // company list when no name was typed.
    GoodsPlaceEdit(Kind kind, TMyIBDataSet* goods, std::function<QString()> condition, QWidget* parent = nullptr);

    CompanyPicker* picker() const { return m_picker; }

private:
    void companyChosen(const QVariant& id);

    QString m_prefix;
    CompanyPicker* m_picker;
};

} // namespace kvoro
