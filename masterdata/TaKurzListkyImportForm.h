#pragma once

#include "framework/forms/TSabForm.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kvoro {

class FbDatabase;
class IniFile;
class RateFileDownload;

// "Import kurzovních lístků": the rate lists of one year from the national bank's yearly file,
// read from a local file or downloaded over HTTP into the folder Kurzy of the program. One run
// writes all its lists or none.
class TaKurzListkyImportForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaKurzListkyImportForm(QWidget* parent = nullptr);
    ~TaKurzListkyImportForm() override;

    // "Importovat"; the import ends asynchronously when it downloads.
    void Importovat();
    // "Storno": stops a running transfer and closes.
    void Storno();
    bool isDownloading() const;

    QPushButton* BtnImportovat() const { return m_btnImportovat; }

protected:
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readSettings();
    void writeSettings();
    void sourceChosen();
    void browse();
    void showStatus(const QString& text);
    void downloaded(bool ok, const QString& error);
    // Imports the file; true when the lists were committed (the form then closes).
    bool importFile(const QString& path);
    void finishRun();
    QString programFolder() const;
    FbDatabase* database() const;
    IniFile* ini() const;

    QTabWidget* m_pages;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QRadioButton* m_internet;
    QRadioButton* m_file;
    QLineEdit* m_fileName;
    QToolButton* m_browse;
    QCheckBox* m_overwrite;
    QLabel* m_address;
    QLabel* m_status;
    QLineEdit* m_http;
    QCheckBox* m_useProxy;
    QLineEdit* m_proxyHost;
    QLineEdit* m_proxyPort;
    QLineEdit* m_proxyUser;
    QLineEdit* m_proxyPassword;
    QPushButton* m_btnImportovat;
    QPushButton* m_btnStorno;
    RateFileDownload* m_download;
    QDate m_runFrom;
    QDate m_runTo;
    bool m_settingsRead = false;
};

} // namespace kvoro
