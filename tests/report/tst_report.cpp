/*
 * Tests the report layer without a database: the layout text format (writing, parsing and per-line
 * error messages), value formatting, building documents into pages, the limits that refuse
 * oversized layouts, and the incremental build behind the preview. It also covers PDF, HTML and
 * plain-text output and the helpers that name report files, split printer names and rewrite the
 * master select. Data comes from ReportData tables built in memory, most often the
 * thousand-vehicle set from vehicles() laid out by vehicleLayout(). PDF results are checked with
 * pdfinfo, pdftotext, pdftoppm and zbarimg run as external processes, so those tools must be
 * installed for the PDF tests to pass.
 */
#include "framework/db/Decimal.h"
#include "framework/report/PrintRules.h"
#include "framework/report/ReportFormat.h"
#include "framework/report/ReportLayout.h"
#include "framework/report/ReportPreview.h"
#include "framework/report/ReportRenderer.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <limits>
#include <memory>

using namespace kvoro;

// Lets DataField travel through QTest data columns in displayFormats_data.
Q_DECLARE_METATYPE(kvoro::DataField)

namespace {

// Builds a field description; scale defaults to 0, and the numeric fields here pass 3.
DataField fieldOf(const char* name, FbType type, int scale = 0)
{
    DataField f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.scale = scale;
    return f;
}

// Every item is 4.5 mm high; tests set only kind, position, width, content and alignment.
ReportItem item(ReportItem::Kind kind, double x, double width, const QString& content, Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem i;
    i.kind = kind;
    i.x = x;
    i.width = width;
    i.height = 4.5;
    i.content = content;
    i.align = align;
    return i;
}

// group names the field a group header or footer breaks on; it stays empty for other bands.
ReportBand band(ReportBand::Kind kind, double height, const QList<ReportItem>& items, const QString& group = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.items = items;
    b.groupField = group;
    return b;
}

// Runs an external tool for up to 60 s and returns its standard output. On a timeout or a non-zero
// exit it returns a bracketed failure text with the tool's standard error, so assertions that
// search the output fail while showing why.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A thousand vehicles with one service row each, in Czech.
ReportData vehicles()
{
    ReportData data;
    // CENA is numeric with scale 3, and row i holds i × 1.5, so the thousand prices sum to 1.5 ×
    // 500 500 = 750 750, the total the PDF test expects.
    data.master.fields = {fieldOf("ID", FbType::Integer), fieldOf("NAZEV", FbType::String), fieldOf("CENA", FbType::Numeric, 3)};
    for (int i = 1; i <= 1000; ++i)
        data.master.rows.push_back(
            {i, QStringLiteral("Příliš žluťoučký kůň č. %1").arg(i), QVariant::fromValue(Decimal::fromDouble(i * 1.5, 3))});
    // The callback is asked per detail number and master row. Only detail 1 returns a row,
    // numbered masterRow + 1 so that it matches the vehicle ID.
    data.detail = [](int detail, int masterRow) {
        ReportTable rows;
        rows.fields = {fieldOf("POPIS", FbType::String)};
        if (detail == 1)
            rows.rows.push_back({QStringLiteral("Úpěl ďábelské ódy %1").arg(masterRow + 1)});
        return rows;
    };
    // Layout placeholders read these by position: {P2} in vehicleLayout takes the element at index
    // 2, the third one.
    data.parameters = QStringList{QStringLiteral("Kvoro"), QStringLiteral("CZK"), QStringLiteral("Řehoř Šťastný")};
    return data;
}

// A 7 mm page header and 10 mm footer surround a master band and one detail band of 5 mm each, so
// every vehicle takes 10 mm. The summary counts rows and sums CENA, and the footer shows the page
// number and page count.
ReportLayout vehicleLayout()
{
    ReportLayout layout;
    layout.title = QStringLiteral("Vozidla a servis");
    ReportBand detail = band(ReportBand::Kind::Detail, 5, {item(ReportItem::Kind::Field, 20, 120, QStringLiteral("POPIS"))});
    layout.bands = {
        band(ReportBand::Kind::PageHeader, 7, {item(ReportItem::Kind::Text, 0, 100, QStringLiteral("Seznam vozidel – zpracoval {P2}"))}),
        band(ReportBand::Kind::Master, 5,
             {item(ReportItem::Kind::Field, 0, 15, QStringLiteral("ID"), Qt::AlignRight),
              item(ReportItem::Kind::Field, 20, 100, QStringLiteral("NAZEV")),
              item(ReportItem::Kind::Field, 130, 40, QStringLiteral("CENA"), Qt::AlignRight)}),
        detail,
        band(ReportBand::Kind::Summary, 10,
             {item(ReportItem::Kind::Text, 0, 30, QStringLiteral("Celkem:")),
              item(ReportItem::Kind::Expression, 30, 20, QStringLiteral("COUNT")),
              item(ReportItem::Kind::Expression, 130, 40, QStringLiteral("SUM(CENA)"), Qt::AlignRight)}),
        band(ReportBand::Kind::PageFooter, 10, {item(ReportItem::Kind::Text, 0, 100, QStringLiteral("Strana {PAGE} z {PAGES}"))})};
    return layout;
}

} // namespace

