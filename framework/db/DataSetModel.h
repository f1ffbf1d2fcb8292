#pragma once

#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace kvoro {

// Shows a dataset in item views. Display text follows the program's formats (amounts
// "# ### ##0.00", dates "d.m.yyyy"); the edit role gives the raw value. With fetch on demand
// the view pulls further rows as it scrolls.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(TMyIBDataSet* dataset, QObject* parent = nullptr);

    TMyIBDataSet* dataset() const { return m_dataset; }
    // Column captions by field name; fields without one show their name.
    void setCaption(const QString& fieldName, const QString& caption);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The text a cell shows for a value of the field.
    static QString displayText(const DataField& field, const QVariant& value);
    // The value typed text stands for, the other way round: numbers with a decimal comma or
    // point and group spaces, dates "d.m.rrrr" (also two-digit years), times "h:mm", stamps
    // "d.m.rrrr h:mm". Empty text is no value, except in text fields. False with the reason.
    static bool valueFromText(const DataField& field, const QString& text, QVariant& value, QString* error = nullptr);

    // With auto-post every cell edit is posted at once; without it the row is posted by
    // postPending(), when the user leaves the row or saves.
    void setAutoPost(bool on) { m_autoPost = on; }
    bool postPending();

    // Set when setData failed; the text of the server or of the conversion.
    QString lastError() const { return m_lastError; }

signals:
    // An edit in the view reached the dataset's statements (or its cache).
    void posted(int row);
    // The edit could not be stored; the row stays in edit state.
    void postFailed(int row, const QString& error);

private:
    QPointer<TMyIBDataSet> m_dataset;
    QHash<QString, QString> m_captions;
    int m_columns = 0;
    int m_rows = 0;
    bool m_autoPost = true;
    QString m_lastError;
};

// "1 234 567,50": two decimals with groups of three, as amounts are shown everywhere.
QString formatAmount(double value, int decimals = 2);
// The same for an exact amount, rounded as a decimal (half away from zero).
QString formatDecimal(const Decimal& value, int decimals = 2);
// Typed or shown numbers without their group separators (any space, the no-break ones too).
QString withoutGroupSpaces(const QString& text);

} // namespace kvoro
