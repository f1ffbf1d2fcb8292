/*
 * Lists the drivers from DOP_SEL_RIDICI with their document dates and wage data, and edits each
 * one through TdRidiciEditForm. A tool-bar check box decides whether drivers whose leaving date
 * has passed are shown. Its state is read from the user's settings file when the form is built,
 * and written back only when a close is accepted. OpenData adds the active-driver condition to
 * ZakladniSQL for one open and then restores it. Three tool-bar actions open a sub-list for the
 * focused driver. They are enabled only while the data set is open and has rows.
 */
#include "fleet/TdRidiciForm.h"

#include "fleet/TdRidiciEditForm.h"
#include "fleet/TdSkoleniBPForm.h"
#include "fleet/TdSkoleniRidicuForm.h"
#include "fleet/TdZdravotniProhlidkyForm.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlText.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QToolBar>

namespace kvoro {

namespace {

// The section and key under which the check box state is kept in the settings file.
const QString kSection = QStringLiteral("ridici");
const QString kKey = QStringLiteral("zobrazit_vyrazene");

// The user's settings file of the driver list; empty without a main window.
QString settingsFile()
{
    // Without a FormHost instance there is no settings folder. The empty path then makes the
    // constructor skip reading the choice and closeEvent skip writing it.
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    const UserSettingsFolder folder = host->userSettings();
    // A folder that cannot be created also gives an empty path, so the choice is neither read nor
    // saved.
    if (!folder.ensureFolder(UserSettingsFolder::Kind::UserSettings))
        return {};
    return folder.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdRidiciForm"));
}

} // namespace

TdRidiciForm::TdRidiciForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdRidiciForm"));
    setWindowTitle(QStringLiteral("Řidiči"));
    setSelect(QStringLiteral("Select * from DOP_SEL_RIDICI"));
    addColumn(QStringLiteral("OSOBNI_CISLO"), QStringLiteral("Os.číslo"), 70);
    addColumn(QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení"), 110);
    addColumn(QStringLiteral("JMENO"), QStringLiteral("Jméno"), 90);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 110, false);
    addColumn(QStringLiteral("DAT_NASTUPU"), QStringLiteral("Datum nástupu"), 90, false);
    addColumn(QStringLiteral("DAT_ODCHODU"), QStringLiteral("Datum odchodu"), 90);
    addColumn(QStringLiteral("CISLO_RP"), QStringLiteral("Číslo ŘP"), 90, false);
    addColumn(QStringLiteral("RI_OPRAVNENI"), QStringLiteral("Řidičská oprávnění"), 90);
    addColumn(QStringLiteral("OPRAVNENI_ADR"), QStringLiteral("Oprávnění ADR"), 80);
    addColumn(QStringLiteral("DAT_ZDR_PROHLIDKY"), QStringLiteral("Zdrav. prohlídka"), 95);
    addColumn(QStringLiteral("PLATNOST_ZDR_PROHL"), QStringLiteral("Platnost zdrav. prohl."), 95);
    addColumn(QStringLiteral("DAT_SKOLENI"), QStringLiteral("Školení řidičů"), 95);
    addColumn(QStringLiteral("PLATNOST_SKOLENI"), QStringLiteral("Platnost školení"), 95);
    addColumn(QStringLiteral("DAT_BP"), QStringLiteral("Školení BP"), 95);
    addColumn(QStringLiteral("PLATNOST_BP"), QStringLiteral("Platnost BP"), 95);
    addColumn(QStringLiteral("DAT_OZ"), QStringLiteral("Datum OZ"), 95, false);
    addColumn(QStringLiteral("PLATNOST_OZ"), QStringLiteral("Platnost OZ"), 95, false);
    addColumn(QStringLiteral("MZDA_TARIF"), QStringLiteral("Mzdový tarif"), 140, false);
    addColumn(QStringLiteral("MZDA_SAZBA"), QStringLiteral("Sazba /hod"), 80, false);
    addColumn(QStringLiteral("MZDA_ZAKLAD"), QStringLiteral("Měsíční mzda (základ)"), 110, false);
    addColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon"), 100, false);
    addColumn(QStringLiteral("MESTO"), QStringLiteral("Město"), 100, false);
    setColumnCheckBox(QStringLiteral("OPRAVNENI_ADR"));
    setColumnFormat(QStringLiteral("MZDA_SAZBA"), QStringLiteral("### ### ##0.00"));
    setColumnFormat(QStringLiteral("MZDA_ZAKLAD"), QStringLiteral("# ### ##0"));
    Tabulka = QStringLiteral("DOP_RIDICI");
    ZpravaAktualizace = DOP_RIDICI_CHANGE;
    TridaEditace = editorClass<TdRidiciEditForm>();

    m_showLeft = new QCheckBox(QStringLiteral("   Zobrazit i vyřazené řidiče"), this);
    m_showLeft->setObjectName(QStringLiteral("CheckBoxVyrazeni"));
    m_showLeft->setAccessibleName(QStringLiteral("Zobrazit i vyřazené řidiče"));
    // With no settings file, or no stored value, the box starts unchecked.
    if (const QString file = settingsFile(); !file.isEmpty())
        m_showLeft->setChecked(IniFile(file).readBool(kSection, kKey, false));
    ToolBar1()->addSeparator();
    ToolBar1()->addWidget(m_showLeft);
    // clicked is emitted only when the user clicks the box, not by setChecked, so restoring the
    // stored state does not reopen the data. A click reopens the data only if it is already open.
    connect(m_showLeft, &QCheckBox::clicked, this, [this] {
        if (IBData()->isOpen())
            OpenData();
    });

