#pragma once

#include "forwarding/VehicleDispatch.h"

#include <QWidget>

class QAction;
class QLabel;
class QTimer;

namespace kvoro {

class DataGrid;
class FbDatabase;
class TMyIBDataSet;

// The journal's vehicle panel: the motor vehicles with the dispatcher's own marks "Volné",
// "Rezervované" and "Rozpis", read into memory and written through at once on every change, a box
// telling where the focused vehicle last unloaded, and a count of free and reserved vehicles.
class VehiclePanel : public QWidget
{
    Q_OBJECT
public:
    VehiclePanel(FbDatabase* database, QWidget* parent = nullptr);

    static QString panelSelect();

    DataGrid* grid() const { return m_grid; }
    TMyIBDataSet* rows() const { return m_rows; }
    QTimer* infoTimer() const { return m_infoTimer; }
    QLabel* countLabel() const { return m_count; }
    QLabel* carrierLabel() const { return m_carrier; }
    QLabel* kindLabel() const { return m_kind; }
    QLabel* lastConsignmentLabel() const { return m_last; }
    QAction* actionReserved() const { return m_reserved; }

    // The window whose handle the plate editor's change message is addressed to.
    void setMessageTarget(qint64 handle) { m_messageTarget = handle; }

    // Reads the view again, staying on the focused plate (the first row at the first read).
    bool reread();
    QVariant value(int row, const char* field) const;
    QVariant focusedValue(const char* field) const;
    int focusedRow() const;
    void focusRow(int row);
    // The row of a transport's tractor: by its vehicle record, else by the exact plate; -1 when none.
    int locate(const QVariant& tractorId, const QString& plate) const;

    // One mark of one row, or of every row ("Hromadné nastavení"), written through at once; the
    // row copy follows only what was stored. False after a shown failure.
    bool setMark(int row, VehicleMark mark, bool on);
    bool setAllMarks(VehicleMark mark, bool on);
    // The row copy after a write made elsewhere (a drop's "Rozpis").
    void showMark(int row, VehicleMark mark, bool on);

    void PridatSPZ();
    void EditovatSPZ();
    void OdebratSPZ();
    // The information box for the focused plate; nothing while a drag is in progress.
    void refreshInfo();
    void setDragging(bool dragging) { m_dragging = dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopup();
    void openEditor(const QVariant& id);
    void updateCount();
    void toggleAt(int row, const QString& field);
    bool markIs(int row, VehicleMark mark) const;

    FbDatabase* m_database;
    DataGrid* m_grid;
    TMyIBDataSet* m_rows;
    QTimer* m_infoTimer;
    QLabel* m_carrier;
    QLabel* m_kind;
    QLabel* m_last;
    QLabel* m_count;
    QAction* m_reserved = nullptr;
    qint64 m_messageTarget = 0;
    bool m_dragging = false;
};

} // namespace kvoro
