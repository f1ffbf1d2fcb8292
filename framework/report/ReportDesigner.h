#pragma once

#include "framework/report/ReportLayout.h"
#include "framework/report/ReportRenderer.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTimer;

namespace kvoro {

// The report designer for clerks: the bands and their fields in a tree, the
// chosen one's text, column, position, width, font and format beside it, and
// the first page as it prints, redrawn after every change.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    ReportDesigner(const ReportLayout& layout, const ReportData& data, const QString& path, QWidget* parent = nullptr);

    const ReportLayout& layout() const { return m_layout; }
    // The file written by "Uložit"; empty until then.
    QString savedPath() const { return m_saved; }
    QImage previewImage() const { return m_image; }
    int previewPages() const { return m_pages; }

    // Selects band `band` (and its item `item`, -1 for the band itself).
    void select(int band, int item = -1);
    void addBand(ReportBand::Kind kind);
    void addItem(ReportItem::Kind kind);
    void removeSelected();
    void moveSelected(int step);
    bool save();
    void renderPreview();

private:
    void rebuildTree();
    void loadProperties();
    void storeProperties();
    void schedulePreview();
    ReportBand* currentBand();
    ReportItem* currentItem();

    ReportLayout m_layout;
    ReportData m_data;
    QString m_path;
    QString m_saved;
    int m_band = -1;
    int m_item = -1;
    bool m_loading = false;
    QImage m_image;
    int m_pages = 0;

    QTreeWidget* m_tree;
    QLineEdit* m_title;
    QCheckBox* m_landscape;
    QComboBox* m_bandKind;
    QDoubleSpinBox* m_bandHeight;
    QSpinBox* m_detail;
    QComboBox* m_group;
    QComboBox* m_itemKind;
    QComboBox* m_content;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QLineEdit* m_font;
    QDoubleSpinBox* m_fontSize;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QComboBox* m_align;
    QLineEdit* m_format;
    QLabel* m_preview;
    QLabel* m_pageInfo;
    QTimer* m_timer;
};

} // namespace kvoro
