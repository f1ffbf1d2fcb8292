#pragma once

#include <QList>
#include <QString>

// Decisions behind the dialog windows that need no widgets, so they can be checked alone.
namespace kvoro {

// Button sets that get the platform's message box; any other combination gets our own window.
enum class StandardButtonSet { None, Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The first standard set (in the order of the enum) whose leading buttons equal the given ones,
// in order: [Ano] is the start of [Ano, Ne] and gets that box, [Ano, Storno] starts no set.
StandardButtonSet standardButtonSet(const QList<int>& buttons);
// The buttons of a standard set, in order; empty for None.
QList<int> buttonsOf(StandardButtonSet set);

// Caption of a button code ("Ano", "Ne", "OK", "Storno", …); empty for an unknown code.
QString buttonCaption(int button);
// Object name of a button, the same in every window, so tests and tools can find it.
QString buttonObjectName(int button);

// Callers may still pass the old "Popis|*.a;*.b|…" filters; the file dialogs take Qt's
// "Popis (*.a *.b);;…". A filter without "|" is taken as Qt's already.
QString qtFileFilter(const QString& filter);
// The suffix a typed name without one gets under a name filter: "xlsx" for "Excel (*.xlsx)",
// nothing when the first pattern is not a plain extension ("*.*", "Kvoro*").
QString defaultSuffix(const QString& nameFilter);

} // namespace kvoro
