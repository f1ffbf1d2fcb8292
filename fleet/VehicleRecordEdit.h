#pragma once

#include "framework/forms/TSabEdit.h"

#include <QDate>

class QComboBox;
class QPushButton;

namespace kvoro {

class RecordLookups;

class CurrencyRate;

// The part the editors of a vehicle's records share (inspections, servicing, accidents): the
// vehicle chosen from the active vehicles or through the vehicle list, dates with the quick date
// keys, combos over look-ups that keep the record's own value, and the amount in a currency whose
// rate on the record's date is proposed and whose rate of one unit is stored with it.
class VehicleRecordEdit : public TSabEdit
{
    Q_OBJECT
public:
    explicit VehicleRecordEdit(QWidget* parent = nullptr);

    QComboBox* vehicleBox() const { return m_vehicle; }

    // Sets the currency's rate on the date as the typed rate (the home currency's is 1).
    void proposeRate();

    bool PovinnePolozky() override;

protected:
    // The vehicle row: combo and button; `condition` limits the vehicle list the button opens.
    QComboBox* addVehicle(const QString& label, const QString& condition = {});
    // The driver row over `field`: the active drivers and the record's own, and the driver list.
    QComboBox* addDriver(const QString& field, const QString& label);
    QComboBox* addCombo(const QString& name, const QString& label, const QString& buttonName, const QString& hint);
    QPushButton* buttonOf(QWidget* control) const;
    // A look-up of this editor; `failure` is shown when it cannot be read.
    TMyIBDataSet* addLookup(const char* name, const QString& select, const QString& failure);
    // The amount, currency and rate rows over these fields, the rate proposed on `dateField`.
    void addAmount(const QString& amountField, const QString& amountLabel, const QString& dateField);
    // The supplier row (companies marked as suppliers, neither retired nor inactive).
    void addSupplier();
    void addNote(const QString& field, const QString& label);
    // Opens a registered list as a picker writing the key into `field`.
    void openList(const QString& className, const QString& field, const QString& condition = {});

    // Reads a look-up again with the record's values as its parameters.
    bool reopen(TMyIBDataSet& lookup);
    virtual void reopenLookups();

    void fillNewRecord() override;
    bool FirstShow() override;
    bool beginNext() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

    QVariant homeCurrency() const;
    QString m_currencyField;
    QString m_rateField = QStringLiteral("KURZ_ZADAVANY");
    QString m_dateField;
    CurrencyRate* m_rate = nullptr;

private:
    struct Lookup
    {
        TMyIBDataSet* data;
        QString failure;
    };
    struct Binding
    {
        QComboBox* box;
        QString field;
        TMyIBDataSet* data;
        QString display;
        QString key;
    };

    QComboBox* m_vehicle = nullptr;
    // The vehicle and driver look-ups, shared with every editor that offers them.
    RecordLookups* m_recordLookups;
    QList<Lookup> m_lookups;
    QList<Binding> m_bindings;

protected:
    // Binds the combo to `field` over the look-up when the editor is first shown.
    void bindCombo(QComboBox* box, const QString& field, TMyIBDataSet* data, const QString& display,
                   const QString& key = QStringLiteral("ID"))
    {
        m_bindings.append({box, field, data, display, key});
    }
};

} // namespace kvoro
