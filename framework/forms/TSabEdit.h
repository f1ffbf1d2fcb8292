#pragma once

#include "framework/forms/TSabForm.h"

#include <QVariant>

#include <functional>
#include <vector>

class QFormLayout;
class QLabel;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvoro {

class FieldBinder;
class TMyIBDataSet;

// The editor of one row of a relation. The opener sets ZpravaAktualizace, OknoVolajici,
// TypEditace and, to edit, idRecord, then shows it. A subclass declares its relation, key
// generator, controls and mandatory values; opening, drawing the key, saving, the questions on
// closing and the broadcast of the change come from here.
class TSabEdit : public TSabForm
{
    Q_OBJECT
public:
    explicit TSabEdit(QWidget* parent = nullptr);
    ~TSabEdit() override;

    // --- set by the opener ----------------------------------------------------------------------
    int TypEditace = 0;        // 1 new record, 2 edit
    QVariant idRecord = -1;    // key of the edited row
    int ZpravaAktualizace = -1;
    qint64 OknoVolajici = 0;
    // --- set by the subclass --------------------------------------------------------------------
    QString GeneratorID;
    bool PouzitGenerator = true;
    qint64 IdProAktualizaci = -1;
    bool JenProCteni = false;
    // --- state ----------------------------------------------------------------------------------
    bool Zmeneno = false;
    bool Otevirani = false;

    TMyIBDataSet* IBDataEdit() const { return m_data; }
    FieldBinder* binder() const { return m_binder; }
    QWidget* Panel() const { return m_panel; }
    QPushButton* BtnZapsat() const { return m_btnZapsat; }
    QPushButton* BtnZapsatDalsi() const { return m_btnZapsatDalsi; }
    QPushButton* BtnStorno() const { return m_btnStorno; }
    // For the detail grids of a subclass: the list hot keys New, Edit and Delete, connected by
    // the subclass.
    QAction* ActionNew() const { return m_actionNew; }
    QAction* ActionEdit() const { return m_actionEdit; }
    QAction* ActionDelete() const { return m_actionDelete; }

    // Opens the record the way the mode asks (also run again by "a další..."); false when the
    // editor could not open and closes.
    bool openRecord();
    bool openRecordSteps();
    // "Zapsat" and "a další..."; true when saved.
    bool zapsat();
    bool zapsatDalsi();

    void PostRefreshEventForRecord();
    // Validates and saves; the template saves through the relation's statements.
    virtual bool Ulozit();
    // The mandatory values in their fixed order; false after the first missing one is shown.
    virtual bool PovinnePolozky();

    void HotKeysActivate() override;

protected:
    // --- declarations of the subclass ---------------------------------------------------------------
    // "Druhy vozidel" → captions "Druhy vozidel -nový záznam" / "Druhy vozidel -oprava záznamu".
    void setRecordName(const QString& name) { m_recordName = name; }
    // The relation edited; the select defaults to "Select * from <relation> where ID=:ID".
    void setRelation(const QString& relation, const QString& select = {});
    QString relation() const { return m_relation; }

    QLineEdit* addText(const QString& field, const QString& label);
    QLineEdit* addNumber(const QString& field, const QString& label);
    QDateEdit* addDate(const QString& field, const QString& label);
    QCheckBox* addCheck(const QString& field, const QString& label, bool threeState = false);
    QComboBox* addLookup(const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& key, const QString& display);
    QPlainTextEdit* addMemo(const QString& field, const QString& label);
    // A user-visible running number: a new record proposes the generator's value + 1, a number the
    // user types is kept, otherwise the next value is drawn at the save; "Nastavit počítadlo"
    // sets the generator to the shown number.
    void addRunningNumber(const QString& field, const QString& label, const QString& generator);
    void addMandatory(const QString& field, const QString& message);

    // Hooks: defaults of a new row after it is appended, and the first control to focus.
    virtual void fillNewRecord() {}
    virtual QWidget* firstControl() const;

    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    void escapePressed() override;
    bool FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct RunningNumber
    {
        QString field;
        QString generator;
        QLineEdit* edit;
        bool userGiven = false;
    };
    struct Mandatory
    {
        QString field;
        QString message;
    };

    QLabel* addRow(const QString& label, QWidget* control);
    void updateCaption();
    bool drawRunningNumbers();

    TMyIBDataSet* m_data;
    FieldBinder* m_binder;
    QWidget* m_panel;
    QFormLayout* m_form;
    QLabel* m_dbTextId;
    QPushButton* m_btnZapsat;
    QPushButton* m_btnZapsatDalsi;
    QPushButton* m_btnStorno;
    QAction* m_actionZapsat;
    QAction* m_actionZapsatDalsi;
    QAction* m_actionNew;
    QAction* m_actionEdit;
    QAction* m_actionDelete;
    QString m_recordName;
    QString m_relation;
    bool m_updateSqlBuilt = false;
    std::vector<RunningNumber> m_runningNumbers;
    std::vector<Mandatory> m_mandatory;
};

} // namespace kvoro
