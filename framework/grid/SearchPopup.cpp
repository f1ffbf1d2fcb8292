/*
 * Implements the type-ahead search box that floats under the grid's view and passes its text to
 * DataGrid::searchFocusedColumn. start() either opens the box or extends its text. Each key
 * restarts a single-shot idle timer whose timeout closes the box, and closing returns the focus to
 * the view.
 */
#include "framework/grid/SearchPopup.h"

#include "framework/grid/DataGrid.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace kvoro::gridui {

SearchPopup::SearchPopup(DataGrid* grid) : QFrame(grid, Qt::Popup), m_grid(grid)
{
    setObjectName(QStringLiteral("SearchPopup"));
    setAccessibleName(QStringLiteral("Vyhledávání"));
    setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SearchEdit"));
    m_edit->setAccessibleName(QStringLiteral("Hledaný text"));
    layout->addWidget(m_edit);
    m_edit->installEventFilter(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, &QWidget::close);
    // textEdited fires only for the user's edits, so the setText in start() does not search a
    // second time; an emptied box searches nothing.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_idle.start();
        if (!text.isEmpty())
            m_grid->searchFocusedColumn(text);
    });
}

void SearchPopup::start(const QString& text)
{
    if (isVisible()) {
        // A key that reached the grid before the box took the focus still belongs to the text.
        m_edit->insert(text);
        m_idle.start();
        m_grid->searchFocusedColumn(m_edit->text());
        return;
    }
    QWidget* view = m_grid->view();
    // Placed as a strip right under the view, exactly as wide as the view.
    const QPoint below = view->mapToGlobal(QPoint(0, view->height()));
    setGeometry(below.x(), below.y(), view->width(), sizeHint().height());
    m_edit->setText(text);
    show();
    m_edit->setFocus(Qt::PopupFocusReason);
    // Puts the cursor after the text without selecting it, so the next key appends.
    m_edit->end(false);
    m_idle.start();
    m_grid->searchFocusedColumn(text);
}

bool SearchPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_idle.start();
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Enter:
        case Qt::Key_Return:
            close();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Row navigation goes to the view while the box keeps the focus, so the user can move
            // through rows and go on typing.
            QCoreApplication::sendEvent(m_grid->view(), key);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SearchPopup::hideEvent(QHideEvent* event)
{
    m_idle.stop();
    QFrame::hideEvent(event);
    // Every way of closing passes through here, so the focus returns to the view after Enter, Esc,
    // the timeout or a click elsewhere.
    m_grid->view()->setFocus(Qt::PopupFocusReason);
}

} // namespace kvoro::gridui
