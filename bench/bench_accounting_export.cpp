// The FIBU export of 1 000 invoices with 5 items each (two VAT codes, a cost centre, a rounding
// item on every tenth invoice, every fifth invoice in euros). Reported against a raw read of the
// same header and item selects through the client library in the same run: the export reads
// exactly those rows and turns them into the records of one file.

#include "bench/BenchSupport.h"
#include "framework/db/FbClient.h"
#include "invoicing/FibuExport.h"
#include "invoicing/InvoiceExportReader.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// Not const because main may replace it from the first argument before fill runs; a non-numeric
// argument converts to 0, and then the block inserts no invoices.
int kInvoices = 1000;
// Items per invoice, numbered 1 to kItems in CISLO_RADKU; the rounding line of every tenth invoice
// comes on top of these.
constexpr int kItems = 5;

// Fills the code lists first, two currencies, one series, one customer with one cost centre and
// two item types, because the invoice block looks them up with max, min and CISLO_MENY.
void fill(FbDatabase& db)
{
    for (const char* sql :
         {"insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', 'koruna', 'T')",
          "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV) values (2, 'EUR', 'euro')",
          "insert into FAKT_VYDANE_RADY (POPIS, MASKA, DELKA_CISLIC, AKTIVNI) values ('Řada F', 'F', 6, 'T')",
          "insert into ALL_FIRMY (NAZEV_FIRMY, ZKRATKA, ADRESA_MESTO) values ('Odběratel a.s.', 'ODB', 'Brno')",
          "insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values ((select max(ID) from ALL_FIRMY), '01', 'Brno')",
          "insert into ALL_TYPY_POLOZEK_FV (DRUH_POHYBU, POPIS, KOD_DPH, SAZBA_DPH, UCET_D) values ('P', 'Přeprava', '21', 'V', '602100')",
          "insert into ALL_TYPY_POLOZEK_FV (DRUH_POHYBU, POPIS, KOD_DPH, SAZBA_DPH, UCET_D) values ('S', 'Služby', '12', 'N', '602200')"})
        db.executeImmediate(QString::fromUtf8(sql));
    // Invoice i takes currency number 1 + eur, so every fifth invoice is in the second currency at
    // rate 25.125. Item r alternates item type and VAT percent: odd r gets min(ID) + 1 and 21,
    // even r gets min(ID) and 12. Only item 1 has the cost centre. Invoice 10 is both in euros and
    // a rounding case, so it ends up with 6 item rows.
    db.executeImmediate(QStringLiteral(R"(execute block as
declare i integer; declare r integer; declare f integer; declare id integer; declare eur smallint;
begin
  i = 1;
  while (i <= %1) do begin
    eur = iif(mod(i, 5) = 0, 1, 0);
    insert into FAKT_VYDANE (ID_RADY, CISLO_DOKLADU, DOKLAD, DATUM_ZALOZENI, DATUM_ZD_PLNENI, DATUM_SPLATNOSTI,
      PRIJEMCE_ID_FIRMY, NAZEV_FIRMY, ID_MENY, KURZ_SKUTECNY, SAZBA_DPH_0, SAZBA_DPH_1, SAZBA_DPH_2,
      ZAKLAD_0, ZAKLAD_1, ZAKLAD_2, DPH_1, DPH_2, CENA_CELKEM)
    values ((select max(ID) from FAKT_VYDANE_RADY), :i, 'F' || lpad(:i, 6, '0'), '2026-03-02', '2026-02-28', '2026-03-16',
      (select max(ID) from ALL_FIRMY), 'Odběratel a.s.', (select ID from ALL_MENY where CISLO_MENY = 1 + :eur),
      iif(:eur = 1, 25.125, 1), 0, 12, 21, 0.4, 300, 4567.891, 36, 959.26, 5863.551)
    returning ID into :id;
    r = 1;
    while (r <= %2) do begin
      insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, CENA_S_DPH,
        MNOZSTVI, ID_TYPY_POLOZEK_FV, ID_STREDISKA)
      values (:id, :r, 'Položka ' || :r, 1234.567 + :r, iif(mod(:r, 2) = 0, 12, 21), 123.456, 1358.023, 1.5,
        (select min(ID) from ALL_TYPY_POLOZEK_FV) + mod(:r, 2), iif(:r = 1, (select max(ID) from DOP_STREDISKA), null));
      r = r + 1;
    end
    if (mod(i, 10) = 0) then
      insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, MNOZSTVI)
      values (:id, 9999, 'Haléřové vyrovnání', 0.4, 0, 1);
    i = i + 1;
  end
end)")
                            .arg(kInvoices)
                            .arg(kItems));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Fewer invoices for a quick look: bench_accounting_export <invoices>.
    if (argc > 1)
        kInvoices = QString::fromLocal8Bit(argv[1]).toInt();
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    fill(db);
    // The IDs are read once, outside the timing, so both timed runs walk the same invoices in ID
    // order and neither pays for this select.
    QList<qint64> ids;
    {
        FbTransaction tx(&db);
        tx.start();
        FbStatement all(&db, &tx);
        all.prepare(QStringLiteral("select ID from FAKT_VYDANE order by ID"));
        auto cursor = all.openCursor();
        while (cursor->fetchNext())
            ids.append(cursor->value(0).toLongLong());
        cursor->close();
        tx.commit();
    }

    // Used only for its header select, so the raw read prepares exactly the statement the exporter
    // reads through.
    FibuExport shape;
    // Counts the non-null values read in a run. Reset at the start of each run, so the printed
    // figure is that of one run.
    qint64 values = 0;
    auto raw = [&] {
        values = 0;
        FbTransaction tx(&db);
        tx.setReadOnly(true);
        tx.start();
        FbStatement header(&db, &tx);
        header.prepare(shape.headerSelect());
        FbStatement items(&db, &tx);
        items.prepare(InvoiceExporter::itemsSelect());
        for (const qint64 id : ids) {
            // For each invoice the header select runs first, then the item select, both bound to
            // the same id_faktury.
            for (FbStatement* statement : {&header, &items}) {
                statement->setParameter(QStringLiteral("id_faktury"), id);
                auto cursor = statement->openCursor();
                while (cursor->fetchNext()) {
                    // Every column of every row is fetched and tested, so the raw side touches
                    // each value the export could use.
                    for (int c = 0; c < int(cursor->columns().size()); ++c)
                        values += cursor->value(c).isNull() ? 0 : 1;
                }
                cursor->close();
            }
        }
        tx.commit();
    };
    qsizetype bytes = 0;
    auto fibu = [&] {
        // Built inside the timed run, as the raw side builds its statements inside its own, so
        // construction is measured on both sides.
        FibuExport exporter;
        FbTransaction tx(&db);
        tx.setReadOnly(true);
        tx.start();
        InvoiceExportReader reader(db, tx, exporter.headerSelect());
        for (const qint64 id : ids) {
            // A refusal text aborts the benchmark with exit code 1, since timing an export that
            // skipped invoices would not compare with the raw read.
            if (const std::optional<QString> refusal = exporter.addInvoice(reader.read(id))) {
                bench::out() << "refused: " << *refusal << Qt::endl;
                std::exit(1);
            }
        }
        tx.commit();
        bytes = exporter.bytes().size();
    };
    // Five alternating rounds of the two functions. The result holds one median per function in
    // the order given: raw first, export second.
    const auto medians = bench::timeAlternating(5, {raw, fibu});
    bench::out() << "FIBU export of " << ids.size() << " invoices x " << kItems << " items: " << bytes << " bytes" << Qt::endl;
    bench::out() << "  raw read of the same selects (" << values << " values): " << medians[0] << " ms" << Qt::endl;
    bench::out() << "  FibuExport: " << medians[1] << " ms" << Qt::endl;
    // Above 1 means the export takes longer than the bare read of its rows.
    bench::out() << "  ratio: " << medians[1] / medians[0] << Qt::endl;
    db.disconnect();
    return 0;
}
