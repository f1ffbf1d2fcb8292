#pragma once

#include <QDialog>

class QLineEdit;
class QMainWindow;

namespace kvoro {

class EnvironmentHost;
class IniFile;

// Applies [ToolBarMain] Tapeta as the wallpaper of the main window's toolbar area. A picture
// that cannot be loaded shows "Nelze nastavit tapetu hlavního okna", clears the key and removes
// the wallpaper; an empty key removes it. True when a wallpaper is shown.
bool NastavTapetu(QMainWindow& mainWindow, IniFile& ini);

// "Tapeta hlavního okna": one file field; a chosen picture is written and applied at once.
class TaTapetaForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaTapetaForm(EnvironmentHost& host, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return m_file; }
    // Writes the field to [ToolBarMain] Tapeta and applies it.
    void apply();

private:
    void browse();

    EnvironmentHost& m_host;
    QLineEdit* m_file;
};

} // namespace kvoro
