/*
 * Edits a route template: a header with a running number and a description, and a grid of its
 * states. The states are cached rows saved together with the header through addDetail. Rows are
 * added and changed only in TdSablonyTrasDetEditForm and deleted only from the cache. Each stored
 * or deleted row calls rowsChanged, which marks the record changed. Until the user types a
 * description, rowsChanged also rebuilds POPIS_SABLONY from the states' abbreviations in CISLO
 * order.
 */
#include "trips/TdSablonyTrasEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "trips/TdSablonyTrasDetEditForm.h"

#include <QAction>
#include <QFormLayout>
#include <QHash>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace kvoro {

namespace {

// What POPIS_SABLONY holds.
constexpr int kDescriptionLength = 40;

} // namespace

TdSablonyTrasEditForm::TdSablonyTrasEditForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TdSablonyTrasEditForm"));
    setRecordName(QStringLiteral("Šablony tras"));
    setRelation(QStringLiteral("DOP_SABLONY_TRAS"));
    GeneratorID = QStringLiteral("GEN_DOP_SABLONY_TRAS_ID");
    ZpravaAktualizace = DOP_SABLONY_TRAS_CHANGE;

    addRunningNumber(QStringLiteral("CISLO_SABLONY"), QStringLiteral("Číslo šablony:"), QStringLiteral("GEN_DOP_SABLONY_TRAS_CISLO"));
    // The edit created by addRunningNumber is found by its object name; findChild gives null if no
    // child has that name.
    m_number = findChild<QLineEdit*>(QStringLiteral("edCISLO_SABLONY"));
    m_description = addText(QStringLiteral("POPIS_SABLONY"), QStringLiteral("Popis:"), kDescriptionLength);
    // textEdited fires only on user edits, not when the binder sets the text, so a composed
    // description never raises the flag. Nothing shown here clears it again.
    connect(m_description, &QLineEdit::textEdited, this, [this] { m_descriptionTyped = true; });
    addMandatory(QStringLiteral("CISLO_SABLONY"), QStringLiteral("Číslo šablony musí být zadáno."));
    addMandatory(QStringLiteral("POPIS_SABLONY"), QStringLiteral("Popis musí být zadán."));

    m_rows = detailRows("IBDataDetail",
                        QStringLiteral("Select * from DOP_SEL_SABLONY_TRAS_DET where ID_SABLONY_TRAS=:ID_SABLONY_TRAS order by CISLO"));
    m_grid = new TSabDetailGrid(m_rows, Panel());
    m_grid->setObjectName(QStringLiteral("GridDetail"));
    m_grid->setAccessibleName(QStringLiteral("Státy trasy"));
    m_grid->addColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo"), 60, true);
    m_grid->addColumn(QStringLiteral("STAT"), QStringLiteral("Stát"), 220, true);
    m_grid->onInsert = [this] { editRow(EditMode::New); };
    // Rows are changed in their own editor, not in the grid's cells.
    disconnect(m_grid->actionEdit(), &QAction::triggered, m_grid, nullptr);
    disconnect(m_grid->actionDelete(), &QAction::triggered, m_grid, nullptr);
    disconnect(m_grid->grid(), &DataGrid::activated, m_grid, nullptr);
    connect(m_grid->actionEdit(), &QAction::triggered, this, [this] { editRow(EditMode::Edit); });
    connect(m_grid->actionDelete(), &QAction::triggered, this, &TdSablonyTrasEditForm::deleteRow);
    connect(m_grid->grid(), &DataGrid::activated, this, [this] { editRow(EditMode::Edit); });
    // Post and cancel are hidden because cells are never edited in place.
    m_grid->actionPost()->setVisible(false);
    m_grid->actionCancel()->setVisible(false);
    auto* reload = m_grid->toolBar()->addAction(QStringLiteral("Znovunačtení dat"));
    reload->setObjectName(QStringLiteral("ActionRefreshDetail"));
    connect(reload, &QAction::triggered, this, [this] {
        // The focused row's ID is located again after a successful reload; if the row is gone or
        // the reload fails, the grid is not repositioned.
        const QVariant focused = m_rows->isEmpty() ? QVariant() : m_rows->value(QStringLiteral("ID"));
        if (openDetails() && !focused.isNull())
            m_rows->locate(QStringLiteral("ID"), focused);
    });
    formLayout()->addRow(m_grid);
    resize(460, 400);
    documentStore().setHeaderFailure(QStringLiteral("Hlavička záznamu nelze uložit"));
    // All or nothing: refused rows take the header back too, and both stay ready to save.
    addDetail({m_rows, m_grid, nullptr, QStringLiteral("ID_SABLONY_TRAS"), QStringLiteral("Chyba při otvírání detailu."),
               QStringLiteral("Nelze uložit položky záznamu."), QStringLiteral("DOP_SABLONY_TRAS_DET")});
}

