/*
 * Turns one invoice into Aconto CSV lines: a header line built from the FAKT_EXPORT_ACONTO_SEL
 * row, then one R line per item row, all handed to appendInvoice. Every value goes through number
 * or text before the fields are joined with ";", and each line gets a trailing ";". A
 * std::overflow_error raised while the lines are built becomes a refusal naming the invoice
 * number, and appendInvoice is then never called.
 */
#include "invoicing/AcontoExport.h"

#include <QStringList>

#include <stdexcept>

namespace kvoro {

namespace {

QString date(const QVariantMap& row, const char* column)
{
    // A missing or invalid date gives an empty field.
    const QDate day = row.value(QString::fromLatin1(column)).toDate();
    return day.isValid() ? day.toString(QStringLiteral("d.M.yyyy")) : QString();
}

} // namespace

QString AcontoExport::headerSelect() const
{
    return QStringLiteral("select * from FAKT_EXPORT_ACONTO_SEL(:id_faktury)");
}

QString AcontoExport::defaultFileName(const QDate& day) const
{
    return QStringLiteral("Aconto_") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
}

QString AcontoExport::number(const Decimal& value)
{
    // Zeros are stripped only when the text has a point, so "100" stays "100" instead of becoming
    // "1"; "-0.50" becomes "-0,5".
    QString result = value.toString();
    if (result.contains(QLatin1Char('.'))) {
        while (result.endsWith(QLatin1Char('0')))
            result.chop(1);
        // A whole number written with decimals loses its point as well: "2.000" → "2." → "2".
        if (result.endsWith(QLatin1Char('.')))
            result.chop(1);
    }
    result.replace(QLatin1Char('.'), QLatin1Char(','));
    return result;
}

QString AcontoExport::text(const QString& value)
{
    QString result = value;
    // The ";" is replaced first, so the field separator can never appear inside a value.
    result.replace(QLatin1Char(';'), QLatin1Char(','));
    for (const QChar breaking : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        result.replace(breaking, QLatin1Char(' '));
    return result;
}

std::optional<QString> AcontoExport::addInvoice(const ExportedInvoice& invoice)
{
    const QVariantMap& h = invoice.header;
    // An empty header adds no lines and gives no message.
    if (h.isEmpty())
        return std::nullopt;
    const QString doklad = exportText(h, "DOKLAD");
    try {
        const Decimal kurs = exportNumber(h, "KURS");
        QStringList header;
        const auto put = [&header](const QString& value) { header.append(text(value)); };
        const auto putText = [&](const char* column) { put(exportText(h, column)); };
        const auto putNumber = [&](const char* column) { put(number(exportNumber(h, column))); };
        put(QStringLiteral("H"));
        const QDate splneni = h.value(QStringLiteral("DATUM_SPLNENI")).toDate();
        put(splneni.isValid() ? QString::number(splneni.year()) : QString());
        // Only a rate exactly equal to 1 marks the invoice as domestic (TPDDK); any other rate
        // gives ZAHR.
        put(kurs == Decimal::fromInt(1) ? QStringLiteral("TPDDK") : QStringLiteral("ZAHR"));
        put(QStringLiteral("07"));
        putText("DOKLAD");
        putText("VAR_SYMBOL");
        put(QStringLiteral("01"));
        put(QStringLiteral("BVBCZK"));
        put(date(h, "DATUM_VYSTAVENI"));
        put(date(h, "DATUM_SPLNENI"));
        put(date(h, "DATUM_SPLATNOSTI"));
        put(QStringLiteral("Převodem"));
        putText("ANOTACE");
        putNumber("CASTKA_TUZEM");
        putNumber("CASTKA_VALUTY");
        putNumber("DPH_SNIZENA_SAZBA");
        putNumber("DPH_ZAKLADNI_SAZBA");
        putText("MENA");
        put(number(kurs));
        // The customer block (ODB_) is written before the recipient block (PRIJ_). In each block
        // the code and firm name are followed by two empty fields and then the six address and
        // registration columns.
        for (const char* party : {"ODB_", "PRIJ_"}) {
            const auto column = [party](const char* name) -> QByteArray { return QByteArray(party) + name; };
            putText(column("KOD").constData());
            putText(column("NAZEV_FIRMY").constData());
            put({});
            put({});
            for (const char* name : {"ULICE", "MESTO", "STAT", "PSC", "DIC", "ICO"})
                putText(column(name).constData());
        }
        // The header goes first, so every R line below belongs to it.
        QStringList lines{header.join(QLatin1Char(';')) + QLatin1Char(';')};
        for (const QVariantMap& item : invoice.items) {
            const Decimal base = exportNumber(item, "CENA_ZAKLAD");
            const Decimal vat = exportNumber(item, "DPH_CASTKA");
            // Field order: the amount times the rate, the base, the VAT times the rate, the VAT,
            // an empty field, the VAT percent, the quantity and the description. Five empty fields
            // and the rate are appended below.
            QStringList line{QStringLiteral("R"),
                             number(exactProduct(kurs, base)),
                             number(base),
                             number(exactProduct(kurs, vat)),
                             number(vat),
                             QString(),
                             number(exportNumber(item, "DPH_PROCENTA")),
                             number(exportNumber(item, "MNOZSTVI")),
                             text(exportText(item, "POPIS"))};
            for (int i = 0; i < 5; ++i)
                line.append(QString());
            line.append(number(kurs));
            lines.append(line.join(QLatin1Char(';')) + QLatin1Char(';'));
        }
        return appendInvoice(invoice.id, doklad, lines);
    } catch (const std::overflow_error&) {
        return exportRefused(QStringLiteral("Faktura č. %1 má částku, kterou nelze zapsat.").arg(doklad));
    }
}

} // namespace kvoro
