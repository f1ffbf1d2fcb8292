#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// A small code list edited directly in its grid: rows are added, changed and deleted in place,
// keys drawn from the relation's generator, every post committed and broadcast.
class TSabEditCiselnik : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TSabEditCiselnik(QWidget* parent = nullptr);

    QString GeneratorID; // key generator of the relation
    // Deleting a row marks it retired (FLAGDEL = 'T') instead of removing it: rows that documents
    // may still name. The list then selects only rows not retired.
    bool MazatOznacenim = false;

    void InsertExecute() override;
    void EditExecute() override;
    void DeleteExecute() override;
    void BtnExportClick() override;
    void RefreshExecute() override;
    void OpenData() override;
    // "Uložit záznam" / "Zrušit změny"; true when the row was stored (or nothing was pending).
    bool UlozitZaznam();
    void ZrusitZmeny();

protected:
    bool canEdit() const override { return true; }
    // Defaults of a new row, after its key is set.
    virtual void fillNewRow() {}
    // A new row is about to be stored.
    virtual void beforeNewRowPosted() {}
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;
    void escapePressed() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    void afterOpen() override;

private:
    bool editing() const;
    // A row being typed is saved or dropped as the user answers; false to stay with it.
    bool keepOrDropPendingRow();
    void rereadIfKept();
    bool afterPost();
    void updateEditButtons();

    QAction* m_save;
    QAction* m_cancel;
    bool m_warnedGenerator = false;
};

} // namespace kvoro
