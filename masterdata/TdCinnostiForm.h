#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Činnosti": the activities of vehicle crews that wages are counted from, edited in the grid.
class TdCinnostiForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdCinnostiForm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
