#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>

namespace kvoro {

class FbError;

// The lists of dated records of drivers (medical checks, trainings), edited in the grid: the
// driver by personal number and name, chosen from a drop-down of active drivers in the row or
// through the driver list, the date and the validity. Opened from a driver it shows only his
// records; a new row takes the driver of the open driver list. A row the database refuses is named by its first missing value and stays in the grid.
class TSabRidici : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TSabRidici(QWidget* parent = nullptr);
    ~TSabRidici() override;

    // Only the driver's records, titled with the list's title, " - " and his name. Before the
    // list is shown.
    void setDriver(qint64 driverId, const QString& surname, const QString& firstName);
    // The driver list whose current driver new rows take; without one, any open driver list.
    void setDriverList(QWidget* driverList) { m_driverList = driverList; }

    // The driver column's button: the driver list as a picker for the focused row.
    void pickDriver();

protected:
    // The driver, date and validity columns; the subclass adds its own after them.
    void addDriverColumns();
    // A kind chosen by name from a code list whose names the column offers; the key goes to
    // `keyField`. The names are read again when the code list changes (`changeMessage`).
    void addKindColumn(const QString& nameField, const QString& keyField, const QString& caption, const QString& kindsSelect,
                       int changeMessage, const QString& failure);
    // Hidden columns of the driver's company and cost centre, for the filter and the layout.
    void addCompanyColumns();

    void fillNewRow() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    // Before a row goes to the database: throw (refuse()) to keep it back.
    virtual void checkRow() {}
    // Throws the error that keeps the row back with this sentence.
    [[noreturn]] static void refuse(const QString& sentence);

private:
    struct Kind;

    void nameMissingValue(const FbError& error);
    void showDriver();
    void reloadKinds(Kind& kind);
    void reloadDriverChoices();

    QPointer<QWidget> m_driverList;
    QHash<QString, QVariant> m_driverChoices; // drop-down text -> driver key
    bool m_showingDriver = false;
    std::unique_ptr<Kind> m_kind;
};

} // namespace kvoro
