#pragma once

#include <QFrame>
#include <QTimer>

class QLineEdit;

namespace kvoro {

class DataGrid;

namespace gridui {

// The incremental search box: opens on typing into the grid, follows the text, closes after
// five seconds without a key, on Enter or Esc, or when the user clicks elsewhere.
class SearchPopup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kIdleMs = 5000;
    explicit SearchPopup(DataGrid* grid);
    void start(const QString& text);
    QLineEdit* editor() const { return m_edit; }
    const QTimer& idleTimer() const { return m_idle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DataGrid* m_grid;
    QLineEdit* m_edit;
    QTimer m_idle;
};

} // namespace gridui
} // namespace kvoro
