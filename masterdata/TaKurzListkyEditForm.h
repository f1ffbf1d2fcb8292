#pragma once

#include "framework/forms/TSabEdit.h"
#include "masterdata/RateList.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

// The editor of one exchange-rate list: its first day of validity and a box with the rate of
// every foreign currency. The home currency gets no box; it is stored with the rate 1.
class TaKurzListkyEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TaKurzListkyEditForm(QWidget* parent = nullptr);

    // The rate box of a currency (by code), for the callers that fill it in.
    QLineEdit* rateBox(const QString& code) const;
    QPushButton* BtnKopirovat() const { return m_btnKopirovat; }

    // Builds a box for every foreign currency; false when the currencies cannot be read.
    bool VytvoritKomponenty();
    // "Kopírovat": empty boxes take the rate of the previous list.
    void Kopirovat();
    bool Ulozit() override;

protected:
    bool FirstShow() override;
    bool beginNext() override;
    QWidget* firstControl() const override;

private:
    struct Box
    {
        ratelist::Currency currency;
        QLabel* amount;
        QLineEdit* rate;
    };

    // Shows the rates of the list opened and reads those of the previous list.
    bool showRates();

    QWidget* m_ratesPanel;
    QPushButton* m_btnKopirovat;
    QList<Box> m_boxes;
    ratelist::Rates m_previous;
};

} // namespace kvoro
