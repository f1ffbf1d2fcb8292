#include "framework/db/FbServices.h"

#include "framework/db/FbCall.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <utility>
#include <vector>

using namespace Firebird;

namespace kvoro {

namespace {

struct XpbGuard
{
    IXpbBuilder* builder;
    ~XpbGuard() { builder->dispose(); }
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
        // Without it the strings of the action block are taken in the system code page, and a
        // path with Czech letters would not survive under a non-UTF-8 locale.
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
        // Runs during unwinding too, so its own failure must not throw: the handle is released
        // in any case.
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

    // Reads the text output line by line until the service ends. A failed action reports its
    // error through the query, which then throws.
    void readLines(const FbServices::ProgressFn& progress)
    {
        const unsigned char items[] = {isc_info_svc_line};
        for (;;) {
            query(items, sizeof items);
            bool finished = false;
            bool again = false;
            for (Reader r(m_buffer); !r.atEnd();) {
                switch (r.tag()) {
                case isc_info_svc_line: {
                    const QByteArray line = r.bytes(r.length());
                    if (line.isEmpty())
                        finished = true;
                    else if (progress)
                        progress(QString::fromUtf8(line).trimmed());
                    break;
                }
                case isc_info_truncated:
                case isc_info_data_not_ready:
                case isc_info_svc_timeout:
                    again = true;
                    break;
                default:
                    throw unexpected();
                }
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
            query(items, sizeof items);
            bool finished = false;
            bool again = false;
            for (Reader r(m_buffer); !r.atEnd();) {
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
                    throw unexpected();
                }
            }
            if (finished && !again)
                return data;
        }
    }

    // A walk over an answer; a malformed one throws instead of reading past its end.
    class Reader
    {
    public:
        explicit Reader(const std::vector<unsigned char>& buffer) : m_p(buffer.data()), m_end(buffer.data() + buffer.size()) {}
        Reader(const char* data, qsizetype size)
            : m_p(reinterpret_cast<const unsigned char*>(data)), m_end(reinterpret_cast<const unsigned char*>(data) + size)
        {
        }
        bool atEnd() const { return m_p >= m_end || *m_p == isc_info_end; }
        bool exhausted() const { return m_p >= m_end; }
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

    private:
        void need(size_t count) const
        {
            if (size_t(m_end - m_p) < count)
                throw unexpected();
        }
        const unsigned char* m_p;
        const unsigned char* m_end;
    };

    static FbError unexpected() { return FbError(QStringLiteral("Neočekávaná odpověď služby databázového serveru.")); }

private:
    void query(const unsigned char* items, unsigned length)
    {
        m_buffer.assign(32 * 1024, isc_info_end);
        m_service->query(&m_status, 0, nullptr, length, items, unsigned(m_buffer.size()), m_buffer.data());
    }

    ThrowStatusWrapper& m_status;
    IService* m_service = nullptr;
    std::vector<unsigned char> m_buffer;
};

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
    ServiceSession::Reader r(data.constData(), data.size());
    auto text = [&r] { return QString::fromUtf8(r.bytes(r.length())); };
    while (!r.exhausted()) {
        const unsigned char tag = r.tag();
        if (tag == isc_spb_sec_username) {
            users.append(FbServices::User{});
            users.last().name = text();
            continue;
        }
        if (users.isEmpty())
            throw ServiceSession::unexpected();
        FbServices::User& user = users.last();
        switch (tag) {
        case isc_spb_sec_firstname:
            user.firstName = text();
            break;
        case isc_spb_sec_middlename:
            user.middleName = text();
            break;
        case isc_spb_sec_lastname:
            user.lastName = text();
            break;
        case isc_spb_sec_admin:
            user.admin = r.int32() != 0;
            break;
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
            r.int32();
            break;
        case isc_spb_sec_groupname:
            text();
            break;
        default:
            throw ServiceSession::unexpected();
        }
    }
    return users;
}

} // namespace

FbServices::FbServices(FbServiceParams params) : m_params(std::move(params)) {}

QString FbServices::serviceName(const QString& server)
{
    const QString host = server.trimmed();
    return host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr");
}

void FbServices::backup(const QString& databasePath, const QString& backupFile, const ProgressFn& progress)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_backup);
            spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
            spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
            spb->insertTag(&status, isc_spb_verbose);
        });
        session.readLines(progress);
    });
}

void FbServices::restore(const QString& backupFile, const QString& databasePath, bool replace, const ProgressFn& progress, int pageSize,
                         int pageBuffers)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_restore);
            spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
            spb->insertString(&status, isc_spb_dbname, databasePath.toUtf8().constData());
            spb->insertInt(&status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
            if (pageSize > 0)
                spb->insertInt(&status, isc_spb_res_page_size, pageSize);
            if (pageBuffers > 0)
                spb->insertInt(&status, isc_spb_res_buffers, pageBuffers);
            spb->insertTag(&status, isc_spb_verbose);
        });
        session.readLines(progress);
    });
}

QList<FbServices::User> FbServices::users()
{
    QByteArray data;
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        // The _adm form also tells who holds the admin role.
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_display_user_adm);
            insertSecurityDatabase(status, spb, m_params.securityDatabase);
        });
        data = session.readUsers();
    });
    return parseUsers(data);
}

void FbServices::addUser(const User& user, const QString& password)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_add_user);
            insertSecurityDatabase(status, spb, m_params.securityDatabase);
            insertUserFields(status, spb, user, password);
        });
        session.readLines({});
    });
}

void FbServices::modifyUser(const User& user, const QString& password)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_modify_user);
            insertSecurityDatabase(status, spb, m_params.securityDatabase);
            insertUserFields(status, spb, user, password);
        });
        session.readLines({});
    });
}

void FbServices::deleteUser(const QString& name)
{
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        ServiceSession session(status, m_params);
        session.start([&](IXpbBuilder* spb) {
            spb->insertTag(&status, isc_action_svc_delete_user);
            insertSecurityDatabase(status, spb, m_params.securityDatabase);
            spb->insertString(&status, isc_spb_sec_username, name.toUtf8().constData());
        });
        session.readLines({});
    });
}

} // namespace kvoro
