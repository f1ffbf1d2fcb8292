/*
 * Edits one item row of a travel advance in a dialog that works directly on the advance's item
 * dataset. The constructor builds a currency combo fed from its own currency list, a button that
 * opens the currency list form, fields for amount, rate and note, and the mandatory checks.
 * FormShow stamps the row with the advance's key (new rows only) and date, reopens the currency
 * list for the row's currency, and loads the controls while Otevirani is set. Currency changes
 * made after that run currencyChosen, which copies the currency's code and name into the row and
 * lets CurrencyRate take the rate for the date. PovinnePolozky refreshes the unit rate once the
 * base checks pass.
 */
#include "trips/TdZalohyDietDetailEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/routines/Lookups.h"
#include "masterdata/CurrencyRate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

// The one field name shared by the combo binding, the list selection, the mandatory check and the
// change filter.
const QString kMena = QStringLiteral("ID_MENY");

} // namespace

TdZalohyDietDetailEditForm::TdZalohyDietDetailEditForm(TMyIBDataSet* items, const QVariant& advanceId, const QDate& date, QWidget* parent)
    : TSabDetailEdit(parent), m_advanceId(advanceId), m_date(date)
{
    setObjectName(QStringLiteral("TdZalohyDietDetailEditForm"));
    GeneratorID = QStringLiteral("GEN_DOP_ZALOHY_DIET_DETAIL_ID");
    setDetailDataset(items);
    // The rate is of the advance's date, which the item rows carry; it is taken when the currency
    // is chosen, never again when the date changes.
    m_rate = new CurrencyRate(
        items, {QStringLiteral("ID_MENY"), QStringLiteral("DATUM"), QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")},
        this);

    m_currencies = new TMyIBDataSet(items->database(), this);
    m_currencies->setObjectName(QStringLiteral("IBDataMeny"));
    // Currencies flagged deleted are listed only when they are the row's own currency, so an
    // existing item still shows it; FormShow sets :ID_MENY before every open.
    m_currencies->setSelectSql(QStringLiteral("Select * from ALL_MENY where (FLAGDEL='F') or (ID = :ID_MENY) order by CISLO_MENY"));
    m_currency = new QComboBox(Panel());
    m_currency->setObjectName(QStringLiteral("cbMENA"));
    auto* pick = new QPushButton(QStringLiteral("..."), Panel());
    pick->setObjectName(QStringLiteral("BtnMena"));
    pick->setToolTip(QStringLiteral("Vybrat měnu"));
    pick->setAccessibleName(pick->toolTip());
    pick->setAutoDefault(false);
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_currency, 1);
    layout->addWidget(pick);
    auto* caption = new QLabel(QStringLiteral("Měna:"), Panel());
    caption->setBuddy(m_currency);
    m_currency->setAccessibleName(caption->text());
    formLayout()->addRow(caption, row);
    // The combo stores the currency's ID in ID_MENY and shows its ZKRATKA_MENY.
    binder()->bind(m_currency, kMena, m_currencies, QStringLiteral("ID"), QStringLiteral("ZKRATKA_MENY"));
    connect(pick, &QPushButton::clicked, this, [this] {
        ListSelection selection;
        selection.dataset = DetailDataset();
        selection.field = kMena;
        // The selection targets the row's ID_MENY, so the row is put into edit mode before the
        // list opens.
        if (!DetailDataset()->isEditing())
            DetailDataset()->edit();
        if (!openListForSelection(QStringLiteral("TaMenyForm"), selection, handle()))
            Chyba(QStringLiteral("Seznam nelze otevřít."));
    });
    m_amount = addText(QStringLiteral("CASTKA"), QStringLiteral("Částka:"));
    addText(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz:"));
    addText(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka:"), 80);
    addMandatory(kMena, QStringLiteral("Měna musí být zadána."));
    addMandatory(QStringLiteral("CASTKA"), QStringLiteral("Částka musí být zadána."));
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        // Changes while Otevirani is set, as during FormShow's load, are ignored, so opening an
        // existing item does not re-take its rate or rewrite its code.
        if (!Otevirani && field == kMena)
            currencyChosen();
    });
    resize(380, 190);
}

QWidget* TdZalohyDietDetailEditForm::firstControl() const
{
    return m_amount;
}

bool TdZalohyDietDetailEditForm::FormShow()
{
    setWindowTitle(TypEditace == EditMode::Edit ? QStringLiteral("Zálohy na cesty -oprava detailu záznamu")
                                                : QStringLiteral("Zálohy na cesty -nový detail záznamu"));
    setAccessibleName(windowTitle());
    // The base show runs first; if it refuses, nothing below touches the row.
    if (!TSabDetailEdit::FormShow())
        return false;
    TMyIBDataSet* items = DetailDataset();
    Otevirani = true;
    // Only a new row gets the advance key; an existing row keeps its own.
    if (TypEditace == EditMode::New)
        items->setValue(QStringLiteral("ID_ZALOHY_DIET"), m_advanceId);
    if (!items->isEditing())
        items->edit();
    // DATUM is rewritten on every show, new or edit, so the rate taken for a currency is the
    // advance's current date.
    items->setValue(QStringLiteral("DATUM"), m_date);
    // A failed open is reported, but the dialog still opens, with the currency list empty or
    // partial.
    try {
        m_currencies->close();
        m_currencies->setParam(kMena, items->value(kMena));
        m_currencies->open();
        m_currencies->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), e);
    }
    // Loading comes after the currency list is open, so the combo can turn the stored ID into its
    // code.
    binder()->load();
    Otevirani = false;
    return true;
}

void TdZalohyDietDetailEditForm::currencyChosen()
{
    TMyIBDataSet* items = DetailDataset();
    const QVariant currency = items->value(kMena);
    QVariant code;
    // With no currency, or one not in the list, the code stays null and ZKRATKA_MENY is cleared.
    if (!currency.isNull() && m_currencies->locate(QStringLiteral("ID"), currency))
        code = m_currencies->value(QStringLiteral("ZKRATKA_MENY"));
    // The code and name are written only when the item rows carry those fields.
    if (items->hasField(QStringLiteral("ZKRATKA_MENY")))
        items->setValue(QStringLiteral("ZKRATKA_MENY"), code);
    if (items->hasField(QStringLiteral("NAZEV_MENY")))
        items->setValue(QStringLiteral("NAZEV_MENY"), currency.isNull() ? QVariant() : m_currencies->value(QStringLiteral("NAZEV")));
    // The controls are reloaded only when a rate was taken, so the rate field shows it.
    if (m_rate->takeRateOfDate())
        binder()->load();
}

bool TdZalohyDietDetailEditForm::PovinnePolozky()
{
    // On a failed base check the unit rate is left untouched.
    if (!TSabDetailEdit::PovinnePolozky())
        return false;
    // The rate of one unit goes with a rate typed by hand.
    m_rate->updateUnitRate();
    return true;
}

} // namespace kvoro
