#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;
class QCheckBox;

namespace kvoro {

class TSabRidici;

// "Řidiči": the drivers with their watched dates, kept through their own editor
// (TdRidiciEditForm). Drivers who have left are listed only on request, a choice each user keeps;
// the tool buttons open a driver's medical checks and trainings.
class TdRidiciForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdRidiciForm(QWidget* parent = nullptr);
    ~TdRidiciForm() override;

    // The condition that hides drivers whose leaving date has passed.
    static QString activeDriversCondition();

    QCheckBox* CheckBoxVyrazeni() const { return m_showLeft; }
    // The key of the focused driver; null when none.
    QVariant currentDriverId() const;

    // The focused driver's sub-lists; null when no driver is focused.
    TSabRidici* ZdravotniProhlidkyExecute();
    TSabRidici* SkoleniRidicuExecute();
    TSabRidici* SkoleniBPExecute();

    void OpenData() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename List>
    TSabRidici* openSubList();
    QAction* addSubListButton(const QString& text, const char* name);
    void updateSubListButtons();

    QCheckBox* m_showLeft;
    QList<QAction*> m_subLists;
};

} // namespace kvoro
