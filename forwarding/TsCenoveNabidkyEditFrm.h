#pragma once

#include "framework/forms/DocumentEditor.h"

#include <QVariant>

class QComboBox;

namespace kvoro {

class CompanyPicker;

// A price offer: the company it is for, the date, the route between two cities, the price in
// whole units of a currency and a note. A new offer proposes the currency of the offer edited
// last; an offer is stored only with its company and its currency.
class TsCenoveNabidkyEditFrm : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TsCenoveNabidkyEditFrm(QWidget* parent = nullptr);

    // The company a new offer started from a limited list is for.
    void setDefaultCompany(const QVariant& id) { m_defaultCompany = id; }
    CompanyPicker* companyPicker() const { return m_company; }
    QComboBox* currencyBox() const { return m_currency; }

    // The buttons beside "Odkud:" and "Kam:": the city list as a picker.
    void vybratMesto(const QString& field);

protected:
    void fillNewRecord() override;
    QWidget* firstControl() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    QComboBox* addCity(QFormLayout* form, const QString& field, const QString& label, const char* buttonName);

    CompanyPicker* m_company = nullptr;
    QComboBox* m_currency = nullptr;
    TMyIBDataSet* m_cities = nullptr;
    TMyIBDataSet* m_currencies = nullptr;
    QVariant m_defaultCompany;
};

} // namespace kvoro
