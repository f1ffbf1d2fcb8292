/*
 * A line edit with a "..." button that opens a selection list. The list hands its choice back
 * through transferValue(), which goes through pick() just like a direct call. m_key holds the
 * picked key. m_setting tells the text handler that a pick is writing the text, so only typing and
 * setText() forget the key.
 */
#include "forwarding/FilterPickEdit.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormOpeners.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

FilterPickEdit::FilterPickEdit(const QString& objectName, const QString& list, QWidget* parent) : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("Panel") + objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit") + objectName);
    m_button = new QPushButton(QStringLiteral("..."), this);
    m_button->setObjectName(QStringLiteral("Btn") + objectName);
    m_button->setFixedWidth(24);
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    // The name written by pick() also fires textChanged; m_setting keeps that change from clearing
    // the key just set.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (!m_setting)
            m_key = QVariant();
    });
    connect(m_button, &QPushButton::clicked, this, [this] { openPicker(); });
}

QString FilterPickEdit::text() const
{
    // Trimmed, whereas key() is whatever was picked.
    return m_edit->text().trimmed();
}

void FilterPickEdit::setText(const QString& text)
{
    m_edit->setText(text);
    m_key = QVariant();
}

void FilterPickEdit::clear()
{
    setText(QString());
}

void FilterPickEdit::pick(const QVariant& key)
{
    m_setting = true;
    m_key = key;
    // Without a nameOf, the key itself is shown as the text.
    if (m_nameOf)
        m_edit->setText(m_nameOf(key));
    else
        m_edit->setText(key.toString());
    m_setting = false;
    // Emitted after m_setting is reset, so a handler that edits the text clears the key just as
    // typing would.
    emit picked(key);
}

TSabCiselnik* FilterPickEdit::openPicker()
{
    ListSelection selection;
    selection.target = this;
    // The condition is asked at every opening, so it can use the text typed so far; without one it
    // is empty.
    selection.condition = m_condition ? m_condition() : QString();
    TSabCiselnik* list = openListForSelection(m_list, selection);
    // When the list does not open, null is returned and no transfer field is set.
    if (list && !m_transferField.isEmpty())
        list->KlicovePrenosu = m_transferField;
    return list;
}

// The mark argument is not used.
void FilterPickEdit::transferValue(const QVariant& value, int)
{
    pick(value);
}

QString companyName(FbDatabase* database, const QVariant& id)
{
    // No database or a null key gives an empty name without a query. A failed read is shown and
    // also gives an empty name.
    if (!database || id.isNull())
        return {};
    try {
        return database->selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"), {{QStringLiteral("ID"), id}})
            .toString();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst název firmy."), errorText(e));
        return {};
    }
}

} // namespace kvoro
