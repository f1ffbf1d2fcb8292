#pragma once

#include "invoicing/InvoiceExporter.h"

namespace kvoro {

// "Aconto": a semicolon-separated file, per invoice a header line "H;…" and a line "R;…" per item,
// every value followed by ";". Dates are d.M.yyyy, numbers have a decimal comma, no grouping and
// no trailing zeros (1234.500 → 1234,5; 0 → 0); the rate times an amount is exact. A ";" in a
// text becomes ",", a line break or tab a blank, so that no text shifts the fields after it.
// It marks nothing.
class AcontoExport : public InvoiceExporter
{
public:
    QString headerSelect() const override;
    std::optional<QString> addInvoice(const ExportedInvoice& invoice) override;
    bool marksInvoices() const override { return false; }
    QString defaultFileName(const QDate& day) const override;
    QString fileFilter() const override { return QStringLiteral("Soubor CSV (*.csv)"); }

    static QString number(const Decimal& value);
    static QString text(const QString& value);
};

} // namespace kvoro
