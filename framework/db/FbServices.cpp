#include "framework/db/FbServices.h"

#include "framework/db/FbCall.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace Firebird;

namespace kvoro {

namespace {

FbError unexpectedAnswer()
{
    return FbError(QStringLiteral("Neočekávaná odpověď služby databázového serveru."));
}

struct XpbGuard
{
    IXpbBuilder* builder;
    ~XpbGuard() { builder->dispose(); }
};

// A walk over a service answer; a malformed one throws instead of reading past its end.
class Reader
{
public:
    Reader(const unsigned char* data, size_t size) : m_p(data), m_end(data + size) {}

    bool exhausted() const { return m_p >= m_end; }
    // The end of an info answer: its terminator or its buffer.
    bool atInfoEnd() const { return exhausted() || *m_p == isc_info_end; }
    unsigned char tag()
    {
        need(1);
        return *m_p++;
    }
    unsigned length()
    {
        need(2);
        const unsigned value = unsigned(m_p[0]) | unsigned(m_p[1]) << 8;
        m_p += 2;
        return value;
    }
    qint32 int32()
    {
        need(4);
        const quint32 value = quint32(m_p[0]) | quint32(m_p[1]) << 8 | quint32(m_p[2]) << 16 | quint32(m_p[3]) << 24;
        m_p += 4;
        return qint32(value);
    }
    QByteArray bytes(unsigned count)
    {
        need(count);
        QByteArray result(reinterpret_cast<const char*>(m_p), qsizetype(count));
        m_p += count;
        return result;
    }
    QString text() { return QString::fromUtf8(bytes(length())); }

private:
    void need(size_t count) const
    {
        if (size_t(m_end - m_p) < count)
            throw unexpectedAnswer();
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
};

// One attachment to the service manager for the duration of one action.
class ServiceSession
{
public:
    ServiceSession(ThrowStatusWrapper& status, const FbServiceParams& params) : m_status(status)
    {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        XpbGuard guard{spb};
        if (!params.user.isEmpty())
            spb->insertString(&status, isc_spb_user_name, params.user.toUtf8().constData());
        if (!params.password.isEmpty())
            spb->insertString(&status, isc_spb_password, params.password.toUtf8().constData());
        if (!params.extraConfig.isEmpty())
            spb->insertString(&status, isc_spb_config, params.extraConfig.toUtf8().constData());
        // The paths of the action block are UTF-8, like the file names of our attachments.
        spb->insertTag(&status, isc_spb_utf8_filename);

        IProvider* provider = fb::master()->getDispatcher();
        struct Release
        {
            IProvider* p;
            ~Release() { p->release(); }
        } releaseProvider{provider};
        const QByteArray name = FbServices::serviceName(params.server).toUtf8();
        m_service = provider->attachServiceManager(&status, name.constData(), spb->getBufferLength(&status), spb->getBuffer(&status));
    }

    ~ServiceSession()
    {
        // Runs while an error unwinds too, so its own failure must not throw; the handle is
        // released either way.
        IStatus* raw = fb::master()->getStatus();
        CheckStatusWrapper status(raw);
        m_service->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            m_service->release();
        raw->dispose();
    }

    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    template <typename Fill>
    void start(Fill&& fill)
    {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&m_status, IXpbBuilder::SPB_START, nullptr, 0);
        XpbGuard guard{spb};
        fill(spb);
        m_service->start(&m_status, spb->getBufferLength(&m_status), spb->getBuffer(&m_status));
    }

