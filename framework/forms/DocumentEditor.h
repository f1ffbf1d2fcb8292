#pragma once

#include "framework/forms/TSabEdit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace kvoro {

class DateEdit;
class RecordLookups;
class DateTimeEdit;
class TimeEdit;
class TSabDetailGrid;

// The editor of a document: a header with pages and detail lists, saved whole through the
// document store. A subclass declares, as a list does, its header fields, pages, detail parts with
// their grids and new-row defaults, look-ups with the change messages that read them again, the
// mandatory values and what locks the document; the numbering and the steps of the save it
// declares on documentStore(). The template owns the rest: the keys "Nový/Oprava/Smazat" act on
// the list of the page in front, every list settles its row before the save and a refused one is
// shown on its page, row and column, a locked document is only shown, and the subclass has one
// hook after the record opens.
class DocumentEditor : public TSabEdit
{
    Q_OBJECT
public:
    explicit DocumentEditor(QWidget* parent = nullptr);
    ~DocumentEditor() override;

    QTabWidget* pages() const { return m_pages; }

    // The header's values; writing puts the record into edit. Nothing while it is not open.
    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);

    // Field reactions of the subclass: off while the record opens or code fills the editor.
    void setReactions(bool on) { m_reactions = on; }
    bool reactions() const { return m_reactions; }
    // Whether the document opened locked (only shown).
    bool locked() const { return m_locked; }

    bool PovinnePolozky() override;
    // Settles every list, checks the mandatory values, then beforeSave(), the store and
    // afterStored(); the record is edited from then on.
    bool Ulozit() override;

