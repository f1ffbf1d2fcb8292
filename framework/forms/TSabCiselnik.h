#pragma once

#include "framework/forms/EditorForm.h"
#include "framework/forms/ListFilter.h"
#include "framework/forms/TSabForm.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QAbstractItemView;

namespace kvoro {

class ListGrid;
class TMyIBDataSet;
class TSabEdit;
class TWindowsSettingsManager;
class FbTransaction;

// Receives the values a list transfers in selection mode. A list may outlive the window that
// opened it, so it holds the target weakly through lifetime().
class TransferTarget
{
public:
    TransferTarget() = default;
    virtual ~TransferTarget() = default;
    // A copy would share the lifetime token: a list could write into a target already gone.
    Q_DISABLE_COPY(TransferTarget)

    virtual void transferValue(const QVariant& value, int mark) = 0;
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};

// The hint of a toolbar button, derived from its name ("BtnNew" → "Nový záznam").
QString hintForButtonName(const QString& name);

// A read-only list over a dataset with the standard toolbar, opening a separate editor for new
// and changed rows. A business list declares its select, columns, relation, change message and
// editor; the rest comes from here.
class TSabCiselnik : public TSabForm
{
    Q_OBJECT
public:
    explicit TSabCiselnik(QWidget* parent = nullptr);
    ~TSabCiselnik() override;

    // The actions of the list's toolbar and hot keys.
    enum class ListAction { Insert, Edit, Delete, Refresh, Tisk, Nahled, VsechnyZaznamy, NastavitFiltr, Export };

    // --- configuration --------------------------------------------------------------------------
    int TypFormulare = 0; // 1 browse, 2 select; set by the opener
    int ZpravaAktualizace = -1;
    QString Tabulka;
    std::function<TSabEdit*()> TridaEditace; // empty: no editor
    std::function<QWidget*()> TridaTisku; // empty: the general print dialog
    ListFilterClass TridaFiltru; // empty: the program's generic filter
    bool MaFiltr = true;
    bool ZobrazitFiltrPriOtevreni = true;
    bool VzdyZobrazitFiltr = false;
    bool VyberVice = false;
    // What prints: the grid (null: Grid), the key field selecting records (empty: the grid's first
    // field) and the report selects handed to dialogs that have none of their own.
    ListGrid* GridTisku = nullptr;
    QString PoleTisku;
    QString SQLSestavy;
    QStringList SQLDetail; // SQLDetail1 … SQLDetail6
    QString KlicovePrenosu;
    int ZnackaPrenosu = 0;
    bool PripojitVyberteZaznam = true;

    // --- run-time ---------------------------------------------------------------------------------
    QString PuvodniSQL;
    QString ZakladniSQL;
    bool Preneseno = false;

    void SetTargetObject(TMyIBDataSet* dataset, const QString& field);
    void SetTargetObject(TransferTarget* target);
    void SetTargetObject(QObject* object); // receives the key in its "tag" property

    TMyIBDataSet* IBData() const { return m_data; }
    ListGrid* Grid() const { return m_grid; }
    QToolBar* ToolBar1() const { return m_toolBar; }
    QLabel* LabelPocet() const { return m_labelPocet; }
    QPushButton* BtnExport() const { return m_btnExport; }
    QPushButton* BtnZavrit() const { return m_btnZavrit; }
    QAction* action(ListAction which) const { return m_actions[size_t(which)]; }
    TSabEdit* lastEditor() const;

    virtual void OpenData();
    virtual void InsertExecute();
    virtual void EditExecute();
    virtual void DeleteExecute();
    virtual void BtnExportClick();
    virtual void RefreshExecute();
    void VsechnyZaznamyExecute();
    // "Přefiltrovat data": shows the list's filter dialog, created once and kept.
    void NastavitFiltrExecute();
    ListFilter* filterDialog() const { return m_filter; }
    // The filter of lists that name none of their own; installed by the filter library.
    static void setDefaultFilterClass(ListFilterClass filterClass);
    // "Tisk.." shows the print dialog; "Náhled tisku" previews through it and closes it.
    virtual void TiskExecute(bool preview);
    // Applies a change message to the list: re-reads all (WParam 0), nothing (another window's
    // change) or the one row this window's editor changed.
    void ChangeDataGrid(int message, qint64 wParam, qint64 lParam, const QString& select = {});
    // The layout file name; empty derives it from the class name.
    virtual QString getSettingFileName() const { return {}; }

    void HotKeysActivate() override;

protected:
    // --- declarations of the subclass ---------------------------------------------------------------
    void setSelect(const QString& select);
    void addColumn(const QString& field, const QString& caption, int width = 100, bool visible = true);
    // How a column added before shows and takes its values.
    void setColumnFormat(const QString& field, const QString& format); // numbers: "# ##0.0 %"
    void setColumnCheckBox(const QString& field); // a 'T'/'F' flag
    void setColumnChoices(const QString& field, const QStringList& choices);
    void setColumnReadOnly(const QString& field);
    // The row's key for edit and delete: the first field (ID by convention).
    QVariant currentKey() const;

    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;
    // Editing possible: an editor class exists (in-grid lists say so themselves).
    virtual bool canEdit() const { return bool(TridaEditace); }
    // A list the user has not sized opens wide enough for its visible columns, as far as the
    // screen allows.
    void widenToColumns();
    // A list prints through its own print class or, without one, the general print dialog.
    bool canPrint() const;
    // Lists that change rows need the relation they change; analyses read only.
    virtual bool needsRelation() const { return true; }
    void updateActions();
    // The new or edited row's editor, ready to show.
    TSabEdit* createEditor(EditMode mode);
    virtual void afterOpen() {}

private:
    ListFilter* ensureFilter();
    // The rest of the first show once the data may be read: the filter was confirmed or is not
    // shown first.
    void continueFirstShow();
    void transferValues(const QList<QVariant>& values);
    QList<int> selectedRows() const;
    QString transferField() const;

    TMyIBDataSet* m_data;
    ListGrid* m_grid;
    QToolBar* m_toolBar;
    QLabel* m_labelPocetCaption;
    QLabel* m_labelPocet;
    QWidget* m_panelTlacitka;
    QPushButton* m_btnExport;
    QPushButton* m_btnZavrit;
    TWindowsSettingsManager* m_layouts = nullptr;
    std::array<QAction*, size_t(ListAction::Export) + 1> m_actions{};
    QPointer<TSabEdit> m_lastEditor;
    QString m_caption;

    enum class TargetKind { None, Field, Transfer, Object };
    TargetKind m_targetKind = TargetKind::None;
    QPointer<TMyIBDataSet> m_targetDataset;
    QString m_targetField;
    TransferTarget* m_transferTarget = nullptr;
    std::weak_ptr<void> m_transferTargetAlive;
    bool m_connected = true; // false between DATABASE_NOT_CONNECT and DATABASE_CONNECT
    int m_rights = 127; // the logged-in user's rights on Tabulka (RightBits)
    QPointer<QObject> m_targetObject;
    ListFilter* m_filter = nullptr; // a child window of the list
};

} // namespace kvoro
