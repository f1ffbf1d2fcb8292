/*
 * Edits one exchange-rate list. The validity dates go through the TSabEdit field binding, and a
 * grid of rate boxes is built on first show from the foreign currencies. FirstShow runs three
 * steps in order: VytvoritKomponenty, the base FirstShow, then showRates. Each step runs only if
 * the one before returned true. showRates runs again for each next record to load the stored and
 * previous rates. Kopirovat fills empty boxes from the previous list, and Ulozit parses every box
 * and saves the whole set with ratelist::save before committing.
 */
#include "masterdata/TaKurzListkyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "framework/forms/FieldBinder.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

TaKurzListkyEditForm::TaKurzListkyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaKurzListkyEditForm"));
    setRecordCaptions(QStringLiteral("Nový kurzovní lístek"), QStringLiteral("Oprava kurzovního lístku"));
    setRelation(QStringLiteral("ALL_KURZOVNI_LISTKY"));
    GeneratorID = QStringLiteral("GEN_ALL_KURZ_LISTKY_ID");
    addText(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platný od:"));
    // The end date is shown but is read-only and gets no focus, since the database sets it.
    QLineEdit* validTo = addText(QStringLiteral("PLATNOST_DO"), QStringLiteral("do:"));
    // The database ends a list the day before the next one starts.
    validTo->setReadOnly(true);
    validTo->setFocusPolicy(Qt::NoFocus);
    addMandatory(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platnost od musí být zadána."));

    // The panel goes into the form now but gets its grid only in VytvoritKomponenty, once the
    // currencies have been read.
    m_ratesPanel = new QWidget(Panel());
    m_ratesPanel->setObjectName(QStringLiteral("PanelKurzy"));
    formLayout()->addRow(m_ratesPanel);

    m_btnKopirovat = new QPushButton(QStringLiteral("Kopírovat"), this);
    m_btnKopirovat->setObjectName(QStringLiteral("BtnKopirovat"));
    m_btnKopirovat->setToolTip(QStringLiteral("Zkopíruje nevyplněné kurzy z předchozího lístku"));
    m_btnKopirovat->setAccessibleName(m_btnKopirovat->text());
    m_btnKopirovat->setAutoDefault(false);
    // Index 1 puts the button after the first button of the editor's button row.
    buttonRow()->insertWidget(1, m_btnKopirovat);
    connect(m_btnKopirovat, &QPushButton::clicked, this, &TaKurzListkyEditForm::Kopirovat);
}

QLineEdit* TaKurzListkyEditForm::rateBox(const QString& code) const
{
    for (const Box& box : m_boxes) {
        // Codes are compared without case, and the first box that matches wins. nullptr is
        // returned for an unknown code or before the boxes are built.
        if (box.currency.code.compare(code, Qt::CaseInsensitive) == 0)
            return box.rate;
    }
    return nullptr;
}

bool TaKurzListkyEditForm::VytvoritKomponenty()
{
    FbDatabase* database = IBDataEdit()->database();
    if (!requireConnectedDatabase(database))
        return false;
    QList<ratelist::Currency> currencies;
    try {
        currencies = ratelist::foreignCurrencies(*database);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), e);
        return false;
    }
    auto* grid = new QGridLayout(m_ratesPanel);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Each currency takes three grid columns: amount, code and rate. A currency in shape column c
    // uses grid columns 3c, 3c+1 and 3c+2, so shape column 1 uses 3, 4 and 5.
    const ratelist::GridShape shape = ratelist::gridShape(int(currencies.size()));
    for (int i = 0; i < currencies.size(); ++i) {
        const ratelist::Currency& currency = currencies[i];
        const auto [column, row] = ratelist::cellOf(shape, i);
        auto* amount = new QLabel(m_ratesPanel);
        amount->setObjectName(QStringLiteral("lbMnozstvi%1").arg(currency.id));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setMinimumWidth(30);
        auto* code = new QLabel(currency.code, m_ratesPanel);
        QFont bold = code->font();
        bold.setBold(true);
        code->setFont(bold);
        code->setToolTip(currency.name);
        code->setMinimumWidth(50);
        auto* rate = new QLineEdit(m_ratesPanel);
        rate->setObjectName(QStringLiteral("edKurz%1").arg(currency.id));
        rate->setProperty("tag", currency.id);
        rate->setAlignment(Qt::AlignRight);
        rate->setFixedWidth(90);
        code->setBuddy(rate);
        rate->setAccessibleName(currency.code);
        // textEdited fires only for typing, not for setText. Values loaded by showRates therefore
        // do not count as changes, and Kopirovat sets Zmeneno itself.
        connect(rate, &QLineEdit::textEdited, this, [this] { Zmeneno = true; });
        grid->addWidget(amount, row, column * 3);
        grid->addWidget(code, row, column * 3 + 1);
        grid->addWidget(rate, row, column * 3 + 2);
        m_boxes.append({currency, amount, rate});
        // The window is being shown already: what is added now shows only when told to.
        for (QWidget* w : {static_cast<QWidget*>(amount), static_cast<QWidget*>(code), static_cast<QWidget*>(rate)})
            w->setVisible(true);
    }
    // Having no currencies still returns true; showRates then makes the record read-only.
    if (m_boxes.isEmpty())
        DialogService::instance().warning(QStringLiteral("Nemáte zadané žádné měny. Zadejte měny v číselníku měn."));
    adjustSize();
    return true;
}