    // Passes the text output on line by line until the service ends, and feeds `input` to a
    // service that reads its standard input. A failed action reports its error through the
    // query, which then throws.
    void run(const FbServices::ProgressFn& progress, QIODevice* input = nullptr)
    {
        const unsigned char withInput[] = {isc_info_svc_stdin, isc_info_svc_line};
        const unsigned char outputOnly[] = {isc_info_svc_line};
        std::vector<unsigned char> send;
        for (;;) {
            if (input)
                query(send, withInput, sizeof withInput);
            else
                query(send, outputOnly, sizeof outputOnly);
            send.clear();
            bool finished = false;
            bool again = false;
            qint32 requested = 0;
            for (Reader r(m_buffer.data(), m_buffer.size()); !r.atInfoEnd();) {
                switch (r.tag()) {
                case isc_info_svc_line: {
                    const QString line = r.text();
                    if (line.isEmpty())
                        finished = true;
                    else if (progress)
                        progress(line.trimmed());
                    break;
                }
                case isc_info_svc_stdin:
                    requested = r.int32();
                    break;
                case isc_info_truncated:
                case isc_info_data_not_ready:
                case isc_info_svc_timeout:
                    again = true;
                    break;
                default:
                    throw unexpectedAnswer();
                }
            }
            if (requested > 0 && input) {
                // An empty block tells the service the input has ended.
                const QByteArray chunk = input->read(std::min<qint64>(requested, kMaxInputBlock));
                if (chunk.isEmpty() && !input->atEnd())
                    throw FbError(QStringLiteral("Chyba při čtení souboru zálohy: %1").arg(input->errorString()));
                send.reserve(size_t(chunk.size()) + 3);
                send.push_back(isc_info_svc_line);
                send.push_back(static_cast<unsigned char>(chunk.size() & 0xff));
                send.push_back(static_cast<unsigned char>(chunk.size() >> 8));
                send.insert(send.end(), chunk.begin(), chunk.end());
                continue;
            }
            if (finished && !again)
                return;
        }
    }

    // The binary user list of a display action, gathered until the service ends: one item may
    // be split between two answers.
    QByteArray readUsers()
    {
        const unsigned char items[] = {isc_info_svc_get_users};
        QByteArray data;
        for (;;) {
            query({}, items, sizeof items);
            bool finished = false;
            bool again = false;
            for (Reader r(m_buffer.data(), m_buffer.size()); !r.atInfoEnd();) {
                switch (r.tag()) {
                case isc_info_svc_get_users: {
                    const QByteArray chunk = r.bytes(r.length());
                    if (chunk.isEmpty())
                        finished = true;
                    data += chunk;
                    break;
                }
                case isc_info_truncated:
                case isc_info_data_not_ready:
                case isc_info_svc_timeout:
                    again = true;
                    break;
                default:
                    throw unexpectedAnswer();
                }
            }
            if (finished && !again)
                return data;
        }
    }

private:
    // A block of input travels with a 16-bit length inside a send buffer of 16-bit length.
    static constexpr qint64 kMaxInputBlock = 60000;

    void query(const std::vector<unsigned char>& send, const unsigned char* items, unsigned length)
    {
        m_buffer.assign(32 * 1024, isc_info_end);
        m_service->query(&m_status, unsigned(send.size()), send.empty() ? nullptr : send.data(), length, items, unsigned(m_buffer.size()),
                         m_buffer.data());
    }

