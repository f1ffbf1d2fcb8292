/*
 * Edits the single settings row of DOP_MZDY_NASTAVENI, which holds three crew-member flags and a
 * share of invoicing. The row is read with readSettingsRow on the first show and written with
 * writeSettingsRow from OK. Both calls go through kColumns, so the values are read and written in
 * that list's order.
 */
#include "trips/TdMzdyNastaveniForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "trips/WindowParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kRelation = QStringLiteral("DOP_MZDY_NASTAVENI");
// The order matters in both FirstShow and ulozit: indexes 0 to 2 are the flags for members 2 to 4,
// and index 3 is the share.
const QStringList kColumns = {QStringLiteral("POCITAT_OSADKA2"), QStringLiteral("POCITAT_OSADKA3"), QStringLiteral("POCITAT_OSADKA4"),
                              QStringLiteral("PODIL_Z_FAKTURACE")};

} // namespace

TdMzdyNastaveniForm::TdMzdyNastaveniForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdMzdyNastaveniForm"));
    setWindowTitle(QStringLiteral("Nastavení mezd"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* crew = new QGroupBox(QStringLiteral("Předlohy pro mzdy se počítají ze stazek i pro:"), this);
    auto* crewLayout = new QVBoxLayout(crew);
    // Member numbers 2 to 4 map to m_crew indexes 0 to 2. The boxes start checked until the stored
    // row is read.
    for (int member = 2; member <= 4; ++member) {
        auto* box = new QCheckBox(QStringLiteral("%1. člena osádky").arg(member), crew);
        box->setObjectName(QStringLiteral("chkOsadka%1").arg(member));
        box->setAccessibleName(box->text());
        box->setChecked(true);
        crewLayout->addWidget(box);
        m_crew[size_t(member - 2)] = box;
    }
    layout->addWidget(crew);
    auto* form = new QFormLayout;
    m_share = new QLineEdit(this);
    m_share->setObjectName(QStringLiteral("EditPodil"));
    auto* label = new QLabel(QStringLiteral("Podíl z fakturace [%]:"), this);
    label->setBuddy(m_share);
    m_share->setAccessibleName(QStringLiteral("Podíl z fakturace [%]"));
    m_share->setToolTip(QStringLiteral("Pro vozidla, jejichž skupina nemá vlastní podíl na fakturaci"));
    form->addRow(label, m_share);
    layout->addLayout(form);
    addOkStorno(layout, this, [this] { return ulozit(); });
    resize(380, 220);
}

bool TdMzdyNastaveniForm::FirstShow()
{
    FbDatabase* db = hostDatabase();
    // The first show fails when there is no connected database or the row cannot be read.
    if (!requireConnectedDatabase(db))
        return false;
    const std::optional<QVariantList> row =
        readSettingsRow(*db, kRelation, kColumns, QStringLiteral("Nelze otevřít nastavení předloh pro mzdy."));
    if (!row)
        return false;
    // An empty flag counts the member, as the templates do.
    for (int i = 0; i < 3; ++i)
        m_crew[size_t(i)]->setChecked(row->value(i).toString() != QLatin1String("F"));
    const QVariant share = row->value(3);
    // A null share leaves the field empty. A stored 12.3456 is shown as 12.346, rounded to three
    // places half away from zero.
    m_share->setText(share.isNull() ? QString() : share.value<Decimal>().rounded(3, Rounding::HalfAwayFromZero).toString());
    return true;
}

bool TdMzdyNastaveniForm::ulozit()
{
    QVariant share;
    // An empty field stores null. Anything else must parse as a number from 0 to 100 inclusive, so
    // 150 or plain text is refused and focus goes back to the field.
    if (!m_share->text().trimmed().isEmpty()) {
        const std::optional<Decimal> value = Decimal::fromString(m_share->text());
        if (!value || *value < Decimal() || *value > Decimal::fromInt(100)) {
            DialogService::instance().warning(QStringLiteral("Podíl z fakturace musí být číslo od 0 do 100."));
            m_share->setFocus();
            return false;
        }
        share = QVariant::fromValue(*value);
    }
    QVariantList values;
    // The values are built in kColumns order: the three flags as T or F, then the share.
    for (QCheckBox* member : m_crew)
        values << (member->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    values << share;
    FbDatabase* db = hostDatabase();
    return requireConnectedDatabase(db) && writeSettingsRow(*db, kRelation, kColumns, values);
}

} // namespace kvoro
