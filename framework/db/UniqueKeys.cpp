/*
 * Turns the server's refusal of a duplicate key into a Czech sentence that names the field, the
 * value and the record that already holds it. A static table maps each constraint or unique index
 * name to its relation and to SQL expressions over the conflicting row (alias A).
 * duplicateSentence finds the entry by the name duplicateKeyName extracts, and keyParts parses the
 * key's columns and values from the same server text. These are rebuilt into a where clause, and
 * the database is queried for the shown value and the record's name. A step that cannot be
 * completed yields an empty string.
 */
#include "framework/db/UniqueKeys.h"

#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TypedDates.h"

#include <QDate>
#include <QRegularExpression>

namespace kvoro {

namespace {

QString driverName(const char* id)
{
    // The id argument is SQL spliced in as text, so the result is a scalar subquery giving the
    // surname and first name of the driver that expression points to.
    return QStringLiteral("(select PRIJMENI || ' ' || JMENO from DOP_RIDICI where ID = %1)").arg(QString::fromLatin1(id));
}

// The server's "Problematic key value is ("A" = 1, "B" = 'x')": each column or expression with
// its value as an SQL literal.
struct KeyPart
{
    QString column; // empty for an index over an expression
    // The value exactly as it must appear in SQL: quoted strings keep their quotes and doubled
    // inner quotes, while NULL and numbers stay bare.
    QString literal;
};

// Example: from 'Problematic key value is ("OSOBNI_CISLO" = '27')' it yields one part with column
// OSOBNI_CISLO and literal '27'. Text without the marker gives no parts. A column quote left open,
// or a missing " = ", drops every part found so far.
std::vector<KeyPart> keyParts(const QString& serverText)
{
    std::vector<KeyPart> parts;
    const qsizetype start = serverText.indexOf(QLatin1String("Problematic key value is ("));
    if (start < 0)
        return parts;
    // 26 is the length of the marker, so parsing starts just after its opening bracket.
    const QString text = serverText.mid(start + 26);
    qsizetype i = 0;
    // A closing bracket where a new part would start ends the key.
    while (i < text.size() && text.at(i) != QLatin1Char(')')) {
        KeyPart part;
        // The column in double quotes, or an expression up to " = ".
        if (text.at(i) == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return {};
            part.column = text.mid(i + 1, end - i - 1);
            i = end + 1;
        }
        // An expression index has no quoted column, so everything up to " = " is skipped and the
        // column stays empty.
        const qsizetype equals = text.indexOf(QLatin1String(" = "), i);
        if (equals < 0)
            return {};
        i = equals + 3;
        if (i < text.size() && text.at(i) == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            // Two quotes in a row are an escaped quote inside the string, so the scan steps over
            // both and stops at the first single quote.
            for (; j < text.size(); ++j) {
                if (text.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('\'')) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            part.literal = text.mid(i, j - i + 1);
            i = j + 1;
        } else {
            qsizetype j = i;
            // An unquoted value runs to the next comma or to the closing bracket.
            while (j < text.size() && text.at(j) != QLatin1Char(',') && text.at(j) != QLatin1Char(')'))
                ++j;
            const QString bare = text.mid(i, j - i).trimmed();
            static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
            part.literal = bare.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 || number.match(bare).hasMatch()
                               ? bare
                               : QLatin1Char('\'') + bare + QLatin1Char('\''); // a date or a moment
            i = j;
        }
        parts.push_back(part);
        // Commas and spaces between parts are skipped, so the next part starts at its quote or
        // expression.
        while (i < text.size() && (text.at(i) == QLatin1Char(',') || text.at(i) == QLatin1Char(' ')))
            ++i;
    }
    return parts;
}

QString shownText(const QVariant& value)
{
    // Dates and moments take the program's own d.M.yyyy form. Other values are trimmed, which
    // drops the padding of fixed-length text.
    if (value.typeId() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return dateTimeText(value.toDateTime());
    return value.toString().trimmed();
}

} // namespace

const std::vector<UniqueKeyText>& uniqueKeyTexts()
{
    // Built once, on the first call. The entries hold raw pointers, so every string they point to
    // must outlive the vector.
    static const std::vector<UniqueKeyText> keys = [] {
        // Static so that its buffer stays alive after the lambda returns; the entry keeps only
        // constData().
        static const QByteArray perDiemDriver = driverName("A.ID_RIDICI").toLatin1();
        // String literals have static storage, so these pointers can be shared by several entries.
        const char* advanceDate = "(select DATUM from DOP_ZALOHY_DIET where ID = A.ID_ZALOHY_DIET)";
        const char* rightsGroup = "(select NAZEV from PRAVA_SKUPINY where ID = A.ID_PRAVA_SKUPINY)";
        // Each entry lists key, relation, label, owner, and the shown and name expressions. An
        // index over an expression adds that expression as a seventh field.
        return std::vector<UniqueKeyText>{
            {"UNQ_ALL_VERSION_INFO_APP", "ALL_VERSION_INFO", "Aplikace", "verze databáze", "A.APPLICATION_NAME", "A.DATABASE_VERSION"},
            {"UQ_ALL_KURZOVNI_LISTKY_OD", "ALL_KURZOVNI_LISTKY", "Platnost od", "kurzovní lístek č.", "A.PLATNOST_OD", "A.ID"},
            {"UQ_ALL_KURZY_LISTEK_MENA", "ALL_KURZY", "Měna", "kurzovní lístek platný od",
             "(select ZKRATKA_MENY from ALL_MENY where ID = A.ID_MENY)",
             "(select PLATNOST_OD from ALL_KURZOVNI_LISTKY where ID = A.ID_KURZOVNI_LISTKY)"},
            {"UQ_DOP_FIRMY_DRUHY_VOZIDEL", "DOP_FIRMY_DRUHY_VOZIDEL", "Druh vozidla", "firma",
             "(select NAZEV_DRUHU from DOP_DRUHY_VOZIDEL where ID = A.ID_DRUHY_VOZIDEL)",
             "(select NAZEV_FIRMY from ALL_FIRMY where ID = A.ID_FIRMY)"},
            {"UQ_ALL_SAZBY_DPH_OD", "ALL_SAZBY_DPH", "Platnost od", "sazba DPH č.", "A.PLATNOST_OD", "A.ID"},
            {"UQ_DOP_RIDICI_OS_CISLO", "DOP_RIDICI", "Osobní číslo", "řidič", "A.OSOBNI_CISLO", "A.PRIJMENI || ' ' || A.JMENO"},
            {"UQ_DOP_SKUPINY_VOZIDEL_KOD", "DOP_SKUPINY_VOZIDEL", "Kód", "skupina vozidel č.", "A.KOD", "A.ID"},
            {"UQ_DOP_STAZKY_ZALOHA", "DOP_STAZKY", "Záloha na diety ze dne", "stazka č.", advanceDate, "A.EVIDENCNI_CISLO"},
            {"UQ_ALL_ZAHR_DIETY_STAT", "ALL_ZAHR_DIETY", "Stát", "opatření č.",
             "(select ZKRATKA_STATU from ALL_STATY where ID = A.ID_STATY)",
             "(select CISLO_OPATRENI from ALL_OPATRENI_VYSE_DIET where ID = A.ID_OPATRENI_VYSE_DIET)"},
            {"UQ_DOP_EV_DIET_CISLO", "DOP_EV_DIET", "Číslo diet", "řidič", "A.CISLO_DIETY", perDiemDriver.constData()},
            {"UQ_DOP_EV_DIET_ZALOHA", "DOP_EV_DIET", "Záloha na diety ze dne", "záznam diet č.", advanceDate, "A.CISLO_DIETY"},
            {"UNQ_ALL_FORMATY_CISEL_NAZEV", "ALL_FORMATY_CISEL", "Název", "formát čísla č.", "A.NAZEV", "A.ID"},
            {"UNQ_SPE_ZASILKY_CISLO_INDEX", "SPE_ZASILKY", "Číslo zásilky", "jiná zásilka", "A.CISLO_ZASILKY",
             "'(objednatel ' || A.OBJEDNAVATEL_NAZEV_FIRMY || ')'", "CISLO_ZASILKY || '|' || COALESCE(ID_UNIKATNI_INDEX, 0)"},
            {"UNQ_SPE_PREPRAVY_CISLO_INDEX", "SPE_PREPRAVY", "Číslo přepravy", "jiná přeprava", "A.CISLO_PREPRAVY",
             "'(dopravce ' || A.DOPRAVCE_NAZEV_FIRMY || ')'", "CISLO_PREPRAVY || '|' || COALESCE(ID_UNIKATNI_INDEX, 0)"},
            {"UNQ_FAKT_VYDANE_CISLO", "FAKT_VYDANE", "Číslo dokladu", "faktura", "A.CISLO_DOKLADU", "A.DOKLAD"},
            {"UNQ_FAKT_PRIJATE_CISLO", "FAKT_PRIJATE", "Číslo dokladu", "faktura přijatá", "A.CISLO_DOKLADU", "A.DOKLAD"},
            {"UNQ_PRAVA_SKUPINY_TAB_RELACE", "PRAVA_SKUPINY_TAB", "Relace", "skupina práv", "A.RELATION_NAME", rightsGroup},
            {"UNQ_PRAVA_ROLE", "PRAVA_ROLE", "Skupina uživatelů", "skupina práv", "A.ROLE_NAME", rightsGroup},
            {"UNQ_DOP_PARAMETRY_UZIVATEL", "DOP_PARAMETRY", "Uživatel", "nastavení parametrů č.", "A.UZIVATEL", "A.ID"},
            {"UQ_DOP_HLASENI_TERMINU_UDALOST", "DOP_HLASENI_TERMINU", "Událost", "hlášení uživatele", "A.TABULKA_UDALOSTI || ' ' || A.ID",
             "A.UZIVATEL", "UZIVATEL || '|' || TABULKA_UDALOSTI || '|' || ID || '|' || COALESCE(NAZEV_PNEU, '')"},
            {"PK_DOP_HLASENI_TERMINU", "DOP_HLASENI_TERMINU", "Číslo hlášení", "hlášení uživatele", "A.ID_HLASENI", "A.UZIVATEL"},
            {"PK_DOP_HLASENI_TERMINU_KONTROLA", "DOP_HLASENI_TERMINU_KONTROLA", "Uživatel", "kontrola termínů z", "A.UZIVATEL",
             "A.DATUM_KONTROLY"},
            {"UQ_DOP_MZDY_2_RIDIC_MESIC", "DOP_MZDY_2", "Měsíc", "mzda řidiče", "A.MESIC || '/' || A.ROK",
             "(select R.PRIJMENI || ' ' || R.JMENO from DOP_RIDICI R where R.ID = A.ID_RIDICI)"},
            {"PK_DOP_STAZKY_GENEROVANI", "DOP_STAZKY_GENEROVANI", "Den", "připravená stazka vozidla", "A.DATUM",
             "(select V.SPZ from DOP_VOZIDLA V where V.ID = A.ID_VOZIDLA)"},
            {"PK_ALL_DPH_SPOLEHLIVOST", "ALL_DPH_SPOLEHLIVOST", "DIČ", "ověření plátce DPH ze dne", "A.DIC", "A.DATUM_OVERENI"},
            {"PK_SPE_ZASILKY_ZBOZI_NETISK", "SPE_ZASILKY_ZBOZI_NETISK", "Zboží zásilky", "přeprava",
             "(select Z.CISLO_ZASILKY from SPE_ZASILKY_ZBOZI G join SPE_ZASILKY Z on Z.ID = G.ID_ZASILKY where G.ID = A.ID_ZASILKY_ZBOZI)",
             "(select CISLO_PREPRAVY from SPE_PREPRAVY where ID = A.ID_PREPRAVY)"},
            {"PK_SPE_SPZ_VOLNE", "SPE_SPZ_VOLNE", "SPZ", "značka Volné uživatele", "(select SPZ from SPE_SPZ where ID = A.ID_SPZ)",
             "A.UZIVATEL"},
            {"PK_SPE_SPZ_ZADANE", "SPE_SPZ_ZADANE", "SPZ", "značka Rezervované uživatele", "(select SPZ from SPE_SPZ where ID = A.ID_SPZ)",
             "A.UZIVATEL"},
            {"PK_SPE_SPZ_ROZPIS", "SPE_SPZ_ROZPIS", "SPZ", "značka Rozpis uživatele", "(select SPZ from SPE_SPZ where ID = A.ID_SPZ)",
             "A.UZIVATEL"},
        };
    }();
    return keys;
}

const UniqueKeyText* uniqueKeyText(const QString& key)
{
    // A linear, case-insensitive search. The pointer refers into the static table, so it stays
    // valid for the program's life. A name not in the table gives nullptr; this includes the empty
    // name that duplicateKeyName returns when it finds no match.
    for (const UniqueKeyText& k : uniqueKeyTexts()) {
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

QString duplicateKeyName(const QString& serverText)
{
    // 'violation of PRIMARY or UNIQUE KEY constraint "X" on table "T"' and
    // 'attempt to store duplicate value (visible to active transactions) in unique index "X"'.
    static const QRegularExpression named(QStringLiteral("(?:UNIQUE KEY constraint|unique index) \"([^\"]+)\""));
    const QRegularExpressionMatch match = named.match(serverText);
    // The first capture is the name between the double quotes.
    return match.hasMatch() ? match.captured(1) : QString();
}

QString duplicateSentence(FbDatabase& database, const QString& serverText)
{
    const UniqueKeyText* key = uniqueKeyText(duplicateKeyName(serverText));
    const std::vector<KeyPart> parts = keyParts(serverText);
    // Both the table entry and at least one key part are needed to build a where clause.
    if (!key || parts.empty())
        return {};
    QStringList conditions;
    for (const KeyPart& part : parts) {
        // A named column is quoted and prefixed with the alias. A part without a column stands for
        // the entry's index expression, in brackets.
        const QString left =
            part.column.isEmpty()
                ? QString(QStringLiteral("(") + QString::fromUtf8(key->expression ? key->expression : "") + QLatin1Char(')'))
                : QString(QStringLiteral("A.\"") + part.column + QLatin1Char('"'));
        // "()" arises only when a part has no column and the entry has no expression, leaving
        // nothing to compare the value with.
        if (left == QLatin1String("()"))
            return {};
        // A comparison with NULL never holds in SQL, so a null key value needs "is null" to find
        // the row.
        const bool null = part.literal.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
        conditions.append(null ? QString(left + QStringLiteral(" is null")) : QString(left + QStringLiteral(" = ") + part.literal));
    }
    const QString where = conditions.join(QStringLiteral(" and "));
    try {
        // Example: for UQ_DOP_RIDICI_OS_CISLO and the value '27', this gives ' from DOP_RIDICI A
        // where A."OSOBNI_CISLO" = '27''.
        const QString from = QStringLiteral(" from ") + QString::fromLatin1(key->relation) + QStringLiteral(" A where ") + where;
        // "first 1" limits each query to one row. The shown value and the name are read by
        // separate queries over the same condition.
        const QVariant shown = database.selectValue(QStringLiteral("select first 1 ") + QString::fromUtf8(key->shown) + from);
        const QVariant name = database.selectValue(QStringLiteral("select first 1 ") + QString::fromUtf8(key->name) + from);
        // Neither value came back, so no row matched and no sentence is given.
        if (name.isNull() && shown.isNull())
            return {};
        // A record without a name of its own is named by what it is alone.
        const QString named = shownText(name);
        // Example: label "Osobní číslo", shown "27", owner "řidič" and name "Novák Jan" give
        // "Osobní číslo 27 už má řidič Novák Jan."; with an empty name the sentence ends after the
        // owner.
        return QStringLiteral("%1 %2 už má %3%4.")
            .arg(QString::fromUtf8(key->label), shownText(shown), QString::fromUtf8(key->owner),
                 named.isEmpty() ? QString() : QLatin1Char(' ') + named);
    } catch (const FbError&) {
        // A failing query yields the empty string, the same as an unknown key.
        return {};
    }
}

} // namespace kvoro
