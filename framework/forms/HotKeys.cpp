/*
 * Converts between the stored hot-key codes of [HotKeys] and Qt key sequences, and gives actions
 * their configured shortcuts. A code's low byte is looked up in the virtual-key map, and its
 * higher bits become modifiers. codeFromShortcut uses the same map in reverse. readHotKey reads a
 * key's code with the table default as fallback, and applyHotKey installs the result on an action.
 */
#include "framework/forms/HotKeys.h"

#include "framework/settings/IniFile.h"

#include <QAction>
#include <QHash>

namespace kvoro {

namespace {

// These modifier bits lie above the low byte, so they never collide with a virtual key.
constexpr int kShift = 0x2000;
constexpr int kCtrl = 0x4000;
constexpr int kAlt = 0x8000;

// Virtual keys of the old platform that have their own Qt key.
const QHash<int, int>& virtualKeys()
{
    // Built once, on first use. Codes 112 to 123 become F1 to F12. Digits and capital letters map
    // to themselves, because Qt's Key_0 to Key_9 and Key_A to Key_Z equal their ASCII values.
    static const QHash<int, int> map = [] {
        QHash<int, int> m{{8, Qt::Key_Backspace}, {9, Qt::Key_Tab},       {13, Qt::Key_Return}, {27, Qt::Key_Escape}, {32, Qt::Key_Space},
                          {33, Qt::Key_PageUp},   {34, Qt::Key_PageDown}, {35, Qt::Key_End},    {36, Qt::Key_Home},   {37, Qt::Key_Left},
                          {38, Qt::Key_Up},       {39, Qt::Key_Right},    {40, Qt::Key_Down},   {45, Qt::Key_Insert}, {46, Qt::Key_Delete}};
        for (int f = 0; f < 12; ++f)
            m.insert(112 + f, Qt::Key_F1 + f);
        for (int c = '0'; c <= '9'; ++c)
            m.insert(c, c);
        for (int c = 'A'; c <= 'Z'; ++c)
            m.insert(c, c);
        return m;
    }();
    return map;
}

} // namespace

const QList<HotKeyInfo>& hotKeyTable()
{
    static const QList<HotKeyInfo> table = {
        {HotKey::New, "New", 114},
        {HotKey::Edit, "Edit", 115},
        {HotKey::Delete, "Delete", 16430},
        {HotKey::Refresh, "Refresh", 116},
        {HotKey::Print, "Print", 16464},
        {HotKey::Nahled, "Nahled", 16462},
        {HotKey::ZrusitFiltr, "ZrusitFiltr", 49222},
        {HotKey::NastavitFiltr, "NastavitFiltr", 16454},
        {HotKey::Vyber, "Vyber", 13},
        {HotKey::Zapsat, "Zapsat", 16397},
        {HotKey::ZapsatDalsi, "ZapsatDalsi", 24589},
        {HotKey::Ciselnik, "Ciselnik", 16416},
    };
    return table;
}

QKeySequence shortcutFromCode(int code)
{
    // Only the low byte is the key: 0x2000 + 37 gives Shift+Left. A low byte outside the map gives
    // an empty sequence, whatever the modifiers are.
    const int key = virtualKeys().value(code & 0xFF, 0);
    if (!key)
        return {};
    int modifiers = 0;
    if (code & kShift)
        modifiers |= Qt::SHIFT;
    if (code & kCtrl)
        modifiers |= Qt::CTRL;
    if (code & kAlt)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

int codeFromShortcut(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return 0;
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    int code = 0;
    // The search goes by value, and if several codes share a Qt key, the lowest code wins.
    for (auto it = virtualKeys().cbegin(); it != virtualKeys().cend(); ++it) {
        if (it.value() == key && (code == 0 || it.key() < code))
            code = it.key();
    }
    // Keypad Enter has no entry of its own, so it is stored as Return's code 13.
    if (key == Qt::Key_Enter)
        code = 13;
    if (!code)
        return 0;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        code |= kShift;
    if (modifiers & Qt::ControlModifier)
        code |= kCtrl;
    if (modifiers & Qt::AltModifier)
        code |= kAlt;
    return code;
}

void applyHotKey(QAction* action, const IniFile* ini, HotKey key)
{
    const QKeySequence sequence = readHotKey(ini, key);
    QList<QKeySequence> sequences{sequence};
    // A single-chord Return shortcut gets a second one, with the same modifiers plus
    // KeypadModifier on Key_Enter. Ctrl+Return then also answers Ctrl with the keypad Enter.
    if (sequence.count() == 1 && sequence[0].key() == Qt::Key_Return)
        sequences.append(QKeySequence(QKeyCombination(sequence[0].keyboardModifiers() | Qt::KeypadModifier, Qt::Key_Enter)));
    action->setShortcuts(sequences);
}

QKeySequence readHotKey(const IniFile* ini, HotKey key)
{
    // A HotKey missing from the table gives an empty sequence. Without an ini file, the table
    // default is used.
    for (const HotKeyInfo& info : hotKeyTable()) {
        if (info.key != key)
            continue;
        const int code = ini ? ini->readInt(QStringLiteral("HotKeys"), QString::fromLatin1(info.name), info.defaultCode) : info.defaultCode;
        return shortcutFromCode(code);
    }
    return {};
}

} // namespace kvoro
