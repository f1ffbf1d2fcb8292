#pragma once

#include "framework/forms/EditorForm.h"

#include <QVariant>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;

namespace kvoro {

class DocumentStore;
class FieldBinder;
class TMyIBDataSet;

// The editor of one row of a relation. The opener sets ZpravaAktualizace, OknoVolajici,
// TypEditace and, to edit, idRecord, then shows it. A subclass declares its relation, key
// generator, controls and mandatory values; opening, drawing the key, saving, the questions on
// closing and the broadcast of the change come from here.
class TSabEdit : public EditorForm
{
    Q_OBJECT
public:
    explicit TSabEdit(QWidget* parent = nullptr);
    ~TSabEdit() override;

    // --- set by the opener ----------------------------------------------------------------------
    QVariant idRecord = -1; // key of the edited row
    int ZpravaAktualizace = -1;
    qint64 OknoVolajici = 0;
    // --- set by the subclass --------------------------------------------------------------------
    QString GeneratorID;
    bool PouzitGenerator = true;
    qint64 IdProAktualizaci = -1;

    TMyIBDataSet* IBDataEdit() const { return m_data; }
    // For the detail grids of a subclass: the list hot keys New, Edit and Delete, connected by
    // the subclass.
    QAction* ActionNew() const { return m_actionNew; }
    QAction* ActionEdit() const { return m_actionEdit; }
    QAction* ActionDelete() const { return m_actionDelete; }

    // Opens the record the way the mode asks (also run again by "a další..."); false when the
    // editor could not open and closes.
    bool openRecord();
    bool openRecordSteps();

    void PostRefreshEventForRecord();
    // Validates and saves; the template saves through the relation's statements.
    bool Ulozit() override;

    void HotKeysActivate() override;

protected:
    // --- declarations of the subclass ---------------------------------------------------------------
    // "Druhy vozidel" → captions "Druhy vozidel -nový záznam" / "Druhy vozidel -oprava záznamu";
    // some editors part the name from the mode with " - ".
    void setRecordName(const QString& name, const QString& separator = QStringLiteral(" -"))
    {
        m_recordName = name;
        m_captionSeparator = separator;
    }
    // Editors whose captions are whole phrases ("Nový kurzovní lístek" / "Oprava kurzovního lístku").
    void setRecordCaptions(const QString& newRecord, const QString& editRecord)
    {
        m_newCaption = newRecord;
        m_editCaption = editRecord;
    }
    // The relation edited; the select defaults to "Select * from <relation> where ID=:ID".
    void setRelation(const QString& relation, const QString& select = {});
    QString relation() const { return m_relation; }

    // A user-visible running number: a new record proposes the generator's value + 1, a number the
    // user types is kept, otherwise the next value is drawn at the save; "Nastavit počítadlo"
    // sets the generator to the shown number.
    void addRunningNumber(const QString& field, const QString& label, const QString& generator);
    // Typing into `control` keeps the shown number as well (a box whose text stands for the
    // number, such as an external number).
    void keepRunningNumberOnTyping(const QString& field, QLineEdit* control);
    // Whether the shown number of a new record will be kept instead of drawn at the save.
    bool runningNumberUserGiven(const QString& field) const;

    // Hook: defaults of a new row after it is appended.
    virtual void fillNewRecord() {}

    // The document the editor saves: the header is the editor's dataset; a subclass declares
    // there its detail parts in the order of sending and its numbering. A running number is
    // the numbering of an editor that declares none.
    DocumentStore& documentStore();
    // Saves the document through the store and tells the user what failed, with the failed
    // part in front and a refused number focused; true when everything was committed.
    bool saveDocument();
    // Tells the user when the record can no longer be saved (closed, or the connection gone).
    bool recordStillOpen();
    // The control of the document's number, focused when a typed number is refused.
    void setNumberControl(QWidget* control) { m_numberControl = control; }

    bool FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool beginNext() override { return openRecord(); }
    void afterSave() override { PostRefreshEventForRecord(); }
    void discardUnsaved() override;

private:
    struct RunningNumber
    {
        QString field;
        QString generator;
        QLineEdit* edit;
        bool userGiven = false;
    };

    void updateCaption();

    TMyIBDataSet* m_data;
    QLabel* m_dbTextId;
    QAction* m_actionNew;
    QAction* m_actionEdit;
    QAction* m_actionDelete;
    QString m_recordName;
    QString m_captionSeparator;
    QString m_newCaption;
    QString m_editCaption;
    QString m_relation;
    bool m_updateSqlBuilt = false;
    std::vector<RunningNumber> m_runningNumbers;
    std::unique_ptr<DocumentStore> m_store;
    QWidget* m_numberControl = nullptr;
};

} // namespace kvoro
