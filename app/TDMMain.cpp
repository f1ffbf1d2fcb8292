/*
 * Holds the program's database connection and what depends on it: shared look-up datasets, the
 * logged-in user's parameter record, the telephone line and the connect sequence. connectDatabase
 * connects, then afterConnect checks the role and schema version, reads the relation list, logs
 * the access, opens the writable look-ups, reads the parameters and broadcasts DATABASE_CONNECT.
 * The disconnected signal resets the announced state and the relation list and clears the current
 * firm. Look-ups with a number are reachable through CiselnikRegistry, and each one is refreshed
 * when a KvoroMessageEvent carries its change message. Free functions here start a local database
 * server, build a workstation identifier and format security users.
 */
#include "app/TDMMain.h"

#include "app/TaMainForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/routines/Ciselniky.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "masterdata/ContactLinks.h"
#include "rights/RightsAdmin.h"
#include "telephony/ExchangeTelephony.h"
#include "telephony/TelephonySettings.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QSysInfo>
#include <QTcpSocket>
#include <QThread>

namespace kvoro {

namespace {

TDMMain* g_instance = nullptr;

bool portAnswers(quint16 port, int timeoutMs)
{
    // Reports only whether something accepts a TCP connection on the local port within the
    // timeout; the socket closes when it leaves scope.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return socket.waitForConnected(timeoutMs);
}

} // namespace

bool startFirebirdService()
{
    // Asks systemd to start the unit without waiting and without a password prompt. True means
    // only that systemctl exited with 0, not that the server already listens.
    return QProcess::execute(QStringLiteral("systemctl"), {QStringLiteral("start"), QStringLiteral("--no-block"),
                                                           QStringLiteral("--no-ask-password"), QStringLiteral("firebird3.0.service")})
           == 0;
}

void TestFirebirdRun(const QString& databaseName, const std::function<bool()>& startServer, int waitMs)
{
    // Acts only on a TCP database name whose host is localhost or 127.0.0.1. For example,
    // "localhost/3051" gives port 3051, and a bare "localhost" gives 3050.
    if (GetProtocolFromDBName(databaseName) != DbProtocol::Tcp)
        return;
    const QString server = GetServerNameFromDBName(databaseName);
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    const QString host = slash < 0 ? server : server.left(slash);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 && host != QLatin1String("127.0.0.1"))
        return;
    bool ok = true;
    const quint16 port = slash < 0 ? 3050 : server.mid(slash + 1).toUShort(&ok);
    // A port part that is not a number returns without trying anything; a server answering within
    // 300 ms needs no start.
    if (!ok || portAnswers(port, 300))
        return;
    if (!startServer || !startServer())
        return;
    QElapsedTimer waited;
    waited.start();
    // Polls, with 100 ms pauses and up to 200 ms per attempt, until the port answers or waitMs
    // passes. It returns either way, so a server that is still closed shows up only when the
    // caller connects.
    while (waited.elapsed() < waitMs && !portAnswers(port, 200))
        QThread::msleep(100);
}

// Uses the host name when the machine id is empty. The hash is reduced modulo 10^15, so the text
// has at most 15 digits.
QString workstationIdentifier()
{
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUtf8();
    return QString::number(qHash(id) % 1000000000000000ULL);
}

// Three lines per user: the user name, the three name parts joined by single spaces (an empty part
// leaves a double space), and 35 dashes.
QStringList securityUserLines(const QList<FbServices::User>& users)
{
    QStringList lines;
    for (const FbServices::User& user : users) {
        lines.append(QStringLiteral("User Name : ") + user.name);
        lines.append(QStringLiteral("Name: ") + user.firstName + QLatin1Char(' ') + user.middleName + QLatin1Char(' ') + user.lastName);
        lines.append(QString(35, QLatin1Char('-')));
    }
    return lines;
}

