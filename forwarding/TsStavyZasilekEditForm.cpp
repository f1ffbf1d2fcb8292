/*
 * Edits one row of SPE_STAVY_ZASILEK. The constructor binds the abbreviation, the description and
 * a set of 'T'/'F' check boxes to their columns, then adds a read-only preview line with "Pozadí"
 * and "Písmo" buttons under it. prepareRecord runs on the first show and on each move to the next
 * record: it puts 'F' into flags that were never stored, loads the binder and paints the preview
 * from the stored style columns. PozadiClick and PismoClick get their answer from process-wide
 * replaceable choosers, then write it both to the record and to the preview. The buttons work only
 * while the VLASTNI_STYL box is checked and the form is not JenProCteni.
 */
#include "forwarding/TsStavyZasilekEditForm.h"

#include "forwarding/StateCells.h"
#include "forwarding/StateStyle.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The own-style flag's column. fillNewRecord stores 'F' in it, and its check box drives
// updateStyleControls through the toggled signal.
const QString kVlastniStyl = QStringLiteral("VLASTNI_STYL");

// A function-local static, so the dialog chooser is built on first use. A replacement given to
// setColorChooser then serves every editor in the process. An invalid colour, which is what a
// cancelled QColorDialog returns, becomes nullopt.
TsStavyZasilekEditForm::ColorChooser& colorChooser()
{
    static TsStavyZasilekEditForm::ColorChooser chooser = [](const QColor& initial, QWidget* parent) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, parent, QStringLiteral("Pozadí"));
        if (!color.isValid())
            return std::nullopt;
        return color;
    };
    return chooser;
}

// Built the same way as the colour chooser. A cancelled font dialog gives nullopt. A cancelled
// colour dialog in the second step keeps the incoming colour instead of dropping the chosen font.
TsStavyZasilekEditForm::FontChooser& fontChooser()
{
    static TsStavyZasilekEditForm::FontChooser chooser = [](const QFont& initial, const QColor& color,
                                                            QWidget* parent) -> std::optional<QPair<QFont, QColor>> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Písmo"));
        if (!ok)
            return std::nullopt;
        // The standard font dialog has no colour: the colour follows in a second step.
        const QColor chosen = QColorDialog::getColor(color, parent, QStringLiteral("Barva písma"));
        // Example: the user picks a bold font and then cancels the colour dialog, so the result is
        // (that font, the preview's current text colour).
        return QPair<QFont, QColor>(font, chosen.isValid() ? chosen : color);
    };
    return chooser;
}

} // namespace

// Swaps the static chooser, so the change is process-wide and holds for all later clicks in every
// instance, not only this form.
void TsStavyZasilekEditForm::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

// Same as setColorChooser, for the font-and-colour chooser used by PismoClick.
void TsStavyZasilekEditForm::setFontChooser(FontChooser chooser)
{
    fontChooser() = std::move(chooser);
}

