#pragma once

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace kvoro::test {

// A program folder of its own for one test: KVORO_HOME points at it while the object lives.
class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};

// Path of the empty database backup that the build made.
QString shippedBackup();

// A fresh database in `folder`, restored from the shipped backup. The backup is restored once per
// process through the embedded engine; later calls copy that file.
QString freshDatabase(const QString& folder, const QString& fileName = QStringLiteral("Kvoro.fdb"));

// Embedded attachment parameters for a local file.
FbConnectParams embeddedParams(const QString& path, const QString& user = QStringLiteral("SYSDBA"));

// Installs itself as the dialog service for its lifetime: tests queue answers and read what
// was shown.
class TestDialogs : public RecordingDialogService
{
public:
    TestDialogs();
    ~TestDialogs() override;
    bool showed(const QString& messageStart) const;
};

} // namespace kvoro::test

// The main of GUI tests: real windows, offscreen unless a platform was chosen explicitly.
#define KVORO_GUI_TEST_MAIN(TestClass)                                                                                                     \
    int main(int argc, char* argv[])                                                                                                       \
    {                                                                                                                                      \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                                                \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                                       \
        QApplication app(argc, argv);                                                                                                      \
        TestClass test;                                                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                                         \
        return QTest::qExec(&test, argc, argv);                                                                                            \
    }

namespace kvoro::test {
// Types text into a widget key by key, Czech letters included (QTest::keyClicks only takes
// ASCII).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace kvoro::test
