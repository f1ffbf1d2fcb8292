#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QDate>

namespace kvoro {

// "Odpracované hodiny": per crew member the hours of driving, loading, unloading and breaks of
// the legs departing in a period, with the parts of the legs at night and at the weekend.
class TdOdpracovaneHodinyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    TdOdpracovaneHodinyForm(const QDate& from, const QDate& to, QWidget* parent = nullptr);

    void OpenData() override;

protected:
    bool canEdit() const override { return false; }
    bool needsRelation() const override { return false; }

private:
    QDate m_from;
    QDate m_to;
};

} // namespace kvoro
