#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QDate>
#include <QVariant>

namespace kvoro {

// "Cenové nabídky": the price offers, limited to one company and a span of dates by the offer
// filter (TsCenoveNabidkyFiltrFrm), which creates the list and re-filters it.
class TsCenoveNabidkyFrm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsCenoveNabidkyFrm(QWidget* parent = nullptr);

    // The company (null: every one) and the dates (invalid: no limit); the data is read again
    // from the base select when the list is open. The caption names the company.
    void setFilter(const QVariant& company, const QDate& from, const QDate& to);
    QVariant idFirmy() const { return m_company; }
    QDate dateFrom() const { return m_from; }
    QDate dateTo() const { return m_to; }

private:
    QVariant m_company;
    QDate m_from;
    QDate m_to;
};

} // namespace kvoro
