#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kvoro {

class TMyIBDataSet;

// The trade address of a record as the user last accepted it. An edit of one of its fields carries
// over to the invoicing address only while that still followed the old value, so an editor has to
// know the value before the edit, not just the one in the record now.
class AcceptedAddress
{
public:
    explicit AcceptedAddress(QStringList fields);

    // Takes the fields' present values as accepted (none while the record is closed).
    void remember(const TMyIBDataSet& data);
    // After the user accepted `field`: false when its value did not change. Otherwise the new value
    // counts as accepted and `invoicing` receives the invoicing field's new value where it has to
    // follow (a null value empties it), or stays empty where it keeps its own.
    bool accept(const TMyIBDataSet& data, const QString& field, const QString& invoicingField, std::optional<QVariant>& invoicing);

private:
    QStringList m_fields;
    QHash<QString, QString> m_values;
};

} // namespace kvoro
