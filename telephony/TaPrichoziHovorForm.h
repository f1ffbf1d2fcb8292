#pragma once

#include "framework/forms/TSabForm.h"
#include "telephony/CallerLookup.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kvoro {

// "Příchozí hovor": the caller's number and the companies and representatives it may belong
// to, one of which opens in its editor. It does not hold up the work: a window per call.
class TaPrichoziHovorForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaPrichoziHovorForm(const QString& number, QWidget* parent = nullptr);

    QString number() const { return m_number; }
    const QList<CallerMatch>& matches() const { return m_matches; }

private:
    void openFirm();

    QString m_number;
    QList<CallerMatch> m_matches;
    QTreeWidget* m_grid;
    QPushButton* m_open;
};

} // namespace kvoro