bool TaKurzListkyEditForm::FirstShow()
{
    return VytvoritKomponenty() && TSabEdit::FirstShow() && showRates();
}

bool TaKurzListkyEditForm::beginNext()
{
    return TSabEdit::beginNext() && showRates();
}

QWidget* TaKurzListkyEditForm::firstControl() const
{
    // When editing, the date already exists, so focus starts in the first rate box.
    if (TypEditace == EditMode::Edit && !m_boxes.isEmpty())
        return m_boxes.first().rate;
    return TSabEdit::firstControl();
}

bool TaKurzListkyEditForm::showRates()
{
    FbDatabase* database = IBDataEdit()->database();
    const qint64 listId = idRecord.toLongLong();
    ratelist::Rates rates;
    try {
        rates = ratelist::ratesOf(*database, listId);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam kurzů"), e);
        return false;
    }
    // The previous rates are cleared first, so a failed read leaves them empty and the copy button
    // disabled. That failure is reported but does not stop the rates from being shown.
    m_previous.clear();
    try {
        m_previous = ratelist::previousRates(*database, listId);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam kurzů předchozího lístku."), e);
    }
    m_btnKopirovat->setEnabled(!m_previous.isEmpty());
    for (const Box& box : std::as_const(m_boxes)) {
        const auto stored = rates.constFind(box.currency.id);
        // A stored rate is shown with the amount it was saved for, to 3 decimals. A missing one
        // shows the currency's present amount and an empty box, with a tooltip only in edit mode.
        if (stored != rates.cend()) {
            // The amount the rate was entered for, even when the currency is quoted otherwise now.
            box.amount->setText(QString::number(stored->amount));
            box.rate->setText(formatDecimal(stored->rate, 3));
            box.rate->setToolTip(QString());
        } else {
            box.amount->setText(QString::number(box.currency.amount));
            box.rate->clear();
            box.rate->setToolTip(TypEditace == EditMode::Edit ? QStringLiteral("Tato měna nebyla v době zapsání lístku uložena")
                                                              : QString());
        }
    }
    // With no rate boxes there is nothing to edit, so the record is made read-only.
    if (m_boxes.isEmpty())
        setWritable(false);
    // Reset after filling, so the loaded values are not treated as unsaved edits.
    Zmeneno = false;
    focusField(firstControl());
    return true;
}

void TaKurzListkyEditForm::Kopirovat()
{
    bool copied = false;
    for (const Box& box : std::as_const(m_boxes)) {
        const auto previous = m_previous.constFind(box.currency.id);
        // Boxes holding text, even text the user typed, are skipped, as are currencies the
        // previous list lacks.
        if (!box.rate->text().trimmed().isEmpty() || previous == m_previous.cend())
            continue;
        // A new rate is stored for the currency's present amount, so that is what it is copied as.
        box.rate->setText(formatDecimal(ratelist::rateForAmount(*previous, box.currency.amount), 3));
        box.amount->setText(QString::number(box.currency.amount));
        copied = true;
    }
    // Zmeneno is raised only when at least one box was actually filled.
    if (copied)
        Zmeneno = true;
}

bool TaKurzListkyEditForm::Ulozit()
{
    // A closed data set is left to the base class, which reports it.
    if (!IBDataEdit()->isOpen())
        return TSabEdit::Ulozit(); // says why nothing can be saved
    if (!PovinnePolozky())
        return false;
    QHash<qint64, Decimal> entered;
    for (const Box& box : std::as_const(m_boxes)) {
        bool ok = true;
        QString reason;
        // When ok is false, saving stops at that currency and focus goes to its box. When ok is
        // true but no value comes back, the currency is simply left out of entered.
        const std::optional<Decimal> rate = ratelist::parseRate(box.rate->text(), &ok, &reason);
        if (!ok) {
            DialogService::instance().information(QStringLiteral("Kurz měny %1 %2.").arg(box.currency.code, reason));
            focusField(box.rate);
            return false;
        }
        if (rate)
            entered.insert(box.currency.id, *rate);
    }
    FbTransaction* transaction = IBDataEdit()->transaction();
    try {
        // All entered rates are saved together under the list's id and its PLATNOST_OD.
        // commitRetaining keeps the editor's transaction open after the commit.
        ratelist::save(*IBDataEdit()->database(), *transaction, idRecord.toLongLong(),
                       IBDataEdit()->value(QStringLiteral("PLATNOST_OD")).toDate(), entered);
        transaction->commitRetaining();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Kurzy nelze uložit."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
