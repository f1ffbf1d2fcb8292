#include "framework/forms/TSabDetailEdit.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/DataRoutines.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TSabDetailEdit::TSabDetailEdit(QWidget* parent) : TSabForm(parent)
{
    makeToolWindowUnlessListed();
    // It edits the owner's current row: while it is open the owner must not move to another.
    if (parent)
        setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_form = new QFormLayout(m_panel);
    layout->addWidget(m_panel, 1);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PanelTlacitka"));
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    auto add = [buttons, row](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, buttons);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_btnZapsat = add(QStringLiteral("Zapsat"), QStringLiteral("BtnZapsat"));
    QPushButton* further = add(QStringLiteral("a další..."), QStringLiteral("BtnZapsatDalsi"));
    QPushButton* cancel = add(QStringLiteral("Storno"), QStringLiteral("BtnStorno"));
    layout->addWidget(buttons);
    connect(m_btnZapsat, &QPushButton::clicked, this, &TSabDetailEdit::zapsat);
    connect(further, &QPushButton::clicked, this, &TSabDetailEdit::zapsatDalsi);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void TSabDetailEdit::setDetailDataset(TMyIBDataSet* dataset)
{
    m_dataset = dataset;
    if (!m_binder && dataset) {
        m_binder = new FieldBinder(dataset, this);
        connect(m_binder, &FieldBinder::changed, this, [this] {
            if (!Otevirani)
                Zmeneno = true;
        });
        connect(dataset, &TMyIBDataSet::fieldChanged, this, [this] {
            if (!Otevirani && isVisible())
                Zmeneno = true;
        });
        for (const auto& [edit, field] : std::as_const(m_pendingBindings))
            m_binder->bind(edit, field);
        m_pendingBindings.clear();
    }
}

QLineEdit* TSabDetailEdit::addText(const QString& field, const QString& label)
{
    auto* edit = new QLineEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    auto* caption = new QLabel(label, m_panel);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    m_form->addRow(caption, edit);
    if (m_binder)
        m_binder->bind(edit, field);
    else
        m_pendingBindings.append({edit, field});
    return edit;
}

bool TSabDetailEdit::FormShow()
{
    Otevirani = true;
    DialogService& dialogs = DialogService::instance();
    if (TypEditace == 0) {
        dialogs.warning(QStringLiteral("Nebyl zadán TypEditace. Kontaktujte výrobce programu."));
        TypEditace = 1;
    }
    if (TypEditace == 1) {
        if (GeneratorID.isEmpty()) {
            dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán GeneratorID. Kontaktujte výrobce programu."));
            return false;
        }
    }
    if (!m_dataset) {
        dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán dataset. Kontaktujte výrobce programu."));
        return false;
    }
    FbDatabase* database = m_dataset->database();
    if (!requireConnectedDatabase(database))
        return false;
    if (TypEditace == 1) {
        m_drawnKey = ZjistiGEN_ID(*database, GeneratorID, 1);
        if (m_drawnKey.toLongLong() < 0)
            return false; // reported: no row without a key
        m_begunHere = false;
        try {
            m_dataset->append(); // posts a row the owner had pending: that may be refused
            m_begunHere = true;
            if (m_dataset->hasField(QStringLiteral("ID")) && m_dataset->value(QStringLiteral("ID")).isNull())
                m_dataset->setValue(QStringLiteral("ID"), m_drawnKey);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Záznam nelze založit."), errorText(e));
            return false;
        }
    } else {
        m_ownerWasEditing = m_dataset->isEditing();
    }
    if (m_binder)
        m_binder->load();
    Otevirani = false;
    Zmeneno = false;
    return true;
}

bool TSabDetailEdit::Ulozit()
{
    if (!m_dataset)
        return false;
    if (m_dataset->state() != TMyIBDataSet::State::Edit && m_dataset->state() != TMyIBDataSet::State::Insert)
        return true;
    if (m_binder)
        m_binder->commit();
    QString message;
    if (QWidget* bad = m_binder ? m_binder->validate(&message) : nullptr) {
        DialogService::instance().information(message);
        bad->setFocus();
        return false;
    }
    try {
        m_dataset->post();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze uložit"), e.text());
        return false;
    }
    return true;
}

bool TSabDetailEdit::zapsat()
{
    if (!Ulozit())
        return false;
    Zmeneno = false;
    close();
    return true;
}

bool TSabDetailEdit::zapsatDalsi()
{
    if (!Ulozit())
        return false;
    Zmeneno = false;
    // The row is stored either way; without a fresh one there is nothing left to edit here.
    if (!FormShow())
        close();
    return true;
}

void TSabDetailEdit::closeEvent(QCloseEvent* event)
{
    if (Zmeneno) {
        const int answer = PotvrzeniNaUlozeni();
        if (answer == BtnCancel || (answer == BtnYes && !Ulozit())) {
            event->ignore();
            return;
        }
        Zmeneno = false;
    }
    // A row begun here is dropped unsaved; an edit the owner began stays the owner's.
    if (m_dataset && (TypEditace == 1 ? m_begunHere : !m_ownerWasEditing))
        m_dataset->cancel();
    m_begunHere = false;
    TSabForm::closeEvent(event);
}

} // namespace kvoro
