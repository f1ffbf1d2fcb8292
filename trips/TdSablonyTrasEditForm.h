#pragma once

#include "framework/forms/DocumentEditor.h"

class QLineEdit;

namespace kvoro {

class TSabDetailGrid;

// A route template: its number, its description and the states of the route in order. Unless
// the user writes a description, it is composed of the states' abbreviations ("CZ-A-D").
class TdSablonyTrasEditForm : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TdSablonyTrasEditForm(QWidget* parent = nullptr);

    TMyIBDataSet* IBDataDetail() const { return m_rows; }
    TSabDetailGrid* detailGrid() const { return m_grid; }

    // The description of states' abbreviations in route order, cut to what the column holds.
    static QString composedDescription(const QStringList& abbreviations);

protected:
    QWidget* firstControl() const override;
    void afterOpen() override { m_descriptionTyped = false; }

private:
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
