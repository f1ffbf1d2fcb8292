#pragma once

#include "framework/forms/EditorForm.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>

class QComboBox;
class QWidget;

namespace kvoro {
class TMyIBDataSet;
}

namespace kvoro::test {

// What the tests that drive editors over the logged-in main window share: a session of its own
// for each test function, reads of what reached the database and the user's gestures on controls.
// A test class derives from it next to QObject and calls startSession() from init() and
// endSession() from cleanup().
class EditorTestKit
{
public:
    Q_DISABLE_COPY_MOVE(EditorTestKit)

protected:
    EditorTestKit();
    ~EditorTestKit();

    // Ends a running session, then logs in anew: into a fresh database unless `login` names
    // another. False when the login failed.
    [[nodiscard]] bool startSession(const LoginValues& login = {});
    // Closes every window still open and drops the database; after a failed test function the
    // messages the user was shown go to the log first (reportShownOnFailure).
    void endSession();

    FbDatabase& db() const { return m_session->database(); }
    QVariant stored(const QString& sql) const;
    void exec(const QString& sql) const;
    // The key drawn last for the relation.
    qint64 lastId(const QString& relation) const;
    // The last message the user was shown; empty when none.
    QString lastMessage() const;
    static void settle() { MainWindowSession::settle(); }

    // Shows an editor for a new record or for the record `id`, as its list opens it.
    template <typename Editor>
    static Editor* show(Editor* editor, EditMode mode = EditMode::New, qint64 id = -1)
    {
        editor->TypEditace = mode;
        if (mode == EditMode::Edit)
            editor->idRecord = id;
        editor->show();
        settle();
        return editor;
    }

    // The editor's control of that object name; a missing one is named in the log, so the test
    // that then fails on a null pointer says which.
    template <typename Widget = QLineEdit>
    static Widget* control(QWidget* editor, const QString& name)
    {
        auto* found = editor->findChild<Widget*>(name);
        if (!found)
            warnMissing(name);
        return found;
    }

    // Picks the entry of the key; fails the test when the box does not offer it.
    static void choose(QComboBox* box, const QVariant& key);
    // Replaces the text by typing it and leaves the field, as a user does.
    static void type(QLineEdit* edit, const QString& text);
    // Numeric columns come as exact decimals; 0 for null.
    static double num(const QVariant& value);
    // Whether the rows (all of them fetched first) hold the key.
    static bool listHas(TMyIBDataSet* rows, qint64 id);

    std::unique_ptr<MainWindowSession> m_session;
    TestDialogs* m_dialogs = nullptr;

private:
    static void warnMissing(const QString& name);
};

// After a failed test function: every message the user was shown, with its detail, to the log,
// so that a failure says what the windows told the user.
void reportShownOnFailure(const TestDialogs* dialogs);

} // namespace kvoro::test
