/*
 * Runs the filter dialog of a list. It learns the list's columns, builds one editor panel for each
 * stored filter definition of the list's form, and adds pick grids for firms, cost centres,
 * vehicles and drivers when the list has their key columns. The constructor must call describeList
 * before buildFields and buildPickGrids, because both look columns up in m_listColumns. On confirm
 * the values are stored in the settings file, gathered by collectValues and built into a statement
 * by buildFilterSql in VytvorSQL; PrefiltrujDataset then has the server check the statement and
 * sets it as the list's ZakladniSQL. The options are saved on close, and a first-show callback is
 * delivered after that.
 */
#include "framework/filter/TSabFiltr.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "framework/filter/FilterPickGrid.h"
#include "framework/filter/TaDefiniceFiltruForm.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Geometry of the definition panels: each panel is 317 wide in columns 325 apart and 25 high in
// rows 26 apart, which leaves gaps of 8 and 1 pixels.
constexpr int kFieldWidth = 317;
constexpr int kFieldHeight = 25;
constexpr int kRowStep = 26;
constexpr int kColumnStep = 325;
// Where a panel's editors start; the caption label fills the space to their left.
constexpr int kEditorLeft = 120;
// Name of a dynamic property that marks editors in which Enter confirms the filter; keyPressEvent
// reads it. Text and number editors get it, date editors and checks do not.
constexpr const char* kConfirmsOnEnter = "kvoroFilterEnter";

IniFile* globalIni()
{
    // Null when there is no FormHost; every caller then skips reading or writing settings.
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

// Numbers are typed with digits and a point: a comma becomes the point, other characters (the
// minus sign too) are dropped, keys that do not type pass.
class NumberKeys : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Empty or non-printable text covers navigation keys, Backspace and Delete, which must
        // still edit the field.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        if (text == QLatin1String(",")) {
            // The cast relies on buildFields installing this filter only on QLineEdit editors.
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral("."));
            return true;
        }
        for (const QChar c : text) {
            // Returning true swallows the whole key, so a key whose text holds any other character
            // types nothing.
            if (!c.isDigit() && c != QLatin1Char('.'))
                return true;
        }
        return false;
    }
};

// Three outcomes: a date with ok true; nothing with ok true when the box is empty or holds only
// the separators of an empty mask; nothing with ok false when the text is no valid date.
std::optional<QDate> typedDate(const QString& text, bool& ok)
{
    ok = true;
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String(".  .") || t == QLatin1String(".."))
        return std::nullopt;
    // The program's own parsing is reused through a bare date field, so the box takes the same
    // forms as date fields elsewhere.
    DataField field;
    field.type = FbType::Date;
    QVariant value;
    if (!valueFromText(field, t, value) || !value.toDate().isValid()) {
        ok = false;
        return std::nullopt;
    }
    return value.toDate();
}

} // namespace

