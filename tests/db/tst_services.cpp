/*
 * Exercises FbServices against the embedded engine, with no server process and no password.
 * initTestCase builds a source database with three customer rows in a temporary directory and
 * backs it up; the restore and bad-backup cases reuse that backup. customerRows turns the table
 * into comparable text, so a restored database is checked against m_sourceRows in one comparison.
 * Most cases share the SYSDBA service object m_services. The user-management cases each build
 * their own service object bound to a separate security database they create.
 */
#include "framework/db/FbClient.h"
#include "framework/db/FbServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

#include <sys/stat.h>

using namespace kvoro;

namespace {

// Used for both service and database logins; neither sets a password.
const QString kSysdba = QStringLiteral("SYSDBA");

// The embedded service manager as SYSDBA, which needs no password there.
FbServiceParams embeddedServices(const QString& securityDatabase = {})
{
    FbServiceParams params;
    params.user = kSysdba;
    // Left empty, no security database is named, which is how m_services is built.
    params.securityDatabase = securityDatabase;
    return params;
}

FbConnectParams local(const QString& path)
{
    FbConnectParams params;
    // The path is passed as the database with no host, which the cases here use to open the
    // database file directly.
    params.database = path;
    params.user = kSysdba;
    return params;
}

// The customer rows as text in id order, so that two databases compare in one step.
QStringList customerRows(const QString& path)
{
    // Opens its own connection each call, so the caller must not hold the file in a way that
    // blocks a second connection.
    FbDatabase database;
    database.connect(local(path));
    FbTransaction transaction(&database);
    transaction.start();
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("select ID, NAZEV, POZNAMKA from \"ZÁKAZNÍCI\" order by ID"));
    QStringList rows;
    // The cursor is owned here and released when the function returns, before the statement and
    // transaction go out of scope.
    std::unique_ptr<FbResultSet> cursor = statement.openCursor();
    while (cursor->fetchNext()) {
        QStringList row;
        for (int column = 0; column < 3; ++column)
            row << (cursor->isNull(column) ? QStringLiteral("<null>") : cursor->value(column).toString());
        // Each row becomes one string such as "1|Žluťoučký kůň|<null>", so a whole table compares
        // as one QStringList.
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

std::optional<FbServices::User> findUser(FbServices& services, const QString& name)
{
    // Asks the service for the full list on every call and scans it linearly for an exact,
    // case-sensitive name match.
    for (const FbServices::User& user : services.users()) {
        if (user.name == name)
            return user;
    }
    // nullopt lets the delete checks assert that the user is gone.
    return std::nullopt;
}

} // namespace

class TstServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backupAndRestoreKeepRows();
    void restoreReplacesOnlyWhenAsked();
    void badBackupIsRefused_data();
    void badBackupIsRefused();
    void backupOfMissingDatabaseFails();
    void backupIsPrivateAndAFailureKeepsTheOldOne();
    void usersRoundTrip();
    void longUserListArrivesWhole();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Every file the cases make lives here and is removed with the directory when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    QString m_source;
    QString m_backup;
    QStringList m_sourceRows;
    // Built from the default parameters, so it works without a security database of its own.
    FbServices m_services{embeddedServices()};
};

void TstServices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_source = path(QStringLiteral("zdroj.fdb"));
    FbDatabase database;
    // The connection is left open after creation, so the create table and inserts go through it.
    database.createDatabase(local(m_source));
    database.executeImmediate(
        QStringLiteral("create table \"ZÁKAZNÍCI\" (ID integer not null primary key, NAZEV varchar(60), POZNAMKA varchar(100))"));
    database.executeImmediate(QStringLiteral("insert into \"ZÁKAZNÍCI\" values (1, 'Žluťoučký kůň', null)"));
    database.executeImmediate(
        QStringLiteral("insert into \"ZÁKAZNÍCI\" values (2, 'Autodoprava Dvořák, Ústí nad Labem', 'úpěl ďábelské ódy')"));
    database.executeImmediate(QStringLiteral("insert into \"ZÁKAZNÍCI\" values (3, '', 'ČŘŠŽÝÁÍÉ ěščřžýáíé')"));
    // Disconnects before customerRows, which opens its own connection to the same file.
    database.disconnect();
    m_sourceRows = customerRows(m_source);
    QCOMPARE(m_sourceRows.size(), 3);

    m_backup = path(QStringLiteral("výchozí.fbk"));
    // This backup is the input for the restore cases and is read raw by badBackupIsRefused_data.
    m_services.backup(m_source, m_backup);
}

