#pragma once

#include "tests/support/EditorTestKit.h"
#include "tests/support/JournalFixture.h"

#include <QTest>

#include <memory>

namespace kvoro::test {

// The session of the forwarding list and journal tests: a fresh database per test function with
// the fixture that writes their rows, and the dialogs shown named when a test failed.
class JournalTestKit : protected EditorTestKit
{
protected:
    [[nodiscard]] bool startJournalSession()
    {
        if (!startSession())
            return false;
        m_fixture = std::make_unique<JournalFixture>(db());
        m_dialogs->clear();
        return true;
    }
    void endJournalSession()
    {
        if (QTest::currentTestFailed() && m_dialogs) {
            for (const ShownDialog& d : m_dialogs->shown())
                qWarning("shown: %s | %s", qPrintable(d.message), qPrintable(d.detail));
        }
        m_fixture.reset();
        endSession();
    }
    JournalFixture& fx() { return *m_fixture; }

private:
    std::unique_ptr<JournalFixture> m_fixture;
};

} // namespace kvoro::test
