#pragma once

#include <QChartView>
#include <QList>
#include <QPair>

#include <functional>

class QAction;
class QPrinter;

namespace kvoro {

// A bar chart of one value per label, drawn as the analyses want it: red flat bars, no legend,
// labels under the axis turned upright. Its pop-up menu saves it to an SVG or PNG file (by the
// name's suffix), copies it to the clipboard as an image, or prints it.
class BarChartView : public QChartView
{
    Q_OBJECT
public:
    explicit BarChartView(const QString& title, QWidget* parent = nullptr);

    void setBars(const QList<QPair<QString, double>>& bars);
    // Bars that may be negative: gains green, losses red.
    void setSignedBars(const QList<QPair<QString, double>>& bars);
    // The bars beside a grey one of what they are measured against (a norm), per label.
    void setBarsAgainst(const QList<QPair<QString, double>>& bars, const QList<double>& reference);
    QList<double> reference() const { return m_reference; }
    QList<QPair<QString, double>> bars() const { return m_bars; }
    QString title() const;

    // "Uložit do souboru": asks for the file (default Graf.svg) and says where it went.
    void saveToFile();
    // Writes the chart to `path`: SVG unless the name ends in ".png".
    bool writeFile(const QString& path) const;
    void copyToClipboard();
    void print();
    // Lays the chart onto the printer's page.
    void render(QPrinter& printer);

    QAction* actionUlozit() const { return m_save; }
    QAction* actionKopirovat() const { return m_copy; }
    QAction* actionTisk() const { return m_print; }

    // How "Tisk" chooses its printer: a print dialog unless a test or embedder says otherwise;
    // false cancels.
    static void setPrinterChooser(std::function<bool(QPrinter& printer, QWidget* parent)> chooser);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showBars(const QList<QPair<QString, double>>& bars, bool signedBars, const QList<double>& reference = {});

    QList<QPair<QString, double>> m_bars;
    QList<double> m_reference;
    QAction* m_save;
    QAction* m_copy;
    QAction* m_print;
};

} // namespace kvoro
