/*
 * Moves values between QVariant and the message buffers of Firebird statements, one FbColumn at a
 * time, using its offset, null indicator offset, SQL type, scale and lengths. decode reads the
 * null indicator and then the column's bytes into a QVariant. encode checks the value against the
 * column's type, range and length, throwing FbError, before it writes the value and the indicator.
 * Text goes through fbtext in the encoding of the transaction's database, dates and times through
 * the client's util interface, and blobs are streamed in 32 KiB segments inside the given
 * transaction.
 */
#include "framework/db/FbValue.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbCall.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace Firebird;

namespace kvoro {

// ---------------------------------------------------------------------------------------------
// Values

namespace fbvalue {

namespace {

// Only trailing spaces are removed, since fixed-length CHAR data is padded with them; tabs and
// leading spaces stay.
QString rightTrimmed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// Text follows the character set of the transaction's database; with no transaction or no database
// it falls back to UTF-8.
fbtext::Encoding encodingOf(const FbTransaction* transaction)
{
    const FbDatabase* database = transaction ? transaction->database() : nullptr;
    return database ? database->textEncoding() : fbtext::Encoding::Utf8;
}

// Brings any accepted number to the column's scale as a Decimal: a Decimal is rescaled, doubles go
// through fromDouble at that scale, integral types and Bool through fromInt, and anything else is
// parsed from its string form; an unparseable value throws naming the column.
Decimal scaledValue(const FbColumn& column, const QVariant& value)
{
    const int scale = column.scale;
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().rescaled(scale);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble(), scale);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Decimal::fromInt(value.toLongLong()).rescaled(scale);
    default:
        break;
    }
    if (const auto parsed = Decimal::fromString(value.toString()))
        return parsed->rescaled(scale);
    throw FbError(QStringLiteral("Hodnota \"%1\" není číslo (%2).").arg(value.toString(), column.name));
}

template <typename T>
void storeInteger(const FbColumn& column, qint64 value, unsigned char* target)
{
    if (value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max()))
        throw FbError(QStringLiteral("Hodnota %1 je mimo rozsah položky %2.").arg(value).arg(column.name));
    const T narrow = T(value);
    std::memcpy(target, &narrow, sizeof narrow);
}

ISC_DATE encodeDate(const QDate& date)
{
    return fb::util()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
}

ISC_TIME encodeTime(const QTime& time)
{
    // Firebird time fractions are ten-thousandths of a second, so milliseconds are multiplied by
    // ten, e.g. 123 ms becomes 1230.
    return fb::util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()), unsigned(time.second()), unsigned(time.msec() * 10));
}

QDate decodeDate(ISC_DATE value)
{
    unsigned year = 0, month = 0, day = 0;
    fb::util()->decodeDate(value, &year, &month, &day);
    return QDate(int(year), int(month), int(day));
}

QTime decodeTime(ISC_TIME value)
{
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    fb::util()->decodeTime(value, &hours, &minutes, &seconds, &fractions);
    // Dividing by ten drops the last fraction digit, e.g. 1239 becomes 123 ms.
    return QTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
}

