#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QPointer>

namespace kvoro {

enum class FbType;

// The filter definition of one list, edited in the grid: which of the list's fields the filter
// offers, with what label, in what order. Picking a field sets its kind from the field's type.
class TaDefiniceFiltruForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    struct ListField
    {
        QString name;
        FbType type;
        int size = 0;
        QString caption; // the list's column caption, else the name
    };

    // The fields the list offers are taken from its dataset, or given when it is not read yet.
    TaDefiniceFiltruForm(TSabCiselnik* list, QWidget* parent = nullptr, const QList<ListField>& fields = {});

    QString Formular() const { return m_formular; }
    const QList<ListField>& listFields() const { return m_listFields; }
    // Puts the field into the current row (as picking it in the "Položka" cell does); false when
    // the list has no such field, the row then keeps its value.
    bool pickField(const QString& name);
    // "Nahoru" / "Dolů": swaps the position with the neighbouring row.
    void moveRow(bool down);

protected:
    void fillNewRow() override;
    bool FirstShow() override;

private:
    void onFieldChanged(int row, int field);
    const ListField* findField(const QString& name) const;

    QPointer<TSabCiselnik> m_list;
    QString m_formular;
    QList<ListField> m_listFields;
    bool m_settingField = false;
};

} // namespace kvoro
