#pragma once

#include "framework/forms/TSabEdit.h"
#include "framework/routines/ValueEdits.h"

class QComboBox;

namespace kvoro {

class RecordLookups;
class TSabDetailGrid;

// A travel advance: the driver, the date and its items, one amount per currency, stored together.
class TdZalohyDietEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdZalohyDietEditForm(QWidget* parent = nullptr);

    TMyIBDataSet* IBDataDetail() const { return m_items; }
    TSabDetailGrid* detailGrid() const { return m_grid; }

    bool PovinnePolozky() override;
    bool Ulozit() override;

protected:
    QWidget* firstControl() const override;
    bool FirstShow() override;
    bool beginNext() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openItems();
    void editItem(EditMode mode);

    RecordLookups* m_lookups;
    TMyIBDataSet* m_items;
    TSabDetailGrid* m_grid;
    QComboBox* m_driver;
    DateEdit* m_date;
};

} // namespace kvoro
