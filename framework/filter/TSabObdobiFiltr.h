#pragma once

#include "framework/forms/TSabForm.h"

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace kvoro {

// A period for an analysis: a month of a year fills the two calendars with its first and last
// day, which stay freely editable. "Pokračovat" belongs to the subclass, which reads the dates
// and opens its analysis.
class TSabObdobiFiltr : public TSabForm
{
    Q_OBJECT
public:
    explicit TSabObdobiFiltr(QWidget* parent = nullptr);

    QComboBox* ComboMesic() const { return m_mesic; }
    QSpinBox* EditRok() const { return m_rok; }
    QCalendarWidget* KalendarOd() const { return m_od; }
    QCalendarWidget* KalendarDo() const { return m_do; }
    QPushButton* BtnProvest() const { return m_btnProvest; }
    QDate DatumOd() const;
    QDate DatumDo() const;

protected:
    // "Pokračovat": nothing in the template.
    virtual void BtnProvestClick() {}
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void monthChanged();

    QComboBox* m_mesic;
    QSpinBox* m_rok;
    QCalendarWidget* m_od;
    QCalendarWidget* m_do;
    QPushButton* m_btnProvest;
    QPushButton* m_btnStorno;
};

} // namespace kvoro
