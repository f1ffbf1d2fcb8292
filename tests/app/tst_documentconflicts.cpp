/*
 * Each data row names an editor, a relation, an insert with `{key}` placeholders and a column with
 * two values. `init` starts the two workstations for the current access row and seeds the rows
 * those inserts refer to through workstation B. It keeps each seeded ID in `m_keys` so that
 * `expand` can turn the placeholders into numbers. The test then inserts the document through B,
 * opens it in A's editor with `makeEditor` and lets B commit a change. It then types A's value and
 * reads back what A sees and what is stored, through B's connection. `cleanup` reports the shown
 * dialogs before the session ends and clears every per-test member.
 */
#include "app/AppForms.h"
#include "fleet/TdRidiciEditForm.h"
#include "fleet/TdVozidlaEditForm.h"
#include "fleet/TdVymenyNaplniEditForm.h"
#include "fleet/TdVymenyPneuEditForm.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "masterdata/TaFirmyEditForm.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/SharedSession.h"
#include "tests/support/TestSupport.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdOpatreniDietEditForm.h"
#include "trips/TdSablonyTrasEditForm.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TdZalohyDietEditForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace kvoro;

namespace {

// The conflict text `showedChanged` looks for, in either the message or the detail of a shown
// dialog.
const QString kChanged = QStringLiteral("Záznam byl mezitím změněn jiným uživatelem. Načtěte jej znovu.");

// Builds the editor whose class name a data row gives, with one comparison per class. An unknown
// name returns `nullptr`, which the `QVERIFY(form)` in the test turns into a failure.
// `TdOpatreniDietEditForm` is the one class built with an argument.
TSabEdit* makeEditor(const QString& name)
{
    if (name == QLatin1String("TsZasilkyEditForm"))
        return new TsZasilkyEditForm;
    if (name == QLatin1String("TsPrepravyEditForm"))
        return new TsPrepravyEditForm;
    if (name == QLatin1String("TaFakturyVydaneEditForm"))
        return new TaFakturyVydaneEditForm;
    if (name == QLatin1String("TdStazkyEditAForm"))
        return new TdStazkyEditAForm;
    if (name == QLatin1String("TdEvidenceDietEditForm"))
        return new TdEvidenceDietEditForm;
    if (name == QLatin1String("TdZalohyDietEditForm"))
        return new TdZalohyDietEditForm;
    if (name == QLatin1String("TaFirmyEditForm"))
        return new TaFirmyEditForm;
    if (name == QLatin1String("TdVozidlaEditForm"))
        return new TdVozidlaEditForm;
    if (name == QLatin1String("TdRidiciEditForm"))
        return new TdRidiciEditForm;
    if (name == QLatin1String("TdSablonyTrasEditForm"))
        return new TdSablonyTrasEditForm;
    if (name == QLatin1String("TdVymenyPneuEditForm"))
        return new TdVymenyPneuEditForm;
    if (name == QLatin1String("TdVymenyNaplniEditForm"))
        return new TdVymenyNaplniEditForm;
    if (name == QLatin1String("TdOpatreniDietEditForm"))
        return new TdOpatreniDietEditForm(false);
    return nullptr;
}

// Reads what the user sees in the bound control. Only `QLineEdit` and `QPlainTextEdit` are read;
// any other widget gives an empty string, so the comparison with `ours` fails for it.
QString textOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return text->toPlainText();
    return {};
}

} // namespace

// Every editor that saves a document header, with two workstations on one database: A opens the
// record, B changes a column and commits, A changes the same column and presses "Zapsat". A is
// told the record changed meanwhile and keeps the edit, B's value stays stored. On two embedded
// attachments and on two connections to a loopback server.
class TstDocumentConflicts : public QObject
{
    Q_OBJECT

    test::SharedSession m_stations;
    // Taken from the session in each `init` and set back to null in `cleanup`; it is never deleted
    // here.
    test::TestDialogs* m_dialogs = nullptr;
    // Points into `m_stations`, so it is valid only between `startAsRowSays` in `init` and `end`
    // in `cleanup`.
    FbDatabase* m_other = nullptr; // workstation B
    // Maps a placeholder name to a decimal ID string. For example, after `seed` of "driver" finds
    // `max(ID)` 3, the key "driver" holds "3".
    QHash<QString, QString> m_keys; // what the seeds refer to, by placeholder

