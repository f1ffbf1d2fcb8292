/*
 * Builds a modal dialog of kRows rows, each a combo of item kinds with a format edit and a sample
 * edit, and keeps a composed pattern label and its preview in step with them. The kinds live in
 * m_kinds, which starts with the unused kind and grows through AddField; each name added there is
 * also appended to every row's combo. Choosing a kind copies its default format and sample into
 * the row and applies its visibility and read-only flags, and any edit calls recompute, which
 * composes the pattern from currentRows. m_loading holds back recompute and the copying of
 * defaults while rows are built or a pattern is loaded. Fields must be added before
 * NastavitVychoziSablonu, whose parsing and combo lookups use the kinds known at that moment.
 */
#include "framework/forms/TSabEditCisloFrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TSabEditCisloFrm::TSabEditCisloFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SabEditCisloFrm"));
    // The unused kind is entry zero of m_kinds and item zero of every combo, so kindNamed always
    // finds it for a row that is not in use, and a kind that cannot be found falls back to it.
    m_kinds.append({kUnusedPatternKind, QString(), false, false, QString(), false, false});
    m_loading = true; // nothing to recompute until every row exists
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Položka"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Formát"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Obsah"), this), 0, 2);
    for (int i = 0; i < kRows; ++i) {
        Row& row = m_rows[i];
        row.kind = new QComboBox(this);
        row.kind->setObjectName(QStringLiteral("cbPolozka%1").arg(i + 1));
        row.kind->setAccessibleName(QStringLiteral("Položka %1").arg(i + 1));
        row.format = new QLineEdit(this);
        row.format->setObjectName(QStringLiteral("edFormat%1").arg(i + 1));
        row.format->setAccessibleName(QStringLiteral("Formát %1").arg(i + 1));
        row.sample = new QLineEdit(this);
        row.sample->setObjectName(QStringLiteral("edObsah%1").arg(i + 1));
        row.sample->setAccessibleName(QStringLiteral("Obsah %1").arg(i + 1));
        grid->addWidget(row.kind, i + 1, 0);
        grid->addWidget(row.format, i + 1, 1);
        grid->addWidget(row.sample, i + 1, 2);
        row.kind->addItem(kUnusedPatternKind);
        // This also fires when NastavitVychoziSablonu sets the index, so kindChosen can run twice
        // for a row; while m_loading is set, the second run only reapplies the flags.
        connect(row.kind, &QComboBox::currentIndexChanged, this, [this, i] { kindChosen(i); });
        connect(row.format, &QLineEdit::textChanged, this, &TSabEditCisloFrm::recompute);
        connect(row.sample, &QLineEdit::textChanged, this, &TSabEditCisloFrm::recompute);
        // Applies the unused kind's flags to the new edits. With m_loading set, their text stays
        // empty and recompute returns early, which matters because m_pattern and m_preview are
        // created only after this loop.
        kindChosen(i);
    }
    layout->addLayout(grid);
    m_pattern = new QLabel(this);
    m_pattern->setObjectName(QStringLiteral("lblSablona"));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("lblNahled"));
    m_preview->setAccessibleName(QStringLiteral("náhled"));
    layout->addWidget(m_pattern);
    layout->addWidget(new QLabel(QStringLiteral("náhled:"), this));
    layout->addWidget(m_preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_loading = false;
    // The labels are filled once here, for the initial rows, after every widget exists.
    recompute();
}

void TSabEditCisloFrm::AddField(const QString& name, const QString& format, bool formatShown, bool formatEditable, const QString& sample,
                                bool sampleShown, bool sampleEditable)
{
    m_kinds.append({name, format, formatShown, formatEditable, sample, sampleShown, sampleEditable});
    for (Row& row : m_rows)
        row.kind->addItem(name);
}

// Linear search by name: the first kind with a matching name wins, and nullptr comes back when
// none matches, which makes kindChosen return without touching the row.
const PatternKind* TSabEditCisloFrm::kindNamed(const QString& name) const
{
    for (const PatternKind& k : m_kinds) {
        if (k.name == name)
            return &k;
    }
    return nullptr;
}

void TSabEditCisloFrm::kindChosen(int index)
{
    Row& row = m_rows[index];
    const PatternKind* kind = kindNamed(row.kind->currentText());
    if (!kind)
        return;
    // Saving and restoring m_loading lets kindChosen serve both a user's choice and loading. When
    // the caller is already loading, the row keeps the text the caller set; otherwise the kind's
    // defaults replace it. In either case the setText calls below do not recompute each time, and
    // a single recompute follows at the end.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (!wasLoading) {
        row.format->setText(kind->format);
        row.sample->setText(kind->sample);
    }
    row.format->setVisible(kind->formatShown);
    row.format->setReadOnly(!kind->formatEditable);
    row.sample->setVisible(kind->sampleShown);
    row.sample->setReadOnly(!kind->sampleEditable);
    // Read-only fields look like the surface they sit on.
    for (QLineEdit* edit : {row.format, row.sample}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, edit->isReadOnly() ? palette.color(QPalette::Button) : Qt::white);
        edit->setPalette(palette);
    }
    m_loading = wasLoading;
    recompute();
}

QList<PatternRow> TSabEditCisloFrm::currentRows() const
{
    QList<PatternRow> rows;
    for (const Row& row : m_rows)
        rows.append({row.kind->currentText(), row.format->text(), row.sample->text()});
    return rows;
}

void TSabEditCisloFrm::recompute()
{
    if (m_loading)
        return;
    m_pattern->setText(NacistVyslednouSablonu());
    m_preview->setText(preview());
}

QString TSabEditCisloFrm::NacistVyslednouSablonu() const
{
    return composePattern(currentRows());
}

QString TSabEditCisloFrm::preview() const
{
    return previewPattern(currentRows());
}

void TSabEditCisloFrm::NastavitVychoziSablonu(const QString& pattern)
{
    // Parsed rows fill the rows in order; rows past kRows are dropped, and rows missing from the
    // pattern become the unused kind with empty text.
    const QList<PatternRow> rows = parsePattern(pattern, m_kinds);
    m_loading = true;
    for (int i = 0; i < kRows; ++i) {
        const PatternRow row = i < rows.size() ? rows[i] : PatternRow{kUnusedPatternKind, {}, {}};
        // findText gives -1 for a kind no combo lists; std::max turns that into 0, so the row
        // shows the unused kind but still receives the parsed format and sample text.
        m_rows[i].kind->setCurrentIndex(std::max(0, m_rows[i].kind->findText(row.kind)));
        m_rows[i].format->setText(row.format);
        m_rows[i].sample->setText(row.sample);
        // Called explicitly while m_loading is set, so the visibility and read-only flags follow
        // the kind without the parsed text being replaced by the kind's defaults.
        kindChosen(i);
    }
    m_loading = false;
    recompute();
}

} // namespace kvoro
