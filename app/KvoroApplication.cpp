/*
 * Catches standard exceptions that escape Qt event delivery in notify. describeUnhandled turns
 * each one into the error dialog's text. The event then counts as unhandled, and the event loop
 * keeps running.
 */
#include "app/KvoroApplication.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbError.h"

namespace kvoro {

KvoroApplication::KvoroApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool describeUnhandled(const std::exception& exception, const QObject* receiver, QString& message, QString& detail)
{
    // A database error supplies its own text. One whose text mentions "Record not found" is
    // dropped without a dialog.
    const auto* fbError = dynamic_cast<const FbError*>(&exception);
    message = fbError ? fbError->text() : QString::fromUtf8(exception.what());
    if (fbError && message.contains(QLatin1String("Record not found")))
        return false;
    const QString origin = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    detail = origin + QStringLiteral("\r\n\r\n") + message;
    return true;
}

bool KvoroApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        QString message;
        QString detail;
        if (describeUnhandled(exception, receiver, message, detail))
            Chyba(message, detail);
    }
    // Reached only after a caught exception.
    return false;
}

} // namespace kvoro
