#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QVariant>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace kvoro {

class FbDatabase;

// A field of the forwarding filters: typed text, or a record picked from a list with the "..."
// button. A pick remembers the record's key and writes its name into the box; typing in the box
// forgets the key, so the box never names one record and filters by another.
class FilterPickEdit : public QWidget, private TransferTarget
{
    Q_OBJECT
public:
    // `list` is opened in selection mode; `condition` limits it at each pick (it may use text());
    // `nameOf` gives the text shown for a picked key. `transferField` names the list's column
    // transferred (empty: the key).
    FilterPickEdit(const QString& objectName, const QString& list, QWidget* parent = nullptr);

    void setCondition(std::function<QString()> condition) { m_condition = std::move(condition); }
    void setNameOf(std::function<QString(const QVariant& key)> nameOf) { m_nameOf = std::move(nameOf); }
    void setTransferField(const QString& field) { m_transferField = field; }

    QLineEdit* edit() const { return m_edit; }
    QPushButton* button() const { return m_button; }
    QString text() const;
    void setText(const QString& text); // forgets the key, as typing does
    QVariant key() const { return m_key; }
    // Takes a picked key as the list would hand it over.
    void pick(const QVariant& key);
    // Opens the list.
    TSabCiselnik* openPicker();
    void clear();

Q_SIGNALS:
    // A record was picked (from the list or by pick()).
    void picked(const QVariant& key);

private:
    void transferValue(const QVariant& value, int mark) override;

    QString m_list;
    QString m_transferField;
    std::function<QString()> m_condition;
    std::function<QString(const QVariant&)> m_nameOf;
    QLineEdit* m_edit;
    QPushButton* m_button;
    QVariant m_key;
    bool m_setting = false;
};

// The name of a company key, read when a company is picked; empty when none.
QString companyName(FbDatabase* database, const QVariant& id);

} // namespace kvoro
