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

TdMzdyNastaveniForm::TdMzdyNastaveniForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdMzdyNastaveniForm"));
    setWindowTitle(QStringLiteral("Nastavení mezd"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* crew = new QGroupBox(QStringLiteral("Předlohy pro mzdy se počítají ze stazek i pro:"), this);
    auto* crewLayout = new QVBoxLayout(crew);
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
    if (!requireConnectedDatabase(db))
        return false;
    try {
        const QVariantList row = db->selectRow(QStringLiteral(
            "Select ID, POCITAT_OSADKA2, POCITAT_OSADKA3, POCITAT_OSADKA4, PODIL_Z_FAKTURACE from DOP_MZDY_NASTAVENI where ID = 1"));
        // An empty flag counts the member, as the templates do.
        for (int i = 0; i < 3; ++i)
            m_crew[size_t(i)]->setChecked(row.value(i + 1).toString() != QLatin1String("F"));
        const QVariant share = row.value(4);
        m_share->setText(share.isNull() ? QString() : share.value<Decimal>().rounded(3, Rounding::HalfAwayFromZero).toString());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít nastavení předloh pro mzdy."), e);
        return false;
    }
    return true;
}

bool TdMzdyNastaveniForm::ulozit()
{
    QVariant share;
    if (!m_share->text().trimmed().isEmpty()) {
        const std::optional<Decimal> value = Decimal::fromString(m_share->text());
        if (!value || *value < Decimal() || *value > Decimal::fromInt(100)) {
            DialogService::instance().warning(QStringLiteral("Podíl z fakturace musí být číslo od 0 do 100."));
            m_share->setFocus();
            return false;
        }
        share = QVariant::fromValue(*value);
    }
    FbDatabase* db = hostDatabase();
    if (!requireConnectedDatabase(db))
        return false;
    try {
        FbTransaction transaction(db);
        transaction.start();
        FbStatement store(db, &transaction);
        store.prepare(QStringLiteral("update or insert into DOP_MZDY_NASTAVENI (ID, POCITAT_OSADKA2, POCITAT_OSADKA3, POCITAT_OSADKA4, "
                                     "PODIL_Z_FAKTURACE) values (1, :O2, :O3, :O4, :PODIL) matching (ID)"));
        for (int i = 0; i < 3; ++i)
            store.setParameter(QStringLiteral("O%1").arg(i + 2),
                               m_crew[size_t(i)]->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
        store.setParameter(QStringLiteral("PODIL"), share);
        store.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zapsat nastavení."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
