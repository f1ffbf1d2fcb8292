/*
 * Edits one invoice number series record. The constructor binds the description, mask and
 * digit-count fields and their mandatory messages. PovinnePolozky adds a range check on the digit
 * count after the base checks. Ulozit, for a new record, creates the numbering generator before
 * the base class saves.
 */
#include "masterdata/InvoiceSeriesEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QLineEdit>

namespace kvoro {

namespace {
// 18 nines fit in a signed 64-bit integer, which tops out near 9.22 × 10^18, while not every
// 19-digit number does.
constexpr int kMostDigits = 18; // a sequence number is a 64-bit integer
}

InvoiceSeriesEditForm::InvoiceSeriesEditForm(SeriesKind kind, const QString& relation, const QString& recordName, QWidget* parent)
    : TSabEdit(parent), m_kind(kind)
{
    setRecordName(recordName);
    setRelation(relation);
    GeneratorID = QStringLiteral("GEN_") + relation + QStringLiteral("_ID");
    addText(QStringLiteral("POPIS"), QStringLiteral("Popis řady:"))->setMaxLength(30);
    addText(QStringLiteral("MASKA"), QStringLiteral("Maska řady:"))->setMaxLength(10);
    addText(QStringLiteral("DELKA_CISLIC"), QStringLiteral("Počet číslic pro číslování:"))->setAlignment(Qt::AlignRight);
    addMandatory(QStringLiteral("POPIS"), QStringLiteral("Popis řady musí být zadán."));
    addMandatory(QStringLiteral("MASKA"), QStringLiteral("Maska řady musí být zadána."));
    addMandatory(QStringLiteral("DELKA_CISLIC"), QStringLiteral("Počet číslic pro číslování musí být zadán."));
    resize(420, 180);
}

QWidget* InvoiceSeriesEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("POPIS"));
}

bool InvoiceSeriesEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    // Text that is not a number gives 0 from toLongLong and fails the lower bound.
    const qint64 digits = IBDataEdit()->value(QStringLiteral("DELKA_CISLIC")).toLongLong();
    if (digits < 1 || digits > kMostDigits) {
        DialogService::instance().information(QStringLiteral("Počet číslic pro číslování musí být 1 až %1.").arg(kMostDigits));
        // The cursor returns to the field with the bad value.
        focusField(binder()->controlOf(QStringLiteral("DELKA_CISLIC")));
        return false;
    }
    return true;
}

bool InvoiceSeriesEditForm::Ulozit()
{
    if (!PovinnePolozky())
        return false;
    // A generator left by an earlier attempt is fine: its failure to be created again is not.
    if (TypEditace == EditMode::New && IBDataEdit()->database())
        createSeriesGenerator(*IBDataEdit()->database(), m_kind, idRecord.toLongLong());
    return TSabEdit::Ulozit();
}

} // namespace kvoro
