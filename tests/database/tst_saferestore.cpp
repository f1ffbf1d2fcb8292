// A restore from a damaged backup, over a database with rows and into a new
// file: the target stays as it was, no half-restored file is left, and the user
// is told.

#include "app/database/DatabaseTools.h"
#include "app/database/TaDBCreateForm.h"
#include "framework/settings/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

using namespace kvoro;

namespace {

int modeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Every file of a folder with its content's hash: whatever a restore leaves
// behind or changes shows up as a difference.
QStringList folderState(const QString& folder)
{
    QStringList state;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        state << entry.fileName() + QLatin1Char(' ')
                     + QString::fromLatin1(QCryptographicHash::hash(readAll(entry.filePath()), QCryptographicHash::Sha256).toHex());
    return state;
}

// The damage a backup file suffers on its way: cut off half-way, or a run of
// bytes inverted in the middle of the rows.
QByteArray damaged(const QByteArray& backup, const QString& kind)
{
    if (kind == QLatin1String("truncated"))
        return backup.left(backup.size() / 2);
    // The bytes flipped lie among the rows (the companies' notes, a run of 'ž' in WIN1250): damage
    // in the metadata part could fall on a text that is restored as it is, and that part grows
    // with every relation the schema gains.
    QByteArray flipped = backup;
    const QByteArray noteRun(64, char(0x9e));
    const qsizetype first = backup.indexOf(noteRun);
    const qsizetype last = backup.lastIndexOf(noteRun);
    const qsizetype from = first >= 0 && last > first ? (first + last) / 2 : backup.size() * 3 / 5;
    for (qsizetype i = from; i < from + 512 && i < flipped.size(); ++i)
        flipped[i] = char(~flipped[i]);
    return flipped;
}

} // namespace

class TstSafeRestore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void damagedBackupLeavesTargetAlone_data();
    void damagedBackupLeavesTargetAlone();
    void newDatabaseFromDamagedShippedBackup_data();
    void newDatabaseFromDamagedShippedBackup();
    void goodBackupReplacesTarget();

private:
    QString dataFolder() const { return m_folder->filePath(QStringLiteral("data")); }

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    QTemporaryDir m_backups;
    QByteArray m_goodBackup;
};

void TstSafeRestore::initTestCase()
{
    // A backup with some weight in rows, so that damage in its middle hits data.
    test::TestProgramFolder folder;
    const QString source = test::freshDatabase(folder.path());
    {
        FbDatabase db;
        db.connect(test::embeddedParams(source));
        db.executeImmediate(QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) "
                                           "values (3, '0300', 'ČSOB')"));
        db.executeImmediate(QStringLiteral("execute block as declare i integer = 2; begin while (i <= 300) do "
                                           "begin "
                                           "insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, ID_BANKY, "
                                           "POZNAMKA) values (:i, :i, 'Přepravce ' || :i, 3, "
                                           "'Poznámka ' || :i || lpad('', 500, 'ž')); i = i + 1; end end"));
    }
    test::TestDialogs dialogs;
    const QString backup = m_backups.filePath(QStringLiteral("dobra.fbk"));
    QVERIFY(Backup_DB(source, backup, QStringLiteral("SYSDBA"), QString()));
    m_goodBackup = readAll(backup);
    QVERIFY(m_goodBackup.size() > 100 * 1024);
}

void TstSafeRestore::init()
{
    m_folder = std::make_unique<test::TestProgramFolder>();
    m_dialogs = std::make_unique<test::TestDialogs>();
    QVERIFY(QDir().mkpath(dataFolder()));
}

void TstSafeRestore::cleanup()
{
    m_dialogs.reset();
    m_folder.reset();
}

void TstSafeRestore::damagedBackupLeavesTargetAlone_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("replace");
    for (const char* damage : {"truncated", "flipped"}) {
        QTest::addRow("%s over a database", damage) << QString::fromLatin1(damage) << true;
        QTest::addRow("%s into a new file", damage) << QString::fromLatin1(damage) << false;
    }
}

void TstSafeRestore::damagedBackupLeavesTargetAlone()
{
    QFETCH(QString, damage);
    QFETCH(bool, replace);

    const QString backup = m_folder->filePath(QStringLiteral("poskozena.fbk"));
    writeAll(backup, damaged(m_goodBackup, damage));
    const QString target = QDir(dataFolder()).filePath(QStringLiteral("Kvoro.fdb"));
    if (replace) {
        test::freshDatabase(dataFolder());
        FbDatabase db;
        db.connect(test::embeddedParams(target));
        db.executeImmediate(QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) "
                                           "values (7, '0700', 'Zůstane')"));
    }
    const QStringList before = folderState(dataFolder());
    QCOMPARE(before.size(), replace ? 1 : 0);

    QVERIFY(!Restore_DB(backup, target, QStringLiteral("SYSDBA"), QString(), {}, replace));
    QVERIFY2(m_dialogs->showed(QStringLiteral("Nelze provést obnovení databáze.")),
             qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    QCOMPARE(folderState(dataFolder()), before);
    if (replace) {
        FbDatabase db;
        db.connect(test::embeddedParams(target));
        QCOMPARE(db.selectValue(QStringLiteral("select NAZEV_BANKY from ALL_BANKY where ID = 7")).toString(), QStringLiteral("Zůstane"));
    }
}

void TstSafeRestore::newDatabaseFromDamagedShippedBackup_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a database") << true;
}

void TstSafeRestore::newDatabaseFromDamagedShippedBackup()
{
    QFETCH(bool, existing);

    // The shipped empty database itself arrived damaged.
    const QByteArray shipped = readAll(test::shippedBackup());
    const QString shippedCopy = m_folder->filePath(shippedBackupName());
    writeAll(shippedCopy, shipped.left(shipped.size() / 2));
    const QString target = QDir(dataFolder()).filePath(QStringLiteral("Kvoro.fdb"));
    if (existing)
        test::freshDatabase(dataFolder());
    const QStringList before = folderState(dataFolder());

    IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
    TaDBCreateForm form(ini, m_folder->path());
    form.show();
    QTRY_COMPARE(form.backupFile(), shippedCopy);
    form.findChild<QLineEdit*>(QStringLiteral("edDatabaze"))->setText(target);
    if (existing)
        m_dialogs->queueAnswer(BtnYes);
    QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("btnVytvorit")), Qt::LeftButton);

    QVERIFY2(m_dialogs->showed(QStringLiteral("Nelze provést obnovení databáze.")),
             qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    QVERIFY(!m_dialogs->showed(QStringLiteral("Vytváření databáze bylo dokončeno.")));
    QVERIFY(form.isVisible());
    QCOMPARE(folderState(dataFolder()), before);
    QVERIFY(!ini.sectionExists(QStringLiteral("ServerCesta")));
}

void TstSafeRestore::goodBackupReplacesTarget()
{
    // The working copy takes the target's place and its rights, and nothing else
    // stays behind.
    const QString target = test::freshDatabase(dataFolder());
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString backup = m_folder->filePath(QStringLiteral("dobra.fbk"));
    writeAll(backup, m_goodBackup);

    QVERIFY(Restore_DB(backup, target, QStringLiteral("SYSDBA"), QString(), {}, true));
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Kvoro.fdb")});
    QCOMPARE(modeOf(target), 0600);
    FbDatabase db;
    db.connect(test::embeddedParams(target));
    QCOMPARE(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), 300);
}

KVORO_GUI_TEST_MAIN(TstSafeRestore)
#include "tst_saferestore.moc"
