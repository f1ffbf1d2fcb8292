/*
 * Builds the editor of one tyre change on two tabs: the change's data, and a diagram of the
 * vehicle's tyre positions with a check box for each position. buildDiagram builds the diagram
 * only when its tab is shown, using the layout of the record's vehicle; vehicleChanged clears the
 * ticks and makes the diagram be built again. afterOpen ticks the positions stored in the detail
 * rows. beforeSave rewrites those rows from the ticks through writePositions, keeping only
 * positions that belong to the vehicle's layout.
 */
#include "fleet/TdVymenyPneuEditForm.h"

#include "fleet/TyrePositions.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/OdometerText.h"
#include "framework/routines/DataRoutines.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Field names used by both the header and the position rows; NAZEV_PNEU is used only in the rows.
const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kDatum = QStringLiteral("DATUM_VYMENY");
const QString kNazevPneu = QStringLiteral("NAZEV_PNEU");

// Where a position sits in the diagram: its axle is the row, the four tyres of an axle the
// columns from the left outer tyre to the right outer one (a gap for the axle between).
std::pair<int, int> cellOf(const QString& code)
{
    // The axle is the character after the first letter, and a non-digit gives 0. A two-character
    // code takes an outer column: 0 if it starts with L, 4 otherwise. A longer code takes 0 or 3
    // by its first letter, plus 1 unless it ends in L, so column 2 is never used. Example: "L3"
    // gives row 3, column 0.
    const int axle = code.mid(1, 1).toInt();
    int column = 0;
    if (code.size() == 2)
        column = code.startsWith(QLatin1Char('L')) ? 0 : 4;
    else
        column = (code.startsWith(QLatin1Char('L')) ? 0 : 3) + (code.endsWith(QLatin1Char('L')) ? 0 : 1);
    return {axle, column};
}

} // namespace

