#pragma once

#include "framework/forms/TSabEdit.h"
#include "framework/routines/DocumentNumbering.h"

namespace kvoro {

// The editor of an invoice number series: description, mask and number of digits. A new
// series gets the generator that counts its invoices before it is saved; editing a series never
// touches it.
class InvoiceSeriesEditForm : public TSabEdit
{
    Q_OBJECT
public:
    bool PovinnePolozky() override;
    bool Ulozit() override;

protected:
    InvoiceSeriesEditForm(SeriesKind kind, const QString& relation, const QString& recordName, QWidget* parent);
    QWidget* firstControl() const override;

private:
    SeriesKind m_kind;
};

} // namespace kvoro
