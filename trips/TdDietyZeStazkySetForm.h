#pragma once

#include "framework/forms/TSabForm.h"
#include "trips/TripPerDiemPlan.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kvoro {

class FbDatabase;

// "Nastavení výpočtu diet ze stazek": whether a day's domestic driving is split into work trips
// that end at the headquarters, the headquarters' place name, and whether domestic legs count as
// one stay with the gaps between them.
class TdDietyZeStazkySetForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdDietyZeStazkySetForm(QWidget* parent = nullptr);

    // The stored settings; both switches off when there are none. Throws FbError.
    static TripPerDiemPlan::Settings read(FbDatabase& database);
    // The settings of a row read from the relation (empty: the defaults).
    static TripPerDiemPlan::Settings fromRow(const QVariantList& row);

    // "OK": stores and closes; false (shown) when the settings could not be stored.
    bool Ulozit();

protected:
    bool FirstShow() override;

private:
    QCheckBox* m_split;
    QLineEdit* m_headquarters;
    QCheckBox* m_whole;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace kvoro
