#pragma once

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QMainWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kvoro {

class EnvironmentHost;
class IniFile;

// Shows the toolbars of the modules chosen in [Global] Dorudur and Spedice (both by default) and
// hides the others.
void applyModuleChoice(QMainWindow& mainWindow, const IniFile& ini);

// "Kvoro Dorudur*, průvodce prvního použití": the modal set-up wizard of the first start. It
// logs in to the server, creates or registers a database and connects to it, offers the own
// company, drivers and vehicles, and lets the user choose the transport and forwarding modules.
class TaPruvodceForm : public QDialog
{
    Q_OBJECT
public:
    // Pages in the order "Další >" walks them; the waiting page is reached only while a database
    // is being created.
    enum Page {
        PageUvod,
        PageJmenoHeslo,
        PageNewOrRegisterDB,
        PageDatabaze,
        PageFirmaStredisko,
        PageRidic,
        PageVozidlo,
        PageKonfig,
        PageDokonceni,
        PageDBCreateWait
    };

    explicit TaPruvodceForm(EnvironmentHost& host, QWidget* parent = nullptr);
    ~TaPruvodceForm() override;

    // True while a wizard is open, so that the start-up checks can keep out of its way.
    static bool isRunning();

    Page currentPage() const;
    // "Další >" and "< Zpět". On the database page "Další >" connects first and stays when the
    // connection fails.
    void next();
    void back();
    // "Vytvořit" / "Registrovat" of the database page.
    void createOrRegister();
    // "Dokončit", "Nechat na příště", "Bez průvodce".
    void finish();
    void later();
    void withoutWizard();

protected:
    void reject() override;

private:
    // One builder per page; each fills its page's controls and connects them.
    QHBoxLayout* buildButtonBar();
    void buildIntroPage();
    void buildLoginPage();
    void buildDatabaseChoicePage();
    void buildDatabasePage();
    void buildCompanyPage();
    void buildDriversPage();
    void buildVehiclesPage();
    void buildModulesPage();
    void buildFinishPage();
    void buildCreateWaitPage();
    // A page: the side picture, the heading and the text; returns where its controls go.
    QWidget* addPage(Page page, const QString& name, const QString& heading, const QString& text);
    // A page whose one control is a button that opens an editor.
    QPushButton* addButtonPage(Page page, const QString& name, const QString& heading, const QString& text, const QString& caption,
                               const QString& buttonName);
    void goTo(Page page);
    void enterPage(Page page);
    void leavePage(Page page);
    void updateButtons();
    void enterDatabasePage();
    bool connectDatabase();
    void createDatabase();
    void registerDatabase();
    bool checkDatabaseFields();
    void browseDatabase();
    void explainPath();
    void openEditor(const QString& className, int changeMessage, bool editOwnCompany);
    void setModule(const QString& key, bool on);

    EnvironmentHost& m_host;
    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_headings;
    bool m_databaseReady = false;
    bool m_creating = false;

    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_later;
    QPushButton* m_finish;
    QPushButton* m_withoutWizard;

    QLineEdit* m_user;
    QLineEdit* m_password;
    QRadioButton* m_newDatabase;
    QRadioButton* m_existingDatabase;
    QLabel* m_databaseText;
    QLineEdit* m_databaseFile;
    QLineEdit* m_databaseDescription;
    QPushButton* m_databaseAction;
    QLabel* m_databaseState;
    QPushButton* m_editCompany;
    QPushButton* m_addDrivers;
    QPushButton* m_addVehicles;
    QCheckBox* m_dorudur;
    QCheckBox* m_spedice;
    QLabel* m_createdFile;
    QProgressBar* m_createProgress;
};

} // namespace kvoro
