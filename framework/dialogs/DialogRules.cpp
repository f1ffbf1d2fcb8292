/*
 * Lists the platform's standard button sets and maps button codes to the Czech captions and fixed
 * object names every window uses. Also turns old "Popis|*.a;*.b" file filters into Qt's form and
 * picks the default suffix of a Qt name filter. Nothing here touches a widget. The one shared
 * state is the static table of standard sets, and its order decides which set a shorter list of
 * buttons matches first.
 */
#include "framework/dialogs/DialogRules.h"

#include "framework/core/DialogService.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace kvoro {

namespace {

// Pairs a standard set with its buttons in the order they are offered; standardButtonSet compares
// against that order.
struct StandardSet
{
    StandardButtonSet set;
    QList<int> buttons;
};

const QList<StandardSet>& standardSets()
{
    // Built once on first use. The order matters because matching takes the first set whose
    // leading buttons fit: [BtnOk] gives Ok before OkCancel is tried, and [BtnYes] gives YesNo,
    // never YesNoCancel.
    static const QList<StandardSet> sets = {
        {StandardButtonSet::Ok, {BtnOk}},
        {StandardButtonSet::OkCancel, {BtnOk, BtnCancel}},
        {StandardButtonSet::YesNo, {BtnYes, BtnNo}},
        {StandardButtonSet::YesNoCancel, {BtnYes, BtnNo, BtnCancel}},
        {StandardButtonSet::RetryCancel, {BtnRetry, BtnCancel}},
        {StandardButtonSet::AbortRetryIgnore, {BtnAbort, BtnRetry, BtnIgnore}},
    };
    return sets;
}

} // namespace

StandardButtonSet standardButtonSet(const QList<int>& buttons)
{
    for (const StandardSet& standard : standardSets()) {
        // The size check comes first because std::equal with three iterators reads as many entries
        // of the set as the list has. Example: [BtnOk, BtnCancel] is longer than Ok's one button,
        // so Ok is skipped and OkCancel matches. An empty list matches Ok.
        if (buttons.size() <= standard.buttons.size() && std::equal(buttons.begin(), buttons.end(), standard.buttons.begin()))
            return standard.set;
    }
    // For example [BtnYes, BtnCancel]: no set starts with those two buttons, so the caller builds
    // its own window.
    return StandardButtonSet::None;
}

QList<int> buttonsOf(StandardButtonSet set)
{
    for (const StandardSet& standard : standardSets()) {
        if (standard.set == set)
            return standard.buttons;
    }
    // None has no entry in the table, so it ends here with an empty list.
    return {};
}

QString buttonCaption(int button)
{
    switch (button) {
    case BtnYes:
        return QStringLiteral("Ano");
    case BtnNo:
        return QStringLiteral("Ne");
    case BtnOk:
        return QStringLiteral("OK");
    case BtnCancel:
        return QStringLiteral("Storno");
    case BtnAbort:
        return QStringLiteral("Přerušit");
    case BtnRetry:
        return QStringLiteral("Opakovat");
    case BtnIgnore:
        return QStringLiteral("Ignorovat");
    }
    return {};
}

QString buttonObjectName(int button)
{
    switch (button) {
    case BtnYes:
        return QStringLiteral("ANO");
    case BtnNo:
        return QStringLiteral("NE");
    case BtnOk:
        return QStringLiteral("OK");
    case BtnCancel:
        return QStringLiteral("STORNO");
    case BtnAbort:
        return QStringLiteral("PRERUSIT");
    case BtnRetry:
        return QStringLiteral("OPAKOVAT");
    case BtnIgnore:
        return QStringLiteral("IGNOROVAT");
    }
    return {};
}

QString qtFileFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    // Parts alternate between description and patterns. Example: "Sestavy (*.pts)|*.pts|Vše|*.*"
    // gives "Sestavy (*.pts);;Vše (*.*)". With an odd count, the last description has no patterns
    // and is kept alone. Patterns "*.a;*.b" become "*.a *.b".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns =
            i + 1 < parts.size() ? parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed() : QString();
        if (description.isEmpty() && patterns.isEmpty())
            continue; // a trailing "|"
        if (patterns.isEmpty())
            result.append(description);
        else if (description.isEmpty())
            result.append(patterns);
        // Old descriptions often repeat their patterns already: "Sestavy (*.pts)|*.pts".
        else if (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')')))
            result.append(description);
        else
            result.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result.join(QStringLiteral(";;"));
}

QString defaultSuffix(const QString& nameFilter)
{
    // Captures the text inside the parentheses that end the filter. A filter with no such
    // parentheses is taken as a bare pattern list.
    static const QRegularExpression patternsInParens(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = patternsInParens.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    // Only "*." followed by characters that are not wildcards, brackets or dots counts. "*.xlsx"
    // gives "xlsx", while "*.*" and "*.tar.gz" give nothing. Only the first pattern is checked, so
    // "Excel (*.xlsx *.xls)" gives "xlsx".
    static const QRegularExpression plainExtension(QStringLiteral("^\\*\\.([^*?\\[\\].]+)$"));
    const QRegularExpressionMatch extension = plainExtension.match(first);
    return extension.hasMatch() ? extension.captured(1) : QString();
}

} // namespace kvoro
