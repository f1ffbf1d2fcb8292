#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

namespace kvoro {

// The formatted number of a consignment. A format is a row of tokens, each closed by '°' (0xB0 in
// Windows-1250): "D" series, "C…" number in series padded with zeros to the token's length, "RR"
// the two last digits of the year, any other "R…" the whole year, "S" followed by a literal text,
// "Z" taken by, "L" entered by, "P" delivery terms. Tokens of any other letter add nothing.

inline constexpr char16_t kFormatSeparator = u'\u00B0';

// Series, slash, five-digit number: series ZZK and number 234 give ZZK/00234.
QString defaultConsignmentFormat();
// The format the editor works with: the stored one, or the default when it is empty or blanks.
QString effectiveConsignmentFormat(const QString& stored);

// Pure function of its arguments. Text after the last '°' is not a token and is ignored, so a
// format that lacks its closing '°' still ends; an empty format gives an empty number.
QString GetCisloZasilky(const QString& format, const QString& rada, qint64 cisloVRade, const QString& dodaciPodminky, const QString& zapsal,
                        const QString& zadal, int rok);

// CISLO_ZASILKY of a consignment row from its RADA, CISLO_V_RADE, ROK, ZADAL, ZAPSAL and
// DODACI_PODMINKY (upper-case keys). Null while the row has no number in series: a number that
// does not exist yet is not written as zeros, so that it cannot collide with a real one.
QVariant AktualizovatCisloZasilky(const QString& format, const QVariantMap& row);

// What choosing a series in the consignment editor does to the record.
struct SeriesChoice
{
    bool ignored = false; // the "no series" entry (-1): nothing changes
    QVariant rada; // new RADA (null when the series could not be read)
    QVariant cisloVRade; // new CISLO_V_RADE (null: drawn at the save)
    bool warnGap = false; // "Změnou řady u existujícího dokladu může vzniknout mezera …"
    bool counterEnabled = false; // "Nastavit počítadlo"
    QVariant idStrediska; // the series' cost centre, to replace the record's; null: keep it
};

// The series as read from SPE_RADY_ZASILEK.
struct SeriesRow
{
    bool read = false; // false when reading the series failed
    QString nazevRady;
    QVariant idStrediska;
};

// In edit mode the series the record was opened with brings back the number it was opened with;
// any other series leaves the number to be drawn at the save and warns that the old series may
// keep a gap. A new record has nothing to lose, so it is not warned.
SeriesChoice chooseSeries(qint64 seriesId, const SeriesRow& series, bool editMode, const QVariant& openedSeriesId,
                          const QVariant& openedNumber);

// Said after a save when the number the user typed was held by another consignment.
inline const char* const kChangedNumberMessage = "Vámi zadané pořadové číslo bylo změněno, protože již bylo obsazeno jiným záznamem";

inline const char* const kSeriesGapWarning = "Změnou řady u existujícího dokladu může vzniknout mezera v původní číselné řadě";

} // namespace kvoro
