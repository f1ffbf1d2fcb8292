#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace kvoro {

class TMyIBDataSet;

// A long text of one field (the extended description of an invoice item) in a window of its
// own: what is typed goes straight into the current row, "OK" closes the window. Shown
// non-modally; it frees itself when closed.
class TaDMMemoFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TaDMMemoFrm(QWidget* parent = nullptr);

    // The row's field the window edits; set before showing. A closed dataset or a missing field
    // leaves the editor empty and read-only.
    void setDataSource(TMyIBDataSet* dataset, const QString& field);
    QPlainTextEdit* memo() const { return m_memo; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void store();

    QPlainTextEdit* m_memo;
    QPointer<TMyIBDataSet> m_dataset;
    QString m_field;
    bool m_loading = false;
};

} // namespace kvoro
