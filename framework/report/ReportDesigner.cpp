/*
 * Edits a report layout in a dialog. On the left are a tree of bands and their items and the
 * property forms for the selection; on the right is the rendered first page. m_band and m_item
 * index the selection in m_layout: select() moves the tree to them and loadProperties() fills the
 * forms, and every form edit goes back into the layout through storeProperties(). m_loading is set
 * whenever code changes the tree or the forms, so those changes are not stored as user edits.
 * Structural edits rebuild the whole tree and select again, each change schedules a delayed
 * preview, and save() writes the layout to the dialog's path.
 */
#include "framework/report/ReportDesigner.h"

#include "framework/core/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Indexed by int(ReportBand::Kind) and also used as the kind combo's items, whose index is cast
// straight back to a kind, so these captions must follow the enum's order.
const char* const kBandCaptions[] = {"Titulek sestavy", "Záhlaví stránky", "Záhlaví skupiny", "Řádek (hlavní data)",
                                     "Detail",          "Patička skupiny", "Souhrn",          "Patička stránky"};
// Indexed by int(ReportItem::Kind) in the same way, for the item kind combo.
const char* const kItemCaptions[] = {"Text", "Pole", "Parametr", "Výraz", "Čára", "QR kód"};

QString bandCaption(const ReportBand& band)
{
    QString caption = QString::fromUtf8(kBandCaptions[int(band.kind)]);
    // A detail band shows its number and a group header or footer its field, for example "Detail
    // 2, 12 mm" or "Záhlaví skupiny (CISLO), 8 mm".
    if (band.kind == ReportBand::Kind::Detail)
        caption += QStringLiteral(" %1").arg(band.detail);
    else if (!band.groupField.isEmpty() && (band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::GroupFooter))
        caption += QStringLiteral(" (%1)").arg(band.groupField);
    return caption + QStringLiteral(", %1 mm").arg(band.height);
}

QString itemCaption(const ReportItem& item)
{
    // The kind's caption, then the content, for example "Pole: NAZEV".
    return QString::fromUtf8(kItemCaptions[int(item.kind)]) + QStringLiteral(": ") + item.content;
}

} // namespace

