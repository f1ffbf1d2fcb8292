#pragma once

#include <QLabel>
#include <QPointer>

namespace kvoro {

class TMyIBDataSet;

// A red line in an editor while the DIČ in one of its fields belongs to a payer the tax
// administration lists as unreliable (as last checked, kept in the database). It reads the
// cache only: a payer never checked, or a failed check, shows nothing and stops nothing.
class VatPayerWarning : public QLabel
{
    Q_OBJECT
public:
    VatPayerWarning(TMyIBDataSet* data, const QString& dicField, const QString& sentence, QWidget* parent = nullptr);

    void refresh();

private:
    QPointer<TMyIBDataSet> m_data;
    QString m_field;
    QString m_shownFor;
};

} // namespace kvoro
