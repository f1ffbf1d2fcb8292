#include "framework/forms/FieldBinder.h"

#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"
#include "framework/routines/ValueEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace kvoro {

QString checkStateToStr(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return QStringLiteral("T");
    case Qt::Unchecked:
        return QStringLiteral("F");
    default:
        return QStringLiteral("*");
    }
}

Qt::CheckState strToCheckState(const QString& value)
{
    if (value == QLatin1String("T"))
        return Qt::Checked;
    if (value == QLatin1String("F"))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

QString FieldBinder::labelOf(const QWidget* control)
{
    QString label = control ? control->accessibleName().trimmed() : QString();
    while (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

FieldBinder::FieldBinder(TMyIBDataSet* dataset, QObject* parent) : QObject(parent), m_dataset(dataset)
{
    // A value set by code (a pick from a code list, a computed field) shows in its control and
    // counts as a change like typing does.
    if (dataset)
        connect(dataset, &TMyIBDataSet::fieldChanged, this, &FieldBinder::onFieldChanged);
}

void FieldBinder::onFieldChanged(int row, int field)
{
    if (m_loading || !m_dataset || row != m_dataset->recNo())
        return;
    const QString name = m_dataset->field(field).name;
    // The control being written shows the value already; a field that its change changed in
    // turn (a sum, a rate) is shown now, or its box would hand the old text back at the save.
    if (name.compare(m_writingField, Qt::CaseInsensitive) == 0)
        return;
    bool bound = false;
    m_loading = true;
    for (Binding& b : m_bindings) {
        if (b.control && b.field.compare(name, Qt::CaseInsensitive) == 0) {
            loadBinding(b);
            bound = true;
        }
    }
    m_loading = false;
    if (bound)
        emit changed(name);
}

QString FieldBinder::valueToText(const DataField& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (field.type == FbType::Numeric) {
        // Editing shows the exact value with a decimal comma, not the grouped display form.
        QString text = value.value<Decimal>().toString();
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (field.type == FbType::Double)
        return QString::number(value.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return displayText(field, value);
}

QString FieldBinder::textOf(const Binding& binding, const DataField& field, const QVariant& value) const
{
    return binding.toText ? binding.toText(value) : valueToText(field, value);
}

void FieldBinder::setTextForm(QLineEdit* edit, ToText toText, FromText fromText)
{
    if (Binding* b = bindingOf(edit)) {
        b->toText = std::move(toText);
        b->fromText = std::move(fromText);
        load(edit);
    }
}

void FieldBinder::load(QWidget* control)
{
    if (Binding* b = control ? bindingOf(control) : nullptr) {
        m_loading = true;
        loadBinding(*b);
        m_loading = false;
    }
}

FieldBinder::Binding* FieldBinder::bindingOf(const QWidget* control)
{
    for (Binding& b : m_bindings) {
        if (b.control == control)
            return &b;
    }
    return nullptr;
}

QString FieldBinder::fieldOf(const QWidget* control) const
{
    for (const Binding& b : m_bindings) {
        if (b.control == control)
            return b.field;
    }
    return {};
}

QWidget* FieldBinder::controlOf(const QString& field) const
{
    for (const Binding& b : m_bindings) {
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.control;
    }
    return nullptr;
}

void FieldBinder::write(Binding& binding, const QVariant& value)
{
    if (m_loading || m_detached || !m_dataset || !m_dataset->isOpen() || !m_dataset->hasField(binding.field))
        return;
    if (m_dataset->state() == TMyIBDataSet::State::Browse) {
        if (m_dataset->isEmpty())
            return;
        m_dataset->edit();
    }
    const QString outer = m_writingField;
    m_writingField = binding.field;
    try {
        // The field's rule answers at once, so the user learns of a refused value while typing.
        if (const DataField* f = m_dataset->findField(binding.field))
            f->checkedValue(value, labelOf(binding.control));
        m_dataset->setValue(binding.field, value);
    } catch (const FbError& e) {
        // The field refused the value: the control keeps what the user typed and validate()
        // names the reason before anything is saved.
        m_writingField = outer;
        binding.invalid = true;
        binding.reason = e.text();
        emit changed(binding.field);
        return;
    } catch (...) {
        m_writingField = outer;
        throw;
    }
    m_writingField = outer;
    binding.invalid = false;
    binding.reason.clear();
    emit changed(binding.field);
}

void FieldBinder::applyText(Binding& b, const QString& text)
{
    const DataField* f = m_dataset ? m_dataset->findField(b.field) : nullptr;
    if (!f)
        return;
    QVariant value;
    b.reason.clear();
    if (b.fromText) {
        const std::optional<QVariant> read = b.fromText(text, &b.reason);
        b.invalid = !read;
        if (read)
            value = *read;
    } else {
        b.invalid = !valueFromText(*f, text, value, &b.reason, labelOf(b.control));
    }
    if (!b.invalid)
        write(b, value);
    else if (!m_loading && !m_detached)
        emit changed(b.field);
}

void FieldBinder::applyChangedText(Binding& b)
{
    auto* edit = qobject_cast<QLineEdit*>(b.control);
    const DataField* f = edit && m_dataset && m_dataset->isOpen() ? m_dataset->findField(b.field) : nullptr;
    if (f && edit->text() != textOf(b, *f, m_dataset->value(b.field)))
        applyText(b, edit->text());
}

void FieldBinder::bind(QLineEdit* edit, const QString& field)
{
    m_bindings.push_back({edit, field, {}, {}, {}, false, {}, {}, {}});
    if (auto* typed = qobject_cast<ValueEdit*>(edit)) {
        // A date or a time box hands over the value once typing is done; the text in between
        // is its own business.
        connect(typed, &ValueEdit::valueChanged, this, [this, typed](const QVariant& value) {
            if (Binding* b = bindingOf(typed))
                write(*b, value);
        });
        return;
    }
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        // Text goes to the row as it is typed; a number waits until the box is left, so that
        // nothing that follows from it runs on half a number.
        Binding* b = bindingOf(edit);
        const DataField* f = b && m_dataset ? m_dataset->findField(b->field) : nullptr;
        if (b && (!f || f->isString() || b->fromText))
            applyText(*b, text);
        else if (b && !m_loading && !m_detached)
            emit changed(b->field);
    });
    // Typing finished: the number reaches the row before anything that follows the signal.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (Binding* b = bindingOf(edit); b && !m_detached)
            applyChangedText(*b);
    });
    // Helpers rewrite the text when typing is finished ("830" → "08:30") without an edit signal.
    // Queued: helpers connected after the binding have rewritten the text by then.
    connect(
        edit, &QLineEdit::editingFinished, this,
        [this, edit] {
            if (Binding* b = bindingOf(edit))
                applyChangedText(*b);
        },
        Qt::QueuedConnection);
    edit->installEventFilter(this);
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    Binding* b = edit && !qobject_cast<ValueEdit*>(edit) && !edit->isReadOnly() ? bindingOf(edit) : nullptr;
    if (!b || m_detached || (event->type() != QEvent::FocusOut && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    Qt::FocusReason reason = Qt::OtherFocusReason;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter =
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!enter)
            return QObject::eventFilter(watched, event);
    } else {
        reason = static_cast<QFocusEvent*>(event)->reason();
        // The keyboard going to a pop-up or to another window ends no typing.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return QObject::eventFilter(watched, event);
    }
    // The number typed reaches the row when the box is left, before whatever the leaving does
    // (a save by Ctrl+Enter reads the row at once).
    applyChangedText(*b);
    if (!b->invalid)
        return QObject::eventFilter(watched, event);
    // Left by the keyboard with text that is no number: the box says so and keeps the
    // keyboard, as date boxes do. The mouse may go elsewhere; the editor's check names it.
    const QString why = b->reason;
    QPointer<QLineEdit> box(edit);
    if (event->type() == QEvent::KeyPress) {
        refuseTyping(box, why);
        return true;
    }
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // Once the focus has settled, so that it can come back.
        QMetaObject::invokeMethod(
            this,
            [this, box, why] {
                Binding* again = box ? bindingOf(box) : nullptr;
                if (again && again->invalid)
                    refuseTyping(box, why);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& field)
{
    m_bindings.push_back({edit, field, {}, {}, {}, false, {}, {}, {}});
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (Binding* b = bindingOf(edit))
            write(*b, edit->toPlainText());
    });
}

void FieldBinder::bind(QCheckBox* box, const QString& field)
{
    m_bindings.push_back({box, field, {}, {}, {}, false, {}, {}, {}});
    connect(box, &QCheckBox::stateChanged, this, [this, box](int state) {
        if (Binding* b = bindingOf(box))
            write(*b, checkStateToStr(Qt::CheckState(state)));
    });
}

void FieldBinder::bind(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& key, const QString& display)
{
    m_bindings.push_back({box, field, lookup, key, display, false, {}, {}, {}});
    connect(box, &QComboBox::currentIndexChanged, this, [this, box](int index) {
        if (Binding* b = bindingOf(box))
            write(*b, index < 0 ? QVariant() : box->itemData(index));
    });
    // Editors open their look-ups after the record, and shared look-ups are re-read on their
    // change messages: the box follows either way.
    if (lookup) {
        connect(lookup, &TMyIBDataSet::opened, this, [this, lookup] { refillLookups(lookup); });
        connect(lookup, &TMyIBDataSet::modelReset, this, [this, lookup] { refillLookups(lookup); });
    }
}

void FieldBinder::refillLookups(const TMyIBDataSet* lookup)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    for (Binding& b : m_bindings) {
        if (b.lookup == lookup)
            loadBinding(b);
    }
    m_loading = wasLoading;
}