TSabFiltr::TSabFiltr(TSabCiselnik* list) : TSabForm(list), m_list(list)
{
    // Held for the whole construction, which reads the definitions and opens the pick grids from
    // the database.
    BusyCursor busy;
    // The list keeps its filter: closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("TSabFiltr"));
    setIconIndex(45);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // A fixed size constraint makes the dialog grow and shrink with the panels it shows or hides,
    // such as the SQL box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_panelPolozky = new QWidget(this);
    m_panelPolozky->setObjectName(QStringLiteral("PanelPolozky"));
    // Wide enough for two columns of panels; buildFields resets the height of 12 once the number
    // of definitions is known.
    m_panelPolozky->setFixedSize(2 * kColumnStep + 12, 12);
    layout->addWidget(m_panelPolozky);

    m_panelFirmyStrediska = new QWidget(this);
    m_panelFirmyStrediska->setObjectName(QStringLiteral("PanelFirmyStrediska"));
    new QHBoxLayout(m_panelFirmyStrediska);
    // The pick panels stay hidden unless buildPickGrids puts a grid into them.
    m_panelFirmyStrediska->hide();
    layout->addWidget(m_panelFirmyStrediska);

    m_panelVozidlaRidici = new QWidget(this);
    m_panelVozidlaRidici->setObjectName(QStringLiteral("PanelVozidlaRidici"));
    new QHBoxLayout(m_panelVozidlaRidici);
    m_panelVozidlaRidici->hide();
    layout->addWidget(m_panelVozidlaRidici);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("MemoSQL"));
    m_memo->setAccessibleName(QStringLiteral("SQL příkaz"));
    m_memo->setFixedHeight(130);
    // Double clicks reach the viewport, not the text edit itself, so the viewport is watched, and
    // eventFilter matches on it.
    m_memo->viewport()->installEventFilter(this);
    // Hidden until SQL > is pressed; PrefiltrujDataset uses its text only when that text is not
    // empty.
    m_memo->hide();
    layout->addWidget(m_memo);

    auto* panelCheck = new QWidget(this);
    panelCheck->setObjectName(QStringLiteral("PanelCheck"));
    auto* checks = new QHBoxLayout(panelCheck);
    checks->setContentsMargins(4, 0, 4, 0);
    const auto addCheck = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, panelCheck);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        checks->addWidget(box);
        return box;
    };
    m_checkPodminky = addCheck("CheckBoxPodminky", QStringLiteral("Podmínky platí současně"));
    m_checkVm = addCheck("CheckBoxVm", QStringLiteral("&Rozlišovat malá a VELKÁ písmena"));
    m_checkSlova = addCheck("CheckBoxSlova", QStringLiteral("&Hledat i výskyt slov"));
    checks->addStretch();
    layout->addWidget(panelCheck);

    auto* panelTlacitka = new QWidget(this);
    panelTlacitka->setObjectName(QStringLiteral("PanelTlacitka"));
    auto* buttons = new QHBoxLayout(panelTlacitka);
    buttons->setContentsMargins(4, 0, 4, 4);
    const auto addButton = [&](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, panelTlacitka);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        buttons->addWidget(button);
        return button;
    };
    m_btnNastaveni = addButton("BtnNastaveni", QStringLiteral("Nastavení"));
    m_btnClear = addButton("BtnClearEdits", QStringLiteral("Vyčistit"));
    m_btnSql = addButton("BtnVlastniSQL", QStringLiteral("SQL >"));
    buttons->addStretch();
    m_btnProvest = addButton("BtnProvest", QStringLiteral("&Pokračovat"));
    m_btnProvest->setDefault(true);
    m_btnStorno = addButton("BtnStorno", QStringLiteral("Storno"));
    layout->addWidget(panelTlacitka);

    connect(m_btnNastaveni, &QPushButton::clicked, this, &TSabFiltr::openSettings);
    connect(m_btnClear, &QPushButton::clicked, this, &TSabFiltr::clearEdits);
    connect(m_btnSql, &QPushButton::clicked, this, &TSabFiltr::toggleSql);
    connect(m_btnProvest, &QPushButton::clicked, this, &TSabFiltr::confirm);
    connect(m_btnStorno, &QPushButton::clicked, this, &QWidget::close);

    // The order matters: fields and pick grids both look columns up in what describeList gathered.
    describeList();
    buildFields();
    buildPickGrids();

    // The options come from the shared Filtr section; without settings only "Podmínky platí
    // současně" starts checked.
    if (IniFile* ini = globalIni()) {
        m_checkPodminky->setChecked(ini->readBool(QStringLiteral("Filtr"), QStringLiteral("PodminkySoucasne"), true));
        m_checkVm->setChecked(ini->readBool(QStringLiteral("Filtr"), QStringLiteral("VelkaMala"), false));
        m_checkSlova->setChecked(ini->readBool(QStringLiteral("Filtr"), QStringLiteral("VyskytSlov"), false));
    } else {
        m_checkPodminky->setChecked(true);
    }
    // Fills the editors with the values last stored for this list's section.
    RestoreValues(QString());
}

TSabFiltr::~TSabFiltr()
{
    // An open definition editor goes first, while this dialog can still ignore its end.
    if (m_editor) {
        // Disconnected first, so deleting the editor does not fire the destroyed handler, which
        // would rebuild fields on a dialog that is being destroyed.
        disconnect(m_editor, nullptr, this, nullptr);
        // m_editor is a guarded pointer, so it is already null when the editor has gone away on
        // its own.
        delete m_editor.data();
    }
}

TMyIBDataSet* TSabFiltr::listData() const
{
    // Null when the list is gone or has no data set; callers return early then.
    return m_list ? m_list->IBData() : nullptr;
}

