/*
 * Builds the hot-key dialog with one key-sequence field for each entry of hotKeyTable, in table
 * order, so m_fields[i] belongs to table[i]. The fields are filled from the stored hot keys when
 * the form is built and again each time it is shown. "Výchozí" fills them with the table's default
 * codes without saving. OK writes every field within one IniFileUpdate and closes only when that
 * update finishes successfully. Every close, accepted or not, sends HOTKEYS_ACTIVATE.
 */
#include "app/environment/TaHotKeysForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/forms/HotKeys.h"
#include "framework/settings/IniFile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The INI section the codes are written to. Each key in it is a table entry's name.
const QString kSection = QStringLiteral("HotKeys");

QString captionOf(HotKey key)
{
    switch (key) {
    case HotKey::New:
        return QStringLiteral("Nový záznam");
    case HotKey::Edit:
        return QStringLiteral("Oprava záznamu");
    case HotKey::Delete:
        return QStringLiteral("Smazání záznamu");
    case HotKey::Refresh:
        return QStringLiteral("Znovunačtení dat");
    case HotKey::Print:
        return QStringLiteral("Tisk");
    case HotKey::Nahled:
        return QStringLiteral("Náhled tisku");
    case HotKey::ZrusitFiltr:
        return QStringLiteral("Zrušit filtr");
    case HotKey::NastavitFiltr:
        return QStringLiteral("Přefiltrovat data");
    case HotKey::Vyber:
        return QStringLiteral("Přenést vybraný záznam");
    case HotKey::Zapsat:
        return QStringLiteral("Zapsat");
    case HotKey::ZapsatDalsi:
        return QStringLiteral("Zapsat a další");
    case HotKey::Ciselnik:
        return QStringLiteral("Otevřít číselník");
    }
    // Reached only for a value outside the listed enumerators. The field then gets an empty
    // caption and label.
    return {};
}

} // namespace

TaHotKeysForm::TaHotKeysForm(IniFile& ini, QWidget* parent) : QDialog(parent), m_ini(ini)
{
    setObjectName(QStringLiteral("aHotKeysForm"));
    setWindowTitle(QStringLiteral("Nastavení rychlých kláves"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const HotKeyInfo& info : hotKeyTable()) {
        auto* edit = new QKeySequenceEdit(this);
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(info.name));
        edit->setAccessibleName(captionOf(info.key));
        edit->setClearButtonEnabled(true);
        auto* label = new QLabel(captionOf(info.key) + QLatin1Char(':'), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_fields.append(edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Výchozí"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("btnVychozi"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnStorno"));
    layout->addWidget(buttons);
    connect(defaults, &QPushButton::clicked, this, &TaHotKeysForm::setDefaults);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

// Compares the table names without regard to case and returns the field at the same index. Returns
// null for an unknown name.
QKeySequenceEdit* TaHotKeysForm::field(const QString& key) const
{
    const QList<HotKeyInfo>& table = hotKeyTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (key.compare(QLatin1String(table[i].name), Qt::CaseInsensitive) == 0)
            return m_fields.value(i);
    }
    return nullptr;
}

void TaHotKeysForm::load()
{
    const QList<HotKeyInfo>& table = hotKeyTable();
    for (qsizetype i = 0; i < table.size(); ++i)
        m_fields[i]->setKeySequence(readHotKey(&m_ini, table[i].key));
}

void TaHotKeysForm::setDefaults()
{
    const QList<HotKeyInfo>& table = hotKeyTable();
    for (qsizetype i = 0; i < table.size(); ++i)
        m_fields[i]->setKeySequence(shortcutFromCode(table[i].defaultCode));
}

bool TaHotKeysForm::save()
{
    const QList<HotKeyInfo>& table = hotKeyTable();
    // Every write happens between creating the update and calling finish. Only finish's result
    // decides whether saving succeeded and the dialog may close.
    IniFileUpdate update(m_ini);
    for (qsizetype i = 0; i < table.size(); ++i) {
        // Only the first key of a recorded sequence counts; a key the codes cannot express
        // leaves the action without a hot key.
        const QKeySequence sequence = m_fields[i]->keySequence();
        // For example, a recorded "Ctrl+K, Ctrl+S" is stored as the code of Ctrl+K. An empty field
        // stores 0.
        m_ini.writeInt(kSection, QString::fromLatin1(table[i].name), sequence.isEmpty() ? 0 : codeFromShortcut(QKeySequence(sequence[0])));
    }
    if (!update.finish()) {
        Chyba(QStringLiteral("Nastavení rychlých kláves nelze uložit."), m_ini.errorString());
        return false;
    }
    return true;
}

void TaHotKeysForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reloading on every show discards edits left over from an earlier opening of the same dialog
    // that was cancelled.
    load();
}

void TaHotKeysForm::done(int result)
{
    QDialog::done(result);
    // Sent after the base class has closed the dialog, on every close, including Storno and Esc,
    // whether or not anything was saved.
    RozeslatZpravu(HOTKEYS_ACTIVATE);
}

} // namespace kvoro
