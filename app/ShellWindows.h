#pragma once

class QWidget;

namespace kvoro {

class TaMainForm;

// The SQL monitor ("SQL"): collects what the data layer runs while the window exists.
QWidget* createSqlMonitor();
// "O programu": the program's name and version with a "Zavřít" button.
QWidget* createAboutBox(QWidget* parent);
// "Kalkulačka": remembers the window that was active when it opened and can write its result
// into that window's focused edit box or grid cell.
QWidget* createCalculator();

// The login sequence: prefilled values (command line, kvoro.ini) and the modal login form.
void applyLoginSetup(TaMainForm& mainForm);
bool runLoginForm(TaMainForm& mainForm);

} // namespace kvoro
