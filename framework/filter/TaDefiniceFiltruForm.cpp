/*
 * Edits the rows of ALL_DEFINICE_FILTRU that belong to one list, read through
 * ALL_SEL_DEFINICE_FILTRU with the list's form class name as FORMULAR. The constructor gathers the
 * list's fields, builds the grid with a pick button on POLOZKA and adds the up and down actions. A
 * field chosen from the menu or typed into the cell goes through pickField, which fills POLOZKA,
 * TYP and POPIS together. m_settingField keeps those writes from re-entering onFieldChanged, and
 * fillNewRow gives each new row the next position in CISLO_RADKU.
 */
#include "framework/filter/TaDefiniceFiltruForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterSql.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/GridRoutines.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace kvoro {

TaDefiniceFiltruForm::TaDefiniceFiltruForm(TSabCiselnik* list, QWidget* parent, const QList<ListField>& fields)
    : TSabEditCiselnik(parent), m_list(list), m_formular(list ? formClassName(list) : QString()), m_listFields(fields)
{
    setObjectName(QStringLiteral("TaDefiniceFiltruForm"));
    setWindowTitle((list ? list->windowTitle() : QString()) + QStringLiteral(" -Definice filtru"));
    setIconIndex(10);
    setSelect(QStringLiteral("select * from ALL_SEL_DEFINICE_FILTRU(:FORMULAR)"));
    // The parameter is set once here and m_formular is not changed afterwards, so the form shows
    // the definitions of this one list for its whole life.
    IBData()->setParam(QStringLiteral("FORMULAR"), m_formular);
    Tabulka = QStringLiteral("ALL_DEFINICE_FILTRU");
    ZpravaAktualizace = ALL_DEFINICE_FILTRU_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_DEFINICE_FILTRU_ID");
    MaFiltr = false;

    // Fields given by the caller win. Otherwise there is one entry per dataset field, in dataset
    // order, labelled with the caption of the grid column bound to it, matched case-insensitively.
    // When several columns match, the last non-empty caption wins; with none, the field name is
    // the label. With no list and no fields given, the list stays empty, which FirstShow reports.
    if (m_listFields.isEmpty() && list) {
        const QList<DataGrid::Column> columns = dataGrid(list->Grid())->columns();
        TMyIBDataSet* data = list->IBData();
        for (int i = 0; i < data->fieldCount(); ++i) {
            const DataField& f = data->field(i);
            QString caption = f.name;
            for (const DataGrid::Column& c : columns) {
                if (c.field.compare(f.name, Qt::CaseInsensitive) == 0 && !c.caption.isEmpty())
                    caption = c.caption;
            }
            m_listFields.append({f.name, f.type, f.size, caption});
        }
    }

    DataGrid* grid = dataGrid(Grid());
    DataGrid::Column polozka;
    polozka.field = QStringLiteral("POLOZKA");
    polozka.caption = QStringLiteral("Položka");
    polozka.width = 150;
    polozka.button = true;
    // The menu lists field names only. The clicked row is made current and put into edit before
    // pickField runs, because pickField refuses a row that is not being edited.
    polozka.onButton = [this](int row) {
        // The fields of the list to pick from.
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PolozkyMenu"));
        for (const ListField& f : std::as_const(m_listFields))
            menu.addAction(f.name);
        if (QAction* picked = menu.exec(QCursor::pos())) {
            IBData()->setRecNo(row);
            if (!IBData()->isEditing())
                EditExecute();
            pickField(picked->text());
        }
    };
    grid->addColumn(polozka);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 180);
    addColumn(QStringLiteral("ZOBRAZIT"), QStringLiteral("Zobrazit"), 60);
    addColumn(QStringLiteral("CISLO_RADKU"), QStringLiteral("Pořadí"), 60);
    DataGrid::Column typ;
    typ.field = QStringLiteral("TYP");
    typ.caption = QStringLiteral("Typ");
    typ.width = 90;
    typ.readOnly = true;
    grid->addColumn(typ);
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 50, false);
    addColumn(QStringLiteral("FORMULAR"), QStringLiteral("Formulář"), 120, false);
    grid->setSortKeys({{QStringLiteral("CISLO_RADKU"), false}});

    // The filter of the definitions themselves and "all rows" make no sense here.
    action(ListAction::VsechnyZaznamy)->setVisible(false);
    action(ListAction::NastavitFiltr)->setVisible(false);
    // Each pair gives the button's object name and the direction. The action's name drops the
    // "Btn" prefix, so "BtnUp" yields the action "ActionUp" while the toolbar button keeps
    // "BtnUp".
    const QPair<const char*, bool> moves[] = {{"BtnUp", false}, {"BtnDown", true}};
    for (const auto& [name, down] : moves) {
        auto* move = new QAction(down ? QStringLiteral("Dolů") : QStringLiteral("Nahoru"), this);
        move->setObjectName(QStringLiteral("Action") + QString::fromLatin1(name).mid(3));
        ToolBar1()->addAction(move);
        if (QWidget* button = ToolBar1()->widgetForAction(move)) {
            button->setObjectName(QString::fromLatin1(name));
            button->setAccessibleName(move->text());
        }
        move->setToolTip(down ? QStringLiteral("Přesunout záznam o pozici dolu") : QStringLiteral("Přesunout záznam o pozici nahoru"));
        // down is copied into the lambda under its own name, so each action keeps its own
        // direction.
        connect(move, &QAction::triggered, this, [this, down = down] { moveRow(down); });
    }
    // Every field change of the dataset passes through onFieldChanged, which ignores all fields
    // but POLOZKA.
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, &TaDefiniceFiltruForm::onFieldChanged);
}

