/*
 * Shows one text field of a dataset's current row in a window of its own and writes every change
 * straight back. setDataSource ties the dataset's row, reset and close signals to load, which
 * copies the field into the editor. The editor's textChanged calls store, which puts the dataset
 * into edit state and writes the text. m_loading keeps load's own setPlainText from being written
 * back, and a message the window sends itself when shown clears any selection.
 */
#include "framework/routines/TaDMMemoFrm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/routines/DataRoutines.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvoro {

TaDMMemoFrm::TaDMMemoFrm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TaDMMemoFrm"));
    // Closing deletes the window, so OK ends its life as well.
    setAttribute(Qt::WA_DeleteOnClose);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setAccessibleName(ok->text());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resize(480, 320);

    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            store();
    });
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        setAccessibleName(title);
        m_memo->setAccessibleName(title);
    });
}

void TaDMMemoFrm::setDataSource(TMyIBDataSet* dataset, const QString& field)
{
    // Every connection from the old dataset to this window is dropped, so it no longer reloads the
    // editor.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (m_dataset) {
        // Another row or a re-read shows its own text.
        connect(m_dataset, &TMyIBDataSet::currentRowChanged, this, &TaDMMemoFrm::load);
        connect(m_dataset, &TMyIBDataSet::modelReset, this, &TaDMMemoFrm::load);
        connect(m_dataset, &TMyIBDataSet::closed, this, &TaDMMemoFrm::load);
    }
    load();
}

void TaDMMemoFrm::load()
{
    const bool usable = m_dataset && m_dataset->isOpen() && m_dataset->hasField(m_field) && !m_dataset->isEmpty();
    const QString text = usable ? m_dataset->value(m_field).toString() : QString();
    // Read-only also makes store return early, so nothing is written while the row is unusable.
    m_memo->setReadOnly(!usable);
    // Setting the same text again would reset the cursor and emit textChanged for nothing.
    if (text == m_memo->toPlainText())
        return;
    m_loading = true;
    m_memo->setPlainText(text);
    m_loading = false;
}

void TaDMMemoFrm::store()
{
    if (!m_dataset || m_memo->isReadOnly())
        return;
    try {
        EditDataSet(*m_dataset);
        m_dataset->setValue(m_field, m_memo->toPlainText());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Text nelze zapsat."), errorText(e));
    }
}

void TaDMMemoFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show made by the program, not one coming from the window system, clears the
    // selection.
    if (!event->spontaneous())
        PoslatZpravu(this, LONG_TEXT_CLEAR_SELECTION);
}

bool TaDMMemoFrm::event(QEvent* event)
{
    if (event->type() == KvoroMessageEvent::eventType()) {
        if (static_cast<KvoroMessageEvent*>(event)->message() == LONG_TEXT_CLEAR_SELECTION) {
            // A text that comes up selected would be replaced by the first key typed.
            QTextCursor cursor = m_memo->textCursor();
            cursor.clearSelection();
            cursor.movePosition(QTextCursor::Start);
            m_memo->setTextCursor(cursor);
        }
        // Every message event is taken here, also messages other than LONG_TEXT_CLEAR_SELECTION.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kvoro
