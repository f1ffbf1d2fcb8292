#include "app/AppForms.h"
#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/LegPlaceEdit.h"
#include "forwarding/LinkRows.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentNumbering.h"
#include "masterdata/CompanyPicker.h"
#include "tests/support/EditorTestKit.h"

#include <QTabWidget>
#include <QTest>

using namespace kvoro;

// The transports of a consignment in its editor: the revenue spread over them, typed shares, the
// costs they bring, and what one save stores.
class TstTransportLinks : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

    qint64 m_series = 0;
    qint64 m_terms = 0;

    qint64 addTransport(const QString& number, const QString& cost)
    {
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, CISLO_PREPRAVY, DATUM_DOHODY, ROK, KURZ_SKUTECNY) "
                            "values (1, 1, '%1', current_date, 2026, 1)")
                 .arg(number));
        const qint64 id = lastId(QStringLiteral("SPE_PREPRAVY"));
        // Its cost is its received-invoice item, as the recalculation reads it.
        exec(QStringLiteral(
                 "insert into SPE_PREPRAVY_FAKT_POL (ID_PREPRAVY, POPIS, CENA_ZAKLAD, MNOZSTVI, FLAG) values (%1, 'Doprava', %2, 1, 'C')")
                 .arg(id)
                 .arg(cost));
        exec(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(%1)").arg(id));
        return id;
    }
    // A stored consignment with one goods line of `brutto` kg and one invoice item of `revenue`.
    qint64 addConsignment(const QString& number, const QString& brutto, const QString& revenue)
    {
        exec(QStringLiteral(
                 "insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
                 "ID_DODACI_PODMINKY, ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY, NAKLADKA_MESTO, VYKLADKA_MESTO) values (1, 1, %1, 'ZZK', "
                 "cast(substring('%2' from 5) as integer), 2026, '%2', current_date, %3, 'SYSDBA', 1, 1, 'Brno', 'Linz')")
                 .arg(m_series)
                 .arg(number)
                 .arg(m_terms));
        const qint64 id = lastId(QStringLiteral("SPE_ZASILKY"));
        exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, BRUTTO) values (%1, 1, 'Palety', %2)")
                 .arg(id)
                 .arg(brutto));
        exec(QStringLiteral(
                 "insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, MNOZSTVI, FLAG) values (%1, 'Doprava', %2, 1, 'C')")
                 .arg(id)
                 .arg(revenue));
        exec(QStringLiteral("execute procedure SPE_ZASILKA_RECALC(%1)").arg(id));
        return id;
    }
    TsZasilkyEditForm* openConsignment(qint64 id)
    {
        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        return show(editor, EditMode::Edit, id);
    }
    static QStringList column(TMyIBDataSet* rows, const char* field)
    {
        QStringList values;
        const int f = rows->fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < rows->recordCount(); ++row)
            values << QString::number(num(rows->valueAt(row, f)), 'f', 3);
        return values;
    }
    static QString flags(TMyIBDataSet* rows, const char* field)
    {
        QString values;
        const int f = rows->fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < rows->recordCount(); ++row)
            values += rows->valueAt(row, f).toString();
        return values;
    }
    // Types `text` into a cell of the page's grid as the user does.
    static bool typeCell(TransportLinksPage* page, int row, const char* field, const QString& text)
    {
        page->grid()->grid()->setCurrentRow(row, true);
        GridModel* model = page->grid()->grid()->model();
        const int column = model->columnOfField(QString::fromLatin1(field));
        const bool accepted = model->setData(model->index(page->grid()->grid()->viewRow(row), column), text, Qt::EditRole);
        page->grid()->postRow();
        return accepted;
    }
    qint64 committedLinks()
    {
        FbDatabase other;
        other.connect(db().params());
        return other.selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")).toLongLong();
    }

