// An issued invoice of 2 000 items in its editor: opened, recomputed after a changed item and
// saved; and copied into a new invoice that is recomputed and saved with all its items. Each
// against a raw prepared insert of the same 2 000 items committed at once, in the same run.

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPointer>

using namespace kvoro;

namespace {
constexpr int kItems = 2000;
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
    test::InvoiceFixture fixture(db);
    fixture.homeCurrency();
    fixture.addVatRates(QDate(2024, 1, 1), 12, 21);
    const qint64 series = fixture.addSeries(QStringLiteral("B"), 6, 0);

    // The rows of one invoice through one prepared insert, committed once.
    auto insertItems = [&db](qint64 invoice) {
        FbTransaction tx(&db);
        tx.start();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, "
                                      "DPH_CASTKA, CENA_S_DPH, MNOZSTVI) values (:F, :R, :P, :C, :D, :DC, :CS, :M)"));
        for (int i = 1; i <= kItems; ++i) {
            // The VAT rate cycles by i % 3: item 1 gets 12 %, item 2 gets 21 %, item 3 gets 0 %.
            const int percent = i % 3 == 0 ? 0 : (i % 3 == 1 ? 12 : 21);
            // Item 1 costs 101.37, so DPH_CASTKA is "12.164" and CENA_S_DPH is "113.534". Item 97
            // costs 100.
            const double price = 100 + (i % 97) * 1.37;
            insert.setParameter(QStringLiteral("F"), invoice);
            insert.setParameter(QStringLiteral("R"), i);
            insert.setParameter(QStringLiteral("P"), QStringLiteral("Přeprava zásilky č. %1").arg(i));
            insert.setParameter(QStringLiteral("C"), QString::number(price, 'f', 3));
            insert.setParameter(QStringLiteral("D"), percent);
            insert.setParameter(QStringLiteral("DC"), QString::number(price * percent / 100, 'f', 3));
            insert.setParameter(QStringLiteral("CS"), QString::number(price * (100 + percent) / 100, 'f', 3));
            // The quantity cycles 2, 3, 4, 1 as i runs from 1.
            insert.setParameter(QStringLiteral("M"), 1 + i % 4);
            insert.execute();
        }
        tx.commit();
    };
    qint64 number = 1000;
    // Numbers start at 1001. The delete leaves each new header with only the items inserted into
    // it afterwards.
    auto newHeader = [&]() {
        const qint64 id = fixture.addInvoice(series, ++number);
        db.executeImmediate(QStringLiteral("delete from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = %1").arg(id));
        return id;
    };
    // Invoice 1001 holds the 2000 items that every edit run opens and every copy run copies.
    const qint64 big = newHeader();
    insertItems(big);

    auto raw = [&] { insertItems(newHeader()); };
    int saved = 0;
    auto openRecomputeSave = [&] {
        QPointer<TaFakturyVydaneEditForm> editor = new TaFakturyVydaneEditForm;
        editor->ZpravaAktualizace = 1237;
        editor->TypEditace = EditMode::Edit;
        editor->idRecord = big;
        editor->show();
        QCoreApplication::processEvents();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        // Moves to row 1000, the middle of the invoice, before the one changed item is posted.
        rows->setRecNo(kItems / 2);
        rows->edit();
        // The new price depends on the count of successful saves so far (200, then 201, then 202),
        // so each save writes a value that differs from the stored one.
        rows->setValue(QStringLiteral("CENA_ZAKLAD"), QString::number(200 + saved % 7));
        editor->GridPolozky()->postRow(); // the totals are recomputed over every item
        if (rows->recordCount() >= kItems && editor->Zapsat())
            ++saved;
        delete editor.data();
    };
    int copied = 0;
    auto copyRecomputeSave = [&] {
        QPointer<TaFakturyVydaneEditForm> editor = new TaFakturyVydaneEditForm;
        editor->ZpravaAktualizace = 1237;
        editor->TypEditace = EditMode::New;
        editor->show();
        QCoreApplication::processEvents();
        // The totals are recomputed explicitly after the copy, before the new invoice is saved.
        editor->CreateCopyFrom(big);
        editor->PrepocitatSoucty();
        if (editor->IBDataPolozky()->recordCount() >= kItems && editor->Zapsat())
            ++copied;
        delete editor.data();
    };
    const std::vector<double> ms = bench::timeAlternating(3, {raw, openRecomputeSave, copyRecomputeSave});
    auto& out = bench::out();
    out << "items per invoice: " << kItems << Qt::endl;
    out << "raw insert: " << QString::number(ms[0], 'f', 1) << " ms" << Qt::endl;
    out << "open, recompute, save: " << QString::number(ms[1], 'f', 1) << " ms, ratio " << QString::number(ms[1] / ms[0], 'f', 2)
        << Qt::endl;
    out << "copy, recompute, save: " << QString::number(ms[2], 'f', 1) << " ms, ratio " << QString::number(ms[2] / ms[0], 'f', 2)
        << Qt::endl;
    const int stored = db.selectValue(QStringLiteral("select count(*) from FAKT_VYDANE_POL")).toInt();
    // Items stored are at least 7 × 2000 = 14000: the big invoice, three raw invoices and three
    // copies. Editing the big invoice changes a price but adds no rows.
    const bool ok = saved == 3 && copied == 3 && stored >= (1 + 3 + 3) * kItems;
    out << "saved " << saved << ", copied " << copied << ", items stored " << stored << Qt::endl;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
