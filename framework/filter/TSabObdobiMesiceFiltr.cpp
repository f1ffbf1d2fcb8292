/*
 * Builds a dialog that picks a range of whole months as a from month and year and a to month and
 * year. Arrow buttons step each month across year boundaries, and moving one end past the other
 * drags the other end along. Labels show the first day of the from month and the last day of the
 * to month. On the first show the four values are read from the global ini, in a section named
 * after the form's class, and every close writes them back. btnOKClick only checks the order of
 * the range and warns.
 */
#include "framework/filter/TSabObdobiMesiceFiltr.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/Times.h"
#include "framework/settings/IniFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Turns a month into one comparable number: 12/2023 gives 2023.12 and 1/2024 gives 2024.01, so a
// smaller key means an earlier month.
double monthKey(int year, int month)
{
    return year + month / 100.0;
}

// Joins the day, a dot, the Czech standalone month name, a space and the year.
QString czechDate(const QDate& date)
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    return QString::number(date.day()) + QLatin1Char('.') + czech.standaloneMonthName(date.month()) + QLatin1Char(' ')
           + QString::number(date.year());
}

} // namespace

TSabObdobiMesiceFiltr::TSabObdobiMesiceFiltr(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TSabObdobiMesiceFiltr"));
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    auto* layout = new QGridLayout(this);

    const auto spin = [this](const char* name, const QString& accessible, int min, int max) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setAccessibleName(accessible);
        s->setRange(min, max); // a month typed as 0 becomes 1, above 12 becomes 12
        // The spin boxes' own arrows are hidden; the tool buttons from spinButtons step instead
        // and carry the year, which the spin box arrows cannot do.
        s->setButtonSymbols(QSpinBox::NoButtons);
        return s;
    };
    m_mesicOd = spin("editMesicOd", QStringLiteral("Měsíc od"), 1, 12);
    m_rokOd = spin("editRokOd", QStringLiteral("Rok od"), 1800, 9999);
    m_mesicDo = spin("editMesicDo", QStringLiteral("Měsíc do"), 1, 12);
    m_rokDo = spin("editRokDo", QStringLiteral("Rok do"), 1800, 9999);
    // Builds one column of an up and a down arrow for the from or the to row; each click calls
    // stepOd or stepDo with its direction.
    const auto spinButtons = [this](const char* name, bool od) {
        auto* box = new QWidget(this);
        box->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        for (const bool up : {true, false}) {
            auto* b = new QToolButton(box);
            b->setObjectName(QString::fromLatin1(name) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
            b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            b->setAccessibleName((od ? QStringLiteral("Od ") : QStringLiteral("Do "))
                                 + (up ? QStringLiteral("další měsíc") : QStringLiteral("předchozí měsíc")));
            // Holding a button keeps stepping month by month.
            b->setAutoRepeat(true);
            connect(b, &QToolButton::clicked, this, [this, od, up] { od ? stepOd(up) : stepDo(up); });
            v->addWidget(b);
        }
        return box;
    };
    auto* labelOd = new QLabel(QStringLiteral("Od:"), this);
    labelOd->setBuddy(m_mesicOd);
    auto* labelDo = new QLabel(QStringLiteral("Do:"), this);
    labelDo->setBuddy(m_mesicDo);
    m_datumOd = new QLabel(this);
    m_datumOd->setObjectName(QStringLiteral("lblDatumOd"));
    m_datumDo = new QLabel(this);
    m_datumDo->setObjectName(QStringLiteral("lblDatumDo"));
    layout->addWidget(labelOd, 0, 0);
    layout->addWidget(m_mesicOd, 0, 1);
    layout->addWidget(spinButtons("spinMesicOd", true), 0, 2);
    layout->addWidget(m_rokOd, 0, 3);
    layout->addWidget(m_datumOd, 0, 4);
    layout->addWidget(labelDo, 1, 0);
    layout->addWidget(m_mesicDo, 1, 1);
    layout->addWidget(spinButtons("spinMesicDo", false), 1, 2);
    layout->addWidget(m_rokDo, 1, 3);
    layout->addWidget(m_datumDo, 1, 4);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_storno = new QPushButton(QStringLiteral("Storno"), this);
    m_storno->setObjectName(QStringLiteral("btnStorno"));
    m_storno->setAccessibleName(QStringLiteral("Storno"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_storno);
    layout->addLayout(buttons, 2, 0, 1, 5);
    connect(m_ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(m_storno, &QPushButton::clicked, this, &QWidget::close);

    // The default range is the whole current year, January to December; it is set before
    // refreshLabels is connected, and showEvent fills the labels.
    const int year = today().year();
    m_mesicOd->setValue(1);
    m_mesicDo->setValue(12);
    m_rokOd->setValue(year);
    m_rokDo->setValue(year);
    for (QSpinBox* s : {m_mesicOd, m_mesicDo, m_rokOd, m_rokDo})
        connect(s, &QSpinBox::valueChanged, this, &TSabObdobiMesiceFiltr::refreshLabels);
}

QString TSabObdobiMesiceFiltr::section() const
{
    // Each subclass keeps its own stored period, because the section is the form's class name.
    return formClassName(this);
}

void TSabObdobiMesiceFiltr::showEvent(QShowEvent* event)
{
    // The class name decides the section, so subclasses are known only once constructed.
    if (!m_loaded) {
        m_loaded = true;
        FormHost* host = FormHost::instance();
        // Without a host or an ini, the constructor's defaults stay. A missing key falls back to
        // the current year and January or December.
        if (IniFile* ini = host ? host->globalIni() : nullptr) {
            const int year = today().year();
            setRokDo(ini->readInt(section(), QStringLiteral("RokDo"), year));
            setMesicDo(ini->readInt(section(), QStringLiteral("MesicDo"), 12));
            setRokOd(ini->readInt(section(), QStringLiteral("RokOd"), year));
            setMesicOd(ini->readInt(section(), QStringLiteral("MesicOd"), 1));
        }
    }
    TSabForm::showEvent(event);
    // Needed when loading changed no value, since then no valueChanged signal updated the labels.
    refreshLabels();
}

void TSabObdobiMesiceFiltr::closeEvent(QCloseEvent* event)
{
    FormHost* host = FormHost::instance();
    if (IniFile* ini = host ? host->globalIni() : nullptr) {
        IniFileUpdate update(*ini);
        // Runs on every close, including Storno, so a range the user then cancelled is still
        // stored.
        ini->writeInt(section(), QStringLiteral("MesicOd"), MesicOd());
        ini->writeInt(section(), QStringLiteral("MesicDo"), MesicDo());
        ini->writeInt(section(), QStringLiteral("RokOd"), RokOd());
        ini->writeInt(section(), QStringLiteral("RokDo"), RokDo());
    }
    TSabForm::closeEvent(event);
}

qint16 TSabObdobiMesiceFiltr::MesicOd() const
{
    return qint16(m_mesicOd->value());
}
qint16 TSabObdobiMesiceFiltr::RokOd() const
{
    return qint16(m_rokOd->value());
}
qint16 TSabObdobiMesiceFiltr::MesicDo() const
{
    return qint16(m_mesicDo->value());
}
qint16 TSabObdobiMesiceFiltr::RokDo() const
{
    return qint16(m_rokDo->value());
}
void TSabObdobiMesiceFiltr::setMesicOd(int month)
{
    // A stored month out of range is pulled in: 0 gives January, 13 gives December.
    m_mesicOd->setValue(std::clamp(month, 1, 12));
}
void TSabObdobiMesiceFiltr::setMesicDo(int month)
{
    m_mesicDo->setValue(std::clamp(month, 1, 12));
}
void TSabObdobiMesiceFiltr::setRokOd(int year)
{
    m_rokOd->setValue(year);
}
void TSabObdobiMesiceFiltr::setRokDo(int year)
{
    m_rokDo->setValue(year);
}

QDate TSabObdobiMesiceFiltr::DatumOd() const
{
    // The first day of the from month.
    return QDate(RokOd(), MesicOd(), 1);
}

QDate TSabObdobiMesiceFiltr::DatumDo() const
{
    const QDate first(RokDo(), MesicDo(), 1);
    // The last day of the to month, found the same way as in the period dialog.
    return first.addDays(first.daysInMonth() - 1);
}

void TSabObdobiMesiceFiltr::stepOd(bool up)
{
    // Stepping up from 12/2023 gives month 13, which becomes 1 with the year carried to 2024;
    // stepping down from 1 wraps to 12 of the previous year.
    int month = MesicOd() + (up ? 1 : -1);
    int year = RokOd();
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
    setRokOd(year);
    setMesicOd(month);
    // Moving the start past the end drags the end along.
    if (up && monthKey(RokDo(), MesicDo()) < monthKey(RokOd(), MesicOd())) {
        // Only a step up can move the start past the end.
        setRokDo(RokOd());
        setMesicDo(MesicOd());
    }
}

void TSabObdobiMesiceFiltr::stepDo(bool up)
{
    int month = MesicDo() + (up ? 1 : -1);
    int year = RokDo();
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
    setRokDo(year);
    setMesicDo(month);
    // Here the mirror case applies: only a step down can move the end before the start, and then
    // the start follows it.
    if (!up && monthKey(RokDo(), MesicDo()) < monthKey(RokOd(), MesicOd())) {
        setRokOd(RokDo());
        setMesicOd(MesicDo());
    }
}

bool TSabObdobiMesiceFiltr::btnOKClick()
{
    // From 3/2024 to 2/2024 gives 2024.02 < 2024.03, so the user gets a warning and the result is
    // false.
    if (monthKey(RokDo(), MesicDo()) < monthKey(RokOd(), MesicOd())) {
        DialogService::instance().warning(QStringLiteral("Datum DO je menší než datum OD"));
        return false;
    }
    return true;
}

void TSabObdobiMesiceFiltr::refreshLabels()
{
    // Called on every spin box change, so both labels always show the range's first and last day.
    m_datumOd->setText(czechDate(DatumOd()));
    m_datumDo->setText(czechDate(DatumDo()));
}

} // namespace kvoro