TDMMain::TDMMain(IniFile* ini, QObject* parent) : QObject(parent), m_ini(ini)
{
    // Set first, so instance() already answers while the rest of the constructor runs.
    g_instance = this;
    setObjectName(QStringLiteral("DMMain"));
    m_database.setObjectName(QStringLiteral("IBDatabase"));
    // Defaults to true when kvoro.ini has no entry.
    if (m_ini)
        m_loadAllRecords = m_ini->readBool(QStringLiteral("Global"), QStringLiteral("LoadAllRecords"), true);

    // `number` is the key in CiselnikRegistry, and -1 keeps an entry out of it. `message` is the
    // change message that refreshes the entry, and `relation` is the object that must exist for
    // the entry to open.
    struct Definition
    {
        const char* name;
        const char* select;
        int number;
        int message;
        const char* relation;
    };
    static const Definition definitions[] = {
        {"IBDataVozidla", "Select *  from DOP_SEL_VOZIDLA where FLAGDEL='F'", 0, DOP_VOZIDLA_CHANGE, "DOP_SEL_VOZIDLA"},
        {"IBDataMotVozidla", "Select * from DOP_SEL_VOZIDLA where ((MOTOR_PRIP='M') or (MOTOR_PRIP is null)) and (FLAGDEL='F')", 1,
         DOP_VOZIDLA_CHANGE, "DOP_SEL_VOZIDLA"},
        {"IBDataPripVozidla", "Select * from DOP_SEL_VOZIDLA where ((MOTOR_PRIP='P') or (MOTOR_PRIP is null)) and (FLAGDEL='F')", 2,
         DOP_VOZIDLA_CHANGE, "DOP_SEL_VOZIDLA"},
        {"IBDataRidici", "Select * from DOP_SEL_RIDICI where FLAGDEL='F'", 3, DOP_RIDICI_CHANGE, "DOP_SEL_RIDICI"},
        {"IBDataMeny", "Select * from ALL_MENY where FLAGDEL='F'", 4, ALL_MENY_CHANGE, "ALL_MENY"},
        {"IBDataStaty", "Select * from ALL_SEL_STATY where FLAGDEL='F'", 5, ALL_STATY_CHANGE, "ALL_SEL_STATY"},
        {"IBDataDruhyVozidel", "Select * from DOP_DRUHY_VOZIDEL", 6, DOP_DRUHY_VOZIDEL_CHANGE, "DOP_DRUHY_VOZIDEL"},
        {"IBDataStrediska", "Select * from DOP_SEL_STREDISKA", 7, DOP_STREDISKA_CHANGE, "DOP_SEL_STREDISKA"},
        {"IBDataPaliva", "Select * from DOP_PALIVA", 8, DOP_PALIVA_CHANGE, "DOP_PALIVA"},
        {"IBDataDruhyNaplni", "Select * from DOP_DRUHY_NAPLNI", 9, DOP_DRUHY_NAPLNI_CHANGE, "DOP_DRUHY_NAPLNI"},
        {"IBDataMesta", "Select * from ALL_MESTA order by NAZEV_MESTA", 10, ALL_MESTA_CHANGE, "ALL_MESTA"},
        {"IBDataBanky", "Select * from ALL_SEL_BANKY", 12, 0, "ALL_SEL_BANKY"},
        {"IBDataPlatKarty", "Select * from DOP_PLATEBNI_KARTY", -1, DOP_PLATEBNI_KARTY_CHANGE, "DOP_PLATEBNI_KARTY"},
        {"IBDataKodyPoplatku", "Select * from DOP_KODY_POPLATKU", -1, 0, "DOP_KODY_POPLATKU"},
        {"IBDataZpusobyNaklVykl", "Select * from DOP_ZPUSOBY_NAKL_VYKL", -1, 0, "DOP_ZPUSOBY_NAKL_VYKL"},
    };
    // Each dataset is created on the shared connection but left closed; openLookup, RefreshData or
    // a registry caller opens it later.
    for (const Definition& d : definitions) {
        Lookup lookup{QString::fromLatin1(d.name),
                      QString::fromLatin1(d.select),
                      d.number,
                      d.message,
                      QString::fromLatin1(d.relation),
                      std::make_unique<TMyIBDataSet>(&m_database, this)};
        lookup.dataset->setObjectName(lookup.name);
        lookup.dataset->setSelectSql(lookup.select);
        m_lookups.push_back(std::move(lookup));
    }
    // OtevritCiselnik(number) reaches the shared look-ups whose relations exist in this database.
    for (Lookup& l : m_lookups) {
        if (l.number < 0)
            continue;
        TMyIBDataSet* dataset = l.dataset.get();
        const QString relation = l.relation;
        // The closure answers null while disconnected or when the relation is missing, so registry
        // callers must handle null. It captures raw pointers, so the destructor unregisters every
        // closure before it frees the datasets.
        CiselnikRegistry::registerCiselnik(l.number, [this, dataset, relation]() -> TMyIBDataSet* {
            return m_database.isConnected() && relationExists(relation) ? dataset : nullptr;
        });
    }
    m_parametry = std::make_unique<TMyIBDataSet>(&m_database, this);
    m_parametry->setObjectName(QStringLiteral("IBDataParametry"));
    // USER is the server's current user, so this dataset only ever holds the logged-in user's own
    // row.
    m_parametry->setSelectSql(QStringLiteral("Select * from DOP_SEL_PARAMETRY where UZIVATEL=USER"));

    // Runs however the connection ends. The cleared relation list and announced flag make the next
    // connect start from scratch.
    connect(&m_database, &FbDatabase::disconnected, this, [this] {
        m_announced = false;
        m_existingRelations.clear();
        setCurrentFirm({});
        RozeslatZpravu(DATABASE_NOT_CONNECT);
        emit connectionChanged(false);
    });
    MessageBus::registerWindow(this);
    // Lets other code re-run ConfigTapi after the telephone settings change; the call below sets
    // up the line at start.
    TelephonyService::setConfigurator([this] { ConfigTapi(); });
    ConfigTapi();
}

