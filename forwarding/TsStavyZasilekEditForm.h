#pragma once

#include "framework/forms/TSabEdit.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kvoro {

// "Stavy zásilky - editace": one consignment state with its abbreviation, the events after which
// it is chosen by itself, whether it settles a consignment, and the colours and font in which the
// lists draw consignments in this state, seen in a preview line.
class TsStavyZasilekEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TsStavyZasilekEditForm(QWidget* parent = nullptr);

    // The colour and font choosers: the standard dialogs; a test puts its own answers here.
    // nullopt is a cancelled dialog.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    using FontChooser = std::function<std::optional<QPair<QFont, QColor>>(const QFont& initial, const QColor& color, QWidget* parent)>;
    static void setColorChooser(ColorChooser chooser);
    static void setFontChooser(FontChooser chooser);

    QLineEdit* Preview() const { return m_preview; }
    QPushButton* BtnPozadi() const { return m_btnPozadi; }
    QPushButton* BtnPismo() const { return m_btnPismo; }
    QCheckBox* CheckVlastniStyl() const { return m_vlastniStyl; }

    // "Pozadí" and "Písmo".
    void PozadiClick();
    void PismoClick();

protected:
    void fillNewRecord() override;
    bool FirstShow() override;
    bool beginNext() override;
    QWidget* firstControl() const override;

private:
    QCheckBox* addFlag(const QString& field, const QString& text, QWidget* parent);
    // The flags never stored stay 'F'; the preview takes the stored style.
    void prepareRecord();
    void updateStyleControls();

    QLineEdit* m_zkratka;
    QLineEdit* m_preview;
    QCheckBox* m_vlastniStyl;
    QPushButton* m_btnPozadi;
    QPushButton* m_btnPismo;
    QList<QPair<QCheckBox*, QString>> m_flags;
};

} // namespace kvoro
