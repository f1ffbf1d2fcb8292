/*
 * Shows a report in a dialog while it is still being laid out. The constructor builds the first
 * page at once, then a zero-interval timer calls buildNextPage once per event-loop turn until the
 * build finishes or reports a limit. A ReportPageView paints one page of the build's document, and
 * the buttons and PageUp/PageDown move it only through pages no later row can change. updateStatus
 * runs after every change and keeps the status line, the print button and both navigation buttons
 * in step with the build. Closing through reject stops the timer first.
 */
#include "framework/report/ReportPreview.h"

#include "framework/core/DialogService.h"
#include "framework/report/ReportRenderer.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace kvoro {

// One page of the document, scaled to the view's width.
class ReportPageView : public QWidget
{
public:
    // Keeps a reference to the build, not a copy, and reads the document at each paint, so pages
    // added later show up on the next update.
    explicit ReportPageView(const ReportBuild& build, QWidget* parent) : QWidget(parent), m_build(build)
    {
        setObjectName(QStringLiteral("StranaNahledu"));
        setAccessibleName(QStringLiteral("Strana náhledu"));
        // Twice the A4 size in millimetres (210 × 297), taken as pixels.
        setMinimumSize(420, 594);
        setAutoFillBackground(true);
        QPalette grey = palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(grey);
    }

    void setPage(int page)
    {
        // No range check here: paintEvent draws nothing for a page outside the document.
        m_page = page;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ReportDocument& document = m_build.document();
        if (m_page < 0 || m_page >= document.pageCount())
            return;
        const QSizeF pageMm = document.pageSizeMm();
        // Ten pixels of grey on each side, and the smaller ratio, so the whole page fits. Example:
        // a 620 × 800 view and an A4 page give min(600/210, 780/297) ≈ 2.63 dots per mm, a page of
        // about 551 × 780, and an origin at x ≈ 34.5.
        const double dotsPerMm = std::min((width() - 20) / pageMm.width(), (height() - 20) / pageMm.height());
        const QSizeF page = pageMm * dotsPerMm;
        const QPointF origin((width() - page.width()) / 2, (height() - page.height()) / 2);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(origin, page), Qt::white);
        painter.translate(origin);
        document.paintPage(painter, m_page, dotsPerMm);
    }

private:
    const ReportBuild& m_build;
    int m_page = 0;
};

ReportPreview::ReportPreview(std::unique_ptr<ReportBuild> build, QWidget* parent) : QDialog(parent), m_build(std::move(build))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Náhled tisku – ") + m_build->document().title());
    auto* layout = new QVBoxLayout(this);
    m_view = new ReportPageView(*m_build, this);
    layout->addWidget(m_view, 1);
    auto* bar = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("&Předchozí"), this);
    m_previous->setObjectName(QStringLiteral("BtnPredchozi"));
    m_next = new QPushButton(QStringLiteral("&Další"), this);
    m_next->setObjectName(QStringLiteral("BtnDalsi"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStrana"));
    m_print = new QPushButton(QStringLiteral("&Tisk…"), this);
    m_print->setObjectName(QStringLiteral("BtnTisk"));
    m_storno = new QPushButton(QStringLiteral("Storno"), this);
    m_storno->setObjectName(QStringLiteral("BtnStorno"));
    // No button becomes the dialog's default, so Enter presses none of them.
    for (QPushButton* button : {m_previous, m_next, m_print, m_storno})
        button->setAutoDefault(false);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_status, 1);
    bar->addWidget(m_print);
    bar->addWidget(m_storno);
    layout->addLayout(bar);
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_storno, &QPushButton::clicked, this, &ReportPreview::reject);
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::printDocument);

    // The first page at once, the rest one page per turn of the event loop.
    m_build->buildTo(1);
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportPreview::buildNextPage);
    // A short report may already be finished, or stopped by a limit, after buildTo(1); then the
    // timer never starts.
    if (!m_build->finished() && m_build->error().isEmpty())
        m_timer->start();
    updateStatus();
    resize(640, 860);
}

ReportPreview::~ReportPreview() = default;

bool ReportPreview::isBuilding() const
{
    // The timer stops on finish, on a limit and on stopBuilding, so all three read as not
    // building.
    return m_timer->isActive();
}

void ReportPreview::buildNextPage()
{
    // buildTo steps row by row until one more page is complete, so each tick adds about one page.
    m_build->buildTo(m_build->completePages() + 1);
    if (m_build->finished() || !m_build->error().isEmpty())
        m_timer->stop();
    updateStatus();
}

void ReportPreview::stopBuilding()
{
    m_stopped = true;
    m_timer->stop();
    updateStatus();
}

void ReportPreview::showPage(int page)
{
    // While building, the last page is still filling and stays hidden; once finished, every page
    // can be shown.
    const int shown = m_build->finished() ? m_build->document().pageCount() : m_build->completePages();
    // Example: three complete pages and a request for page 5 show index 2. With no pages, max(0,
    // -1) keeps the index at 0.
    m_page = std::clamp(page, 0, std::max(0, shown - 1));
    m_view->setPage(m_page);
    updateStatus();
}

void ReportPreview::updateStatus()
{
    const int complete = m_build->completePages();
    // The total is the complete page count, so it grows while the build runs.
    QString text = QStringLiteral("Strana %1 z %2").arg(m_page + 1).arg(complete);
    if (!m_build->error().isEmpty())
        text += QStringLiteral(" – ") + m_build->error();
    else if (!m_build->finished())
        text += m_stopped ? QStringLiteral(" – sestavování zastaveno") : QStringLiteral(" – sestavuje se…");
    m_status->setText(text);
    m_status->setAccessibleName(text);
    // printDocument checks finished() as well, so printing cannot start on a partial document.
    m_print->setEnabled(m_build->finished());
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < complete);
}

void ReportPreview::printDocument()
{
    if (!m_build->finished())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_build->document().pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    // Any choice other than an explicit page range passes 0 for both bounds, which print widens to
    // the whole document.
    const bool all = printer.printRange() != QPrinter::PageRange;
    if (!m_build->document().print(printer, all ? 0 : printer.fromPage(), all ? 0 : printer.toPage(), 1, &error))
        Chyba(QStringLiteral("Tisk se nezdařil."), error);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageDown) {
        showPage(m_page + 1);
        return;
    }
    if (event->key() == Qt::Key_PageUp) {
        showPage(m_page - 1);
        return;
    }
    // Escape and other keys go to QDialog, which calls reject for Escape.
    QDialog::keyPressEvent(event);
}

void ReportPreview::reject()
{
    // The timer must stop before the dialog closes, or it would keep building pages nobody will
    // read.
    stopBuilding();
    QDialog::reject();
}

} // namespace kvoro