TdVymenyPneuEditForm::TdVymenyPneuEditForm(QWidget* parent) : VehicleChangeEdit(parent)
{
    setObjectName(QStringLiteral("TdVymenyPneuEditForm"));
    setRecordName(QStringLiteral("Výměny pneumatik"));
    setRelation(QStringLiteral("DOP_VYMENY_PNEU"));
    GeneratorID = QStringLiteral("GEN_DOP_VYMENY_PNEU_ID");

    m_manipulaceRows = addLookup("IBDataManipulace", QStringLiteral("Select ID, NAZEV from DOP_PNEU_MANIPULACE order by NAZEV"),
                                 QStringLiteral("Nelze otevřít seznam manipulací s pneu."));
    // The position rows of this change, selected through the ID_VYMENY_PNEU parameter.
    m_positions = detailRows("IBDataPneu", QStringLiteral("Select * from DOP_VYMENY_PNEU_DET where ID_VYMENY_PNEU=:ID_VYMENY_PNEU"));

    m_pageUdaje = new QWidget(Panel());
    m_pageUdaje->setObjectName(QStringLiteral("TabUdaje"));
    auto* form = new QFormLayout(m_pageUdaje);
    addVehicle(form);
    m_datum = addDate(form, m_pageUdaje, kDatum, QStringLiteral("Datum:"));
    showWholeKilometres(binder(), addLine(form, m_pageUdaje, QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru:")));
    addLine(form, m_pageUdaje, QStringLiteral("ZIVOTNOST_PREDPOKLADANA"), QStringLiteral("Předpokl. životnost:"));
    m_manipulace = addPickBox(form, m_pageUdaje, QStringLiteral("cbMANIPULACE"), QStringLiteral("Manipulace:"),
                              QStringLiteral("BtnManipulace"), QStringLiteral("Manipulace s pneu"));
    bindCombo(m_manipulace, QStringLiteral("ID_PNEU_MANIPULACE"), m_manipulaceRows, QStringLiteral("NAZEV"));
    connect(buttonOf(m_manipulace), &QPushButton::clicked, this,
            [this] { openList(QStringLiteral("TdPneuManipulaceForm"), QStringLiteral("ID_PNEU_MANIPULACE")); });
    addLine(form, m_pageUdaje, QStringLiteral("DRUH_PNEU"), QStringLiteral("Druh pneu:"), 30);
    addLine(form, m_pageUdaje, QStringLiteral("ROZMER_PNEU"), QStringLiteral("Rozměr:"), 30);
    addPrice(form, m_pageUdaje);
    addSupplier(form, m_pageUdaje);
    addNote(form, m_pageUdaje, QStringLiteral("Poznámka:"));
    addPage(m_pageUdaje, QStringLiteral("Údaje o výměně"));
    pages()->setObjectName(QStringLiteral("PageControl1"));
    pages()->setAccessibleName(QStringLiteral("Stránky výměny pneumatik"));

    m_pagePneu = new QWidget(Panel());
    m_pagePneu->setObjectName(QStringLiteral("TabPneu"));
    auto* page = new QVBoxLayout(m_pagePneu);
    auto* hint = new QLabel(QStringLiteral("Vyberte pneumatiky, které byly vyměněny"), m_pagePneu);
    page->addWidget(hint);
    auto* front = new QLabel(QStringLiteral("přední část vozidla"), m_pagePneu);
    front->setAlignment(Qt::AlignCenter);
    page->addWidget(front);
    auto* diagram = new QWidget(m_pagePneu);
    diagram->setObjectName(QStringLiteral("PanelNaprav"));
    auto* grid = new QGridLayout(diagram);
    grid->setColumnMinimumWidth(2, 60); // the axle between the sides
    // A cell is made for every position in allTyrePositions. Each cell starts hidden, and
    // buildDiagram shows only those in the vehicle's layout.
    for (const QString& code : allTyrePositions()) {
        auto* cell = new QWidget(diagram);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(2, 2, 2, 2);
        auto* wheel = new QFrame(cell);
        wheel->setObjectName(QStringLiteral("Kolo") + code);
        wheel->setFixedSize(18, 44);
        wheel->setStyleSheet(QStringLiteral("background-color: #303030; border-radius: 4px;"));
        auto* box = new QCheckBox(code, cell);
        box->setObjectName(QStringLiteral("chk") + code);
        box->setAccessibleName(QStringLiteral("Pneumatika ") + code);
        cellLayout->addWidget(wheel, 0, Qt::AlignHCenter);
        cellLayout->addWidget(box, 0, Qt::AlignHCenter);
        const auto [row, column] = cellOf(code);
        grid->addWidget(cell, row, column);
        cell->hide();
        // Both maps are keyed by position code. shownPositions, buildDiagram and writePositions
        // look up every code of allTyrePositions in them.
        m_boxes.insert(code, box);
        m_wheels.insert(code, cell);
        // A toggle made while Otevirani is set leaves Zmeneno untouched; any other toggle marks
        // the record changed.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!Otevirani)
                Zmeneno = true;
        });
    }
    page->addWidget(diagram, 1);
    auto* rear = new QLabel(QStringLiteral("zadní část vozidla"), m_pagePneu);
    rear->setAlignment(Qt::AlignCenter);
    page->addWidget(rear);
    addPage(m_pagePneu, QStringLiteral("Výběr pneumatik"));
    // The diagram is built only when its tab becomes current, so the layout is looked up for
    // whatever vehicle is chosen by then.
    connect(pages(), &QTabWidget::currentChanged, this, [this](int index) {
        if (pages()->widget(index) == m_pagePneu)
            buildDiagram();
    });

    addMandatory(kVozidlo, QStringLiteral("Vozidlo musí být zadáno."));
    addMandatory(kDatum, QStringLiteral("Datum výměny musí být zadán."));
    resize(520, 680);
    // The change and its positions go together or not at all; both keep their changes for the
    // next attempt.
    documentStore().setHeaderFailure(QStringLiteral("Nelze uložit hlavička záznamu."), [this] { showPage(m_pageUdaje); });
    // Ties the position rows to the tyre tab and to the key ID_VYMENY_PNEU, with the messages for
    // failing to open them and failing to save them.
    addDetail({m_positions, nullptr, m_pagePneu, QStringLiteral("ID_VYMENY_PNEU"),
               QStringLiteral("Nelze otevřít záznam o vybraných pneumatikách."),
               QStringLiteral("Nelze uložit záznam o vybraných pneumatikách."), QStringLiteral("DOP_VYMENY_PNEU_DET")});
}