ReportDesigner::ReportDesigner(const ReportLayout& layout, const ReportData& data, const QString& path, QWidget* parent)
    : QDialog(parent), m_layout(layout), m_data(data), m_path(path)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Návrh tiskové sestavy – ") + layout.title);
    setAccessibleName(windowTitle());
    resize(1100, 720);
    auto* outer = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    outer->addWidget(splitter, 1);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    auto* head = new QFormLayout;
    // Each labelled field gets an object name and an accessible name taken from its label without
    // the mnemonic '&' and the colon, so "&Název sestavy:" gives "Název sestavy".
    auto row = [](QFormLayout* form, const QString& text, QWidget* field, const char* name) {
        field->setObjectName(QString::fromLatin1(name));
        field->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        auto* label = new QLabel(text);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    m_title = new QLineEdit(m_layout.title, left);
    row(head, QStringLiteral("&Název sestavy:"), m_title, "EditNazev");
    m_landscape = new QCheckBox(QStringLiteral("Na šířku"), left);
    m_landscape->setObjectName(QStringLiteral("CheckNaSirku"));
    m_landscape->setAccessibleName(m_landscape->text());
    m_landscape->setChecked(m_layout.landscape);
    head->addRow(m_landscape);
    leftLayout->addLayout(head);

    m_tree = new QTreeWidget(left);
    m_tree->setObjectName(QStringLiteral("TreeStruktura"));
    m_tree->setAccessibleName(QStringLiteral("Pásma a pole"));
    m_tree->setHeaderLabel(QStringLiteral("Pásma a pole"));
    leftLayout->addWidget(m_tree, 1);

    auto* buttons = new QGridLayout;
    auto button = [&](const char* name, const QString& text, int r, int c) {
        auto* b = new QPushButton(text, left);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(text);
        buttons->addWidget(b, r, c);
        return b;
    };
    QPushButton* addBandButton = button("BtnPridatPasmo", QStringLiteral("Přidat pásmo"), 0, 0);
    QPushButton* addField = button("BtnPridatPole", QStringLiteral("Přidat pole"), 0, 1);
    QPushButton* addText = button("BtnPridatText", QStringLiteral("Přidat text"), 0, 2);
    QPushButton* remove = button("BtnOdebrat", QStringLiteral("Odebrat"), 1, 0);
    QPushButton* up = button("BtnNahoru", QStringLiteral("Nahoru"), 1, 1);
    QPushButton* down = button("BtnDolu", QStringLiteral("Dolů"), 1, 2);
    leftLayout->addLayout(buttons);

    auto* bandBox = new QGroupBox(QStringLiteral("Pásmo"), left);
    auto* bandForm = new QFormLayout(bandBox);
    m_bandKind = new QComboBox(bandBox);
    for (const char* caption : kBandCaptions)
        m_bandKind->addItem(QString::fromUtf8(caption));
    row(bandForm, QStringLiteral("&Druh:"), m_bandKind, "CbDruhPasma");
    m_bandHeight = new QDoubleSpinBox(bandBox);
    m_bandHeight->setRange(0, 400);
    m_bandHeight->setSuffix(QStringLiteral(" mm"));
    row(bandForm, QStringLiteral("&Výška:"), m_bandHeight, "EditVyskaPasma");
    m_detail = new QSpinBox(bandBox);
    m_detail->setRange(1, 6);
    row(bandForm, QStringLiteral("Č&íslo detailu:"), m_detail, "EditDetail");
    m_group = new QComboBox(bandBox);
    m_group->setEditable(true);
    row(bandForm, QStringLiteral("&Skupina podle:"), m_group, "CbSkupina");
    leftLayout->addWidget(bandBox);

    auto* itemBox = new QGroupBox(QStringLiteral("Pole"), left);
    auto* itemForm = new QFormLayout(itemBox);
    m_itemKind = new QComboBox(itemBox);
    for (const char* caption : kItemCaptions)
        m_itemKind->addItem(QString::fromUtf8(caption));
    row(itemForm, QStringLiteral("D&ruh pole:"), m_itemKind, "CbDruhPole");
    m_content = new QComboBox(itemBox);
    m_content->setEditable(true);
    // The box offers the master data's fields but stays editable for any other content.
    for (const DataField& f : m_data.master.fields)
        m_content->addItem(f.name);
    row(itemForm, QStringLiteral("&Obsah:"), m_content, "CbObsah");
    auto mmBox = [&](const QString& text, const char* name) {
        auto* box = new QDoubleSpinBox(itemBox);
        box->setRange(0, 1000);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" mm"));
        row(itemForm, text, box, name);
        return box;
    };
    m_x = mmBox(QStringLiteral("&Zleva:"), "EditX");
    m_y = mmBox(QStringLiteral("Ze &shora:"), "EditY");
    m_width = mmBox(QStringLiteral("Šíř&ka:"), "EditSirka");
    m_height = mmBox(QStringLiteral("&Výška pole:"), "EditVyska");
    m_font = new QLineEdit(itemBox);
    row(itemForm, QStringLiteral("&Písmo:"), m_font, "EditPismo");
    m_fontSize = new QDoubleSpinBox(itemBox);
    m_fontSize->setRange(3, 96);
    m_fontSize->setDecimals(1);
    row(itemForm, QStringLiteral("Veli&kost:"), m_fontSize, "EditVelikost");
    m_bold = new QCheckBox(QStringLiteral("Tučně"), itemBox);
    m_italic = new QCheckBox(QStringLiteral("Kurzíva"), itemBox);
    m_bold->setObjectName(QStringLiteral("CheckTucne"));
    m_italic->setObjectName(QStringLiteral("CheckKurziva"));
    m_bold->setAccessibleName(m_bold->text());
    m_italic->setAccessibleName(m_italic->text());
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    itemForm->addRow(styles);
    m_align = new QComboBox(itemBox);
    m_align->addItems({QStringLiteral("vlevo"), QStringLiteral("na střed"), QStringLiteral("vpravo")});
    row(itemForm, QStringLiteral("&Zarovnání:"), m_align, "CbZarovnani");
    m_format = new QLineEdit(itemBox);
    m_format->setPlaceholderText(QStringLiteral("podle typu pole"));
    row(itemForm, QStringLiteral("&Formát:"), m_format, "EditFormat");
    leftLayout->addWidget(itemBox);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    m_pageInfo = new QLabel(right);
    m_pageInfo->setObjectName(QStringLiteral("LabelStrany"));
    rightLayout->addWidget(m_pageInfo);
    auto* scroll = new QScrollArea(right);
    m_preview = new QLabel(scroll);
    m_preview->setObjectName(QStringLiteral("LabelNahled"));
    m_preview->setAccessibleName(QStringLiteral("Náhled první stránky"));
    scroll->setWidget(m_preview);
    // The label keeps the image's own size, so a page larger than the area scrolls instead of
    // being squeezed.
    scroll->setWidgetResizable(false);
    rightLayout->addWidget(scroll, 1);
    splitter->setStretchFactor(1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* saveButton = new QPushButton(QStringLiteral("&Uložit"), this);
    saveButton->setObjectName(QStringLiteral("BtnUlozit"));
    saveButton->setAccessibleName(QStringLiteral("Uložit"));
    auto* closeButton = new QPushButton(QStringLiteral("&Zavřít"), this);
    closeButton->setObjectName(QStringLiteral("BtnZavrit"));
    closeButton->setAccessibleName(QStringLiteral("Zavřít"));
    bottom->addWidget(saveButton);
    bottom->addWidget(closeButton);
    outer->addLayout(bottom);

    // Each edit restarts this single-shot timer, so a burst of edits, such as typing a title,
    // renders the preview once, 150 ms after the last edit.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, &ReportDesigner::renderPreview);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // m_loading is set while code rebuilds the tree or selects a node, and at those times
        // m_band and m_item have already been set.
        if (m_loading || !current)
            return;
        QTreeWidgetItem* parent = current->parent();
        // A top-level node is a band (item -1); a child node is an item of its parent band.
        m_band = m_tree->indexOfTopLevelItem(parent ? parent : current);
        m_item = parent ? parent->indexOfChild(current) : -1;
        loadProperties();
    });
    connect(addBandButton, &QPushButton::clicked, this, [this] { addBand(ReportBand::Kind::Master); });
    connect(addField, &QPushButton::clicked, this, [this] { addItem(ReportItem::Kind::Field); });
    connect(addText, &QPushButton::clicked, this, [this] { addItem(ReportItem::Kind::Text); });
    connect(remove, &QPushButton::clicked, this, &ReportDesigner::removeSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_layout.title = t;
        schedulePreview();
    });
    connect(m_landscape, &QCheckBox::toggled, this, [this](bool on) {
        m_layout.landscape = on;
        schedulePreview();
    });
    // Each editor in the band and item boxes writes back through storeProperties, which ignores
    // changes made while m_loading is set.
    for (QComboBox* box : {m_bandKind, m_itemKind, m_align})
        connect(box, &QComboBox::currentIndexChanged, this, &ReportDesigner::storeProperties);
    for (QComboBox* box : {m_group, m_content})
        connect(box, &QComboBox::currentTextChanged, this, &ReportDesigner::storeProperties);
    for (QDoubleSpinBox* box : {m_bandHeight, m_x, m_y, m_width, m_height, m_fontSize})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::storeProperties);
    connect(m_detail, &QSpinBox::valueChanged, this, &ReportDesigner::storeProperties);
    for (QLineEdit* edit : {m_font, m_format})
        connect(edit, &QLineEdit::textChanged, this, &ReportDesigner::storeProperties);
    for (QCheckBox* box : {m_bold, m_italic})
        connect(box, &QCheckBox::toggled, this, &ReportDesigner::storeProperties);

    // Builds the tree, selects the first band (or nothing when there is none), and draws the
    // preview at once instead of waiting for the timer.
    rebuildTree();
    select(m_layout.bands.isEmpty() ? -1 : 0);
    renderPreview();
}

