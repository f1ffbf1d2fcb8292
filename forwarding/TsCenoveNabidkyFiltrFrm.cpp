/*
 * Company-and-date filter of the price offer list, working in two modes. Given a list, it is a
 * reusable child window that re-filters that list; without one, it builds a new list on OK.
 * m_company holds the chosen company's ID: picking sets it, emptying the box clears it, and
 * leaving the box restores its name. Start values come from the list or else from the user
 * settings, and every close writes the company back to those settings.
 */
#include "forwarding/TsCenoveNabidkyFiltrFrm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsCenoveNabidkyFrm.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyRules.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The company ID is stored here as decimal text, or as an empty string when no company is chosen.
const QString kSection = QStringLiteral("CENOVE_NABIDKY_FILTR");
const QString kKey = QStringLiteral("idFirmy");

// Returns null when there is no form host; companyName then receives a null database.
FbDatabase* database()
{
    FormHost* host = FormHost::instance();
    return host ? host->database() : nullptr;
}

} // namespace

TsCenoveNabidkyFiltrFrm::TsCenoveNabidkyFiltrFrm(TsCenoveNabidkyFrm* list) : TSabForm(list), m_list(list)
{
    setObjectName(QStringLiteral("TsCenoveNabidkyFiltrFrm"));
    setWindowTitle(QStringLiteral("Výběr firmy pro cenové nabídky"));
    // Qt::Window makes the dialog a top-level window while the list stays its parent. Turning off
    // delete-on-close lets the list show the same dialog again.
    if (list) {
        // A child window of its list, kept for the next "Přefiltrovat data".
        setWindowFlag(Qt::Window);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_firma = new FilterPickEdit(QStringLiteral("Firma"), QStringLiteral("TaFirmyVyberForm"), this);
    m_firma->edit()->setAccessibleName(QStringLiteral("Firma"));
    m_firma->button()->setAccessibleName(QStringLiteral("Firma - výběr"));
    // The pick condition is built from the text in the box and CompanyRole::Zakaznik.
    m_firma->setCondition([this] { return companyPickCondition(m_firma->text(), CompanyRole::Zakaznik); });
    m_firma->setNameOf([](const QVariant& id) { return companyName(database(), id); });
    connect(m_firma, &FilterPickEdit::picked, this, [this](const QVariant& id) { m_company = id; });
    // Only emptying the box forgets the company. Other typing keeps the old ID until focus-out
    // puts the company's name back.
    connect(m_firma->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            m_company = QVariant();
    });
    m_firma->edit()->installEventFilter(this);
    auto* firmaLabel = new QLabel(QStringLiteral("Firma:"), this);
    firmaLabel->setBuddy(m_firma->edit());
    form->addRow(firmaLabel, m_firma);
    auto* dates = new QWidget(this);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    m_od = new DateEdit(dates);
    m_od->setObjectName(QStringLiteral("DatumOd"));
    m_od->setAccessibleName(QStringLiteral("Datum od"));
    m_do = new DateEdit(dates);
    m_do->setObjectName(QStringLiteral("DatumDo"));
    m_do->setAccessibleName(QStringLiteral("Datum do"));
    auto* odLabel = new QLabel(QStringLiteral("od"), dates);
    odLabel->setBuddy(m_od);
    auto* doLabel = new QLabel(QStringLiteral("do"), dates);
    doLabel->setBuddy(m_do);
    dateRow->addWidget(odLabel);
    dateRow->addWidget(m_od);
    dateRow->addWidget(doLabel);
    dateRow->addWidget(m_do);
    auto* dateLabel = new QLabel(QStringLiteral("Datum:"), this);
    form->addRow(dateLabel, dates);
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_storno = new QPushButton(QStringLiteral("Storno"), this);
    m_storno->setObjectName(QStringLiteral("BtnStorno"));
    m_storno->setAccessibleName(QStringLiteral("Storno"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_storno);
    column->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(m_storno, &QPushButton::clicked, this, &QWidget::close);

    // Opened from a list, the dialog shows that list's current filter. Opened from the menu, it
    // takes only a stored positive number, so an empty, non-numeric or zero value leaves no
    // company.
    if (list) {
        m_company = list->idFirmy();
        m_od->setDate(list->dateFrom());
        m_do->setDate(list->dateTo());
    } else {
        const QString file = userSettingsFile(QStringLiteral("TsCenoveNabidkyFrm"));
        const QString stored = file.isEmpty() ? QString() : IniFile(file).readString(kSection, kKey);
        bool number = false;
        const qint64 id = stored.toLongLong(&number);
        if (number && id > 0)
            m_company = id;
    }
    if (!m_company.isNull())
        m_firma->pick(m_company);
    resize(420, 140);
}

TsCenoveNabidkyFrm* TsCenoveNabidkyFiltrFrm::list() const
{
    return m_list;
}

bool TsCenoveNabidkyFiltrFrm::FirstShow()
{
    if (!TSabForm::FirstShow())
        return false;
    // Selecting the text lets typing replace the shown company name at once.
    m_firma->edit()->setFocus();
    m_firma->edit()->selectAll();
    return true;
}

// On each focus-out of the box while a company is held, the company's name is looked up. If the
// text differs, it is replaced by that name; the event then goes on to the base.
bool TsCenoveNabidkyFiltrFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box shows the remembered company's name again, whatever was typed.
    if (watched == m_firma->edit() && event->type() == QEvent::FocusOut && !m_company.isNull()
        && m_firma->text() != companyName(database(), m_company))
        m_firma->pick(m_company);
    return TSabForm::eventFilter(watched, event);
}

TsCenoveNabidkyFrm* TsCenoveNabidkyFiltrFrm::OKClick()
{
    // An empty box means no company, even when the text was cleared without a textEdited signal.
    if (m_firma->text().isEmpty())
        m_company = QVariant();
    TsCenoveNabidkyFrm* list = m_list;
    // A new list deletes itself on close and gets its filter before it is shown.
    if (!list) {
        list = new TsCenoveNabidkyFrm;
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->TypFormulare = 1;
        list->setFilter(m_company, m_od->date(), m_do->date());
        list->show();
    } else {
        list->setFilter(m_company, m_od->date(), m_do->date());
    }
    // Closing runs closeEvent, which stores the company for next time.
    close();
    return list;
}

void TsCenoveNabidkyFiltrFrm::showFirst(std::function<void(bool)> done)
{
    // The list is made by OKClick already filtered; it never waits for this dialog.
    done(true);
}

void TsCenoveNabidkyFiltrFrm::showRefilter()
{
    show();
    raise();
    activateWindow();
    m_firma->edit()->setFocus();
}

void TsCenoveNabidkyFiltrFrm::closeEvent(QCloseEvent* event)
{
    // The company is written on every close, whether by OK or Storno. For example, company 12 is
    // stored as "12", and a cleared box as an empty string.
    const QString file = userSettingsFile(QStringLiteral("TsCenoveNabidkyFrm"));
    if (!file.isEmpty())
        IniFile(file).writeString(kSection, kKey, m_company.isNull() ? QString() : QString::number(m_company.toLongLong()));
    TSabForm::closeEvent(event);
}

} // namespace kvoro
