/*
 * Extends the shared invoice-series editor for issued-invoice series in FAKT_VYDANE_RADY with an
 * Aktivní check box bound to AKTIVNI.
 */
#include "masterdata/TaFVRadyEditForm.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QCheckBox>
#include <QFormLayout>

namespace kvoro {

TaFVRadyEditForm::TaFVRadyEditForm(QWidget* parent)
    : InvoiceSeriesEditForm(SeriesKind::IssuedInvoices, QStringLiteral("FAKT_VYDANE_RADY"), QStringLiteral("Řady faktur vydaných"), parent)
{
    setObjectName(QStringLiteral("TaFVRadyEditForm"));
    auto* active = new QCheckBox(QStringLiteral("Aktivní"), Panel());
    active->setObjectName(QStringLiteral("cbAKTIVNI"));
    active->setToolTip(QStringLiteral("Jen aktivní řady se nabízejí pro nové faktury"));
    active->setAccessibleName(active->text());
    // Added as a row without a label to the form layout the base editor builds.
    formLayout()->addRow(QString(), active);
    binder()->bind(active, QStringLiteral("AKTIVNI"));
}

// A new series starts active ("T" in AKTIVNI), so it is offered for new invoices straight away.
void TaFVRadyEditForm::fillNewRecord()
{
    IBDataEdit()->setValue(QStringLiteral("AKTIVNI"), QStringLiteral("T"));
}

} // namespace kvoro
