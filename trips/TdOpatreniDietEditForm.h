#pragma once

#include "framework/forms/TSabEdit.h"
#include "framework/routines/ValueEdits.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kvoro {

// A per-diem rate decree of one area: its validity, the three time bands with their values and
// the foreign pocket money. The band limits are typed as times of day; leaving the start of a
// band closes the band before it one minute earlier, and the third band always ends at 24:00.
class TdOpatreniDietEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdOpatreniDietEditForm(bool foreign, QWidget* parent = nullptr);

    bool foreign() const { return m_foreign; }
    QLineEdit* bandStart(int band) const { return m_start.at(size_t(band - 1)); }
    QLineEdit* bandEnd(int band) const { return m_end.at(size_t(band - 1)); }

    bool PovinnePolozky() override;
    bool Ulozit() override;

protected:
    void fillNewRecord() override;
    QWidget* firstControl() const override;
    bool FirstShow() override;
    bool beginNext() override;

private:
    void loadBandTexts();
    // Leaving a limit: the text is normalised, and a band's start closes the band before it.
    void limitLeft(QLineEdit* edit);
    bool writeBands();
    void saveRatesSwitch();

    bool m_foreign;
    DateEdit* m_validFrom;
    std::array<QLineEdit*, 3> m_start{};
    std::array<QLineEdit*, 3> m_end{};
    std::array<QLineEdit*, 3> m_value{};
    std::array<QCheckBox*, 3> m_proportional{};
    QLineEdit* m_pocket;
    QCheckBox* m_sazby;
};

} // namespace kvoro