protected:
    // --- pages ---------------------------------------------------------------------------------------
    // The page control below the header; made on the first page.
    QWidget* addPage(QWidget* page, const QString& caption);
    // What the keys New, Edit and Delete do while `page` is in front (a list of links, say).
    void setPageKeys(QWidget* page, std::function<void()> newRow, std::function<void()> editRow, std::function<void()> deleteRow);
    // Brings `page` in front with the keyboard in `focus`.
    void showPage(QWidget* page, QWidget* focus = nullptr);

    // --- detail parts --------------------------------------------------------------------------------
    // Cached rows of a detail relation sharing the header's transaction.
    TMyIBDataSet* detailRows(const char* name, const QString& select);
    // Insert, update and delete of a detail relation over the named columns, keyed by ID.
    static void writeStatements(TMyIBDataSet* rows, const QString& relation, const QStringList& columns);

    struct Detail
    {
        TMyIBDataSet* rows = nullptr;
        // The grid the rows are edited in; null for rows only shown.
        TSabDetailGrid* grid = nullptr;
        QWidget* page = nullptr;
        // The select's parameter and the rows' column holding the header's key.
        QString ownerKey;
        QString openFailure;
        // The sentence of a failed save; empty for rows the editor does not save.
        QString saveFailure;
        // The relation the rows are written to, when their statements are to be built from it.
        QString writeRelation;
        // Read only when its page is first shown or loadDetail() asks for it, not with the record.
        bool lazy = false;
        // Runs just before the rows are sent: rows that follow from the parts sent before.
        std::function<void()> prepare;
        // The rows' column the store fills with the header's key before sending them; empty when
        // the rows carry it from their making.
        QString ownerColumn;
    };
    // A detail part: opened with the record, its grid's keys on its page (the first grid of a page
    // has them unless the keyboard is in another), settled before the save and, when it is saved,
    // sent by the store in the order declared.
    void addDetail(const Detail& detail);
    // A step settled before the save with the lists (rows kept outside a grid); false when the
    // row was refused and shown, `page` then comes in front.
    void addSettle(QWidget* page, std::function<bool()> settle);
    // Reads every detail part again for the record's key (a lazy one only when its page is in
    // front); false after a shown failure.
    bool openDetails();
    // A lazy part read now unless it is open; false after a shown failure.
    bool loadDetail(TMyIBDataSet* rows);
    // A row made by the program in a detail list: its key and owner as a typed one gets them.
    void appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill);
    // A new row's defaults; the row keeps its key, owner and the highest line number + 1 in
    // `lineField` when one is named.
    void fillOwnerAndLine(TMyIBDataSet* rows, const QString& lineField = {});

    // --- look-ups ------------------------------------------------------------------------------------
    // A look-up read whenever the record opens and whenever one of `changeMessages` arrives, with
    // the record's fields as its parameters; `failure` is shown when it cannot be read.
    TMyIBDataSet* addLookup(const char* name, const QString& select, const QString& failure,
                            std::initializer_list<int> changeMessages = {});
    // Reads every look-up again; false after a shown failure (the editor stays open).
    bool reopenLookups();
    // Reads one look-up again with the record's current values (a rule changed what it depends on);
    // false after a shown failure.
    bool reopenLookup(TMyIBDataSet* lookup);
    // The value of a look-up's parameter: the record's field of that name (null while the record
    // is not open or has none). An editor answers for parameters that are no field of its own,
    // such as the current firm.
    virtual QVariant lookupParameter(const QString& name) const;
    // Code lists the editor keeps itself (a grid column's keys and choices): `read` runs when the
    // editor first shows and whenever one of `changeMessages` arrives, then lookupsRead().
    void addCodeLists(std::function<void()> read, std::initializer_list<int> changeMessages);
    // After the look-ups were read: what is made of them (a completer, a column's choices).
    virtual void lookupsRead() {}

    // --- the form vocabulary: every control on any page with its label as buddy and accessible name
    using TSabEdit::addDate;
    using TSabEdit::addRow;
    using TSabEdit::addText;
    QLabel* addRow(QFormLayout* form, const QString& label, QWidget* control);
    QLineEdit* addText(QFormLayout* form, const QString& field, const QString& label, int maxLength = 0);
    DateEdit* addDate(QFormLayout* form, const QString& field, const QString& label);
    TimeEdit* addTime(QFormLayout* form, const QString& field, const QString& label);
    DateTimeEdit* addDateTime(QFormLayout* form, const QString& field, const QString& label);
    QCheckBox* addCheck(QFormLayout* form, const QString& field, const QString& label);
    // A combo over a look-up storing its ID in `field`, bound once the look-ups are read.
    QComboBox* addCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display);
    void bindCombo(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& display);
    // A combo over a look-up with the "..." button that opens the registered list `listClass` as a
    // picker for `field`, limited by `listCondition`; named "cb" + field and "Btn" + field.
    QComboBox* addPickCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display,
                            const QString& listClass, const QString& listCondition = {});
    // The same with the list's condition asked when the button is pressed (it follows the record).
    QComboBox* addPickCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display,
                            const QString& listClass, const std::function<QString()>& listCondition, const QString& comboName = {},
                            const QString& buttonName = {});
    QPlainTextEdit* addNote(QFormLayout* form, const QString& field, const QString& label);
    // A text box with a "..." button beside it; the quick keys of a box with a list press it.
    QLineEdit* withButton(QFormLayout* form, const QString& field, const QString& label, int maxLength, const char* buttonName,
                          const std::function<void()>& action);

    // --- checks and policies -------------------------------------------------------------------------
    // A mandatory value checked after the binder's, in the order declared; the keyboard goes to
    // `control` (its page in front).
    void addRequired(const QString& field, const QString& message, QWidget* control);
    // The flag column that locks the document ('T'), and what else turns read-only with it.
    void setLockField(const QString& field) { m_lockField = field; }
    void onLocked(std::function<void(bool locked)> apply) { m_lockedParts.push_back(std::move(apply)); }

    // --- hooks -----------------------------------------------------------------------------------------
    // The one step after the record opened (first shown, or the next one after "a další..."): the
    // look-ups and the detail parts are read; reactions are off. The template then shows the
    // values, puts the keyboard into the first control and applies the lock.
    virtual void afterOpen() {}
    // Just before the store: values that follow from the whole document. False stops the save.
    virtual bool beforeSave() { return true; }
    // After a successful save, with reactions off: what the server recalculated is read back.
    virtual void afterStored() {}

    bool FirstShow() override;
    bool beginNext() override;
    void discardUnsaved() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    struct Lookup
    {
        TMyIBDataSet* data;
        QString failure;
        QList<int> messages;
    };
    struct CodeLists
    {
        std::function<void()> read;
        QList<int> messages;
    };
    struct PendingCombo
    {
        QComboBox* box;
        QString field;
        TMyIBDataSet* lookup;
        QString display;
    };
    struct PageKeys
    {
        std::function<void()> newRow;
        std::function<void()> editRow;
        std::function<void()> deleteRow;
    };
    struct Settle
    {
        QWidget* page;
        std::function<bool()> settle;
        QWidget* focus;
    };
    struct Required
    {
        QString field;
        QString message;
        QWidget* control;
    };

    void opened();
    const Lookup* lookupOf(const TMyIBDataSet* data) const;
    bool readDetail(const Detail& detail);
    // Reads the parts with the record and parametrises the lazy ones; `shown` reads the lazy parts
    // of the page in front as well.
    bool readDetails(bool shown);
    void pageShown();
    // A control named `namePrefix` + field in a labelled row of `form`, bound to `field`.
    template <typename Control>
    Control* addBound(QFormLayout* form, const char* namePrefix, const QString& field, const QString& label);
    bool settleAll();
    void pageKey(std::function<void()> PageKeys::*which);
    const Detail* detailOf(const TSabDetailGrid* grid) const;

    QTabWidget* m_pages = nullptr;
    QHash<QWidget*, PageKeys> m_pageKeys;
    std::vector<Detail> m_details;
    std::vector<Settle> m_settles;
    std::vector<Lookup> m_lookups;
    std::vector<CodeLists> m_codeLists;
    RecordLookups* m_pickers = nullptr;
    QList<PendingCombo> m_pendingCombos;
    std::vector<Required> m_required;
    QString m_lockField;
    std::vector<std::function<void(bool)>> m_lockedParts;
    bool m_reactions = false;
    bool m_startedNew = false;
    bool m_locked = false;
};

} // namespace kvoro
