#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"
#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Kódy poplatků": fee codes of trip-sheet costs, kept through their own editor.
class TdKodyPoplatkuEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdKodyPoplatkuEditForm(QWidget* parent = nullptr);

protected:
    QWidget* firstControl() const override;
};

class TdKodyPoplatkuForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdKodyPoplatkuForm(QWidget* parent = nullptr);
};

// "Města": the cities picked in trip sheets and consignments, edited in the grid.
class TaMestaForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaMestaForm(QWidget* parent = nullptr);
};

// Makes the code lists of this module openable from the menus.
void registerMasterdataForms();

} // namespace kvoro