void TstServices::backupAndRestoreKeepRows()
{
    // The client backs up the database it is connected to.
    FbDatabase connected;
    // The connection stays open through the backup to show that an attached database can still be
    // backed up.
    connected.connect(local(m_source));

    QStringList lines;
    bool offThread = false;
    const auto collect = [&](const QString& line) {
        // Once any callback call comes from a thread other than the test object's, the flag stays
        // set.
        offThread |= QThread::currentThread() != thread();
        lines << line;
    };
    const QString backup = path(QStringLiteral("záloha dispečinku.fbk"));
    m_services.backup(m_source, backup, collect);
    QVERIFY(!offThread);
    // No empty line may be passed to the callback.
    QVERIFY(!lines.contains(QString()));
    // The table name arrives intact only when the output is decoded as UTF-8.
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("ZÁKAZNÍCI")), qPrintable(lines.join(QLatin1Char('\n'))));
    connected.disconnect();

    lines.clear();
    const QString restored = path(QStringLiteral("obnovená.fdb"));
    // Page size 8192 and 3000 page buffers are passed explicitly so they can be read back from
    // MON$DATABASE below.
    m_services.restore(backup, restored, false, collect, 8192, 3000);
    QVERIFY(!offThread);
    QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("ZÁKAZNÍCI")));

    QCOMPARE(customerRows(restored), m_sourceRows);
    FbDatabase database;
    database.connect(local(restored));
    QCOMPARE(database.selectValue(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).toInt(), 8192);
    QCOMPARE(database.selectValue(QStringLiteral("select MON$PAGE_BUFFERS from MON$DATABASE")).toInt(), 3000);
}

void TstServices::restoreReplacesOnlyWhenAsked()
{
    const QString target = path(QStringLiteral("cil.fdb"));
    // Restores into a new file first, without replace.
    m_services.restore(m_backup, target, false);
    {
        FbDatabase database;
        database.connect(local(target));
        // Adds a row that exists only in the target. A later restore that silently overwrote the
        // file would lose it.
        database.executeImmediate(QStringLiteral("insert into \"ZÁKAZNÍCI\" values (99, 'jen v cíli', null)"));
    }

    QVERIFY_THROWS_EXCEPTION(FbError, m_services.restore(m_backup, target, false));
    // Three source rows plus row 99 make four, which shows the refused restore left the target
    // untouched.
    QCOMPARE(customerRows(target).size(), m_sourceRows.size() + 1);

    // With replace the target goes back to exactly the source rows, and row 99 is gone.
    m_services.restore(m_backup, target, true);
    QCOMPARE(customerRows(target), m_sourceRows);
}

void TstServices::badBackupIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");

    QFile good(m_backup);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray backup = good.readAll();

    // 64 KiB of one repeated byte, with nothing in it that looks like a backup.
    QTest::newRow("garbage") << QByteArray(64 * 1024, 'x') << true;
    QTest::newRow("empty") << QByteArray() << true;
    // A backup that ends early makes the restore ask for its next volume.
    QTest::newRow("truncated") << backup.left(backup.size() * 2 / 3) << true;
    // exists is false, so the test writes no file and the restore is given a path that does not
    // exist.
    QTest::newRow("missing") << QByteArray() << false;
}

void TstServices::badBackupIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);

    // The data tag is part of the file name, so each row works on its own backup and target files.
    const QString backup = path(QStringLiteral("vadná-%1.fbk").arg(QString::fromLatin1(QTest::currentDataTag())));
    if (exists) {
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Checks that all bytes were written, so a short write cannot pass as a damaged backup.
        QCOMPARE(file.write(content), content.size());
    }
    const QString target = path(QStringLiteral("z-vadné-%1.fdb").arg(QString::fromLatin1(QTest::currentDataTag())));
    // replace is true, so the failure must come from the backup itself and not from an existing
    // target.
    QVERIFY_THROWS_EXCEPTION(FbError, m_services.restore(backup, target, true));
}

void TstServices::backupOfMissingDatabaseFails()
{
    QVERIFY_THROWS_EXCEPTION(FbError, m_services.backup(path(QStringLiteral("není.fdb")), path(QStringLiteral("není.fbk"))));
}

void TstServices::backupIsPrivateAndAFailureKeepsTheOldOne()
{
    // Even with a umask that lets everyone read new files, the rows stay the owner's.
    const mode_t previousMask = ::umask(0);
    const QString backup = path(QStringLiteral("soukromá.fbk"));
    m_services.backup(m_source, backup);
    ::umask(previousMask);
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(backup).constData(), &status), 0);
    // No permission bits for others may be set. Group bits are not checked.
    QCOMPARE(status.st_mode & 0007, 0u);
    // The owner must still be able to read and write the backup.
    QCOMPARE(status.st_mode & 0600, 0600u);

    // A backup that fails leaves the previous one whole and no file of its own.
    QFile file(backup);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray previous = file.readAll();
    file.close();
    // Hidden files are included, so a temporary file left by the failed backup would change this
    // list.
    const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The source does not exist but the target does, so the failure happens with an older backup
    // already in place.
    QVERIFY_THROWS_EXCEPTION(FbError, m_services.backup(path(QStringLiteral("není.fdb")), backup));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), files);
}

