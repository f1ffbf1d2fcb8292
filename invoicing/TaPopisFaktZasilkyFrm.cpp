/*
 * Sets up a DescriptionFormatList keyed by POPIS_FAKT_ZE_ZASILKY with ten one-letter pieces. They
 * cover the consignment number, the orderer's position, route, vehicle plate, CMR, loading and
 * unloading dates, colli and gross weight.
 */
#include "invoicing/TaPopisFaktZasilkyFrm.h"

#include "framework/core/Messages.h"

namespace kvoro {

// The letters T, C, O, S and R match the transport variant, but here C names the consignment
// number rather than the transport's.
TaPopisFaktZasilkyFrm::TaPopisFaktZasilkyFrm(QWidget* parent)
    : DescriptionFormatList(QStringLiteral("POPIS_FAKT_ZE_ZASILKY"),
                            {{QStringLiteral("T"), QStringLiteral("Pouze text")},
                             {QStringLiteral("C"), QStringLiteral("Číslo zásilky")},
                             {QStringLiteral("P"), QStringLiteral("Pozice objednavatele")},
                             {QStringLiteral("O"), QStringLiteral("Odkud-Kam")},
                             {QStringLiteral("S"), QStringLiteral("SPZ vozidla")},
                             {QStringLiteral("R"), QStringLiteral("Číslo CMR")},
                             {QStringLiteral("D"), QStringLiteral("Datum nakládky Od")},
                             {QStringLiteral("L"), QStringLiteral("Colli")},
                             {QStringLiteral("B"), QStringLiteral("Brutto")},
                             {QStringLiteral("V"), QStringLiteral("Datum vykládky Do")}},
                            parent)
{
    setObjectName(QStringLiteral("TaPopisFaktZasilkyFrm"));
    setWindowTitle(QStringLiteral("Formát popisu položky do faktury ze zásilky"));
    // Changes in this list go out under POPIS_FAKT_ZE_ZASILKY_CHANGE.
    ZpravaAktualizace = POPIS_FAKT_ZE_ZASILKY_CHANGE;
}

} // namespace kvoro