    ThrowStatusWrapper& m_status;
    IService* m_service = nullptr;
    std::vector<unsigned char> m_buffer;
};

// The user actions take the security database from isc_spb_dbname of the action block. The
// configuration of the service attachment (isc_spb_config) and isc_spb_expected_db do not
// redirect them, at least in the embedded service manager.
void insertSecurityDatabase(ThrowStatusWrapper& status, IXpbBuilder* spb, const QString& path)
{
    if (!path.isEmpty())
        spb->insertString(&status, isc_spb_dbname, path.toUtf8().constData());
}

void insertUserFields(ThrowStatusWrapper& status, IXpbBuilder* spb, const FbServices::User& user, const QString& password)
{
    spb->insertString(&status, isc_spb_sec_username, user.name.toUtf8().constData());
    if (!password.isEmpty())
        spb->insertString(&status, isc_spb_sec_password, password.toUtf8().constData());
    spb->insertString(&status, isc_spb_sec_firstname, user.firstName.toUtf8().constData());
    spb->insertString(&status, isc_spb_sec_middlename, user.middleName.toUtf8().constData());
    spb->insertString(&status, isc_spb_sec_lastname, user.lastName.toUtf8().constData());
    spb->insertInt(&status, isc_spb_sec_admin, user.admin ? 1 : 0);
}

QList<FbServices::User> parseUsers(const QByteArray& data)
{
    QList<FbServices::User> users;
    Reader r(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    while (!r.exhausted()) {
        const unsigned char tag = r.tag();
        if (tag == isc_spb_sec_username) {
            users.append(FbServices::User{});
            users.last().name = r.text();
            continue;
        }
        if (users.isEmpty())
            throw unexpectedAnswer();
        FbServices::User& user = users.last();
        switch (tag) {
        case isc_spb_sec_firstname:
            user.firstName = r.text();
            break;
        case isc_spb_sec_middlename:
            user.middleName = r.text();
            break;
        case isc_spb_sec_lastname:
            user.lastName = r.text();
            break;
        case isc_spb_sec_admin:
            user.admin = r.int32() != 0;
            break;
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
            r.int32();
            break;
        case isc_spb_sec_groupname:
            r.text();
            break;
        default:
            throw unexpectedAnswer();
        }
    }
    return users;
}

FbConnectParams connectParams(const FbServiceParams& params, const QString& databasePath)
{
    FbConnectParams connect;
    connect.database = params.server.trimmed().isEmpty() ? databasePath : params.server.trimmed() + QLatin1Char(':') + databasePath;
    connect.user = params.user;
    connect.password = params.password;
    connect.extraConfig = params.extraConfig;
    return connect;
}

// A restore keeps the new database shut down until its very last step. Some failures end the
// restore without an error (a backup that ends early makes it ask for a next volume, and no
// one answers), so a database still shut down means the restore did not finish. `shownPath`
// is the name the user asked for, not the working copy's.
void checkRestoredDatabase(const FbServiceParams& params, const QString& databasePath, const QString& shownPath)
{
    const QString unfinished =
        QStringLiteral("Obnova databáze %1 nebyla dokončena, soubor zálohy je zřejmě neúplný nebo poškozený.").arg(shownPath);
    FbDatabase database;
    try {
        database.connect(connectParams(params, databasePath));
        if (database.selectValue(QStringLiteral("select mon$shutdown_mode from mon$database")).toInt() == 0)
            return;
    } catch (const FbError& error) {
        throw FbError(unfinished + QLatin1Char('\n') + error.text(), error.sqlCode(), error.gdsCode());
    }
    throw FbError(unfinished);
}

// A name beside `path` (same folder, so a rename is a move within one file system) that no
// file has yet, for a restore that must not touch `path` until it has succeeded.
QString workingCopyName(const QString& path, bool local, const QString& kind)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    for (;;) {
        const QString candidate =
            QStringLiteral("%1.%2.%3-%4").arg(folder, name, kind, QString::number(QRandomGenerator::global()->generate64(), 36));
        if (!local || !QFileInfo::exists(candidate))
            return candidate;
    }
}

// Deletes a database file the engine may not open any more (a restore that broke off leaves it
// shut down): the engine's drop when it can attach, else, for a local file, the file itself.
// False when the file is still there.
bool dropDatabaseFile(const FbServiceParams& params, const QString& databasePath, bool local)
{
    long lastError = 0;
    const auto drop = [&] {
        try {
            fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
                const FbConnectParams connect = connectParams(params, databasePath);
                IXpbBuilder* dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
                XpbGuard guard{dpb};
                if (!connect.user.isEmpty())
                    dpb->insertString(&status, isc_dpb_user_name, connect.user.toUtf8().constData());
                if (!connect.password.isEmpty())
                    dpb->insertString(&status, isc_dpb_password, connect.password.toUtf8().constData());
                if (!connect.extraConfig.isEmpty())
                    dpb->insertString(&status, isc_dpb_config, connect.extraConfig.toUtf8().constData());
                dpb->insertTag(&status, isc_dpb_utf8_filename);
                IProvider* provider = fb::master()->getDispatcher();
                struct Release
                {
                    IProvider* p;
                    ~Release() { p->release(); }
                } releaseProvider{provider};
                IAttachment* attachment = provider->attachDatabase(&status, connect.database.toUtf8().constData(),
                                                                   dpb->getBufferLength(&status), dpb->getBuffer(&status));
                try {
                    attachment->dropDatabase(&status);
                } catch (...) {
                    attachment->release();
                    throw;
                }
            });
            return true;
        } catch (const FbError& error) {
            lastError = error.gdsCode();
            return false;
        }
    };
    if (local)
        return !QFileInfo::exists(databasePath) || QFile::remove(databasePath) || !QFileInfo::exists(databasePath);
    // A server's file is reached only through the engine. The server reports a broken-off
    // restore before it has quite let go of the file, so the file is asked for again for a
    // few seconds. A file the restore left shut down stays: asked to bring such a file online,
    // the server can fail as a whole, and with it every workstation's work.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (drop() || lastError == isc_io_error)
            return true;
        if (lastError == isc_shutdown || waited.hasExpired(3000))
            return false;
        QThread::msleep(100);
    }
}

} // namespace

