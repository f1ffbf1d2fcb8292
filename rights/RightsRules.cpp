/*
 * Converts between the privilege letters the server reports, the rights bit set, and the S/I/U/D
 * text stored for a rights item. It also checks role names. ItemRights goes from text with
 * fromText and back with text. grantFlags and toggled work from the same four booleans.
 */
#include "rights/RightsRules.h"

#include "framework/core/Rights.h"

namespace kvoro {

int rightsFromPrivileges(const QStringList& letters)
{
    int bits = 0;
    for (const QString& letter : letters) {
        // Each entry is trimmed and upper-cased, so " s" counts as select. Entries still longer
        // than one character are skipped.
        const QString trimmed = letter.trimmed().toUpper();
        if (trimmed.size() != 1)
            continue;
        switch (trimmed.at(0).unicode()) {
        case 'S':
            bits |= RightSelect;
            break;
        case 'I':
            bits |= RightInsert;
            break;
        case 'U':
            bits |= RightUpdate;
            break;
        case 'D':
            bits |= RightDelete;
            break;
        case 'X':
            bits |= RightExecute;
            break;
        case 'M':
            bits |= RightMembership;
            break;
        default:
            break;
        }
    }
    const int fourRights = RightSelect | RightInsert | RightUpdate | RightDelete;
    if ((bits & fourRights) == fourRights)
        bits |= RightAll;
    return bits;
}

ItemRights ItemRights::fromText(const QString& pravo)
{
    // A letter counts at any position and other characters are ignored. For example, "dxs" gives
    // select and delete, and an empty text gives no rights.
    const QString upper = pravo.toUpper();
    return {upper.contains(QLatin1Char('S')), upper.contains(QLatin1Char('I')), upper.contains(QLatin1Char('U')),
            upper.contains(QLatin1Char('D'))};
}

QString ItemRights::text() const
{
    QString result;
    if (select)
        result += QLatin1Char('S');
    if (insert)
        result += QLatin1Char('I');
    if (update)
        result += QLatin1Char('U');
    if (remove)
        result += QLatin1Char('D');
    return result;
}

QStringList ItemRights::grantFlags() const
{
    // Example: select and delete only give T, F, F, T.
    const auto flag = [](bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); };
    return {flag(select), flag(insert), flag(update), flag(remove)};
}

ItemRights ItemRights::toggled(QChar letter) const
{
    ItemRights result = *this;
    switch (letter.toUpper().unicode()) {
    case 'S':
        result.select = !select;
        break;
    case 'I':
        result.insert = !insert;
        break;
    case 'U':
        result.update = !update;
        break;
    case 'D':
        result.remove = !remove;
        break;
    default:
        break;
    }
    return result;
}

QString roleNameError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Název role musí být zadán.");
    for (const QChar c : name) {
        // Compares against ASCII ranges, so letters with diacritics, digits, spaces and
        // underscores are all refused. " A" passes the emptiness check but fails here on the
        // space.
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!letter)
            return QStringLiteral("Název role může obsahovat pouze písmena abecedy bez diakritiky");
    }
    return {};
}

} // namespace kvoro
