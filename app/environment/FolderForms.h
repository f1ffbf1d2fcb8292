#pragma once

#include <QDialog>

class QLineEdit;

namespace kvoro {

class EnvironmentHost;

// The folder of report layouts: [Global] AdresarTiskSestav, else the program folder's "Sestavy".
QString reportFolder(const class IniFile& ini, const QString& programFolder);

// "Složka uživatelského nastavení" and "Nastavení složky tiskových sestav": one folder field with
// a browse button, prefilled with the current folder; "OK" applies it and closes.
class TaSlozkaForm : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Settings, Reports };
    TaSlozkaForm(EnvironmentHost& host, Kind kind, QWidget* parent = nullptr);

    QLineEdit* folderEdit() const { return m_folder; }
    // "OK": true when the folder was applied (the form then closes).
    bool confirm();

private:
    void browse();

    EnvironmentHost& m_host;
    Kind m_kind;
    QLineEdit* m_folder;
};

} // namespace kvoro
