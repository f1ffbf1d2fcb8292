/*
 * The editor of a dated vehicle record with a validity. It is set up entirely from its
 * ValidityRecordKind: title, relation, generator, change message, labels, place field and usual
 * validity. The place can have a completer of city names from a code list. Each change of DATUM
 * proposes PLATNOST_DO from the kind's months. PovinnePolozky requires DATUM and PLATNOST_DO
 * before the base's checks.
 */
#include "fleet/TdInspekceEditForm.h"

#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/Ciselniky.h"

#include "framework/routines/ValueEdits.h"
#include <QCompleter>
#include <QLineEdit>

namespace kvoro {

namespace {

// The code list number, used both to open the code list and to fetch its data set.
constexpr int kCities = 10;

} // namespace

TdInspekceEditForm::TdInspekceEditForm(const ValidityRecordKind& kind, QWidget* parent) : VehicleRecordEdit(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("TdInspekceEditForm"));
    setRecordName(kind.title);
    setRelation(kind.relation);
    GeneratorID = kind.generator;
    ZpravaAktualizace = kind.changeMessage;

    addVehicle(QStringLiteral("Vozidlo:"));
    addDate(QStringLiteral("DATUM"), kind.dateLabel);
    addDate(QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost do:"));
    QLineEdit* place = addText(kind.placeField, kind.placeLabel);
    place->setMaxLength(40);
    // The completer is added only when the kind asks for cities and the code list opens.
    if (kind.placeCities && OtevritCiselnik(kCities)) {
        // Any place may be typed; the cities are offered as it is.
        if (TMyIBDataSet* cities = CiselnikRegistry::dataSet(kCities)) {
            // Everything is fetched first, so recordCount covers every city.
            cities->fetchAll();
            QStringList names;
            const int name = cities->fieldIndex(QStringLiteral("NAZEV_MESTA"));
            // Without a NAZEV_MESTA field the loop does not run and the completer offers nothing.
            for (int row = 0; name >= 0 && row < cities->recordCount(); ++row)
                names.append(cities->valueAt(row, name).toString().trimmed());
            auto* completer = new QCompleter(names, place);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            place->setCompleter(completer);
        }
    }
    addAmount(QStringLiteral("CASTKA_VALUTY"), kind.amountLabel, QStringLiteral("DATUM"));
    addText(QStringLiteral("FAKTURA"), QStringLiteral("Faktura:"))->setMaxLength(30);
    addText(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad:"))->setMaxLength(30);
    addSupplier();
    addNote(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka:"));

    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        // Changes made while Otevirani is set, changes of other fields, and a closed data set are
        // ignored, so loading a record keeps its stored validity.
        if (Otevirani || field != QLatin1String("DATUM") || !IBDataEdit()->isOpen())
            return;
        // The validity this kind usually has; the user may overwrite it.
        const QDate validity = proposedValidity(IBDataEdit()->value(QStringLiteral("DATUM")).toDate(), m_kind.validityMonths);
        // An invalid proposal, for example from a null date, leaves the validity as it is.
        if (!validity.isValid())
            return;
        // The data set is put into editing before the write. binder()->load() then shows the new
        // validity in its control.
        if (!IBDataEdit()->isEditing())
            IBDataEdit()->edit();
        IBDataEdit()->setValue(QStringLiteral("PLATNOST_DO"), validity);
        binder()->load();
    });
    resize(480, 560);
}

QWidget* TdInspekceEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("DATUM"));
}

bool TdInspekceEditForm::PovinnePolozky()
{
    TMyIBDataSet* data = IBDataEdit();
    // Checked in this order, so a missing date is reported before a missing validity. The first
    // null field is named and focused, and the save stops.
    const std::pair<QString, QString> checks[] = {{QStringLiteral("DATUM"), m_kind.dateMessage},
                                                  {QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost musí být zadána.")}};
    for (const auto& [field, message] : checks) {
        if (data->value(field).isNull()) {
            DialogService::instance().information(message);
            focusField(binder()->controlOf(field));
            return false;
        }
    }
    // The base's checks run only once both dates are present.
    return VehicleRecordEdit::PovinnePolozky();
}

} // namespace kvoro
