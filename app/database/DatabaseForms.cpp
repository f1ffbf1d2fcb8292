#include "app/database/DatabaseForms.h"

#include "app/database/DatabaseHost.h"
#include "app/database/TaBackupRestoreDBFrm.h"
#include "app/database/TaDBCreateForm.h"
#include "app/database/TaUpdateDBForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/dialogs/GuiDialogService.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

namespace kvoro {

namespace {

// Modal windows go over whatever modal window asked for them (the database list, the login).
QWidget* modalParent(DatabaseHost& host)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return host.mainWindow();
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

bool runUpdateWizard(DatabaseHost& host, const QVariant& version)
{
    if (!host.mainWindow())
        return false;
    int oldVersion = 0;
    if (isNumber(version)) {
        oldVersion = version.toInt();
    } else {
        QString error;
        const std::optional<int> read = host.readDatabaseVersion(&error);
        if (!read) {
            Chyba(QStringLiteral("Nelze zjistit verzi databáze."), error);
            return false;
        }
        oldVersion = *read;
    }
    UpdateContext context;
    context.oldDatabase = host.database();
    context.login = host.loginValues();
    context.ini = &host.ini();
    context.programFolder = host.programFolder();
    context.connect = [&host](const LoginValues& values, QString* error) { return host.connectWith(values, error); };
    TaUpdateDBForm wizard(oldVersion, std::move(context), modalParent(host));
    ArrowWhileBusy arrow; // reached from a login, which wears the hourglass
    wizard.exec();
    return true;
}

void registerDatabaseForms(DatabaseHost& host)
{
    FormRegistry::registerOpener(QStringLiteral("TaDBCreateForm"), [&host](const FormRequest&) -> QObject* {
        if (!host.mainWindow())
            return nullptr;
        TaDBCreateForm form(host.ini(), host.programFolder(), modalParent(host));
        form.exec();
        return nullptr; // gone by now
    });
    FormRegistry::registerOpener(QStringLiteral("TaBackupRestoreDBFrm"), [&host](const FormRequest& request) -> QObject* {
        if (!host.mainWindow())
            return nullptr;
        // One window for both: a backup and a restore must not run side by side, and the one
        // closing last would otherwise decide the remembered backup file.
        static QPointer<TaBackupRestoreDBFrm> open;
        const auto kind = request.argument.toInt() == 1 ? TaBackupRestoreDBFrm::Kind::Restore : TaBackupRestoreDBFrm::Kind::Backup;
        // An idle window of the other kind gives way; a running one is only brought forward.
        if (open && !open->isBusy() && open->kind() != kind) {
            open->close(); // remembers its file; deleted later
            open = nullptr;
        }
        if (open) {
            open->showNormal();
            open->raise();
            open->activateWindow();
            return open.data();
        }
        open = new TaBackupRestoreDBFrm(kind, host.ini(), host.loginValues());
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->show();
        return open.data();
    });
    FormRegistry::registerOpener(QStringLiteral("TaUpdateDBForm"), [&host](const FormRequest& request) -> QObject* {
        runUpdateWizard(host, request.argument);
        return nullptr; // modal: gone by now
    });
}

} // namespace kvoro
