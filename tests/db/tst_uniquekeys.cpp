#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/UniqueKeys.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

// A value repeated in a unique key of the schema says which field and which record has it
// already; the server's English stays for "Více".
class TstUniqueKeys : public QObject
{
    Q_OBJECT

private:
    test::TestProgramFolder m_folder;
    FbDatabase m_db;

private slots:
    void initTestCase() { m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path()))); }

    // Every unique key of the schema that a user's value can repeat has its words, and what
    // they read of the other record is SQL the relation understands.
    void everyKeyHasWords()
    {
        TMyIBDataSet keys(&m_db);
        keys.setSelectSql(QStringLiteral(
            "select trim(coalesce(C.RDB$CONSTRAINT_NAME, I.RDB$INDEX_NAME)) as NAME, trim(I.RDB$RELATION_NAME) as RELATION, "
            "(select list(trim(S.RDB$FIELD_NAME)) from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) as COLUMNS "
            "from RDB$INDICES I left join RDB$RELATION_CONSTRAINTS C on C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "where I.RDB$UNIQUE_FLAG = 1 and coalesce(I.RDB$SYSTEM_FLAG, 0) = 0"));
        keys.open();
        keys.fetchAll();
        int checked = 0;
        for (int row = 0; row < keys.recordCount(); ++row) {
            const QString name = keys.valueAt(row, 0).toString();
            const QString relation = keys.valueAt(row, 1).toString();
            // A key drawn from a generator is no value the user types.
            if (keys.valueAt(row, 2).toString() == QLatin1String("ID"))
                continue;
            const UniqueKeyText* words = uniqueKeyText(name);
            QVERIFY2(words, qPrintable(name + QStringLiteral(" on ") + relation + QStringLiteral(" has no words")));
            QCOMPARE(QString::fromLatin1(words->relation), relation);
            QVERIFY(!QString::fromUtf8(words->label).isEmpty() && !QString::fromUtf8(words->owner).isEmpty());
            for (const char* sql : {words->shown, words->name}) {
                try {
                    m_db.selectValue(QStringLiteral("select first 1 %1 from %2 A").arg(QString::fromUtf8(sql), relation));
                } catch (const FbError& e) {
                    QFAIL(qPrintable(name + QStringLiteral(": ") + e.text()));
                }
            }
            if (words->expression)
                m_db.selectValue(QStringLiteral("select first 1 %1 from %2").arg(QString::fromUtf8(words->expression), relation));
            ++checked;
        }
        QVERIFY(checked >= 10);
    }

    // The record that holds the value is named, whatever the kind of value: a whole number, a
    // text, a date, or two columns together.
    void duplicateNamesTheOtherRecord_data()
    {
        QTest::addColumn<QString>("first"); // the record that is there
        QTest::addColumn<QString>("select"); // the row a user edits, of that relation
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value"); // typed into the new row
        QTest::addColumn<QString>("sentence");
        QTest::newRow("personal number")
            << "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 27, 'Jan', 'Novák')"
            << "select ID, ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI from DOP_RIDICI where ID = -1"
            << "DOP_RIDICI"
            << "OSOBNI_CISLO" << QVariant(27) << "Osobní číslo 27 už má řidič Novák Jan.";
        QTest::newRow("code") << "insert into DOP_SKUPINY_VOZIDEL (KOD) values ('TAH')"
                              << "select ID, KOD from DOP_SKUPINY_VOZIDEL where ID = -1"
                              << "DOP_SKUPINY_VOZIDEL"
                              << "KOD" << QVariant(QStringLiteral("TAH")) << "Kód TAH už má skupina vozidel č. %1.";
        QTest::newRow("date") << "insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2031-01-01', 0, 12, 21)"
                              << "select ID, PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2 from ALL_SAZBY_DPH where ID = -1"
                              << "ALL_SAZBY_DPH"
                              << "PLATNOST_OD" << QVariant(QDate(2031, 1, 1)) << "Platnost od 1.1.2031 už má sazba DPH č. %1.";
    }

    void duplicateNamesTheOtherRecord()
    {
        QFETCH(QString, first);
        QFETCH(QString, select);
        QFETCH(QString, relation);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, sentence);
        m_db.executeImmediate(first);
        const QString id = m_db.selectValue(QStringLiteral("select max(ID) from %1").arg(relation)).toString();
        if (sentence.contains(QLatin1String("%1")))
            sentence = sentence.arg(id);

        TMyIBDataSet rows(&m_db);
        rows.setSelectSql(select);
        rows.open();
        QStringList columns;
        for (int f = 0; f < rows.fieldCount(); ++f)
            if (rows.field(f).name != QLatin1String("ID"))
                columns << rows.field(f).name;
        rows.setInsertSql(QStringLiteral("insert into %1 (%2) values (:%3)")
                              .arg(relation, columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))));
        rows.append();
        for (const QString& column : std::as_const(columns))
            rows.setValue(column, m_db.selectValue(QStringLiteral("select %1 from %2 where ID = %3").arg(column, relation, id)));
        rows.setValue(field, value);
        try {
            rows.post();
            QFAIL("the duplicate was stored");
        } catch (const FbError& e) {
            QVERIFY(e.isUniqueViolation());
            QCOMPARE(e.sentence(), sentence);
            // The user reads the sentence; "Více" keeps what the server said.
            QCOMPARE(explainError(QStringLiteral("Záznam nelze uložit."), e), QStringLiteral("Záznam nelze uložit.\r\n") + sentence);
            QVERIFY(errorText(e).contains(QLatin1String("UNIQUE")) || errorText(e).contains(QLatin1String("unique")));
        }
        rows.cancel();
        rows.transaction()->rollback();
    }
};

KVORO_GUI_TEST_MAIN(TstUniqueKeys)
#include "tst_uniquekeys.moc"
