/*
 * Prints issued invoices with three detail sets: their items, their payments and the extended
 * descriptions of their items. Each detail set is read by a query bound to the invoice's ID.
 * Before printing, addComputedColumns appends one read-only text column to the master table. It
 * fills that column row by row from the invoice's payment fields, through invoicePaymentCode.
 * Display formats for VAT rates, exchange rate and quantity are registered by column name.
 */
#include "invoicing/TaFakturyVydanePrintFrm.h"

#include "invoicing/PaymentCode.h"

namespace kvoro {

TaFakturyVydanePrintFrm::TaFakturyVydanePrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TaFakturyVydanePrintFrm"));
    // "Položky faktury", "Úhrady" and "Rozšířený popis položky", each bound to the invoice's ID.
    SQLDetail[0] = QStringLiteral("Select * from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE=:ID order by CISLO_RADKU");
    SQLDetail[1] = QStringLiteral("Select * from FAKT_VYDANE_UHRADY where ID_FAKT_VYDANE=:ID");
    SQLDetail[2] = QStringLiteral("Select CISLO_RADKU, POPIS, POPIS_EXT from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE=:ID "
                                  "and POPIS_EXT is not null order by CISLO_RADKU");
    // The three VAT rate columns show as whole percentages with a space as the thousands group.
    Formaty.insert(QStringLiteral("SAZBA_DPH_0"), QStringLiteral("# ##0 %"));
    Formaty.insert(QStringLiteral("SAZBA_DPH_1"), QStringLiteral("# ##0 %"));
    Formaty.insert(QStringLiteral("SAZBA_DPH_2"), QStringLiteral("# ##0 %"));
    // The entered exchange rate keeps three decimals, e.g. 25.3 prints as 25.300.
    Formaty.insert(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("#0.000"));
    Formaty.insert(QStringLiteral("MNOZSTVI"), QStringLiteral("# ##0.##"));
}

void TaFakturyVydanePrintFrm::addComputedColumns(ReportTable& master) const
{
    DataField code;
    code.name = QStringLiteral("QR_PLATBA");
    code.type = FbType::String;
    code.size = 512;
    code.readOnly = true;
    // The field is declared before any row grows, so the value appended to each row lines up with
    // this last field.
    master.fields << code;
    for (size_t row = 0; row < master.rows.size(); ++row) {
        const auto text = [&](const char* name) { return master.value(int(row), QString::fromLatin1(name)).toString(); };
        InvoicePayment invoice;
        invoice.account = text("CISLO_UCTU");
        invoice.bankCode = text("KOD_BANKY");
        invoice.supplierIban = text("DODAVATEL_IBAN");
        // The amount left to pay is passed on as the raw variant, with no conversion.
        invoice.leftToPay = master.value(int(row), QStringLiteral("ZBYVA_UHRADIT"));
        invoice.currency = text("MENA");
        invoice.variableSymbol = text("VAR_SYMBOL");
        invoice.due = master.value(int(row), QStringLiteral("DATUM_SPLATNOSTI")).toDate();
        invoice.number = text("DOKLAD");
        // Only an exact "T" counts as set; null, empty or any other text reads as false.
        invoice.creditNote = text("DOBROPIS") == QLatin1String("T");
        invoice.cancelled = text("STORNO") == QLatin1String("T");
        master.rows[row] << invoicePaymentCode(invoice);
    }
}

} // namespace kvoro
