/*
 * Lists the company fields whose register values differ from the filled ones, in a three-column
 * grid. Each row has a tick, the current text and the register text. The ticks are kept in m_ticks
 * in the same order as m_changes, and chosenFields pairs them by index. OK accepts the dialog and
 * Cancel rejects it; the caller then reads chosenFields.
 */
#include "masterdata/AresChangesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

AresChangesDialog::AresChangesDialog(const QList<Change>& changes, QWidget* parent) : QDialog(parent), m_changes(changes)
{
    setObjectName(QStringLiteral("AresChangesDialog"));
    setWindowTitle(QStringLiteral("Údaje z registru ARES"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Registr uvádí u těchto vyplněných údajů jiné hodnoty. Zaškrtněte, které se mají převzít."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    const QStringList headers{QStringLiteral("Převzít"), QStringLiteral("Nyní"), QStringLiteral("V registru")};
    for (int c = 0; c < headers.size(); ++c) {
        // The header labels sit in grid row 0, so each change goes into row i + 1.
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(headers.at(c)), this);
        grid->addWidget(header, 0, c);
    }
    for (int i = 0; i < m_changes.size(); ++i) {
        const Change& change = m_changes.at(i);
        auto* tick = new QCheckBox(change.caption, this);
        // The tick and both labels get object names made from the field name, so each row's
        // widgets can be found by field.
        tick->setObjectName(QStringLiteral("chk") + change.field);
        tick->setAccessibleName(change.caption + QStringLiteral(" – převzít z registru"));
        auto* now = new QLabel(change.oldText, this);
        now->setObjectName(QStringLiteral("lbNyni") + change.field);
        auto* fresh = new QLabel(change.newText, this);
        fresh->setObjectName(QStringLiteral("lbRegistr") + change.field);
        // Plain text keeps register text containing "<" from being read as rich text; being
        // selectable lets the user copy the values.
        for (QLabel* label : {now, fresh}) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setTextFormat(Qt::PlainText);
        }
        grid->addWidget(tick, i + 1, 0);
        grid->addWidget(now, i + 1, 1);
        grid->addWidget(fresh, i + 1, 2);
        // This append keeps m_ticks index-aligned with m_changes; chosenFields depends on that.
        m_ticks << tick;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The OK button is renamed to say it takes only the ticked fields.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Převzít zaškrtnuté"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnStorno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList AresChangesDialog::chosenFields() const
{
    QStringList fields;
    // Walks the ticks by index and takes the field of the change at the same position, so the
    // result follows the order of the changes.
    for (int i = 0; i < m_ticks.size(); ++i) {
        if (m_ticks.at(i)->isChecked())
            fields << m_changes.at(i).field;
    }
    return fields;
}

} // namespace kvoro
