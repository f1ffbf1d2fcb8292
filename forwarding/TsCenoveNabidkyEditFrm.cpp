/*
 * Edits one price offer row of SPE_CENOVE_NABIDKY through the DocumentEditor base. The constructor
 * binds a company picker, the date, two city combos with picker buttons, the price, a currency
 * combo and a note to the fields of IBDataEdit(), with lookup datasets for the cities and
 * currencies. A new record gets today's date, the currency remembered in the user's settings and
 * any default company. Each accepted close stores the current currency there, so the next new
 * offer proposes it.
 */
#include "forwarding/TsCenoveNabidkyEditFrm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyPicker.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

// The last currency is kept under this section and key of the user settings file; fillNewRecord
// reads it and closeEvent writes it.
const QString kSection = QStringLiteral("CENOVE_NABIDKY");
const QString kKey = QStringLiteral("ID_MENY");

// The offer filter uses the same file under another section. An empty name means there is no file,
// and both callers then skip reading or writing.
QString settingsFile()
{
    return userSettingsFile(QStringLiteral("TsCenoveNabidkyFrm"));
}

} // namespace

TsCenoveNabidkyEditFrm::TsCenoveNabidkyEditFrm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TsCenoveNabidkyEditFrm"));
    setRecordCaptions(QStringLiteral("Nová cenová nabídka"), QStringLiteral("Oprava cenové nabídky"));
    setRelation(QStringLiteral("SPE_CENOVE_NABIDKY"), QStringLiteral("Select A.*, F.NAZEV_FIRMY from SPE_CENOVE_NABIDKY A "
                                                                     "left join ALL_FIRMY F on F.ID = A.ID_FIRMY where A.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_CENOVE_NABIDKY_ID");
    ZpravaAktualizace = SPE_CENOVE_NABIDKY_CHANGE;
    m_cities = addLookup("IBDataMesta", QStringLiteral("select ID, NAZEV_MESTA from ALL_MESTA order by NAZEV_MESTA"),
                         QStringLiteral("Nelze otevřít seznam měst."), {ALL_MESTA_CHANGE});
    // A currency marked deleted (FLAGDEL not 'F') is still listed when it is the row's own
    // ID_MENY, so an older offer keeps showing its currency.
    m_currencies = addLookup("IBDataMeny",
                             QStringLiteral("select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL='F' or ID=:ID_MENY order by ZKRATKA_MENY"),
                             QStringLiteral("Nelze otevřít seznam měn."), {ALL_MENY_CHANGE});

    QFormLayout* form = formLayout();
    m_company = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("NAZEV_FIRMY"));
    m_company->setRole(CompanyRole::Zakaznik);
    m_company->addRow(form, QStringLiteral("Pro firmu:"));
    addDate(form, QStringLiteral("DATUM"), QStringLiteral("Datum:"));
    addCity(form, QStringLiteral("ID_MESTA_ODKUD"), QStringLiteral("Odkud:"), "BtnOdkud");
    addCity(form, QStringLiteral("ID_MESTA_KAM"), QStringLiteral("Kam:"), "BtnKam");
    addText(form, QStringLiteral("CENA"), QStringLiteral("Cena:"));
    m_currency = addCombo(form, QStringLiteral("ID_MENY"), QStringLiteral("Měna:"), m_currencies, QStringLiteral("ZKRATKA_MENY"));
    addNote(form, QStringLiteral("POPIS"), QStringLiteral("Poznámka:"));
    addRequired(QStringLiteral("ID_FIRMY"),
                QStringLiteral("Firma musí být zadána.\r\nVyberte firmu z číselníku firem kliknutím na obálku vedle kolonky pro "
                               "zadání firmy"),
                m_company->box());
    // The database requires the currency; saying so beats the server's message about a column.
    addRequired(QStringLiteral("ID_MENY"), QStringLiteral("Měna musí být zadána."), m_currency);
    resize(480, 360);
}

// Builds one form row: a city combo bound to `field` through the city lookup, showing NAZEV_MESTA,
// and a "..." button that opens the city list for the same field. The label is the combo's buddy,
// so its mnemonic focuses the combo.
QComboBox* TsCenoveNabidkyEditFrm::addCity(QFormLayout* form, const QString& field, const QString& label, const char* buttonName)
{
    auto* row = new QWidget(form->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QComboBox(row);
    box->setObjectName(QStringLiteral("cb") + field);
    box->setAccessibleName(label);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setAccessibleName(label + QStringLiteral(" - výběr"));
    // Keeps the button from becoming the default button, so Enter pressed in the form does not
    // open the city list.
    button->setAutoDefault(false);
    // `field` is captured by value, so each button fills its own column (ID_MESTA_ODKUD or
    // ID_MESTA_KAM).
    connect(button, &QPushButton::clicked, this, [this, field] { vybratMesto(field); });
    layout->addWidget(box, 1);
    layout->addWidget(button);
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(box);
    form->addRow(caption, row);
    bindCombo(box, field, m_cities, QStringLiteral("NAZEV_MESTA"));
    return box;
}

// Does nothing while the edited dataset is closed. Otherwise the city list opens as a picker that
// writes the chosen city into `field` of IBDataEdit(), with this window's handle passed along.
void TsCenoveNabidkyEditFrm::vybratMesto(const QString& field)
{
    if (!IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    if (!openListForSelection(QStringLiteral("TaMestaForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam měst."));
}

void TsCenoveNabidkyEditFrm::fillNewRecord()
{
    setValue(QStringLiteral("DATUM"), QDate::currentDate());
    const QString file = settingsFile();
    // A value of -1 means nothing is stored: there is no settings file, no key, or a stored -1.
    // The currency then stays empty, and the required-field rule asks for it on save.
    const int currency = file.isEmpty() ? -1 : IniFile(file).readInt(kSection, kKey, -1);
    if (currency != -1)
        setValue(QStringLiteral("ID_MENY"), currency);
    // A null or invalid default leaves the company picker empty.
    if (!m_defaultCompany.isNull() && m_defaultCompany.isValid())
        m_company->setCompany(m_defaultCompany);
}

QWidget* TsCenoveNabidkyEditFrm::firstControl() const
{
    return m_company->box();
}

void TsCenoveNabidkyEditFrm::closeEvent(QCloseEvent* event)
{
    // The currency is taken before the base handles the close. It is written only if the close is
    // accepted and a currency was set; for example, closing with ID_MENY 4 stores 4, and the next
    // new offer starts with currency 4.
    const QVariant currency = IBDataEdit()->isOpen() ? value(QStringLiteral("ID_MENY")) : QVariant();
    DocumentEditor::closeEvent(event);
    if (!event->isAccepted() || currency.isNull() || !currency.isValid())
        return;
    const QString file = settingsFile();
    if (!file.isEmpty())
        IniFile(file).writeInt(kSection, kKey, currency.toInt());
}

} // namespace kvoro