TDMMain::~TDMMain()
{
    // The order matters. Messages and telephony stop first, then the registry closures that
    // capture this object and its datasets are removed. The datasets are freed before the
    // connection, and the disconnected handler is detached so no broadcast comes from a
    // half-destroyed object.
    MessageBus::unregisterWindow(this);
    TelephonyService::setConfigurator({});
    closeTelephony();
    for (const Lookup& l : m_lookups) {
        if (l.number >= 0)
            CiselnikRegistry::unregisterCiselnik(l.number);
    }
    if (m_ini)
        m_ini->writeBool(QStringLiteral("Global"), QStringLiteral("LoadAllRecords"), m_loadAllRecords);
    for (Lookup& lookup : m_lookups)
        lookup.dataset.reset();
    m_parametry.reset();
    QObject::disconnect(&m_database, nullptr, this, nullptr);
    // A failed disconnect is swallowed because an exception must not leave the destructor.
    try {
        m_database.disconnect();
    } catch (const FbError&) {
    }
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMMain::closeTelephony()
{
    if (!m_telephony)
        return;
    // The dialer and the current service are cleared before the line object is freed, so no caller
    // reaches a deleted line.
    setTelephonyDialer({});
    TelephonyService::setCurrent(nullptr);
    // The old line's notices end here, before another line is watched.
    QObject::disconnect(m_telephony.get(), nullptr, this, nullptr);
    m_telephony.reset();
}

void TDMMain::ConfigTapi()
{
    // The old line always closes first. A missing ini file or no configured line leaves telephony
    // off.
    closeTelephony();
    if (!m_ini)
        return;
    const TelephonySettings settings = TelephonySettings::read(*m_ini);
    if (!settings.hasLine())
        return;
    // Nothing here waits for the exchange: a missing one shows up when the user dials.
    auto exchange = std::make_unique<ExchangeTelephony>(settings);
    // Kept as the concrete type so start() can be called after ownership moves into m_telephony.
    ExchangeTelephony* started = exchange.get();
    m_telephony = std::move(exchange);
    connect(m_telephony.get(), &TelephonyService::callOffered, this, [this](const QString& callerId) {
        qCInfo(lcTelephony).noquote() << "OnCallerID " + callerId;
        // "N/A" and short internal numbers are only logged.
        if (callerId.size() > 5)
            IncommingCall(callerId);
    });
    connect(m_telephony.get(), &TelephonyService::callState, this,
            [](const QString& state) { qCInfo(lcTelephony).noquote() << "message LINE_CALLSTATE: " + state; });
    connect(m_telephony.get(), &TelephonyService::failed, this, [](const QString& message) { DialogService::instance().warning(message); });
    // The handlers are connected before the line opens and starts, so no early notice is lost. The
    // line becomes current and becomes the dialer only after that.
    m_telephony->openLine(settings.deviceId, settings.deviceName);
    started->start();
    TelephonyService::setCurrent(m_telephony.get());
    setTelephonyDialer([this](const QString& number) { return Call(number); });
}

bool TDMMain::Call(const QString& number)
{
    QString error;
    // An empty dial string means dialString refused the number. Each of the three failures shows
    // its own warning and returns false.
    const QString dial = dialString(number, &error);
    if (dial.isEmpty()) {
        DialogService::instance().warning(error);
        return false;
    }
    if (!m_telephony) {
        DialogService::instance().warning(QStringLiteral("Telefonní linka není nastavena (Nastavení telefonu)."));
        return false;
    }
    if (!m_telephony->makeCall(dial, &error)) {
        DialogService::instance().warning(QStringLiteral("Číslo nelze vytočit.\n") + error);
        return false;
    }
    return true;
}

void TDMMain::IncommingCall(const QString& number)
{
    FormRequest request;
    request.argument = number;
    // When the incoming-call form cannot be opened, the caller's number at least appears in a
    // message.
    if (!FormRegistry::open(QStringLiteral("TaPrichoziHovorForm"), request))
        DialogService::instance().information(number);
}

TDMMain* TDMMain::instance()
{
    return g_instance;
}

void TDMMain::SetLoadAllRecords(bool value)
{
    // Setting the same value does nothing. A change is written to the ini file at once, and the
    // destructor writes the value again.
    if (m_loadAllRecords == value)
        return;
    m_loadAllRecords = value;
    if (m_ini)
        m_ini->writeBool(QStringLiteral("Global"), QStringLiteral("LoadAllRecords"), value);
    emit loadAllRecordsChanged(value);
}

TDMMain::ConnectResult TDMMain::connectDatabase(const LoginValues& values)
{
    m_lastError.clear();
    // An open connection is closed first through disconnectDatabase; its disconnected handler then
    // resets the announced state.
    if (m_database.isConnected())
        disconnectDatabase();
    FbConnectParams params;
    params.database = values.databasePath;
    params.user = values.user;
    params.password = values.password;
    params.role = values.role;
    try {
        m_database.connect(params);
    } catch (const FbError& e) {
        m_lastError = e.text();
        return ConnectResult::Failed;
    }
    // m_login changes only after a successful connect, so a failed attempt keeps the previous
    // login values.
    m_login = values;
    return afterConnect();
}

void TDMMain::disconnectDatabase()
{
    for (Lookup& lookup : m_lookups)
        lookup.dataset->close();
    m_parametry->close();
    try {
        m_database.disconnect();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nelze odpojit databázi."), e.text());
    }
}

TDMMain::ConnectResult TDMMain::afterConnect()
{
    // The user is made known before the role and version checks, even when those checks later
    // refuse the login.
    if (onUserKnown)
        onUserKnown(m_login.user);
    ConnectResult refusal = ConnectResult::Refused;
    // Administrators and an empty role skip the role check. checkRole sets `refusal` to Failed on
    // a query error and to Refused otherwise.
    if (!isAdministratorUser(m_login.user) && !m_login.role.trimmed().isEmpty() && !checkRole(refusal))
        return refusal;
    // A versionCheck set from outside replaces defaultVersionCheck.
    const bool current = versionCheck ? versionCheck() : defaultVersionCheck();
    if (!current) {
        // An accepted upgrade has switched to the new database meanwhile, or failed to and said
        // so; a declined one leaves the old database open.
        if (m_announced)
            return ConnectResult::Announced;
        return m_database.isConnected() ? ConnectResult::NotCurrent : ConnectResult::Refused;
    }
    // Relations are read first because prepareWritableLookups depends on relationExists.
    // m_announced is set only at the end, so refreshLookupsFor ignores change messages while the
    // setup is still running.
    readExistingRelations();
    insertAccessHistory();
    prepareWritableLookups();
    PrecistParametry();
    m_announced = true;
    RozeslatZpravu(DATABASE_CONNECT);
    RozeslatZpravu(HOTKEYS_ACTIVATE);
    emit connectionChanged(true);
    return ConnectResult::Announced;
}

bool TDMMain::checkRole(ConnectResult& refusal)
{
    const QString role = m_login.role.trimmed();
    QStringList roles;
    bool member = false;
    try {
        // Role names are compared without regard to case, and the membership query upper-cases
        // both names. Every way of returning false disconnects first.
        for (const QVariantList& row : m_database.selectRows(QStringLiteral("Select RDB$ROLE_NAME from RDB$ROLES")))
            roles.append(row.value(0).toString().trimmed());
        if (roles.contains(role, Qt::CaseInsensitive)) {
            // Membership as the server grants it: the user holds the role.
            member = m_database
                         .selectValue(QStringLiteral("Select count(*) from RDB$USER_PRIVILEGES where RDB$PRIVILEGE='M' and RDB$USER=:USR "
                                                     "and RDB$RELATION_NAME=:ROLE"),
                                      {{QStringLiteral("USR"), m_login.user.trimmed().toUpper()}, {QStringLiteral("ROLE"), role.toUpper()}})
                         .toInt()
                     > 0;
        }
    } catch (const FbError& e) {
        m_lastError = e.text();
        disconnectDatabase();
        refusal = ConnectResult::Failed;
        return false;
    }
    // The information lists every role the database defines, so the user can pick a valid one.
    if (!roles.contains(role, Qt::CaseInsensitive)) {
        disconnectDatabase();
        DialogService::instance().information(QStringLiteral("Skupina práv ") + role + QStringLiteral(" v databázi není definována.")
                                              + QStringLiteral("\r\nZadejte jednu z následujících skupin:\r\n")
                                              + roles.join(QStringLiteral("\r\n")));
        refusal = ConnectResult::Refused;
        return false;
    }
    if (!member) {
        disconnectDatabase();
        DialogService::instance().warning(QStringLiteral("Uživatel ") + m_login.user + QStringLiteral(" nepatří do skupiny práv ") + role);
        refusal = ConnectResult::Refused;
        return false;
    }
    return true;
}

bool TDMMain::PripojitSecurityService(FbServiceParams& params, QList<FbServices::User>* users)
{
    // Params are reset so nothing is left over from the previous call. A local database name gives
    // an empty server and the program folder's security database.
    params = {};
    const bool local = GetProtocolFromDBName(m_login.databasePath) == DbProtocol::Local;
    params.server = local ? QString() : GetServerNameFromDBName(m_login.databasePath);
    params.user = m_login.user;
    params.password = m_login.password;
    try {
        // The embedded engine has no server to keep users: the program folder keeps its own
        // security database. A server keeps its own.
        if (local)
            params.securityDatabase = localSecurityDatabase(programFolder());
        FbServices services(params);
        const QList<FbServices::User> list = services.users();
        if (users)
            *users = list;
        return true;
    } catch (const FbError& e) {
        // A failure is reported to the user and returns false; `users` is left untouched.
        Chyba(QStringLiteral("Nelze aktivovat Security Service"), e.text());
        return false;
    }
}

// Null only when the query throws. A value that does not parse as an integer gives 0, which
// defaultVersionCheck treats as an old database.
std::optional<int> TDMMain::readDatabaseVersion(QString* error)
{
    try {
        const QVariant version =
            m_database.selectValue(QStringLiteral("Select DATABASE_VERSION from ALL_VERSION_INFO where APPLICATION_NAME=:APPLICATION_NAME"),
                                   {{QStringLiteral("APPLICATION_NAME"), QStringLiteral("Kvoro")}});
        bool ok = false;
        const int number = version.toString().trimmed().toInt(&ok);
        return ok ? number : 0;
    } catch (const FbError& e) {
        if (error)
            *error = e.text();
        return std::nullopt;
    }
}

std::optional<int> TDMMain::readSchemaRevision(QString* error)
{
    try {
        const bool hasColumn = m_database
                                   .selectValue(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                                               "'ALL_VERSION_INFO' and RDB$FIELD_NAME = 'SCHEMA_REVISION'"))
                                   .toInt()
                               > 0;
        // A database without the SCHEMA_REVISION column counts as revision 0 instead of as an
        // error.
        if (!hasColumn)
            return 0;
        return m_database
            .selectValue(QStringLiteral("Select SCHEMA_REVISION from ALL_VERSION_INFO where APPLICATION_NAME=:APPLICATION_NAME"),
                         {{QStringLiteral("APPLICATION_NAME"), QStringLiteral("Kvoro")}})
            .toInt();
    } catch (const FbError& e) {
        if (error)
            *error = e.text();
        return std::nullopt;
    }
}

