/*
 * The transport print dialog sets its report prefix and two detail selects keyed by :ID: the
 * consignments aboard, and the goods lines of each. After printing, afterPrinted sets TISTENO =
 * 'T' for the list's focused transport in a transaction of its own. It then patches that row in
 * the list's cached data, so the grid shows the mark without a reread.
 */
#include "forwarding/TsPrepravyPrintForm.h"

#include "forwarding/TsPrepravyForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"

#include <QRadioButton>

namespace kvoro {

TsPrepravyPrintForm::TsPrepravyPrintForm(TsPrepravyForm* list, QWidget* parent) : TSabPrint(parent), m_list(list)
{
    setObjectName(QStringLiteral("TsPrepravyPrintForm"));
    PrefixSestav = QStringLiteral("Prepravy");
    // Detail 0 lists the consignments of the transport in the order of their line numbers.
    SQLDetail[0] = QStringLiteral("select * from SPE_SEL_ZAS_PODLE_PREPR_KOMPL(:ID) order by CISLO_RADKU_ZASILKY");
    // The goods of every consignment aboard that this transport's documents print, in loading order.
    SQLDetail[1] = QStringLiteral("select X.ID_ZASILKA, X.CISLO_RADKU_ZASILKY, G.* from SPE_VAZEBNI_ZAS_PRE X "
                                  "join SPE_SEL_ZASILKY_ZBOZI_TISK(X.ID_ZASILKA, X.ID_PREPRAVA) G on 1 = 1 "
                                  "where X.ID_PREPRAVA = :ID order by X.CISLO_RADKU_ZASILKY, G.CISLO_RADKU");
    // When the dialog has a current-record option, it starts selected.
    if (auto* current = findChild<QRadioButton*>(QStringLiteral("CheckAktualniZaznam")))
        current->setChecked(true);
}

void TsPrepravyPrintForm::afterPrinted()
{
    // m_list is a QPointer, so it is null once the list has been destroyed; nothing is marked
    // then.
    if (!m_list)
        return;
    TMyIBDataSet* data = m_list->IBData();
    const int row = gridCurrentRow(m_list->Grid());
    // Without a focused row there is no ID to mark, and the print is left unrecorded.
    if (row < 0 || row >= data->recordCount())
        return;
    const QVariant id = data->valueAt(row, data->fieldIndex(QStringLiteral("ID")));
    FbTransaction transaction(data->database());
    try {
        transaction.start();
        FbStatement statement(data->database(), &transaction);
        statement.prepare(QStringLiteral("Update SPE_PREPRAVY set TISTENO = 'T' where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), id);
        statement.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        if (transaction.isActive())
            transaction.rollback();
        Chyba(QStringLiteral("Nelze označit přepravu jako vytištěnou."), errorText(e));
        return;
    }
    // The list shows it at once; its own edit is never sent.
    QVariantList values;
    // The whole row is copied so replaceRow gets a complete set of values, with only TISTENO
    // changed.
    for (int f = 0; f < data->fieldCount(); ++f)
        values << data->valueAt(row, f);
    values[data->fieldIndex(QStringLiteral("TISTENO"))] = QStringLiteral("T");
    data->replaceRow(row, values);
}

} // namespace kvoro