bool TaDefiniceFiltruForm::FirstShow()
{
    // The base result is returned unchanged; the warning only tells the user that the field menu
    // is empty.
    const bool shown = TSabEditCiselnik::FirstShow();
    if (m_listFields.isEmpty())
        DialogService::instance().warning(QStringLiteral("Seznam zatím nezná své položky: otevřete jej a nastavení filtru zopakujte."));
    return shown;
}

const TaDefiniceFiltruForm::ListField* TaDefiniceFiltruForm::findField(const QString& name) const
{
    // The name is trimmed and compared case-insensitively. The first match is returned as a
    // pointer into m_listFields, which stays valid until that list changes.
    for (const ListField& f : m_listFields) {
        if (f.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

void TaDefiniceFiltruForm::fillNewRow()
{
    // The position is one past the highest CISLO_RADKU among the loaded rows, with a null read as
    // 0: positions 1, 2 and 5 give 6, and an empty set gives 1. A value already present in the new
    // row is kept.
    int next = 0;
    const int position = IBData()->fieldIndex(QStringLiteral("CISLO_RADKU"));
    for (int row = 0; row < IBData()->recordCount(); ++row)
        next = std::max(next, IBData()->valueAt(row, position).toInt());
    IBData()->setValue(QStringLiteral("FORMULAR"), m_formular);
    IBData()->setValue(QStringLiteral("ZOBRAZIT"), QStringLiteral("T"));
    if (IBData()->isNull(QStringLiteral("CISLO_RADKU")))
        IBData()->setValue(QStringLiteral("CISLO_RADKU"), next + 1);
}

bool TaDefiniceFiltruForm::pickField(const QString& name)
{
    if (!IBData()->isEditing())
        return false;
    const ListField* f = findField(name);
    if (!f) {
        DialogService::instance().warning(QStringLiteral("Seznam nemá položku „%1“.").arg(name.trimmed()));
        return false;
    }
    // The guard stays up while POLOZKA, TYP and POPIS are written, so the POLOZKA write does not
    // come back through onFieldChanged. POLOZKA receives the list's spelling of the name, TYP the
    // filter kind derived from the field's type and size, and POPIS at most the first 30
    // characters of the caption.
    m_settingField = true;
    IBData()->setValue(QStringLiteral("POLOZKA"), f->name);
    IBData()->setValue(QStringLiteral("TYP"), typOfKind(filterKindForField(f->type, f->size)));
    IBData()->setValue(QStringLiteral("POPIS"), f->caption.left(30));
    m_settingField = false;
    return true;
}

void TaDefiniceFiltruForm::onFieldChanged(int, int field)
{
    if (m_settingField || field != IBData()->fieldIndex(QStringLiteral("POLOZKA")))
        return;
    // A field typed into the cell: refused unless the list has it; the cell keeps its value.
    const QString typed = IBData()->value(QStringLiteral("POLOZKA")).toString();
    // On refusal the cell is set back to the value it held before editing. This is again done
    // under the guard, so the restore is not checked as a new entry.
    if (!pickField(typed)) {
        m_settingField = true;
        IBData()->setValue(QStringLiteral("POLOZKA"), IBData()->oldValue(QStringLiteral("POLOZKA")));
        m_settingField = false;
    }
}

void TaDefiniceFiltruForm::moveRow(bool down)
{
    // The actions are refreshed only when MoveRow reports that a row moved.
    if (MoveRow(*dataGrid(Grid()), down, QStringLiteral("CISLO_RADKU")))
        updateActions();
}

} // namespace kvoro
