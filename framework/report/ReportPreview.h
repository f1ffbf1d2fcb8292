#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace kvoro {

class ReportBuild;
class ReportPageView;

// "Náhled tisku": shows the first page as soon as it is laid out and builds the rest page by
// page while the user reads; "Storno" stops the build and closes; "Tisk…" prints the whole report
// once it is built. A limit passed on the way
// stops the build with its reason in the status line.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    ReportPreview(std::unique_ptr<ReportBuild> build, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const ReportBuild& build() const { return *m_build; }
    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);
    // Stops the build; the pages built stay readable.
    void stopBuilding();
    bool isBuilding() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void buildNextPage();
    // The whole report, once built, to a printer the user picks.
    void printDocument();
    void updateStatus();

    std::unique_ptr<ReportBuild> m_build;
    ReportPageView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_storno = nullptr;
    QTimer* m_timer = nullptr;
    int m_page = 0;
    bool m_stopped = false;
};

} // namespace kvoro
