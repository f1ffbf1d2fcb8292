#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace kvoro {

struct DataColumn
{
    QString field;
    QString caption; // empty: the field name
    Qt::Alignment alignment = {}; // empty: numbers right, the rest left
    bool readOnly = false;
    QString format; // a number's display format ("# ##0.0 %"); empty: the program's own
    // A column whose values people read and type in a form of its own (hours as "h:mm"): the
    // text of a value, and the value of typed text (nullopt with the reason when unreadable).
    // Either left empty: the program's own form.
    std::function<QString(const QVariant& value)> toText;
    std::function<std::optional<QVariant>(const QString& text, QString* reason)> fromText;
};

// The one table model over a dataset: what every list, grid and look-up shows. Cells follow the
// program's formats (ValueFormat.h); typed text is read back into values of the field. With
// fetch on demand the view pulls further rows as it scrolls.
//
// Rows of the dataset are "source rows" (its record numbers), lines of a view are "view rows".
// Here they are the same; a model that arranges the rows (the grid's sorting, grouping and
// filtering) derives from this one and maps between them.
//
// Nothing here talks to the user: a refused edit or a failed read is reported by failed(), and
// the window that shows the model tells the user.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        SourceRowRole = Qt::UserRole + 1, // int, -1 for a line that is no row of the dataset
        ValueRole, // the cell's value as the dataset holds it
        FirstArrangementRole,
    };

    explicit DataSetModel(TMyIBDataSet* dataset = nullptr, QObject* parent = nullptr);
    ~DataSetModel() override;

    virtual void setDataSet(TMyIBDataSet* dataset);
    TMyIBDataSet* dataSet() const { return m_dataset; }

    // No columns: one column per field of the dataset.
    void setColumns(const std::vector<DataColumn>& columns);
    int columnOfField(const QString& field) const; // -1 when there is no such column
    QString columnField(int column) const;
    int fieldIndex(int column) const; // dataset field of a column, -1 when missing
    const DataField* field(int column) const;
    QString columnCaption(int column) const;
    Qt::Alignment columnAlignment(int column) const;

    virtual int sourceRow(int viewRow) const; // -1 when the line is no row of the dataset
    virtual int viewRow(int sourceRow) const; // -1 when the row is not shown
    // What a data cell shows, straight from the dataset (the display role without a QVariant).
    QString cellText(int sourceRow, int column) const;

    // Cells take edits unless the model, the column or the field is read-only.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // With auto-post every cell edit is posted at once; without it the row is posted when the
    // user leaves it or saves it, so a row whose required cells are filled one by one is
    // written whole, and Esc still takes the typing back.
    void setAutoPost(bool on) { m_autoPost = on; }
    bool postPending();
    // The value text typed into a cell stands for; false with the reason, which names the
    // column by its caption ("Hodnota „4x0“ položky Litry není číslo.").
    bool readText(const QModelIndex& index, const QString& text, QVariant& value, QString* reason = nullptr) const;
    // Fetches every row the dataset has not fetched yet.
    virtual void fetchAllRows();

    // The detail of the last failure, empty after a successful post.
    QString lastError() const { return m_lastError; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // An edit in the view reached the dataset's statements (or its cache).
    void posted(int row);
    // An edit or a read failed: a sentence for the user and the detail (the server's text or
    // the reason typed text is no value). An edit that could not be stored stays in the row.
    void failed(const QString& message, const QString& detail);

protected:
    // Recomputes the lines from the rows now in the dataset (inside a reset or between the
    // removal and the insertion of all lines).
    virtual void rebuildLines();
    // Forgets every line; the row count is already zero.
    virtual void clearLines() {}
    // The columns were resolved anew against the dataset's fields.
    virtual void columnsResolved() {}

    // Dataset signals, for rows in the dataset's order; a model that arranges them overrides.
    virtual void onDataSetReset();
    virtual void onRowsAppended(int first, int last);
    virtual void onRowAboutToBeInserted(int row);
    virtual void onRowInserted(int row);
    virtual void onRowAboutToBeRemoved(int row);
    virtual void onRowRemoved(int row);
    virtual void onRowChanged(int row);

    // Change brackets: views and testers may ask for more rows while they take in a change;
    // a fetch waits until every one of them has seen the change.
    void startReset();
    void startInsert(int first, int last);
    void startRemove(int first, int last);
    void finishReset();
    void finishInsert();
    void finishRemove();
    // Runs a reset of the lines; appended rows are part of it.
    void resetWith(const std::function<void()>& change);

    // The data roles of a cell of a dataset row.
    QVariant cellData(int sourceRow, int column, int role) const;
    void reportFailure(const QString& message, const QString& detail);
    // What the cell shows: the column's display format for a number, else the program's text.
    QString shownText(int column, const DataField& field, const QVariant& value) const;

    int m_rowCount = 0; // lines the views know of
    bool m_resetting = false; // inside a reset: appended rows are part of it
    int m_structuralChange = 0; // inside a row's insertion or removal

private:
    void connectDataSet();
    void resolveFields();
    bool sameColumns() const;

    QPointer<TMyIBDataSet> m_dataset;
    std::vector<DataColumn> m_columns; // as declared
    std::vector<DataColumn> m_effective; // declared, or one per field
    std::vector<int> m_fieldOfColumn;
    int m_notifying = 0;
    bool m_fetchQueued = false;
    bool m_editable = true;
    bool m_autoPost = true;
    QString m_lastError;
};

} // namespace kvoro
