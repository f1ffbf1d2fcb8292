#pragma once

#include "framework/filter/TSabFiltr.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kvoro {

class FilterPickEdit;

// The filter of the consignment list: the generic filter with the month and year of the order,
// the state, returned pallets, the parties, the loading and unloading places (also in the goods
// lines), the kind of goods, the carrier and the tractor of its transports.
class TsZasilkyFiltrForm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TsZasilkyFiltrForm(TSabCiselnik* list);

    QComboBox* ComboMesic() const { return m_mesic; }
    QLineEdit* EditRok() const { return m_rok; }
    QComboBox* ComboStav() const { return m_stav; }
    QCheckBox* CheckPalety() const { return m_palety; }
    QCheckBox* CheckNakladkaZbozi() const { return m_nakladkaZbozi; }
    QCheckBox* CheckVykladkaZbozi() const { return m_vykladkaZbozi; }
    FilterPickEdit* field(const QString& name) const;

    // The conditions of the dialog's own fields as one condition; false (with a message) when a
    // value cannot be used.
    bool ownCondition(QString& condition);
    bool VytvorSQL() override;
    void StoreRestoreValues(const QString& name, bool store) override;
    // "Vyčistit" of the own fields.
    void clearOwn();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FilterPickEdit* addPick(const QString& name, const QString& label, const QString& list);
    QString placeCondition(const QString& prefix, const QString& goodsKey, FilterPickEdit* edit, bool inGoods) const;

    QWidget* m_panel;
    QComboBox* m_mesic;
    QLineEdit* m_rok;
    QComboBox* m_stav;
    QCheckBox* m_palety;
    QCheckBox* m_nakladkaZbozi;
    QCheckBox* m_vykladkaZbozi;
    QList<QPair<QString, FilterPickEdit*>> m_picks;
};

// The month names of the filters, January first.
QStringList filterMonthNames();
// The month list (no month chosen) and the year edit of the forwarding filters, in one row.
QWidget* periodControls(QWidget* parent, QComboBox*& month, QLineEdit*& year);
// Adds the condition over `column` for the month and year when a month is chosen or a year
// typed; a year below 100 is written back as 2000 + it. False (with a message, the keyboard in
// the year) when the year is no year.
bool addPeriodCondition(QComboBox* month, QLineEdit* year, const QString& column, QStringList& conditions);
// Builds the filter's statement with `own` as the first condition of the list's original select,
// before those of the template's fields, which the template joins as it joins its own.
bool buildWithOwnCondition(TSabCiselnik* list, const QString& own, const std::function<bool()>& build);

} // namespace kvoro