bool TDMMain::defaultVersionCheck()
{
    QString error;
    const std::optional<int> version = readDatabaseVersion(&error);
    if (!version) {
        Chyba(QStringLiteral("Nelze zjistit verzi databáze."), error);
        return false;
    }
    // A newer version passes outright. The same version passes only with a revision of at least
    // kSchemaRevision; anything else leads to the upgrade question. For example, the current
    // version with a revision one below asks.
    if (*version > kCurrentVersion)
        return true;
    if (*version == kCurrentVersion) {
        // A newer revision belongs to a newer client of the same version: its additions do not
        // stop this one.
        const std::optional<int> revision = readSchemaRevision(&error);
        if (!revision) {
            Chyba(QStringLiteral("Nelze zjistit verzi databáze."), error);
            return false;
        }
        if (*revision >= kSchemaRevision)
            return true;
    }
    if (DialogService::instance().dialog(
            QStringLiteral("Databáze není platná pro tuto verzi aplikace.\rPřejete si databázi převést na novou verzi?"),
            DialogKind::Warning, {BtnYes, BtnNo})
        == BtnYes) {
        // The upgrade wizard runs modally with the version read (0 when not a number).
        FormRequest request;
        request.kind = FormRequest::Kind::Singleton;
        request.argument = *version;
        // The result of opening the wizard is not checked here; afterConnect learns the outcome
        // from m_announced and the connection state.
        FormRegistry::open(QStringLiteral("TaUpdateDBForm"), request);
    }
    return false;
}

