#pragma once

#include "forwarding/ForwardingFilterSql.h"
#include "framework/forms/ListFilter.h"
#include "framework/forms/TSabForm.h"

#include <QPointer>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvoro {

class DateEdit;
class FilterPickEdit;
class TsDenikForm;

// The journal's conditions: the loading and unloading windows, "a zároveň" or "nebo" between
// them, and the ordering party picked or typed (name or abbreviation).
class TsDenikFiltrForm : public TSabForm, public ListFilter
{
    Q_OBJECT
public:
    explicit TsDenikFiltrForm(TsDenikForm* journal);

    DateEdit* NakladkaOd() const { return m_dates[0]; }
    DateEdit* NakladkaDo() const { return m_dates[1]; }
    DateEdit* VykladkaOd() const { return m_dates[2]; }
    DateEdit* VykladkaDo() const { return m_dates[3]; }
    QRadioButton* RadioZaroven() const { return m_zaroven; }
    QRadioButton* RadioNebo() const { return m_nebo; }
    FilterPickEdit* Objednavatel() const { return m_objednavatel; }
    QLineEdit* EditZkratka() const { return m_zkratka; }
    QPushButton* BtnPokracovat() const { return m_pokracovat; }

    JournalFilter values() const;
    // The journal's select for what the dialog holds.
    QString filteredSelect() const;
    // "&Pokračovat".
    void PokracovatClick();

    QWidget* filterWidget() override { return this; }
    void showFirst(std::function<void(bool)> done) override;
    void showRefilter() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TsDenikForm> m_journal;
    DateEdit* m_dates[4];
    QRadioButton* m_zaroven;
    QRadioButton* m_nebo;
    FilterPickEdit* m_objednavatel;
    QLineEdit* m_zkratka;
    QPushButton* m_pokracovat;
    QPushButton* m_storno;
    std::function<void(bool)> m_firstDone;
    bool m_confirmed = false;
};

} // namespace kvoro
