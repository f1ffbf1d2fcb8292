/*
 * Edits the single settings row (ID 1) of DOP_DIETY_ZE_STAZKY_SET, which shapes how per diems are
 * computed from trip sheets: two T/F switches and a headquarters name. FirstShow makes sure the
 * row exists and then loads it into the controls. OK writes the controls back through
 * writeSettingsRow and closes the dialog only when that succeeds. The static read and fromRow give
 * the same settings to code that computes without the dialog.
 */
#include "trips/TdDietyZeStazkySetForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "trips/WindowParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kRelation = QStringLiteral("DOP_DIETY_ZE_STAZKY_SET");
// This column order is the index order that fromRow reads and the value order that Ulozit writes;
// a change here must be made in all three places.
const QStringList kColumns = {QStringLiteral("ROZPOCITAVAT_CESTY"), QStringLiteral("CENTRALA"), QStringLiteral("TUZEMSKE_UCELENE")};

} // namespace

TdDietyZeStazkySetForm::TdDietyZeStazkySetForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdDietyZeStazkySetForm"));
    setWindowTitle(QStringLiteral("Nastavení výpočtu diet ze stazek"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        QStringLiteral("Několik pracovních cest během jednoho dne se nemá sčítat do jednoho základu pro výpočet diety. Je-li zapnuto "
                       "rozpočítávání a zadána centrála, končí pracovní cesta příjezdem do centrály.\n"
                       "Při počítání uceleně se tuzemská dieta počítá od prvního začátku jízdy do posledního konce, včetně přestávek "
                       "mezi jízdami.\n"
                       "Zahraniční diety se počítají vždy uceleně."),
        this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* form = new QFormLayout;
    m_split = new QCheckBox(QStringLiteral("Tuzemskou dietu rozpočítávat na jednotlivé pracovní cesty"), this);
    m_split->setObjectName(QStringLiteral("chkRozpocitavatCesty"));
    m_split->setAccessibleName(m_split->text());
    form->addRow(m_split);
    m_headquarters = new QLineEdit(this);
    m_headquarters->setObjectName(QStringLiteral("edCentrala"));
    m_headquarters->setMaxLength(40);
    auto* label = new QLabel(QStringLiteral("Centrála:"), this);
    // The buddy ties the label's text and mnemonic to the edit.
    label->setBuddy(m_headquarters);
    m_headquarters->setAccessibleName(label->text());
    form->addRow(label, m_headquarters);
    m_whole = new QCheckBox(QStringLiteral("Tuzemskou dietu počítat uceleně"), this);
    m_whole->setObjectName(QStringLiteral("chkTuzemskeUcelene"));
    m_whole->setAccessibleName(m_whole->text());
    form->addRow(m_whole);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Storno"), this);
    m_cancel->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // When the store fails, the dialog stays open with what the user typed.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (Ulozit())
            close();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(460, 240);
}

TripPerDiemPlan::Settings TdDietyZeStazkySetForm::read(FbDatabase& database)
{
    // Reads only the row with ID 1, the same row that FirstShow creates.
    return fromRow(database.selectRow(QStringLiteral("Select ") + kColumns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + kRelation
                                      + QStringLiteral(" where ID = 1")));
}

TripPerDiemPlan::Settings TdDietyZeStazkySetForm::fromRow(const QVariantList& row)
{
    TripPerDiemPlan::Settings settings;
    // An empty row, meaning no stored settings, leaves the Settings as default-constructed.
    if (!row.isEmpty()) {
        // Only the text T turns a switch on; F, null or any other value reads as off.
        settings.splitTrips = row.value(0).toString() == QLatin1String("T");
        settings.headquarters = row.value(1).toString();
        settings.domesticAsWhole = row.value(2).toString() == QLatin1String("T");
    }
    return settings;
}

bool TdDietyZeStazkySetForm::FirstShow()
{
    FbDatabase* db = hostDatabase();
    if (!requireConnectedDatabase(db))
        return false;
    // The insert leaves CENTRALA null, and running it twice adds nothing. A failing insert stops
    // the dialog from showing.
    try {
        // Without a row the dialog makes one with both switches off.
        db->executeImmediate(QStringLiteral("insert into DOP_DIETY_ZE_STAZKY_SET (ID, ROZPOCITAVAT_CESTY, TUZEMSKE_UCELENE) "
                                            "select 1, 'F', 'F' from RDB$DATABASE where not exists (select 1 from "
                                            "DOP_DIETY_ZE_STAZKY_SET where ID = 1)"));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít nastavení."), e);
        return false;
    }
    // The row is read back with the same failure text as the insert; when no row comes back, the
    // dialog does not show.
    const std::optional<QVariantList> row = readSettingsRow(*db, kRelation, kColumns, QStringLiteral("Nelze otevřít nastavení."));
    if (!row)
        return false;
    const TripPerDiemPlan::Settings settings = fromRow(*row);
    m_split->setChecked(settings.splitTrips);
    m_headquarters->setText(settings.headquarters);
    m_whole->setChecked(settings.domesticAsWhole);
    return true;
}

bool TdDietyZeStazkySetForm::Ulozit()
{
    // The name is trimmed, and a blank name is stored as null, so an absent headquarters has only
    // one stored form.
    const QString headquarters = m_headquarters->text().trimmed();
    FbDatabase* db = hostDatabase();
    // Nothing is written without a connected database; the three values follow the order of
    // kColumns.
    return requireConnectedDatabase(db)
           && writeSettingsRow(*db, kRelation, kColumns,
                               {m_split->isChecked() ? QStringLiteral("T") : QStringLiteral("F"),
                                headquarters.isEmpty() ? QVariant() : QVariant(headquarters),
                                m_whole->isChecked() ? QStringLiteral("T") : QStringLiteral("F")});
}

} // namespace kvoro