void FieldBinder::commit()
{
    if (!m_dataset || !m_dataset->isOpen())
        return;
    for (Binding& b : m_bindings) {
        if (!b.control || !m_dataset->findField(b.field))
            continue;
        if (auto* typed = qobject_cast<ValueEdit*>(b.control)) {
            // Text still being typed when the editor saves (Ctrl+Enter in the box).
            b.invalid = !typed->take();
            b.reason = b.invalid ? typed->refusal() : QString();
        } else if (qobject_cast<QLineEdit*>(b.control)) {
            applyChangedText(b);
        } else if (auto* check = qobject_cast<QCheckBox*>(b.control)) {
            const QString flag = checkStateToStr(check->checkState());
            if (m_dataset->value(b.field).toString() != flag)
                write(b, flag);
        }
    }
}

void FieldBinder::fillLookup(Binding& binding)
{
    auto* box = qobject_cast<QComboBox*>(binding.control);
    if (!box || !binding.lookup)
        return;
    box->clear();
    TMyIBDataSet& lookup = *binding.lookup;
    if (!lookup.isOpen())
        return;
    lookup.fetchAll();
    const int keyIndex = lookup.fieldIndex(binding.key);
    const int displayIndex = lookup.fieldIndex(binding.display);
    for (int row = 0; row < lookup.recordCount(); ++row)
        box->addItem(lookup.valueAt(row, displayIndex).toString(), lookup.valueAt(row, keyIndex));
}

