#include "trips/TdZalohyDietDetailEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/routines/Lookups.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

const QString kMena = QStringLiteral("ID_MENY");

} // namespace

TdZalohyDietDetailEditForm::TdZalohyDietDetailEditForm(TMyIBDataSet* items, const QVariant& advanceId, const QDate& date, QWidget* parent)
    : TSabDetailEdit(parent), m_advanceId(advanceId), m_date(date)
{
    setObjectName(QStringLiteral("TdZalohyDietDetailEditForm"));
    GeneratorID = QStringLiteral("GEN_DOP_ZALOHY_DIET_DETAIL_ID");
    setDetailDataset(items);

    m_currencies = new TMyIBDataSet(items->database(), this);
    m_currencies->setObjectName(QStringLiteral("IBDataMeny"));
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
    binder()->bind(m_currency, kMena, m_currencies, QStringLiteral("ID"), QStringLiteral("ZKRATKA_MENY"));
    connect(pick, &QPushButton::clicked, this, [this] {
        ListSelection selection;
        selection.dataset = DetailDataset();
        selection.field = kMena;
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
    if (!TSabDetailEdit::FormShow())
        return false;
    TMyIBDataSet* items = DetailDataset();
    Otevirani = true;
    if (TypEditace == EditMode::New)
        items->setValue(QStringLiteral("ID_ZALOHY_DIET"), m_advanceId);
    try {
        m_currencies->close();
        m_currencies->setParam(kMena, items->value(kMena));
        m_currencies->open();
        m_currencies->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), e);
    }
    binder()->load();
    Otevirani = false;
    return true;
}

void TdZalohyDietDetailEditForm::currencyChosen()
{
    TMyIBDataSet* items = DetailDataset();
    const QVariant currency = items->value(kMena);
    QVariant code;
    if (!currency.isNull() && m_currencies->locate(QStringLiteral("ID"), currency))
        code = m_currencies->value(QStringLiteral("ZKRATKA_MENY"));
    if (items->hasField(QStringLiteral("ZKRATKA_MENY")))
        items->setValue(QStringLiteral("ZKRATKA_MENY"), code);
    if (items->hasField(QStringLiteral("NAZEV_MENY")))
        items->setValue(QStringLiteral("NAZEV_MENY"), currency.isNull() ? QVariant() : m_currencies->value(QStringLiteral("NAZEV")));
    if (currency.isNull() || !m_date.isValid())
        return;
    // The rate of the advance's date, read when the currency is chosen: a later change of the
    // date leaves the typed rates alone.
    Decimal entered;
    Decimal rate;
    int units = 1;
    QVariant home;
    try {
        home = items->database()->selectValue(
            QStringLiteral("Select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' and FLAGDEL <> 'T' order by CISLO_MENY"));
    } catch (const std::exception&) {
        // Without a home currency every currency reads its rate from the lists.
    }
    if (!KurzyOfDatumMena(*items->database(), home, currency, entered, rate, units, m_date))
        return;
    items->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(entered));
    items->setValue(QStringLiteral("KURZ_SKUTECNY"), rate.toDouble());
    binder()->load();
}

bool TdZalohyDietDetailEditForm::PovinnePolozky()
{
    if (!TSabDetailEdit::PovinnePolozky())
        return false;
    // The rate of one unit goes with a rate typed by hand.
    TMyIBDataSet* items = DetailDataset();
    const auto entered = toDecimal(items->value(QStringLiteral("KURZ_ZADAVANY")));
    int units = 1;
    if (m_currencies->locate(QStringLiteral("ID"), items->value(kMena)))
        units = std::max(1, m_currencies->value(QStringLiteral("MNOZSTVI_MENY")).toInt());
    if (!items->isEditing())
        items->edit();
    items->setValue(QStringLiteral("KURZ_SKUTECNY"), entered ? QVariant(entered->toDouble() / units) : QVariant());
    return true;
}

} // namespace kvoro
