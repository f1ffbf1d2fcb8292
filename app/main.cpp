// Start of the client: until the main window lands it opens the database of the program folder
// through the embedded engine and says what it found.

#include "framework/db/FbClient.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcessEnvironment>
#include <QVBoxLayout>
#include <QWidget>

using namespace kvoro;

namespace {

QString programFolder()
{
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

QString describeDatabase(const QString& path)
{
    try {
        FbDatabase database;
        FbConnectParams params;
        params.database = path;
        params.user = QStringLiteral("SYSDBA");
        database.connect(params);
        const QVariant version = database.selectValue(QStringLiteral("Select DATABASE_VERSION from ALL_VERSION_INFO where APPLICATION_NAME='Kvoro'"));
        return QStringLiteral("Databáze %1 je otevřena, verze %2.").arg(QDir::toNativeSeparators(path), version.toString());
    } catch (const FbError& e) {
        return QStringLiteral("Databázi %1 nelze otevřít:\n%2").arg(QDir::toNativeSeparators(path), e.text());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvoro"));
    const QStringList args = QApplication::arguments();
    const QString path = args.size() > 1 ? args.at(1) : QDir(programFolder()).filePath(QStringLiteral("Kvoro.fdb"));
    const QString text = describeDatabase(path);
    if (args.contains(QStringLiteral("--check"))) {
        QTextStream(stdout) << text << Qt::endl;
        return text.contains(QStringLiteral("nelze")) ? 1 : 0;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kvoro"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(text, &window);
    label->setAccessibleName(QStringLiteral("Stav databáze"));
    layout->addWidget(label);
    window.resize(520, 120);
    window.show();
    return app.exec();
}
