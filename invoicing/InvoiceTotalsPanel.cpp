/*
 * Lays out a grid of labels for an invoice's totals and fills them from a caller's lookup by
 * column name. Row 0 holds the three rate labels over columns 1–3 and "Celkem" over column 4. Rows
 * 1–3 hold the base, the VAT and the price with VAT, and each label is kept in m_labels under its
 * field name, such as ZAKLAD_0 or CENA_CELKEM.
 */
#include "invoicing/InvoiceTotalsPanel.h"

#include "framework/db/Decimal.h"
#include "framework/routines/Lookups.h"
#include "invoicing/InvoiceTotals.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

namespace kvoro {

InvoiceTotalsPanel::InvoiceTotalsPanel(int decimals, QWidget* parent) : QWidget(parent), m_decimals(decimals)
{
    setObjectName(QStringLiteral("PanelSoucty"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList rows{QStringLiteral("Základ"), QStringLiteral("DPH"), QStringLiteral("Včetně DPH")};
    const QStringList prefixes{QStringLiteral("ZAKLAD_"), QStringLiteral("DPH_"), QStringLiteral("CENA_")};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            const QString field = prefixes[r] + (c < 3 ? QString::number(c) : QStringLiteral("CELKEM"));
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("lbl") + field);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setAccessibleName(rows[r] + QLatin1Char(' ') + (c < 3 ? QString::number(c) : QStringLiteral("celkem")));
            grid->addWidget(label, r + 1, c + 1);
            // The hash key is the column name that showValues asks the lookup for.
            m_labels.insert(field, label);
        }
    }
    for (int c = 0; c < 3; ++c) {
        auto* rate = new QLabel(this);
        rate->setObjectName(QStringLiteral("lblSAZBA_DPH_") + QString::number(c));
        rate->setAlignment(Qt::AlignRight);
        grid->addWidget(rate, 0, c + 1);
        // Rate labels are keyed SAZBA_DPH_0 to SAZBA_DPH_2, which is the prefix showValues tests
        // to print them as percentages.
        m_labels.insert(QStringLiteral("SAZBA_DPH_") + QString::number(c), rate);
    }
    grid->addWidget(new QLabel(QStringLiteral("Celkem"), this), 0, 4, Qt::AlignRight);
}

void InvoiceTotalsPanel::showValues(const std::function<QVariant(const QString& field)>& value)
{
    const QLocale czech(QLocale::Czech);
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it) {
        const QVariant v = value(it.key());
        const Decimal amount = toDecimal(v).value_or(Decimal());
        // A null value empties its label. A rate is shown through percentText with a percent sign,
        // and an amount in Czech notation with m_decimals places, passing through double.
        if (v.isNull())
            it.value()->clear();
        else if (it.key().startsWith(QLatin1String("SAZBA_DPH_")))
            it.value()->setText(percentText(amount) + QStringLiteral(" %"));
        else
            it.value()->setText(czech.toString(amount.toDouble(), 'f', m_decimals));
    }
}

} // namespace kvoro
