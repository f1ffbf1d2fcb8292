#pragma once

#include <QString>
#include <QStringList>

namespace kvoro {

// The rights bit set (RightBits) for the privilege letters the server reports: S select,
// I insert, U update, D delete, X execute, M role membership; "all" when S, I, U and D are all
// there. Other letters (references, usage …) and blanks around a letter are ignored.
int rightsFromPrivileges(const QStringList& letters);

// The rights of a role on a rights item: a subset of S, I, U, D, always in that order.
struct ItemRights
{
    bool select = false;
    bool insert = false;
    bool update = false;
    bool remove = false;

    static ItemRights fromText(const QString& pravo);
    static ItemRights all() { return {true, true, true, true}; }
    QString text() const;
    // The four 'T'/'F' grants in the order select, insert, update, delete.
    QStringList grantFlags() const;
    // The same rights with one letter switched (S, I, U or D; anything else changes nothing).
    ItemRights toggled(QChar letter) const;
    bool operator==(const ItemRights&) const = default;
};

// Why a role name cannot be created, or empty when it can: only the letters A–Z and a–z.
QString roleNameError(const QString& name);

} // namespace kvoro
