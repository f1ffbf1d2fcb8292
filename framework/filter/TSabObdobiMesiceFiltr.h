#pragma once

#include "framework/forms/TSabForm.h"

#include <QDate>

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kvoro {

// A range of whole months for an analysis, remembered per dialog class in kvoro.ini. The month
// steps carry into the year, and "OK" refuses a range that ends before it starts; what follows
// "OK" belongs to the subclass.
class TSabObdobiMesiceFiltr : public TSabForm
{
    Q_OBJECT
public:
    explicit TSabObdobiMesiceFiltr(QWidget* parent = nullptr);

    qint16 MesicOd() const;
    qint16 RokOd() const;
    qint16 MesicDo() const;
    qint16 RokDo() const;
    void setMesicOd(int month);
    void setMesicDo(int month);
    void setRokOd(int year);
    void setRokDo(int year);
    // The first day of MesicOd/RokOd and the last day of MesicDo/RokDo.
    QDate DatumOd() const;
    QDate DatumDo() const;

    // The spin buttons: one month up or down, with carry into the year.
    void stepOd(bool up);
    void stepDo(bool up);

protected:
    // "OK": false (after the warning) when "Do" lies before "Od"; subclasses call it first and
    // stop when it refuses.
    virtual bool btnOKClick();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshLabels();
    QString section() const;

    QSpinBox* m_mesicOd;
    QSpinBox* m_mesicDo;
    QSpinBox* m_rokOd;
    QSpinBox* m_rokDo;
    QLabel* m_datumOd;
    QLabel* m_datumDo;
    QPushButton* m_ok;
    QPushButton* m_storno;
    bool m_loaded = false;
};

} // namespace kvoro
