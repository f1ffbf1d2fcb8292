#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QFormLayout;
class QPushButton;
class QWidget;

namespace kvoro {

class TMyIBDataSet;
class TSabEdit;

// The look-ups of an editor's record that offer vehicles, drivers and the like: a combo over the
// active rows plus the record's own, and the "..." button that opens their list as a picker.
// Each select names the record's fields as parameters (":ID_RIDICI"; ":ID" is the record's key),
// so that a retired vehicle or a driver who left stays shown on the records that have them. The
// editor reads them again whenever its record opens (reopenAll).
class RecordLookups : public QObject
{
    Q_OBJECT
public:
    explicit RecordLookups(TSabEdit* editor);

    // A look-up; `failure` is shown when it cannot be read.
    TMyIBDataSet* add(const QString& name, const QString& select, const QString& failure);
    // A combo over a look-up storing its ID in `field`, in a row of `form` with the button that
    // opens the registered list `listClass` as a picker for the field, limited by `listCondition`.
    // The combo is named "cb" + field and the button "Btn" + field unless names are given.
    QComboBox* addCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display,
                        const QString& listClass, const QString& listCondition = {}, const QString& comboName = {},
                        const QString& buttonName = {});
    // The same with the list's condition asked when the button is pressed, for a condition that
    // follows the record or the current company.
    QComboBox* addComboWithCondition(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                     const QString& display, const QString& listClass, const std::function<QString()>& listCondition,
                                     const QString& comboName = {}, const QString& buttonName = {});
    // The button beside a combo made by addCombo.
    static QPushButton* buttonOf(QWidget* combo);

    // Reads a look-up again with the record's current values; false after a shown failure.
    bool reopen(TMyIBDataSet* lookup);
    // Reads `lookup` with the values of `record` as its parameters (none while it is not open);
    // false after showing `failure`, the editor staying usable without the choice.
    static bool readFor(TMyIBDataSet* lookup, const TMyIBDataSet* record, const QString& failure);
    // The same with each parameter's value asked of `parameter`.
    static bool readWith(TMyIBDataSet* lookup, const std::function<QVariant(const QString&)>& parameter,
                         const QString& failure);
    void reopenAll();
    // Opens a registered list as a picker that writes the picked key into `field` of the record.
    void pick(const QString& listClass, const QString& field, const QString& condition = {});

private:
    struct Lookup
    {
        TMyIBDataSet* data;
        QString failure;
    };

    TSabEdit* m_editor;
    std::vector<Lookup> m_lookups;
};

} // namespace kvoro