QString TdSablonyTrasEditForm::composedDescription(const QStringList& abbreviations)
{
    QStringList parts;
    for (const QString& abbreviation : abbreviations) {
        if (!abbreviation.trimmed().isEmpty())
            parts.append(abbreviation.trimmed());
    }
    // For example, {" CZ", "", "D ", "A"} gives "CZ-D-A", and the result is cut to 40 characters.
    return parts.join(QLatin1Char('-')).left(kDescriptionLength);
}

QWidget* TdSablonyTrasEditForm::firstControl() const
{
    // When editing, focus starts in the grid; for a new template it starts in the description.
    if (TypEditace == EditMode::Edit)
        return m_grid->grid()->view();
    return m_description;
}

void TdSablonyTrasEditForm::editRow(EditMode mode)
{
    // Nothing opens while the header or rows are closed or the record is read-only; editing also
    // needs an existing row.
    if (!IBDataEdit()->isOpen() || !m_rows->isOpen() || JenProCteni)
        return;
    if (mode == EditMode::Edit && m_rows->isEmpty())
        return;
    // No editor opens if the grid's settle fails.
    if (!m_grid->settle())
        return;
    // idRecord is passed as the template id that a new row receives.
    auto* editor = new TdSablonyTrasDetEditForm(m_rows, idRecord, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TypEditace = mode;
    connect(editor, &TdSablonyTrasDetEditForm::rowStored, this, &TdSablonyTrasEditForm::rowsChanged);
    // The grid as context: when this window goes, the grid is deleted before the open row editor,
    // whose end must then reach nothing of it.
    connect(editor, &QObject::destroyed, m_grid, [this] { m_grid->updateButtons(); });
    editor->show();
}

// Nothing is deleted while the rows are closed or empty, or when the record is read-only.
void TdSablonyTrasEditForm::deleteRow()
{
    if (!m_rows->isOpen() || m_rows->isEmpty() || JenProCteni)
        return;
    try {
        // A pending edit is cancelled before the row is removed.
        if (m_rows->isEditing())
            m_rows->cancel();
        // Only from the cached rows: the template's save removes it from the database.
        m_rows->remove();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze smazat."), e);
        return;
    }
    rowsChanged();
}

void TdSablonyTrasEditForm::rowsChanged()
{
    m_grid->updateButtons();
    // While opening, only the buttons are updated.
    if (Otevirani)
        return;
    Zmeneno = true;
    // With a typed description or closed rows, the record is only marked changed.
    if (m_descriptionTyped || !m_rows->isOpen())
        return;
    QHash<qint64, QString> abbreviations;
    try {
        // Abbreviations come from every state in ALL_STATY, including deleted ones.
        for (const QVariantList& row : m_rows->database()->selectRows(QStringLiteral("Select ID, ZKRATKA_STATU from ALL_STATY")))
            abbreviations.insert(row.value(0).toLongLong(), row.value(1).toString());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam států."), e);
        return;
    }
    // The route's order is the rows' numbers, whatever order they were added in.
    QList<QPair<qint64, QString>> route;
    const int number = m_rows->fieldIndex(QStringLiteral("CISLO"));
    const int state = m_rows->fieldIndex(QStringLiteral("ID_STATY"));
    for (int row = 0; row < m_rows->recordCount(); ++row) {
        const QVariant stateId = m_rows->valueAt(row, state);
        // A null state, or an id missing from the hash, gives an empty abbreviation, which
        // composedDescription drops.
        route.append({m_rows->valueAt(row, number).toLongLong(), stateId.isNull() ? QString() : abbreviations.value(stateId.toLongLong())});
    }
    // The stable sort keeps rows with equal numbers in row order. Rows added as 2:D then 1:CZ give
    // "CZ-D".
    std::stable_sort(route.begin(), route.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList codes;
    for (const auto& step : std::as_const(route))
        codes.append(step.second);
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isEditing())
        data->edit();
    data->setValue(QStringLiteral("POPIS_SABLONY"), composedDescription(codes));
    // Only the description edit is reloaded from the binder, so it shows the new text.
    binder()->load(m_description);
}

} // namespace kvoro
