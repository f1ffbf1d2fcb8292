/*
 * Builds a period dialog with a month combo and a year spin box above two calendars, plus
 * Pokračovat and Storno buttons. Each change of month or year runs monthChanged, which selects
 * that month's first day in the left calendar and its last day in the right one. The calendars can
 * still be edited freely afterwards. Each time the dialog is shown it proposes the previous month.
 * A bare Enter clicks Pokračovat, which calls the virtual BtnProvestClick, where a subclass reads
 * DatumOd and DatumDo.
 */
#include "framework/filter/TSabObdobiFiltr.h"

#include "framework/routines/Times.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>

namespace kvoro {

namespace {
const char* const kMonths[] = {"01  Leden",    "02  Únor",  "03  Březen", "04  Duben", "05  Květen",   "06  Červen",
                               "07  Červenec", "08  Srpen", "09  Září",   "10  Říjen", "11  Listopad", "12  Prosinec"};
}

TSabObdobiFiltr::TSabObdobiFiltr(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TSabObdobiFiltr"));
    // Clears only the window-type bits and makes the dialog a tool window, so the other flags are
    // kept.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    auto* layout = new QGridLayout(this);

    m_mesic = new QComboBox(this);
    m_mesic->setObjectName(QStringLiteral("ComboMesic"));
    for (const char* month : kMonths)
        m_mesic->addItem(QString::fromUtf8(month));
    m_mesic->setMaxVisibleItems(12);
    // Starts with no month chosen; monthChanged ignores index -1, so the calendars stay untouched
    // until showEvent picks a month.
    m_mesic->setCurrentIndex(-1);
    auto* labelMesic = new QLabel(QStringLiteral("Měsíc:"), this);
    labelMesic->setBuddy(m_mesic);
    m_mesic->setAccessibleName(QStringLiteral("Měsíc"));

    m_rok = new QSpinBox(this);
    m_rok->setObjectName(QStringLiteral("EditRok"));
    // monthChanged accepts only years 1801 to 9998, so a spin box at either bound leaves the
    // calendars as they are.
    m_rok->setRange(1800, 9999);
    m_rok->setAccessibleName(QStringLiteral("Rok"));
    auto* labelRok = new QLabel(QStringLiteral("Rok:"), this);
    labelRok->setBuddy(m_rok);

    const auto calendar = [this](const char* name, const QString& caption) {
        auto* c = new QCalendarWidget(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setAccessibleName(caption);
        c->setFirstDayOfWeek(Qt::Monday);
        c->setGridVisible(false);
        return c;
    };
    m_od = calendar("KalendarOd", QStringLiteral("Od"));
    m_do = calendar("KalendarDo", QStringLiteral("Do"));
    auto* labelOd = new QLabel(QStringLiteral("Od:"), this);
    labelOd->setBuddy(m_od);
    auto* labelDo = new QLabel(QStringLiteral("Do:"), this);
    labelDo->setBuddy(m_do);

    m_btnProvest = new QPushButton(QStringLiteral("Pokračovat"), this);
    m_btnProvest->setObjectName(QStringLiteral("BtnProvest"));
    m_btnProvest->setAccessibleName(QStringLiteral("Pokračovat"));
    m_btnProvest->setDefault(true);
    m_btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    m_btnStorno->setObjectName(QStringLiteral("BtnStorno"));
    m_btnStorno->setAccessibleName(QStringLiteral("Storno"));

    auto* top = new QHBoxLayout;
    top->addWidget(labelMesic);
    top->addWidget(m_mesic);
    top->addWidget(labelRok);
    top->addWidget(m_rok);
    top->addStretch();
    layout->addLayout(top, 0, 0, 1, 2);
    layout->addWidget(labelOd, 1, 0);
    layout->addWidget(labelDo, 1, 1);
    layout->addWidget(m_od, 2, 0);
    layout->addWidget(m_do, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnProvest);
    buttons->addWidget(m_btnStorno);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(m_mesic, &QComboBox::currentIndexChanged, this, &TSabObdobiFiltr::monthChanged);
    connect(m_rok, &QSpinBox::valueChanged, this, &TSabObdobiFiltr::monthChanged);
    // Calls the virtual BtnProvestClick, so a subclass's override is what runs.
    connect(m_btnProvest, &QPushButton::clicked, this, [this] { BtnProvestClick(); });
    // Storno only closes the dialog and reads nothing.
    connect(m_btnStorno, &QPushButton::clicked, this, &QWidget::close);
}

QDate TSabObdobiFiltr::DatumOd() const
{
    return m_od->selectedDate();
}

QDate TSabObdobiFiltr::DatumDo() const
{
    return m_do->selectedDate();
}

void TSabObdobiFiltr::showEvent(QShowEvent* event)
{
    TSabForm::showEvent(event);
    // The month before this one is proposed: analyses are mostly made for the month just closed.
    const QDate previous = today().addMonths(-1);
    // Only the combo is blocked, so setting the year may already run monthChanged with the old
    // month; the explicit call below then fills the calendars once with both values. In January,
    // addMonths(-1) gives December of the previous year.
    const QSignalBlocker block(m_mesic);
    m_rok->setValue(previous.year());
    m_mesic->setCurrentIndex(previous.month() - 1);
    monthChanged();
}

void TSabObdobiFiltr::monthChanged()
{
    // An unselected combo (index -1) gives 0 here and the method returns.
    const int month = m_mesic->currentIndex() + 1;
    const int year = m_rok->value();
    if (month < 1 || year <= 1800 || year >= 9999)
        return;
    const QDate first(year, month, 1);
    m_od->setSelectedDate(first);
    // The last day is daysInMonth - 1 days after the 1st; in a leap February, 29 - 1 = 28 days
    // later is the 29th.
    m_do->setSelectedDate(first.addDays(first.daysInMonth() - 1));
}

void TSabObdobiFiltr::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Enter is taken over; with a modifier held, the key goes to the base form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        m_btnProvest->click();
        return;
    }
    TSabForm::keyPressEvent(event);
}

} // namespace kvoro
