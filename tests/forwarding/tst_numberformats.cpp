/*
 * Tests reading and storing named number formats against a fresh embedded database that each test
 * creates, with dialogs captured so that failure messages can be checked. Both calls take the open
 * connection and a format name. Reading also takes the message it shows on failure, and storing
 * reports its own. The consignment format's name is kConsignmentFormatName.
 */
#include "forwarding/ConsignmentNumber.h"
#include "forwarding/NumberFormats.h"
#include "framework/db/FbClient.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

class TstNumberFormats : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<FbDatabase> m_db;
    const QString m_name = QString::fromLatin1(kConsignmentFormatName);
    const QString m_readFailure = QStringLiteral("Nelze načíst formát čísla zásilky.");

private slots:
    void init()
    {
        // Each test gets a new folder, a dialog log and a database created in that folder.
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_db = std::make_unique<FbDatabase>();
        m_db->connect(test::embeddedParams(test::freshDatabase(m_folder->path())));
    }
    void cleanup()
    {
        // Released in reverse order of creation, the connection before the folder its database was
        // created in.
        m_db.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Nothing stored: the editor works with the default; the first store inserts the row, later
    // ones change it, and the transport format next to it stays apart.
    void formatIsStoredOncePerName()
    {
        // Preset to "x" so that isEmpty below shows the read cleared it when no format is stored.
        QString format = QStringLiteral("x");
        QVERIFY(readNumberFormat(*m_db, m_name, &format, m_readFailure));
        QVERIFY(format.isEmpty());
        QCOMPARE(effectiveConsignmentFormat(format), defaultConsignmentFormat());

        const QString yearly = QStringLiteral("D\u00B0RR\u00B0S/\u00B0CCCC\u00B0");
        // Two stores under one name and one under another leave two rows in ALL_FORMATY_CISEL.
        // Reading the first name gives the later value.
        QVERIFY(storeNumberFormat(*m_db, m_name, QStringLiteral("D\u00B0C\u00B0")));
        QVERIFY(storeNumberFormat(*m_db, m_name, yearly));
        QVERIFY(storeNumberFormat(*m_db, QStringLiteral("Cislo prepravy"), QStringLiteral("D\u00B0CCC\u00B0")));
        QVERIFY(readNumberFormat(*m_db, m_name, &format, m_readFailure));
        QCOMPARE(format, yearly);
        QCOMPARE(m_db->selectValue(QStringLiteral("select count(*) from ALL_FORMATY_CISEL")).toInt(), 2);
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // A refused store keeps the format stored before and shows the saving message. A failed read
    // returns false and shows the message passed in.
    void failuresAreReportedAndStoreNothing()
    {
        QVERIFY(storeNumberFormat(*m_db, m_name, QStringLiteral("D\u00B0C\u00B0")));
        // Longer than the column takes: refused as a whole, the old format stays.
        QVERIFY(!storeNumberFormat(*m_db, m_name, QStringLiteral("S-\u00B0").repeated(30)));
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při ukládání nastavení formátu čísla.")));
        QString format;
        QVERIFY(readNumberFormat(*m_db, m_name, &format, m_readFailure));
        QCOMPARE(format, QStringLiteral("D\u00B0C\u00B0"));

        // With the table gone the read fails, and the message shown is the one handed to
        // readNumberFormat.
        m_db->executeImmediate(QStringLiteral("drop table ALL_FORMATY_CISEL"));
        QVERIFY(!readNumberFormat(*m_db, m_name, &format, m_readFailure));
        QVERIFY(m_dialogs->showed(m_readFailure));
    }
};

QTEST_GUILESS_MAIN(TstNumberFormats)
#include "tst_numberformats.moc"
