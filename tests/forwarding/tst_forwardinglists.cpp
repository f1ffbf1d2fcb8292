/*
 * Drives the consignment and transport list forms against journal data that each test adds through
 * fx(). It covers the consignment filter dialog, how adjustCell styles cells, the transport list
 * hosted in a consignment's detail panel, and the print dialogs of both lists. Each test function
 * and data row opens its own journal session in init and ends it in cleanup. numbers and rowOf
 * find rows by document number, so no check depends on row order. openPrint copies a layout into
 * the session's Sestavy folder, opens the print dialog from the list's print action and picks that
 * layout.
 */
#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsPrepravyPrintForm.h"
#include "forwarding/TsZasilkyFiltrForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "forwarding/TsZasilkyPrintFrm.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DetailPanels.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/grid/DataGrid.h"
#include "framework/report/ReportRenderer.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kvoro;

// The consignment and transport lists: their filters, how they draw rows, the lists they hold in
// their detail panels, and printing.
class TstForwardingLists : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

    static QStringList numbers(TMyIBDataSet* data, const char* field = "CISLO_ZASILKY")
    {
        // Fetches every record first so the list is complete, then sorts it so the dataset's order
        // does not matter.
        data->fetchAll();
        QStringList result;
        for (int row = 0; row < data->recordCount(); ++row)
            result << data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))).toString();
        result.sort();
        return result;
    }
    // Searches only the records already loaded, and returns -1 when the number is not there.
    static int rowOf(TMyIBDataSet* data, const QString& number, const char* field = "CISLO_ZASILKY")
    {
        for (int row = 0; row < data->recordCount(); ++row) {
            if (data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))).toString() == number)
                return row;
        }
        return -1;
    }
    template <typename Print>
    Print* openPrint(TSabCiselnik* list, const QString& layout)
    {
        // Copies the layout from the source tree's reports folder into the session folder's
        // Sestavy, creating that folder first; the result of QFile::copy, which fails when the
        // target exists, is not checked.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/") + layout, QDir(reports).filePath(layout));
        // Triggers the list's print action and lets events settle, then takes the visible
        // top-level window of the wanted type. With several, the last one found wins; with none,
        // the result is nullptr and no layout is chosen.
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        Print* print = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<Print*>(w); p && p->isVisible())
                print = p;
        }
        if (print) {
            // The layout combo holds each file name as item data, so the layout is found with
            // findData.
            auto* picker = print->template findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha"));
            picker->setCurrentIndex(picker->findData(layout));
        }
        return print;
    }

