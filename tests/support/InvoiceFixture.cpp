/*
 * Builds invoicing master data and stored invoices with raw SQL through
 * FbDatabase::executeImmediate and selectValue, finding a new row's key with lastId. Issued and
 * received series each get a generator named after the series ID, which addSeries and
 * addReceivedSeries create and then set to the starting counter. addCurrency and both invoice
 * methods call homeCurrency, which inserts CZK only when no home currency exists yet. Invoices
 * take their IDs from the ID generators up front, so their item rows can reference them without
 * reading anything back.
 */
#include "tests/support/InvoiceFixture.h"

#include "framework/db/FbClient.h"

namespace kvoro::test {

// The newest row is taken to hold the highest ID; an empty relation yields 0.
qint64 InvoiceFixture::lastId(const QString& relation)
{
    return m_db.selectValue(QStringLiteral("select max(ID) from %1").arg(relation)).toLongLong();
}

qint64 InvoiceFixture::addSeries(const QString& mask, int digits, qint64 counter, bool active)
{
    // The mask serves both as the series mask and, after "Řada ", as its description; `active` is
    // stored as 'T' or 'F'.
    m_db.executeImmediate(
        QStringLiteral("insert into FAKT_VYDANE_RADY (POPIS, MASKA, DELKA_CISLIC, AKTIVNI) values ('Řada %1', '%1', %2, '%3')")
            .arg(mask)
            .arg(digits)
            .arg(active ? QLatin1Char('T') : QLatin1Char('F')));
    const qint64 series = lastId(QStringLiteral("FAKT_VYDANE_RADY"));
    // The generator name has no separator before the ID: series 4 gets GEN_FAKT_VYDANE_CISLO4.
    m_db.executeImmediate(QStringLiteral("create generator GEN_FAKT_VYDANE_CISLO%1").arg(series));
    // Comes after the create, because setting a generator needs it to exist.
    setCounter(series, counter);
    return series;
}

void InvoiceFixture::setCounter(qint64 series, qint64 value)
{
    // A generator set to 41 gives 42 at its next gen_id(..., 1), so `value` is the last number
    // already used.
    m_db.executeImmediate(QStringLiteral("set generator GEN_FAKT_VYDANE_CISLO%1 to %2").arg(series).arg(value));
}

void InvoiceFixture::addVatRates(const QDate& from, int reduced, int standard)
{
    m_db.executeImmediate(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('%1', 0, %2, %3)")
                              .arg(from.toString(Qt::ISODate))
                              .arg(reduced)
                              .arg(standard));
}

qint64 InvoiceFixture::homeCurrency()
{
    // Ordered by currency number, so with several home currencies the lowest number wins.
    const QVariant id = m_db.selectValue(QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' order by CISLO_MENY"));
    if (!id.isNull())
        return id.toLongLong();
    // The home currency takes currency number 1, which addCurrency counts up from.
    m_db.executeImmediate(
        QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', 'koruna', 'T')"));
    return lastId(QStringLiteral("ALL_MENY"));
}

qint64 InvoiceFixture::addCurrency(const QString& code, int units, const QString& rate, const QDate& from)
{
    // Ensures the home currency exists, so the foreign one gets a higher currency number and is
    // the newest ALL_MENY row for lastId.
    homeCurrency();
    // The code fills both the abbreviation and the name; the number is one above the highest so
    // far, e.g. 2 right after CZK.
    m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values "
                                         "((select max(CISLO_MENY) + 1 from ALL_MENY), '%1', %2, '%1')")
                              .arg(code)
                              .arg(units));
    const qint64 currency = lastId(QStringLiteral("ALL_MENY"));
    const QString day = from.toString(Qt::ISODate);
    // One rate list per day: a list for `from` is created only when none exists, so several
    // currencies dated alike share it.
    if (m_db.selectValue(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'").arg(day)).toInt() == 0)
        m_db.executeImmediate(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('%1')").arg(day));
    // The list is found again by its date; KURZ is worked out in SQL as the entered rate divided
    // by `units`.
    m_db.executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                                         "((select ID from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'), %2, %3, %4, %3 / %4)")
                              .arg(day)
                              .arg(currency)
                              .arg(rate)
                              .arg(units));
    return currency;
}

qint64 InvoiceFixture::addCompany(const QString& name, const QString& street, const QString& invoicingStreet, int dueDays)
{
    // City, postal code and company ID number are the same for every company made here.
    m_db.executeImmediate(
        QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, FAK_ADRESA_ULICE, ICO, "
                       "SPLATNOST_FAKTUR) values ('%1', '%2', 'Brno', '60200', %3, '12345678', %4)")
            .arg(name, street, invoicingStreet.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + invoicingStreet + QLatin1Char('\''),
                 dueDays < 0 ? QStringLiteral("null") : QString::number(dueDays)));
    return lastId(QStringLiteral("ALL_FIRMY"));
}

qint64 InvoiceFixture::addCostCentre(qint64 company, const QString& number)
{
    // The cost centre's name is "Středisko " followed by its number.
    m_db.executeImmediate(
        QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (%1, '%2', 'Středisko %2')")
            .arg(company)
            .arg(number));
    return lastId(QStringLiteral("DOP_STREDISKA"));
}

qint64 InvoiceFixture::addItemType(const QString& kind, const QString& text, const QString& price)
{
    // `kind` is used twice: prefixed by T as the movement kind and alone as the VAT rate level, so
    // "2" gives 'T2' and '2'; the quantity is fixed at 2.
    m_db.executeImmediate(
        QStringLiteral("insert into ALL_TYPY_POLOZEK_FV (DRUH_POHYBU, POPIS, SAZBA_DPH, POPIS_POLOZKY_FAKTURY, CENA_ZAKLAD, "
                       "MNOZSTVI) values ('T%1', '%2', '%1', '%2', %3, 2)")
            .arg(kind, text, price));
    return lastId(QStringLiteral("ALL_TYPY_POLOZEK_FV"));
}

qint64 InvoiceFixture::addInvoice(qint64 series, qint64 number, bool locked)
{
    // The ID is drawn from the generator first so the item below can point at the invoice.
    const qint64 id = m_db.selectValue(QStringLiteral("select gen_id(GEN_FAKT_VYDANE_ID, 1) from RDB$DATABASE")).toLongLong();
    // The number also forms DOKLAD and the variable symbol with an X prefix (number 7 gives 'X7');
    // the amounts are 100 base, 21 VAT and 121 total at the 21 % level.
    m_db.executeImmediate(
        QStringLiteral("insert into FAKT_VYDANE (ID, ID_RADY, CISLO_DOKLADU, DOKLAD, VAR_SYMBOL, DATUM_ZALOZENI, DATUM_ZD_PLNENI, "
                       "DATUM_SPLATNOSTI, NAZEV_FIRMY, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, SAZBA_DPH_0, SAZBA_DPH_1, SAZBA_DPH_2, "
                       "ZAKLAD_2, DPH_2, CENA_2, ZAKLAD_CELKEM, DPH_CELKEM, CENA_CELKEM, ZADAL) values (%1, %2, %3, 'X%3', 'X%3', "
                       "'2024-02-01', '2024-02-01', '2024-02-15', 'Starý odběratel', %4, 1, 1, 0, 12, 21, 100, 21, 121, 100, 21, 121, "
                       "'SYSDBA')")
            .arg(id)
            .arg(series)
            .arg(number)
            .arg(homeCurrency()));
    m_db.executeImmediate(
        QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, "
                       "DPH_CASTKA, CENA_S_DPH, MNOZSTVI, ID_ZASILKY, ID_STAZKY) values (%1, 1, 'Přeprava Brno', 100, 21, "
                       "21, 121, 1, 77, 88)")
            .arg(id));
    // Locking is a separate update, done only after the item is written.
    if (locked)
        m_db.executeImmediate(QStringLiteral("update FAKT_VYDANE set UZAVRENO = 'T' where ID = %1").arg(id));
    return id;
}

