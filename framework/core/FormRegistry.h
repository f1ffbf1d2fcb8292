#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace kvoro {

// What a menu entry asks of the window it opens.
struct FormRequest
{
    enum class Kind { List, NewRecord, Singleton, EditRecord }; // EditRecord: `argument` is the key
    Kind kind = Kind::List;
    int changeMessage = 0; // ZpravaAktualizace of a new-record editor
    qint64 callerHandle = 0; // OknoVolajici: the window that asked
    QVariant argument; // e.g. foreign/domestic flag of the per-diem decrees
};

// Openers of windows by class name. Modules register theirs; the main window opens by name and
// keeps entries whose window is not registered yet disabled, so no module includes another's
// forms.
class FormRegistry
{
public:
    using Opener = std::function<QObject*(const FormRequest&)>;

    static void registerOpener(const QString& className, Opener opener);
    static bool has(const QString& className);
    // Opens the window; nullptr when no opener is registered.
    static QObject* open(const QString& className, const FormRequest& request = {});
};

} // namespace kvoro

namespace kvoro {
// The class name of a form without its namespace ("TdVozidlaForm"), as settings files use it.
QString formClassName(const QObject* form);
} // namespace kvoro
