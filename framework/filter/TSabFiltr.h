#pragma once

#include "framework/filter/FilterSql.h"
#include "framework/forms/ListFilter.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabForm.h"

#include <QList>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvoro {

class FilterPickGrid;
class TMyIBDataSet;

// The generic filter of a list. Its fields are not designed: they are read from the list's
// stored definitions (ALL_DEFINICE_FILTRU), which the user edits under "Nastavení". It also
// offers pick grids of companies, cost centres, vehicles and drivers when the list's rows carry
// their keys, and "SQL >" shows the statement it builds, for reading or for a select of one's own.
class TSabFiltr : public TSabForm, public ListFilter
{
    Q_OBJECT
public:
    explicit TSabFiltr(TSabCiselnik* list);
    ~TSabFiltr() override;

    // One field of the dialog, as built from its definition.
    struct FilterField
    {
        FilterKind kind = FilterKind::Nedefinovan;
        QString polozka; // the list field
        QString column; // its SQL column expression
        QString popis;
        QWidget* panel = nullptr;
        QLineEdit* text = nullptr; // Text; Cislo and Datum "od"
        QLineEdit* to = nullptr; // Cislo and Datum "do"
        QCheckBox* check = nullptr;
    };

    TSabCiselnik* list() const { return m_list; }
    TMyIBDataSet* listData() const;
    const QList<FilterField>& fields() const { return m_fields; }

    QString VyslednySQL;
    bool Prefiltrovat = false;
    bool Potvrzeno = false;

    // --- operations a subclass may extend ----------------------------------------------------------
    virtual void RestoreValues(const QString& name) { StoreRestoreValues(name, false); }
    virtual void StoreValues(const QString& name) { StoreRestoreValues(name, true); }
    virtual void StoreRestoreValues(const QString& name, bool store);
    // Builds VyslednySQL from the list's original select; false (with a message, focus on the
    // field) when a typed value cannot be used.
    virtual bool VytvorSQL();
    virtual bool PrefiltrujDataset();
    virtual QString CorrectFieldName(const QString& fieldName) const;

    // --- ListFilter -----------------------------------------------------------------------------------
    QWidget* filterWidget() override { return this; }
    void showFirst(std::function<void(bool)> done) override;
    void showRefilter() override;

    // Re-reads the definitions and builds the fields again (values typed since are lost).
    void buildFields();
    // "Vyčistit": empties the edits, check boxes back to "any".
    void clearEdits();
    void toggleSql();
    void openSettings();
    void confirm();

    QCheckBox* CheckBoxPodminky() const { return m_checkPodminky; }
    QCheckBox* CheckBoxVm() const { return m_checkVm; }
    QCheckBox* CheckBoxSlova() const { return m_checkSlova; }
    QPlainTextEdit* MemoSQL() const { return m_memo; }
    FilterPickGrid* pickGrid(PickGrid grid) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    struct ListColumn
    {
        QString name;
        FbType type;
        int size = 0;
        QString expression;
    };
    void describeList();
    bool listHas(const char* field) const;
    void buildPickGrids();
    QString iniSection(const QString& name) const;
    void centre();
    void finishFirst();
    // The user's values, checked; false with a message and focus on the value refused.
    bool collectValues(QList<FilterFieldValue>& values);

    QPointer<TSabCiselnik> m_list;
    QList<ListColumn> m_listColumns;
    QList<FilterField> m_fields;
    std::function<void(bool)> m_firstDone;
    QPointer<QWidget> m_editor;
    bool m_definitionsFailed = false;

    QWidget* m_panelPolozky;
    QWidget* m_panelFirmyStrediska;
    QWidget* m_panelVozidlaRidici;
    FilterPickGrid* m_gridFirma = nullptr;
    FilterPickGrid* m_gridStredisko = nullptr;
    FilterPickGrid* m_gridVozidla = nullptr;
    FilterPickGrid* m_gridRidici = nullptr;
    QPlainTextEdit* m_memo;
    QCheckBox* m_checkPodminky;
    QCheckBox* m_checkVm;
    QCheckBox* m_checkSlova;
    QPushButton* m_btnNastaveni;
    QPushButton* m_btnClear;
    QPushButton* m_btnSql;
    QPushButton* m_btnProvest;
    QPushButton* m_btnStorno;
};

// Makes the generic filter the filter of every list that names none, and the definition editor
// openable by name.
void registerFilterForms();

} // namespace kvoro
