#pragma once

#include "framework/forms/TSabEdit.h"

class QLineEdit;

namespace kvoro {

class TSabDetailGrid;

// A route template: its number, its description and the states of the route in order. Unless
// the user writes a description, it is composed of the states' abbreviations ("CZ-A-D").
class TdSablonyTrasEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdSablonyTrasEditForm(QWidget* parent = nullptr);

    TMyIBDataSet* IBDataDetail() const { return m_rows; }
    TSabDetailGrid* detailGrid() const { return m_grid; }

    // The description of states' abbreviations in route order, cut to what the column holds.
    static QString composedDescription(const QStringList& abbreviations);

    bool Ulozit() override;

protected:
    QWidget* firstControl() const override;
    bool FirstShow() override;
    bool beginNext() override;

private:
    bool openRows();
    void editRow(EditMode mode);
    void deleteRow();
    void rowsChanged();

    TMyIBDataSet* m_rows;
    TSabDetailGrid* m_grid;
    QLineEdit* m_number;
    QLineEdit* m_description;
    bool m_descriptionTyped = false;
};

} // namespace kvoro
