/*
 * Builds three small shell windows: an SQL monitor, an about dialog and a calculator. The SQL
 * monitor installs a sink in SqlMonitor when it is constructed and clears it when it is destroyed.
 * The calculator evaluates its expression on every keystroke and can type the result into the
 * window that was active when it was last opened. openCalculator keeps one calculator in a
 * QPointer the caller owns, re-aims it on each call and brings it to the front.
 */
#include "app/ShellWindows.h"

#include "app/Calculator.h"
#include "framework/db/SqlMonitor.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

class SqlMonitorText : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Double-click clears the log and lists the environment the process runs in.
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        // Clearing first makes the environment list replace the log instead of being appended
        // after it.
        clear();
        for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList())
            appendPlainText(entry);
    }
};

// Deletes itself on close, so the destructor that clears the sink runs as soon as the user closes
// the window.
class SqlMonitorWindow : public QWidget
{
public:
    SqlMonitorWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("aSQLForm"));
        setWindowTitle(QStringLiteral("SQL"));
        setAccessibleName(QStringLiteral("SQL"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_text = new SqlMonitorText(this);
        m_text->setObjectName(QStringLiteral("MemoSQL"));
        m_text->setReadOnly(true);
        m_text->setAccessibleName(QStringLiteral("SQL"));
        layout->addWidget(m_text);
        resize(600, 400);
        // SqlMonitor holds the sink, not this window, so the QPointer turns null once the text
        // widget is gone. A line arriving after that is dropped instead of being written into a
        // deleted widget.
        QPointer<QPlainTextEdit> text = m_text;
        SqlMonitor::setSink([text](const QString& line) {
            if (text)
                text->appendPlainText(line);
        });
    }
    // From here on the data layer no longer calls into this window.
    ~SqlMonitorWindow() override { SqlMonitor::clearSink(); }

private:
    QPlainTextEdit* m_text;
};

class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("aAboutForm"));
        setWindowTitle(QStringLiteral("O programu"));
        setAccessibleName(QStringLiteral("O programu"));
        auto* layout = new QVBoxLayout(this);
        auto* name = new QLabel(QStringLiteral("<h2>Kvoro</h2>Evidence dopravy a spedice"), this);
        auto* version = new QLabel(QStringLiteral("Verze 2.89"), this);
        version->setObjectName(QStringLiteral("lblVerze"));
        auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
        close->setObjectName(QStringLiteral("btnZavrit"));
        close->setAccessibleName(QStringLiteral("Zavřít"));
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(name);
        layout->addWidget(version);
        layout->addWidget(close, 0, Qt::AlignCenter);
    }
};

// Deletes itself on close, which nulls the caller's QPointer, so the next openCalculator builds a
// fresh one.
class CalculatorWindow : public QWidget
{
public:
    CalculatorWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("aKalkulackaForm"));
        setWindowTitle(QStringLiteral("Kalkulačka"));
        setAccessibleName(QStringLiteral("Kalkulačka"));
        auto* layout = new QVBoxLayout(this);
        m_input = new QLineEdit(this);
        m_input->setObjectName(QStringLiteral("edVyraz"));
        m_input->setAccessibleName(QStringLiteral("Výraz"));
        m_result = new QLabel(this);
        m_result->setObjectName(QStringLiteral("lblVysledek"));
        m_result->setAccessibleName(QStringLiteral("Výsledek"));
        auto* buttons = new QHBoxLayout;
        auto* transfer = new QPushButton(QStringLiteral("Přenést do okna"), this);
        transfer->setObjectName(QStringLiteral("btnPrenest"));
        transfer->setAccessibleName(transfer->text());
        buttons->addWidget(transfer);
        layout->addWidget(m_input);
        layout->addWidget(m_result);
        layout->addLayout(buttons);
        // When evaluateExpression returns no value, for example on an empty or unfinished
        // expression, the label is emptied instead of keeping a stale result.
        connect(m_input, &QLineEdit::textChanged, this, [this](const QString& text) {
            const auto value = evaluateExpression(text);
            m_result->setText(value ? calculatorText(*value, QLocale()) : QString());
        });
        connect(transfer, &QPushButton::clicked, this, &CalculatorWindow::transferResult);
    }

    // Every opening aims the result at the window active at that moment.
    void retarget()
    {
        // A null active window, or the calculator itself being active, keeps the previous target
        // so the calculator never aims at itself.
        QWidget* active = QApplication::activeWindow();
        if (active && active != this)
            m_target = active;
    }

private:
    // The result goes to the focused edit box or grid cell of the window that was active.
    void transferResult()
    {
        // Evaluated again from the input rather than read from the label, so a grid cell receives
        // the number itself and not its locale-formatted text.
        const auto value = evaluateExpression(m_input->text());
        if (!value || !m_target)
            return;
        QWidget* focus = m_target->focusWidget();
        const QString text = calculatorText(*value, QLocale());
        // Typed over the whole text, so the edit reports it as the user's change and a bound
        // field takes the value (setText would not).
        const auto typeOver = [&text](QLineEdit* edit) {
            edit->selectAll();
            edit->insert(text);
        };
        // Tried in this order: an editable line edit, then a spin box through its inner line edit,
        // then the current cell of an item view through its model. Any other focus, including a
        // read-only line edit, receives nothing.
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly()) {
            typeOver(edit);
        } else if (auto* spinEdit = focus ? focus->findChild<QLineEdit*>() : nullptr; spinEdit && qobject_cast<QAbstractSpinBox*>(focus)) {
            typeOver(spinEdit);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && view->model() && view->currentIndex().isValid()) {
            view->model()->setData(view->currentIndex(), *value);
        }
    }

    // Guarded because the target window may close while the calculator stays open; transferResult
    // then returns without doing anything.
    QPointer<QWidget> m_target;
    QLineEdit* m_input;
    QLabel* m_result;
};

} // namespace

QWidget* createSqlMonitor()
{
    return new SqlMonitorWindow;
}

QWidget* createAboutBox(QWidget* parent)
{
    return new AboutBox(parent);
}

// The static_cast relies on every non-null value in `calculator` having been created below as a
// CalculatorWindow.
void openCalculator(QPointer<QWidget>& calculator)
{
    if (!calculator)
        calculator = new CalculatorWindow;
    static_cast<CalculatorWindow*>(calculator.data())->retarget();
    calculator->show();
    calculator->raise();
}

} // namespace kvoro
