#pragma once

#include "framework/forms/TSabForm.h"

#include "framework/db/TMyIBDataSet.h"

#include <QPointer>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace kvoro {

class FieldBinder;

// The editor of one row of a detail grid of an open editor. It works on the owner's dataset
// (usually caching its updates): the owner stores the rows with its own save.
class TSabDetailEdit : public TSabForm
{
    Q_OBJECT
public:
    explicit TSabDetailEdit(QWidget* parent = nullptr);

    int TypEditace = 0; // 1 new row, 2 edit row
    QString GeneratorID;
    bool Zmeneno = false;
    bool Otevirani = false;

    // The owner's detail dataset; its binder is created on the first set.
    void setDetailDataset(TMyIBDataSet* dataset);
    TMyIBDataSet* DetailDataset() const { return m_dataset; }
    FieldBinder* binder() const { return m_binder; }
    QVariant drawnKey() const { return m_drawnKey; }

    // Shows the row; false when the editor could not open and closes.
    virtual bool FormShow();
    // Posts the row into the owner's dataset.
    virtual bool Ulozit();
    bool zapsat();
    bool zapsatDalsi();

protected:
    QLineEdit* addText(const QString& field, const QString& label);
    bool FirstShow() override { return FormShow(); }
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TMyIBDataSet> m_dataset;
    FieldBinder* m_binder = nullptr;
    QWidget* m_panel;
    QFormLayout* m_form;
    QPushButton* m_btnZapsat;
    QVariant m_drawnKey;
    bool m_ownerWasEditing = false;
    bool m_begunHere = false; // the new row in the owner's dataset is this editor's
    QList<QPair<QLineEdit*, QString>> m_pendingBindings;
};

} // namespace kvoro
