// Program entry: the main window strip, its data module and the message loop.

#include "app/TaMainForm.h"
#include "framework/dialogs/GuiDialogService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvoro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvoro Dorudur"));
    kvoro::GuiDialogService dialogs;
    kvoro::DialogService::setInstance(&dialogs);
    kvoro::TaMainForm::SetDateFormat();
    int result = 0;
    {
        kvoro::TaMainForm mainForm(QApplication::arguments().mid(1));
        mainForm.show();
        result = QApplication::exec();
    }
    kvoro::DialogService::setInstance(nullptr);
    return result;
}
