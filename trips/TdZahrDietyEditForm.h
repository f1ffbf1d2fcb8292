#pragma once

#include "framework/forms/TSabForm.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

class FbDatabase;

// "Sazby stravného v zahraničí": the daily rate of every foreign state under one foreign decree,
// one line a state with the rate, the currency it is given in and the currency it is paid out
// in. A line with a rate and a known currency is stored, a line without a rate removes the
// state's rate; a line that cannot be stored keeps what the state had.
class TdZahrDietyEditForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdZahrDietyEditForm(qint64 decreeId, QWidget* parent = nullptr);

    struct Line
    {
        qint64 stateId = 0;
        QString stateCode;
        QString stateName;
        QLabel* label = nullptr;
        QLineEdit* rate = nullptr;
        QComboBox* currency = nullptr;
        QComboBox* payout = nullptr;
    };
    const QList<Line>& lines() const { return m_lines; }
    QPushButton* BtnZapsat() const { return m_btnZapsat; }

    // Stores every line; false when a line was refused or the database refused the save.
    bool Ulozit();

protected:
    bool FirstShow() override;

private:
    bool build();
    // The key of a typed currency code (any case); 0 when no currency has that code.
    qint64 currencyOf(const QString& code) const;

    qint64 m_decreeId;
    FbDatabase* m_db;
    QLabel* m_validity;
    QWidget* m_linesPanel;
    QPushButton* m_btnZapsat;
    QPushButton* m_btnStorno;
    QList<Line> m_lines;
    QList<QPair<qint64, QString>> m_currencies; // key, code
};

} // namespace kvoro
