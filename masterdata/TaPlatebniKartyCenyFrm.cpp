/*
 * Edits in the grid the fuel prices of one payment card. The select is filtered by the :id_karty
 * parameter and joins the card table for its name, which is shown read-only. Each new row is given
 * the card's ID and name.
 */
#include "masterdata/TaPlatebniKartyCenyFrm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TaPlatebniKartyCenyFrm::TaPlatebniKartyCenyFrm(qint64 cardId, const QString& cardName, QWidget* parent)
    : TSabEditCiselnik(parent), m_cardId(cardId), m_cardName(cardName)
{
    setObjectName(QStringLiteral("TaPlatebniKartyCenyFrm"));
    setWindowTitle(cardName + QStringLiteral(" - ceny PHM"));
    setSelect(
        QStringLiteral("select a.id, a.id_platebni_karty, a.datum_od, a.cena_phm, b.nazev as nazev_karty from dop_platebni_karty_ceny a "
                       "join dop_platebni_karty b on a.id_platebni_karty = b.id where a.id_platebni_karty = :id_karty"));
    // The card is fixed for the form's lifetime, since the parameter is set only here.
    IBData()->setParam(QStringLiteral("id_karty"), cardId);
    addColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 100);
    addColumn(QStringLiteral("CENA_PHM"), QStringLiteral("Cena PHM"), 100);
    addColumn(QStringLiteral("NAZEV_KARTY"), QStringLiteral("Název pl. karty"), 110);
    // NAZEV_KARTY comes from the joined card table, not from the price table, so it cannot be
    // edited.
    setColumnReadOnly(QStringLiteral("NAZEV_KARTY"));
    setColumnFormat(QStringLiteral("CENA_PHM"), QStringLiteral("# ### ##0.00"));
    Tabulka = QStringLiteral("DOP_PLATEBNI_KARTY_CENY");
    ZpravaAktualizace = DOP_PLATEBNI_KARTY_CENY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_PLATEBNI_KARTY_CENY_ID");
    MaFiltr = false;
}

void TaPlatebniKartyCenyFrm::fillNewRow()
{
    // Ties the new price row to this card so that it matches the :id_karty filter of the select.
    IBData()->setValue(QStringLiteral("ID_PLATEBNI_KARTY"), m_cardId);
    IBData()->setValue(QStringLiteral("NAZEV_KARTY"), m_cardName); // shown only; the price row has no name
}

} // namespace kvoro