qint64 InvoiceFixture::addReceivedSeries(const QString& mask, int digits, qint64 counter)
{
    m_db.executeImmediate(
        QStringLiteral("insert into FAKT_PRIJATE_RADY (POPIS, MASKA, DELKA_CISLIC) values ('Řada %1', '%1', %2)").arg(mask).arg(digits));
    const qint64 series = lastId(QStringLiteral("FAKT_PRIJATE_RADY"));
    m_db.executeImmediate(QStringLiteral("create generator GEN_FAKT_PRIJATE_CISLO%1").arg(series));
    // The same counter rule as issued series applies: the next gen_id gives counter + 1.
    m_db.executeImmediate(QStringLiteral("set generator GEN_FAKT_PRIJATE_CISLO%1 to %2").arg(series).arg(counter));
    return series;
}

qint64 InvoiceFixture::addReceivedInvoice(qint64 series, qint64 number, const QString& total, const QDate& due)
{
    const qint64 id = m_db.selectValue(QStringLiteral("select gen_id(GEN_FAKT_PRIJATE_ID, 1) from RDB$DATABASE")).toLongLong();
    // The invoice is dated 14 days before it falls due; `total` fills the zero-rate and overall
    // base and price alike, so no VAT is added.
    m_db.executeImmediate(
        QStringLiteral("insert into FAKT_PRIJATE (ID, ID_RADY, CISLO_DOKLADU, DOKLAD, DATUM_ZALOZENI, DATUM_SPLATNOSTI, NAZEV_FIRMY, "
                       "ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, ZAKLAD_0, ZAKLAD_CELKEM, CENA_0, CENA_CELKEM) values (%1, %2, %3, "
                       "'FP%3', '%4', '%5', 'Dopravce', %6, 1, 1, %7, %7, %7, %7)")
            .arg(id)
            .arg(series)
            .arg(number)
            .arg(due.addDays(-14).toString(Qt::ISODate), due.toString(Qt::ISODate))
            .arg(homeCurrency())
            .arg(total));
    return id;
}

} // namespace kvoro::test