ReportBand* ReportDesigner::currentBand()
{
    // Null when no band index is set or the index is out of range.
    return m_band >= 0 && m_band < m_layout.bands.size() ? &m_layout.bands[m_band] : nullptr;
}

ReportItem* ReportDesigner::currentItem()
{
    ReportBand* band = currentBand();
    // An item also needs a valid band; m_item at -1 means the band itself is selected.
    return band && m_item >= 0 && m_item < band->items.size() ? &band->items[m_item] : nullptr;
}

void ReportDesigner::rebuildTree()
{
    // clear() emits currentItemChanged; the flag keeps that signal from resetting the selection
    // indexes.
    m_loading = true;
    m_tree->clear();
    for (const ReportBand& band : m_layout.bands) {
        auto* node = new QTreeWidgetItem(m_tree, {bandCaption(band)});
        for (const ReportItem& item : band.items)
            new QTreeWidgetItem(node, {itemCaption(item)});
        // Node order mirrors m_layout, which storeProperties relies on when it retitles a node by
        // its indexes.
        node->setExpanded(true);
    }
    m_loading = false;
}

void ReportDesigner::select(int band, int item)
{
    // The indexes are set first and the tree's signal is muted, so the handler does not compute
    // them again. An out-of-range band leaves no node current, and an out-of-range item leaves its
    // band's node current.
    m_band = band;
    m_item = item;
    QTreeWidgetItem* node = band >= 0 && band < m_tree->topLevelItemCount() ? m_tree->topLevelItem(band) : nullptr;
    if (node && item >= 0 && item < node->childCount())
        node = node->child(item);
    m_loading = true;
    m_tree->setCurrentItem(node);
    m_loading = false;
    loadProperties();
}

