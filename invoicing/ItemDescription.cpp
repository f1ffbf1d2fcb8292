/*
 * Builds the text of an invoice item from a consignment or a transport. The values of one source
 * are read into a map keyed by one-letter codes. The format is a list of pieces read from
 * POPIS_FAKT_ZE_ZASILKY or POPIS_FAKT_Z_PREPRAVY and held by DescriptionFormats until a change or
 * connection message drops it, and composeDescription joins the two. A failed read is reported to
 * the user, and the text then falls back to "Úhrada zásilky" or "Úhrada přepravy" followed by the
 * source's number.
 */
#include "invoicing/ItemDescription.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/routines/Lookups.h"

#include <QDate>
#include <QLocale>

namespace kvoro {

namespace {

// A piece with this code writes only its static text and is never skipped as empty.
const QChar kTextOnly = QLatin1Char('T');

int slot(DescribedSource source)
{
    // Index into m_formats: consignments use slot 0 and every other source uses slot 1.
    return source == DescribedSource::Consignment ? 0 : 1;
}

QString dateText(const QVariant& value)
{
    const QDate date = value.toDate();
    // Day and month are written without leading zeros; an invalid or null date gives empty text,
    // which lets an only-when-filled piece drop out.
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

// Plates or consignment-note numbers of several transports, the empty ones left out.
void joinInto(QString& joined, const QVariant& value)
{
    // Example: "1AB", "" and "2CD" join into "1AB,2CD".
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return;
    if (!joined.isEmpty())
        joined += QLatin1Char(',');
    joined += text;
}

} // namespace

QString composeDescription(const std::vector<DescriptionPiece>& format, const DescriptionValues& values, const QString& fallback)
{
    QString text;
    QString pending;
    for (const DescriptionPiece& piece : format) {
        const QString value = piece.code == kTextOnly ? QString() : values.value(piece.code);
        // A skipped piece drops its static text too, and the pending separator stays the last kept
        // piece's.
        if (piece.onlyWhenFilled && value.isEmpty() && piece.code != kTextOnly)
            continue;
        // A separator is written only before the next kept piece, so the text never ends with one.
        // Example: pieces ("Zásilka ", C, " / ") and ("", O, "", only when filled), with C = 12
        // and O empty, give "Zásilka 12".
        text += pending + piece.staticText + value;
        pending = piece.separator;
    }
    // Nothing written at all, as with an empty format, gives the fallback.
    return text.isEmpty() ? fallback : text;
}

QString fromToText(const QString& from, const QString& to)
{
    // Both ends are needed: "Praha" and "Brno" give "Praha-Brno", while a missing end gives empty
    // text.
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return {};
    return from.trimmed() + QLatin1Char('-') + to.trimmed();
}

QString positiveAmountText(const QVariant& value)
{
    const std::optional<Decimal> amount = toDecimal(value);
    // Null, non-numeric, zero and negative amounts give empty text; any other amount is written in
    // the default locale's shortest form.
    if (!amount || *amount <= Decimal())
        return {};
    return QLocale().toString(amount->toDouble(), 'f', QLocale::FloatingPointShortest);
}

RowReader ownTransactionReader(FbDatabase& database)
{
    // The reader holds the database by reference and must not outlive it.
    return [&database](const QString& sql, const QVariantMap& params) { return database.selectRows(sql, params); };
}

DescriptionValues consignmentValues(const RowReader& read, const QVariant& id, QString* number)
{
    DescriptionValues values;
    try {
        const QList<QVariantList> rows = read(QStringLiteral("select nakladka_mesto, vykladka_mesto, pozice_objednavatele, "
                                                             "cislo_zasilky, nakladka_datum_od, vykladka_datum_do, colli, brutto "
                                                             "from spe_zasilky where id = :id"),
                                              {{QStringLiteral("id"), id}});
        // A missing consignment leaves these codes out and number unchanged; the transports are
        // still read.
        if (!rows.isEmpty()) {
            const QVariantList& row = rows.first();
            values.insert(QLatin1Char('O'), fromToText(row[0].toString(), row[1].toString()));
            values.insert(QLatin1Char('P'), row[2].toString());
            values.insert(QLatin1Char('C'), row[3].toString());
            values.insert(QLatin1Char('D'), dateText(row[4]));
            values.insert(QLatin1Char('V'), dateText(row[5]));
            values.insert(QLatin1Char('L'), positiveAmountText(row[6]));
            values.insert(QLatin1Char('B'), positiveAmountText(row[7]));
            if (number)
                *number = row[3].toString();
        }
        QString plates;
        QString notes;
        // The transports linked to the consignment, in ID order, give comma-joined plates and
        // notes; with none, S and R are empty.
        const QList<QVariantList> transports =
            read(QStringLiteral("Select SPZT, CMR from SPE_PREPRAVY where ID in "
                                "(Select ID_PREPRAVA from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = :ID_ZASILKA) order by ID"),
                 {{QStringLiteral("ID_ZASILKA"), id}});
        for (const QVariantList& transport : transports) {
            joinInto(plates, transport[0]);
            joinInto(notes, transport[1]);
        }
        values.insert(QLatin1Char('S'), plates);
        values.insert(QLatin1Char('R'), notes);
    } catch (const std::exception& e) {
        // After a failed read the user is told, and the values read up to then are still returned.
        Chyba(QStringLiteral("Chyba při načítání informací o zásilce.\nNelze vytvořit popis zásilky."), errorText(e));
    }
    return values;
}

DescriptionValues transportValues(const RowReader& read, const QVariant& id, QString* number)
{
    DescriptionValues values;
    try {
        const QList<QVariantList> rows =
            read(QStringLiteral("Select CISLO_PREPRAVY, SPZT, CMR from SPE_PREPRAVY where ID = :ID"), {{QStringLiteral("ID"), id}});
        if (!rows.isEmpty()) {
            const QVariantList& row = rows.first();
            values.insert(QLatin1Char('C'), row[0].toString());
            values.insert(QLatin1Char('S'), row[1].toString().trimmed());
            values.insert(QLatin1Char('R'), row[2].toString().trimmed());
            if (number)
                *number = row[0].toString();
        }
        // From the loading city of the first consignment aboard to the unloading city of the last.
        const QList<QVariantList> legs = read(QStringLiteral("Select NAKLADKA_MESTO, VYKLADKA_MESTO from SPE_VAZEBNI_ZAS_PRE "
                                                             "where ID_PREPRAVA = :ID_PREPRAVA order by CISLO_RADKU_PREPRAVY"),
                                              {{QStringLiteral("ID_PREPRAVA"), id}});
        // With no consignment aboard, the route code O is left out.
        if (!legs.isEmpty())
            values.insert(QLatin1Char('O'), fromToText(legs.first()[0].toString(), legs.last()[1].toString()));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při načítání informací o přepravě.\nNelze vytvořit popis přepravy."), errorText(e));
    }
    return values;
}

DescriptionFormats::DescriptionFormats(QObject* parent) : QObject(parent)
{
    // Registration lets the message bus deliver the messages handled in event; the destructor
    // undoes it.
    MessageBus::registerWindow(this);
}

DescriptionFormats::~DescriptionFormats()
{
    MessageBus::unregisterWindow(this);
}

const std::vector<DescriptionPiece>& DescriptionFormats::format(FbDatabase& database, DescribedSource source)
{
    std::optional<std::vector<DescriptionPiece>>& held = m_formats[size_t(slot(source))];
    // Each source has its own slot, and a held format is returned without reading.
    if (held)
        return *held;
    const QString relation =
        source == DescribedSource::Consignment ? QStringLiteral("POPIS_FAKT_ZE_ZASILKY") : QStringLiteral("POPIS_FAKT_Z_PREPRAVY");
    const QList<QVariantList> rows =
        database.selectRows(QStringLiteral("Select STATICKY_TEXT, FLAG, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY from ") + relation
                            + QStringLiteral(" order by PORADI, ID"));
    std::vector<DescriptionPiece> pieces;
    pieces.reserve(size_t(rows.size()));
    for (const QVariantList& row : rows) {
        // The first character of FLAG, upper-cased, is the code; an empty flag gives a null
        // character.
        const QString code = row[1].toString().trimmed();
        pieces.push_back({row[0].toString(), code.isEmpty() ? QChar() : code.at(0).toUpper(), row[2].toString(),
                          row[3].toString() == QLatin1String("T")});
    }
    // If the select throws, nothing is held and m_reads is unchanged, so the next call reads
    // again.
    ++m_reads;
    held = std::move(pieces);
    // The returned reference stays valid only until invalidate drops this source's format.
    return *held;
}

void DescriptionFormats::invalidate(DescribedSource source)
{
    m_formats[size_t(slot(source))].reset();
}

bool DescriptionFormats::event(QEvent* event)
{
    // Other events go to QObject; every bus message is accepted, whether it concerns the formats
    // or not.
    if (event->type() != KvoroMessageEvent::eventType())
        return QObject::event(event);
    const int message = static_cast<KvoroMessageEvent*>(event)->message();
    if (message == POPIS_FAKT_ZE_ZASILKY_CHANGE)
        invalidate(DescribedSource::Consignment);
    else if (message == POPIS_FAKT_Z_PREPRAVY_CHANGE)
        invalidate(DescribedSource::Transport);
    else if (message == DATABASE_CONNECT || message == DATABASE_NOT_CONNECT) {
        // Connecting or disconnecting drops both formats, so the next use reads them from the
        // database then in use.
        invalidate(DescribedSource::Consignment);
        invalidate(DescribedSource::Transport);
    }
    return true;
}

namespace {

QString describe(FbDatabase& database, DescriptionFormats& formats, const QVariant& id, DescribedSource source, const RowReader& read)
{
    const bool consignment = source == DescribedSource::Consignment;
    QString number;
    // The values are read first and report their own errors; a failed or empty read leaves number
    // empty, giving a fallback such as "Úhrada zásilky " with nothing after it.
    const DescriptionValues values = consignment ? consignmentValues(read, id, &number) : transportValues(read, id, &number);
    const QString fallback = (consignment ? QStringLiteral("Úhrada zásilky ") : QStringLiteral("Úhrada přepravy ")) + number;
    try {
        // A failure while reading the format is reported, and the fallback is returned.
        return composeDescription(formats.format(database, source), values, fallback);
    } catch (const std::exception& e) {
        Chyba(consignment ? QStringLiteral("Chyba při načítání informací o zásilce.\nNelze vytvořit popis zásilky.")
                          : QStringLiteral("Chyba při načítání informací o přepravě.\nNelze vytvořit popis přepravy."),
              errorText(e));
        return fallback;
    }
}

} // namespace

QString describeConsignment(FbDatabase& database, DescriptionFormats& formats, const QVariant& id)
{
    // Without a reader, the values are read through the database's own selectRows.
    return describe(database, formats, id, DescribedSource::Consignment, ownTransactionReader(database));
}

QString describeTransport(FbDatabase& database, DescriptionFormats& formats, const QVariant& id)
{
    return describe(database, formats, id, DescribedSource::Transport, ownTransactionReader(database));
}

QString describeConsignment(FbDatabase& database, DescriptionFormats& formats, const QVariant& id, const RowReader& read)
{
    // With a caller's reader the values come through it, while the format is still read through
    // the database.
    return describe(database, formats, id, DescribedSource::Consignment, read);
}

QString describeTransport(FbDatabase& database, DescriptionFormats& formats, const QVariant& id, const RowReader& read)
{
    return describe(database, formats, id, DescribedSource::Transport, read);
}

} // namespace kvoro
