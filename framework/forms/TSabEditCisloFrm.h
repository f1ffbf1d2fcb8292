#pragma once

#include "framework/forms/NumberPattern.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QLabel;

namespace kvoro {

// The small modal editor of document number patterns: fifteen rows of item kind, format and
// sample content, with the pattern and its preview shown live.
class TSabEditCisloFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    explicit TSabEditCisloFrm(QWidget* parent = nullptr);

    void AddField(const QString& name, const QString& format, bool formatShown, bool formatEditable, const QString& sample,
                  bool sampleShown, bool sampleEditable);
    void NastavitVychoziSablonu(const QString& pattern);
    QString NacistVyslednouSablonu() const;
    QString preview() const;

    QComboBox* kindBox(int row) const { return m_rows[row].kind; }
    QLineEdit* formatEdit(int row) const { return m_rows[row].format; }
    QLineEdit* sampleEdit(int row) const { return m_rows[row].sample; }

private:
    struct Row
    {
        QComboBox* kind;
        QLineEdit* format;
        QLineEdit* sample;
    };

    void kindChosen(int row);
    void recompute();
    QList<PatternRow> currentRows() const;
    const PatternKind* kindNamed(const QString& name) const;

    QList<PatternKind> m_kinds;
    Row m_rows[kRows];
    QLabel* m_pattern = nullptr;
    QLabel* m_preview = nullptr;
    bool m_loading = false;
};

} // namespace kvoro
