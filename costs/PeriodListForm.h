#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QDate>
#include <QPointer>

namespace kvoro {

// A read-only analysis over a period that its select takes as parameters (OBDOBI_OD/OBDOBI_DO or
// DATUM_OD/DATUM_DO). The caption names the period; with a period dialog of its own the toolbar
// offers "Zvolit období", and the dialog goes with the window.
class PeriodListForm : public TSabCiselnik
{
    Q_OBJECT
public:
    // The caption is `captionPrefix` + "from - to" in `dateFormat`; without a format the prefix alone.
    PeriodListForm(const QString& captionPrefix, const QString& dateFormat, QWidget* parent = nullptr);
    ~PeriodListForm() override;

    QDate periodFrom() const { return m_from; }
    QDate periodTo() const { return m_to; }
    void setPeriod(const QDate& from, const QDate& to);
    void setCaptionPrefix(const QString& prefix);

    // The window's own period dialog: shown by "Zvolit období", freed with the window.
    void setPeriodDialog(QWidget* dialog);
    QWidget* periodDialog() const { return m_dialog; }
    QAction* actionZvolitObdobi() const { return m_zvolit; }

    void OpenData() override;
    // A new period: the rows of the old one go and the new ones are read in place.
    void reread();

protected:
    bool canEdit() const override { return false; }
    bool needsRelation() const override { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_prefix;
    QString m_format;
    QDate m_from;
    QDate m_to;
    QPointer<QWidget> m_dialog;
    QAction* m_zvolit;
};

} // namespace kvoro
