/*
 * Builds the axle-layout picker and applies a choice to the vehicle row it was given. The
 * constructor creates one button per entry of axleLayouts(), split into a motor-vehicle group and
 * a trailer group. prepare has to run before the dialog opens because it decides which buttons are
 * enabled. A click calls choose, which writes the code, axle count and tyre count into the row
 * only if that row is being edited, emits layoutChosen and accepts. The row is held through a
 * QPointer, so a deleted data set reads as null and is never written.
 */
#include "fleet/TdUsporadaniNapravForm.h"

#include "fleet/AxleLayouts.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TdUsporadaniNapravForm::TdUsporadaniNapravForm(TMyIBDataSet* record, QWidget* parent) : QDialog(parent), m_record(record)
{
    setObjectName(QStringLiteral("TdUsporadaniNapravForm"));
    setWindowTitle(QStringLiteral("Uspořádání náprav vozidla"));
    // The dialog deletes itself when closed, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* sides = new QHBoxLayout;
    auto* motor = new QGroupBox(QStringLiteral("motorová vozidla"), this);
    auto* trailer = new QGroupBox(QStringLiteral("přípojná vozidla"), this);
    auto* motorGrid = new QGridLayout(motor);
    auto* trailerGrid = new QGridLayout(trailer);
    int motorCount = 0;
    int trailerCount = 0;
    // Each side fills its own two-column grid in the order axleLayouts() gives. For example, the
    // third motor layout has count 2 and lands in row 1, column 0.
    for (const AxleLayout& layout : axleLayouts()) {
        const QString code = QString::fromLatin1(layout.code);
        QGroupBox* side = layout.trailer ? trailer : motor;
        auto* button = new QPushButton(QStringLiteral("%1\n%2 nápravy / %3 pneu").arg(code).arg(layout.axles).arg(layout.tyres), side);
        // The button is reachable both by object name and through m_buttons, which is keyed by the
        // bare code; layoutButton and prepare use the map.
        button->setObjectName(QStringLiteral("Btn") + code);
        button->setAccessibleName(code);
        button->setAutoDefault(false);
        button->setMinimumHeight(48);
        int& count = layout.trailer ? trailerCount : motorCount;
        (layout.trailer ? trailerGrid : motorGrid)->addWidget(button, count / 2, count % 2);
        ++count;
        m_buttons.insert(code, button);
        // The code is captured by value, so each button reports its own layout when clicked.
        connect(button, &QPushButton::clicked, this, [this, code] { choose(code); });
    }
    sides->addWidget(motor);
    sides->addWidget(trailer);

    auto* front = new QLabel(QStringLiteral("přední část vozidla"), this);
    front->setAlignment(Qt::AlignCenter);
    auto* rear = new QLabel(QStringLiteral("zadní část vozidla"), this);
    rear->setAlignment(Qt::AlignCenter);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    storno->setAccessibleName(QStringLiteral("Storno"));
    storno->setAutoDefault(false);
    // Storno closes the dialog without touching the row.
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(front);
    layout->addLayout(sides);
    layout->addWidget(rear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(storno);
    layout->addLayout(buttons);
}

QString TdUsporadaniNapravForm::currentCode() const
{
    // With no row, or a closed one, there is no current layout, so prepare leaves every button
    // enabled.
    if (!m_record || !m_record->isOpen())
        return {};
    // Trimming lets the stored value match the keys of m_buttons even if it carries trailing
    // blanks.
    return m_record->value(QStringLiteral("TYP_NAPRAV")).toString().trimmed();
}

bool TdUsporadaniNapravForm::prepare()
{
    const QString current = currentCode();
    // The lock is recomputed on each call, so a second prepare does not inherit an earlier lock.
    m_locked = false;
    // Only a vehicle that already has a layout can be locked. A row without a code, or a new row
    // without an ID, leaves every layout choosable.
    if (!current.isEmpty() && m_record) {
        const QVariant id = m_record->value(QStringLiteral("ID"));
        FbDatabase* database = m_record->database();
        if (!id.isNull() && database) {
            try {
                const QVariant changes =
                    database->selectValue(QStringLiteral("Select Count(ID) from DOP_VYMENY_PNEU where ID_VOZIDLA=:ID_VOZIDLA"),
                                          {{QStringLiteral("ID_VOZIDLA"), id}});
                // A single recorded tyre change is enough to lock the layout.
                m_locked = changes.toLongLong() > 0;
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Nelze zjistit výměny pneumatik vozidla."), e);
                // On failure the message is shown and the button states stay as they were; the
                // caller then discards the dialog.
                return false;
            }
        }
        if (m_locked)
            DialogService::instance().information(
                QStringLiteral("Typ náprav nelze změnit, protože již existuje záznam o výměně pneumatik"));
    }
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(!m_locked || it.key() == current);
    // A code that has no button gives null, and then nothing takes the focus.
    if (QPushButton* button = m_buttons.value(current))
        button->setFocus();
    return true;
}

void TdUsporadaniNapravForm::choose(const QString& code)
{
    const std::optional<AxleLayout> layout = axleLayout(code);
    // An unknown code or a row that is not being edited writes nothing and emits nothing, yet the
    // dialog still closes as accepted.
    if (layout && m_record && m_record->isEditing()) {
        m_record->setValue(QStringLiteral("TYP_NAPRAV"), code);
        m_record->setValue(QStringLiteral("POCET_NAPRAV"), layout->axles);
        m_record->setValue(QStringLiteral("POCET_PNEU"), layout->tyres);
        emit layoutChosen(code);
    }
    accept();
}

} // namespace kvoro
