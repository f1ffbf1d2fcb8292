/*
 * Builds the lists that pair a company's columns in ALL_FIRMY (or, written "B.<name>", its bank's
 * in ALL_BANKY) with the document columns they are copied into, and reads one company through such
 * a list. Every builder returns its pairs in a fixed order. `prefixed` joins the block prefix to
 * each suffix, and fullParty reads the name and address columns from the chosen address, so a seat
 * and an invoicing address fill the same document columns. readCompany turns a map into one
 * select, adds the inactivity flag as the last column, and returns the values under the document
 * columns in the map's order.
 */
#include "framework/documents/CompanyColumns.h"

#include "framework/db/FbClient.h"

#include <QStringList>

namespace kvoro {

namespace companyColumns {

namespace {

// The company column is kept as written and the document column is prefix + suffix, in the list's
// order; e.g. prefix "DOPRAVCE" with {"ICO", "_ICO"} gives ("ICO", "DOPRAVCE_ICO").
CompanyColumnMap prefixed(const QString& prefix, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    CompanyColumnMap map;
    for (const auto& [from, suffix] : columns)
        map.append({QString::fromLatin1(from), prefix + QString::fromLatin1(suffix)});
    return map;
}

} // namespace

namespace {

// Name, address, contacts, numbers and account; `source` is the company's address ("" its seat,
// "FAK_" its invoicing address).
CompanyColumnMap fullParty(const QString& prefix, const QString& source)
{
    CompanyColumnMap map;
    // Only these four and the state take `source`: with "FAK_", "ADRESA_ULICE" is read from
    // "FAK_ADRESA_ULICE" while the document column stays prefix + "_ULICE".
    for (const auto& [from, suffix] : {std::pair{"NAZEV_FIRMY", "_NAZEV_FIRMY"}, std::pair{"ADRESA_ULICE", "_ULICE"},
                                       std::pair{"ADRESA_MESTO", "_MESTO"}, std::pair{"ADRESA_PSC", "_PSC"}})
        map.append({source + QString::fromLatin1(from), prefix + QString::fromLatin1(suffix)});
    // The PO box, phone, fax, numbers and account are read from the company itself, whichever
    // address is the source.
    map << prefixed(prefix, {{"PO_BOX", "_PO_BOX"},
                             {"TELEFON_1", "_TELEFON"},
                             {"FAX_1", "_FAX"},
                             {"ICO", "_ICO"},
                             {"DIC", "_DIC"},
                             {"ID_BANKY", "_BANKA_ID"},
                             {"CISLO_UCTU", "_UCET"}});
    // The state is read from the source address and comes last, after the account.
    map.append({source + QStringLiteral("ADRESA_ID_STATY"), prefix + QStringLiteral("_STAT_ID")});
    return map;
}

} // namespace

CompanyColumnMap party(const QString& prefix)
{
    // An empty source reads the seat's columns under their own names.
    return fullParty(prefix, {});
}

CompanyColumnMap invoicingParty(const QString& prefix)
{
    return fullParty(prefix, QStringLiteral("FAK_"));
}

CompanyColumnMap address(const QString& prefix)
{
    return prefixed(prefix, {{"NAZEV_FIRMY", "_NAZEV_FIRMY"},
                             {"ADRESA_ULICE", "_ULICE"},
                             {"ADRESA_MESTO", "_MESTO"},
                             {"ADRESA_PSC", "_PSC"},
                             {"ADRESA_ID_STATY", "_STAT_ID"}});
}

// The company's name goes into prefix + "_MISTO". Unlike address, this map also takes the second
// street line, the area code and the phone.
CompanyColumnMap place(const QString& prefix)
{
    return prefixed(prefix, {{"NAZEV_FIRMY", "_MISTO"},
                             {"ADRESA_ULICE", "_ULICE"},
                             {"ADRESA_ULICE2", "_ULICE2"},
                             {"ADRESA_MESTO", "_MESTO"},
                             {"ADRESA_PSC", "_PSC"},
                             {"KOD_OBLASTI", "_KOD_OBLASTI"},
                             {"TELEFON_1", "_TELEFON"},
                             {"ADRESA_ID_STATY", "_STAT_ID"}});
}

CompanyColumnMap carrier(const QString& prefix)
{
    // The party's columns come first and the e-mail last, as prefix + "_MAIL".
    return party(prefix) << CompanyColumnMap{{QStringLiteral("MAIL_1"), prefix + QStringLiteral("_MAIL")}};
}

CompanyColumnMap invoiceCustomer()
{
    CompanyColumnMap map;
    // Each column keeps its own name in the document, so the seat and the FAK_ invoicing address
    // are copied side by side.
    for (const char* column : {"NAZEV_FIRMY", "ADRESA_ULICE", "ADRESA_ULICE2", "ADRESA_PSC", "ADRESA_MESTO", "ADRESA_ID_STATY", "ICO",
                               "DIC", "FAK_ADRESA_ULICE", "FAK_ADRESA_ULICE2", "FAK_ADRESA_PSC", "FAK_ADRESA_MESTO", "FAK_ADRESA_ID_STATY"})
        map.append({QString::fromLatin1(column), QString::fromLatin1(column)});
    return map;
}

CompanyColumnMap invoiceSupplier()
{
    // The prefix is fixed here. The account and bank columns go unprefixed, and the "B." ones come
    // from the joined ALL_BANKY row.
    return prefixed(QStringLiteral("DODAVATEL"), {{"NAZEV_FIRMY", "_NAZEV_FIRMY"},
                                                  {"ADRESA_ULICE", "_ULICE"},
                                                  {"ADRESA_MESTO", "_MESTO"},
                                                  {"ADRESA_PSC", "_PSC"},
                                                  {"ICO", "_ICO"},
                                                  {"DIC", "_DIC"}})
           << CompanyColumnMap{{QStringLiteral("CISLO_UCTU"), QStringLiteral("CISLO_UCTU")},
                               {QStringLiteral("B.KOD_BANKY"), QStringLiteral("KOD_BANKY")},
                               {QStringLiteral("B.NAZEV_BANKY"), QStringLiteral("NAZEV_BANKY")}};
}

} // namespace companyColumns

CompanyCopy readCompany(FbDatabase& database, const QVariant& companyId, const CompanyColumnMap& map)
{
    CompanyCopy copy;
    // A null id returns a copy that is not found and has no values, without touching the database.
    if (companyId.isNull())
        return copy;
    QStringList columns;
    for (const auto& [from, to] : map)
        columns << (from.contains(QLatin1Char('.')) ? from : QStringLiteral("A.") + from);
    // The flag goes last, so the mapped values keep indices 0 to map.size() - 1 and the flag is
    // row.last().
    columns << QStringLiteral("A.NEAKTIVNI");
    const QVariantList row = database.selectRow(QStringLiteral("select ") + columns.join(QStringLiteral(", "))
                                                    + QStringLiteral(" from ALL_FIRMY A left join ALL_BANKY B on B.ID = A.ID_BANKY "
                                                                     "where A.ID = :ID"),
                                                {{QStringLiteral("ID"), companyId}});
    // A row without exactly one value per requested column leaves the copy not found and empty.
    if (row.size() != columns.size())
        return copy;
    copy.found = true;
    // Only the text "T" marks the company inactive; a null or any other value counts as active.
    copy.inactive = row.last().toString() == QStringLiteral("T");
    for (int i = 0; i < map.size(); ++i) {
        QVariant v = row.at(i);
        // Only string values are trimmed, e.g. "ABC  " becomes "ABC"; numbers and nulls pass
        // unchanged.
        if (v.typeId() == QMetaType::QString)
            v = v.toString().trimmed();
        copy.values.append({map.at(i).second, v});
    }
    return copy;
}

} // namespace kvoro