FbServices::FbServices(FbServiceParams params) : m_params(std::move(params))
{
}

QString FbServices::serviceName(const QString& server)
{
    const QString host = server.trimmed();
    return host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr");
}

void FbServices::startEngine()
{
    try {
        fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { ServiceSession session(status, FbServiceParams{}); });
    } catch (const FbError&) {
    }
}

void FbServices::backup(const QString& databasePath, const QString& backupFile, const ProgressFn& progress)
{
    const auto run = [&](const QString& file) {
        fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
            ServiceSession session(status, m_params);
            session.start([&](IXpbBuilder* spb) {
                spb->insertTag(&status, isc_action_svc_backup);
                spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
                spb->insertString(&status, isc_spb_bkp_file, file.toUtf8().constData());
                spb->insertTag(&status, isc_spb_verbose);
            });
            session.run(progress);
        });
    };
    // A server writes its files with its own rights; nothing of them is in the client's hands.
    if (!m_params.server.trimmed().isEmpty()) {
        run(backupFile);
        return;
    }
    // A backup holds every row of the database, so it gets the database file's privacy: the
    // file exists with owner and group rights only before the engine writes a byte into it.
    // It is written beside the old backup, which a failed run therefore leaves whole.
    const QString workingCopy = workingCopyName(backupFile, true, QStringLiteral("zaloha"));
    {
        QFile file(workingCopy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup))
            throw FbError(QStringLiteral("Soubor zálohy %1 nelze vytvořit: %2").arg(backupFile, file.errorString()));
    }
    try {
        run(workingCopy);
        if (::rename(QFile::encodeName(workingCopy).constData(), QFile::encodeName(backupFile).constData()) != 0)
            throw FbError(
                QStringLiteral("Soubor zálohy %1 nelze zapsat: %2").arg(backupFile, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        QFile::remove(workingCopy);
        throw;
    }
}

void FbServices::restoreInto(const QString& backupFile, const QString& databasePath, bool replace, const ProgressFn& progress, int pageSize,
                             int pageBuffers)
{
    // The embedded engine restores inside this process, where a backup that ends early would
    // make it ask the terminal for the next volume and wait. Fed through the service's input
    // instead, such a backup fails with an error. A server reads the file itself.
    const bool local = m_params.server.trimmed().isEmpty();
    QFile input(backupFile);
    if (local && !input.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("Soubor zálohy %1 nelze otevřít: %2").arg(backupFile, input.errorString()));

    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_restore);
            spb->insertString(&status, isc_spb_bkp_file, local ? "stdin" : backupFile.toUtf8().constData());
            spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
            spb->insertInt(&status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
            if (pageSize > 0)
                spb->insertInt(&status, isc_spb_res_page_size, pageSize);
            if (pageBuffers > 0)
                spb->insertInt(&status, isc_spb_res_buffers, pageBuffers);
            spb->insertTag(&status, isc_spb_verbose);
        });
        session.run(progress, local ? &input : nullptr);
    });
}

