#pragma once

#include "app/database/DatabaseVersion.h"
#include "app/login/DatabaseName.h"
#include "app/login/LoginValues.h"
#include "framework/db/FbServices.h"
#include "framework/db/TMyIBDataSet.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace kvoro {

class IniFile;
class TelephonyService;

// Makes sure the database server of a connection string on this computer runs. When nothing
// answers on its port, `startServer` asks the system to start it (by default the service
// manager, without asking for a password) and the check waits up to `waitMs` for the port.
// Embedded files and other computers' servers need nothing. Never reports an error: a server
// that stays down shows up as the login's own connection error.
bool startFirebirdService();
void TestFirebirdRun(const QString& databaseName, const std::function<bool()>& startServer = startFirebirdService, int waitMs = 5000);

// A workstation identifier written as a decimal number, for the access history.
QString workstationIdentifier();

// The server's users as the SQL monitor lists them: "User Name : ", "Name: " and a rule each.
QStringList securityUserLines(const QList<FbServices::User>& users);

// The main data module: the one connection of the process, the state read after a successful
// login, the shared look-up datasets and the announcements of connection changes.
class TDMMain : public QObject
{
    Q_OBJECT
public:
    // The values read from the user's parameter record and the related look-ups.
    struct Parameters
    {
        int firmId = 0;
        QString firmName;
        int costCentreId = 0;
        QString costCentreName;
        QVariant homeCurrencyId;
        QString homeCurrencyCode;
        QVariant homeStateId;
        QString userFullName;
        QString phone;
        QString phone2;
        QString mail;
    };

    // A shared look-up: its dataset, the number OtevritCiselnik uses and the change message
    // that makes it re-read (0 when none).
    struct Lookup
    {
        QString name;
        QString select;
        int number;
        int message;
        QString relation; // the relation or procedure it reads, checked before opening
        std::unique_ptr<TMyIBDataSet> dataset;
    };

    // `ini` is the global configuration (owned by the main window; may be null in tests).
    explicit TDMMain(IniFile* ini, QObject* parent = nullptr);
    ~TDMMain() override;

    static TDMMain* instance();

    FbDatabase* database() { return &m_database; }
    bool isConnected() const { return m_database.isConnected(); }
    // True between a completed login (DATABASE_CONNECT) and the disconnect.
    bool isAnnounced() const { return m_announced; }

    // How a login ended.
    enum class ConnectResult {
        Announced, // connected, checked and announced (DATABASE_CONNECT)
        Failed, // no connection: the server's text is in lastError(), nothing was shown
        Refused, // a check refused the login and showed why; the connection is closed
        NotCurrent, // the database version was refused (and said so); connected, not announced
    };
    // Connects and runs the after-connect steps.
    ConnectResult connectDatabase(const LoginValues& values);
    void disconnectDatabase();
    // The server's text after a failed connection.
    QString lastError() const { return m_lastError; }
    const LoginValues& loginValues() const { return m_login; }

    // Called when the user name is known, before the checks (loads the user's options).
    std::function<void(const QString& user)> onUserKnown;
    // The version check; the default reads the version and refuses anything but the current.
    std::function<bool()> versionCheck;

    const Parameters& parameters() const { return m_parameters; }
    // (Re)reads the parameter record and the names; false after a shown failure.
    bool PrecistParametry();
    TMyIBDataSet* parameterDataSet() { return m_parametry.get(); }

    Lookup* lookup(const QString& name);
    // Opens a shared look-up on demand; false when its relation does not exist (yet).
    bool openLookup(Lookup& lookup);
    bool relationExists(const QString& name) const;

    bool loadAllRecords() const { return m_loadAllRecords; }
    void SetLoadAllRecords(bool value);

    // The server services of the connected database (users, backup); false after a shown
    // "Nelze aktivovat Security Service". `users`, when given, receives the server's users.
    bool PripojitSecurityService(FbServiceParams& params, QList<FbServices::User>* users = nullptr);

    // Reads the database version; nullopt after a failure.
    std::optional<int> readDatabaseVersion(QString* error = nullptr);
    // The schema revision within the version; 0 for a database from before revisions.
    std::optional<int> readSchemaRevision(QString* error = nullptr);
    static constexpr int kCurrentVersion = kDatabaseVersion;

    // The telephone line of kvoro.ini "TAPI": (re)opens it, or closes it when none is set. The
    // service dials for the company windows while a line is set.
    void ConfigTapi();
    TelephonyService* telephony() const { return m_telephony.get(); }
    // Dials a number as a person typed it; false after a shown warning.
    bool Call(const QString& number);
    // A caller's number rings: the incoming-call window shows it.
    void IncommingCall(const QString& number);

signals:
    void connectionChanged(bool announced);
    void parametersChanged();
    void loadAllRecordsChanged(bool value);

protected:
    bool event(QEvent* event) override;

private:
    ConnectResult afterConnect();
    // True when the user holds the role; otherwise why not, the connection closed.
    bool checkRole(ConnectResult& refusal);
    bool defaultVersionCheck();
    void insertAccessHistory();
    // The user's full name, telephones and e-mail from the profiles; false after a shown failure.
    bool readUserProfile();
    void prepareWritableLookups();
    void refreshLookupsFor(int message);
    void readExistingRelations();
    void closeTelephony();

    IniFile* m_ini;
    FbDatabase m_database;
    LoginValues m_login;
    Parameters m_parameters;
    QString m_lastError;
    bool m_announced = false;
    bool m_loadAllRecords = true;
    std::unique_ptr<TMyIBDataSet> m_parametry;
    std::vector<Lookup> m_lookups;
    QSet<QString> m_existingRelations;
    std::unique_ptr<TelephonyService> m_telephony;
};

} // namespace kvoro
