#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QFormLayout;

namespace kvoro {

class TMyIBDataSet;
class TSabEdit;

// The look-ups of a document editor (currencies, states, series, users...) and the combos over
// them. The look-ups are read again whenever the record opens or a code list changes, with the
// record's fields as their parameters; a combo is bound only once its look-up has been read, when
// the editor first shows.
class EditorLookups
{
    Q_DISABLE_COPY_MOVE(EditorLookups)
public:
    explicit EditorLookups(TSabEdit& editor) : m_editor(editor) {}

    // A look-up owned by the editor; `failure` is shown when it cannot be read.
    TMyIBDataSet* add(const char* name, const QString& select, const QString& failure);
    // A combo named "cb" + field in a labelled row of `form`, storing the look-up's ID in `field`.
    QComboBox* combo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display);
    // Binds `box` to `field` over the look-up once the look-ups are read.
    void bindWhenRead(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& display);
    void bindPending();
    // Reads every look-up again with the record's current values; false after a shown failure
    // (the editor stays open without that choice).
    bool reopenAll();

private:
    struct Lookup
    {
        TMyIBDataSet* data;
        QString failure;
    };
    struct PendingCombo
    {
        QComboBox* box;
        QString field;
        TMyIBDataSet* lookup;
        QString display;
    };

    TSabEdit& m_editor;
    QList<Lookup> m_lookups;
    QList<PendingCombo> m_pendingCombos;
};

} // namespace kvoro
