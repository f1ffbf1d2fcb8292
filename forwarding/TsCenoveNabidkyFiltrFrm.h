#pragma once

#include "framework/forms/ListFilter.h"
#include "framework/forms/TSabForm.h"

#include <QPointer>

class QPushButton;

namespace kvoro {

class DateEdit;
class FilterPickEdit;
class TsCenoveNabidkyFrm;

// "Výběr firmy pro cenové nabídky": the company and the dates the offer list shows. Opened from
// the menu it creates the list on "OK"; opened from a list ("Přefiltrovat data") it re-filters
// that list. The company chosen last is offered next time.
class TsCenoveNabidkyFiltrFrm : public TSabForm, public ListFilter
{
    Q_OBJECT
public:
    explicit TsCenoveNabidkyFiltrFrm(TsCenoveNabidkyFrm* list = nullptr);

    FilterPickEdit* firma() const { return m_firma; }
    DateEdit* datumOd() const { return m_od; }
    DateEdit* datumDo() const { return m_do; }
    QPushButton* BtnOK() const { return m_ok; }
    TsCenoveNabidkyFrm* list() const;

    // "OK": the list takes the company and the dates (a new list when none); the filter closes.
    TsCenoveNabidkyFrm* OKClick();

    QWidget* filterWidget() override { return this; }
    void showFirst(std::function<void(bool)> done) override;
    void showRefilter() override;

protected:
    bool FirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TsCenoveNabidkyFrm> m_list;
    FilterPickEdit* m_firma;
    DateEdit* m_od;
    DateEdit* m_do;
    QPushButton* m_ok;
    QPushButton* m_storno;
    // The company remembered: emptying the box forgets it, leaving the box shows its name again.
    QVariant m_company;
};

} // namespace kvoro
