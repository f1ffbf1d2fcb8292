/*
 * Writes one invoice as fixed-width FIBU text: a K header line and one P line per item. Before
 * anything is built it checks the three dates and the customer abbreviation. It also checks the
 * items' VAT codes: each must be non-empty and of kind 0, N or V, there may be at most three, and
 * no two may share a rate slot. Each failed check throws a Refusal, which addInvoice turns into
 * exportRefused with the reason; an overflow gets its own message. Fields measures every
 * fixed-width value against its width, so one over-long value refuses the whole invoice instead of
 * shifting the columns after it.
 */
#include "invoicing/FibuExport.h"

#include "invoicing/InvoiceTotals.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace kvoro {

namespace {

// Why an invoice cannot be written; caught once per invoice.
struct Refusal
{
    QString reason;
};

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The slot indexes DPH_0, DPH_1 and DPH_2; any other kind, an empty one included, gives -1.
int slotOfKind(const QString& kind)
{
    if (kind == QLatin1String("0"))
        return 0;
    if (kind == QLatin1String("N"))
        return 1;
    if (kind == QLatin1String("V"))
        return 2;
    return -1;
}

struct VatCode
{
    // A code keeps the slot of the first item that used it; a later item with the same code must
    // have the same slot.
    QString code;
    int slot;
};

// The fields of one invoice: each value checked against its width.
class Fields
{
public:
    explicit Fields(const QString& doklad) : m_doklad(doklad) {}

    // Zero-padded on the left, with a leading minus kept in front; too long throws a Refusal
    // naming the field.
    QString zeros(const QString& value, int width, const QString& field) const
    {
        if (auto padded = FibuExport::pad0(value, width))
            return *padded;
        throw tooLong(value, width, field);
    }
    // Every amount field is 15 characters wide.
    QString amount(const Decimal& value, const QString& field) const { return zeros(FibuExport::amount(value), 15, field); }
    QString right(const QString& value, int width, const QString& field) const
    {
        if (value.size() > width)
            throw tooLong(value, width, field);
        // Text fields are padded with spaces on the left; a value longer than the width is
        // refused.
        return value.rightJustified(width, QLatin1Char(' '));
    }

private:
    Refusal tooLong(const QString& value, int width, const QString& field) const
    {
        return {
            QStringLiteral("Faktura č. %1: %2 „%3“ je delší než %4 %5.").arg(m_doklad, field, value).arg(width).arg(charactersWord(width))};
    }
    QString m_doklad;
};

} // namespace

QString FibuExport::headerSelect() const
{
    return QStringLiteral(
        "select fv.doklad, fv.datum_zd_plneni, fv.datum_zalozeni, fv.datum_splatnosti, fv.zaklad_0, fv.zaklad_1, fv.zaklad_2, "
        "fv.zaklad_celkem, fv.dph_0, fv.dph_1, fv.dph_2, fv.dph_celkem, fv.cena_0, fv.cena_1, fv.cena_2, fv.cena_celkem, "
        "m.zkratka_meny, m.tuzemska_mena, fv.vyexportovano, f.zkratka as externi_cislo, fv.kurz_skutecny, fv.sazba_dph_0, "
        "fv.sazba_dph_1, fv.sazba_dph_2 "
        "from fakt_vydane fv "
        "left join all_meny m on m.id = fv.id_meny "
        "left join all_firmy f on f.id = fv.prijemce_id_firmy "
        "where fv.id = :id_faktury");
}

QString FibuExport::defaultFileName(const QDate& day) const
{
    return QStringLiteral("FIBU_") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
}

QString FibuExport::amount(const Decimal& value)
{
    // Rounded half away from zero to two places before it is written without a decimal point, so
    // 12.345 is rounded to 12.35 first.
    return QString::number(value.rounded(2, Rounding::HalfAwayFromZero).rescaled(2).units());
}

