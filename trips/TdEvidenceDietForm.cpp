/*
 * Builds the list of per-diem records over the DOP_SEL_EV_DIET view, ordered by the driver's
 * personal number, the record number and ID, and hands the base list the table, change message,
 * editor and print form it works with. A "Diety" toolbar action opens the computed rows of the
 * current record by filtering that list on ID_MASTER.
 */
#include "trips/TdEvidenceDietForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdEvidenceDietPrintForm.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TdEvidenceDietForm::TdEvidenceDietForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdEvidenceDietForm"));
    setWindowTitle(QStringLiteral("Evidence diet"));
    setSelect(QStringLiteral("Select * from DOP_SEL_EV_DIET order by OSOBNI_CISLO_RIDICE, CISLO_DIETY, ID"));
    addColumn(QStringLiteral("OSOBNI_CISLO_RIDICE"), QStringLiteral("Os.číslo"), 60);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 150);
    addColumn(QStringLiteral("CISLO_DIETY"), QStringLiteral("Číslo diety"), 70);
    addColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Od"), 110);
    addColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Do"), 110);
    addColumn(QStringLiteral("STATY"), QStringLiteral("Státy"), 120);
    addColumn(QStringLiteral("CASTKA_KC"), QStringLiteral("Celkem Kč"), 90);
    addColumn(QStringLiteral("POCET_HODIN"), QStringLiteral("Hodin"), 60);
    addColumn(QStringLiteral("DIETA_TUZEMSKA_SUM"), QStringLiteral("Dieta tuzemská"), 90);
    addColumn(QStringLiteral("DIETA_ZAHR_SUM"), QStringLiteral("Dieta zahraniční (Kč)"), 90);
    addColumn(QStringLiteral("KAPESNE_PROCENTA_PRUMER"), QStringLiteral("Kapesné (%)"), 60, false);
    addColumn(QStringLiteral("KAPESNE_ZAHR_SUM"), QStringLiteral("Kapesné (Kč)"), 90, false);
    addColumn(QStringLiteral("CELKEM_ZAHR_SUM"), QStringLiteral("Zahraniční celkem (Kč)"), 90, false);
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 180, false);
    addColumn(QStringLiteral("ZALOHA"), QStringLiteral("Zálohy"), 200, false);
    addColumn(QStringLiteral("STAZKA_CISLO"), QStringLiteral("Stazka"), 70, false);
    addColumn(QStringLiteral("DOKLAD"), QStringLiteral("Doklad"), 100, false);
    Tabulka = QStringLiteral("DOP_EV_DIET");
    ZpravaAktualizace = DOP_EV_DIET_CHANGE;
    TridaEditace = editorClass<TdEvidenceDietEditForm>();
    // The print form is made anew on each call and handed back as a plain QWidget.
    TridaTisku = [] { return static_cast<QWidget*>(new TdEvidenceDietPrintForm); };

    ToolBar1()->addSeparator();
    m_diety = ToolBar1()->addAction(QStringLiteral("Diety"));
    m_diety->setObjectName(QStringLiteral("ActionDiety"));
    connect(m_diety, &QAction::triggered, this, [this] { openDiety(); });
    resize(860, 460);
}

TSabCiselnik* TdEvidenceDietForm::openDiety()
{
    // No list opens and null is returned when there is no valid key or the data set has no rows.
    const QVariant id = currentKey();
    if (id.isNull() || !id.isValid() || IBData()->isEmpty())
        return nullptr;
    // Anything the registry opens that is not a TSabCiselnik also gives null.
    auto* list = qobject_cast<TSabCiselnik*>(FormRegistry::open(QStringLiteral("TdDietyForm")));
    if (!list)
        return nullptr;
    // The open state is read before the condition is added: only a list that was already open is
    // reopened here, so the rows it already shows follow the new condition.
    const bool opened = list->IBData()->isOpen();
    // The key is the record's own number, never typed text.
    addListCondition(list, QStringLiteral("ID_MASTER = ") + QString::number(id.toLongLong()));
    if (opened)
        list->OpenData();
    return list;
}

} // namespace kvoro