private slots:
    void initTestCase() { registerApplicationForms(); }
    void init()
    {
        QVERIFY(startSession());
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
        exec(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
        exec(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
        m_terms = lastId(QStringLiteral("SPE_DODACI_PODMINKY"));
        exec(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
        m_series = lastId(QStringLiteral("SPE_RADY_ZASILEK"));
        QVERIFY(createSeriesGenerator(db(), SeriesKind::Consignments, m_series));
        m_dialogs->clear();
    }
    void cleanup() { endSession(); }

    // 900 over three transports, then one typed as 500, a typed word refused, the button back to
    // equal shares; the save stores the three links once, and what the editor showed is stored.
    void revenueSpreadTypedAndStored()
    {
        const qint64 consignment = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("900"));
        const qint64 t1 = addTransport(QStringLiteral("P1"), QStringLiteral("0"));
        const qint64 t2 = addTransport(QStringLiteral("P2"), QStringLiteral("0"));
        const qint64 t3 = addTransport(QStringLiteral("P3"), QStringLiteral("0"));
        TsZasilkyEditForm* editor = openConsignment(consignment);
        TransportLinksPage* page = editor->transportLinks();
        TMyIBDataSet* rows = page->links();
        for (qint64 t : {t1, t2, t3})
            QVERIFY(page->addOther(t));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"300.000", "300.000", "300.000"}));
        QCOMPARE(flags(rows, "CISLO_PREPRAVY"), QStringLiteral("P1P2P3"));

        QVERIFY(typeCell(page, 1, "VYNOS_PREPRAVY", QStringLiteral("500")));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"200.000", "500.000", "200.000"}));
        QCOMPARE(flags(rows, "RUCNI_ZADANI_VYNOSU"), QStringLiteral("FTF"));

        m_dialogs->clear();
        typeCell(page, 0, "VYNOS_PREPRAVY", QStringLiteral("pět set"));
        QCOMPARE(lastMessage(), QStringLiteral("Zadaný údaj je chybný."));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"200.000", "500.000", "200.000"}));

        // Clearing the typed cell hands the row back to the spread.
        QVERIFY(typeCell(page, 1, "VYNOS_PREPRAVY", QString()));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"300.000", "300.000", "300.000"}));
        QVERIFY(typeCell(page, 2, "VYNOS_PREPRAVY", QStringLiteral("100")));
        page->findChild<QAction*>(QStringLiteral("BtnRozpocitat"))->trigger();
        QCOMPARE(flags(rows, "RUCNI_ZADANI_VYNOSU"), QStringLiteral("FFF"));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"300.000", "300.000", "300.000"}));

        QVERIFY(typeCell(page, 0, "VYNOS_PREPRAVY", QStringLiteral("450,5")));
        const double shownProfit = num(editor->IBDataEdit()->value(QStringLiteral("CELKEM_ZISK")));
        QVERIFY(editor->Zapsat());
        QCOMPARE(committedLinks(), 3);
        QCOMPARE(stored(QStringLiteral("select list(VYNOS_PREPRAVY, ';') from (select VYNOS_PREPRAVY from SPE_VAZEBNI_ZAS_PRE "
                                       "order by CISLO_RADKU_PREPRAVY)"))
                     .toString(),
                 QStringLiteral("450.500;224.750;224.750"));
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_ZISK from SPE_ZASILKY where ID = %1").arg(consignment))), shownProfit);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_VYNOSY from SPE_PREPRAVY where ID = %1").arg(t1))), 450.5);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_VYNOSY from SPE_PREPRAVY where ID = %1").arg(t2))), 224.75);
        editor->close();
    }

    // A transport costing 1 000 carries 100 kg; a consignment of 300 kg added to it shows the
    // 750 the server's spread then stores, and the first consignment's share drops to 250.
    void addedTransportShowsItsShareOfTheCost()
    {
        const qint64 first = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("0"));
        const qint64 second = addConsignment(QStringLiteral("ZZK/00002"), QStringLiteral("300"), QStringLiteral("2000"));
        const qint64 transport = addTransport(QStringLiteral("P1"), QStringLiteral("1000"));
        exec(QStringLiteral("execute procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD('I', null, %1, %2, null, null, 'F', %3, %4)")
                 .arg(first)
                 .arg(transport)
                 .arg(QStringList(30, QStringLiteral("null")).join(QLatin1Char(',')), QStringLiteral("null")));
        exec(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(%1)").arg(transport));
        QCOMPARE(num(stored(QStringLiteral("select NAKLADY_NA_PREPRAVU from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = %1").arg(first))),
                 1000.0);

        TsZasilkyEditForm* editor = openConsignment(second);
        QVERIFY(editor->transportLinks()->addOther(transport));
        QCOMPARE(column(editor->transportLinks()->links(), "NAKLADY_NA_PREPRAVU"), QStringList{"750.000"});
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("CELKEM_NAKLADY"))), 750.0);
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("CELKEM_ZISK"))), 1250.0);
        QVERIFY(editor->Zapsat());
        QCOMPARE(num(stored(QStringLiteral("select NAKLADY_NA_PREPRAVU from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = %1").arg(second))),
                 750.0);
        QCOMPARE(num(stored(QStringLiteral("select NAKLADY_NA_PREPRAVU from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = %1").arg(first))),
                 250.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_NAKLADY from SPE_ZASILKY where ID = %1").arg(second))), 750.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_ZISK from SPE_ZASILKY where ID = %1").arg(first))), -250.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_VYNOSY from SPE_PREPRAVY where ID = %1").arg(transport))), 2000.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_ZISK from SPE_PREPRAVY where ID = %1").arg(transport))), 1000.0);
        editor->close();
    }

    // The same transport twice is refused by the procedure: the save stops with the page in
    // front, and nothing of it, the header included, is committed.
    void refusedLinkCommitsNothing()
    {
        const qint64 consignment = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("900"));
        const qint64 transport = addTransport(QStringLiteral("P1"), QStringLiteral("0"));
        TsZasilkyEditForm* editor = openConsignment(consignment);
        editor->pages()->setCurrentIndex(0);
        TMyIBDataSet* data = editor->IBDataEdit();
        if (!data->isEditing())
            data->edit();
        data->setValue(QStringLiteral("POPLATKY"), QStringLiteral("změna"));
        QVERIFY(editor->transportLinks()->addOther(transport));
        QVERIFY(editor->transportLinks()->addOther(transport));
        m_dialogs->clear();
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Nelze uložit seznam přeprav."));
        QCOMPARE(editor->pages()->currentWidget(), static_cast<QWidget*>(editor->transportLinks()));
        QCOMPARE(committedLinks(), 0);
        FbDatabase other;
        other.connect(db().params());
        QVERIFY(other.selectValue(QStringLiteral("select POPLATKY from SPE_ZASILKY where ID = %1").arg(consignment)).isNull());
        // Removing the second row (the editor's delete key acts on the page in front) lets the same
        // editor save.
        editor->transportLinks()->grid()->grid()->setCurrentRow(1, true);
        editor->ActionDelete()->trigger();
        QCOMPARE(editor->transportLinks()->links()->recordCount(), 1);
        QVERIFY(editor->Zapsat());
        QCOMPARE(committedLinks(), 1);
        editor->close();
    }

    // The server spreads a transport's cost and a consignment's revenue to the same thousandths as
    // the editors: stored rows spread by the recalculation against the same rows spread here.
    void serverSpreadsAsTheEditors_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<QString>("manual"); // 'T' for a row whose typed cost stays
        QTest::newRow("odd weights") << "1234.567" << QStringList{"13.7", "0.3", "999", "7"} << "FFFF";
        QTest::newRow("equal thirds") << "1000" << QStringList{"1", "1", "1"} << "FFF";
        QTest::newRow("no weights") << "100" << QStringList{"0", "0", "0"} << "FFF";
        QTest::newRow("a typed row kept") << "1000" << QStringList{"100", "500", "200"} << "FTF";
        QTest::newRow("typed above the cost") << "-100.001" << QStringList{"3", "3", "3"} << "TFF";
    }
    void serverSpreadsAsTheEditors()
    {
        QFETCH(QString, cost);
        QFETCH(QStringList, weights);
        QFETCH(QString, manual);
        const qint64 transport = addTransport(QStringLiteral("P1"), cost);
        std::vector<SpreadRow> expected;
        const QString nulls = QStringList(30, QStringLiteral("null")).join(QLatin1Char(','));
        for (int i = 0; i < weights.size(); ++i) {
            const qint64 consignment = addConsignment(QStringLiteral("ZZK/%1").arg(i + 1), weights[i], QStringLiteral("1000"));
            const bool typed = manual[i] == QLatin1Char('T');
            exec(QStringLiteral("execute procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD('I', null, %1, %2, null, %3, '%4', %5, null)")
                     .arg(consignment)
                     .arg(transport)
                     .arg(typed ? QStringLiteral("77.777") : QStringLiteral("null"))
                     .arg(typed ? QStringLiteral("T") : QStringLiteral("F"))
                     .arg(nulls));
            SpreadRow row;
            row.rowNumber = i + 1;
            row.id = lastId(QStringLiteral("SPE_VAZEBNI_ZAS_PRE"));
            row.manual = typed;
            row.share = typed ? *Decimal::fromString(QStringLiteral("77.777")) : Decimal(0, 3);
            row.weight = *Decimal::fromString(weights[i]);
            expected.push_back(row);
        }
        exec(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(%1)").arg(transport));
        RozpocitatNaklady(expected, *Decimal::fromString(cost), SpreadMode::Automatic);
        QStringList want;
        for (const SpreadRow& row : expected)
            want << row.share.rescaled(3).toString();
        QCOMPARE(stored(QStringLiteral("select list(NAKLADY_NA_PREPRAVU, ';') from (select NAKLADY_NA_PREPRAVU from SPE_VAZEBNI_ZAS_PRE "
                                       "where ID_PREPRAVA = %1 order by CISLO_RADKU_ZASILKY)")
                            .arg(transport))
                     .toString(),
                 want.join(QLatin1Char(';')));
        // Each consignment is on this one transport: its whole revenue is the transport's.
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_VYNOSY from SPE_PREPRAVY where ID = %1").arg(transport))),
                 1000.0 * weights.size());
    }

    // A company chosen as the consignment's loading place goes into every leg; a typed city of
    // the unloading place into the first leg only; the leg's own place editor takes a company's
    // address and fills the state's code.
    void placesOfTheLegs()
    {
        exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (276, 'D', 'Německo', "
                            "(select max(ID) from ALL_MENY))"));
        const qint64 germany = lastId(QStringLiteral("ALL_STATY"));
        exec(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, ADRESA_ID_STATY, MISTO_NAKLADKY) "
                            "values ('Sklad Mnichov', 'Hafenstr. 1', 'München', '80331', %1, 'T')")
                 .arg(germany));
        const qint64 depot = lastId(QStringLiteral("ALL_FIRMY"));
        const qint64 consignment = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("900"));
        const qint64 t1 = addTransport(QStringLiteral("P1"), QStringLiteral("0"));
        const qint64 t2 = addTransport(QStringLiteral("P2"), QStringLiteral("0"));
        TsZasilkyEditForm* editor = openConsignment(consignment);
        TransportLinksPage* page = editor->transportLinks();
        QVERIFY(page->addOther(t1));
        QVERIFY(page->addOther(t2));
        QCOMPARE(page->links()->value(QStringLiteral("VYKLADKA_MESTO")).toString(), QStringLiteral("Linz"));

        TMyIBDataSet* data = editor->IBDataEdit();
        if (!data->isEditing())
            data->edit();
        data->setValue(QStringLiteral("NAKLADKA_ID"), depot);
        QCOMPARE(flags(page->links(), "NAKLADKA_MESTO"), QStringLiteral("MünchenMünchen"));
        QCOMPARE(flags(page->links(), "NAKLADKA_STAT_ZKRATKA"), QStringLiteral("DD"));
        data->setValue(QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Wien"));
        QCOMPARE(flags(page->links(), "VYKLADKA_MESTO"), QStringLiteral("WienLinz"));

        page->grid()->grid()->setCurrentRow(1, true);
        LegPlaceEdit* place = page->editPlace(false);
        QVERIFY(place);
        settle();
        place->picker()->setCompany(depot);
        QCOMPARE(page->links()->value(QStringLiteral("VYKLADKA_MISTO")).toString(), QStringLiteral("Sklad Mnichov"));
        QCOMPARE(page->links()->value(QStringLiteral("VYKLADKA_STAT_ZKRATKA")).toString(), QStringLiteral("D"));
        QVERIFY(place->Zapsat());
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select list(VYKLADKA_MESTO, ';') from (select VYKLADKA_MESTO from SPE_VAZEBNI_ZAS_PRE order by "
                                       "CISLO_RADKU_PREPRAVY)"))
                     .toString(),
                 QStringLiteral("Wien;München"));
        editor->close();
    }

    // "Nový záznam" in a list embedded under a consignment begins a transport that carries it,
    // and under a transport a consignment that travels on it: one link row, nothing stored.
    void newRecordFromAnEmbeddedListIsLinked()
    {
        const qint64 consignment = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("900"));
        const qint64 transport = addTransport(QStringLiteral("P1"), QStringLiteral("0"));
        const auto newEditor = [](TSabCiselnik* list, QWidget* panel, const QString& select, const QString& parameter,
                                  const QVariant& owner) {
            embedList(list, panel, select, parameter);
            panel->show();
            reopenHostedList(list, owner);
            list->InsertExecute();
            settle();
            return list->lastEditor();
        };
        QWidget transportsPanel;
        auto* transports = new TsPrepravyForm;
        auto* transportEditor = qobject_cast<TsPrepravyEditForm*>(newEditor(
            transports, &transportsPanel, TsPrepravyForm::transportsOfConsignmentSelect(), QStringLiteral("ID_ZASILKA"), consignment));
        QVERIFY(transportEditor);
        TMyIBDataSet* carried = qobject_cast<LoadingListPage*>(transportEditor->loadingList())->links()->links();
        QCOMPARE(carried->recordCount(), 1);
        QCOMPARE(carried->value(QStringLiteral("ID_ZASILKA")).toLongLong(), consignment);
        QCOMPARE(carried->value(QStringLiteral("CISLO_ZASILKY")).toString().trimmed(), QStringLiteral("ZZK/00001"));
        transportEditor->close();

        QWidget consignmentsPanel;
        auto* consignments = new TsZasilkyForm;
        auto* consignmentEditor = qobject_cast<TsZasilkyEditForm*>(newEditor(
            consignments, &consignmentsPanel, TsZasilkyForm::consignmentsOfTransportSelect(), QStringLiteral("ID_PREPRAVA"), transport));
        QVERIFY(consignmentEditor);
        TMyIBDataSet* legs = consignmentEditor->transportLinks()->links();
        QCOMPARE(legs->recordCount(), 1);
        QCOMPARE(legs->value(QStringLiteral("ID_PREPRAVA")).toLongLong(), transport);
        QCOMPARE(legs->value(QStringLiteral("CISLO_PREPRAVY")).toString().trimmed(), QStringLiteral("P1"));
        consignmentEditor->close();
        QCOMPARE(committedLinks(), 0);
    }
};

KVORO_GUI_TEST_MAIN(TstTransportLinks)
#include "tst_transportlinks.moc"