void writeBlob(FbDatabase* database, FbTransaction* transaction, const QByteArray& bytes, unsigned char* target)
{
    // Writing needs both handles because the blob is created inside a transaction; readBlob
    // returns empty instead in this case.
    if (!database || !transaction)
        throw FbError(QStringLiteral("Blob nelze zapsat bez transakce."));
    ISC_QUAD id;
    fbcall::call(database, [&](ThrowStatusWrapper& status) {
        // createBlob fills id; that id, not the data, is what lands in the message, copied only
        // after the data is in and the blob closed.
        IBlob* blob = database->handle()->createBlob(&status, transaction->handle(), &id, 0, nullptr);
        try {
            constexpr qsizetype chunk = 32 * 1024;
            // Data goes in 32 KiB segments; empty bytes skip the loop and leave an empty blob.
            for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
                const qsizetype length = std::min(chunk, bytes.size() - pos);
                blob->putSegment(&status, unsigned(length), bytes.constData() + pos);
            }
            blob->close(&status);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    std::memcpy(target, &id, sizeof id);
}

} // namespace

// Turns a value into an integer within min..max or throws: a ULongLong counts only up to the
// qint64 maximum, a double only when finite, integral and below 9e18 in magnitude so the cast
// cannot overflow, and any other type by parsing its trimmed string, e.g. " 42 " gives 42 while
// "4.2" fails.
qint64 wholeNumber(const QVariant& value, const QString& fieldName, qint64 min, qint64 max)
{
    std::optional<qint64> number;
    if (value.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        // A Decimal counts as whole only when rescaling it to scale 0 leaves it equal to itself.
        if (d.rescaled(0) == d)
            number = d.rescaled(0).units();
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            number = value.toLongLong();
            break;
        case QMetaType::ULongLong:
            if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
                number = qint64(value.toULongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double: {
            const double d = value.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
                number = qint64(d);
            break;
        }
        default: {
            bool ok = false;
            const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                number = parsed;
        }
        }
    }
    if (!number) {
        // The message shows a Decimal through its own toString rather than QVariant's.
        const QString shown = value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>().toString() : value.toString();
        throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není celé číslo.").arg(shown, fieldName));
    }
    if (*number < min || *number > max)
        throw FbError(QStringLiteral("Hodnota %1 je mimo rozsah položky %2.").arg(*number).arg(fieldName));
    return *number;
}

QByteArray readBlob(FbDatabase* database, FbTransaction* transaction, const unsigned char* blobId)
{
    QByteArray result;
    // Without a database or transaction the blob cannot be opened, so an empty array is returned.
    if (!database || !transaction)
        return result;
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    fbcall::call(database, [&](ThrowStatusWrapper& status) {
        IBlob* blob = database->handle()->openBlob(&status, transaction->handle(), &id, 0, nullptr);
        try {
            char buffer[32 * 1024];
            for (;;) {
                unsigned length = 0;
                // A complete segment comes back as RESULT_OK and a piece of one larger than the
                // buffer as RESULT_SEGMENT; both are appended, and any other result, such as the
                // end of the blob, ends the loop.
                const int rc = blob->getSegment(&status, sizeof buffer, buffer, &length);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    result.append(buffer, length);
                else
                    break;
            }
            blob->close(&status);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return result;
}

QVariant decode(const FbColumn& column, const unsigned char* buffer, FbTransaction* transaction)
{
    // A nonzero null indicator means SQL NULL and gives an invalid QVariant; the data bytes are
    // not read then.
    if (*reinterpret_cast<const short*>(buffer + column.nullOffset))
        return {};
    const unsigned char* data = buffer + column.offset;
    switch (column.sqlType) {
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, data, sizeof v);
        // With a positive scale the raw integer and the scale go into a Decimal; otherwise a plain
        // int is returned (a qint64 for INT64).
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return int(v);
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, data, sizeof v);
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return int(v);
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, data, sizeof v);
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return v;
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        return decodeDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        return decodeTime(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        return QDateTime(decodeDate(v.timestamp_date), decodeTime(v.timestamp_time));
    }
    case SQL_TEXT:
        // CHAR data is column.length bytes padded with spaces, so it is decoded in full and then
        // right-trimmed.
        return rightTrimmed(fbtext::decode(reinterpret_cast<const char*>(data), column.length, encodingOf(transaction)));
    case SQL_VARYING: {
        unsigned short length;
        // VARCHAR data is a two-byte length followed by that many bytes.
        std::memcpy(&length, data, sizeof length);
        return fbtext::decode(reinterpret_cast<const char*>(data + 2), length, encodingOf(transaction));
    }
    case SQL_BOOLEAN:
        return bool(*data);
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(transaction ? transaction->database() : nullptr, transaction, data);
        // Subtype 1 is a text blob and is decoded in the attachment's encoding; any other subtype
        // comes back as raw bytes.
        if (column.subType == 1)
            return fbtext::decode(bytes, encodingOf(transaction));
        return bytes;
    }
    default:
        // Types not handled here read back as null.
        return {};
    }
}

