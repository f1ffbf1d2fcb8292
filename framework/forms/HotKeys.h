#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

namespace kvoro {

class IniFile;

// The configurable hot keys of template forms, section [HotKeys] of kvoro.ini. Values are the
// old shortcut codes: a virtual key plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
enum class HotKey { New, Edit, Delete, Refresh, Print, Nahled, ZrusitFiltr, NastavitFiltr, Vyber, Zapsat, ZapsatDalsi, Ciselnik };

struct HotKeyInfo
{
    HotKey key;
    const char* name; // the ini key
    int defaultCode;
};

const QList<HotKeyInfo>& hotKeyTable();

// Code ↔ key sequence; an unknown virtual key gives an empty sequence / 0.
QKeySequence shortcutFromCode(int code);
int codeFromShortcut(const QKeySequence& sequence);

// The key from the ini file (its default when missing or unreadable).
QKeySequence readHotKey(const IniFile* ini, HotKey key);
// Gives the action the key from the ini file; a key with Enter also answers the keypad's Enter.
void applyHotKey(QAction* action, const IniFile* ini, HotKey key);

} // namespace kvoro