void TDMMain::insertAccessHistory()
{
    try {
        // Runs in its own transaction. A failure is only reported, and the login goes on.
        FbTransaction tx(&m_database);
        tx.start();
        FbStatement statement(&m_database, &tx);
        statement.prepare(
            QStringLiteral("Insert into SK_ACCESS_HISTORY (NAZEVPOCITACE, NAZEVPROGRAMU, UZIVATEL) values (:POCITAC, 'Kvoro', USER)"));
        statement.setParameter(QStringLiteral("POCITAC"), workstationIdentifier());
        statement.execute();
        tx.commit();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Chyba #1"), e.text());
    }
}

void TDMMain::readExistingRelations()
{
    m_existingRelations.clear();
    try {
        // Names are trimmed in SQL, and relationExists upper-cases its argument to match them.
        const QList<QVariantList> rows = m_database.selectRows(QStringLiteral("Select trim(RDB$RELATION_NAME) from RDB$RELATIONS union all "
                                                                              "Select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES"));
        for (const QVariantList& row : rows)
            m_existingRelations.insert(row.value(0).toString());
    } catch (const FbError&) {
        // Without the list every look-up is tried and reports its own failure.
    }
}

bool TDMMain::relationExists(const QString& name) const
{
    // An empty set, because the query failed or nothing has been read yet, counts every relation
    // as existing.
    return m_existingRelations.isEmpty() || m_existingRelations.contains(name.toUpper());
}