FilterPickGrid* TSabFiltr::pickGrid(PickGrid grid) const
{
    // Each case returns its member, which is null when buildPickGrids did not make that grid.
    switch (grid) {
    case PickGrid::Firmy:
        return m_gridFirma;
    case PickGrid::Strediska:
        return m_gridStredisko;
    case PickGrid::Vozidla:
        return m_gridVozidla;
    case PickGrid::Ridici:
        return m_gridRidici;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The list's fields

void TSabFiltr::describeList()
{
    // Cleared first, so that a failure below leaves no stale columns behind.
    m_listColumns.clear();
    TMyIBDataSet* data = listData();
    if (!data)
        return;
    // An open data set already knows its fields; each one gets the expression the select uses for
    // it.
    if (data->fieldCount() > 0) {
        for (int i = 0; i < data->fieldCount(); ++i) {
            const DataField& f = data->field(i);
            m_listColumns.append({f.name, f.type, f.size, kvoro::CorrectFieldName(*data, f.name)});
        }
        return;
    }
    // Not read yet (the filter comes first): the server describes the select without running it.
    FbDatabase* database = data->database();
    if (!database || !database->isConnected())
        return;
    // The original select is described, not the filtered one the list may be showing.
    const QString select = m_list->PuvodniSQL;
    try {
        FbTransaction transaction(database);
        transaction.start();
        {
            FbStatement statement(database, &transaction);
            statement.prepare(select);
            for (const FbColumn& c : statement.outputColumns())
                m_listColumns.append({c.name, c.type, c.charLength, SelectColumnExpression(select, c.name, c.relation, c.field)});
        }
        // Rolled back: only the description was needed, and nothing was executed.
        transaction.rollback();
    } catch (const std::exception& e) {
        // The columns gathered so far stay; with none, every definition shows but filters nothing,
        // and no pick grid is made.
        Chyba(QStringLiteral("Chyba při zjišťování položek seznamu."), errorText(e));
    }
}

bool TSabFiltr::listHas(const char* field) const
{
    // Names compare case-insensitively, so id_firmy matches ID_FIRMY.
    for (const ListColumn& c : m_listColumns) {
        if (c.name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString TSabFiltr::CorrectFieldName(const QString& fieldName) const
{
    for (const ListColumn& c : m_listColumns) {
        if (c.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.expression;
    }
    // Empty when the list has no such field; buildFields then makes that definition undefined.
    return {};
}

// ---------------------------------------------------------------------------------------------
// Fields from the definitions

void TSabFiltr::buildFields()
{
    // Deleting a panel deletes its editors with it; this runs again each time the definition
    // editor closes.
    for (const FilterField& f : std::as_const(m_fields))
        delete f.panel;
    m_fields.clear();
    m_definitionsFailed = false;

    TMyIBDataSet* data = listData();
    FbDatabase* database = data ? data->database() : nullptr;
    struct Definition
    {
        QString polozka, typ, popis;
    };
    QList<Definition> definitions;
    try {
        if (!database || !database->isConnected())
            throw FbError(QStringLiteral("Databáze není připojena"));
        FbTransaction transaction(database);
        transaction.start();
        {
            FbStatement statement(database, &transaction);
            statement.prepare(
                QStringLiteral("SELECT * FROM ALL_DEFINICE_FILTRU WHERE FORMULAR=:FORMULAR AND ZOBRAZIT = 'T' ORDER BY CISLO_RADKU"));
            statement.setParameter(QStringLiteral("FORMULAR"), formClassName(m_list));
            auto cursor = statement.openCursor();
            while (cursor->fetchNext())
                definitions.append({cursor->value(QStringLiteral("POLOZKA")).toString().trimmed(),
                                    cursor->value(QStringLiteral("TYP")).toString(), cursor->value(QStringLiteral("POPIS")).toString()});
        }
        // Rolled back, as the definitions are only read.
        transaction.rollback();
    } catch (const std::exception& e) {
        // A failed read leaves no fields at all; the flag tells that they are missing because of
        // the error, not because none are defined.
        m_definitionsFailed = true;
        definitions.clear();
        Chyba(QStringLiteral("Chyba při otvírání tabulky definice filtru."), errorText(e));
    }

    const int n = int(definitions.size());
    // Fields fill the left column first. Worked: 5 definitions give 3 per column and a panel
    // height of 3*26+12 = 90; the fifth (i = 4) sits at x 1*325+6 = 331 and y 1*26+6 = 32.
    const int perColumn = (n + 1) / 2;
    m_panelPolozky->setFixedHeight(perColumn * kRowStep + 12);
    for (int i = 0; i < n; ++i) {
        const Definition& d = definitions.at(i);
        FilterField f;
        f.polozka = d.polozka;
        f.popis = d.popis;
        f.kind = filterKindFromTyp(d.typ);
        // Conditions name only columns of the list: a definition naming anything else is shown
        // but filters nothing.
        f.column = CorrectFieldName(d.polozka);
        if (f.column.isEmpty())
            f.kind = FilterKind::Nedefinovan;

        auto* panel = new QWidget(m_panelPolozky);
        panel->setObjectName(QStringLiteral("Panel_") + d.polozka);
        panel->setAutoFillBackground(true);
        QPalette grey = panel->palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        panel->setPalette(grey);
        panel->setGeometry((i / perColumn) * kColumnStep + 6, (i % perColumn) * kRowStep + 6, kFieldWidth, kFieldHeight);
        auto* label = new QLabel(d.popis, panel);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette white = label->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(white);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(2, 0, kEditorLeft - 6, kFieldHeight);
        if (f.column.isEmpty())
            label->setToolTip(QStringLiteral("Seznam nemá položku „%1“: podle ní se nefiltruje.").arg(d.polozka));
        f.panel = panel;

        const QString name = d.polozka;
        // Both editor kinds are QLineEdit, so the rest of the dialog treats number and date bounds
        // alike.
        const auto lineEdit = [&](const QString& objectName, const QString& accessible, int left, int width, bool date = false) {
            // Dates in the program's date box: typed the Czech way, with the calendar.
            QLineEdit* edit = date ? new DateEdit(panel) : new QLineEdit(panel);
            edit->setObjectName(objectName);
            edit->setAccessibleName(accessible);
            edit->setGeometry(left, 2, width, kFieldHeight - 4);
            return edit;
        };
        const auto boundLabel = [&](const QString& text, int left, QWidget* buddy) {
            auto* l = new QLabel(text, panel);
            l->setPalette(white);
            l->setGeometry(left, 0, 22, kFieldHeight);
            l->setBuddy(buddy);
        };
        switch (f.kind) {
        case FilterKind::Text:
            f.text = lineEdit(QStringLiteral("Edit_") + name, d.popis, kEditorLeft, 195);
            f.text->setProperty(kConfirmsOnEnter, true);
            label->setBuddy(f.text);
            break;
        case FilterKind::Check:
            f.check = new QCheckBox(panel);
            f.check->setObjectName(QStringLiteral("Check_") + name);
            f.check->setAccessibleName(d.popis);
            // Three states: checked filters for T, unchecked for not T, and partly checked, the
            // starting state, for any value.
            f.check->setTristate(true);
            f.check->setCheckState(Qt::PartiallyChecked);
            f.check->setGeometry(kEditorLeft, 2, 195, kFieldHeight - 4);
            label->setBuddy(f.check);
            break;
        case FilterKind::Cislo:
        case FilterKind::Datum: {
            // Numbers and dates share one layout: the from editor after its label at 142, the to
            // editor after its label at 252; f.text holds the from bound and f.to the to bound.
            const bool number = f.kind == FilterKind::Cislo;
            const int width = number ? 63 : 85;
            f.text = lineEdit(QStringLiteral("EditOd_") + name, d.popis + QStringLiteral(" od"), kEditorLeft + 22, width, !number);
            f.to = lineEdit(QStringLiteral("EditDo_") + name, d.popis + QStringLiteral(" do"), kEditorLeft + 132, width, !number);
            boundLabel(QStringLiteral("od"), kEditorLeft, f.text);
            boundLabel(QStringLiteral("do"), kEditorLeft + 110, f.to);
            label->setBuddy(f.text);
            for (QLineEdit* edit : {f.text, f.to}) {
                if (number) {
                    // The key filter is parented to the editor, so it is deleted with it.
                    edit->installEventFilter(new NumberKeys(edit));
                    edit->setProperty(kConfirmsOnEnter, true);
                } else {
                    edit->setPlaceholderText(QStringLiteral("d.m.rrrr"));
                }
            }
            break;
        }
        case FilterKind::Cas:
        case FilterKind::Nedefinovan:
            break;
        }
        // Children added to a parent that is already visible stay hidden until shown, which is the
        // case when the fields are rebuilt.
        panel->show();
        // Appended in definition order, the order collectValues passes on to buildFilterSql.
        m_fields.append(f);
    }
}

void TSabFiltr::buildPickGrids()
{
    TMyIBDataSet* data = listData();
    FbDatabase* database = data ? data->database() : nullptr;
    // Each grid gets the list's database and is laid into its panel, which is then shown.
    const auto make = [&](QWidget* panel, const char* name, const QString& title, const QString& select,
                          const QList<FilterPickGrid::Column>& columns) {
        auto* grid = new FilterPickGrid(QString::fromLatin1(name), title, database, select, columns, panel);
        panel->layout()->addWidget(grid);
        panel->show();
        return grid;
    };
    // A grid is made only when the list has a column it can filter.
    const bool firmy = listHas("ID_FIRMY");
    if (firmy)
        m_gridFirma = make(
            m_panelFirmyStrediska, "GridFirma", QStringLiteral("Firmy"),
            QStringLiteral("select ID, NAZEV_FIRMY from ALL_FIRMY where ID in (select ID_FIRMY from DOP_STREDISKA) order by NAZEV_FIRMY"),
            {{QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 250}});
    if (listHas("ID_STREDISKA"))
        m_gridStredisko =
            make(m_panelFirmyStrediska, "GridStredisko", QStringLiteral("Střediska"),
                 firmy ? QStringLiteral("select ID, CISLO_STREDISKA, NAZEV_STREDISKA from DOP_STREDISKA where ID_FIRMY = :ID_FIRMY "
                                        "order by CISLO_STREDISKA")
                       : QStringLiteral("select ID, CISLO_STREDISKA, NAZEV_STREDISKA from DOP_STREDISKA order by CISLO_STREDISKA"),
                 {{QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 200},
                  {QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo"), 60}});
    if (listHas("ID_VOZIDLA") || listHas("ID_VOZIDLA_MOTOR"))
        m_gridVozidla = make(m_panelVozidlaRidici, "GridVozidla", QStringLiteral("Vozidla"),
                             QStringLiteral("select ID, VOZIDLO, CISLO_VOZIDLA from DOP_SEL_VOZIDLA where FLAGDEL <> 'T'"),
                             {{QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200},
                              {QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Ev. číslo"), 80}});
    if (listHas("ID_RIDICI") || listHas("ID_RIDICI1"))
        m_gridRidici = make(m_panelVozidlaRidici, "GridRidici", QStringLiteral("Řidiči"),
                            QStringLiteral("select ID, RIDIC from DOP_SEL_RIDICI where FLAGDEL <> 'T'"),
                            {{QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 250}});

    // The firm grid is opened before the centres, because their parameter reads its focused row.
    for (FilterPickGrid* grid : {m_gridFirma, m_gridVozidla, m_gridRidici}) {
        if (grid)
            grid->open();
    }
    if (m_gridStredisko) {
        const auto reopenCentres = [this] {
            QVariantMap params;
            if (m_gridFirma)
                params.insert(QStringLiteral("ID_FIRMY"), m_gridFirma->currentId());
            m_gridStredisko->open(params);
        };
        reopenCentres();
        if (m_gridFirma)
            connect(m_gridFirma, &FilterPickGrid::currentRowChanged, this, reopenCentres);
    }
}

// ---------------------------------------------------------------------------------------------
// Values

QString TSabFiltr::iniSection(const QString& name) const
{
    QString section = name;
    // A list inside another window keeps the values of that window; lists of the main menu share.
    if (section.isEmpty() && m_list && m_list->parentWidget())
        section = formClassName(m_list->parentWidget()->window());
    return QStringLiteral("filter_") + section;
}

void TSabFiltr::StoreRestoreValues(const QString& name, bool store)
{
    IniFile* ini = globalIni();
    if (!ini)
        return;
    const QString section = iniSection(name);
    std::optional<IniFileUpdate> update;
    // The update object is made only for writing and lives as long as the loop.
    if (store)
        update.emplace(*ini);
    for (const FilterField& f : std::as_const(m_fields)) {
        // The key is the column expression, so two definitions naming the same column share one
        // stored value.
        const QString key = f.column;
        if (key.isEmpty())
            continue;
        switch (f.kind) {
        case FilterKind::Text:
            if (store)
                ini->writeString(section, key, f.text->text().trimmed());
            else
                f.text->setText(ini->readString(section, key));
            break;
        case FilterKind::Check:
            if (store) {
                const Qt::CheckState state = f.check->checkState();
                ini->writeString(section, key,
                                 state == Qt::Checked     ? QStringLiteral("T")
                                 : state == Qt::Unchecked ? QStringLiteral("F")
                                                          : QStringLiteral("*"));
            } else {
                const QString value = ini->readString(section, key);
                // Any stored text but T or F restores the grayed state.
                f.check->setCheckState(value == QLatin1String("T")   ? Qt::Checked
                                       : value == QLatin1String("F") ? Qt::Unchecked
                                                                     : Qt::PartiallyChecked);
            }
            break;
        case FilterKind::Cislo:
        case FilterKind::Datum:
            // Both bounds carry the same column: the keys tell them apart by a suffix.
            if (store) {
                ini->writeString(section, key + QStringLiteral("_od"), f.text->text().trimmed());
                ini->writeString(section, key + QStringLiteral("_do"), f.to->text().trimmed());
            } else {
                f.text->setText(ini->readString(section, key + QStringLiteral("_od")));
                f.to->setText(ini->readString(section, key + QStringLiteral("_do")));
            }
            break;
        case FilterKind::Cas:
        case FilterKind::Nedefinovan:
            break;
        }
    }
}

bool TSabFiltr::collectValues(QList<FilterFieldValue>& values)
{
    // One value per field, in m_fields order, so an errorField from buildFilterSql indexes
    // m_fields directly.
    values.clear();
    for (const FilterField& f : std::as_const(m_fields)) {
        FilterFieldValue v;
        v.kind = f.kind;
        v.column = f.column;
        v.label = f.popis;
        switch (f.kind) {
        case FilterKind::Text:
            // Taken untrimmed; textCondition does the trimming.
            v.text = f.text->text();
            break;
        case FilterKind::Check:
            v.check = f.check->checkState() == Qt::Checked ? 1 : f.check->checkState() == Qt::Unchecked ? 0 : -1;
            break;
        case FilterKind::Cislo:
            // Number bounds pass as typed; buildFilterSql checks them.
            v.numberFrom = f.text->text();
            v.numberTo = f.to->text();
            break;
        case FilterKind::Datum:
            for (QLineEdit* edit : {f.text, f.to}) {
                bool ok = true;
                const std::optional<QDate> date = typedDate(edit->text(), ok);
                // Dates are checked here, not in the builder; the first bad one stops the
                // gathering and gets the focus.
                if (!ok) {
                    DialogService::instance().warning(
                        QStringLiteral("Datum „%1“ u položky „%2“ není platné.").arg(edit->text().trimmed(), f.popis));
                    edit->setFocus();
                    return false;
                }
                (edit == f.text ? v.dateFrom : v.dateTo) = date.value_or(QDate());
            }
            break;
        case FilterKind::Cas:
        case FilterKind::Nedefinovan:
            break;
        }
        values.append(v);
    }
    return true;
}

bool TSabFiltr::VytvorSQL()
{
    if (!m_list)
        return false;
    QList<FilterFieldValue> values;
    if (!collectValues(values))
        return false;
    QList<PickSelection> picks;
    const QPair<PickGrid, FilterPickGrid*> grids[] = {{PickGrid::Firmy, m_gridFirma},
                                                      {PickGrid::Strediska, m_gridStredisko},
                                                      {PickGrid::Vozidla, m_gridVozidla},
                                                      {PickGrid::Ridici, m_gridRidici}};
    for (const auto& [kind, grid] : grids) {
        // Only grids that were made take part; each gives its picked keys, which may be none.
        if (grid)
            picks.append({kind, grid->selectedIds()});
    }
    QStringList names;
    QHash<QString, QString> expressions;
    for (const ListColumn& c : std::as_const(m_listColumns)) {
        names.append(c.name);
        // Keys are upper-cased to match the upper-case column names buildFilterSql looks up.
        expressions.insert(c.name.toUpper(), c.expression);
    }
    // The initializer follows the member order of FilterOptions: allAtOnce, caseSensitive, words.
    const FilterOptions options{m_checkPodminky->isChecked(), m_checkVm->isChecked(), m_checkSlova->isChecked()};
    const FilterSqlResult result = buildFilterSql(m_list->PuvodniSQL, values, options, picks, names, expressions);
    if (!result.ok()) {
        DialogService::instance().warning(result.error);
        if (result.errorField >= 0 && result.errorField < m_fields.size()) {
            const FilterField& f = m_fields.at(result.errorField);
            // The from editor gets the focus when its text is not empty and is no number;
            // otherwise the to editor gets it.
            const bool fromBad = !normalizedNumber(f.text->text()) && !f.text->text().trimmed().isEmpty();
            (fromBad ? f.text : f.to)->setFocus();
        }
        return false;
    }
    // Kept for PrefiltrujDataset and the SQL box.
    VyslednySQL = result.sql;
    return true;
}

bool TSabFiltr::PrefiltrujDataset()
{
    TMyIBDataSet* data = listData();
    if (!data)
        return false;
    QString select;
    // A non-empty statement in the SQL box is used as it stands, in place of the one built from
    // the fields.
    if (!m_memo->toPlainText().trimmed().isEmpty()) {
        select = m_memo->toPlainText();
    } else {
        if (!VytvorSQL())
            return false;
        select = VyslednySQL;
    }
    // The server checks the statement before the list lets go of its rows: a statement it
    // rejects, or one that is no select, leaves the list as it was.
    try {
        FbDatabase* database = data->database();
        if (!database || !database->isConnected())
            throw FbError(QStringLiteral("Databáze není připojena"));
        FbTransaction transaction(database);
        transaction.start();
        bool isSelect = false;
        {
            FbStatement statement(database, &transaction);
            statement.prepare(select);
            isSelect = statement.isSelect();
        }
        transaction.rollback();
        if (!isSelect) {
            Chyba(QStringLiteral("Filtr nelze aplikovat"), QStringLiteral("Příkaz nevybírá data (SELECT): seznam jím nelze naplnit."));
            return false;
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Filtr nelze aplikovat"), errorText(e));
        return false;
    }
    try {
        // Reopening depends on the state before closing: an open list, or any refilter, opens
        // again; otherwise the list only gets its new select.
        const bool wasOpen = data->isOpen();
        data->close();
        if (data->transaction()->isActive())
            data->transaction()->rollback();
        m_list->ZakladniSQL = select;
        if (wasOpen || Prefiltrovat)
            m_list->OpenData();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Filtr nelze aplikovat"), errorText(e));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TSabFiltr::confirm()
{
    // Values are stored before anything is applied, so they survive a filter that fails.
    StoreValues(QString());
    BusyCursor busy;
    if (PrefiltrujDataset()) {
        // Set before close, so finishFirst in closeEvent reports the filter as confirmed.
        Potvrzeno = true;
        close();
    }
}

void TSabFiltr::clearEdits()
{
    // Pick grids and the SQL box are left as they are.
    for (const FilterField& f : std::as_const(m_fields)) {
        if (f.text)
            f.text->clear();
        if (f.to)
            f.to->clear();
        if (f.check)
            f.check->setCheckState(Qt::PartiallyChecked);
    }
}

void TSabFiltr::toggleSql()
{
    if (m_memo->isHidden()) {
        // When the statement cannot be built, the box stays hidden and the warning has already
        // been shown.
        if (!VytvorSQL())
            return;
        m_memo->setPlainText(VyslednySQL);
        m_memo->show();
        m_memo->setFocus();
        m_btnSql->setText(QStringLiteral("< SQL"));
    } else {
        // Clearing matters: with the box empty, PrefiltrujDataset builds from the fields again.
        m_memo->clear();
        m_memo->hide();
        m_btnSql->setText(QStringLiteral("SQL >"));
    }
    m_btnSql->setAccessibleName(m_btnSql->text());
}

void TSabFiltr::openSettings()
{
    if (!m_list)
        return;
    QList<TaDefiniceFiltruForm::ListField> fields;
    const QList<DataGrid::Column> columns = dataGrid(m_list->Grid())->columns();
    for (const ListColumn& c : std::as_const(m_listColumns)) {
        QString caption = c.name;
        // A grid column showing the field lends its caption in place of the field name; when
        // several match, the last one wins.
        for (const DataGrid::Column& column : columns) {
            if (column.field.compare(c.name, Qt::CaseInsensitive) == 0 && !column.caption.isEmpty())
                caption = column.caption;
        }
        fields.append({c.name, c.type, c.size, caption});
    }
    auto* editor = new TaDefiniceFiltruForm(m_list, this, fields);
    m_editor = editor;
    editor->TypFormulare = 1;
    editor->setWindowModality(Qt::ApplicationModal);
    // The fields are built again once the definitions were edited; values typed are lost.
    connect(editor, &QObject::destroyed, this, [this] {
        buildFields();
        RestoreValues(QString());
    });
    editor->show();
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TSabFiltr::showFirst(std::function<void(bool)> done)
{
    // Only the first showing carries a callback; finishFirst hands it the result once the dialog
    // closes.
    m_firstDone = std::move(done);
    // With Prefiltrovat off, confirming reopens the list only if it was open.
    Prefiltrovat = false;
    show();
    raise();
    activateWindow();
}

void TSabFiltr::showRefilter()
{
    m_firstDone = nullptr;
    // A refilter always reopens the list on confirm, and no callback is kept.
    Prefiltrovat = true;
    show();
    raise();
    activateWindow();
}

void TSabFiltr::showEvent(QShowEvent* event)
{
    if (m_list)
        setWindowTitle(m_list->windowTitle() + QStringLiteral(" -Filtr"));
    setAccessibleName(windowTitle());
    TSabForm::showEvent(event);
    // Reset on every showing, so a close without confirming reports false.
    Potvrzeno = false;
    // Centred after the base handler; when the frame has no valid size yet, the widget's own size
    // is used.
    centre();
}

void TSabFiltr::centre()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size().isValid() ? frameGeometry().size() : this->size();
    // Worked: an available area of 1920 by 1040 at the origin and a 700 by 500 frame give 610,
    // 270; only the vertical position is kept from going below 0.
    move(area.left() + area.width() / 2 - size.width() / 2, std::max(0, area.top() + area.height() / 2 - size.height() / 2));
}

void TSabFiltr::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabForm::handleMessage(message, wParam, lParam);
    // The base handler runs first; the dialog is centred again when this message arrives while it
    // is visible.
    if (message == DATABASE_NOT_CONNECT && isVisible())
        centre();
}

void TSabFiltr::keyPressEvent(QKeyEvent* event)
{
    // Enter in a text or number field confirms the filter, as the default button would.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget()
        && focusWidget()->property(kConfirmsOnEnter).toBool()) {
        // Returns without passing the key on, so the base handler does not also act on it.
        confirm();
        return;
    }
    TSabForm::keyPressEvent(event);
}

bool TSabFiltr::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the statement builds it afresh.
    if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (VytvorSQL())
            m_memo->setPlainText(VyslednySQL);
        // The double click is consumed even when building fails, so it does not also select a
        // word.
        return true;
    }
    return TSabForm::eventFilter(watched, event);
}

void TSabFiltr::closeEvent(QCloseEvent* event)
{
    TSabForm::closeEvent(event);
    if (IniFile* ini = globalIni()) {
        IniFileUpdate update(*ini);
        // The options are saved on every close, whether confirmed or not.
        ini->writeBool(QStringLiteral("Filtr"), QStringLiteral("PodminkySoucasne"), m_checkPodminky->isChecked());
        ini->writeBool(QStringLiteral("Filtr"), QStringLiteral("VelkaMala"), m_checkVm->isChecked());
        ini->writeBool(QStringLiteral("Filtr"), QStringLiteral("VyskytSlov"), m_checkSlova->isChecked());
    }
    finishFirst();
}

void TSabFiltr::finishFirst()
{
    if (!m_firstDone)
        return;
    // The list goes on (or closes) after the dialog is gone, not inside its close.
    std::function<void(bool)> done = std::move(m_firstDone);
    // Emptied so that the callback runs at most once.
    m_firstDone = nullptr;
    // The result is read now, before a later showing resets Potvrzeno.
    const bool confirmed = Potvrzeno;
    // With the list as context object, Qt drops the call if the list is destroyed before the event
    // loop runs it.
    QTimer::singleShot(0, m_list.data(), [done, confirmed] { done(confirmed); });
}

void registerFilterForms()
{
    // Each list that asks for its default filter gets its own new TSabFiltr.
    TSabCiselnik::setDefaultFilterClass([](TSabCiselnik* list) -> ListFilter* { return new TSabFiltr(list); });
}

} // namespace kvoro
