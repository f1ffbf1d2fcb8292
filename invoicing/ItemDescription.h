#pragma once

#include <QChar>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kvoro {

class FbDatabase;

// The description an invoice item gets from a consignment or a transport, written by a format the
// user keeps in a code list: pieces in order, each a static text and a value named by a code.

enum class DescribedSource { Consignment, Transport };

struct DescriptionPiece
{
    QString staticText;
    QChar code;
    QString separator; // written before the next piece that is written, never first
    bool onlyWhenFilled = false;
};

// What the codes stand for, as text; a code without an entry is empty ('T' has none).
using DescriptionValues = QHash<QChar, QString>;

// The pieces in order: the pending separator, the static text and the value. A piece to be used
// only when filled whose value is empty leaves no trace, its separator included; a 'T' piece is
// always written. An empty result is `fallback`.
QString composeDescription(const std::vector<DescriptionPiece>& format, const DescriptionValues& values, const QString& fallback);

// "Odkud-Kam": the two cities joined by "-", empty unless both are set.
QString fromToText(const QString& from, const QString& to);
// A count or weight as the description writes it: empty when not above 0.
QString positiveAmountText(const QVariant& value);

// The rows of a select with its parameters; the database's error goes to the caller. Many
// descriptions in a row read through one transaction so.
using RowReader = std::function<QList<QVariantList>(const QString& sql, const QVariantMap& params)>;
// Each read in a transaction of its own.
RowReader ownTransactionReader(FbDatabase& database);

// The values of a consignment or a transport. A read that fails is shown, and what was read
// before it stays.
DescriptionValues consignmentValues(const RowReader& read, const QVariant& id, QString* number = nullptr);
DescriptionValues transportValues(const RowReader& read, const QVariant& id, QString* number = nullptr);

// The format rows of both sources, read on first use and again once the format's code list has
// broadcast a change since; between those, every description uses the rows held here.
class DescriptionFormats : public QObject
{
public:
    explicit DescriptionFormats(QObject* parent = nullptr);
    ~DescriptionFormats() override;

    // The rows of the source's format; the database's error goes to the caller.
    const std::vector<DescriptionPiece>& format(FbDatabase& database, DescribedSource source);
    void invalidate(DescribedSource source);
    // How many times the rows were read (both sources together).
    int reads() const { return m_reads; }

protected:
    bool event(QEvent* event) override;

private:
    std::array<std::optional<std::vector<DescriptionPiece>>, 2> m_formats;
    int m_reads = 0;
};

// The description of the consignment's or the transport's price line. Failures are shown ("Chyba při
// načítání informací o zásilce." …) and the description is made of what could be read.
QString describeConsignment(FbDatabase& database, DescriptionFormats& formats, const QVariant& id);
QString describeTransport(FbDatabase& database, DescriptionFormats& formats, const QVariant& id);
// With `read`, the records' values are read through it.
QString describeConsignment(FbDatabase& database, DescriptionFormats& formats, const QVariant& id, const RowReader& read);
QString describeTransport(FbDatabase& database, DescriptionFormats& formats, const QVariant& id, const RowReader& read);

} // namespace kvoro
