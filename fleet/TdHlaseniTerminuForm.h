#pragma once

#include "fleet/DeadlineCheck.h"
#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Hlášení termínů": the current user's due reminders. Only "Odložit na kdy" is edited, in the
// grid; no rows are added. Refreshing runs the check first. A double click (or Enter) on a
// reminder opens the list of its records for its vehicle or driver, on the watched record.
class TdHlaseniTerminuForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    // With `includePostponed` every reminder, else the pending ones only.
    explicit TdHlaseniTerminuForm(bool includePostponed = false, QWidget* parent = nullptr);

    bool includesPostponed() const { return m_includePostponed; }
    // The status icon the row's text is drawn with.
    ReminderStatus rowStatus(int row) const;
    // Opens the list of the row's event; null when there is none to open.
    TSabCiselnik* openEventList(int row);

    void EditExecute() override;
    void RefreshExecute() override;

protected:
    void afterOpen() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    QVariant rowValue(int row, const QString& field) const;

    bool m_includePostponed;
};

} // namespace kvoro
