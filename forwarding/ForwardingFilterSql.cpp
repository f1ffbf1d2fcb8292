/*
 * Builds the SQL condition text for the forwarding filters: a date window over a place's two
 * dates, a company match by key or by typed text, and the joining of binding and optional
 * conditions. journalFilterSelect combines these and passes each result to PridatPodminku_2 along
 * with the base select. Each builder returns an empty string when it is given nothing to filter
 * on, so its result can be passed on without a check.
 */
#include "forwarding/ForwardingFilterSql.h"

#include "framework/db/SqlText.h"
#include "framework/filter/FilterSql.h"

#include <QStringList>

namespace kvoro {

QString placeDateCondition(const QString& prefix, const QDate& from, const QDate& to)
{
    const QString od = prefix + QStringLiteral("DATUM_OD");
    const QString doo = prefix + QStringLiteral("DATUM_DO");
    // A side is met when either of the place's two dates meets the bound. For a from-date the
    // result is "A.NAKLADKA_DATUM_OD >= <literal> OR A.NAKLADKA_DATUM_DO >= <literal>".
    const auto side = [&](const QString& op, const QDate& date) -> QString {
        const QString literal = sqlDateLiteral(date);
        return od + op + literal + QStringLiteral(" OR ") + doo + op + literal;
    };
    // With both bounds, each side gets its own bracket so its OR stays inside the AND. A
    // consignment may then meet "od" through one date and "do" through the other.
    if (from.isValid() && to.isValid())
        return u'(' + side(QStringLiteral(" >= "), from) + QStringLiteral(") AND (") + side(QStringLiteral(" <= "), to) + u')';
    if (from.isValid())
        return side(QStringLiteral(" >= "), from);
    if (to.isValid())
        return side(QStringLiteral(" <= "), to);
    return {};
}

QString companyCondition(const QString& keyColumn, const QVariant& picked, const QString& nameColumn, const QString& typedName,
                         const QString& abbreviationColumn, const QString& typedAbbreviation)
{
    bool ok = false;
    // A null, invalid or non-numeric pick leaves ok false. A key of zero or below is not taken as
    // a pick either. Both cases fall through to the typed text.
    const qlonglong id = picked.isValid() && !picked.isNull() ? picked.toLongLong(&ok) : 0;
    if (ok && id > 0)
        return keyColumn + QStringLiteral(" = ") + QString::number(id);
    // The typed name takes precedence over the abbreviation, so at most one text condition is
    // produced.
    if (!typedName.trimmed().isEmpty())
        return textCondition(nameColumn, typedName, false, true);
    if (!abbreviationColumn.isEmpty() && !typedAbbreviation.trimmed().isEmpty())
        return textCondition(abbreviationColumn, typedAbbreviation, false, true);
    return {};
}

QString filterCondition(const QStringList& always, const QStringList& choice, bool allAtOnce)
{
    QStringList pieces = always;
    QStringList chosen = choice;
    // Empty choices are dropped before counting, so one real choice among empty ones is added
    // without brackets.
    chosen.removeAll(QString());
    // Example: always {"x"} and choice {"a","b"} with OR give the piece "(a) OR (b)". The final
    // join below makes "(x) AND ((a) OR (b))".
    if (!chosen.isEmpty())
        pieces << (chosen.size() == 1 ? chosen.first()
                                      : u'(' + chosen.join(allAtOnce ? QStringLiteral(") AND (") : QStringLiteral(") OR (")) + u')');
    // This also drops empty strings that came in through `always`.
    pieces.removeAll(QString());
    if (pieces.isEmpty())
        return {};
    return u'(' + pieces.join(QStringLiteral(") AND (")) + u')';
}

QString journalFilterSelect(const QString& baseSelect, const JournalFilter& filter)
{
    const QString loading = placeDateCondition(QStringLiteral("A.NAKLADKA_"), filter.loadingFrom, filter.loadingTo);
    const QString unloading = placeDateCondition(QStringLiteral("A.VYKLADKA_"), filter.unloadingFrom, filter.unloadingTo);
    QString places;
    // With both windows given they share one bracket, joined by the chosen operator. With "nebo"
    // and only one window, places stays empty.
    if (!loading.isEmpty() && !unloading.isEmpty())
        places = u'(' + loading + (filter.allAtOnce ? QStringLiteral(") AND (") : QStringLiteral(") OR (")) + unloading + u')';
    else if (filter.allAtOnce)
        places = loading.isEmpty() ? unloading : loading; // the window not given is met
    // With "nebo" a window not given is met, and so is the whole bracket.
    QString select = PridatPodminku_2(baseSelect, places, true);
    // A company condition is added only when a key was picked or a name or abbreviation was typed.
    const QString party =
        companyCondition(QStringLiteral("A.OBJEDNAVATEL_ID"), filter.orderingParty, QStringLiteral("A.OBJEDNAVATEL_NAZEV_FIRMY"),
                         filter.orderingName, QStringLiteral("I.ZKRATKA"), filter.orderingAbbreviation);
    return PridatPodminku_2(select, party, true);
}

QString monthYearCondition(const QString& column, int month, int year)
{
    // A month outside 1..12, such as 0, selects the whole year. For month 2 of 2024: first is 1
    // February, and first.addMonths(1).addDays(-1) gives 29 February.
    const QDate first = month >= 1 && month <= 12 ? QDate(year, month, 1) : QDate(year, 1, 1);
    const QDate last = month >= 1 && month <= 12 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    return column + QStringLiteral(" >= ") + sqlDateLiteral(first) + QStringLiteral(" and ") + column + QStringLiteral(" <= ")
           + sqlDateLiteral(last);
}

} // namespace kvoro