    QVariant otherReads(const QString& sql) { return m_other->selectValue(sql); }
    // Takes the newest row as the one with the highest ID, so it must run right after the insert
    // it should find. On an empty relation, `max` gives null and `toLongLong` gives 0.
    qint64 lastId(const QString& relation) { return otherReads(QStringLiteral("select max(ID) from %1").arg(relation)).toLongLong(); }
    // Replaces every `{key}` with its stored ID, one key after another. With vehicle = 1 and
    // filling = 4, "({vehicle}, {filling}, ..." becomes "(1, 4, ...". A placeholder with no key is
    // left in the SQL as it is.
    QString expand(QString sql) const
    {
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
            sql.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return sql;
    }
    // Inserts through workstation B and records the new row's ID under `key`. A seed whose SQL
    // uses a placeholder must come after the seed that fills it.
    void seed(const QString& key, const QString& sql, const QString& relation)
    {
        m_other->executeImmediate(expand(sql));
        m_keys.insert(key, QString::number(lastId(relation)));
    }

    // Scans everything shown since the last `m_dialogs->clear()`, so the test clears the dialogs
    // just before `Zapsat` to see only what the save showed.
    bool showedChanged() const
    {
        for (const ShownDialog& shown : m_dialogs->shown()) {
            if (shown.message.contains(kChanged) || shown.detail.contains(kChanged))
                return true;
        }
        return false;
    }

private slots:
    // Global data rows: every test below runs once for each access row the session adds.
    void initTestCase_data() { test::SharedSession::addAccessRows(); }

    void initTestCase() { registerApplicationForms(); }

