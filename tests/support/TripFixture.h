#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace kvoro {
class FbDatabase;
}

namespace kvoro::test {

// What trip sheets and the logbook need, written straight into a test database: the home
// currency and state, two drivers of the own firm and a motor vehicle reading 1 000 km.
struct TripFixture
{
    explicit TripFixture(FbDatabase& database);

    qint64 czk = 0;
    qint64 state = 0; // CZ, the home state
    qint64 driver = 0; // Novák Jan
    qint64 otherDriver = 0; // Svoboda Petr
    qint64 vehicle = 0; // 1AB 2345
};

// The highest key of the relation: the row just inserted.
qint64 lastId(FbDatabase& database, const QString& relation);
// A numeric value as a double, read exactly (decimals through their text).
double numberOf(const QVariant& value);

} // namespace kvoro::test
