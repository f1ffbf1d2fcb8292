#pragma once

#include <QList>
#include <QPair>
#include <QVariantMap>
#include <QWidget>

class QLabel;

namespace kvoro {

class FbDatabase;
class ListGrid;
class TMyIBDataSet;

// A pick grid of the filter: the rows of one select shown by its columns, several may be
// picked. The relation behind it may be missing from an older or smaller database; the grid then
// says so in its place and picks nothing, and the rest of the filter works on.
class FilterPickGrid : public QWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString caption;
        int width = 100;
    };
    FilterPickGrid(const QString& name, const QString& title, FbDatabase* database, const QString& select, const QList<Column>& columns,
                   QWidget* parent = nullptr);

    // Reads the rows again in a fresh transaction; false when they cannot be read (message()).
    bool open(const QVariantMap& params = {});
    bool isReadable() const { return m_message.isEmpty(); }
    QString message() const { return m_message; }
    // Keys of the picked rows, in row order.
    QList<qint64> selectedIds() const;
    // The key of the focused row; 0 when none.
    qint64 currentId() const;
    ListGrid* grid() const { return m_grid; }
    TMyIBDataSet* data() const { return m_data; }

signals:
    void currentRowChanged(int row);

private:
    QString m_title;
    TMyIBDataSet* m_data;
    ListGrid* m_grid;
    QLabel* m_messageLabel;
    QString m_message;
};

} // namespace kvoro
