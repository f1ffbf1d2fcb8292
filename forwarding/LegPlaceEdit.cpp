/*
 * A detail editor for the loading or unloading place of one leg, working on the current link row.
 * The constructor builds prefixed address, state, contact and date/time fields bound to the links
 * dataset. It adds a company picker and a state combo box filled from a states dataset it opens
 * itself. A pick runs copyCompany, which writes the company's address, phone and state key into
 * the row and then calls fillState. A change of the state key while the editor is visible also
 * calls fillState, which writes the state's code and name.
 */
#include "forwarding/LegPlaceEdit.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/ValueEdits.h"
#include "masterdata/CompanyPicker.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kvoro {

LegPlaceEdit::LegPlaceEdit(Kind kind, TMyIBDataSet* links, QWidget* parent)
    : TSabDetailEdit(parent), m_prefix(kind == Kind::Nakladka ? QStringLiteral("NAKLADKA") : QStringLiteral("VYKLADKA"))
{
    setObjectName(kind == Kind::Nakladka ? QStringLiteral("LegLoadingEdit") : QStringLiteral("LegUnloadingEdit"));
    setWindowTitle(kind == Kind::Nakladka ? QStringLiteral("Nakládka") : QStringLiteral("Vykládka"));
    TypEditace = EditMode::Edit;
    setDetailDataset(links);
    m_picker = new CompanyPicker(this, links, m_prefix + QStringLiteral("_ID"), m_prefix + QStringLiteral("_MISTO"));
    m_picker->setList(QStringLiteral("TaFirmyForm"));
    // Any company may be a place of a leg: without a typed name the whole list is offered.
    m_picker->setCondition([] { return QString(); });
    // The place name column is filled by copyCompany together with the rest of the address.
    m_picker->setWritesName(false);
    m_picker->addRow(formLayout(), QStringLiteral("Místo"));
    connect(m_picker, &CompanyPicker::companySet, this, [this](const QVariant& id) {
        // A null id, as from a cleared pick, writes nothing.
        if (TMyIBDataSet* rows = DetailDataset(); rows && !id.isNull())
            copyCompany(*rows, m_prefix, id);
    });
    addText(m_prefix + QStringLiteral("_ULICE"), QStringLiteral("Ulice"), 40);
    addText(m_prefix + QStringLiteral("_ULICE2"), QStringLiteral("Ulice 2"), 40);
    addText(m_prefix + QStringLiteral("_MESTO"), QStringLiteral("Město"), 40);
    addText(m_prefix + QStringLiteral("_PSC"), QStringLiteral("PSČ"), 8);
    addText(m_prefix + QStringLiteral("_KOD_OBLASTI"), QStringLiteral("Kód oblasti"), 6);

    // The states dataset is a child of this editor and uses the links' database.
    m_states = new TMyIBDataSet(links->database(), this);
    m_states->setSelectSql(QStringLiteral("select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY order by NAZEV_STATU"));
    // A failure to open the states list is reported, and construction of the editor continues
    // anyway.
    try {
        m_states->transaction()->startIfNeeded();
        m_states->open();
        m_states->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam států."), e);
    }
    auto* state = new QComboBox(Panel());
    state->setObjectName(QStringLiteral("ed") + m_prefix + QStringLiteral("_STAT_ID"));
    addRow(QStringLiteral("Stát"), state);
    // Binds _STAT_ID to the states list, with ID as the stored key and NAZEV_STATU as the shown
    // text.
    binder()->bind(state, m_prefix + QStringLiteral("_STAT_ID"), m_states, QStringLiteral("ID"), QStringLiteral("NAZEV_STATU"));
    // This reacts only while the editor is visible and only to the _STAT_ID column of the links
    // dataset.
    connect(links, &TMyIBDataSet::fieldChanged, this, [this, links](int, int field) {
        // Changes made to _STAT_ID while the editor is hidden do not refresh the code and name
        // here.
        if (isVisible() && links->field(field).name == m_prefix + QStringLiteral("_STAT_ID"))
            fillState(*links, m_prefix);
    });

    addText(m_prefix + QStringLiteral("_TELEFON"), QStringLiteral("Telefon"), 20);
    addText(m_prefix + QStringLiteral("_KONTAKTNI_OSOBA"), QStringLiteral("Kontakt"), 40);
    addText(m_prefix + QStringLiteral("_POZNAMKA"), QStringLiteral("Poznámka"), 256);
    for (const QString& end : {QStringLiteral("OD"), QStringLiteral("DO")}) {
        const QString caption = end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do");
        addDate(m_prefix + QStringLiteral("_DATUM_") + end, caption);
        auto* time = new TimeEdit(Panel());
        time->setObjectName(QStringLiteral("ed") + m_prefix + QStringLiteral("_CAS_") + end);
        addRow(caption + QStringLiteral(" (čas)"), time);
        binder()->bind(time, m_prefix + QStringLiteral("_CAS_") + end);
    }
    resize(440, 420);
}

LegPlaceEdit::~LegPlaceEdit() = default;

bool LegPlaceEdit::copyCompany(TMyIBDataSet& links, const QString& prefix, const QVariant& id)
{
    try {
        const QVariantList company = links.database()->selectRow(
            QStringLiteral("Select NAZEV_FIRMY, ADRESA_ULICE, ADRESA_ULICE2, ADRESA_MESTO, ADRESA_PSC, KOD_OBLASTI, "
                           "TELEFON_1, ADRESA_ID_STATY from ALL_FIRMY where ID = :ID"),
            {{QStringLiteral("ID"), id}});
        if (!company.isEmpty()) {
            // The row is put into edit mode when needed, so the static helper also works for
            // callers outside this editor.
            if (!links.isEditing())
                links.edit();
            // Suffix i receives select column i, untrimmed, and nulls stay null. Column 7
            // (ADRESA_ID_STATY) goes to _STAT_ID below.
            const char* suffixes[] = {"_MISTO", "_ULICE", "_ULICE2", "_MESTO", "_PSC", "_KOD_OBLASTI", "_TELEFON"};
            for (int i = 0; i < 7; ++i)
                links.setValue(prefix + QString::fromLatin1(suffixes[i]), company.value(i));
            // The state key is written first, so fillState can read it back from the same row.
            links.setValue(prefix + QStringLiteral("_STAT_ID"), company.value(7));
            fillState(links, prefix);
        }
        // Returns true also when no company row matched. Only an exception gives false.
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
        return false;
    }
}

void LegPlaceEdit::fillState(TMyIBDataSet& links, const QString& prefix)
{
    const QString code = prefix + QStringLiteral("_STAT_ZKRATKA");
    const QString name = prefix + QStringLiteral("_STAT_NAZEV");
    // Only the code column is checked. When it exists, the name column is written alongside it.
    if (!links.hasField(code))
        return;
    const QVariant id = links.value(prefix + QStringLiteral("_STAT_ID"));
    QVariant codeValue;
    QVariant nameValue;
    // A null key leaves both values null, which clears the code and name.
    if (!id.isNull()) {
        try {
            const QVariantList state = links.database()->selectRow(
                QStringLiteral("select ZKRATKA_STATU, NAZEV_STATU from ALL_STATY where ID = :ID"), {{QStringLiteral("ID"), id}});
            codeValue = state.value(0);
            nameValue = state.value(1);
        } catch (const std::exception&) {
            // The code and name stay empty; the key is what is stored.
        }
    }
    // Edit mode is entered after the lookup, so a failed lookup still writes the null code and
    // name.
    if (!links.isEditing())
        links.edit();
    links.setValue(code, codeValue);
    links.setValue(name, nameValue);
}

} // namespace kvoro