TsStavyZasilekEditForm::TsStavyZasilekEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TsStavyZasilekEditForm"));
    setRecordCaptions(QStringLiteral("Stavy zásilky - editace"), QStringLiteral("Stavy zásilky - editace"));
    // The edit query takes the record through :ID, which is filled with the edited row's key.
    setRelation(QStringLiteral("SPE_STAVY_ZASILEK"), QStringLiteral("Select * from SPE_STAVY_ZASILEK where ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_STAVY_ZASILEK_ID");
    // Kept as a member because prepareRecord moves the focus back to it and firstControl returns
    // it.
    m_zkratka = addText(QStringLiteral("ZKRATKA"), QStringLiteral("Uživatelská zkratka:"), 10);
    QLineEdit* popis = addText(QStringLiteral("POPIS"), QStringLiteral("Popis:"), 256);
    popis->setMinimumWidth(300);

    // A bare row widget lets the label and the VYRIZENA check box share one form row. The label is
    // not a form caption.
    auto* settles = new QWidget(Panel());
    auto* settlesRow = new QHBoxLayout(settles);
    settlesRow->setContentsMargins(0, 0, 0, 0);
    auto* settlesLabel = new QLabel(QStringLiteral("Tímto stavem se zásilka označí jako"), settles);
    QCheckBox* vyrizena = addFlag(QStringLiteral("VYRIZENA"), QStringLiteral("vyřízená"), settles);
    // With the buddy set, the label's mnemonic and accessibility both lead to the check box.
    settlesLabel->setBuddy(vyrizena);
    settlesRow->addWidget(settlesLabel);
    settlesRow->addWidget(vyrizena);
    settlesRow->addStretch();
    formLayout()->addRow(settles);

    // Every flag in this group goes through addFlag, so it lands in m_flags and prepareRecord
    // defaults it to 'F' when empty.
    auto* after = new QGroupBox(QStringLiteral("Zvolit tento stav po zadání"), Panel());
    after->setObjectName(QStringLiteral("GroupPoZadani"));
    auto* afterColumn = new QVBoxLayout(after);
    afterColumn->addWidget(addFlag(QStringLiteral("PO_ZADANI_PREPRAVY"), QStringLiteral("přepravy"), after));
    afterColumn->addWidget(addFlag(QStringLiteral("PO_FAKT_PRIJATE"), QStringLiteral("faktury přijaté"), after));
    afterColumn->addWidget(addFlag(QStringLiteral("PO_FAKT_VYDANE"), QStringLiteral("faktury vydané"), after));
    afterColumn->addWidget(addFlag(QStringLiteral("PO_FAKT_PRIJATE_I_VYDANE"), QStringLiteral("faktury přijaté i vydané"), after));
    afterColumn->addWidget(addFlag(QStringLiteral("PO_ZADANI_PREPRAVY_VC_SPZ"), QStringLiteral("SPZ na přepravu"), after));
    formLayout()->addRow(after);
    auto* removed = new QGroupBox(QStringLiteral("Zvolit tento stav po odebrání"), Panel());
    removed->setObjectName(QStringLiteral("GroupPoOdebrani"));
    auto* removedColumn = new QVBoxLayout(removed);
    removedColumn->addWidget(addFlag(QStringLiteral("PO_ODEBRANI_SPZ"), QStringLiteral("SPZ z přepravy"), removed));
    formLayout()->addRow(removed);

    // VLASTNI_STYL also goes through addFlag, so a stored empty value becomes 'F' in
    // prepareRecord, just like the event flags.
    m_vlastniStyl = addFlag(kVlastniStyl, QStringLiteral("Použít vlastní formát řádku v tabulce"), Panel());
    formLayout()->addRow(m_vlastniStyl);
    // Read-only and never focused: the line only shows the effect of the stored colours and font
    // and is never edited.
    m_preview = new QLineEdit(QStringLiteral("Takto bude vypadat řádek v seznamu zásilek"), Panel());
    m_preview->setObjectName(QStringLiteral("EditNahled"));
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->setAutoFillBackground(true);
    addRow(QStringLiteral("Náhled:"), m_preview);
    auto* buttons = new QWidget(Panel());
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_btnPozadi = new QPushButton(QStringLiteral("Pozadí"), buttons);
    m_btnPozadi->setObjectName(QStringLiteral("BtnPozadi"));
    m_btnPozadi->setAccessibleName(QStringLiteral("Pozadí"));
    m_btnPismo = new QPushButton(QStringLiteral("Písmo"), buttons);
    m_btnPismo->setObjectName(QStringLiteral("BtnPismo"));
    m_btnPismo->setAccessibleName(QStringLiteral("Písmo"));
    buttonRow->addWidget(m_btnPozadi);
    buttonRow->addWidget(m_btnPismo);
    buttonRow->addStretch();
    formLayout()->addRow(buttons);
    connect(m_btnPozadi, &QPushButton::clicked, this, &TsStavyZasilekEditForm::PozadiClick);
    connect(m_btnPismo, &QPushButton::clicked, this, &TsStavyZasilekEditForm::PismoClick);
    // Toggling the box updates the enablement at once. This includes toggles caused by
    // binder()->load() when a record with a different flag is shown.
    connect(m_vlastniStyl, &QCheckBox::toggled, this, &TsStavyZasilekEditForm::updateStyleControls);

    // Saving is refused with this message while ZKRATKA is empty.
    addMandatory(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka stavu musí být zadána."));
    resize(480, 520);
}

// Binds a new check box to field and remembers the pair, so prepareRecord can default every flag
// made here. The object name is "Check" plus the field, for example "CheckVYRIZENA".
QCheckBox* TsStavyZasilekEditForm::addFlag(const QString& field, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("Check") + field);
    box->setAccessibleName(text);
    binder()->bind(box, field);
    m_flags.append({box, field});
    return box;
}

// Only the own-style flag is set for a new row. The other flags are filled with 'F' by
// prepareRecord once the record is open.
void TsStavyZasilekEditForm::fillNewRecord()
{
    IBDataEdit()->setValue(kVlastniStyl, QStringLiteral("F"));
}

// When the base FirstShow fails, false is passed on and the record is not prepared.
bool TsStavyZasilekEditForm::FirstShow()
{
    if (!TSabEdit::FirstShow())
        return false;
    prepareRecord();
    return true;
}

// Each step to the next record prepares it afresh: flags, preview and focus.
bool TsStavyZasilekEditForm::beginNext()
{
    if (!TSabEdit::beginNext())
        return false;
    prepareRecord();
    return true;
}

