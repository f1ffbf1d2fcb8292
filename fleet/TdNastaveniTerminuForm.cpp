/*
 * Builds one grid row for each reminder setting line. A row has a km field, a days field or both,
 * plus a switch that turns that announcement off. The fields and switches are kept in two hashes
 * keyed by database column. FirstShow fills them through load from loadReminderSettings, and
 * Zapsat gathers the same keys back into one map for saveReminderSettings. A checked switch is
 * stored as "F", an unchecked one as "T", and a checked switch disables the fields of its line.
 * Neither load nor Zapsat does anything without a connected program database.
 */
#include "fleet/TdNastaveniTerminuForm.h"

#include "fleet/ReminderSettings.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/forms/FormHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Gives the host's database only while it is connected, and null otherwise, so the callers return
// without touching the form.
FbDatabase* programDatabase()
{
    FormHost* host = FormHost::instance();
    FbDatabase* database = host ? host->database() : nullptr;
    return database && database->isConnected() ? database : nullptr;
}

} // namespace

TdNastaveniTerminuForm::TdNastaveniTerminuForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdNastaveniTerminuForm"));
    setWindowTitle(QStringLiteral("Nastavení termínů"));
    auto* grid = new QGridLayout;
    int row = 0;
    for (const ReminderSettingLine& line : reminderSettingLines()) {
        auto* caption = new QLabel(line.caption, this);
        grid->addWidget(caption, row, 0);
        // Each threshold is a right-aligned integer field from 0 to 100000000, registered under
        // its column so that load and Zapsat reach it by key.
        auto addField = [&](const QString& column, int gridColumn, const QString& unit) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("ed") + column);
            edit->setValidator(new QIntValidator(0, 100000000, edit));
            edit->setAlignment(Qt::AlignRight);
            edit->setMaximumWidth(80);
            edit->setAccessibleName(line.caption + QLatin1Char(' ') + unit);
            grid->addWidget(edit, row, gridColumn);
            m_thresholds.insert(column, edit);
            return edit;
        };
        QLineEdit* first = nullptr;
        if (!line.kmColumn.isEmpty()) {
            first = addField(line.kmColumn, 1, QStringLiteral("km"));
            if (!line.middle.isEmpty())
                grid->addWidget(new QLabel(line.middle, this), row, 2);
        }
        if (!line.daysColumn.isEmpty()) {
            // A line with only days puts its field in the km position, column 1.
            QLineEdit* days = addField(line.daysColumn, line.kmColumn.isEmpty() ? 1 : 3, QStringLiteral("dní"));
            if (!first)
                first = days;
        }
        // With both fields the trailing text sits in column 4 alone. With one field it starts at
        // column 2 and spans three columns: a days-only line has its field in 1 and its text over
        // 2 to 4, clear of the switch in 5.
        grid->addWidget(new QLabel(line.trailing, this), row, line.daysColumn.isEmpty() || line.kmColumn.isEmpty() ? 2 : 4, 1,
                        line.daysColumn.isEmpty() || line.kmColumn.isEmpty() ? 3 : 1);
        // The caption's shortcut lands on the km field, or on the days field when the line has no
        // km.
        caption->setBuddy(first);
        auto* off = new QCheckBox(QStringLiteral("nehlásit vůbec."), this);
        off->setObjectName(QStringLiteral("cb") + line.switchColumn);
        off->setAccessibleName(line.caption + QStringLiteral(": nehlásit vůbec."));
        grid->addWidget(off, row, 5);
        m_switches.insert(line.switchColumn, off);
        // A kind not announced has no threshold to type.
        const QStringList columns = {line.kmColumn, line.daysColumn};
        connect(off, &QCheckBox::toggled, this, [this, columns](bool checked) {
            for (const QString& column : columns) {
                if (QLineEdit* edit = m_thresholds.value(column))
                    edit->setEnabled(!checked);
            }
        });
        ++row;
    }

    auto* zapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    zapsat->setObjectName(QStringLiteral("BtnZapsat"));
    zapsat->setDefault(true);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    connect(zapsat, &QPushButton::clicked, this, &TdNastaveniTerminuForm::Zapsat);
    connect(storno, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(zapsat);
    buttons->addWidget(storno);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

bool TdNastaveniTerminuForm::FirstShow()
{
    load();
    return true;
}

void TdNastaveniTerminuForm::load()
{
    FbDatabase* database = programDatabase();
    if (!database)
        return;
    QVariantMap values;
    try {
        values = loadReminderSettings(*database);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst nastavení termínů."), e);
        return;
    }
    // A column missing from the loaded map gives an empty field.
    for (auto it = m_thresholds.cbegin(); it != m_thresholds.cend(); ++it)
        it.value()->setText(values.value(it.key()).toString());
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(values.value(it.key()).toString() == QLatin1String("F"));
}

bool TdNastaveniTerminuForm::Zapsat()
{
    FbDatabase* database = programDatabase();
    if (!database)
        return false;
    QVariantMap values;
    for (auto it = m_thresholds.cbegin(); it != m_thresholds.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        values.insert(it.key(), it.value()->isChecked() ? QStringLiteral("F") : QStringLiteral("T"));
    // saveReminderSettings names here the column of a refused value, so the matching field can be
    // focused.
    QString bad;
    try {
        saveReminderSettings(*database, values, &bad);
    } catch (const FbError& e) {
        if (e.kind() == FbError::Kind::Refused) {
            DialogService::instance().warning(e.text());
            // The field may have been disabled by its switch, so it is enabled again to let the
            // user correct it.
            if (QLineEdit* edit = m_thresholds.value(bad)) {
                edit->setEnabled(true);
                edit->setFocus();
                edit->selectAll();
            }
        } else {
            // Any other database error is reported, and the form stays open with the user's
            // values.
            Chyba(QStringLiteral("Nastavení termínů nelze uložit."), e);
        }
        return false;
    }
    close();
    return true;
}

} // namespace kvoro