void encode(const FbColumn& column, const QVariant& value, unsigned char* buffer, FbTransaction* transaction)
{
    short* nullFlag = reinterpret_cast<short*>(buffer + column.nullOffset);
    // A null or invalid value only sets the indicator to -1 and leaves the data bytes as they
    // were.
    if (value.isNull() || !value.isValid()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char* data = buffer + column.offset;
    switch (column.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // With a positive scale the stored integer is the Decimal's units at the column's scale;
        // otherwise wholeNumber accepts the full qint64 range and storeInteger narrows it to the
        // column's width.
        const qint64 units = column.scale > 0
                                 ? scaledValue(column, value).units()
                                 : wholeNumber(value, column.name, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        if (column.sqlType == SQL_SHORT)
            storeInteger<short>(column, units, data);
        else if (column.sqlType == SQL_LONG)
            storeInteger<qint32>(column, units, data);
        else
            storeInteger<qint64>(column, units, data);
        return;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = 0;
        if (value.userType() == qMetaTypeId<Decimal>()) {
            d = value.value<Decimal>().toDouble();
        } else {
            bool ok = false;
            // Strings are trimmed and a comma becomes a decimal point, so "3,14" reads as 3.14; a
            // Decimal converts without this check.
            d = value.typeId() == QMetaType::QString ? value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                                     : value.toDouble(&ok);
            if (!ok)
                throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není číslo.").arg(value.toString(), column.name));
        }
        if (column.sqlType == SQL_FLOAT) {
            const float f = float(d);
            std::memcpy(data, &f, sizeof f);
        } else {
            std::memcpy(data, &d, sizeof d);
        }
        return;
    }
    case SQL_TYPE_DATE: {
        // A QDateTime contributes only its date part; anything that does not give a valid date
        // throws.
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!date.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platné datum.").arg(value.toString(), column.name));
        const ISC_DATE v = encodeDate(date);
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TYPE_TIME: {
        const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        if (!time.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platný čas.").arg(value.toString(), column.name));
        const ISC_TIME v = encodeTime(time);
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TIMESTAMP: {
        QDateTime stamp = value.toDateTime();
        // A plain QDate is taken as midnight of that day.
        if (value.typeId() == QMetaType::QDate)
            stamp = QDateTime(value.toDate(), QTime(0, 0));
        if (!stamp.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platné datum a čas.").arg(value.toString(), column.name));
        ISC_TIMESTAMP v;
        v.timestamp_date = encodeDate(stamp.date());
        v.timestamp_time = encodeTime(stamp.time());
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        QString text;
        if (value.userType() == qMetaTypeId<Decimal>())
            text = value.value<Decimal>().toString();
        else
            text = value.toString();
        const QByteArray bytes = fbtext::encode(text, encodingOf(transaction));
        const unsigned capacity = column.length;
        // Two limits apply: the encoded bytes must fit column.length, and when charLength is set
        // the count of code points, a surrogate pair counting once, must not exceed it; e.g. "ščř"
        // is three characters but six UTF-8 bytes.
        const bool tooManyCharacters = column.charLength > 0 && text.toUcs4().size() > column.charLength;
        if (unsigned(bytes.size()) > capacity || tooManyCharacters)
            throw FbError(QStringLiteral("Text \"%1\" je pro položku %2 příliš dlouhý (nejvýše %3 znaků).")
                              .arg(text.left(40), column.name)
                              .arg(column.charLength > 0 ? column.charLength : int(capacity)),
                          -303, isc_string_truncation);
        // CHAR fills the whole capacity, padding with spaces after the bytes; VARCHAR writes the
        // byte count and then the bytes.
        if (column.sqlType == SQL_TEXT) {
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
            std::memset(data + bytes.size(), ' ', capacity - unsigned(bytes.size()));
        } else {
            const unsigned short length = static_cast<unsigned short>(bytes.size());
            std::memcpy(data, &length, sizeof length);
            std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        }
        return;
    }
    case SQL_BOOLEAN:
        *data = value.toBool() ? 1 : 0;
        return;
    case SQL_BLOB: {
        // A QByteArray goes into the blob unchanged; any other value is written as text in the
        // attachment's encoding, which throws for a character that encoding cannot hold.
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : fbtext::encode(value.toString(), encodingOf(transaction));
        writeBlob(transaction ? transaction->database() : nullptr, transaction, bytes, data);
        return;
    }
    // Nothing is written for SQL_NULL beyond the cleared indicator above.
    case SQL_NULL:
        return;
    default:
        // Any other type is rejected rather than written.
        throw FbError(QStringLiteral("Nepodporovaný typ parametru %1.").arg(column.name));
    }
}

} // namespace fbvalue

} // namespace kvoro
