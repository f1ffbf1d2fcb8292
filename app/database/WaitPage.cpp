/*
 * The wait page is made of labels and a progress bar used as a running indicator, and the file
 * also holds a helper that lays out input pages. The work that shows this page runs on the
 * user-interface thread. begin() sets the texts, switches the bar to running mode and pumps
 * events; the work then updates the detail and calls pump() as it goes, and stopAnimation() puts
 * the bar back afterwards. The timer m_sincePump, started in the constructor, limits how often
 * unforced pumps process events.
 */
#include "app/database/WaitPage.h"

#include "framework/dialogs/WindowText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kvoro {

namespace {
// At 40 ms, unforced pumps process events at most 25 times a second.
constexpr qint64 kPumpIntervalMs = 40;
}

WaitPage::WaitPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pgCekani"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblNadpis"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    // The title stays hidden until setTitle receives non-empty text.
    m_title->hide();
    auto* note = new QLabel(QStringLiteral("Tato operace může trvat několik minut v závislosti na rychlosti počítače"), this);
    note->setObjectName(QStringLiteral("lblPoznamka"));
    note->setWordWrap(true);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("lblKrok"));
    m_step->setFont(bold);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("lblDetail"));
    m_detail->setWordWrap(true);
    m_animation = new QProgressBar(this);
    m_animation->setObjectName(QStringLiteral("animace"));
    m_animation->setAccessibleName(QStringLiteral("Průběh"));
    m_animation->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty, still bar; startAnimation switches to 0 to 0,
    // the running mode.
    m_animation->setRange(0, 1);
    layout->addWidget(m_title);
    layout->addWidget(note);
    layout->addSpacing(12);
    layout->addWidget(m_step);
    layout->addWidget(m_detail);
    layout->addWidget(m_animation);
    layout->addStretch();
    m_sincePump.start();
}

void WaitPage::setTitle(const QString& text)
{
    m_title->setText(text);
    m_title->setVisible(!text.isEmpty());
}

void WaitPage::setStep(const QString& text)
{
    m_step->setText(text);
}

void WaitPage::setDetail(const QString& text)
{
    m_detail->setText(text);
}

QString WaitPage::step() const
{
    return m_step->text();
}

QString WaitPage::detail() const
{
    return m_detail->text();
}

void WaitPage::begin(const QString& step, const QString& detail)
{
    setStep(step);
    setDetail(detail);
    startAnimation();
    pump(true);
}

void WaitPage::startAnimation()
{
    // A bar without a range runs on its own for as long as events are processed.
    m_animation->setRange(0, 0);
}

void WaitPage::stopAnimation()
{
    m_animation->setRange(0, 1);
    m_animation->setValue(0);
}

bool WaitPage::isAnimating() const
{
    // The maximum is 0 only after startAnimation and before the next stopAnimation.
    return m_animation->maximum() == 0;
}

void WaitPage::pump(bool force)
{
    // An unforced call 10 ms after the last pump returns without processing anything; a forced
    // call always processes events and restarts the timer.
    if (!force && m_sincePump.elapsed() < kPumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_sincePump.restart();
}

ServiceProgress WaitPage::serviceProgress()
{
    // The returned function captures this page, so it must not be called after the page is
    // destroyed.
    return [this](const QString& line) {
        setDetail(line);
        pump(true);
    };
}

// The new vertical layout is installed on page, which must not already have a layout, or Qt will
// not install it. The run button is the default button, so Enter triggers it.
InputPageButtons layOutInputPage(QWidget* page, QLayout* fields, const QString& runCaption, const QString& runName)
{
    InputPageButtons result{new QPushButton(page), new QPushButton(page)};
    result.run->setObjectName(runName);
    setCaption(result.run, runCaption);
    result.run->setDefault(true);
    result.cancel->setObjectName(QStringLiteral("btnStorno"));
    setCaption(result.cancel, QStringLiteral("Storno"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(result.run);
    buttons->addWidget(result.cancel);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    return result;
}

} // namespace kvoro