void FbServices::restore(const QString& backupFile, const QString& databasePath, bool replace, const ProgressFn& progress, int pageSize,
                         int pageBuffers)
{
    // A backup can turn out damaged anywhere up to its last byte, and a restore writing over
    // the target would by then have destroyed it. So the restore goes into a working copy
    // beside the target, which takes the target's place only once it has been attached.
    const bool local = m_params.server.trimmed().isEmpty();
    if (local && !replace && QFileInfo::exists(databasePath))
        throw FbError(QStringLiteral("Soubor databáze %1 již existuje.").arg(databasePath));
    const QString workingCopy = workingCopyName(databasePath, local, QStringLiteral("obnova"));
    try {
        restoreInto(backupFile, workingCopy, false, progress, pageSize, pageBuffers);
        checkRestoredDatabase(m_params, workingCopy, databasePath);
    } catch (const FbError& error) {
        if (!dropDatabaseFile(m_params, workingCopy, local))
            throw FbError(
                error.kind(),
                error.text()
                    + QStringLiteral(
                          "\nZkušební soubor obnovy %1 zůstal na serveru; databáze %2 zůstala beze změny, soubor je třeba odstranit ručně.")
                          .arg(workingCopy, databasePath),
                error.sqlCode(), error.gdsCode());
        throw;
    } catch (...) {
        dropDatabaseFile(m_params, workingCopy, local);
        throw;
    }
    if (local) {
        try {
            moveIntoPlace(workingCopy, databasePath, replace);
        } catch (...) {
            dropDatabaseFile(m_params, workingCopy, local);
            throw;
        }
        return;
    }
    // The client cannot move a server's files. The trial has proved the backup whole, so the
    // restore over the target now fails only for want of room or rights on the server.
    if (!dropDatabaseFile(m_params, workingCopy, local))
        throw FbError(QStringLiteral("Zkušební obnovu %1 na serveru nelze odstranit; databáze %2 zůstala beze změny.")
                          .arg(workingCopy, databasePath));
    restoreInto(backupFile, databasePath, replace, progress, pageSize, pageBuffers);
    checkRestoredDatabase(m_params, databasePath, databasePath);
}

void FbServices::moveIntoPlace(const QString& workingCopy, const QString& databasePath, bool replace)
{
    const QString cannotMove = QStringLiteral("Obnovenou databázi nelze přesunout na místo %1: %2");
    if (!replace || !QFileInfo::exists(databasePath)) {
        // Never over a file that appeared meanwhile.
        QFile copy(workingCopy);
        if (!copy.rename(databasePath))
            throw FbError(cannotMove.arg(databasePath, copy.errorString()));
        return;
    }
    // The engine would not replace a database someone works in; neither does the move. The
    // attachment that asks holds the file until it has been swapped: another process of the
    // embedded engine cannot open it meanwhile.
    FbDatabase old;
    try {
        old.connect(connectParams(m_params, databasePath));
    } catch (const FbError& error) {
        // A file that is no database at all may go; anything else (in use elsewhere, no rights)
        // keeps it.
        if (error.gdsCode() != isc_bad_db_format)
            throw FbError(QStringLiteral("Databázi %1 nelze nahradit.\n%2").arg(databasePath, error.text()), error.sqlCode(),
                          error.gdsCode());
    }
    if (old.isConnected()
        && old
                   .selectValue(QStringLiteral(
                       "select count(*) from mon$attachments where mon$attachment_id <> current_connection and mon$system_flag = 0"))
                   .toInt()
               > 0)
        throw FbError(QStringLiteral("Databáze %1 je právě používána, obnovou ze zálohy ji nelze nahradit.").arg(databasePath));
    // The new file takes over the old one's access rights.
    QFile::setPermissions(workingCopy, QFileInfo(databasePath).permissions());
    if (::rename(QFile::encodeName(workingCopy).constData(), QFile::encodeName(databasePath).constData()) != 0)
        throw FbError(cannotMove.arg(databasePath, QString::fromLocal8Bit(std::strerror(errno))));
}