    // Rebuilds the workstations and all reference data for each row and test, so no test depends
    // on IDs seeded by another.
    void init()
    {
        QString error;
        QVERIFY2(m_stations.startAsRowSays(&error), qPrintable(error));
        m_dialogs = m_stations.dialogs();
        m_other = &m_stations.other();

        // What the documents refer to.
        test::InvoiceFixture invoices(*m_other);
        // The invoice row stores rates 0, 12 and 21, matching the 12 and 21 added here from
        // 2000-01-01.
        invoices.addVatRates(QDate(2000, 1, 1), 12, 21);
        m_keys.insert(QStringLiteral("currency"), QString::number(invoices.homeCurrency()));
        m_keys.insert(QStringLiteral("invoiceSeries"), QString::number(invoices.addSeries()));
        seed(QStringLiteral("terms"), QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"),
             QStringLiteral("SPE_DODACI_PODMINKY"));
        seed(QStringLiteral("series"), QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"),
             QStringLiteral("SPE_RADY_ZASILEK"));
        seed(QStringLiteral("transportSeries"),
             QStringLiteral("insert into SPE_RADY_PREPRAV (NAZEV_RADY, POPIS) values ('PRE', 'Přepravy')"),
             QStringLiteral("SPE_RADY_PREPRAV"));
        seed(QStringLiteral("driver"),
             QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', "
                            "'Novák')"),
             QStringLiteral("DOP_RIDICI"));
        seed(QStringLiteral("vehicle"),
             QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, AKT_STAV_NADRZE) "
                            "values (1, 1, 1, '1AB 2345', 1000, 50)"),
             QStringLiteral("DOP_VOZIDLA"));
        seed(QStringLiteral("filling"), QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Motorový olej')"),
             QStringLiteral("DOP_DRUHY_NAPLNI"));
    }

    // Reports the dialogs while the session still exists, then ends it. The raw pointers and keys
    // are cleared so nothing from this run reaches the next `init`.
    void cleanup()
    {
        test::reportShownOnFailure(m_dialogs);
        m_stations.end();
        m_dialogs = nullptr;
        m_other = nullptr;
        m_keys.clear();
    }

    // Columns: the editor's class name, its relation, the insert that creates the record
    // (placeholders filled by `expand`), the bound column, B's committed value (`theirs`) and the
    // value A types (`ours`). The update in the test quotes the value in every row, including the
    // numeric `CISLO_DIETY`.
    void sameColumnChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("ours");
        QTest::newRow("consignment") << "TsZasilkyEditForm"
                                     << "SPE_ZASILKY"
                                     << "insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, "
                                        "DATUM_OBJEDNANI, ID_DODACI_PODMINKY, ZADAL, MENA_ID, KURZ_ZADAVANY, KURZ_SKUTECNY) values (1, 1, "
                                        "{series}, 'ZZK', 1, 2026, 'ZZK/00001', current_date, {terms}, 'SYSDBA', {currency}, 1, 1)"
                                     << "OBJEDNAVATEL_TELEFON"
                                     << "333"
                                     << "444";
        QTest::newRow("transport") << "TsPrepravyEditForm"
                                   << "SPE_PREPRAVY"
                                   << "insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, CISLO_PREPRAVY, "
                                      "DATUM_DOHODY, ROK, ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY) values (1, 1, {transportSeries}, 'PRE', "
                                      "90, 'PRE/00090', current_date, 2026, 'SYSDBA', 1, 1)"
                                   << "CMR"
                                   << "CMR 333"
                                   << "CMR 444";
        QTest::newRow("invoice") << "TaFakturyVydaneEditForm"
                                 << "FAKT_VYDANE"
                                 << "insert into FAKT_VYDANE (ID_RADY, CISLO_DOKLADU, DOKLAD, VAR_SYMBOL, DATUM_ZALOZENI, DATUM_ZD_PLNENI, "
                                    "DATUM_SPLATNOSTI, NAZEV_FIRMY, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, SAZBA_DPH_0, SAZBA_DPH_1, "
                                    "SAZBA_DPH_2, DODAVATEL_ID_FIRMY, ZADAL) values ({invoiceSeries}, 42, 'FV260042', 'FV260042', "
                                    "current_date, current_date, current_date, 'Odběratel', {currency}, 1, 1, 0, 12, 21, 1, 'SYSDBA')"
                                 << "KONST_SYMBOL"
                                 << "0308"
                                 << "0558";
        QTest::newRow("trip sheet") << "TdStazkyEditAForm"
                                    << "DOP_STAZKY"
                                    << "insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, DATUM_ODJEZDU, "
                                       "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO, EVIDENCNI_CISLO) "
                                       "values ({vehicle}, {driver}, '2024-05-06', '2024-05-06', '06:00', '2024-05-07', '18:00', 1000, "
                                       "1200, 1)"
                                    << "STANOVISTE_VOZIDLA"
                                    << "Brno"
                                    << "Praha";
        QTest::newRow("per-diem record") << "TdEvidenceDietEditForm"
                                         << "DOP_EV_DIET"
                                         << "insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values ({driver}, 1)"
                                         << "CISLO_DIETY"
                                         << "5"
                                         << "7";
        QTest::newRow("advance") << "TdZalohyDietEditForm"
                                 << "DOP_ZALOHY_DIET"
                                 << "insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values ({driver}, '2024-05-05', '')"
                                 << "POZNAMKA"
                                 << "hotově"
                                 << "převodem";
        QTest::newRow("company") << "TaFirmyEditForm"
                                 << "ALL_FIRMY"
                                 << "insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, ZKRATKA) values (77, 'Doprava Hrubý', 'HRUBY')"
                                 << "TELEFON_1"
                                 << "111 222 333"
                                 << "444 555 666";
        QTest::newRow("vehicle") << "TdVozidlaEditForm"
                                 << "DOP_VOZIDLA"
                                 << "insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ) values (1, 1, 2, '2AB 3456')"
                                 << "ZNACKA"
                                 << "Tatra"
                                 << "Volvo";
        QTest::newRow("driver") << "TdRidiciEditForm"
                                << "DOP_RIDICI"
                                << "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 2, "
                                   "'Petr', 'Malý')"
                                << "TELEFON"
                                << "603 111 111"
                                << "603 222 222";
        QTest::newRow("route template") << "TdSablonyTrasEditForm"
                                        << "DOP_SABLONY_TRAS"
                                        << "insert into DOP_SABLONY_TRAS (CISLO_SABLONY, POPIS_SABLONY) values (1, 'CZ-D')"
                                        << "POPIS_SABLONY"
                                        << "CZ-A"
                                        << "CZ-PL";
        QTest::newRow("tyre change") << "TdVymenyPneuEditForm"
                                     << "DOP_VYMENY_PNEU"
                                     << "insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, STAV_TACHOMETRU) values ({vehicle}, "
                                        "'2025-03-01', 1000)"
                                     << "POZNAMKA"
                                     << "zimní"
                                     << "letní";
        QTest::newRow("filling change") << "TdVymenyNaplniEditForm"
                                        << "DOP_VYMENY_NAPLNI"
                                        << "insert into DOP_VYMENY_NAPLNI (ID_VOZIDLA, ID_NAPLNE, DATUM_VYMENY, STAV_TACHOMETRU) values "
                                           "({vehicle}, {filling}, '2025-03-01', 1000)"
                                        << "VYMENU_PROVEDL"
                                        << "Servis Brno"
                                        << "Servis Praha";
        QTest::newRow("decree") << "TdOpatreniDietEditForm"
                                << "ALL_OPATRENI_VYSE_DIET"
                                << "insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, ZAHRANICNI, CAS1_OD, CAS1_DO, "
                                   "HODNOTA1, CAS2_OD, CAS2_DO, HODNOTA2, CAS3_OD, CAS3_DO, HODNOTA3, KAPESNE_PROCENTA) values (7, "
                                   "'2025-01-01', 'F', '1899-12-30 05:00', '1899-12-30 11:59', 140, '1899-12-30 12:00', "
                                   "'1899-12-30 17:59', 212, '1899-12-30 18:00', '1899-12-30 23:59', 333, 0)"
                                << "OZNACENI_MF"
                                << "MF 1/2025"
                                << "MF 2/2025";
    }
    // The order is what makes the conflict. A opens the record first and holds its old version,
    // then B commits `theirs`, and only then does A type `ours` and press save.
    void sameColumnChangedMeanwhile()
    {
        QFETCH(QString, editor);
        QFETCH(QString, relation);
        QFETCH(QString, insert);
        QFETCH(QString, column);
        QFETCH(QString, theirs);
        QFETCH(QString, ours);
        // An insert the database rejects fails the row with the server's own text instead of an
        // exception leaving the test.
        try {
            m_other->executeImmediate(expand(insert));
        } catch (const FbError& e) {
            QFAIL(qPrintable(e.text()));
        }
        // Read right after the insert, so `max(ID)` is the record just made.
        const qint64 id = lastId(relation);

        TSabEdit* form = makeEditor(editor);
        QVERIFY(form);
        // Both are set before `show()`. After `settle`, the test requires the edit dataset to be
        // open on that ID.
        form->TypEditace = EditMode::Edit;
        form->idRecord = id;
        form->show();
        test::MainWindowSession::settle();
        QVERIFY2(form->IBDataEdit()->isOpen(), qPrintable(editor));
        // The binder gives the widget bound to the column; a null result fails with the column
        // name.
        QWidget* control = form->binder()->controlOf(column);
        QVERIFY2(control, qPrintable(column));

        m_other->executeImmediate(QStringLiteral("update %1 set %2 = '%3' where ID = %4").arg(relation, column, theirs).arg(id));
        // Focus and a full selection make typing replace the loaded text instead of appending to
        // it. A control of another type gets only the focus.
        control->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            text->selectAll();
        test::typeText(control, ours);
        m_dialogs->clear();
        // The save must be refused. The checks that follow require the form still open, the typed
        // text kept in both the control and the dataset, and B's value left in the database.
        QVERIFY(!form->Zapsat());
        QVERIFY(showedChanged());
        QVERIFY(form->isVisible());
        QCOMPARE(textOf(control), ours);
        QCOMPARE(form->IBDataEdit()->value(column).toString(), ours);
        QCOMPARE(otherReads(QStringLiteral("select %1 from %2 where ID = %3").arg(column, relation).arg(id)).toString(), theirs);
        // Marks the form unchanged so that closing it asks no question about the refused edit.
        form->Zmeneno = false;
        form->close();
        test::MainWindowSession::settle();
    }
};

// Runs the test object under the GUI test main, which the `.moc` include below completes.
KVORO_GUI_TEST_MAIN(TstDocumentConflicts)
#include "tst_documentconflicts.moc"
