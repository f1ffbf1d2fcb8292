/*
 * The filter of the vehicle-cost list. It adds a period and a supplier above the generic filter
 * fields. The period can be typed as two dates, or picked as a month and a year, which rewrites
 * both dates through monthSpan. The supplier combo lists active suppliers by id, with an empty
 * first entry meaning any supplier. It is refilled when firms change or a database connects, and
 * keeps the chosen id when it can. Before the base prefilter runs, PrefiltrujDataset checks the
 * period and hands it to the cost list. VytvorSQL adds the supplier condition to the SQL the base
 * built.
 */
#include "costs/TdNakladyNaVozidloFiltrFrm.h"

#include "costs/CostPeriods.h"
#include "costs/TdNakladyNaVozidloForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/ValueEdits.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

namespace kvoro {

TdNakladyNaVozidloFiltrFrm::TdNakladyNaVozidloFiltrFrm(TdNakladyNaVozidloForm* list) : TSabFiltr(list), m_costs(list)
{
    setObjectName(QStringLiteral("TdNakladyNaVozidloFiltrFrm"));
    setWindowTitle(QStringLiteral("Náklady na vozidlo - filtr"));
    const QDate today = QDate::currentDate();

    auto* period = new QGroupBox(QStringLiteral("Období"), this);
    period->setObjectName(QStringLiteral("GroupObdobi"));
    auto* row = new QHBoxLayout(period);
    // Puts a buddy label before the control in the period row. The accessible name drops a
    // trailing colon, so "rok:" becomes "rok".
    auto labelled = [period, row](const QString& caption, QWidget* control, const QString& name) {
        auto* label = new QLabel(caption, period);
        label->setBuddy(control);
        control->setObjectName(name);
        control->setAccessibleName(caption.chopped(caption.endsWith(QLatin1Char(':')) ? 1 : 0));
        row->addWidget(label);
        row->addWidget(control);
    };
    m_od = new DateEdit(period);
    labelled(QStringLiteral("od"), m_od, QStringLiteral("EditOd"));
    m_do = new DateEdit(period);
    labelled(QStringLiteral("do"), m_do, QStringLiteral("EditDo"));
    m_mesic = new QComboBox(period);
    // The empty first entry gives index 0, which monthSpan reads as the whole year. Entries 1 to
    // 12 are the months, so the index is the month number.
    m_mesic->addItem(QString());
    const QLocale czech(QLocale::Czech);
    for (int month = 1; month <= 12; ++month) {
        QString name = czech.standaloneMonthName(month, QLocale::LongFormat);
        // The standalone month names are capitalised for the list.
        name[0] = name[0].toUpper();
        m_mesic->addItem(name);
    }
    labelled(QStringLiteral("měsíc:"), m_mesic, QStringLiteral("ComboMesic"));
    m_rok = new QSpinBox(period);
    m_rok->setRange(1900, 2999);
    m_rok->setValue(today.year());
    labelled(QStringLiteral("rok:"), m_rok, QStringLiteral("EditRok"));
    // The defaults are set after the year value but before the connections, so they do not trigger
    // periodChanged.
    m_od->setDate(QDate(today.year(), 1, 1));
    m_do->setDate(today);
    // activated fires only on a user's choice, never on setCurrentIndex.
    connect(m_mesic, &QComboBox::activated, this, &TdNakladyNaVozidloFiltrFrm::periodChanged);
    // valueChanged fires on every step or keystroke, so the dates follow the year as it is typed.
    connect(m_rok, &QSpinBox::valueChanged, this, &TdNakladyNaVozidloFiltrFrm::periodChanged);

    auto* supplier = new QGroupBox(QStringLiteral("Dodavatel"), this);
    supplier->setObjectName(QStringLiteral("GroupDodavatel"));
    auto* supplierRow = new QHBoxLayout(supplier);
    m_dodavatel = new QComboBox(supplier);
    m_dodavatel->setObjectName(QStringLiteral("ComboDodavatel"));
    m_dodavatel->setAccessibleName(QStringLiteral("Dodavatel"));
    supplierRow->addWidget(m_dodavatel);

    // Side by side above the generic fields: the pick grids below need the height.
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(period);
    topRow->addWidget(supplier, 1);
    // The period and supplier row goes above the base's own fields.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, top);
    reloadSuppliers();
}

void TdNakladyNaVozidloFiltrFrm::periodChanged()
{
    const DateSpan span = monthSpan(m_rok->value(), m_mesic->currentIndex());
    m_od->setDate(span.from);
    m_do->setDate(span.to);
}

void TdNakladyNaVozidloFiltrFrm::reloadSuppliers()
{
    // The chosen supplier is remembered by id, so a reload can select it again.
    const QVariant chosen = m_dodavatel->currentData();
    m_dodavatel->clear();
    m_dodavatel->addItem(QString());
    FormHost* host = FormHost::instance();
    // The host's database comes first; without a host, the list's dataset's database is used.
    FbDatabase* database = host ? host->database() : (listData() ? listData()->database() : nullptr);
    // With no connection, only the empty entry is left.
    if (!database || !database->isConnected())
        return;
    try {
        // Only suppliers not deleted and not inactive are listed, sorted by name.
        const auto rows = database->selectRows(QStringLiteral("select f.id, f.nazev_firmy from all_firmy f where f.dodavatel = 'T' and "
                                                              "f.flagdel <> 'T' and f.neaktivni <> 'T' order by f.nazev_firmy"));
        for (const QVariantList& row : rows)
            m_dodavatel->addItem(row.value(1).toString(), row.value(0));
    } catch (const std::exception& e) {
        // A failed read is reported, and the combo keeps what was added before the failure.
        Chyba(QStringLiteral("Nelze otevřít seznam dodavatelů."), e);
    }
    const int index = m_dodavatel->findData(chosen);
    // A supplier that is no longer listed falls back to the empty entry, that is, any supplier.
    m_dodavatel->setCurrentIndex(index < 0 ? 0 : index);
}

bool TdNakladyNaVozidloFiltrFrm::VytvorSQL()
{
    if (!TSabFiltr::VytvorSQL())
        return false;
    const QVariant supplier = m_dodavatel->currentData();
    // The empty entry has null data, so no condition is added. The id goes in as a number, which
    // needs no quoting.
    if (!supplier.isNull())
        VyslednySQL = PridatPodminku_2(VyslednySQL, QStringLiteral("id_dodavatel = ") + QString::number(supplier.toLongLong()), true);
    return true;
}

bool TdNakladyNaVozidloFiltrFrm::PrefiltrujDataset()
{
    if (!m_od->date().isValid() || !m_do->date().isValid()) {
        DialogService::instance().warning(QStringLiteral("Období musí být zadáno."));
        (m_od->date().isValid() ? m_do : m_od)->setFocus();
        return false;
    }
    if (m_do->date() < m_od->date()) {
        DialogService::instance().warning(QStringLiteral("Konec období nesmí být před jeho začátkem."));
        m_do->setFocus();
        return false;
    }
    // The list takes the period before the base prefilter runs, so the reopen reads the new range.
    if (m_costs)
        m_costs->setPeriod(m_od->date(), m_do->date());
    return TSabFiltr::PrefiltrujDataset();
}

void TdNakladyNaVozidloFiltrFrm::showEvent(QShowEvent* event)
{
    TSabFiltr::showEvent(event);
    // Set again after the base's show handling, so the title and the accessible name are this
    // filter's.
    setWindowTitle(QStringLiteral("Náklady na vozidlo - filtr"));
    setAccessibleName(windowTitle());
}

void TdNakladyNaVozidloFiltrFrm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabFiltr::handleMessage(message, wParam, lParam);
    // A changed firm list or a new connection refills the suppliers.
    if (message == ALL_FIRMY_CHANGE || message == DATABASE_CONNECT)
        reloadSuppliers();
}

} // namespace kvoro