// Does nothing while the edit dataset is closed.
void TsStavyZasilekEditForm::prepareRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return;
    // Otevirani is raised while the flags are written and the binder loads. It is then put back to
    // its former value rather than cleared, so a caller that had it set keeps it.
    const bool was = Otevirani;
    Otevirani = true;
    // A flag stored as null or blank gets 'F'. The dataset is put into edit mode only the first
    // time one is missing. Example: VYRIZENA null and PO_FAKT_VYDANE 'T' leave PO_FAKT_VYDANE
    // alone and set VYRIZENA to 'F'.
    for (const auto& [box, field] : std::as_const(m_flags)) {
        if (data->value(field).toString().trimmed().isEmpty()) {
            if (!data->isEditing())
                data->edit();
            data->setValue(field, QStringLiteral("F"));
        }
    }
    // The binder loads after the defaults, so the check boxes show the filled 'F' values and not
    // empty states.
    binder()->load();
    // The preview shows what is stored, each part only when stored.
    QPalette palette = m_preview->palette();
    QFont font = QWidget::font();
    ConsignmentState state;
    // Forced true so that stateCellStyle returns the stored parts whether or not the own-style box
    // is checked. The box only enables or disables the preview and the buttons.
    state.vlastniStyl = true;
    state.barvaPozadi = data->value(QStringLiteral("BARVA_POZADI"));
    state.barvaPisma = data->value(QStringLiteral("BARVA_PISMA"));
    state.nazevPisma = data->value(QStringLiteral("NAZEV_PISMA")).toString();
    state.velikostPisma = data->value(QStringLiteral("VELIKOST_PISMA"));
    state.stylPisma = data->value(QStringLiteral("STYL_PISMA")).toString();
    const CellStyle style = stateCellStyle(state);
    // A part missing from the style leaves that palette role as the preview currently has it.
    if (style.background)
        palette.setColor(QPalette::Base, toQColor(*style.background));
    if (style.foreground)
        palette.setColor(QPalette::Text, toQColor(*style.foreground));
    m_preview->setPalette(palette);
    m_preview->setFont(styledFont(font, style));
    updateStyleControls();
    Otevirani = was;
    // Cleared after the defaults were written, so filling never-stored flags does not count as the
    // user's change.
    Zmeneno = false;
    focusField(m_zkratka);
}

void TsStavyZasilekEditForm::updateStyleControls()
{
    // The preview follows the box alone. The buttons also need the form to be editable, so a
    // JenProCteni form shows the preview with both buttons disabled.
    const bool own = m_vlastniStyl->isChecked();
    m_preview->setEnabled(own);
    m_btnPozadi->setEnabled(own && !JenProCteni);
    m_btnPismo->setEnabled(own && !JenProCteni);
}

void TsStavyZasilekEditForm::PozadiClick()
{
    TMyIBDataSet* data = IBDataEdit();
    // The enabled check also covers direct calls to this public slot: with the own style off or
    // the form read-only, nothing happens.
    if (!data->isOpen() || !m_btnPozadi->isEnabled())
        return;
    // The dialog starts from the colour the preview shows now. A cancel (nullopt) leaves the
    // record untouched.
    const std::optional<QColor> color = colorChooser()(m_preview->palette().color(QPalette::Base), this);
    if (!color)
        return;
    if (!data->isEditing())
        data->edit();
    // Stored through fromQColor and storedFromColor, the form stateCellStyle reads back in
    // prepareRecord and in the list.
    data->setValue(QStringLiteral("BARVA_POZADI"), storedFromColor(fromQColor(*color)));
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::Base, *color);
    m_preview->setPalette(palette);
    // Set here by hand because the value is written to the dataset directly, not through a bound
    // control.
    Zmeneno = true;
}

void TsStavyZasilekEditForm::PismoClick()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen() || !m_btnPismo->isEnabled())
        return;
    // The chooser gets the preview's font and text colour as its starting values. nullopt means
    // cancelled and leaves everything as it was.
    const auto chosen = fontChooser()(m_preview->font(), m_preview->palette().color(QPalette::Text), this);
    if (!chosen)
        return;
    const QFont& font = chosen->first;
    if (!data->isEditing())
        data->edit();
    data->setValue(QStringLiteral("BARVA_PISMA"), storedFromColor(fromQColor(chosen->second)));
    // The family is cut to 40 characters before it is stored.
    data->setValue(QStringLiteral("NAZEV_PISMA"), font.family().left(40));
    // A font sized in pixels reports a pointSize of -1, so 0 or less stores null instead of a
    // size.
    data->setValue(QStringLiteral("VELIKOST_PISMA"), font.pointSize() > 0 ? QVariant(font.pointSize()) : QVariant());
    // The four attributes are ORed into one bit set and stored as letters through
    // lettersFromFontStyle. Example: a bold, underlined font gives FontBold | FontUnderline, and
    // its letters go to STYL_PISMA.
    int style = 0;
    if (font.bold())
        style |= FontBold;
    if (font.italic())
        style |= FontItalic;
    if (font.underline())
        style |= FontUnderline;
    if (font.strikeOut())
        style |= FontStrikeOut;
    data->setValue(QStringLiteral("STYL_PISMA"), lettersFromFontStyle(style));
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::Text, chosen->second);
    m_preview->setPalette(palette);
    // The preview takes the chosen font itself, not one rebuilt from the stored columns. So the
    // family is not cut here, unlike the stored NAZEV_PISMA.
    m_preview->setFont(font);
    Zmeneno = true;
}

QWidget* TsStavyZasilekEditForm::firstControl() const
{
    return m_zkratka;
}

} // namespace kvoro
