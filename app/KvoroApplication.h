#pragma once

#include <QApplication>

namespace kvoro {

// The application object: an exception that escapes an event handler is shown by the error
// dialog and the program goes on, instead of ending the process.
class KvoroApplication : public QApplication
{
public:
    KvoroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the error dialog shows for an exception that reached the event loop; false when it is
// to be ignored (a row that vanished while re-reading is not worth a window).
bool describeUnhandled(const std::exception& exception, const QObject* receiver, QString& message, QString& detail);

} // namespace kvoro