void ReportDesigner::loadProperties()
{
    m_loading = true;
    const ReportBand* band = currentBand();
    const ReportItem* item = currentItem();
    // Each box is enabled only when its band or item exists, so the forms never edit a missing
    // object.
    m_bandKind->parentWidget()->setEnabled(band != nullptr);
    m_itemKind->parentWidget()->setEnabled(item != nullptr);
    if (band) {
        m_bandKind->setCurrentIndex(int(band->kind));
        m_bandHeight->setValue(band->height);
        m_detail->setValue(band->detail);
        m_detail->setEnabled(band->kind == ReportBand::Kind::Detail);
        // The list is refilled with the master's fields, and then the band's stored field is set
        // as the text, even when it is not among them.
        m_group->clear();
        for (const DataField& f : m_data.master.fields)
            m_group->addItem(f.name);
        m_group->setCurrentText(band->groupField);
        m_group->setEnabled(band->kind == ReportBand::Kind::GroupHeader || band->kind == ReportBand::Kind::GroupFooter);
    }
    if (item) {
        m_itemKind->setCurrentIndex(int(item->kind));
        m_content->setCurrentText(item->content);
        m_x->setValue(item->x);
        m_y->setValue(item->y);
        m_width->setValue(item->width);
        m_height->setValue(item->height);
        m_font->setText(item->fontFamily);
        m_fontSize->setValue(item->fontSize);
        m_bold->setChecked(item->bold);
        m_italic->setChecked(item->italic);
        // Right wins over centre, and any other alignment shows as left: index 2, 1 or 0.
        m_align->setCurrentIndex(item->align & Qt::AlignRight ? 2 : item->align & Qt::AlignHCenter ? 1 : 0);
        m_format->setText(item->format);
    }
    m_loading = false;
}

void ReportDesigner::storeProperties()
{
    if (m_loading)
        return;
    ReportBand* band = currentBand();
    if (!band)
        return;
    // With an item selected, only the item's properties are written; band fields are stored only
    // when the band's node itself is selected.
    if (ReportItem* item = currentItem()) {
        item->kind = ReportItem::Kind(m_itemKind->currentIndex());
        item->content = m_content->currentText();
        item->x = m_x->value();
        item->y = m_y->value();
        item->width = m_width->value();
        item->height = m_height->value();
        // An empty font name is stored as "Sans Serif".
        item->fontFamily = m_font->text().trimmed().isEmpty() ? QStringLiteral("Sans Serif") : m_font->text().trimmed();
        item->fontSize = m_fontSize->value();
        item->bold = m_bold->isChecked();
        item->italic = m_italic->isChecked();
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // Combo index 0, 1 or 2 maps to left, centre or right; clamping keeps any other index
        // inside the table.
        item->align = aligns[std::clamp(m_align->currentIndex(), 0, 2)];
        item->format = m_format->text();
        // Only this node's caption changes; the tree is not rebuilt on each edit.
        m_tree->topLevelItem(m_band)->child(m_item)->setText(0, itemCaption(*item));
    } else {
        band->kind = ReportBand::Kind(m_bandKind->currentIndex());
        band->height = m_bandHeight->value();
        band->detail = m_detail->value();
        // Group fields are stored trimmed and in upper case, so " nazev" becomes "NAZEV".
        band->groupField = m_group->currentText().trimmed().toUpper();
        // The detail number and group field are enabled to match the kind just chosen.
        m_detail->setEnabled(band->kind == ReportBand::Kind::Detail);
        m_group->setEnabled(band->kind == ReportBand::Kind::GroupHeader || band->kind == ReportBand::Kind::GroupFooter);
        m_tree->topLevelItem(m_band)->setText(0, bandCaption(*band));
    }
    schedulePreview();
}

