#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "masterdata/CompanyRules.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

class EditorForm;
class TMyIBDataSet;

// The pick of a company for one key field of an edited row: a box with the company's name and a
// "..." button that opens a company list in selection mode. The box is bound to a name field of
// the row, so it shows the company picked last; a name typed into it is only a search for the
// next pick (matched literally through companyPickCondition) and forgets the picked key, so that
// the row never names one company and shows another.
class CompanyPicker : public QObject, private TransferTarget
{
    Q_OBJECT
public:
    // `keyField` receives the picked ID and `nameField` its NAZEV_FIRMY; both are fields of `rows`,
    // which `editor`'s binder edits. The box is named "ed" + nameField.
    CompanyPicker(EditorForm* editor, TMyIBDataSet* rows, const QString& keyField, const QString& nameField,
                  const QString& buttonName = QStringLiteral("BtnFirma"));

    // Puts the box and its button into `form` under `label` (the box's buddy and accessible name).
    QLabel* addRow(QFormLayout* form, const QString& label);
    // The box and its button as one widget, for layouts of the editor's own.
    QWidget* row() const { return m_row; }
    QLineEdit* box() const { return m_box; }
    QPushButton* button() const { return m_button; }

    // --- what the list offers ------------------------------------------------------------------------
    // The list opened ("TaFirmyVyberForm" by default).
    void setList(const QString& className) { m_list = className; }
    // Without a typed name, the list is limited to the role's companies.
    void setRole(CompanyRole role) { m_role = role; }
    // Without a typed name, this condition instead of the role (computed at each pick).
    void setCondition(std::function<QString()> condition) { m_condition = std::move(condition); }
    // Whether a typed name limits the list (true by default).
    void setSearchByName(bool on) { m_searchByName = on; }
    // Whether setCompany writes the name too (true by default); off where the editor copies the
    // company's columns itself when the key changes.
    void setWritesName(bool on) { m_writesName = on; }

    // Opens the list; the picked company goes through setCompany.
    void pick();
    // Writes the key and the company's name into the row; null clears both. Emits companySet.
    void setCompany(const QVariant& id);
    QVariant company() const;

Q_SIGNALS:
    // After a key was set by a pick or by setCompany (the row holds it already).
    void companySet(const QVariant& id);

private:
    void transferValue(const QVariant& value, int mark) override;

    QPointer<EditorForm> m_editor;
    QPointer<TMyIBDataSet> m_rows;
    QString m_keyField;
    QString m_nameField;
    QString m_list = QStringLiteral("TaFirmyVyberForm");
    CompanyRole m_role = CompanyRole::Any;
    std::function<QString()> m_condition;
    bool m_searchByName = true;
    bool m_writesName = true;
    QWidget* m_row;
    QLineEdit* m_box;
    QPushButton* m_button;
};

} // namespace kvoro
