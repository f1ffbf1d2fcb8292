#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kvoro {

// The record a cost row of the cost list comes from, when it was not typed into the list: the
// row's link column, the editor that opens it, the page to show and the relation's change message.
struct CostOrigin
{
    QString linkField;
    QString editorClass;
    QString page; // empty: the editor's first page
    int changeMessage = 0;
    QString kindName; // what the icon stands for
};

// The links in the order they are tried; the first set one wins.
const QList<CostOrigin>& costOrigins();

// The origin of a row whose link columns `value` reads; nullopt for a cost typed into the list.
std::optional<CostOrigin> costOriginOf(const std::function<QVariant(const QString& field)>& value);

} // namespace kvoro