    ToolBar1()->addSeparator();
    // Each name starts with "Btn". addSubListButton drops those three characters for the action's
    // name, so "BtnZdravotniProhlidky" names the action "ActionZdravotniProhlidky".
    connect(addSubListButton(QStringLiteral("Zdravotní prohlídky"), "BtnZdravotniProhlidky"), &QAction::triggered, this,
            &TdRidiciForm::ZdravotniProhlidkyExecute);
    connect(addSubListButton(QStringLiteral("Školení řidičů"), "BtnSkoleniRidicu"), &QAction::triggered, this,
            &TdRidiciForm::SkoleniRidicuExecute);
    connect(addSubListButton(QStringLiteral("Školení bezpečnosti práce"), "BtnSkoleniBP"), &QAction::triggered, this,
            &TdRidiciForm::SkoleniBPExecute);
    // Each of these signals can change whether any rows exist, so each one re-evaluates the
    // sub-list buttons.
    for (auto signal : {&TMyIBDataSet::opened, &TMyIBDataSet::closed, &TMyIBDataSet::modelReset})
        connect(IBData(), signal, this, &TdRidiciForm::updateSubListButtons);
    connect(IBData(), &TMyIBDataSet::rowsAppended, this, &TdRidiciForm::updateSubListButtons);
    connect(IBData(), &TMyIBDataSet::rowRemoved, this, &TdRidiciForm::updateSubListButtons);
    // Sets the buttons' state right away rather than waiting for the first data-set signal.
    updateSubListButtons();
    resize(760, 480);
}

TdRidiciForm::~TdRidiciForm() = default;

QString TdRidiciForm::activeDriversCondition()
{
    // A driver stays listed with no leaving date, or with one strictly after today. A driver whose
    // leaving date equals today is already hidden.
    return QStringLiteral("(dat_odchodu is null) or (dat_odchodu is not null and dat_odchodu > current_date)");
}

QAction* TdRidiciForm::addSubListButton(const QString& text, const char* name)
{
    auto* action = new QAction(text, this);
    // Derives the action's name from the button's name by dropping its first three characters.
    action->setObjectName(QStringLiteral("Action") + QString::fromLatin1(name).mid(3));
    action->setToolTip(text);
    ToolBar1()->addAction(action);
    // widgetForAction may return null; the button is named only when the tool bar gives one back.
    if (QWidget* button = ToolBar1()->widgetForAction(action)) {
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(text);
    }
    // Kept so that updateSubListButtons can enable or disable all the sub-list actions together.
    m_subLists.append(action);
    return action;
}

void TdRidiciForm::updateSubListButtons()
{
    // False when the data set is closed or has no records, which disables every sub-list action.
    const bool rows = IBData()->isOpen() && !IBData()->isEmpty();
    for (QAction* action : std::as_const(m_subLists))
        action->setEnabled(rows);
}

void TdRidiciForm::OpenData()
{
    // Drivers whose leaving date has passed are asked for; those leaving later are still listed
    // (the look-ups drop them at once through FLAGDEL).
    const QString base = ZakladniSQL;
    // When the box is unchecked, the active-driver condition is joined onto the base select for
    // this open only.
    if (!m_showLeft->isChecked())
        ZakladniSQL = PridatPodminku_2(base, activeDriversCondition(), true);
    IBData()->setSelectSql(ZakladniSQL);
    TSabCiselnik::OpenData();
    // Restores the base select, so the next open starts from it again instead of adding the
    // condition a second time.
    ZakladniSQL = base;
    updateSubListButtons();
}

QVariant TdRidiciForm::currentDriverId() const
{
    // A negative row means no grid row is focused. The row is also checked against recordCount
    // before it is read.
    const int row = gridCurrentRow(Grid());
    if (row < 0 || !IBData()->isOpen() || row >= IBData()->recordCount())
        return {};
    return IBData()->valueAt(row, IBData()->fieldIndex(QStringLiteral("ID")));
}

template <typename List>
TSabRidici* TdRidiciForm::openSubList()
{
    const QVariant id = currentDriverId();
    // With no focused driver nothing is opened, and the caller gets nullptr.
    if (id.isNull())
        return nullptr;
    // The same row that currentDriverId read; the surname and first name are taken from it.
    const int row = gridCurrentRow(Grid());
    auto text = [this, row](const char* field) {
        return IBData()->valueAt(row, IBData()->fieldIndex(QString::fromLatin1(field))).toString();
    };
    // The sub-list is created without a parent and shown as a window of its own.
    auto* list = new List;
    list->TypFormulare = 1;
    list->setDriver(id.toLongLong(), text("PRIJMENI"), text("JMENO"));
    // Gives the sub-list a pointer back to this driver list.
    list->setDriverList(this);
    list->show();
    return list;
}

TSabRidici* TdRidiciForm::ZdravotniProhlidkyExecute()
{
    return openSubList<TdZdravotniProhlidkyForm>();
}

TSabRidici* TdRidiciForm::SkoleniRidicuExecute()
{
    return openSubList<TdSkoleniRidicuForm>();
}

TSabRidici* TdRidiciForm::SkoleniBPExecute()
{
    return openSubList<TdSkoleniBPForm>();
}

void TdRidiciForm::closeEvent(QCloseEvent* event)
{
    // The base handler may refuse the close. Only an accepted close saves the check box state.
    TSabCiselnik::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (const QString file = settingsFile(); !file.isEmpty())
        IniFile(file).writeBool(kSection, kKey, m_showLeft->isChecked());
}

} // namespace kvoro
