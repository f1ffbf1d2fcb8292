#include "invoicing/InvoicePaymentsForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"

#include <QAction>
#include <QDate>

namespace kvoro {

InvoicePaymentsForm::InvoicePaymentsForm(const Kind& kind, QWidget* parent) : TSabEditCiselnik(parent), m_kind(kind)
{
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(QString::fromUtf8(kind.caption));
    const QString relation = QString::fromLatin1(kind.relation);
    setSelect(QStringLiteral("select ID, ") + invoiceKey() + QStringLiteral(", ANOTACE, CASTKA, DATUM, CISLO_DOKLADU from ") + relation);
    addColumn(QStringLiteral("ANOTACE"), QStringLiteral("Anotace"), 260);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 90);
    addColumn(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 120);
    addColumn(QStringLiteral("CISLO_DOKLADU"), QStringLiteral("Číslo dokladu"), 120);
    setColumnFormat(QStringLiteral("CASTKA"), QString::fromLatin1(kind.amountFormat));
    changeGridColumn(Grid(), QStringLiteral("CASTKA"), [](DataGrid::Column& c) { c.summary = SummaryKind::Sum; });
    dataGrid(Grid())->setFooterVisible(true);
    Tabulka = relation;
    ZpravaAktualizace = kind.message;
    GeneratorID = QString::fromLatin1(kind.generator);
    MaFiltr = false;

    // A payment is an amount paid: without one nothing is stored, and the user hears why.
    IBData()->setPostCheck([this] {
        if (IBData()->value(QStringLiteral("CASTKA")).isNull())
            throw FbError(FbError::Kind::Refused, QStringLiteral("Částka musí být zadána."));
        if (IBData()->value(invoiceKey()).isNull())
            throw FbError(FbError::Kind::Refused, QStringLiteral("Faktura musí být zadána."));
    });
    // Another workstation is changing the invoice right now: the payment stays in the grid to be
    // stored again, and the user is told so instead of the server's words.
    IBData()->setPostFailure([](const FbError& error) {
        if (error.kind() == FbError::Kind::UpdateConflict)
            throw FbError(FbError::Kind::Refused,
                          QStringLiteral("Fakturu právě mění jiný uživatel. Úhrada zůstává neuložena, uložte ji prosím znovu za chvíli."));
    });
    // Connected after the template's own handler, which commits: the invoice is re-read from what
    // is committed.
    connect(IBData(), &TMyIBDataSet::posted, this, [this](int) { announce(IBData()->value(invoiceKey())); });
    resize(640, 360);
}

QString InvoicePaymentsForm::paymentsOfInvoiceSelect() const
{
    return QStringLiteral("select * from ") + QString::fromLatin1(m_kind.relation) + QStringLiteral(" where ") + invoiceKey()
           + QStringLiteral(" = :") + invoiceKey();
}

QVariant InvoicePaymentsForm::focusedInvoice() const
{
    if (!m_invoices || !m_invoices->IBData()->isOpen())
        return {};
    TMyIBDataSet* invoices = m_invoices->IBData();
    const int row = gridCurrentRow(m_invoices->Grid());
    if (row < 0 || row >= invoices->recordCount())
        return {};
    return invoices->valueAt(row, invoices->fieldIndex(QStringLiteral("ID")));
}

void InvoicePaymentsForm::updateInsertAction()
{
    if (!m_invoices)
        return;
    setEnabledWhy(action(ListAction::Insert), !focusedInvoice().isNull(), QStringLiteral("Seznam faktur je prázdný."));
}

void InvoicePaymentsForm::InsertExecute()
{
    if (m_invoices) {
        // A payment still being typed is stored first, with the invoice it was begun for.
        if (IBData()->isEditing()) {
            if (QAction* save = findChild<QAction*>(QStringLiteral("ActionUlozit")))
                save->trigger();
            if (IBData()->isEditing())
                return;
        }
        const QVariant invoice = focusedInvoice();
        if (invoice.isNull())
            return;
        // The rows shown may still be those of the invoice focused before (the panel re-reads a
        // moment after the focus rests): the new payment must be paired with the rest of its own.
        if (isHostedList(this) && hostedValue(this) != invoice) {
            try {
                reopenHostedList(this, invoice);
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Nelze načíst úhrady faktury."), e);
                return;
            }
        }
    }
    TSabEditCiselnik::InsertExecute();
}

void InvoicePaymentsForm::fillNewRow()
{
    if (!m_invoices)
        return;
    TMyIBDataSet* invoices = m_invoices->IBData();
    const int row = gridCurrentRow(m_invoices->Grid());
    if (row < 0 || row >= invoices->recordCount())
        return;
    TMyIBDataSet* data = IBData();
    data->setValue(invoiceKey(), invoices->valueAt(row, invoices->fieldIndex(QStringLiteral("ID"))));
    data->setValue(QStringLiteral("ANOTACE"),
                   QString(QStringLiteral("Úhrada ") + invoices->valueAt(row, invoices->fieldIndex(QStringLiteral("DOKLAD"))).toString()));
    // What is left to pay according to the payments entered.
    Decimal rest = toDecimal(invoices->valueAt(row, invoices->fieldIndex(QStringLiteral("CENA_CELKEM")))).value_or(Decimal(0, 3));
    const int amount = data->fieldIndex(QStringLiteral("CASTKA"));
    for (int r = 0; r < data->recordCount(); ++r) {
        if (r != data->recNo())
            rest = rest - toDecimal(data->valueAt(r, amount)).value_or(Decimal(0, 3));
    }
    data->setValue(QStringLiteral("CASTKA"), rest.rescaled(2).toString());
    data->setValue(QStringLiteral("DATUM"), QDate::currentDate());
}

void InvoicePaymentsForm::DeleteExecute()
{
    TMyIBDataSet* data = IBData();
    const int row = gridCurrentRow(Grid());
    if (!data->isOpen() || row < 0 || row >= data->recordCount())
        return;
    const QVariant id = data->valueAt(row, data->fieldIndex(QStringLiteral("ID")));
    const QVariant invoice = data->valueAt(row, data->fieldIndex(invoiceKey()));
    TSabEditCiselnik::DeleteExecute();
    // Announced only once the deletion is committed: before, the invoice would be re-read with the
    // payment still counted.
    if (!data->locate(QStringLiteral("ID"), id))
        announce(invoice);
}

void InvoicePaymentsForm::announce(const QVariant& invoice)
{
    if (!m_invoices || invoice.isNull())
        return;
    RozeslatZpravu(m_kind.invoiceMessage, invoice.toLongLong(), m_invoices->handle());
}

} // namespace kvoro
