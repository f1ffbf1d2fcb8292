#pragma once

#include "framework/forms/EditorForm.h"

#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

// The editor of one row of a detail grid of an open editor. It works on the owner's dataset
// (usually caching its updates): the owner stores the rows with its own save.
class TSabDetailEdit : public EditorForm
{
    Q_OBJECT
public:
    explicit TSabDetailEdit(QWidget* parent = nullptr);

    QString GeneratorID;

    // The owner's detail dataset; the binder is made on the first set.
    void setDetailDataset(TMyIBDataSet* dataset) { setEditedRows(dataset); }
    TMyIBDataSet* DetailDataset() const { return editedRows(); }
    QVariant drawnKey() const { return m_drawnKey; }

    // Shows the row; false when the editor could not open and closes.
    virtual bool FormShow();
    // Posts the row into the owner's dataset.
    bool Ulozit() override;

protected:
    bool FirstShow() override { return FormShow(); }
    bool beginNext() override { return FormShow(); }
    void discardUnsaved() override;

private:
    QVariant m_drawnKey;
    bool m_ownerWasEditing = false;
    bool m_begunHere = false; // the new row in the owner's dataset is this editor's
};

} // namespace kvoro
