#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/routines/ValueEdits.h"

class QComboBox;

namespace kvoro {

class RecordLookups;
class TSabDetailGrid;

// A travel advance: the driver, the date and its items, one amount per currency, stored together.
class TdZalohyDietEditForm : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TdZalohyDietEditForm(QWidget* parent = nullptr);

    TMyIBDataSet* IBDataDetail() const { return m_items; }
    TSabDetailGrid* detailGrid() const { return m_grid; }

protected:
    QWidget* firstControl() const override;
    void afterOpen() override;
    bool beforeSave() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void editItem(EditMode mode);

    RecordLookups* m_lookups;
    TMyIBDataSet* m_items;
    TSabDetailGrid* m_grid;
    QComboBox* m_driver;
    DateEdit* m_date;
    bool m_layoutRestored = false;
};

} // namespace kvoro
