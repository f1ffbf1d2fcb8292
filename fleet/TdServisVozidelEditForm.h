#pragma once

#include "fleet/VehicleRecordEdit.h"
#include "framework/routines/ValueEdits.h"

class QCheckBox;
class QLineEdit;

namespace kvoro {

// The editor of one servicing of a vehicle ("Jiné opravy a servis vozidel"): the serviced item
// and the operation decide whether the lifetime is renewed, and only then are the lifetime's end
// and kilometres entered.
class TdServisVozidelEditForm : public VehicleRecordEdit
{
    Q_OBJECT
public:
    explicit TdServisVozidelEditForm(QWidget* parent = nullptr);

    QCheckBox* CheckObnova() const { return m_obnova; }
    // Ticks "Obnova životnosti" from the chosen item and operation and enables (or, while the
    // record is edited, clears) the lifetime fields.
    void updateLifetime();

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void reopenLookups() override;

private:
    QString flagOf(TMyIBDataSet* lookup, const QString& field, const QString& flag) const;

    TMyIBDataSet* m_polozky;
    TMyIBDataSet* m_ukony;
    QComboBox* m_polozka;
    QComboBox* m_ukon;
    QCheckBox* m_obnova;
    DateEdit* m_zivotnostDo;
    QLineEdit* m_zivotnostKm;
};

} // namespace kvoro
