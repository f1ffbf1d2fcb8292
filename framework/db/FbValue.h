#pragma once

#include "framework/db/FbClient.h"

namespace kvoro {

// Conversions between message buffers and QVariant, shared by statements, result sets and
// datasets. Null is an invalid QVariant.
namespace fbvalue {
QVariant decode(const FbColumn& column, const unsigned char* buffer, FbTransaction* transaction);
// Writes a value into the buffer; throws FbError with a Czech explanation when the value does
// not fit the column (too long text, overflow, wrong type). Text travels in the attachment's
// character set (fbtext): a character that set cannot hold is refused here, one the database's
// own character set cannot hold by the server when the statement runs.
void encode(const FbColumn& column, const QVariant& value, unsigned char* buffer, FbTransaction* transaction);
QByteArray readBlob(FbDatabase* database, FbTransaction* transaction, const unsigned char* blobId);
// The whole number a value stands for, within [min, max]. A fraction, text that is no number or
// a value out of range throws FbError naming the field: nothing is rounded or cut.
qint64 wholeNumber(const QVariant& value, const QString& fieldName, qint64 min, qint64 max);
} // namespace fbvalue

} // namespace kvoro
