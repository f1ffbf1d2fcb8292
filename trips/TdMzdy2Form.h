#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Mzdy M/RRRR": the month's wages by share of invoicing, one row per driver, computed by the
// database. Only the bonus, the amount to pay and the closing flag are typed; a closed row is not
// edited until it is opened again.
class TdMzdy2Form : public TSabEditCiselnik
{
    Q_OBJECT
public:
    TdMzdy2Form(int month, int year, QWidget* parent = nullptr);

    void OpenData() override;
    // "Uzavřít vše" / "Otevřít vše": every row of the month closed or opened, each posted.
    bool uzavritVse(bool close);

protected:
    void afterOpen() override;

private:
    void rowFocused();

    int m_month;
    int m_year;
    QAction* m_closeAll;
    QAction* m_openAll;
};

} // namespace kvoro
