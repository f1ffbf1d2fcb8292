/*
 * Checks, with no database or server, the plain rules behind rights and user administration: how
 * privilege letters become a bit mask, how administrator names bypass the rights provider, and how
 * a text of S, I, U, D letters is toggled and shown as grant flags. It also checks which role and
 * user names are accepted and how passwords are masked in the SQL monitor. Each check is a Qt
 * data-driven pair: the _data slot fills rows, and the slot of the same name fetches each row and
 * compares one result. Only the administrator check touches shared state, the RightsProvider
 * instance, and it puts that back before comparing.
 */
#include "framework/core/Rights.h"
#include "framework/db/FbServices.h"
#include "framework/db/SqlMonitor.h"
#include "rights/RightsRules.h"

#include <QTest>

using namespace kvoro;

// The computations behind the rights check and the administration window, without a database.
class TstRightsRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows give each letter its bit: S=1, I=2, U=4, D=8. All four together add 16 more, so
    // S+U+D is 13 while D, U, I, S give 1+2+4+8+16 = 31. X adds 32 and M adds 64, so all six
    // letters give 127.
    void bitsFromPrivileges_data()
    {
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<int>("bits");
        QTest::newRow("nothing") << QStringList() << 0;
        QTest::newRow("select only") << QStringList{QStringLiteral("S")} << 1;
        QTest::newRow("select and insert") << QStringList{QStringLiteral("S"), QStringLiteral("I")} << 3;
        QTest::newRow("three of four are not all") << QStringList{QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("D")} << 13;
        QTest::newRow("four make all") << QStringList{QStringLiteral("D"), QStringLiteral("U"), QStringLiteral("I"), QStringLiteral("S")}
                                       << 31;
        // The server pads the letters of a CHAR column.
        QTest::newRow("padded letters") << QStringList{QStringLiteral("S "), QStringLiteral(" I")} << 3;
        QTest::newRow("execute") << QStringList{QStringLiteral("X")} << 32;
        QTest::newRow("membership") << QStringList{QStringLiteral("M")} << 64;
        QTest::newRow("everything") << QStringList{QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("U"),
                                                   QStringLiteral("D"), QStringLiteral("X"), QStringLiteral("M")}
                                    << 127;
        // R, G and an empty entry add no bit, and the empty entry is accepted as giving nothing.
        QTest::newRow("references and usage count for nothing") << QStringList{QStringLiteral("R"), QStringLiteral("G"), QString()} << 0;
        // A letter given twice counts once, so S twice gives 1 rather than 2.
        QTest::newRow("the same letter twice") << QStringList{QStringLiteral("S"), QStringLiteral("S")} << 1;
    }

    void bitsFromPrivileges()
    {
        QFETCH(QStringList, letters);
        QFETCH(int, bits);
        QCOMPARE(rightsFromPrivileges(letters), bits);
    }

    // The administrator names match without regard to case and after trimming, and they get all
    // 127 bits whatever the provider says. Any other name, even one that only starts with SYSDBA,
    // gets the provider's answer, here 1 for RightSelect.
    void administratorsHoldEverything_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("bits");
        QTest::newRow("SYSDBA") << QStringLiteral("SYSDBA") << 127;
        QTest::newRow("sysdba") << QStringLiteral("sysdba") << 127;
        QTest::newRow("Administrator") << QStringLiteral(" Administrator ") << 127;
        QTest::newRow("another user asks the provider") << QStringLiteral("NOVAK") << 1;
        QTest::newRow("a name that only begins so") << QStringLiteral("SYSDBA2") << 1;
    }

    void administratorsHoldEverything()
    {
        QFETCH(QString, user);
        QFETCH(int, bits);
        // A local provider that grants RightSelect for any user and object, so a result of 1 shows
        // that the provider was asked.
        struct SelectOnly : RightsProvider
        {
            int rights(const QString&, const QString&) override { return RightSelect; }
        } provider;
        // The provider is installed only around the call and cleared before QCOMPARE, which
        // returns from the slot on failure, so the global does not keep the address of the local
        // provider once the slot ends.
        RightsProvider::setInstance(&provider);
        const int result = TestPravo(user, QStringLiteral("ALL_MESTA"));
        RightsProvider::setInstance(nullptr);
        QCOMPARE(result, bits);
    }

    void toggledRights_data()
    {
        QTest::addColumn<QString>("pravo");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("flags");
        // Turns a text such as TFTT into one single-letter string per byte, the form grantFlags()
        // returns.
        const auto flags = [](const char* text) {
            QStringList list;
            for (const char c : QByteArray(text))
                list << QString(QLatin1Char(c));
            return list;
        };
        QTest::newRow("update added in its place") << "SD"
                                                   << "U"
                                                   << "SUD" << flags("TFTT");
        QTest::newRow("select taken away") << "SIUD"
                                           << "S"
                                           << "IUD" << flags("FTTT");
        QTest::newRow("first right") << ""
                                     << "D"
                                     << "D" << flags("FFFT");
        QTest::newRow("unordered text comes out ordered") << "DS"
                                                          << "I"
                                                          << "SID" << flags("TTFT");
        // The row expects the lower-case s to take away the stored S, leaving an empty text and no
        // flag set.
        QTest::newRow("lower-case letter") << "S"
                                           << "s"
                                           << "" << flags("FFFF");
        // X is not one of the four letters, so SU stays SU with flags TFTF.
        QTest::newRow("unknown letter changes nothing") << "SU"
                                                        << "X"
                                                        << "SU" << flags("TFTF");
    }

    void toggledRights()
    {
        QFETCH(QString, pravo);
        QFETCH(QString, letter);
        QFETCH(QString, stored);
        QFETCH(QStringList, flags);
        // Each row's letter is one character long; at(0) needs it to be non-empty.
        const ItemRights rights = ItemRights::fromText(pravo).toggled(letter.at(0));
        QCOMPARE(rights.text(), stored);
        QCOMPARE(rights.grantFlags(), flags);
    }

    // Error texts are compared exactly, and an empty error means the name is accepted. Letters of
    // either case pass, while digits, spaces, accented letters and quotes all get the same
    // letters-only message.
    void roleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        const QString letters = QStringLiteral("Název role může obsahovat pouze písmena abecedy bez diakritiky");
        QTest::newRow("empty") << ""
                               << "Název role musí být zadán.";
        QTest::newRow("blank") << "   "
                               << "Název role musí být zadán.";
        QTest::newRow("upper case") << "UCETNI"
                                    << "";
        QTest::newRow("mixed case") << "Dispecer"
                                    << "";
        QTest::newRow("digit") << "UCETNI2" << letters;
        QTest::newRow("space") << "MZDOVA UCETNI" << letters;
        QTest::newRow("accents") << QStringLiteral("ÚČETNÍ") << letters;
        QTest::newRow("quote") << "A\"B" << letters;
    }

    void roleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QCOMPARE(roleNameError(name), error);
    }

    // normalizedUserName trims and upper-cases a valid name and returns an empty string for any
    // name it refuses. 31 characters pass and 32 fail, and a name must not start with a digit or a
    // dash or hold a space, an accent or a quote.
    void userNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("lower case") << "novak"
                                    << "NOVAK";
        QTest::newRow("surrounding blanks") << " TOM "
                                            << "TOM";
        QTest::newRow("digits and underscore") << "RIDIC_12"
                                               << "RIDIC_12";
        QTest::newRow("31 characters") << QString(31, QLatin1Char('A')) << QString(31, QLatin1Char('A'));
        // A space inside once cut the name short and created or deleted someone else.
        QTest::newRow("space inside") << "JAN NOVAK"
                                      << "";
        QTest::newRow("space and more") << "TOM ANYTHING"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("32 characters") << QString(32, QLatin1Char('A')) << "";
        QTest::newRow("starts with a digit") << "1NOVAK"
                                             << "";
        QTest::newRow("accents") << QStringLiteral("ŘIDIČ") << "";
        QTest::newRow("quote") << "NOVAK'"
                               << "";
        QTest::newRow("option-like") << "-DELETE"
                                     << "";
    }

    void userNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, normalized);
        QCOMPARE(FbServices::normalizedUserName(name), normalized);
    }

    void invalidUserNameNeverReachesTheService()
    {
        // No service manager is reachable here: the refusal can only come from the check.
        FbServiceParams params;
        params.server = QStringLiteral("127.0.0.1/1");
        FbServices services(params);
        // Both calls are tried for each name, the spaced one and the empty one. QFAIL is reached
        // only if a call returns without throwing, and the caught FbError must carry the
        // invalid-name text exactly.
        for (const QString& name : {QStringLiteral("JAN NOVAK"), QStringLiteral("")}) {
            try {
                services.deleteUser(name);
                QFAIL("an invalid name must be refused");
            } catch (const FbError& e) {
                QCOMPARE(e.text(), QStringLiteral("Neplatné uživatelské jméno."));
            }
            try {
                // The User aggregate takes the name first and three empty fields; the password is
                // passed separately.
                services.addUser({name, {}, {}, {}}, QStringLiteral("heslo"));
                QFAIL("an invalid name must be refused");
            } catch (const FbError& e) {
                QCOMPARE(e.text(), QStringLiteral("Neplatné uživatelské jméno."));
            }
        }
    }

    // Text after a password keyword, in either case and also in the HESLO parameter form, is
    // masked up to its closing quote. A doubled quote inside stays part of the value, an
    // unterminated value is closed with a quote, and later quoted values such as FIRSTNAME 'Jan'
    // are kept. Text with no such keyword passes unchanged.
    void monitorMasksPasswords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("create user") << "create user NOVAK password 'tajné1'"
                                     << "create user NOVAK password '****'";
        QTest::newRow("quote inside") << "ALTER USER NOVAK SET PASSWORD 'a''b' FIRSTNAME 'Jan'"
                                      << "ALTER USER NOVAK SET PASSWORD '****' FIRSTNAME 'Jan'";
        QTest::newRow("parameter line") << "HESLO = 'x y'"
                                        << "HESLO = '****'";
        QTest::newRow("unterminated") << "password 'abc"
                                      << "password '****'";
        QTest::newRow("nothing secret") << "select * from ALL_MESTA where NAZEV_MESTA = 'Brno'"
                                        << "select * from ALL_MESTA where NAZEV_MESTA = 'Brno'";
    }

    void monitorMasksPasswords()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QStringList lines;
        // The sink collects every line AddLog hands to the monitor; exactly one line is expected
        // per call.
        SqlMonitor::setSink([&](const QString& line) { lines << line; });
        AddLog(text);
        // The sink is cleared before comparing, because the lambda refers to lines, a local that
        // is gone after the slot returns.
        SqlMonitor::clearSink();
        QCOMPARE(lines, QStringList{shown});
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstRightsRules)
#include "tst_rightsrules.moc"
