#pragma once

#include "framework/forms/TSabForm.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include <vector>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

class DateEdit;
class FieldBinder;
class TMyIBDataSet;

// What the opener asks an editor for (its TypEditace).
enum class EditMode { Unset = 0, New = 1, Edit = 2 };

// The part every editor of one row shares, whether it saves the row itself (TSabEdit) or posts it
// into its owner's rows (TSabDetailEdit): the panel of fields with their labels, the row of
// "Zapsat", "a další..." and "Storno" with their hot keys, the change flag, the mandatory values,
// the question on closing, and the keyboard: an editor takes it when it opens, and gives it back
// to the field a message named.
class EditorForm : public TSabForm
{
    Q_OBJECT
public:
    explicit EditorForm(QWidget* parent = nullptr);
    ~EditorForm() override;

    // --- set by the opener ----------------------------------------------------------------------
    EditMode TypEditace = EditMode::Unset;
    // --- set by the subclass --------------------------------------------------------------------
    bool JenProCteni = false;
    // --- state ----------------------------------------------------------------------------------
    bool Zmeneno = false;
    bool Otevirani = false;

    // Null until the edited rows are known (a detail editor learns them from its owner).
    FieldBinder* binder() const { return m_binder; }
    QWidget* Panel() const { return m_panel; }
    QPushButton* BtnZapsat() const { return m_btnZapsat; }
    QPushButton* BtnZapsatDalsi() const { return m_btnZapsatDalsi; }
    QPushButton* BtnStorno() const { return m_btnStorno; }

    // "Zapsat" and "a další..."; true when saved. Nothing while the buttons are disabled.
    bool Zapsat();
    bool ZapsatDalsi();

    // Validates and stores the row; false leaves the editor as it is.
    virtual bool Ulozit() = 0;
    // The values the binder cannot take, then the mandatory values in their fixed order; false
    // after the first fault is shown, with the keyboard in the field it names.
    virtual bool PovinnePolozky();

    void HotKeysActivate() override;

protected:
    // --- declarations of the subclass ---------------------------------------------------------------
    QLineEdit* addText(const QString& field, const QString& label);
    QLineEdit* addText(const QString& field, const QString& label, int maxLength);
    // A date with the calendar; the editor filters its keys (quick date keys, the next field).
    DateEdit* addDate(const QString& field, const QString& label);
    void addMandatory(const QString& field, const QString& message);
    // A row of the panel: the label is the control's buddy and its accessible name.
    QLabel* addRow(const QString& label, QWidget* control);
    QFormLayout* formLayout() const { return m_form; }
    // The button row; the stretch before the buttons is at index 0.
    QHBoxLayout* buttonRow() const { return m_buttonRow; }

    // A record the user may not write is only shown: the buttons and their keys are disabled.
    // Off: "Zapsat" is grey and says why (a closed document, no right to write).
    void setWritable(bool writable, const QString& whyNot = {});

    // The rows edited; the binder is made on the first call and keeps them.
    void setEditedRows(TMyIBDataSet* rows);
    TMyIBDataSet* editedRows() const;

    // The control the keyboard goes to when the record is shown.
    virtual QWidget* firstControl() const;
    // Brings the window to the front with the keyboard in `control`: after the editor opens, and
    // after a message that names the control.
    void focusField(QWidget* control);

    // Begins the next record after "a další..."; false closes the editor.
    virtual bool beginNext() = 0;
    // After a save that stays: Zapsat, "a další..." or "Ano" to the question on closing.
    virtual void afterSave() {}
    // On closing: drops what was not saved.
    virtual void discardUnsaved() = 0;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Mandatory
    {
        QString field;
        QString message;
    };

    void markChanged();
    // A panel of fields taller than the screen goes into two columns, so that the buttons
    // below it stay on the screen.
    void fitPanelToScreen();

    QPointer<TMyIBDataSet> m_rows;
    FieldBinder* m_binder = nullptr;
    QWidget* m_panel;
    QFormLayout* m_form;
    QHBoxLayout* m_buttonRow;
    QPushButton* m_btnZapsat;
    QPushButton* m_btnZapsatDalsi;
    QPushButton* m_btnStorno;
    QAction* m_actionZapsat;
    QAction* m_actionZapsatDalsi;
    std::vector<Mandatory> m_mandatory;
    QList<QPair<QLineEdit*, QString>> m_pendingBindings; // fields declared before the rows are known
};

} // namespace kvoro
