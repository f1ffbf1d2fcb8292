#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace kvoro {
class FbDatabase;
}

namespace kvoro::test {

// Consignments, transports, their links, states and groups written straight into a test
// database, for the tests of the forwarding lists and the journal. Columns not named get what
// the relation's triggers give.
class JournalFixture
{
public:
    explicit JournalFixture(FbDatabase& database) : m_db(database) {}

    // The delivery terms and the home currency the consignments need, made on first use.
    qint64 terms();
    qint64 addCompany(const QString& name, const QString& abbreviation, const QVariantMap& columns = {});
    // A consignment numbered `number`; `columns` adds or overrides columns of SPE_ZASILKY.
    qint64 addConsignment(const QString& number, const QVariantMap& columns = {});
    qint64 addTransport(const QString& number, const QVariantMap& columns = {});
    // A link row of the consignment on the transport.
    qint64 link(qint64 consignment, qint64 transport);
    qint64 addState(const QString& abbreviation, const QVariantMap& columns = {});
    qint64 addGroup(const QString& number, const QString& series = {});
    void exec(const QString& sql, const QVariantMap& params = {});

private:
    qint64 insert(const QString& relation, const QVariantMap& columns);
    FbDatabase& m_db;
    qint64 m_terms = 0;
};

} // namespace kvoro::test
