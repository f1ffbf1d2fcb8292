#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/routines/ValueEdits.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvoro {

class CurrencyRate;

// What a tyre change and a filling change of a vehicle share: the vehicle, the date and the
// odometer proposed for them, the price in any currency with the rate of the day, the supplier
// and the document numbers. A new record proposes the vehicle and the currency; the odometer is
// proposed only for a new record, so that moving the date of a stored change keeps what was read
// from the odometer then.
class VehicleChangeEdit : public DocumentEditor
{
    Q_OBJECT
public:
    QComboBox* vehicleBox() const { return m_vozidlo; }
    QComboBox* currencyBox() const { return m_mena; }
    QComboBox* supplierBox() const { return m_dodavatel; }
    TMyIBDataSet* vehicles() const { return m_vozidla; }

    // The supplier picker: the company list limited to suppliers.
    void vybratDodavatele();
    // The layout code of a vehicle as the vehicle look-up holds it; nullopt when the vehicle is
    // not in the look-up.
    std::optional<QString> layoutOf(const QVariant& vehicleId) const;

    bool PovinnePolozky() override;

protected:
    explicit VehicleChangeEdit(QWidget* parent = nullptr);

    // Builders of the shared rows, into the form the subclass chose.
    // The vehicle row over the active vehicles and the record's own, and the vehicle list.
    QComboBox* addVehicle(QFormLayout* form);
    DateEdit* addDate(QFormLayout* form, QWidget* owner, const QString& field, const QString& label);
    QLineEdit* addLine(QFormLayout* form, QWidget* owner, const QString& field, const QString& label, int maxLength = 0);
    // A combo with the "..." button beside it that the subclass connects (buttonOf).
    QComboBox* addPickBox(QFormLayout* form, QWidget* owner, const QString& name, const QString& label, const QString& buttonName,
                          const QString& hint);
    void addPrice(QFormLayout* form, QWidget* owner);
    void addSupplier(QFormLayout* form, QWidget* owner);
    QPlainTextEdit* addNote(QFormLayout* form, QWidget* owner, const QString& label);
    QPushButton* buttonOf(QWidget* control) const;
    // Opens a list of another window in selection mode writing the key into the field.
    void openList(const QString& className, const QString& field, const QString& condition = {});

    // Which vehicle list to offer and the condition of the vehicle list opened by the button.
    virtual QString vehicleColumns() const { return QStringLiteral("ID, VOZIDLO"); }
    virtual QString vehicleCondition() const { return {}; }
    // After the vehicle changed in a new record (the odometer is proposed already).
    virtual void vehicleChanged() {}
    void fillNewRecord() override;

private:
    void proposeOdometer();
    void proposeRate();
    QVariant homeCurrency() const;
    QVariant focusedIdOf(const QString& listName) const;

    QComboBox* m_vozidlo = nullptr;
    QComboBox* m_mena = nullptr;
    QComboBox* m_dodavatel = nullptr;
    TMyIBDataSet* m_vozidla = nullptr;
    TMyIBDataSet* m_meny = nullptr;
    TMyIBDataSet* m_dodavatele = nullptr;
    bool m_proposing = false;
    CurrencyRate* m_rate;
};

} // namespace kvoro