QWidget* TdVymenyPneuEditForm::firstControl() const
{
    // A new change starts at the vehicle. A stored change starts at the date, because afterOpen
    // disables its vehicle.
    return TypEditace == EditMode::New ? static_cast<QWidget*>(vehicleBox()) : static_cast<QWidget*>(m_datum);
}

void TdVymenyPneuEditForm::afterOpen()
{
    // Every opening starts on the data tab and clears the built flag, so the diagram is made again
    // for this record's vehicle.
    pages()->setCurrentWidget(m_pageUdaje);
    // A stored change keeps its vehicle: the positions belong to its layout.
    const bool isNew = TypEditace == EditMode::New;
    vehicleBox()->setEnabled(isNew);
    buttonOf(vehicleBox())->setEnabled(isNew);
    m_diagramBuilt = false;
    // Ticks left from the previous record are cleared before the stored ones are set.
    clearTicks();
    if (!m_positions->isOpen())
        return;
    const int name = m_positions->fieldIndex(kNazevPneu);
    // Each stored name is trimmed and upper-cased, then matched against the check-box keys. A name
    // with no matching box is passed over.
    for (int row = 0; row < m_positions->recordCount(); ++row) {
        const QString code = m_positions->valueAt(row, name).toString().trimmed().toUpper();
        if (QCheckBox* box = m_boxes.value(code))
            box->setChecked(true);
    }
}

void TdVymenyPneuEditForm::clearTicks()
{
    for (QCheckBox* box : std::as_const(m_boxes))
        box->setChecked(false);
}

void TdVymenyPneuEditForm::vehicleChanged()
{
    // Ticks of another vehicle's layout would be stored on positions this one may not have.
    clearTicks();
    // If the tyre tab is on screen, the new vehicle's diagram is built now; otherwise it is built
    // at the next switch to that tab.
    m_diagramBuilt = false;
    if (pages()->currentWidget() == m_pagePneu)
        buildDiagram();
}

// isHidden reads each cell's own flag, which buildDiagram sets, so the result holds even while the
// tyre tab is not on screen.
QStringList TdVymenyPneuEditForm::shownPositions() const
{
    QStringList shown;
    for (const QString& code : allTyrePositions()) {
        if (!m_wheels.value(code)->isHidden())
            shown << code;
    }
    return shown;
}

void TdVymenyPneuEditForm::buildDiagram()
{
    // A closed edit data set counts as no vehicle.
    const QVariant vehicle = IBDataEdit()->isOpen() ? IBDataEdit()->value(kVozidlo) : QVariant();
    DialogService& dialogs = DialogService::instance();
    // With no vehicle, the diagram keeps whatever it showed before.
    if (vehicle.isNull()) {
        dialogs.information(QStringLiteral("Nemáte vybráno žádné vozidlo."));
        return;
    }
    // A diagram already built for this same vehicle is left as it is.
    if (m_diagramBuilt && m_diagramVehicle == vehicle)
        return;
    // From here on every wheel is hidden and the built flag is false. Each of the three failures
    // below therefore leaves an empty diagram, which the next visit to the tab tries to build
    // again.
    for (QWidget* wheel : std::as_const(m_wheels))
        wheel->hide();
    m_diagramBuilt = false;
    // A missing value means the vehicle was not found, and an empty text means the vehicle has no
    // axle type. A missing result from tyrePositions means the type is not one it knows.
    const std::optional<QString> layout = layoutOf(vehicle);
    if (!layout) {
        dialogs.warning(QStringLiteral("Nelze zjistit typ náprav. Vozidlo nebylo nalezeno v číselníku vozidel"));
        return;
    }
    if (layout->isEmpty()) {
        dialogs.information(QStringLiteral("U vozidla není zadán typ náprav."));
        return;
    }
    const std::optional<QStringList> positions = tyrePositions(*layout);
    if (!positions) {
        dialogs.information(QStringLiteral("U vozidla není zadán odpovídající typ náprav. Zadejte typ náprav v editaci vozidla."));
        return;
    }
    for (const QString& code : *positions)
        m_wheels.value(code)->show();
    m_diagramVehicle = vehicle;
    m_diagramBuilt = true;
}

