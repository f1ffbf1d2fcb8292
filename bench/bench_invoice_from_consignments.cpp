// 200 consignments of 3 invoicing lines each put on one new issued invoice in its editor: every
// line read, described and priced, the totals once, and the invoice saved with its 600 items,
// whose triggers mark the consignments invoiced. Against a raw prepared insert of the same 600
// items (links included) committed at once, in the same run.

#include "app/AppForms.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/JournalFixture.h"

#include <QApplication>
#include <QPointer>

using namespace kvoro;

namespace {
constexpr int kConsignments = 200;
constexpr int kLines = 3;
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LoggedInClient client;
    if (!client.loggedIn())
        return 1;
    FbDatabase& db = client.database();
    test::InvoiceFixture invoices(db);
    invoices.homeCurrency();
    invoices.addVatRates(QDate(2024, 1, 1), 12, 21);
    // The series id is written into the global settings below, before any editor is created, so
    // the invoices made by insertAndSave draw their numbers from it.
    const qint64 series = invoices.addSeries(QStringLiteral("B"), 6, 0);
    // New invoices take this series.
    FormHost::instance()->globalIni()->writeString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA"), QString::number(series));
    test::JournalFixture forwarding(db);
    const qint64 orderer = forwarding.addCompany(QStringLiteral("Pekárny Morava a.s."), QStringLiteral("PEK"));
    db.executeImmediate(QStringLiteral("insert into POPIS_FAKT_ZE_ZASILKY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC) values "
                                       "(1, 'C', 'Naše pozice: ', ', ')"));
    db.executeImmediate(QStringLiteral("insert into POPIS_FAKT_ZE_ZASILKY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC) values "
                                       "(2, 'O', 'Přeprava: ', '')"));
    QList<QVariant> consignments;
    for (int i = 1; i <= kConsignments; ++i) {
        // arg(i, 5, 10, '0') zero-pads the consignment number to five digits: Z00001 to Z00200.
        const qint64 id = forwarding.addConsignment(QStringLiteral("Z%1").arg(i, 5, 10, QLatin1Char('0')),
                                                    {{QStringLiteral("OBJEDNAVATEL_ID"), orderer},
                                                     {QStringLiteral("NAKLADKA_MESTO"), QStringLiteral("Brno")},
                                                     {QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Linz")}});
        consignments.append(id);
        for (int line = 0; line < kLines; ++line)
            forwarding.exec(
                QStringLiteral("insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, MNOZSTVI, DPH_PROCENTA, FLAG) "
                               "values (:Z, :P, :C, :M, :D, :F)"),
                {{QStringLiteral("Z"), id},
                 {QStringLiteral("P"), line == 0 ? QVariant() : QVariant(QStringLiteral("Příplatek %1").arg(line))},
                 {QStringLiteral("C"), 1000 + i + line},
                 {QStringLiteral("M"), 1 + line},
                 {QStringLiteral("D"), line == 2 ? 0 : 21},
                 {QStringLiteral("F"), line == 0 ? QStringLiteral("C") : QStringLiteral(" ")}});
    }

    // The counter is increased before each raw header, so the three raw runs get invoice numbers
    // 100001, 100002 and 100003.
    qint64 number = 100000;
    // The same items through one prepared insert into a header of their own, committed once.
    auto raw = [&] {
        const qint64 invoice = invoices.addInvoice(series, ++number);
        // Clears any items already on the new header, so the raw invoice holds exactly the 600
        // rows inserted here.
        db.executeImmediate(QStringLiteral("delete from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = %1").arg(invoice));
        FbTransaction tx(&db);
        tx.start();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, "
                                      "DPH_CASTKA, CENA_S_DPH, MNOZSTVI, ID_ZASILKY) values (:F, :R, :P, :C, :D, :DC, :CS, :M, :Z)"));
        int row = 0;
        for (int i = 1; i <= kConsignments; ++i) {
            for (int line = 0; line < kLines; ++line) {
                const int percent = line == 2 ? 0 : 21;
                const double price = 1000 + i + line;
                insert.setParameter(QStringLiteral("F"), invoice);
                insert.setParameter(QStringLiteral("R"), ++row);
                insert.setParameter(QStringLiteral("P"), QStringLiteral("Naše pozice: Z%1, Přeprava: Brno-Linz").arg(i));
                insert.setParameter(QStringLiteral("C"), QString::number(price, 'f', 3));
                insert.setParameter(QStringLiteral("D"), percent);
                insert.setParameter(QStringLiteral("DC"), QString::number(price * percent / 100, 'f', 3));
                insert.setParameter(QStringLiteral("CS"), QString::number(price * (100 + percent) / 100, 'f', 3));
                insert.setParameter(QStringLiteral("M"), 1 + line);
                // i counts from 1, so the consignment id is taken at i - 1.
                insert.setParameter(QStringLiteral("Z"), consignments[i - 1]);
                insert.execute();
            }
        }
        tx.commit();
    };
    int saved = 0;
    auto insertAndSave = [&] {
        // A QPointer becomes null if the editor is destroyed while it runs, so the delete at the
        // end then deletes a null pointer, which does nothing.
        QPointer<TaFakturyVydaneEditForm> editor = new TaFakturyVydaneEditForm;
        editor->ZpravaAktualizace = 1237;
        editor->TypEditace = EditMode::New;
        editor->show();
        // Lets the events that show() queued run before the consignments are inserted.
        QCoreApplication::processEvents();
        const int inserted = editor->insertSources(TaFakturyVydaneEditForm::PrenosZasilka, consignments);
        // Saving runs last in the condition, so it only happens when all 200 consignments went in
        // and at least 600 item rows exist. The >= allows rows beyond those 600.
        if (inserted == kConsignments && editor->IBDataPolozky()->recordCount() >= kConsignments * kLines && editor->Zapsat())
            ++saved;
        delete editor.data();
    };
    const std::vector<double> ms = bench::timeAlternating(3, {raw, insertAndSave});
    auto& out = bench::out();
    out << "consignments: " << kConsignments << ", lines each: " << kLines << Qt::endl;
    out << "raw insert of the items: " << QString::number(ms[0], 'f', 1) << " ms" << Qt::endl;
    out << "insert into the editor and save: " << QString::number(ms[1], 'f', 1) << " ms, ratio " << QString::number(ms[1] / ms[0], 'f', 2)
        << Qt::endl;
    // Counts consignments, not items. The 200 consignments appear on six invoices, three raw and
    // three from the editor, so 200 is expected. The ok check also requires three saves, one for
    // each time the editor variant runs.
    const int marked = db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY where FAKT_VYDANA is not null")).toInt();
    const bool ok = saved == 3 && marked == kConsignments;
    out << "saved " << saved << ", consignments marked " << marked << Qt::endl;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
