#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace kvoro {

class TaMainForm;
struct LoginValues;

// The SQL monitor ("SQL"): collects what the data layer runs while the window exists.
QWidget* createSqlMonitor();
// "O programu": the program's name and version with a "Zavřít" button.
QWidget* createAboutBox(QWidget* parent);
// "Kalkulačka": creates the one calculator in `calculator` when there is none, aims it at the
// window active now and shows it. Its result goes into that window's focused edit box or grid
// cell.
void openCalculator(QPointer<QWidget>& calculator);

// The login sequence: prefilled values (command line, kvoro.ini) and the modal login form.
void applyLoginSetup(TaMainForm& mainForm);
bool runLoginForm(TaMainForm& mainForm);
// What "OK" of the login form does: makes the user current and connects. True when the
// connection stayed open (the form closes); `error` gets the server's text of a failed one.
bool loginFromForm(TaMainForm& mainForm, const LoginValues& values, QString& error);

} // namespace kvoro
