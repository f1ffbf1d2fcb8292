/*
 * Dialog for the three percentages that free meals cut from the daily allowance, one per time
 * band, kept as one settings row in DOP_DIETY_KRACENI. FirstShow reads the row and shows each
 * value with a decimal comma, or a default when there is none. OK validates all three edits and
 * writes them, and the dialog closes only when that succeeds.
 */
#include "trips/TdKraceniDietForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/Lookups.h"
#include "trips/WindowParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kRelation = QStringLiteral("DOP_DIETY_KRACENI");
const QStringList kColumns = {QStringLiteral("PASMO_1"), QStringLiteral("PASMO_2"), QStringLiteral("PASMO_3")};
// Shown when there is no settings row or a stored value does not convert; index i matches
// kColumns[i].
const char* const kDefaults[] = {"70", "35", "25"};

} // namespace

TdKraceniDietForm::TdKraceniDietForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdKraceniDietForm"));
    setWindowTitle(QStringLiteral("Krácení stravného za bezplatná jídla"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(QStringLiteral("Každé bezplatné jídlo krátí stravné dne o uvedené procento podle časového pásma "
                                                  "opatření, do kterého den spadá (v zahraničí podle části denní sazby). Kapesné se "
                                                  "počítá ze stravného před krácením."),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* form = new QFormLayout;
    const QString captions[] = {QStringLiteral("1. pásmo (%):"), QStringLiteral("2. pásmo (%):"), QStringLiteral("3. pásmo (%):")};
    for (int i = 0; i < 3; ++i) {
        m_bands[size_t(i)] = new QLineEdit(this);
        m_bands[size_t(i)]->setObjectName(QStringLiteral("edPasmo%1").arg(i + 1));
        auto* label = new QLabel(captions[i], this);
        label->setBuddy(m_bands[size_t(i)]);
        m_bands[size_t(i)]->setAccessibleName(captions[i]);
        form->addRow(label, m_bands[size_t(i)]);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // A failed save leaves the dialog open, with focus on the band that was refused.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (ulozit())
            close();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 220);
}

bool TdKraceniDietForm::FirstShow()
{
    FbDatabase* db = hostDatabase();
    // FirstShow returns false, and the dialog is not filled, when there is no connection or the
    // read fails.
    if (!requireConnectedDatabase(db))
        return false;
    const std::optional<QVariantList> row = readSettingsRow(*db, kRelation, kColumns, QStringLiteral("Nelze otevřít nastavení."));
    if (!row)
        return false;
    for (int i = 0; i < 3; ++i) {
        // An empty row means nothing is stored yet, so every band gets its default.
        const std::optional<Decimal> value = row->isEmpty() ? std::nullopt : toDecimal(row->value(i));
        // The stored dot becomes a comma for display, so 12.5 shows as "12,5".
        m_bands[size_t(i)]->setText(value ? QString(value->toString()).replace(QLatin1Char('.'), QLatin1Char(','))
                                          : QString::fromLatin1(kDefaults[i]));
    }
    return true;
}

bool TdKraceniDietForm::ulozit()
{
    QVariantList values;
    for (int i = 0; i < 3; ++i) {
        const std::optional<Decimal> value = Decimal::fromString(m_bands[size_t(i)]->text().trimmed());
        // The range is 0 to 100 inclusive, with at most three decimals: 33.333 passes, 33.3333 and
        // 100.5 are refused.
        if (!value || *value < Decimal() || *value > Decimal(100, 0) || value->scale() > 3) {
            DialogService::instance().information(QStringLiteral("Krácení %1. pásma musí být procento od 0 do 100.").arg(i + 1));
            m_bands[size_t(i)]->setFocus();
            return false;
        }
        // Values are appended in band order, matching kColumns for writeSettingsRow.
        values << QVariant::fromValue(*value);
    }
    FbDatabase* db = hostDatabase();
    // Nothing is written without a connection, and the write's result decides whether OK closes
    // the dialog.
    return requireConnectedDatabase(db) && writeSettingsRow(*db, kRelation, kColumns, values);
}

} // namespace kvoro
