/*
 * Edits one currency record in ALL_MENY. The constructor lays out the fields, binds the two flag
 * check boxes and declares the mandatory fields, and a new record starts with an amount of 1.
 * PovinnePolozky runs the base mandatory checks first, then the positive-amount rule, then
 * isUnique. isUnique asks the database for another active currency with the same code, or for
 * another home currency. Each failing step shows a message, focuses the offending control and
 * returns false.
 */
#include "masterdata/TaMenyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kvoro {

TaMenyEditForm::TaMenyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaMenyEditForm"));
    setRecordName(QStringLiteral("Měny"));
    setRelation(QStringLiteral("ALL_MENY"));
    // The record ID is taken from this generator, and CISLO_MENY from its own generator on the
    // next line.
    GeneratorID = QStringLiteral("GEN_ALL_MENY_ID");
    addRunningNumber(QStringLiteral("CISLO_MENY"), QStringLiteral("Číslo měny:"), QStringLiteral("GEN_ALL_MENY_CISLO_MENY"));
    // The code is limited to six characters here and the name to twenty below, so both fit the
    // editor's limits.
    addText(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka:"))->setMaxLength(6);
    QLineEdit* amount = addText(QStringLiteral("MNOZSTVI_MENY"), QStringLiteral("Množství:"));
    amount->setToolTip(QStringLiteral("Počet jednotek měny pro který se zadává kurz"));
    amount->setAlignment(Qt::AlignRight);
    addText(QStringLiteral("NAZEV"), QStringLiteral("Název:"))->setMaxLength(20);

    auto* retired = new QCheckBox(QStringLiteral("Měna vyřazena"), Panel());
    retired->setObjectName(QStringLiteral("cbFLAGDEL"));
    retired->setToolTip(QStringLiteral("Nebude se zobrazovat v seznamech"));
    retired->setAccessibleName(retired->text());
    auto* home = new QCheckBox(QStringLiteral("Tuzemská měna"), Panel());
    home->setObjectName(QStringLiteral("cbTUZEMSKA_MENA"));
    home->setAccessibleName(home->text());
    formLayout()->addRow(QString(), retired);
    formLayout()->addRow(QString(), home);
    // Both flags are stored as "T" when set; isUnique compares against exactly that value.
    binder()->bind(retired, QStringLiteral("FLAGDEL"));
    binder()->bind(home, QStringLiteral("TUZEMSKA_MENA"));

    addMandatory(QStringLiteral("CISLO_MENY"), QStringLiteral("Číslo měny musí být zadáno."));
    addMandatory(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka měny musí být zadána."));
    addMandatory(QStringLiteral("MNOZSTVI_MENY"), QStringLiteral("Množství měny musí být zadáno."));
    resize(420, 230);
}

QWidget* TaMenyEditForm::firstControl() const
{
    // Focus opens on the code, not on the generated running number.
    return binder()->controlOf(QStringLiteral("ZKRATKA_MENY"));
}

void TaMenyEditForm::fillNewRecord()
{
    // Most currencies are quoted for one unit.
    IBDataEdit()->setValue(QStringLiteral("MNOZSTVI_MENY"), 1);
}

bool TaMenyEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    // The rate of one unit is the entered rate divided by the amount.
    if (IBDataEdit()->value(QStringLiteral("MNOZSTVI_MENY")).toLongLong() <= 0) {
        DialogService::instance().information(QStringLiteral("Množství měny musí být větší než nula."));
        focusField(binder()->controlOf(QStringLiteral("MNOZSTVI_MENY")));
        return false;
    }
    return isUnique();
}

// The rate import and the rate lists find a currency by its code, and every amount in the home
// currency by its flag: two currencies in use with one code, or two home currencies, would make
// both ambiguous.
bool TaMenyEditForm::isUnique()
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    // A retired currency is not checked at all, and neither is anything without a database.
    if (!database || data->value(QStringLiteral("FLAGDEL")).toString() == QLatin1String("T"))
        return true;
    // "is distinct from :ID" lets an edited record skip itself, and lets a new record with a null
    // ID be compared against every row.
    const QVariant id = data->value(QStringLiteral("ID"));
    // The code is trimmed and compared through UPPER on both sides, so "eur" clashes with an
    // active "EUR".
    const QString code = data->value(QStringLiteral("ZKRATKA_MENY")).toString().trimmed();
    try {
        const QVariant sameCode =
            database->selectValue(QStringLiteral("select first 1 ZKRATKA_MENY from ALL_MENY where UPPER(ZKRATKA_MENY) = UPPER(:ZKRATKA) "
                                                 "and FLAGDEL <> 'T' and ID is distinct from :ID"),
                                  {{QStringLiteral("ZKRATKA"), code}, {QStringLiteral("ID"), id}});
        if (!sameCode.isNull()) {
            DialogService::instance().information(
                QStringLiteral("Měna se zkratkou %1 už v číselníku je.").arg(sameCode.toString().trimmed()));
            focusField(binder()->controlOf(QStringLiteral("ZKRATKA_MENY")));
            return false;
        }
        // The home-currency check runs only when this record claims to be the home currency.
        if (data->value(QStringLiteral("TUZEMSKA_MENA")).toString() != QLatin1String("T"))
            return true;
        const QVariant otherHome = database->selectValue(
            QStringLiteral(
                "select first 1 ZKRATKA_MENY from ALL_MENY where TUZEMSKA_MENA = 'T' and FLAGDEL <> 'T' and ID is distinct from :ID"),
            {{QStringLiteral("ID"), id}});
        if (!otherHome.isNull()) {
            DialogService::instance().information(QStringLiteral("Tuzemská měna už je zadána (%1).").arg(otherHome.toString().trimmed()));
            focusField(binder()->controlOf(QStringLiteral("TUZEMSKA_MENA")));
            return false;
        }
    } catch (const std::exception& e) {
        // A failed query counts as a failed check, so the form does not report the record as
        // valid.
        Chyba(QStringLiteral("Měnu nelze ověřit."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