QList<FbServices::User> FbServices::users()
{
    QByteArray data;
    try {
        fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
            ServiceSession session(status, m_params);
            session.start([&](IXpbBuilder* spb) {
                // The _adm form also tells who holds the admin role.
                spb->insertTag(&status, isc_action_svc_display_user_adm);
                insertSecurityDatabase(status, spb, m_params.securityDatabase);
            });
            data = session.readUsers();
        });
    } catch (const FbError& error) {
        // A new security database gets its user tables with its first user.
        if (error.gdsCode() == isc_missing_data_structures)
            return {};
        throw;
    }
    return parseUsers(data);
}

namespace {

// One user-administration action against the security database; `fields` adds what the action
// names.
void runUserAction(const FbServiceParams& params, unsigned char action,
                   const std::function<void(ThrowStatusWrapper&, IXpbBuilder*)>& fields)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, action);
            insertSecurityDatabase(status, spb, params.securityDatabase);
            fields(status, spb);
        });
        session.run({});
    });
}

} // namespace

QString FbServices::normalizedUserName(const QString& name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty() || upper.size() > 31 || upper.at(0) < QLatin1Char('A') || upper.at(0) > QLatin1Char('Z'))
        return {};
    for (const QChar c : upper) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                           || c == QLatin1Char('_') || c == QLatin1Char('$');
        if (!plain)
            return {};
    }
    return upper;
}

namespace {

QString checkedUserName(const QString& name)
{
    const QString normalized = FbServices::normalizedUserName(name);
    if (normalized.isEmpty())
        throw FbError(QStringLiteral("Neplatné uživatelské jméno."));
    return normalized;
}

bool listed(const QList<FbServices::User>& users, const QString& name)
{
    return std::any_of(users.cbegin(), users.cend(), [&](const FbServices::User& user) { return user.name == name; });
}

} // namespace

void FbServices::addUser(const User& user, const QString& password)
{
    User checked = user;
    checked.name = checkedUserName(user.name);
    runUserAction(m_params, isc_action_svc_add_user,
                  [&](ThrowStatusWrapper& status, IXpbBuilder* spb) { insertUserFields(status, spb, checked, password); });
    if (!listed(users(), checked.name))
        throw FbError(QStringLiteral("Uživatel %1 nebyl vytvořen.").arg(checked.name));
}

void FbServices::modifyUser(const User& user, const QString& password)
{
    User checked = user;
    checked.name = checkedUserName(user.name);
    runUserAction(m_params, isc_action_svc_modify_user,
                  [&](ThrowStatusWrapper& status, IXpbBuilder* spb) { insertUserFields(status, spb, checked, password); });
    if (!listed(users(), checked.name))
        throw FbError(QStringLiteral("Uživatel %1 neexistuje.").arg(checked.name));
}

void FbServices::deleteUser(const QString& name)
{
    const QString checked = checkedUserName(name);
    runUserAction(m_params, isc_action_svc_delete_user, [&](ThrowStatusWrapper& status, IXpbBuilder* spb) {
        spb->insertString(&status, isc_spb_sec_username, checked.toUtf8().constData());
    });
    if (listed(users(), checked))
        throw FbError(QStringLiteral("Uživatel %1 nebyl smazán.").arg(checked));
}

} // namespace kvoro

namespace kvoro {

void FbServices::setForcedWrites(const QString& databasePath, bool on)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_properties);
            spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
            // A one-byte value: the write mode.
            const unsigned char mode = on ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async;
            spb->insertBytes(&status, isc_spb_prp_write_mode, &mode, 1);
        });
        session.run({});
    });
}

} // namespace kvoro
