/*
 * Edits one optional default time kept under a key of an ini section: the check box says whether a
 * default exists and the line edit holds it. Each show reloads both from the file. OK calls
 * Ulozit, which checks and normalises the time, writes it or deletes the key, and accepts only
 * when the file operation succeeded. storedTime reads the same key for code that needs the value
 * without the dialog.
 */
#include "framework/routines/TaSetDefaultTimeForm.h"

#include "framework/core/DialogService.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/Times.h"
#include "framework/settings/IniFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TaSetDefaultTimeForm::TaSetDefaultTimeForm(IniFile& ini, const QString& section, const QString& key, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_ini(ini), m_section(section), m_key(key)
{
    setObjectName(QStringLiteral("TaSetDefaultTimeForm"));
    setWindowTitle(QStringLiteral("Zadání předvolené hodnoty"));
    setAccessibleName(windowTitle());

    m_check = new QCheckBox(QStringLiteral("Při nezadané hodnotě zvolit:"), this);
    m_check->setObjectName(QStringLiteral("CheckBoxZvolit"));
    m_check->setAccessibleName(m_check->text());
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("EditCas"));
    m_time->setAccessibleName(QStringLiteral("Předvolený čas"));
    m_time->setPlaceholderText(QStringLiteral("hh:mm"));
    m_time->setMaxLength(8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setAccessibleName(ok->text());
    // Enter in the dialog presses OK, which runs Ulozit rather than accepting directly.
    ok->setDefault(true);
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    storno->setAccessibleName(storno->text());

    auto* row = new QHBoxLayout;
    row->addWidget(m_check);
    row->addWidget(m_time);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(storno);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TaSetDefaultTimeForm::Ulozit);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QTime> TaSetDefaultTimeForm::storedTime(const IniFile& ini, const QString& section, const QString& key)
{
    // No key gives nullopt; an existing key goes through parseTimeText.
    if (!ini.valueExists(section, key))
        return std::nullopt;
    return parseTimeText(ini.readString(section, key));
}

void TaSetDefaultTimeForm::showEvent(QShowEvent* event)
{
    // Read afresh at every show, so text left from a cancelled edit is replaced.
    const bool stored = m_ini.valueExists(m_section, m_key);
    m_check->setChecked(stored);
    if (stored) {
        const QString text = m_ini.readString(m_section, m_key);
        const auto time = parseTimeText(text);
        // Text that parses is shown in normal form; text that does not is shown as stored so it
        // can be corrected.
        m_time->setText(time ? TimeToStrF(*time) : text);
    } else {
        m_time->clear();
    }
    QDialog::showEvent(event);
}

void TaSetDefaultTimeForm::Ulozit()
{
    bool written = false;
    if (m_check->isChecked()) {
        // "830" is stored as "08:30".
        if (!TimeValid(m_time)) {
            m_time->setFocus();
            return;
        }
        // Tested after TimeValid, so an empty edit that passed it gets this warning.
        if (m_time->text().isEmpty()) {
            DialogService::instance().warning(QStringLiteral("Zadejte čas, který se má předvolit."));
            m_time->setFocus();
            return;
        }
        written = m_ini.writeString(m_section, m_key, m_time->text());
    } else {
        written = m_ini.deleteKey(m_section, m_key);
    }
    // A failed write or delete shows the ini's error and keeps the dialog open.
    if (!written) {
        Chyba(QStringLiteral("Předvolenou hodnotu nelze uložit."), m_ini.errorString());
        return;
    }
    accept();
}

} // namespace kvoro
