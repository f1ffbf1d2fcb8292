#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one currency ("Měny").
class TaMenyEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TaMenyEditForm(QWidget* parent = nullptr);

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;

private:
    bool isUnique();
};

} // namespace kvoro
