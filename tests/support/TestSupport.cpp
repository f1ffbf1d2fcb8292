/*
 * Process-wide helpers for tests. TestProgramFolder points KVORO_HOME at a temporary folder and
 * restores the old value on destruction. freshDatabase restores the shipped backup with gbak once
 * into a static template, then copies that file for each call. TestDialogs installs itself as the
 * DialogService instance and looks up recorded dialogs by the start of their message.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace kvoro::test {

TestProgramFolder::TestProgramFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary program folder");
    // An empty previous value is treated as unset, so the destructor removes the variable in that
    // case.
    m_previousHome = qgetenv("KVORO_HOME");
    qputenv("KVORO_HOME", m_dir.path().toUtf8());
}

TestProgramFolder::~TestProgramFolder()
{
    if (m_previousHome.isEmpty())
        qunsetenv("KVORO_HOME");
    else
        qputenv("KVORO_HOME", m_previousHome);
}

QString shippedBackup()
{
    return QStringLiteral(KVORO_TEST_FBK);
}

namespace {

QString restoredTemplate()
{
    // Statics keep the template for the whole process. path stays empty until a restore succeeds,
    // so a failed restore is attempted again on the next call.
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the database template");
    const QString target = dir.filePath(QStringLiteral("template.fdb"));
    QProcess gbak;
    gbak.start(QStringLiteral(KVORO_GBAK),
               {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), shippedBackup(), target});
    // Waits up to two minutes; a timeout or a non-zero exit throws with gbak's error and standard
    // output.
    if (!gbak.waitForFinished(120000) || gbak.exitCode() != 0)
        throw std::runtime_error(
            QByteArray("restore of the shipped backup failed: " + gbak.readAllStandardError() + gbak.readAllStandardOutput())
                .toStdString());
    path = target;
    return path;
}

} // namespace

QString freshDatabase(const QString& folder, const QString& fileName)
{
    const QString target = QDir(folder).filePath(fileName);
    // QFile::copy does not overwrite, so an old file of that name is removed first.
    QFile::remove(target);
    if (!QFile::copy(restoredTemplate(), target))
        throw std::runtime_error("cannot copy the database template");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return target;
}

FbConnectParams embeddedParams(const QString& path, const QString& user)
{
    FbConnectParams params;
    params.database = path;
    params.user = user;
    return params;
}

TestDialogs::TestDialogs()
{
    DialogService::setInstance(this);
}

TestDialogs::~TestDialogs()
{
    // After this, no dialog service is installed.
    DialogService::setInstance(nullptr);
}

bool TestDialogs::showed(const QString& messageStart) const
{
    for (const ShownDialog& dialog : shown()) {
        if (dialog.message.startsWith(messageStart))
            return true;
    }
    return false;
}

} // namespace kvoro::test