bool TdVymenyPneuEditForm::PovinnePolozky()
{
    // The messages name fields of the first page.
    QWidget* shown = pages()->currentWidget();
    // On failure the first page stays shown with the message; only a passing check returns to the
    // page that was open.
    pages()->setCurrentWidget(m_pageUdaje);
    if (!VehicleChangeEdit::PovinnePolozky())
        return false;
    pages()->setCurrentWidget(shown);
    return true;
}

// Each position in allTyrePositions is handled once. Its row is found by name, ignoring case and
// surrounding spaces. The row is removed when the position is unticked or outside layout.
// Otherwise the row is edited, or a new one appended, then filled from the header and posted.
void TdVymenyPneuEditForm::writePositions(const QStringList& layout)
{
    TMyIBDataSet* data = IBDataEdit();
    const int name = m_positions->fieldIndex(kNazevPneu);
    for (const QString& code : allTyrePositions()) {
        int found = -1;
        // The search restarts for each code, so row numbers shifted by an earlier removal do no
        // harm.
        for (int row = 0; row < m_positions->recordCount() && found < 0; ++row) {
            if (m_positions->valueAt(row, name).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
                found = row;
        }
        // Example: a ticked box whose code is not in layout counts as unticked, so its stored row
        // is removed.
        const bool ticked = m_boxes.value(code)->isChecked() && layout.contains(code);
        if (!ticked) {
            if (found >= 0) {
                m_positions->setRecNo(found);
                m_positions->remove();
            }
            continue;
        }
        if (found >= 0) {
            m_positions->setRecNo(found);
            m_positions->edit();
        } else {
            // A new row takes its key from the generator. A negative result throws, and beforeSave
            // reports the exception.
            const qint64 key = ZjistiGEN_ID(*data->database(), QStringLiteral("GEN_DOP_VYMENY_PNEU_DET_ID"), 1);
            if (key < 0)
                throw std::runtime_error("Nelze získat klíč řádku pneumatiky.");
            m_positions->append();
            m_positions->setValue(QStringLiteral("ID"), key);
        }
        // Every kept row gets the header's key, date and vehicle again, so a changed date also
        // reaches rows that already existed.
        m_positions->setValue(QStringLiteral("ID_VYMENY_PNEU"), data->value(QStringLiteral("ID")));
        m_positions->setValue(kNazevPneu, code);
        m_positions->setValue(kDatum, data->value(kDatum));
        m_positions->setValue(kVozidlo, data->value(kVozidlo));
        m_positions->post();
    }
}

bool TdVymenyPneuEditForm::beforeSave()
{
    TMyIBDataSet* data = IBDataEdit();
    // If the position rows are not open, the save does not go ahead.
    if (!m_positions->isOpen())
        return false;
    // Only positions of the vehicle's layout are stored, whatever was ticked before.
    const QStringList layout = tyrePositions(layoutOf(data->value(kVozidlo)).value_or(QString())).value_or(QStringList());
    // When the vehicle or its layout cannot be found, the value_or chain above yields an empty
    // layout, so every stored position row is removed.
    try {
        writePositions(layout);
    } catch (const std::exception& e) {
        // An exception from writePositions, such as a missing key, is reported and stops the save.
        Chyba(QStringLiteral("Nelze uložit záznam o vybraných pneumatikách."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
