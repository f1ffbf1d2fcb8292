/*
 * Shows a red label while the DIČ in one field of a data set has the cached status Unreliable. The
 * label is refreshed when the data set opens, moves to another row, or changes that field. It
 * reads only ALL_DPH_SPOLEHLIVOST, through VatPayerCheck::cachedStatus.
 */
#include "masterdata/VatPayerWarning.h"

#include "framework/db/TMyIBDataSet.h"
#include "masterdata/VatPayerCheck.h"

namespace kvoro {

VatPayerWarning::VatPayerWarning(TMyIBDataSet* data, const QString& dicField, const QString& sentence, QWidget* parent)
    : QLabel(sentence, parent), m_data(data), m_field(dicField)
{
    setObjectName(QStringLiteral("lbNespolehlivyPlatce"));
    setAccessibleName(sentence);
    setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    setVisible(false);
    connect(data, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // Field names are compared case-insensitively, so "dic" matches "DIC". Changes to other
        // fields are ignored.
        if (m_data && m_data->field(field).name.compare(m_field, Qt::CaseInsensitive) == 0)
            refresh();
    });
    connect(data, &TMyIBDataSet::opened, this, &VatPayerWarning::refresh);
    connect(data, &TMyIBDataSet::currentRowChanged, this, &VatPayerWarning::refresh);
}

void VatPayerWarning::refresh()
{
    QString dic;
    if (m_data && m_data->isOpen() && m_data->hasField(m_field))
        dic = m_data->value(m_field).toString();
    // The same non-empty DIČ is not looked up twice in a row. An empty one is always evaluated,
    // and it hides the label.
    if (dic == m_shownFor && !dic.isEmpty())
        return;
    m_shownFor = dic;
    bool unreliable = false;
    try {
        // m_data is a QPointer, so a destroyed data set reads as null and the label is hidden.
        unreliable = m_data && m_data->database() && VatPayerCheck::cachedStatus(*m_data->database(), dic) == VatPayerStatus::Unreliable;
    } catch (const std::exception&) {
        unreliable = false; // unknown: nothing to warn of
    }
    setVisible(unreliable);
}

} // namespace kvoro
