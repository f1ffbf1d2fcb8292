#pragma once

#include <QString>

class QAction;
class QWidget;

namespace kvoro {

// A grey action or button says why it is off: its tool tip and status text become the reason,
// and it shows its own texts again once it is on. Every window switches its actions through
// these, so that no entry is grey without a word.
void setEnabledWhy(QAction* action, bool enabled, const QString& whyOff);
void setEnabledWhy(QWidget* control, bool enabled, const QString& whyOff);

// The reasons the framework itself knows.
namespace why {
inline const QString notConnected = QStringLiteral("Program není přihlášen k databázi.");
inline const QString noRow = QStringLiteral("Není vybrán žádný záznam.");
inline const QString administratorOnly = QStringLiteral("Jen pro správce systému (SYSDBA).");
inline const QString notBuilt = QStringLiteral("Tato část programu v této verzi není.");
inline const QString noRight = QStringLiteral("Nemáte k tomu oprávnění; práva přiděluje správce systému.");
QString noRightTo(const QString& what); // "Nemáte právo mazat záznamy."
} // namespace why

} // namespace kvoro
