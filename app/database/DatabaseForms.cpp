#include "app/database/DatabaseForms.h"

#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/database/TaBackupRestoreDBFrm.h"
#include "app/database/TaDBCreateForm.h"
#include "app/database/TaUpdateDBForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/dialogs/GuiDialogService.h"

#include <QApplication>
#include <QPointer>

namespace kvoro {

namespace {

// Modal windows go over whatever modal window asked for them (the database list, the login).
QWidget* modalParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return TaMainForm::instance();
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

bool runUpdateWizard(const QVariant& version)
{
    TaMainForm* mainForm = TaMainForm::instance();
    if (!mainForm)
        return false;
    TDMMain& dataModule = mainForm->dataModule();
    int oldVersion = 0;
    if (isNumber(version)) {
        oldVersion = version.toInt();
    } else {
        QString error;
        const std::optional<int> read = dataModule.readDatabaseVersion(&error);
        if (!read) {
            Chyba(QStringLiteral("Nelze zjistit verzi databáze."), error);
            return false;
        }
        oldVersion = *read;
    }
    UpdateContext context;
    context.oldDatabase = dataModule.database();
    context.login = mainForm->loginValues();
    context.ini = &mainForm->ini();
    context.programFolder = programFolder();
    context.connect = [mainForm](const LoginValues& values, QString* error) { return mainForm->connectWith(values, error); };
    TaUpdateDBForm wizard(oldVersion, std::move(context), modalParent());
    ArrowWhileBusy arrow; // reached from a login, which wears the hourglass
    wizard.exec();
    return true;
}

void registerDatabaseForms()
{
    FormRegistry::registerOpener(QStringLiteral("TaDBCreateForm"), [](const FormRequest&) -> QObject* {
        TaMainForm* mainForm = TaMainForm::instance();
        if (!mainForm)
            return nullptr;
        TaDBCreateForm form(mainForm->ini(), programFolder(), modalParent());
        form.exec();
        return nullptr; // gone by now
    });
    FormRegistry::registerOpener(QStringLiteral("TaBackupRestoreDBFrm"), [](const FormRequest& request) -> QObject* {
        TaMainForm* mainForm = TaMainForm::instance();
        if (!mainForm)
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
        open = new TaBackupRestoreDBFrm(kind, mainForm->ini(), mainForm->loginValues());
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->show();
        return open.data();
    });
    FormRegistry::registerOpener(QStringLiteral("TaUpdateDBForm"), [](const FormRequest& request) -> QObject* {
        runUpdateWizard(request.argument);
        return nullptr; // modal: gone by now
    });
}

} // namespace kvoro