private slots:
    void init() { QVERIFY(startJournalSession()); }
    void cleanup() { endJournalSession(); }

    // The consignment filter's own fields, typed as the user types them. Typed text is matched
    // as text: quotes and wildcards in it find only themselves.
    void consignmentFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inGoods");
        QTest::addColumn<QStringList>("listed");
        // A one-digit year is read as 2005, and the field is rewritten with four digits, which is
        // checked at the end of the test.
        QTest::newRow("year 5 is 2005") << "EditRok"
                                        << "5" << false << QStringList{"Z2005"};
        // Lower case finds O'Brien 100% s.r.o. inside the name, while ZOTHER with its 1000 stays
        // out, which shows that % is not taken as a wildcard.
        QTest::newRow("ordering party, any case, anywhere") << "EditObjednavatel"
                                                            << "brien 100%" << false << QStringList{"ZOBRIEN"};
        // The quote in o'b is matched as a character, so only ZOBRIEN is listed.
        QTest::newRow("a quote matches itself") << "EditObjednavatel"
                                                << "o'b" << false << QStringList{"ZOBRIEN"};
        QTest::newRow("loading place of the consignment") << "EditNakladka"
                                                          << "kolín" << false << QStringList{"Z2005"};
        // With the goods box checked, the lower-case kolín also finds KOLÍN in a goods row of
        // ZZBOZI, so case is ignored for accented letters too.
        QTest::newRow("loading place in the goods too") << "EditNakladka"
                                                        << "kolín" << true << QStringList{"Z2005", "ZZBOZI"};
    }
    void consignmentFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, inGoods);
        QFETCH(QStringList, listed);
        // Four consignments: Z2005, dated 2005 with a loading place at Kolín; two ordering parties
        // that differ only in the quote, the % and a digit; and ZZBOZI, whose only loading place
        // is in its goods.
        fx().addConsignment(QStringLiteral("Z2005"), {{QStringLiteral("DATUM_OBJEDNANI"), QDate(2005, 3, 1)},
                                                      {QStringLiteral("NAKLADKA_MISTO"), QStringLiteral("Sklad Kolín")}});
        fx().addConsignment(QStringLiteral("ZOBRIEN"),
                            {{QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("O'Brien 100% s.r.o.")}});
        fx().addConsignment(QStringLiteral("ZOTHER"),
                            {{QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("O Brien 1000 s.r.o.")}});
        const qint64 goods = fx().addConsignment(QStringLiteral("ZZBOZI"));
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, NAKLADKA_MISTO) values (%1, 1, 'Překladiště "
                                 "KOLÍN')")
                      .arg(goods));
        auto* list = test::showList<TsZasilkyForm>();
        // All four are listed before any filter is set.
        QCOMPARE(list->IBData()->recordCount(), 4);
        list->NastavitFiltrExecute();
        settle();
        auto* filter = qobject_cast<TsZasilkyFiltrForm*>(list->filterDialog()->filterWidget());
        QVERIFY(filter && filter->isVisible());
        // At opening the own fields add nothing.
        QString own;
        QVERIFY(filter->ownCondition(own));
        QVERIFY(own.isEmpty());
        // The goods box is set before the typed text is confirmed with BtnProvest, so the
        // condition that is built sees it.
        filter->CheckNakladkaZbozi()->setChecked(inGoods);
        auto* edit = filter->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        // Typed key by key into the focused edit, as a user would type it.
        test::typeText(edit, typed);
        QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("BtnProvest")), Qt::LeftButton);
        settle();
        QCOMPARE(numbers(list->IBData()), listed);
        if (field == QLatin1String("EditRok"))
            QCOMPARE(filter->EditRok()->text(), QStringLiteral("2005"));
        list->close();
    }

    // Price and due-date cells of a consignment whose issued invoice is more than 30 days past
    // due: red while unpaid, red letters when paid late; a locked number shows the lock; a state
    // of its own style adds its letters.
    void consignmentCellsDrawn_data()
    {
        QTest::addColumn<int>("dueDaysAgo");
        QTest::addColumn<int>("paidDaysAfterDue"); // -1 unpaid
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // Unpaid 31 days after the due date: red background, with the text colour left as it is.
        QTest::newRow("unpaid 31 days after due") << 31 << -1 << QColor(255, 0, 0) << QColor();
        // Paid 40 days after a due date 50 days ago: no background, but red letters.
        QTest::newRow("paid 40 days after due") << 50 << 40 << QColor() << QColor(255, 0, 0);
        // Paid 10 days after the due date: neither mark.
        QTest::newRow("paid 10 days after due") << 50 << 10 << QColor() << QColor();
        // Unpaid and due exactly 30 days ago: no mark, so the limit is more than 30 days.
        QTest::newRow("unpaid, due 30 days ago") << 30 << -1 << QColor() << QColor();
    }
    void consignmentCellsDrawn()
    {
        QFETCH(int, dueDaysAgo);
        QFETCH(int, paidDaysAfterDue);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        const QDate due = QDate::currentDate().addDays(-dueDaysAgo);
        // A state with its own style flag and the letters BS; its id is set on the consignment.
        const qint64 state = fx().addState(QStringLiteral("BS"), {{QStringLiteral("VLASTNI_STYL"), QStringLiteral("T")},
                                                                  {QStringLiteral("STYL_PISMA"), QStringLiteral("BS")}});
        // UZAVRENO T gives the number its lock and VRACENE_PALETY F is checked for its yellow
        // background; the paid date stays null for the unpaid rows.
        fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("DATUM_SPLATNOSTI_FV"), due},
                                                   {QStringLiteral("DATUM_UHRAZENI_VYDANE_FAKT"),
                                                    paidDaysAfterDue < 0 ? QVariant() : QVariant(due.addDays(paidDaysAfterDue))},
                                                   {QStringLiteral("UZAVRENO"), QStringLiteral("T")},
                                                   {QStringLiteral("VRACENE_PALETY"), QStringLiteral("F")},
                                                   {QStringLiteral("ID_STAVY_ZASILEK"), state}});
        auto* list = test::showList<TsZasilkyForm>();
        for (const char* field : {"CASTKA_DOMACI", "CASTKA_VALUTY", "DATUM_SPLATNOSTI_FV", "DATUM_UHRAZENI_VYDANE_FAKT"}) {
            QStyleOptionViewItem item;
            // The text colour starts black, so red can only come from adjustCell; a background
            // colour is read only when adjustCell has set a brush.
            item.palette.setColor(QPalette::Text, Qt::black);
            list->adjustCell(0, QString::fromLatin1(field), item);
            QCOMPARE(item.backgroundBrush.style() != Qt::NoBrush ? item.backgroundBrush.color() : QColor(), background);
            QCOMPARE(item.palette.color(QPalette::Text) == QColor(255, 0, 0) ? QColor(255, 0, 0) : QColor(), text);
            QVERIFY(item.font.bold() && item.font.strikeOut()); // "BS" added to the cell's style
        }
        QStyleOptionViewItem number;
        // adjustCell returns true for the number cell, which also carries an icon.
        QVERIFY(list->adjustCell(0, QStringLiteral("CISLO_ZASILKY"), number));
        QVERIFY(!number.icon.isNull());
        QStyleOptionViewItem pallets;
        list->adjustCell(0, QStringLiteral("VRACENE_PALETY"), pallets);
        QCOMPARE(pallets.backgroundBrush.color(), QColor(255, 255, 0));
        QStyleOptionViewItem selected;
        selected.state |= QStyle::State_Selected;
        // With State_Selected set, adjustCell returns false for the same price cell that it styled
        // above.
        QVERIFY(!list->adjustCell(0, QStringLiteral("CASTKA_DOMACI"), selected));

        // A changed state reaches the open list with its message.
        fx().exec(QStringLiteral("update SPE_STAVY_ZASILEK set STYL_PISMA = 'I' where ID = %1").arg(state));
        RozeslatZpravu(SPE_STAVY_ZASILEK_CHANGE);
        settle();
        QStyleOptionViewItem restyled;
        list->adjustCell(0, QStringLiteral("POPIS"), restyled);
        QVERIFY(restyled.font.italic() && !restyled.font.bold());
        list->close();
    }

    // A cancelled transport is drawn red and struck out.
    void cancelledTransportStruckOut()
    {
        // P1 is cancelled and P2 is not; rowOf finds each of them, so the list's order is never
        // relied on.
        fx().addTransport(QStringLiteral("P1"), {{QStringLiteral("STORNO"), QStringLiteral("T")}});
        fx().addTransport(QStringLiteral("P2"));
        auto* list = test::showList<TsPrepravyForm>();
        TMyIBDataSet* data = list->IBData();
        for (const char* number : {"P1", "P2"}) {
            QStyleOptionViewItem item;
            const bool cancelled = QString::fromLatin1(number) == QLatin1String("P1");
            // adjustCell returns true only for the cell it restyled, here only for P1.
            QCOMPARE(list->adjustCell(rowOf(data, QString::fromLatin1(number), "CISLO_PREPRAVY"), QStringLiteral("DATUM_DOHODY"), item),
                     cancelled);
            QCOMPARE(item.font.strikeOut(), cancelled);
        }
        list->close();
    }

    // The transports of the focused consignment in its detail panel: a list hosted in the panel,
    // with refresh on and no panels of its own whatever its stored settings say, re-read 300 ms
    // after the consignment row rests.
    void transportPanelHostsList()
    {
        // Stored settings for the transport list turn auto refresh off and its consignment panel
        // on; the hosted list must ignore both.
        const QString file =
            FormHost::instance()->userSettings().filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TsPrepravyForm"));
        FormHost::instance()->userSettings().ensureFolder(UserSettingsFolder::Kind::UserSettings);
        {
            IniFile ini(file);
            ini.writeBool(QStringLiteral("Prepravy"), QStringLiteral("autoRefreshDetails"), false);
            ini.writeBool(QStringLiteral("Prepravy"), QStringLiteral("Zobr_Zasilky"), true);
        }
        const qint64 first = fx().addConsignment(QStringLiteral("Z1"));
        const qint64 second = fx().addConsignment(QStringLiteral("Z2"));
        // Z1 carries P1 and P2, and Z2 carries P3.
        for (const char* number : {"P1", "P2"})
            fx().link(first, fx().addTransport(QString::fromLatin1(number)));
        fx().link(second, fx().addTransport(QStringLiteral("P3")));
        auto* list = test::showList<TsZasilkyForm>();
        DetailPanels* panels = list->detailPanels();
        QVERIFY(panels->button(TsZasilkyForm::PanelFaktury)->isEnabled());
        setGridCurrentRow(list->Grid(), rowOf(list->IBData(), QStringLiteral("Z1")));
        // Opening the transport panel on Z1 creates the hosted list, which shows Z1's two
        // transports.
        panels->button(TsZasilkyForm::PanelPrepravy)->trigger();
        auto* hosted = qobject_cast<TsPrepravyForm*>(panels->content(TsZasilkyForm::PanelPrepravy));
        QVERIFY(hosted);
        QVERIFY(isHostedList(hosted));
        QVERIFY(hosted->detailPanels()->autoRefresh());
        QVERIFY(!hosted->detailPanels()->isShown(TsPrepravyForm::PanelZasilky));
        QCOMPARE(numbers(hosted->IBData(), "CISLO_PREPRAVY"), (QStringList{"P1", "P2"}));

        setGridCurrentRow(list->Grid(), rowOf(list->IBData(), QStringLiteral("Z2")));
        // Moving to Z2 only starts the panel's timer; QTRY_COMPARE waits until the re-read lists
        // P3.
        QVERIFY(panels->timerActive(TsZasilkyForm::PanelPrepravy));
        QTRY_COMPARE(numbers(hosted->IBData(), "CISLO_PREPRAVY"), QStringList{"P3"});
        list->close();
        // The hosted list stored nothing of its own.
        IniFile ini(file);
        QVERIFY(!ini.readBool(QStringLiteral("Prepravy"), QStringLiteral("autoRefreshDetails"), true));
    }

    // Printing a transport prints its consignments and their goods, and marks it printed.
    void transportPrintMarksPrinted()
    {
        const qint64 transport = fx().addTransport(QStringLiteral("P77"));
        const qint64 consignment =
            fx().addConsignment(QStringLiteral("Z55"), {{QStringLiteral("ODESILATEL_NAZEV_FIRMY"), QStringLiteral("Sklady Brno")}});
        fx().link(consignment, transport);
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI) values (%1, 1, 'Palety jablek')")
                      .arg(consignment));
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI) values (%1, 2, 'Bedny hrušek')")
                      .arg(consignment));
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI_NETISK (ID_ZASILKY_ZBOZI, ID_PREPRAVY) select ID, %1 from "
                                 "SPE_ZASILKY_ZBOZI where CISLO_RADKU = 2")
                      .arg(transport));
        auto* list = test::showList<TsPrepravyForm>();
        auto* print = openPrint<TsPrepravyPrintForm>(list, QStringLiteral("Prepravy.pts"));
        QVERIFY(print);
        // The print starts on the current record.
        QVERIFY(print->findChild<QRadioButton*>(QStringLiteral("CheckAktualniZaznam"))->isChecked());
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        const QString text = document->plainText();
        for (const char* expected : {"P77", "Z55", "Sklady Brno", "Palety jablek"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("Bedny")));
        // The PDF entry asks for a file name, which the queued text answers with a path in the
        // session folder.
        auto* printer = print->findChild<QComboBox*>(QStringLiteral("CbTiskarna"));
        printer->setCurrentIndex(printer->findText(QStringLiteral("Soubor PDF")));
        m_dialogs->queueText(m_session->folder().filePath(QStringLiteral("preprava.pdf")));
        QTest::mouseClick(print->findChild<QPushButton*>(QStringLiteral("BtnTisk")), Qt::LeftButton);
        settle();
        // Printing marks the transport as printed both in the database and in the open list's row,
        // the only row there.
        QCOMPARE(stored(QStringLiteral("select TISTENO from SPE_PREPRAVY where ID = %1").arg(transport)).toString(), QStringLiteral("T"));
        QCOMPARE(list->IBData()->valueAt(0, list->IBData()->fieldIndex(QStringLiteral("TISTENO"))).toString(), QStringLiteral("T"));
        list->close();
    }

    // The consignment print carries the consignment's parties, goods and transports.
    void consignmentPrint()
    {
        // One consignment with a receiving party, a linked transport P9 and one goods row, each
        // looked for in the printed text.
        const qint64 consignment =
            fx().addConsignment(QStringLiteral("Z9"), {{QStringLiteral("PRIJEMCE_NAZEV_FIRMY"), QStringLiteral("Odběratel Linz")}});
        fx().link(consignment, fx().addTransport(QStringLiteral("P9")));
        fx().exec(
            QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI) values (%1, 1, 'Pivo')").arg(consignment));
        auto* list = test::showList<TsZasilkyForm>();
        auto* print = openPrint<TsZasilkyPrintFrm>(list, QStringLiteral("Zasilky.pts"));
        QVERIFY(print);
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        const QString text = document->plainText();
        for (const char* expected : {"Z9", "Odberatel Linz", "Pivo", "P9"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
        // The print dialog is closed before the list.
        print->close();
        list->close();
    }
};

KVORO_GUI_TEST_MAIN(TstForwardingLists)
#include "tst_forwardinglists.moc"