// Qt Test runs each private slot as a test and feeds each _data slot's rows to the slot of the
// same name.
class TstReport : public QObject
{
    Q_OBJECT

private slots:
    // The generic list layout built from three columns must survive a write and a parse, and
    // writing the parsed layout again must reproduce the same text exactly.
    void layoutFileRoundTrip()
    {
        QList<ListColumn> columns = {{QStringLiteral("SPZ"), QStringLiteral("SPZ"), 80, false},
                                     {QStringLiteral("NAZEV"), QStringLiteral("Název \"vozu\""), 200, false},
                                     {QStringLiteral("CENA"), QStringLiteral("Cena"), 90, true}};
        const ReportLayout generic = genericListLayout(QStringLiteral("Vozidla, přívěsy"), columns);
        const QString text = writeReportLayout(generic);
        QVERIFY(text.startsWith(QStringLiteral("I,0,\"Vozidla, přívěsy\"\r\n")));
        QString error;
        const std::optional<ReportLayout> read = parseReportLayout(text, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->title, QStringLiteral("Vozidla, přívěsy"));
        QCOMPARE(read->bands.size(), generic.bands.size());
        // Band 1 holds the column captions with embedded quotes kept, and band 2 the row fields,
        // where the column flagged true comes back right-aligned.
        QCOMPARE(read->bands[1].items[1].content, QStringLiteral("Název \"vozu\""));
        QCOMPARE(read->bands[2].items[2].align, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(writeReportLayout(*read), text);

        // The file a new report starts as: only its title line; it prints as the
        // generic list.
        const std::optional<ReportLayout> bare = parseReportLayout(QStringLiteral("I,0,\"Moje sestava\""), &error);
        // A file of only its title line parses to no bands; building it with a column list falls
        // back to the generic list under that title.
        QVERIFY(bare && bare->bands.isEmpty());
        ReportData data;
        data.master.fields = {fieldOf("SPZ", FbType::String)};
        data.master.rows.push_back({QStringLiteral("1A2 3456")});
        const ReportDocument document = ReportDocument::build(*bare, data, {columns.first()});
        QVERIFY(document.plainText().contains(QStringLiteral("1A2 3456")));
        QVERIFY(document.plainText().contains(QStringLiteral("Moje sestava")));
    }

    void shippedLayoutsAreValid()
    {
        const QDir shipped(QStringLiteral(KVORO_SOURCE_DIR "/reports"));
        const QStringList files = shipped.entryList({QStringLiteral("*.pts")});
        // An empty or wrong folder fails here, so the loop below cannot pass by checking nothing.
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            QString error;
            QVERIFY2(loadReportLayout(shipped.filePath(file), &error), qPrintable(error));
        }
    }

    void badLayoutsAreRefusedWithTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated inside a text") << "I,0,\"Faktury\"\nB,MASTER,5\nT,0,0,30,5,\"Celk"
                                                 << "Řádek 3: text v uvozovkách není ukončen";
        QTest::newRow("truncated line") << "I,0,\"Faktury\"\nB,MASTER,5\nF,0,0"
                                        << "Řádek 3: chybí údaje";
        QTest::newRow("no title") << "B,MASTER,5\n"
                                  << "Chybí řádek s názvem sestavy";
        QTest::newRow("item before band") << "I,0,\"X\"\nT,0,0,30,5,\"a\""
                                          << "Řádek 2: položka stojí před prvním pásmem";
        QTest::newRow("unknown band") << "I,0,\"X\"\nB,PATA,5"
                                      << "Řádek 2: neznámé pásmo „PATA“";
        QTest::newRow("unknown line") << "I,0,\"X\"\nZ,1,2"
                                      << "Řádek 2: neznámý druh řádku „Z“";
        QTest::newRow("not a number") << "I,0,\"X\"\nB,MASTER,pět"
                                      << "Řádek 2: „pět“ není číslo";
        // Detail numbers run from 1 to 6, so 7 is refused.
        QTest::newRow("seventh detail") << "I,0,\"X\"\nB,DETAIL,5,7"
                                        << "Řádek 2: číslo 7 je mimo rozsah 1 až 6";
        QTest::newRow("group without field") << "I,0,\"X\"\nB,GROUPHEADER,5"
                                             << "Řádek 2: pásmo skupiny nemá pole";
        QTest::newRow("field without column") << "I,0,\"X\"\nB,MASTER,5\nF,0,0,30,5,\"\""
                                              << "Řádek 3: pole nemá název sloupce";
        QTest::newRow("text after quotes") << "I,0,\"X\"\nB,MASTER,5\nT,0,0,30,5,\"a\"b"
                                           << "Řádek 3: za textem v uvozovkách";
        // MASTER accepts only NEWPAGE as an extra property.
        QTest::newRow("unknown master property") << "I,0,\"X\"\nB,MASTER,0,NOVASTRANA"
                                                 << "Řádek 2: pásmo MASTER zná jen vlastnost NEWPAGE";
        // Control and high bytes make the first line's kind unknown.
        QTest::newRow("binary") << QString::fromLatin1("\x01\x02I,0\x7f\xff") << "Řádek 1: neznámý druh řádku";
    }

    void badLayoutsAreRefusedWithTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!parseReportLayout(text, &error));
        // Only the prefix is compared, so messages may carry more detail after it.
        QVERIFY2(error.startsWith(message), qPrintable(error));
    }

    void truncatedFileNamesFileAndLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vozidla.pts"));
        QVERIFY(saveReportLayout(path, vehicleLayout(), nullptr));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // Cuts the saved file three bytes into Celkem, so it ends inside the quoted summary text.
        file.resize(whole.indexOf("Celkem") + 3);
        file.close();
        QString error;
        QVERIFY(!loadReportLayout(path, &error));
        // Load errors name the file before the line, and a missing file gets a different leading
        // message.
        QVERIFY2(error.startsWith(QStringLiteral("Tisková sestava „%1“ je poškozená.\r\nŘádek ").arg(path)), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("text v uvozovkách není ukončen")));
        QVERIFY(!loadReportLayout(dir.filePath(QStringLiteral("chybi.pts")), &error));
        QVERIFY(error.startsWith(QStringLiteral("Tiskovou sestavu „")));
    }

    // Each row gives the format UpravitFormatPolozek derives from the field and the text
    // formatReportValue then produces. CENA and KURZ_SKUTECNY share type and scale yet get two and
    // three decimals, so the field's name takes part in the choice.
    void displayFormats_data()
    {
        QTest::addColumn<DataField>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // −1 234 567.505 at two decimals rounds to ,51 and prints with spaces between thousands
        // and a decimal comma.
        const QVariant amount = QVariant::fromValue(Decimal::fromDouble(-1234567.505, 3));
        QTest::newRow("amount") << fieldOf("CENA", FbType::Numeric, 3) << amount << "# ### ### ##0.00"
                                << "-1 234 567,51";
        QTest::newRow("rate") << fieldOf("KURZ_SKUTECNY", FbType::Numeric, 3) << QVariant::fromValue(Decimal::fromDouble(25.5, 3))
                              << "# ### ### ##0.000"
                              << "25,500";
        QTest::newRow("small amount") << fieldOf("CENA", FbType::Numeric, 3) << QVariant::fromValue(Decimal::fromDouble(0.5, 3))
                                      << "# ### ### ##0.00"
                                      << "0,50";
        QTest::newRow("year") << fieldOf("ROK", FbType::Integer) << QVariant(2024) << "#"
                              << "2024";
        QTest::newRow("integer") << fieldOf("KM", FbType::Integer) << QVariant(1234567) << "# ### ### ### ###"
                                 << "1 234 567";
        // An integer zero prints as an empty string with this format.
        QTest::newRow("zero integer prints nothing") << fieldOf("KM", FbType::Integer) << QVariant(0) << "# ### ### ### ###"
                                                     << "";
        // Six decimals grouped in threes: 25.1234567 rounds to 25,123 457.
        QTest::newRow("float rate") << fieldOf("KURZ", FbType::Double) << QVariant(25.1234567) << "# ### ### ##0.000 000"
                                    << "25,123 457";
        QTest::newRow("float") << fieldOf("SPOTREBA", FbType::Double) << QVariant(7.25) << "# ### ### ##0.000"
                               << "7,250";
        QTest::newRow("date") << fieldOf("DATUM", FbType::Date) << QVariant(QDate(2024, 3, 5)) << "d.m.yyyy"
                              << "5.3.2024";
        QTest::newRow("time") << fieldOf("CAS", FbType::Time) << QVariant(QTime(7, 5)) << "h:nn"
                              << "7:05";
        QTest::newRow("stamp") << fieldOf("ZMENA", FbType::Timestamp) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 5)))
                               << "d.m.yyyy  hh:nn"
                               << "5.3.2024  07:05";
        QTest::newRow("text") << fieldOf("NAZEV", FbType::String) << QVariant(QStringLiteral("Škoda")) << ""
                              << "Škoda";
    }

    void displayFormats()
    {
        QFETCH(DataField, field);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(UpravitFormatPolozek(field), format);
        QCOMPARE(formatReportValue(value, field, format), text);
        // A null value prints empty for every field type and format.
        QCOMPARE(formatReportValue(QVariant(), field, format), QString());
    }

    // Builds all thousand vehicles with their detail rows, writes a PDF and checks the page breaks
    // and totals through pdfinfo and pdftotext.
    void thousandRowsWithDetailToPdf()
    {
        const ReportDocument document = ReportDocument::build(vehicleLayout(), vehicles());
        // 277 mm between the margins less header and footer leave 260 mm: 26
        // vehicles of 10 mm.
        QCOMPARE(document.pageCount(), 39);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("vozidla.pdf"));
        QString error;
        QVERIFY2(document.writePdf(pdf, &error), qPrintable(error));
        // pdfinfo confirms the written file has the same 39 pages as the document.
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+39\\n"))));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so splitting yields at least one part per
        // page.
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 39);
        QVERIFY2(pages[0].contains(QStringLiteral("Seznam vozidel – zpracoval Řehoř Šťastný")), qPrintable(pages[0].left(300)));
        // The trailing space keeps "č. 1" from matching "č. 10" and similar numbers, and likewise
        // for "č. 27" below.
        QVERIFY(pages[0].contains(QStringLiteral("Příliš žluťoučký kůň č. 1 ")));
        QVERIFY(pages[0].contains(QStringLiteral("Úpěl ďábelské ódy 26\n")));
        QVERIFY(!pages[0].contains(QStringLiteral("č. 27 ")));
        QVERIFY(pages[0].contains(QStringLiteral("Strana 1 z 39")));
        QVERIFY(pages[1].contains(QStringLiteral("Příliš žluťoučký kůň č. 27 ")));
        QVERIFY(pages[38].contains(QStringLiteral("Úpěl ďábelské ódy 1000")));
        // The summary on the last page shows COUNT as 1000 and SUM(CENA) as 750 750,00.
        QVERIFY(pages[38].contains(QRegularExpression(QStringLiteral("Celkem:\\s+1000\\s+750 750,00"))));
        QVERIFY(pages[38].contains(QStringLiteral("Strana 39 z 39")));
        // Each detail row appears exactly once across all pages.
        QCOMPARE(text.count(QStringLiteral("Úpěl ďábelské ódy")), 1000);
    }

    // The layout of the fault: 100 000 field lines in the master band, written to a file, read
    // back and applied to 341 rows. It is refused with its reason before anything is laid out,
    // and the resident size of the process stays far from what building it would take.
    void hugeLayoutIsRefusedWithinMemory()
    {
        // Sampled before the layout exists, so growth includes writing and reading the 100 000
        // items.
        const qint64 before = test::residentMegabytes();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Obri.pts"));
        {
            ReportLayout huge;
            huge.title = QStringLiteral("Obří sestava");
            QList<ReportItem> items;
            for (int i = 0; i < 100000; ++i)
                items << item(ReportItem::Kind::Field, (i % 19) * 10, 10, QStringLiteral("NAZEV"));
            huge.bands = {band(ReportBand::Kind::Master, 6, items)};
            QString error;
            QVERIFY2(saveReportLayout(path, huge, &error), qPrintable(error));
        }
        QString error;
        const std::optional<ReportLayout> layout = loadReportLayout(path, &error);
        QVERIFY2(layout, qPrintable(error));
        QCOMPARE(layout->bands.first().items.size(), 100000);
        ReportData data = vehicles();
        // Only the first 341 vehicles are kept.
        data.master.rows.resize(341);

        // reportLimitError checks the layout against the row count before building. It names the
        // band and its item count against the limit of 5000 items per page.
        const QString refused = reportLimitError(*layout, 341);
        QCOMPARE(refused, QStringLiteral("Pás „MASTER“ sestavy má 100000 položek, na jednu stranu se jich vejde nejvýše 5000. "
                                         "Upravte sestavu."));
        // Built anyway, it stops at the first band that cannot fit.
        const ReportDocument document = ReportDocument::build(*layout, data, {}, &error);
        // Building despite the check stops with the page-item error and keeps at most one page.
        QCOMPARE(error, QStringLiteral("Strana sestavy by měla více než 5000 položek. Upravte sestavu."));
        QVERIFY(document.pageCount() <= 1);
        const qint64 grown = test::residentMegabytes() - before;
        QVERIFY2(grown < 300, qPrintable(QStringLiteral("the process grew by %1 MB").arg(grown)));
    }

    // Each row sets the row count, the limits, the message reportLimitError gives before building
    // (empty when it raises nothing) and the error the build stops with. At 26 vehicles per page,
    // 1000 rows need 39 pages. A limit of 5 pages is caught by the check, a limit of 20 only while
    // building, and 100 rows (4 pages) stay within every limit.
    void documentOverTheLimitsStops_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pageLimit");
        QTest::addColumn<int>("itemLimit");
        QTest::addColumn<QString>("refusedBefore"); // what the layout check says, before building
        QTest::addColumn<QString>("error");
        QTest::newRow("pages") << 1000 << 20 << 1000000 << QString()
                               << QStringLiteral("Sestava by měla více než 20 stran. Zužte výběr záznamů nebo upravte sestavu.");
        QTest::newRow("pages known before") << 1000 << 5 << 1000000
                                            << QStringLiteral("Sestava by měla přes 5 stran pro 1000 záznamů. Zužte výběr záznamů nebo "
                                                              "upravte sestavu.")
                                            << QStringLiteral(
                                                   "Sestava by měla více než 5 stran. Zužte výběr záznamů nebo upravte sestavu.");
        QTest::newRow("items") << 1000 << 5000 << 2500
                               << QStringLiteral("Sestava by měla 3000 položek pro 1000 záznamů, nejvýše lze 2500. Zužte výběr záznamů "
                                                 "nebo upravte sestavu.")
                               << QStringLiteral("Sestava by měla více než 2500 položek. Zužte výběr záznamů nebo upravte sestavu.");
        QTest::newRow("within") << 100 << 5000 << 1000000 << QString() << QString();
    }

    // A document that would pass a limit stops there with the reason; one within them is whole.
    void documentOverTheLimitsStops()
    {
        QFETCH(int, rows);
        QFETCH(int, pageLimit);
        QFETCH(int, itemLimit);
        QFETCH(QString, refusedBefore);
        QFETCH(QString, error);
        ReportData data = vehicles();
        data.master.rows.resize(size_t(rows));
        ReportLimits limits;
        limits.pages = pageLimit;
        limits.items = itemLimit;
        QCOMPARE(reportLimitError(vehicleLayout(), rows, limits), refusedBefore);
        // buildTo with the largest int asks for every page and returns true only when the whole
        // document was built.
        ReportBuild build(vehicleLayout(), std::make_shared<ReportData>(data), {}, limits);
        QCOMPARE(build.buildTo(std::numeric_limits<int>::max()), error.isEmpty());
        QCOMPARE(build.error(), error);
        QCOMPARE(build.finished(), error.isEmpty());
        // Even when stopped, the pages kept stay within the page limit and their items within the
        // item limit.
        QVERIFY(build.document().pageCount() <= pageLimit);
        qint64 items = 0;
        for (const ReportPage& page : build.document().pages())
            items += qint64(page.items.size());
        QVERIFY(items <= itemLimit);
    }

    // The preview shows the first page at once and builds the rest while it is open; "Storno"
    // stops the build where it is.
    void previewBuildsPageByPageAndStops()
    {
        ReportData data = vehicles();
        // 20 000 / 26 ≈ 769.2, so the last of the 770 pages is partly filled.
        for (int copy = 1; copy < 20; ++copy) // 20 000 vehicles: 770 pages
            for (int r = 0; r < 1000; ++r)
                data.master.rows.push_back(data.master.rows[size_t(r)]);
        // Both previews below share one copy of the data through the shared pointer.
        const auto shared = std::make_shared<ReportData>(data);

        // The first page exists as soon as the preview is constructed, before it is shown; later
        // pages arrive while the test waits in the event loop.
        ReportPreview preview(std::make_unique<ReportBuild>(vehicleLayout(), shared));
        QVERIFY(preview.build().completePages() >= 1);
        QVERIFY(!preview.build().finished());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto* status = preview.findChild<QLabel*>(QStringLiteral("lblStrana"));
        // The status names page 1 while the build is still running.
        QVERIFY(status->text().startsWith(QStringLiteral("Strana 1 z ")));
        QTRY_VERIFY(preview.build().completePages() >= 2);
        // Printing stays disabled until the build has finished.
        QVERIFY(!preview.findChild<QPushButton*>(QStringLiteral("BtnTisk"))->isEnabled());
        // PageDown moves to the second page, index 1, which already exists.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 1);

        // Storno hides the preview and stops the build. The 200 ms wait shows that no page is
        // added afterwards and that the document stays unfinished.
        QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("BtnStorno")), Qt::LeftButton);
        QVERIFY(!preview.isVisible());
        QVERIFY(!preview.isBuilding());
        const int stopped = preview.build().completePages();
        QTest::qWait(200);
        QCOMPARE(preview.build().completePages(), stopped);
        QVERIFY(!preview.build().finished());
        // 770 pages in all, so the stopped build falls short of it.
        QVERIFY(stopped < 770);

        // Left open, the build runs to its end with the page count filled in.
        ReportPreview whole(std::make_unique<ReportBuild>(vehicleLayout(), shared));
        whole.show();
        // The whole build may take up to 60 s; once it finishes, the status shows the final page
        // count and printing is enabled.
        QTRY_VERIFY_WITH_TIMEOUT(whole.build().finished(), 60000);
        QCOMPARE(whole.build().document().pageCount(), 770);
        QVERIFY(whole.findChild<QLabel*>(QStringLiteral("lblStrana"))->text() == QStringLiteral("Strana 1 z 770"));
        QVERIFY(whole.findChild<QPushButton*>(QStringLiteral("BtnTisk"))->isEnabled());
    }

    void htmlPageIsValidAndDeclaresItsCharset()
    {
        ReportData data = vehicles();
        // The first vehicle's name holds markup characters, which must arrive escaped for the page
        // to parse and the text to read back literally.
        data.master.rows[0][1] = QStringLiteral("<b>Tatra & syn</b>");
        const ReportDocument document = ReportDocument::build(vehicleLayout(), data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("temp.html"));
        QVERIFY(document.writeHtmlPage(path, 0));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta "
                                 "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
        QXmlStreamReader xml(bytes);
        QStringList texts;
        int divs = 0;
        // Counts div elements and collects non-blank text nodes; unescaped markup in the output
        // would show as a parse error or a changed text.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("div"))
                ++divs;
            if (xml.isCharacters() && !xml.isWhitespace())
                texts << xml.text().toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(texts.contains(QStringLiteral("<b>Tatra & syn</b>")));
        QVERIFY(texts.contains(QStringLiteral("Úpěl ďábelské ódy 1")));
        QVERIFY(!texts.contains(QStringLiteral("Úpěl ďábelské ódy 27"))); // one page only
        // The first page holds 26 vehicles, each with three master fields and a detail line, so
        // more than 26 × 4 = 104 divs are expected.
        QVERIFY(divs > 26 * 4);
    }

    // A QR element read from a layout file draws its column's text as a code that a scanner reads
    // back from the page as an image, its caption under it; an empty value draws neither, and the
    // plain text leaves the code out.
    void qrCodeElement()
    {
        // The Q line names the column KOD and ends with the caption, which comes back as the
        // item's format. NEWPAGE on the master band puts each record on its own page.
        const QString file = QStringLiteral("I,0,\"Kódy\"\r\nB,MASTER,60,NEWPAGE\r\nF,0,0,60,5,\"NAZEV\"\r\n"
                                            "Q,20,10,40,45,\"KOD\",\"Sans Serif\",8,B,C,\"QR Platba\"\r\n");
        QString error;
        const std::optional<ReportLayout> layout = parseReportLayout(file, &error);
        QVERIFY2(layout, qPrintable(error));
        QCOMPARE(layout->bands[0].items[1].kind, ReportItem::Kind::Qr);
        const std::optional<ReportLayout> again = parseReportLayout(writeReportLayout(*layout), &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->bands[0].items[1].kind, ReportItem::Kind::Qr);
        QCOMPARE(again->bands[0].items[1].content, QStringLiteral("KOD"));
        QCOMPARE(again->bands[0].items[1].format, QStringLiteral("QR Platba"));
        // A QR item with an empty column name is refused.
        QVERIFY(!parseReportLayout(QStringLiteral("I,0,\"x\"\nB,MASTER,5\nQ,0,0,30,30,\"\""), &error));

        ReportData data;
        data.master.fields = {fieldOf("NAZEV", FbType::String), fieldOf("KOD", FbType::String)};
        const QString code = QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:450.00*CC:CZK*MSG:Faktura FV-7%2A");
        data.master.rows.push_back({QStringLiteral("První"), code});
        // The second row leaves KOD empty.
        data.master.rows.push_back({QStringLiteral("Druhá"), QString()});
        const ReportDocument document = ReportDocument::build(*layout, data);
        QCOMPARE(document.pageCount(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("qr.pdf"));
        QVERIFY(document.writePdf(pdf));
        const QString image = dir.filePath(QStringLiteral("page"));
        // Each page is rendered to PNG at 150 dpi and scanned. Page 1 must decode to exactly the
        // stored text and page 2 to nothing, and only page 1 shows the caption.
        for (int page : {1, 2}) {
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                                           QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                           QString::number(page), QStringLiteral("-singlefile"), pdf, image});
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), image + QStringLiteral(".png")});
            QVERIFY(zbar.waitForFinished(60000));
            const QString read = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
            QCOMPARE(read, page == 1 ? code : QString());
            const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                                   QString::number(page), pdf, QStringLiteral("-")});
            QCOMPARE(text.contains(QStringLiteral("QR Platba")), page == 1);
        }
        // Plain text leaves out the QR item with its caption, while the HTML page draws it as
        // inline SVG only on the page whose value is not empty.
        QVERIFY(!document.plainText().contains(QStringLiteral("QR Platba")));
        const QString html = document.htmlPage(0);
        QVERIFY(html.contains(QStringLiteral("<svg")) && html.contains(QStringLiteral("QR Platba")));
        QVERIFY(!document.htmlPage(1).contains(QStringLiteral("<svg")));
    }

    // Two groups on MESTO with line numbers, group sums and maxima, and a grand total, checked
    // through plain text, which also strips diacritics.
    void groupsAndPlainAscii()
    {
        ReportData data;
        data.master.fields = {fieldOf("MESTO", FbType::String), fieldOf("KM", FbType::Integer)};
        const std::pair<const char*, int> trips[] = {{"Brno", 10}, {"Brno", 20}, {"Plzeň", 5}, {"Plzeň", 7}, {"Plzeň", 1}};
        for (const auto& [city, km] : trips)
            data.master.rows.push_back({QString::fromUtf8(city), km});
        ReportLayout layout;
        layout.title = QStringLiteral("Jízdy");
        layout.bands = {
            band(ReportBand::Kind::GroupHeader, 5, {item(ReportItem::Kind::Field, 0, 40, QStringLiteral("MESTO"))},
                 QStringLiteral("MESTO")),
            band(ReportBand::Kind::Master, 5,
                 {item(ReportItem::Kind::Expression, 5, 10, QStringLiteral("LINE")),
                  item(ReportItem::Kind::Field, 20, 20, QStringLiteral("KM"), Qt::AlignRight)}),
            band(ReportBand::Kind::GroupFooter, 5,
                 {item(ReportItem::Kind::Text, 0, 18, QStringLiteral("Součet")),
                  item(ReportItem::Kind::Expression, 20, 20, QStringLiteral("SUM(KM)"), Qt::AlignRight),
                  item(ReportItem::Kind::Expression, 45, 20, QStringLiteral("MAX(KM)"))},
                 QStringLiteral("MESTO")),
            band(ReportBand::Kind::Summary, 5, {item(ReportItem::Kind::Expression, 20, 20, QStringLiteral("SUM(KM)"), Qt::AlignRight)})};
        const QString text = ReportDocument::build(layout, data).plainText();
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
        // Brno: 10 + 20 = 30, maximum 20. Plzeň: 5 + 7 + 1 = 13, maximum 7. The total is 43, and
        // LINE keeps counting across groups from 1 to 5.
        QCOMPARE(lines, (QStringList{"Brno", "1 10", "2 20", "Soucet 30 20", "Plzen", "3 5", "4 7", "5 1", "Soucet 13 7", "43"}));
    }

    // A document layout starts every record on a page of its own, together with the group header
    // that opens it; the file keeps the property.
    void newPagePerRecord()
    {
        ReportData data;
        data.master.fields = {fieldOf("ID", FbType::Integer), fieldOf("DOKLAD", FbType::String)};
        for (int id : {1, 2, 3})
            data.master.rows.push_back({id, QStringLiteral("FV%1").arg(id)});
        ReportLayout layout;
        layout.title = QStringLiteral("Faktura");
        ReportBand master = band(ReportBand::Kind::Master, 5, {item(ReportItem::Kind::Field, 0, 40, QStringLiteral("DOKLAD"))});
        layout.bands = {band(ReportBand::Kind::GroupHeader, 10, {item(ReportItem::Kind::Text, 0, 40, QStringLiteral("Faktura č."))},
                             QStringLiteral("ID")),
                        master, band(ReportBand::Kind::Summary, 5, {item(ReportItem::Kind::Expression, 0, 20, QStringLiteral("COUNT"))})};
        // Without the property, the three records fit on one page.
        QCOMPARE(ReportDocument::build(layout, data).pageCount(), 1);

        // The property is written onto the band line and parsed back.
        layout.bands[1].newPage = true;
        const QString text = writeReportLayout(layout);
        QVERIFY(text.contains(QStringLiteral("B,MASTER,5,NEWPAGE")));
        QString error;
        const std::optional<ReportLayout> read = parseReportLayout(text, &error);
        QVERIFY2(read && read->bands[1].newPage, qPrintable(error));
        const ReportDocument document = ReportDocument::build(*read, data);
        QCOMPARE(document.pageCount(), 3);
        // On each page the group header's text is the first placed item, and only one document
        // number appears.
        for (int page = 0; page < 3; ++page) {
            QStringList texts;
            for (const PlacedItem& placed : document.pages()[size_t(page)].items)
                texts << placed.text;
            QCOMPARE(texts.value(0), QStringLiteral("Faktura č.")); // the header opens the page
            QVERIFY(texts.contains(QStringLiteral("FV%1").arg(page + 1)));
            QCOMPARE(texts.filter(QStringLiteral("FV")).size(), 1);
        }
    }

    // The class name loses a two-letter prefix and a Form ending, and Frm is dropped in any case.
    // A name that would end up empty stays whole.
    void reportMask_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("mask");
        QTest::newRow("trip sheets") << "TdStazkyForm"
                                     << "Stazky";
        QTest::newRow("companies") << "TaFirmyForm"
                                   << "Firmy";
        QTest::newRow("Frm in any case") << "TsZasilkyFRMForm"
                                         << "Zasilky";
        QTest::newRow("nothing left") << "TaForm"
                                      << "TaForm";
    }

    void reportMask()
    {
        QFETCH(QString, className);
        QFETCH(QString, mask);
        QCOMPARE(reportMaskOf(className), mask);
        // Without a report name the mask comes from the class; given a name, that name replaces
        // it.
        QCOMPARE(reportFileMask({}, className), mask + QStringLiteral("*.pts"));
        QCOMPARE(reportFileMask(QStringLiteral("Faktura"), className), QStringLiteral("Faktura*.pts"));
    }

    // User files take the mask's stem, _uziv and the smallest free number. Once every number up to
    // 101 is taken no name is offered, and freeing 7 offers 7 again.
    void userFilesTakeTheSmallestFreeNumber()
    {
        QTemporaryDir dir;
        const QString mask = reportFileMask({}, QStringLiteral("TdStazkyForm"));
        QCOMPARE(nextUserReportFile(dir.path(), mask), QStringLiteral("Stazky_uziv1.pts"));
        // An empty file is enough to take a number.
        QFile(dir.filePath(QStringLiteral("Stazky_uziv1.pts"))).open(QIODevice::WriteOnly);
        QCOMPARE(nextUserReportFile(dir.path(), mask), QStringLiteral("Stazky_uziv2.pts"));
        for (int n = 2; n <= 101; ++n)
            QFile(dir.filePath(QStringLiteral("Stazky_uziv%1.pts").arg(n))).open(QIODevice::WriteOnly);
        // Files 1 to 101 all exist, so the result is empty.
        QCOMPARE(nextUserReportFile(dir.path(), mask), QString());
        QFile::remove(dir.filePath(QStringLiteral("Stazky_uziv7.pts")));
        QCOMPARE(nextUserReportFile(dir.path(), mask), QStringLiteral("Stazky_uziv7.pts"));
    }

    // reportTitleOf skips the leading ; comment line and undoubles quotes. replaceReportTitle
    // rewrites only that title line, and adds one at the start when the text has none.
    void titles()
    {
        const QString text = QStringLiteral("; pozn.\r\nI,0,\"Stará \"\"kniha\"\"\"\r\nB,MASTER,5\r\n");
        QCOMPARE(reportTitleOf(text), QStringLiteral("Stará \"kniha\""));
        const QString renamed = replaceReportTitle(text, QStringLiteral("Nová"));
        QCOMPARE(renamed, QStringLiteral("; pozn.\r\nI,0,\"Nová\"\r\nB,MASTER,5\r\n"));
        QCOMPARE(replaceReportTitle(QStringLiteral("B,MASTER,5\r\n"), QStringLiteral("A")), QStringLiteral("I,0,\"A\"\r\nB,MASTER,5\r\n"));
    }

    // The name splits at the word on, in any case: the part before keeps its trailing space, the
    // part after is the location, and without that word the whole name is the type. When on sits
    // inside a word, the character after it is dropped too.
    void printerNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("location");
        QTest::newRow("model on port") << "HP LaserJet 4 on LPT1:"
                                       << "HP LaserJet 4 "
                                       << "LPT1:";
        QTest::newRow("upper case") << "Kyocera ON COM2"
                                    << "Kyocera "
                                    << "COM2";
        QTest::newRow("no port") << "Kancelar"
                                 << "Kancelar"
                                 << "";
        QTest::newRow("inside a word: the character after it is skipped") << "Canon_LBP"
                                                                          << "Can"
                                                                          << "LBP";
    }

    void printerNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, location);
        QString t, l;
        splitPrinterName(name, t, l);
        QCOMPARE(t, type);
        QCOMPARE(l, location);
    }

    // An empty report select takes the grid's. One without WHERE gains the grid's WHERE and ORDER
    // BY. One with its own WHERE, or a grid select without WHERE, is left as it is, and a where
    // inside a string literal does not count.
    void masterSelect_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("master");
        const QString filtered = QStringLiteral("select * from DOP_VOZIDLA A where A.FLAGDEL = 'F' order by A.SPZ");
        QTest::newRow("list's own select") << "" << filtered << filtered;
        QTest::newRow("without WHERE inherits the filter") << "select A.*, B.NAZEV from DOP_VOZIDLA A join ALL_FIRMY B on B.ID = "
                                                              "A.ID_FIRMY"
                                                           << filtered
                                                           << "select A.*, B.NAZEV from DOP_VOZIDLA A join ALL_FIRMY B on B.ID = "
                                                              "A.ID_FIRMY where A.FLAGDEL = 'F' order by A.SPZ";
        QTest::newRow("own WHERE kept") << "select * from DOP_VOZIDLA A where A.TYP = 1" << filtered
                                        << "select * from DOP_VOZIDLA A where A.TYP = 1";
        QTest::newRow("unfiltered list") << "select * from X"
                                         << "select * from DOP_VOZIDLA"
                                         << "select * from X";
        QTest::newRow("where only in a literal") << "select * from X"
                                                 << "select 'where' as W from DOP_VOZIDLA"
                                                 << "select * from X";
    }

    void masterSelect()
    {
        QFETCH(QString, report);
        QFETCH(QString, grid);
        QFETCH(QString, master);
        QCOMPARE(reportMasterSelect(report, grid), master);
    }

    // All yields no condition even when reversed. Selected lists the keys with strings quoted and
    // apostrophes doubled, and reversed turns IN into NOT IN. Current compares with the current
    // key 7 and ignores the reversed flag.
    void recordRanges_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("condition");
        QTest::newRow("all") << int(RecordRange::All) << true << "";
        QTest::newRow("selected") << int(RecordRange::Selected) << false << "A.ID in (3,'O''Neil')";
        QTest::newRow("selected reversed") << int(RecordRange::Selected) << true << "A.ID not in (3,'O''Neil')";
        QTest::newRow("current") << int(RecordRange::Current) << true << "A.ID=7";
    }

    void recordRanges()
    {
        QFETCH(int, range);
        QFETCH(bool, reversed);
        QFETCH(QString, condition);
        // The key resolves to the aliased column as written in the select list.
        const QString key =
            reportKeyColumn(QStringLiteral("select A.ID, A.SPZ from DOP_VOZIDLA a"), QStringLiteral("ID"), QStringLiteral("ID"));
        QCOMPARE(key, QStringLiteral("A.ID"));
        // The key values mix an integer and a string to show both literal forms.
        QCOMPARE(recordRangeCondition(RecordRange(range), reversed, key, {3, QStringLiteral("O'Neil")}, 7), condition);
        // Without the alias the key's own column expression selects.
        QCOMPARE(reportKeyColumn(QStringLiteral("select * from V"), QStringLiteral("ID"), QStringLiteral("V.ID")), QStringLiteral("V.ID"));
    }

    // addKeyCondition appends WHERE when the select has none and AND otherwise. withReportOrder
    // replaces the existing ORDER BY, writing a true flag as DESCENDING, and leaves the select
    // untouched when given no keys.
    void keyConditionAndOrder()
    {
        QCOMPARE(addKeyCondition(QStringLiteral("select * from X"), QStringLiteral("ID"), true, QStringLiteral("(1,2)")),
                 QStringLiteral("select * from X WHERE ID NOT IN(1,2)"));
        QCOMPARE(addKeyCondition(QStringLiteral("select * from X where A=1"), QStringLiteral("ID"), false, QStringLiteral("(1)")),
                 QStringLiteral("select * from X where A=1 AND ID IN(1)"));
        QCOMPARE(withReportOrder(QStringLiteral("select * from X A order by A.ID"),
                                 {{QStringLiteral("A.SPZ"), false}, {QStringLiteral("A.DATUM"), true}}),
                 QStringLiteral("select * from X A ORDER BY A.SPZ, A.DATUM DESCENDING"));
        QCOMPARE(withReportOrder(QStringLiteral("select * from X A order by A.ID"), {}), QStringLiteral("select * from X A order by A.ID"));
    }
};

// Expands to the test's main function for TstReport; the moc include below supplies its Q_OBJECT
// code.
KVORO_GUI_TEST_MAIN(TstReport)

#include "tst_report.moc"
