/*
 * Edits one firm-wide number of days in a small dialog. FirstShow reads SPLATNOST_FAKTUR from
 * SPOLECNE_PARAMETRY into the spin box. OK stores the value through the FAKT_SPLATNOST_UI
 * procedure in a transaction of its own and closes only if that worked; Cancel closes without
 * storing.
 */
#include "invoicing/TaFakturySplatnostForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvoro {

TaFakturySplatnostForm::TaFakturySplatnostForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaFakturySplatnostForm"));
    setWindowTitle(QStringLiteral("Přednastavená splatnost faktur"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Splatnost:"), this);
    m_days = new QSpinBox(this);
    m_days->setObjectName(QStringLiteral("SpinSplatnost"));
    // The spin box accepts 0 to 3650 days; a stored value outside that range is clamped by
    // QSpinBox when shown.
    m_days->setRange(0, 3650);
    m_days->setAccessibleName(label->text());
    label->setBuddy(m_days);
    row->addWidget(label);
    row->addWidget(m_days);
    row->addWidget(new QLabel(QStringLiteral("dní"), this));
    row->addStretch(1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Storno"), this);
    m_cancel->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The window stays open after a failed store, so the entered value is not lost.
        if (Ulozit())
            close();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(320, 110);
}

bool TaFakturySplatnostForm::FirstShow()
{
    FbDatabase* db = hostDatabase();
    // Without a connected database the dialog reports nothing here and FirstShow returns false.
    if (!requireConnectedDatabase(db))
        return false;
    try {
        // A null parameter becomes 0 through toInt; a database error is shown and FirstShow
        // returns false.
        m_days->setValue(db->selectValue(QStringLiteral("Select SPLATNOST_FAKTUR from SPOLECNE_PARAMETRY")).toInt());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst splatnost faktur."), e);
        return false;
    }
    // The whole number is selected, so typing replaces it at once.
    m_days->selectAll();
    return true;
}

bool TaFakturySplatnostForm::Ulozit()
{
    FbDatabase* db = hostDatabase();
    // Without a connected database nothing is stored and no message is shown.
    if (!db || !db->isConnected())
        return false;
    try {
        FbTransaction transaction(db);
        // The procedure call and the commit run in one transaction; any exception before the
        // commit goes to the catch below and returns false.
        transaction.start();
        FbStatement store(db, &transaction);
        store.prepare(QStringLiteral("Execute procedure FAKT_SPLATNOST_UI(:SPLATNOST)"));
        store.setParameter(QStringLiteral("SPLATNOST"), m_days->value());
        store.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze provést."), e);
        return false;
    }
    return true;
}

} // namespace kvoro
