/*
 * Implements the kit's session lifetime, database reads and writes, and simulated user input on
 * editor controls. startSession ends any running session before it creates a main-window session
 * with recorded dialogs. It keeps a raw pointer to that session's dialogs, which endSession clears
 * right after the session is destroyed.
 */
#include "tests/support/EditorTestKit.h"

#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

#include <QComboBox>
#include <QDebug>
#include <QTest>

namespace kvoro::test {

EditorTestKit::EditorTestKit() = default;
EditorTestKit::~EditorTestKit() = default;

bool EditorTestKit::startSession(const LoginValues& login)
{
    // The windows of the previous session close before the next main window logs in.
    endSession();
    m_session = std::make_unique<MainWindowSession>(MainWindowSession::Dialogs::Recorded, login);
    m_dialogs = m_session->dialogs();
    return m_session->isConnected();
}

void reportShownOnFailure(const TestDialogs* dialogs)
{
    // Stays silent on passing tests and when no session was started.
    if (!QTest::currentTestFailed() || !dialogs)
        return;
    for (const ShownDialog& d : dialogs->shown())
        qWarning("shown: %s | %s", qPrintable(d.message), qPrintable(d.detail));
}

void EditorTestKit::endSession()
{
    // Reports before the reset, while the recorded dialogs still exist.
    reportShownOnFailure(m_dialogs);
    m_session.reset();
    m_dialogs = nullptr;
}

QVariant EditorTestKit::stored(const QString& sql) const
{
    return db().selectValue(sql);
}

void EditorTestKit::exec(const QString& sql) const
{
    db().executeImmediate(sql);
}

qint64 EditorTestKit::lastId(const QString& relation) const
{
    // An empty relation gives a null max, which toLongLong turns into 0.
    return stored(QStringLiteral("select max(ID) from ") + relation).toLongLong();
}

QString EditorTestKit::lastMessage() const
{
    return m_dialogs->messages().isEmpty() ? QString() : m_dialogs->messages().constLast();
}

void EditorTestKit::choose(QComboBox* box, const QVariant& key)
{
    const int index = box->findData(key);
    // On failure QVERIFY2 returns from this function, so the index is never set to -1, but the
    // caller goes on.
    QVERIFY2(index >= 0, qPrintable(box->objectName()));
    box->setCurrentIndex(index);
}

void EditorTestKit::type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Typing sends no Return and the focus stays, so editingFinished is emitted here as leaving
    // the field would.
    Q_EMIT edit->editingFinished();
}

double EditorTestKit::num(const QVariant& value)
{
    const auto decimal = toDecimal(value);
    // When toDecimal yields no decimal, plain conversion is used and null becomes 0.0.
    return decimal ? decimal->toDouble() : value.toDouble();
}

bool EditorTestKit::listHas(TMyIBDataSet* rows, qint64 id)
{
    // Rows not yet fetched would otherwise be missed by the search.
    rows->fetchAll();
    const int key = rows->fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < rows->recordCount(); ++row) {
        if (rows->valueAt(row, key).toLongLong() == id)
            return true;
    }
    return false;
}

void EditorTestKit::warnMissing(const QString& name)
{
    qWarning() << "no control" << name;
}

} // namespace kvoro::test
