#pragma once

#include <QString>
#include <QtGlobal>

namespace kvoro {

class FbDatabase;

// The numbering of documents within their series. Each series counts its documents in a
// generator of its own, named from a fixed prefix and the series' ID; the name never comes from
// anything a user typed.

enum class SeriesKind { IssuedInvoices, ReceivedInvoices, Consignments, Transports };

// "GEN_FAKT_VYDANE_CISLO7", "GEN_FAKT_PRIJATE_CISLO7", "GEN_SPE_RADA_ZASILEK_CISLO_7",
// "GEN_SPE_RADA_PREPRAV_CISLO_7"; empty for a key that is not a positive integer.
QString seriesGenerator(SeriesKind kind, qint64 seriesId);
// An identifier the server takes as a generator name without quoting: letters, digits, "_" and
// "$", starting with a letter, at most 63 characters.
bool isGeneratorName(const QString& name);
// Creates the generator of a new series in a transaction of its own; false with the server's
// text (an existing generator is a failure too).
bool createSeriesGenerator(FbDatabase& database, SeriesKind kind, qint64 seriesId, QString* error = nullptr);

// An invoice number: the series' mask followed by the sequence number left-padded with "0" to
// `digits` digits ("2026" + 7 to 5 digits = "202600007"); a longer number is kept whole.
QString invoiceNumber(const QString& mask, qint64 sequence, int digits);

// The number of one document being edited, as its editor shows it: preview() when the series is
// chosen, setCounter() for "Nastavit počítadlo". The number itself is drawn by the document store
// at the save (framework/documents/DocumentStore). A generator that is missing is created on the
// fly, so a series whose creation step failed still numbers from 1.
class DocumentNumber
{
public:
    explicit DocumentNumber(FbDatabase& database) : m_database(database) {}
    Q_DISABLE_COPY_MOVE(DocumentNumber)

    // The series' generator; a name that is not a plain identifier is refused (false) and the
    // number has no series then.
    bool setGenerator(const QString& generator);
    QString generator() const { return m_generator; }

    // The number the next document would get (the generator's value + 1), without advancing it;
    // -1 after a reported failure.
    qint64 preview();
    // Sets the generator to `value` after the user confirms, so that the next document gets
    // value + 1; false when not confirmed or refused (reported).
    bool setCounter(qint64 value);

private:
    FbDatabase& m_database;
    QString m_generator;
};

} // namespace kvoro