void FieldBinder::load()
{
    m_detached = false;
    m_loading = true;
    for (Binding& b : m_bindings)
        loadBinding(b);
    m_loading = false;
}

void FieldBinder::loadBinding(Binding& b)
{
    b.invalid = false;
    b.reason.clear();
    if (!b.control || !m_dataset)
        return;
    const DataField* f = m_dataset->findField(b.field);
    const QVariant value = (f && m_dataset->isOpen()) ? m_dataset->value(b.field) : QVariant();
    if (auto* typed = qobject_cast<ValueEdit*>(b.control)) {
        typed->setValue(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.control)) {
        edit->setText(f ? textOf(b, *f, value) : QString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.control)) {
        memo->setPlainText(value.toString());
    } else if (auto* check = qobject_cast<QCheckBox*>(b.control)) {
        const Qt::CheckState state = strToCheckState(value.toString());
        check->setCheckState(!check->isTristate() && state == Qt::PartiallyChecked ? Qt::Unchecked : state);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
        fillLookup(b);
        combo->setCurrentIndex(value.isNull() ? -1 : combo->findData(value));
    }
}

QWidget* FieldBinder::validate(QString* message) const
{
    for (const Binding& b : m_bindings) {
        if (auto* typed = qobject_cast<ValueEdit*>(b.control); typed && !typed->isAcceptable()) {
            if (message)
                *message = typed->refusal();
            return typed;
        }
        if (b.invalid && b.control) {
            if (message && !b.reason.isEmpty()) {
                *message = b.reason;
            } else if (message) {
                const DataField* f = m_dataset ? m_dataset->findField(b.field) : nullptr;
                *message = QStringLiteral("Hodnota \"%1\" není platná")
                               .arg(qobject_cast<QLineEdit*>(b.control) ? qobject_cast<QLineEdit*>(b.control)->text() : QString());
                if (f && f->isString() && f->size > 0)
                    *message += QStringLiteral(" (nejvýše %1 znaků)").arg(f->size);
                *message += QLatin1Char('.');
            }
            return b.control;
        }
    }
    return nullptr;
}

} // namespace kvoro