std::optional<QString> FibuExport::pad0(const QString& text, int width)
{
    // The length check includes the sign. With width 5, "-42" gives "-0042" and "123456" gives
    // nullopt.
    if (text.size() > width)
        return std::nullopt;
    if (text.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + text.mid(1).rightJustified(width - 1, QLatin1Char('0'));
    return text.rightJustified(width, QLatin1Char('0'));
}

std::optional<QString> FibuExport::addInvoice(const ExportedInvoice& invoice)
{
    const QVariantMap& h = invoice.header;
    if (h.isEmpty())
        return std::nullopt;
    const QString doklad = exportText(h, "DOKLAD");
    const QString which = QStringLiteral("Faktura č. ") + doklad;
    try {
        // All three dates must be valid before any line is built.
        for (const auto& [column, name] : {std::pair{"DATUM_ZD_PLNENI", "zdanitelného plnění"}, std::pair{"DATUM_ZALOZENI", "vystavení"},
                                           std::pair{"DATUM_SPLATNOSTI", "splatnosti"}}) {
            if (!h.value(QString::fromLatin1(column)).toDate().isValid())
                throw Refusal{which + QStringLiteral(" nemá vyplněné datum ") + QString::fromUtf8(name) + QLatin1Char('.')};
        }
        // The customer abbreviation comes from f.zkratka, selected as EXTERNI_CISLO.
        const QString customer = exportText(h, "EXTERNI_CISLO").trimmed();
        if (customer.isEmpty())
            throw Refusal{which + QStringLiteral(": odběratel nemá zkratku.")};

        // The VAT codes of the items, each with the rate slot of its kind.
        std::vector<VatCode> codes;
        for (const QVariantMap& item : invoice.items) {
            // A rounding item without an item type takes no part in the VAT-code checks.
            if (exportText(item, "POPIS") == roundingItemText() && item.value(QStringLiteral("ID_TYPY_POLOZEK_FV")).isNull())
                continue;
            const QString code = exportText(item, "KOD_DPH").trimmed();
            if (code.isEmpty())
                throw Refusal{which + QStringLiteral(" nemá nastavený typ některé položky.")};
            const int slot = slotOfKind(exportText(item, "SAZBA_DPH").trimmed());
            if (slot < 0)
                throw Refusal{QStringLiteral("U faktury č. ") + doklad + QStringLiteral(" je neznámý druh DPH (0, N, V) některé položky.")};
            const auto known = std::find_if(codes.begin(), codes.end(), [&code](const VatCode& c) { return c.code == code; });
            if (known == codes.end())
                codes.push_back({code, slot});
            else if (known->slot != slot)
                throw Refusal{which + QStringLiteral(" má kód DPH %1 u položek s různými sazbami.").arg(code)};
        }
        // Sorting by code fixes the order in which the codes fill the three header positions,
        // whatever the order of the items.
        std::sort(codes.begin(), codes.end(), [](const VatCode& a, const VatCode& b) { return a.code < b.code; });
        if (codes.size() > 3) {
            QString list;
            for (const VatCode& c : codes)
                list += c.code + QLatin1Char('\n');
            throw Refusal{which + QStringLiteral(" má více než 3 různé kódy DPH:\n") + list};
        }
        // Two codes may not land in the same slot, because each header position would then carry
        // the same VAT total.
        for (int slot = 0; slot < 3; ++slot) {
            QStringList same;
            for (const VatCode& c : codes) {
                if (c.slot == slot)
                    same.append(c.code);
            }
            if (same.size() > 1)
                throw Refusal{which + QStringLiteral(" má více kódů DPH se stejnou sazbou: ") + same.join(QStringLiteral(", "))
                              + QLatin1Char('.')};
        }

        const bool domestic = exportText(h, "TUZEMSKA_MENA") == QLatin1String("T");
        const QVariant rateValue = h.value(QStringLiteral("KURZ_SKUTECNY"));
        if (!domestic && rateValue.isNull())
            throw Refusal{which + QStringLiteral(" nemá vyplněný kurz.")};
        // A domestic invoice without a rate uses 1; a foreign one without a rate was refused
        // above.
        const Decimal kurz = rateValue.isNull() ? Decimal::fromInt(1) : exportNumber(h, "KURZ_SKUTECNY");
        const std::array<Decimal, 3> dph{exportNumber(h, "DPH_0"), exportNumber(h, "DPH_1"), exportNumber(h, "DPH_2")};
        const Decimal cena = exportNumber(h, "CENA_CELKEM");
        const auto day = [&h](const char* column) {
            return h.value(QString::fromLatin1(column)).toDate().toString(QStringLiteral("yyyyMMdd"));
        };

        const Fields f(doklad);
        const QString number = f.zeros(doklad, 7, QStringLiteral("číslo dokladu"));
        const QString total = QStringLiteral("částka");
        // The converted total is the rate times CENA_CELKEM, padded to 15; the 40 spaces after it
        // are a gap in the fixed layout.
        QString head = QStringLiteral("K 555") + number + QStringLiteral("11") + day("DATUM_ZD_PLNENI") + day("DATUM_ZALOZENI")
                       + f.zeros(customer, 7, QStringLiteral("zkratka odběratele")) + f.amount(exactProduct(kurz, cena), total)
                       + spaces(40);
        // Each used position gets a 2-character code and the converted VAT of that code's slot;
        // each unused position gets 17 spaces, the width of both fields.
        for (size_t position = 0; position < 3; ++position) {
            if (position < codes.size())
                head += f.zeros(codes[position].code, 2, QStringLiteral("kód DPH"))
                        + f.amount(exactProduct(kurz, dph[size_t(codes[position].slot)]), total);
            else
                head += spaces(17);
        }
        // The 60 zeros fill the four 15-character currency amounts that a foreign invoice writes
        // below.
        if (domestic) {
            head += QString(60, QLatin1Char('0'));
        } else {
            head += f.amount(cena, total);
            for (size_t position = 0; position < 3; ++position)
                head += f.amount(position < codes.size() ? dph[size_t(codes[position].slot)] : Decimal(), total);
        }
        head += f.right(exportText(h, "ZKRATKA_MENY"), 3, QStringLiteral("zkratka měny"));
        head += domestic
                    ? QString(13, QLatin1Char('0'))
                    : f.zeros(QString::number(kurz.rounded(6, Rounding::HalfAwayFromZero).rescaled(6).units()), 13, QStringLiteral("kurz"));
        head += spaces(54) + day("DATUM_SPLATNOSTI");

        QStringList lines{head};
        for (const QVariantMap& item : invoice.items) {
            const bool rounding = exportText(item, "POPIS") == roundingItemText();
            // The rounding line uses 998 instead of 555; without an item type it also gets a blank
            // account, code and cost centre.
            const bool exempt = rounding && item.value(QStringLiteral("ID_TYPY_POLOZEK_FV")).isNull();
            // The item's base is its unit price times its quantity, and it is then multiplied by
            // the rate.
            const Decimal base = exactProduct(exportNumber(item, "CENA_ZAKLAD"), exportNumber(item, "MNOZSTVI"));
            const QString centre = exempt ? QString() : f.right(exportText(item, "CISLO_STREDISKA"), 4, QStringLiteral("číslo střediska"));
            lines.append(QStringLiteral("P ") + (rounding ? QStringLiteral("998") : QStringLiteral("555")) + number
                         + f.right(exempt ? QString() : exportText(item, "UCET_D"), 6, QStringLiteral("účet"))
                         + f.amount(exactProduct(kurz, base), total) + f.amount(base, total)
                         + f.right(exempt ? QString() : exportText(item, "KOD_DPH").trimmed(), 2, QStringLiteral("kód DPH")) + spaces(50)
                         + centre.rightJustified(4, QLatin1Char(' ')) + spaces(6) + centre.rightJustified(4, QLatin1Char(' '))
                         + QStringLiteral("0010") + spaces(12) + QStringLiteral("10") + spaces(22));
        }
        // Only an invoice that passed every check reaches appendInvoice.
        return appendInvoice(invoice.id, doklad, lines);
    } catch (const Refusal& refusal) {
        return exportRefused(refusal.reason);
    } catch (const std::overflow_error&) {
        return exportRefused(which + QStringLiteral(" má částku, kterou nelze zapsat."));
    }
}

} // namespace kvoro
