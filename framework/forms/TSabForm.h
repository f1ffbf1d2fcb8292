#pragma once

#include <QWidget>

class QAction;

namespace kvoro {

class FbDatabase;

// The root of every template window: an independent top-level window that remembers its
// position, appears on the toolbar of running windows, receives the program's broadcasts,
// closes on Esc and opens the code list of the focused field on the Ciselnik hot key.
class TSabForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSabForm(QWidget* parent = nullptr);
    ~TSabForm() override;

    // The window's handle in broadcasts (LParam of change messages).
    qint64 handle() const { return m_handle; }
    int iconIndex() const { return m_iconIndex; }
    void setIconIndex(int index) { m_iconIndex = index; }

    QAction* actionClose() const { return m_actionClose; }
    QAction* actionCiselnik() const { return m_actionCiselnik; }

    // Re-reads the hot keys; subclasses add their own actions.
    virtual void HotKeysActivate();

protected:
    // Runs once, when the window is first shown (after its position is restored); false closes
    // the window again, for a form that could not open its data.
    virtual bool FirstShow() { return true; }
    bool shownOnce() const { return m_shownOnce; }
    // The user's own size and position were restored at the first show; else the window opens
    // at the size its class chose.
    bool placementRestored() const { return m_placementRestored; }

    // An editor can only open over a connected database: otherwise it warns and tells every
    // window that the connection is gone; false then.
    static bool requireConnectedDatabase(FbDatabase* database);
    // Editors: a tool window unless the user wants every window in the taskbar.
    void makeToolWindowUnlessListed();

    // A broadcast reached the window (DATABASE_CONNECT, change messages …).
    virtual void handleMessage(int message, qint64 wParam, qint64 lParam);
    // Esc: closes the window unless the subclass has something to cancel first.
    virtual void escapePressed();

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openCodeListOfFocus();

    qint64 m_handle = 0;
    int m_iconIndex = 33;
    bool m_shownOnce = false;
    bool m_placementRestored = false;
    QAction* m_actionClose;
    QAction* m_actionCiselnik;
};

// A control whose code list opens on the Ciselnik hot key: edit boxes with a button set this
// property to the button, and grids can name a slot. The hot key "clicks" it.
inline constexpr const char* kCodeListButtonProperty = "kvoroCodeListButton";

} // namespace kvoro
