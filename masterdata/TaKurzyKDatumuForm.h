#pragma once

#include <QDate>
#include <QDialog>

class QPushButton;

namespace kvoro {

class DataGrid;
class FbDatabase;
class TMyIBDataSet;

// The modal picker of the rates valid on a date. The caller sets Datum and the "tag" property
// to -1, shows it with exec() and reads the tag: -1 when nothing was chosen, otherwise the chosen
// currency's ID.
class TaKurzyKDatumuForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaKurzyKDatumuForm(QWidget* parent = nullptr);

    QDate Datum;

    DataGrid* Grid() const { return m_grid; }
    TMyIBDataSet* IBData() const { return m_data; }
    QPushButton* BtnPrenest() const { return m_btnPrenest; }

    // "Přenést záznam": the focused row's currency into the tag, and closes.
    void Prenest();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openRates();

    TMyIBDataSet* m_data;
    DataGrid* m_grid;
    QPushButton* m_btnPrenest;
    bool m_opened = false;
};

} // namespace kvoro