void TstServices::usersRoundTrip()
{
    // A fresh database of our own serves as the security database; adding the first user
    // creates its tables.
    const QString securityDatabase = path(QStringLiteral("bezpečnost.fdb"));
    // Created empty with page size 4096 and UTF8 as the character set.
    FbDatabase().createDatabase(local(securityDatabase), 4096, QStringLiteral("UTF8"), QString());
    FbServices services(embeddedServices(securityDatabase));
    // Passwords are never readable; the stored verifier shows whether one changed.
    const auto verifier = [&] {
        FbDatabase database;
        database.connect(local(securityDatabase));
        return database.selectValue(QStringLiteral("select PLG$VERIFIER from PLG$SRP where PLG$USER_NAME = 'NOVAK'"));
    };

    // A fresh security database has no users yet.
    QVERIFY(services.users().isEmpty());

    // Fields in order: name, first name, middle name (left empty) and last name.
    FbServices::User user{QStringLiteral("NOVAK"), QStringLiteral("Jiří"), QString(), QStringLiteral("Dvořák")};
    services.addUser(user, QStringLiteral("tajné"));
    std::optional<FbServices::User> listed = findUser(services, QStringLiteral("NOVAK"));
    QVERIFY(listed);
    QCOMPARE(listed->firstName, QStringLiteral("Jiří"));
    QCOMPARE(listed->lastName, QStringLiteral("Dvořák"));
    QVERIFY(!listed->admin);
    // Adding a name that already exists must throw, even with a different password.
    QVERIFY_THROWS_EXCEPTION(FbError, services.addUser(user, QStringLiteral("jiné")));

    const QVariant firstVerifier = verifier();
    QVERIFY(firstVerifier.isValid());
    user.firstName.clear();
    user.middleName = QStringLiteral("Ř.");
    user.admin = true;
    // An empty password leaves the password alone while the other fields are updated. The cleared
    // first name is stored as empty, not skipped.
    services.modifyUser(user, QString());
    listed = findUser(services, QStringLiteral("NOVAK"));
    QVERIFY(listed);
    QCOMPARE(listed->firstName, QString());
    QCOMPARE(listed->middleName, QStringLiteral("Ř."));
    QCOMPARE(listed->lastName, QStringLiteral("Dvořák"));
    QVERIFY(listed->admin);
    // The verifier is unchanged, which shows the empty password did not reset it.
    QCOMPARE(verifier(), firstVerifier);
    services.modifyUser(user, QStringLiteral("nové heslo"));
    QVERIFY(verifier() != firstVerifier);

    services.deleteUser(QStringLiteral("NOVAK"));
    QVERIFY(!findUser(services, QStringLiteral("NOVAK")));
    // Deleting a user that no longer exists must throw.
    QVERIFY_THROWS_EXCEPTION(FbError, services.deleteUser(QStringLiteral("NOVAK")));
    // Modifying a user that does not exist must throw, even without a password.
    QVERIFY_THROWS_EXCEPTION(FbError, services.modifyUser(user, QString()));
}

void TstServices::longUserListArrivesWhole()
{
    // More users than one answer of the service holds, so that entries split between answers.
    const QString securityDatabase = path(QStringLiteral("mnoho.fdb"));
    FbConnectParams params = local(path(QStringLiteral("pro-uzivatele.fdb")));
    // Points the new database at mnoho.fdb as its security database, so the create user statements
    // below store users there.
    params.extraConfig = QStringLiteral("SecurityDatabase = ") + securityDatabase;
    // The security database must exist before the database that names it is created.
    FbDatabase().createDatabase(local(securityDatabase), 4096, QStringLiteral("UTF8"), QString());
    {
        FbDatabase database;
        database.createDatabase(params);
        // Creates 500 users named with a 23-character prefix plus the loop number. Each gets a
        // last name ending in the same number, so the list is long enough to arrive in several
        // answers.
        database.executeImmediate(QStringLiteral("execute block as declare i integer = 0; begin while (i < 500) do begin "
                                                 "execute statement 'create user RIDIC_S_DLOUHYM_JMENEM_' || i "
                                                 "|| ' password ''x'' lastname ''Příjmení řidiče číslo ' || i || ''''; "
                                                 "i = i + 1; end end"));
    }

    FbServices services(embeddedServices(securityDatabase));
    const QList<FbServices::User> users = services.users();
    // Exactly 500, so no entry is lost or duplicated where two answers meet.
    QCOMPARE(users.size(), 500);
    for (const FbServices::User& user : users)
        QCOMPARE(user.lastName, QStringLiteral("Příjmení řidiče číslo ") + user.name.mid(23));
}

QTEST_GUILESS_MAIN(TstServices)
#include "tst_services.moc"
