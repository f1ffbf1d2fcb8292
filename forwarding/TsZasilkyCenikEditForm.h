#pragma once

#include "framework/forms/DocumentEditor.h"

#include <QVariant>

namespace kvoro {

class CompanyPicker;

// A consignment price list: its name, the customer it belongs to (none: a general list) and its
// lines, each a description with a rate per unit. The header and the lines are saved together or
// not at all.
class TsZasilkyCenikEditForm : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TsZasilkyCenikEditForm(QWidget* parent = nullptr);

    // The customer a new list started from a limited list belongs to.
    void setDefaultCompany(const QVariant& id) { m_defaultCompany = id; }
    TSabDetailGrid* itemsGrid() const { return m_grid; }
    TMyIBDataSet* items() const { return m_items; }
    CompanyPicker* companyPicker() const { return m_company; }

protected:
    void fillNewRecord() override;
    QWidget* firstControl() const override;

private:
    void checkItem();

    QLineEdit* m_name = nullptr;
    CompanyPicker* m_company = nullptr;
    TMyIBDataSet* m_items = nullptr;
    TSabDetailGrid* m_grid = nullptr;
    QVariant m_defaultCompany;
};

} // namespace kvoro
