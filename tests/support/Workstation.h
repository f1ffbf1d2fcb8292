#pragma once

#include "framework/db/FbClient.h"
#include "framework/forms/EditorForm.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace kvoro::test {

// One workstation of the client: its own attachment (to a server of the test's own, say) and its
// own settings folder. The editors made while it is installed read and write through its
// attachment, so that two of them in one test work as two computers would.
class Workstation : public FormHost
{
public:
    // `folder` holds the workstation's kvoro.ini and user settings; it must exist.
    Workstation(const FbConnectParams& params, const QString& folder);
    Q_DISABLE_COPY_MOVE(Workstation)

    FbDatabase* database() override { return &m_db; }
    bool isConnected() const override { return m_db.isConnected(); }
    IniFile* globalIni() override { return &m_ini; }
    UserSettingsFolder userSettings() const override;
    bool option(const QString&) const override { return false; }
    void setOption(const QString&, bool) override {}
    bool loadAllRecords() const override { return true; }
    void addRunningWindow(QWidget*) override {}
    qint64 hostHandle() const override { return 0; }

    FbDatabase& db() { return m_db; }

    // Runs `work` as this workstation (editors read their settings and connection from it).
    template <typename Work>
    auto as(Work work)
    {
        FormHost* previous = FormHost::instance();
        FormHost::setInstance(this);
        auto result = work();
        FormHost::setInstance(previous);
        return result;
    }

    // An editor of this workstation, shown; `prepare` sets before the showing what the editor's
    // list would (its message, say).
    template <typename Editor>
    Editor* open(EditMode mode, qint64 id = -1, const std::function<void(Editor*)>& prepare = {})
    {
        return as([mode, id, &prepare] {
            auto* editor = new Editor;
            if (prepare)
                prepare(editor);
            editor->TypEditace = mode;
            if (mode == EditMode::Edit)
                editor->idRecord = id;
            editor->show();
            QCoreApplication::processEvents();
            return editor;
        });
    }

private:
    FbDatabase m_db;
    IniFile m_ini;
    QString m_folder;
};

} // namespace kvoro::test
