/*
 * Shared plumbing of the accounting exports: the items select that every export reads, and the
 * appending of a formatted invoice to the collected Windows-1250 bytes. It also holds helpers for
 * the Czech count words, for nullable column text and numbers, and for exact decimal products.
 */
#include "invoicing/InvoiceExporter.h"

#include "framework/db/FbText.h"
#include "framework/routines/Lookups.h"

#include <stdexcept>

namespace kvoro {

QString InvoiceExporter::itemsSelect()
{
    return QStringLiteral("select p.popis, p.cena_zaklad, p.dph_procenta, p.dph_castka, p.cena_s_dph, p.mnozstvi, p.id_typy_polozek_fv, "
                          "tp.kod_dph, tp.sazba_dph, tp.ucet_md, tp.ucet_d, p.id_zasilky, z.id_strediska, s.cislo_strediska "
                          "from fakt_vydane_pol p "
                          "left join all_typy_polozek_fv tp on tp.id = p.id_typy_polozek_fv "
                          "left join spe_zasilky z on z.id = p.id_zasilky "
                          "left join dop_strediska s on s.id = p.id_strediska "
                          "where p.id_faktury_vydane = :id_faktury and p.mnozstvi <> 0 order by p.cislo_radku");
}

std::optional<QString> InvoiceExporter::appendInvoice(qint64 id, const QString& number, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    // The whole text is checked before any byte is appended, so a refused invoice leaves m_bytes
    // and m_written as they were.
    const QString bad = fbtext::firstUnencodable(text, fbtext::Encoding::Windows1250);
    if (!bad.isEmpty())
        return exportRefused(
            QStringLiteral("Faktura č. %1 obsahuje znak „%2“, který nelze zapsat v kódování Windows-1250.").arg(number, bad));
    m_bytes += fbtext::encode(text, fbtext::Encoding::Windows1250);
    m_written.append(id);
    return std::nullopt;
}

QString exportRefused(const QString& reason)
{
    return reason + QStringLiteral("\nNelze exportovat");
}

// Czech count forms: 1 takes the singular, 2 to 4 their own plural, and 0, 5 and above (for
// example 12) the genitive plural; charactersWord follows the same split.
QString exportedInvoicesText(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("Exportována 1 faktura");
    if (count >= 2 && count <= 4)
        return QStringLiteral("Exportovány %1 faktury").arg(count);
    return QStringLiteral("Exportováno %1 faktur").arg(count);
}

QString charactersWord(int count)
{
    if (count == 1)
        return QStringLiteral("znak");
    if (count >= 2 && count <= 4)
        return QStringLiteral("znaky");
    return QStringLiteral("znaků");
}

QString exportText(const QVariantMap& row, const char* column)
{
    // The column name is used exactly as given; the reader upper-cases its keys, so callers must
    // pass upper-case names.
    const QVariant value = row.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString();
}

Decimal exportNumber(const QVariantMap& row, const char* column)
{
    return toDecimal(row.value(QString::fromLatin1(column))).value_or(Decimal());
}

Decimal exactProduct(const Decimal& a, const Decimal& b)
{
    // Starts at the scale that keeps every digit; for example, 1.25 × 0.3 runs at scale 3 and
    // gives 0.375. Each overflow drops one decimal, rounding half away from zero, and only an
    // overflow at scale 0 throws.
    for (int scale = a.scale() + b.scale(); scale >= 0; --scale) {
        try {
            return a.multiplied(b, scale, Rounding::HalfAwayFromZero);
        } catch (const std::overflow_error&) {
            // Fewer decimals leave room for the whole part.
        }
    }
    throw std::overflow_error("decimal overflow");
}

} // namespace kvoro
