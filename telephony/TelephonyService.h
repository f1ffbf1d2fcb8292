#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QStringList>

#include <functional>

namespace kvoro {

Q_DECLARE_LOGGING_CATEGORY(lcTelephony)

// A telephone line the workstation watches and dials from. The data module owns one; the
// windows reach it through current() without knowing which kind of exchange stands behind it.
class TelephonyService : public QObject
{
    Q_OBJECT
public:
    explicit TelephonyService(QObject* parent = nullptr);
    ~TelephonyService() override;

    // The lines the exchange offers, in its order; empty until it has listed them.
    virtual QStringList lineNames() const = 0;
    // Watches `name`, else the line at `index` of lineNames() when no name is given (an older
    // setting). A line already open is closed first, so one call never gives two notices.
    virtual void openLine(int index, const QString& name) = 0;
    virtual void closeLine() = 0;
    // The line watched and dialled from; empty when none is open.
    virtual QString currentLine() const = 0;
    // True when the exchange has taken the login and can dial.
    virtual bool isReady() const = 0;
    // Dials `number`, already checked by dialString(), from the open line. False with `error`
    // set when it could not even be asked; a refusal that comes later arrives as failed().
    virtual bool makeCall(const QString& number, QString* error) = 0;

    // The installed service, null when there is none.
    static TelephonyService* current();
    static void setCurrent(TelephonyService* service);
    // Whoever owns the service re-reads the settings and opens the line again when the settings
    // window asks (reconfigure()); an empty function removes it.
    static void setConfigurator(std::function<void()> configure);
    static void reconfigure();

signals:
    // A call rings on the watched line; the caller's number, "N/A" when it is withheld.
    void callOffered(const QString& callerId);
    // A call on the watched line changed its state: "OFFERING", "CONNECTED", "IDLE" …
    void callState(const QString& state);
    // The exchange refused a call the user placed; the reason in Czech.
    void failed(const QString& message);
    // The exchange listed its lines anew.
    void linesChanged();
};

// What reaches the exchange of a number a person typed: digits, "*" and "#", blanks and the
// usual separators dropped, a leading "+" as "00". Empty with `error` set when anything else is
// in it (a line break would add lines of its own to the exchange's protocol).
QString dialString(const QString& number, QString* error);

} // namespace kvoro
