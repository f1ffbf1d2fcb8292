#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace kvoro {

// Three-state check boxes store 'T', 'F' and "*" (grey).
QString checkStateToStr(Qt::CheckState state);
Qt::CheckState strToCheckState(const QString& value);

// Binds edit controls to fields of a dataset. Loading fills the controls from the current row;
// every change the user makes goes straight into the row (the dataset enters edit state) and is
// announced by changed(), which editors turn into their Zmeneno flag. Text that is not a valid
// value for its field stays in the control and is reported by validate().
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(TMyIBDataSet* dataset, QObject* parent = nullptr);

    TMyIBDataSet* dataset() const { return m_dataset; }

    // Text, number, date and time fields in a line edit (numbers and dates typed the Czech way).
    // Text reaches the row as it is typed; a number once the box is left; a date or time box
    // (ValueEdit) hands over its value once typing in it is done. Leaving a box by the keyboard
    // (Tab, Enter) with text that is no value says why and keeps the keyboard there.
    void bind(QLineEdit* edit, const QString& field);
    // A value a bound line edit shows and reads in a form of its own (hours as "h:mm"): the text
    // of a value, and the value of typed text (nullopt with the reason when unreadable).
    using ToText = std::function<QString(const QVariant& value)>;
    using FromText = std::function<std::optional<QVariant>(const QString& text, QString* reason)>;
    void setTextForm(QLineEdit* edit, ToText toText, FromText fromText);
    void bind(QPlainTextEdit* edit, const QString& field);
    // 'T'/'F' flags; a tristate box also stores "*".
    void bind(QCheckBox* box, const QString& field);
    // A look-up: the box lists `display` of the look-up rows and stores their `key`.
    void bind(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& key, const QString& display);

    // Dataset → controls, without announcing changes.
    void load();
    // The same for one control (its text form changed, say).
    void load(QWidget* control);
    // Controls → dataset for what did not reach it by typing: text a helper corrected in the
    // box, and check boxes never clicked (a flag is stored as 'T'/'F'/'*', never left empty).
    // Editors run it before they check and save.
    void commit();
    // From now until the next load() the controls write nothing into the rows: an editor that
    // closes has settled its row, and text its box hands over when it loses the keyboard on the
    // way out would land in whatever row is current then.
    void detach() { m_detached = true; }
    // The first control whose text is not a valid value, with the reason; null when all are.
    QWidget* validate(QString* message) const;

    QString fieldOf(const QWidget* control) const;
    QWidget* controlOf(const QString& field) const;
    QWidget* firstControl() const { return m_bindings.empty() ? nullptr : m_bindings.front().control.data(); }

    static QString valueToText(const DataField& field, const QVariant& value);
    // The name a control goes by in messages: its label without the colon.
    static QString labelOf(const QWidget* control);

signals:
    void changed(const QString& field);

private:
    struct Binding
    {
        QPointer<QWidget> control;
        QString field;
        QPointer<TMyIBDataSet> lookup;
        QString key;
        QString display;
        bool invalid = false;
        QString reason; // why the value was refused, when the field said
        ToText toText;
        FromText fromText;
    };
    QString textOf(const Binding& binding, const DataField& field, const QVariant& value) const;

    void write(Binding& binding, const QVariant& value);
    void applyText(Binding& binding, const QString& text);
    // The box's text, when it is not what the record holds (a helper rewrote it, say).
    void applyChangedText(Binding& binding);
    void refillLookups(const TMyIBDataSet* lookup);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadBinding(Binding& binding);
    void onFieldChanged(int row, int field);
    Binding* bindingOf(const QWidget* control);
    void fillLookup(Binding& binding);

    QPointer<TMyIBDataSet> m_dataset;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    QString m_writingField; // the field a control is writing: that control shows it already
    bool m_detached = false;
};

} // namespace kvoro
