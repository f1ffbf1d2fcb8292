#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QSplitter;
class QTimer;
class QWidget;

namespace kvoro {

class TSabCiselnik;

// The detail panels of a list window: docked below its grid, each switched on and off by a check
// button of the toolbar, showing something of the focused row. A panel is re-read 300 ms after
// the focused row last changed (each panel on its own timer, so a quick run of row changes reads
// it once); with automatic refresh off its content is hidden until the next refresh, and the
// space bar refreshes every panel at once. Which panels are shown, their heights and the
// automatic refresh are kept in the list's settings file under `section`, except for a list
// hosted in another window, which starts with refresh on and no panels and stores nothing.
class DetailPanels : public QObject
{
    Q_OBJECT
public:
    struct Panel
    {
        QString key; // "Zbozi": settings "Zobr_Zbozi" and "ZboziVyska"
        QString caption; // " Zboží (detail zásilky)"
        QString buttonText; // "Zobrazit detail Zboží"
        QString failure; // shown when the content cannot be made or read
        std::function<QWidget*(QWidget* panel)> create; // the content, made when the panel is shown
        std::function<void(QWidget* content)> refresh; // re-reads it for the focused row
        std::function<void(QWidget* content)> release; // before the content is freed (may be empty)
        bool enabled = true; // false: the button is there but grey (a panel not available yet)
        QString disabledReason;
    };

    DetailPanels(TSabCiselnik* owner, const QString& section);
    ~DetailPanels() override;

    int add(const Panel& panel);
    // After the panels are added: the toolbar buttons, "Automatické načítání detailů při změně
    // řádku" and the stored choices (not for a hosted list).
    void finish();

    bool isShown(int panel) const;
    void setShown(int panel, bool shown);
    QWidget* content(int panel) const;
    QWidget* panelWidget(int panel) const;
    QAction* button(int panel) const;
    QAction* autoRefreshAction() const { return m_autoRefresh; }
    bool autoRefresh() const;
    void setAutoRefresh(bool on);
    int count() const { return int(m_panels.size()); }

    // The focused row changed: the timers restart, or without automatic refresh the contents hide.
    void rowChanged();
    // Every shown panel at once (space bar, change messages of related records).
    void refreshAll();
    void refresh(int panel);
    // Restarts the panel's timer (after the list re-read its rows).
    void restartTimer(int panel);
    bool timerActive(int panel) const;
    // The height a panel is given: the stored height, at least 100, and half the grid's height
    // when the grid would otherwise get too small.
    static int panelHeight(int stored, int gridHeight, int gridMinimum);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State
    {
        Panel spec;
        QAction* button = nullptr;
        QTimer* timer = nullptr;
        QPointer<QWidget> dock;
        QPointer<QWidget> content;
        int height = 150;
    };
    QString settingsFile() const;
    bool hosted() const;
    void ensureSplitter();
    void store();

    TSabCiselnik* m_owner;
    QString m_section;
    std::vector<State> m_panels;
    QSplitter* m_splitter = nullptr;
    QAction* m_autoRefresh = nullptr;
    bool m_finished = false;
};

} // namespace kvoro
