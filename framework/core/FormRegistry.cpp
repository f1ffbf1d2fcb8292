/*
 * Maps form class names to opener functions in one process-wide table that registerOpener fills
 * and has and open read; formClassName gives the unqualified class name of a live form to match
 * those keys.
 */
#include "framework/core/FormRegistry.h"

#include <QHash>

namespace kvoro {

namespace {
QHash<QString, FormRegistry::Opener>& openers()
{
    static QHash<QString, FormRegistry::Opener> map;
    return map;
}
} // namespace

void FormRegistry::registerOpener(const QString& className, Opener opener)
{
    openers().insert(className, std::move(opener));
}

bool FormRegistry::has(const QString& className)
{
    return openers().contains(className);
}

QObject* FormRegistry::open(const QString& className, const FormRequest& request)
{
    const auto it = openers().constFind(className);
    return it == openers().constEnd() ? nullptr : (*it)(request);
}

} // namespace kvoro

namespace kvoro {
QString formClassName(const QObject* form)
{
    const QString name = QString::fromLatin1(form->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    // The last "::" is taken, so "kvoro::a::B" gives "B"; a name without "::" is returned whole.
    return colons < 0 ? name : name.mid(colons + 2);
}
} // namespace kvoro
