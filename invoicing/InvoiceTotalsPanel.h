#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;

namespace kvoro {

// The block of an invoice editor under its items: the three VAT rates over their columns and, per
// rate and in total, the base, the VAT and the price with VAT ("lblZAKLAD_0" … "lblCENA_CELKEM").
class InvoiceTotalsPanel : public QWidget
{
    Q_OBJECT
public:
    // Amounts are shown with `decimals` places: an issued invoice's hundredths, a received one's
    // thousandths as the supplier charged them.
    InvoiceTotalsPanel(int decimals, QWidget* parent = nullptr);

    // Shows the header's values, each read by its column name.
    void showValues(const std::function<QVariant(const QString& field)>& value);

private:
    int m_decimals;
    QHash<QString, QLabel*> m_labels;
};

} // namespace kvoro
