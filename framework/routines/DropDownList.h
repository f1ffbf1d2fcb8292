#pragma once

#include "framework/routines/EditKeys.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

class QAction;
class QListView;

namespace kvoro {

class DataSetModel;
class DropDownText;
class IniFile;

// The list window of a free-text drop-down: a borderless list right below the field, as wide
// as the field. It never takes the focus: while it is shown the field passes Up, Down, Page Up,
// Page Down, Enter and Esc to it, and a click picks a row. Its context menu deletes a row of the
// code list and switches "Vždy použít hodnotu ze seznamu".
class aEditDropDownForm : public QFrame
{
    Q_OBJECT
public:
    aEditDropDownForm(DropDownText* owner, QWidget* parent);

    QListView* list() const { return m_list; }
    QAction* actionSmazat() const { return m_smazat; }
    QAction* actionVzdyZeSeznamu() const { return m_vzdy; }

    // "Vždy použít hodnotu ze seznamu": [aEditDropDownForm] ItemVzdyZeSeznamu of the global
    // configuration, true when missing. Without a configuration file it lives in memory.
    static void setIniFile(IniFile* ini);
    static bool VzdyZeSeznamu();
    static void setVzdyZeSeznamu(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListView* m_list;
    QAction* m_smazat;
    QAction* m_vzdy;
};

// A text field whose typed values are remembered in a small code list (cities, loading
// methods): typing offers the matching values, leaving the field adds a new text to the code
// list through the code list's insert statement.
//
// `field` names the row the edit shows; the list is offered only while that row is being
// edited. Attach after the edit is bound to its field, so that the first key already finds the
// row in edit state. Texts the helper puts into the edit are announced through textEdited, as
// if typed, so that a field binder stores them.
class DropDownText : public QObject
{
    Q_OBJECT
public:
    DropDownText(QLineEdit* edit, TMyIBDataSet* source, const QString& column, const FieldRef& field = {});
    ~DropDownText() override;

    QLineEdit* edit() const { return m_edit; }
    TMyIBDataSet* source() const { return m_source; }
    QString column() const { return m_column; }
    aEditDropDownForm* listWindow() const { return m_window; }
    bool isListShown() const;

    // Offers the code list rows starting with the typed text (ignoring case); `force` shows the
    // list even when none does. Called on every typed change and on Down.
    bool ZobrazitDropDownList(bool force);
    // The field was left: closes the list and adds a text that is not in the code list yet.
    bool DBEditDropDownExit();

    // Writes a row's text into the field and closes the list (a click in the list).
    void pickRow(int row);
    // Closing by itself (the field was left) replaces the text with the first row it begins,
    // when "Vždy použít hodnotu ze seznamu" is on.
    void closeList(bool byItself);
    // Deletes a row from the code list ("Smazat záznam").
    bool SmazatZaznam(int row);

    // A code list that could not be opened switches the lists off for the rest of the run;
    // this switches them on again.
    static void resetFailure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool openSource();
    void showWindow();
    void moveCurrent(int rows);
    void setFieldText(const QString& text);
    // First row whose column equals the text, or begins with it; -1 when none.
    int findRow(const QString& text, bool prefix, Qt::CaseSensitivity cs);
    int columnIndex() const;

    QPointer<QLineEdit> m_edit;
    QPointer<TMyIBDataSet> m_source;
    QString m_column;
    FieldRef m_field;
    QPointer<aEditDropDownForm> m_window;
    DataSetModel* m_model = nullptr;
    bool m_settingText = false;
};

} // namespace kvoro