void ReportDesigner::addBand(ReportBand::Kind kind)
{
    ReportBand band;
    band.kind = kind;
    // The new band goes after the selected one, or at the end when no band is selected.
    const int at = m_band >= 0 ? m_band + 1 : int(m_layout.bands.size());
    m_layout.bands.insert(at, band);
    rebuildTree();
    select(at);
    schedulePreview();
}

void ReportDesigner::addItem(ReportItem::Kind kind)
{
    ReportBand* band = currentBand();
    if (!band) {
        DialogService::instance().information(QStringLiteral("Nejdříve vyberte pásmo, do kterého pole patří."));
        return;
    }
    ReportItem item;
    item.kind = kind;
    // A new field shows the master's first field, or "ID" when the data has none; a new text shows
    // "Text".
    item.content = kind == ReportItem::Kind::Field
                       ? (m_data.master.fields.isEmpty() ? QStringLiteral("ID") : m_data.master.fields.first().name)
                       : QStringLiteral("Text");
    // A new field goes right of the band's last one.
    for (const ReportItem& other : band->items)
        item.x = std::max(item.x, other.x + other.width + 1);
    // With items at x 10 (width 30) and x 45 (width 20), the loop above places the new item at
    // max(41, 66) = 66, given a smaller starting x.
    band->items.append(item);
    rebuildTree();
    // The appended item is the band's last, so its index is the new size minus one.
    select(m_band, int(band->items.size()) - 1);
    schedulePreview();
}

void ReportDesigner::removeSelected()
{
    ReportBand* band = currentBand();
    if (!band)
        return;
    if (currentItem()) {
        band->items.removeAt(m_item);
        rebuildTree();
        // The item now at the removed index is selected, or else the new last one. When the band
        // is left empty this gives -1, and the band itself is selected.
        select(m_band, std::min(m_item, int(band->items.size()) - 1));
    } else {
        m_layout.bands.removeAt(m_band);
        rebuildTree();
        // The following band is selected, or the new last one; removing the only band gives -1,
        // which disables both property boxes.
        select(std::min(m_band, int(m_layout.bands.size()) - 1));
    }
    schedulePreview();
}

void ReportDesigner::moveSelected(int step)
{
    ReportBand* band = currentBand();
    if (!band)
        return;
    if (currentItem()) {
        const int to = m_item + step;
        // A move past either end does nothing; otherwise the entry swaps with its neighbour and
        // the selection follows it.
        if (to < 0 || to >= band->items.size())
            return;
        band->items.swapItemsAt(m_item, to);
        rebuildTree();
        select(m_band, to);
    } else {
        const int to = m_band + step;
        if (to < 0 || to >= m_layout.bands.size())
            return;
        m_layout.bands.swapItemsAt(m_band, to);
        rebuildTree();
        select(to);
    }
    schedulePreview();
}

bool ReportDesigner::save()
{
    QString error;
    // On failure the error text goes to Chyba, and the dialog stays open with m_saved unchanged.
    if (!saveReportLayout(m_path, m_layout, &error)) {
        Chyba(QStringLiteral("Tiskovou sestavu nelze uložit."), error);
        return false;
    }
    // m_saved records the path only after a save succeeds.
    m_saved = m_path;
    return true;
}

void ReportDesigner::schedulePreview()
{
    m_timer->start();
}

void ReportDesigner::renderPreview()
{
    // Stopping the timer keeps a pending timeout from rendering again right after a direct call
    // such as the constructor's.
    m_timer->stop();
    const ReportDocument document = ReportDocument::build(m_layout, m_data);
    m_pages = document.pageCount();
    // At 3 px per mm a 210 × 297 mm page becomes a 630 × 891 px image; 3000 dots per metre keep
    // the image's physical size in millimetres.
    constexpr double dotsPerMm = 3.0;
    const QSizeF size = document.pageSizeMm() * dotsPerMm;
    m_image = QImage(size.toSize(), QImage::Format_RGB32);
    m_image.setDotsPerMeterX(int(dotsPerMm * 1000));
    m_image.setDotsPerMeterY(int(dotsPerMm * 1000));
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Only the first page is drawn; the label reports the total count.
    document.paintPage(painter, 0, dotsPerMm);
    painter.end();
    m_preview->setPixmap(QPixmap::fromImage(m_image));
    m_preview->resize(m_image.size());
    m_pageInfo->setText(QStringLiteral("Strana 1 z %1").arg(m_pages));
}

} // namespace kvoro
