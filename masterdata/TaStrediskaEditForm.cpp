#include "masterdata/TaStrediskaEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/MasterdataHost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

TaStrediskaEditForm::TaStrediskaEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaStrediskaEditForm"));
    setRecordName(QStringLiteral("Střediska"));
    // The firm's name comes along for the firm box; only the cost centre's own columns are written.
    setRelation(QStringLiteral("DOP_STREDISKA"),
                QStringLiteral("Select s.*, f.NAZEV_FIRMY from DOP_STREDISKA s left join ALL_FIRMY f on f.ID = s.ID_FIRMY where s.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_DOP_STREDISKA_ID");
    addText(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska:"))->setMaxLength(10);
    addText(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska:"))->setMaxLength(40);

    auto* row = new QWidget(Panel());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_firma = new QLineEdit(row);
    m_firma->setObjectName(QStringLiteral("edNAZEV_FIRMY"));
    auto* pick = new QPushButton(QStringLiteral("..."), row);
    pick->setObjectName(QStringLiteral("BtnFirma"));
    pick->setToolTip(QStringLiteral("Vybrat firmu"));
    pick->setAccessibleName(QStringLiteral("Vybrat firmu"));
    pick->setAutoDefault(false);
    rowLayout->addWidget(m_firma, 1);
    rowLayout->addWidget(pick);
    auto* caption = new QLabel(QStringLiteral("Firma:"), Panel());
    caption->setBuddy(m_firma);
    m_firma->setAccessibleName(QStringLiteral("Firma:"));
    formLayout()->addRow(caption, row);
    binder()->bind(m_firma, QStringLiteral("NAZEV_FIRMY"));
    m_firma->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(pick));
    connect(pick, &QPushButton::clicked, this, &TaStrediskaEditForm::vybratFirmu);
    // A typed name is a search for the picker, not a firm: the firm is only what was picked.
    connect(m_firma, &QLineEdit::textEdited, this, [this] { IBDataEdit()->setValue(QStringLiteral("ID_FIRMY"), QVariant()); });

    addMandatory(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska musí být zadán."));
    resize(460, 170);
}

QWidget* TaStrediskaEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("NAZEV_STREDISKA"));
}

void TaStrediskaEditForm::fillNewRecord()
{
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    if (MasterdataHost* host = masterdataHost(); host && host->currentFirmId() > 0)
        setFirma(host->currentFirmId());
}

bool TaStrediskaEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    if (IBDataEdit()->value(QStringLiteral("ID_FIRMY")).isNull()) {
        DialogService::instance().information(QStringLiteral("Firma musí být zadána."));
        focusField(m_firma);
        return false;
    }
    return true;
}

void TaStrediskaEditForm::setFirma(const QVariant& idFirmy)
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    if (!database || !data->isOpen())
        return;
    try {
        if (!data->isEditing())
            data->edit();
        data->setValue(QStringLiteral("ID_FIRMY"), idFirmy);
        data->setValue(
            QStringLiteral("NAZEV_FIRMY"),
            database->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"), {{QStringLiteral("ID"), idFirmy}}));
        if (TypEditace == EditMode::New) {
            QStringList numbers;
            FbTransaction transaction(database);
            transaction.start();
            {
                FbStatement statement(database, &transaction);
                statement.prepare(QStringLiteral("Select CISLO_STREDISKA from DOP_STREDISKA where ID_FIRMY = :ID"));
                statement.setParameter(QStringLiteral("ID"), idFirmy);
                auto cursor = statement.openCursor();
                while (cursor->fetchNext())
                    numbers.append(cursor->value(0).toString());
            }
            transaction.rollback();
            data->setValue(QStringLiteral("CISLO_STREDISKA"), nextCostCentreNumber(numbers));
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), errorText(e));
    }
}

void TaStrediskaEditForm::vybratFirmu()
{
    ListSelection selection;
    selection.target = this;
    // The box shows the firm picked last; only a name typed since is a search.
    if (IBDataEdit()->value(QStringLiteral("ID_FIRMY")).isNull())
        selection.condition = companyPickCondition(m_firma->text());
    if (!openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam firem."));
}

void TaStrediskaEditForm::transferValue(const QVariant& value, int)
{
    setFirma(value.toLongLong());
    focusField(m_firma);
}

void TaStrediskaEditForm::afterSave()
{
    TSabEdit::afterSave();
    MasterdataHost* host = masterdataHost();
    if (host && IBDataEdit()->isOpen() && IBDataEdit()->value(QStringLiteral("ID")).toInt() == host->currentCostCentreId())
        host->rereadParameters();
}

} // namespace kvoro
