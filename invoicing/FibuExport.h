#pragma once

#include "invoicing/InvoiceExporter.h"

namespace kvoro {

// "FIBU": fixed-width records, per invoice a header record of 281 characters and a record of 154
// per item. Amounts are the exact products rounded once to the hundredth half away from zero and
// written without the decimal point, zero-padded with the sign in front of the zeros. A value
// longer than its field, a customer without an abbreviation, a missing date, an item without a
// VAT code or kind, more than three codes, two codes on one rate or one code on two rates refuses
// the whole invoice: nothing is ever cut or written twice. The rounding item, which has no item
// type, goes as record "998" with blank account, VAT code and cost centre.
class FibuExport : public InvoiceExporter
{
public:
    QString headerSelect() const override;
    std::optional<QString> addInvoice(const ExportedInvoice& invoice) override;
    bool marksInvoices() const override { return true; }
    QString defaultFileName(const QDate& day) const override;
    QString fileFilter() const override { return QStringLiteral("Textový soubor (*.txt)"); }

    static constexpr int kHeaderWidth = 281;
    static constexpr int kItemWidth = 154;

    // x to the hundredth without the decimal point: 1234.5 → "123450", −12.34 → "-1234".
    static QString amount(const Decimal& value);
    // Zero-padded on the left to `width`, a "-" kept in front; nullopt for a longer text.
    static std::optional<QString> pad0(const QString& text, int width);
};

} // namespace kvoro
