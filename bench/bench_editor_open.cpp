// Opening new editors of one relation in a row, as a user pressing "Nový záznam" again and again
// does: the time per editor against one raw select of the relation's row through the client
// library, measured in the same run. After the first editor nothing reads the relation's
// metadata again.

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace kvoro;

namespace {
constexpr int kEditors = 200;
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LoggedInClient client;
    if (!client.loggedIn())
        return 1;
    FbDatabase& db = client.database();
    db.executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'Dálnice')"));

    auto raw = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement statement(&db, &tx);
        statement.prepare(QStringLiteral("select * from DOP_KODY_POPLATKU where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), 1);
        auto cursor = statement.openCursor();
        while (cursor->fetchNext()) {}
        cursor->close();
        tx.commit();
    };
    int opened = 0;
    auto editors = [&] {
        for (int i = 0; i < kEditors; ++i) {
            auto* editor = new TdKodyPoplatkuEditForm;
            editor->TypEditace = EditMode::New;
            editor->show();
            QCoreApplication::processEvents();
            if (editor->IBDataEdit()->state() == TMyIBDataSet::State::Insert)
                ++opened;
            editor->Zmeneno = false;
            editor->close();
            delete editor;
        }
    };
    raw();
    const std::vector<double> ms = bench::timeAlternating(3, {raw, editors});
    const double perEditor = ms[1] / kEditors;
    auto& out = bench::out();
    out << "editors opened: " << opened << " of " << 3 * kEditors << Qt::endl;
    out << "raw select: " << QString::number(ms[0], 'f', 3) << " ms, new editor: " << QString::number(perEditor, 'f', 3) << " ms"
        << Qt::endl;
    out << "ratio editor/raw select: " << QString::number(perEditor / ms[0], 'f', 1) << Qt::endl;
    const bool ok = opened == 3 * kEditors;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
