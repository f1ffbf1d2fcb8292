/*
 * Sets up a DescriptionFormatList keyed by POPIS_FAKT_Z_PREPRAVY with five one-letter pieces.
 * These range from plain text to the CMR number.
 */
#include "invoicing/TaPopisFaktPrepravyFrm.h"

#include "framework/core/Messages.h"

namespace kvoro {

// Each pair maps a letter code to the caption shown for it.
TaPopisFaktPrepravyFrm::TaPopisFaktPrepravyFrm(QWidget* parent)
    : DescriptionFormatList(QStringLiteral("POPIS_FAKT_Z_PREPRAVY"),
                            {{QStringLiteral("T"), QStringLiteral("Pouze text")},
                             {QStringLiteral("C"), QStringLiteral("Číslo přepravy")},
                             {QStringLiteral("O"), QStringLiteral("Odkud-Kam")},
                             {QStringLiteral("S"), QStringLiteral("SPZ vozidla")},
                             {QStringLiteral("R"), QStringLiteral("Číslo CMR")}},
                            parent)
{
    setObjectName(QStringLiteral("TaPopisFaktPrepravyFrm"));
    setWindowTitle(QStringLiteral("Formát popisu položky do faktury z přepravy"));
    // Changes in this list go out under POPIS_FAKT_Z_PREPRAVY_CHANGE.
    ZpravaAktualizace = POPIS_FAKT_Z_PREPRAVY_CHANGE;
}

} // namespace kvoro