void TDMMain::prepareWritableLookups()
{
    // The free-text drop-downs add cities and loading methods through these two. A user who may
    // not read them is not told so at every login: their drop-downs stay empty.
    for (const char* name : {"IBDataMesta", "IBDataZpusobyNaklVykl"}) {
        Lookup* l = lookup(QString::fromLatin1(name));
        // Needs the SELECT or ALL right bit. Only a look-up that actually opened is passed on to
        // VyplnUpdate_2.
        if (l && relationExists(l->relation) && (TestPravo(m_login.user, l->relation) & (RightSelect | RightAll)) && openLookup(*l))
            VyplnUpdate_2(*l->dataset, l->relation);
    }
}

namespace {

// After this login could not write the user's first parameter record: true once the record of
// another login of the same user is there to read, false when none comes.
bool parametersWrittenMeanwhile(TMyIBDataSet& parametry)
{
    // Every attempt rolls back and restarts the transaction, so a fresh snapshot can see a row
    // committed meanwhile. 30 attempts about 100 ms apart wait roughly 3 s.
    FbTransaction* tx = parametry.transaction();
    if (parametry.isEditing())
        parametry.cancel();
    // The other login commits right after its insert; a short wait covers the moment between.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        parametry.close();
        if (tx->isActive())
            tx->rollback();
        tx->start();
        parametry.open();
        if (!parametry.isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool TDMMain::PrecistParametry()
{
    // Reset first, so a failed read leaves no values from the previous user or database.
    m_parameters = {};
    bool ok = true;
    try {
        FbTransaction* tx = m_parametry->transaction();
        m_parametry->close();
        // Restarting the transaction gives a fresh snapshot instead of rows seen at an earlier
        // login.
        if (tx->isActive())
            tx->rollback();
        tx->start();
        m_parametry->open();
        VyplnUpdate_2(*m_parametry, QStringLiteral("DOP_PARAMETRY"));
        if (m_parametry->isEmpty()) {
            // The first login of this user: a record with the defaults; the firm and cost centre
            // are the database's defaults for a new user, read back below.
            const QVariantList defaults = {500, 30, 500, 30, 30, 30, 30, 30, 30};
            // days[i] takes defaults[i]: 500 for the first and third entries and 30 for the rest.
            // Fields this schema lacks are skipped, and so are the flags.
            static const char* const days[] = {
                "HLASENI_VYMENY_PNEU_KM",       "HLASENI_VYMENY_NAPL_PREDEM_DAT", "HLASENI_VYMENY_NAPL_PREDEM_KM",
                "HLASENI_STK_PREDEM",           "HLASENI_EMISE_PREDEM",           "HLASENI_GO_PREDEM",
                "HLASENI_ZDR_PROHLIDKY_PREDEM", "HLASENI_SKOLENI_RIDICU_PREDEM",  "HLASENI_SKOLENI_BP_PREDEM"};
            static const char* const flags[] = {
                "HLASIT_VYMENY_PNEU",   "HLASIT_VYMENY_NAPLNI",  "HLASIT_STK",       "HLASIT_EMISE", "HLASIT_GO",
                "HLASIT_ZDR_PROHLIDKY", "HLASIT_SKOLENI_RIDICU", "HLASIT_SKOLENI_BP"};
            try {
                m_parametry->append();
                m_parametry->setValue(QStringLiteral("UZIVATEL"), m_login.user);
                for (int i = 0; i < 9; ++i) {
                    if (m_parametry->hasField(QString::fromLatin1(days[i])))
                        m_parametry->setValue(QString::fromLatin1(days[i]), defaults[i]);
                }
                for (const char* flag : flags) {
                    if (m_parametry->hasField(QString::fromLatin1(flag)))
                        m_parametry->setValue(QString::fromLatin1(flag), QStringLiteral("T"));
                }
                m_parametry->post();
                // commitRetaining keeps the transaction the dataset uses open.
                tx->commitRetaining();
            } catch (const FbError& e) {
                // Another first login of the same user (a second workstation started at the same
                // moment) wrote the record first: the unique user name refuses this one, or the
                // other's uncommitted row holds it. Theirs is as good as ours once committed.
                if (e.isConnectionLost() || !parametersWrittenMeanwhile(*m_parametry))
                    throw;
            }
            // Read back through the procedure, so the derived values are there too.
            m_parametry->close();
            m_parametry->open();
        }
        if (!m_parametry->isEmpty()) {
            // With no row, the ids keep their reset values, and the names below are looked up for
            // those values.
            m_parameters.firmId = m_parametry->value(QStringLiteral("ID_FIRMY_AKTUALNI")).toInt();
            m_parameters.costCentreId = m_parametry->value(QStringLiteral("ID_STREDISKA_AKTUALNI")).toInt();
            m_parameters.homeCurrencyId = m_parametry->value(QStringLiteral("ID_MENY_TUZEMSKA"));
            m_parameters.homeCurrencyCode = m_parametry->value(QStringLiteral("ZKRATKA_MENY_TUZEMSKA")).toString();
            m_parameters.homeStateId = m_parametry->value(QStringLiteral("ID_STATY_TUZEMSKY"));
        }
        m_parameters.firmName = m_database
                                    .selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_SEL_FIRMA(:ID_FIRMY)"),
                                                 {{QStringLiteral("ID_FIRMY"), m_parameters.firmId}})
                                    .toString();
        m_parameters.costCentreName = m_database
                                          .selectValue(QStringLiteral("Select NAZEV_STREDISKA from DOP_SEL_STREDISKO(:ID_STREDISKA)"),
                                                       {{QStringLiteral("ID_STREDISKA"), m_parameters.costCentreId}})
                                          .toString();
    } catch (const std::exception& e) {
        // Reported; the user's own name is a read of its own and still follows.
        Chyba(QStringLiteral("Nelze přečíst parametry programu."), errorText(e));
        ok = false;
    }
    // The session's firm: none (and windows say so) when the record could not be read.
    setCurrentFirm({m_parameters.firmId, m_parameters.costCentreId});
    // readUserProfile is called before `ok` is tested, so it runs even after a failed parameter
    // read.
    ok = readUserProfile() && ok;
    // Emitted on every outcome, so windows redraw with whatever could be read.
    emit parametersChanged();
    return ok;
}

bool TDMMain::readUserProfile()
{
    try {
        const QVariantList row =
            m_database.selectRow(QStringLiteral("Select JMENO_PRIJMENI, TELEFON, MAIL, TELEFON2 from ALL_SEL_UZIVATEL(:USR)"),
                                 {{QStringLiteral("USR"), m_login.user}});
        // No row leaves the previous name, telephones and e-mail as they were.
        if (!row.isEmpty()) {
            m_parameters.userFullName = row.value(0).toString();
            m_parameters.phone = row.value(1).toString();
            m_parameters.mail = row.value(2).toString();
            m_parameters.phone2 = row.value(3).toString();
        }
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nelze načíst jméno uživatele."), e.text());
        return false;
    }
    return true;
}

TDMMain::Lookup* TDMMain::lookup(const QString& name)
{
    // A linear search by name; an unknown name gives null.
    for (Lookup& l : m_lookups) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

bool TDMMain::openLookup(Lookup& lookup)
{
    // An open look-up counts as ready and is not reopened; a closed one opens only while connected
    // and when its relation exists.
    if (lookup.dataset->isOpen())
        return true;
    if (!m_database.isConnected() || !relationExists(lookup.relation))
        return false;
    try {
        lookup.dataset->open();
        Fetch25(*lookup.dataset);
        return true;
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Číselník nelze otevřít."), e.text());
        return false;
    }
}

void TDMMain::refreshLookupsFor(int message)
{
    // Ignored until a login is announced, so messages sent during the connect sequence refresh
    // nothing.
    if (!m_announced)
        return;
    for (Lookup& l : m_lookups) {
        if (l.message == message && relationExists(l.relation))
            RefreshData(*l.dataset, {}, true);
    }
}

bool TDMMain::event(QEvent* event)
{
    if (event->type() == KvoroMessageEvent::eventType()) {
        const int message = static_cast<KvoroMessageEvent*>(event)->message();
        refreshLookupsFor(message);
        // A changed profile may be the logged-in user's own: name, telephones and e-mail follow.
        if (message == ALL_UZIVATELE_CHANGE && m_announced && readUserProfile())
            emit parametersChanged();
        // Every KvoroMessageEvent is consumed here, whether or not a look-up matched.
        return true;
    }
    return QObject::event(event);
}

} // namespace kvoro
