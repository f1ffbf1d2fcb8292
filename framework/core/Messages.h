#pragma once

#include <QString>

namespace kvoro {

// Window messages (RozeslatZpravu, PoslatZpravu). They travel inside one event type, so the
// numbers only have to be unique within the program; they are fixed, and grouped by what they
// announce so that a number seen in a debugger or a failing test says where it comes from: the
// shell's notices in 1025-1134, the common relations, rights and invoicing in 12xx, transport in
// 13xx, forwarding in 14xx and statistics in 15xx. A new relation takes the next free number of
// its module's block; a number once used is never given to something else.
enum Message : int {
    LONG_TEXT_CLEAR_SELECTION = 1025, // private to the long-text window
    DATABASE_NOT_CONNECT = 1124,
    DATABASE_CONNECT = 1125,
    BACKGROUND_TO_BACK = 1126,
    TERMINY_TO_FRONT = 1128,
    HOTKEYS_ACTIVATE = 1134,
    PRAVA_ROLE_CHANGE = 1236, // server roles
    STATISTIKA_CHANGE = 1537, // statistics lists; no relation sends it

    // Change of a row of a relation: WParam = ID of the row (0 unknown), LParam = handle of the
    // window that initiated the change.
    ALL_DEFINICE_FILTRU_CHANGE = 1129,
    ALL_BANKY_CHANGE = 1224,
    ALL_FIRMY_CHANGE = 1225,
    ALL_KURZOVNI_LISTKY_CHANGE = 1226,
    ALL_MENY_CHANGE = 1228,
    ALL_MESTA_CHANGE = 1229,
    ALL_OPATRENI_VYSE_DIET_CHANGE = 1230,
    ALL_STATY_CHANGE = 1232,
    ALL_UZIVATELE_CHANGE = 1235,
    FAKT_VYDANE_CHANGE = 1237,
    FAKT_PRIJATE_CHANGE = 1238,
    FAKT_VYDANE_RADY_CHANGE = 1239,
    FAKT_PRIJATE_RADY_CHANGE = 1240,
    ALL_TYPY_FIREM_CHANGE = 1241,
    FAKT_PRIJATE_UHRADY_CHANGE = 1242,
    FAKT_VYDANE_UHRADY_CHANGE = 1243,
    ALL_SAZBY_DPH_CHANGE = 1244,
    POPIS_FAKT_ZE_ZASILKY_CHANGE = 1245,
    POPIS_FAKT_Z_PREPRAVY_CHANGE = 1246,
    ALL_TYPY_POLOZEK_FV_CHANGE = 1247,
    FAKT_VYDANE_DOPL_TEXTY_CHANGE = 1248,
    DOP_DRUHY_NAKLADU_CHANGE = 1325,
    DOP_DRUHY_NAPLNI_CHANGE = 1326,
    DOP_DRUHY_VOZIDEL_CHANGE = 1327,
    DOP_EMISE_CHANGE = 1328,
    DOP_EV_DIET_CHANGE = 1329,
    DOP_GO_CHANGE = 1331,
    DOP_KODY_POPLATKU_CHANGE = 1332,
    DOP_NEHODY_CHANGE = 1333,
    DOP_PALIVA_CHANGE = 1334,
    DOP_RIDICI_CHANGE = 1336,
    DOP_SABLONY_TRAS_CHANGE = 1337,
    DOP_STAZKY_CHANGE = 1339,
    DOP_STK_CHANGE = 1342,
    DOP_STREDISKA_CHANGE = 1343,
    DOP_VOZIDLA_CHANGE = 1344,
    DOP_VYMENY_NAPLNI_CHANGE = 1345,
    DOP_VYMENY_PNEU_CHANGE = 1346,
    DOP_ZALOHY_DIET_CHANGE = 1347,
    DOP_NASTAVENI_TACHOMETRU_CHANGE = 1349,
    DOP_ZDR_PROHLIDKY_CHANGE = 1350,
    DOP_SKOLENI_RIDICU_CHANGE = 1351,
    DOP_SKOLENI_BP_CHANGE = 1352,
    DOP_HLASENI_TERMINU_CHANGE = 1353,
    DOP_NAKLADY_NA_VOZIDLO_CHANGE = 1354,
    DOP_PLATEBNI_KARTY_CHANGE = 1355,
    DOP_PNEU_MANIPULACE_CHANGE = 1356,
    DOP_SERVIS_VOZIDEL_CHANGE = 1357,
    DOP_SERVIS_POLOZKY_CHANGE = 1358,
    DOP_SERVIS_UKONY_CHANGE = 1359,
    DOP_SKOLENI_RIDICU_DRUHY_CHANGE = 1360,
    DOP_MZDOVE_TARIFY_CHANGE = 1361,
    DOP_CINNOSTI_CHANGE = 1362,
    KNIHA_JIZD_CHANGE = 1363,
    DOP_SKUPINY_VOZIDEL_CHANGE = 1364,
    DOP_MZDY_2_CHANGE = 1365,
    DOP_PERIODICKE_NAKLADY_CHANGE = 1366,
    DOP_PLATEBNI_KARTY_CENY_CHANGE = 1367,
    DOP_TYPY_ZDRAV_PROHLIDEK_CHANGE = 1368,
    SPE_ZASILKY_CHANGE = 1424,
    SPE_DODACI_PODMINKY_CHANGE = 1425,
    SPE_RADY_ZASILEK_CHANGE = 1426,
    SPE_PREPRAVY_CHANGE = 1427,
    SPE_RADY_PREPRAV_CHANGE = 1428,
    SPE_DRUHY_NASTAVEB_VOZU_CHANGE = 1429,
    SPE_STAVY_ZASILEK_CHANGE = 1431,
    SPE_SPZ_CHANGE = 1432,
    SPE_ZASILKY_SKUPINY_CHANGE = 1433,
    SPE_CENOVE_NABIDKY_CHANGE = 1435,
    SPE_ZASILKY_CENIK_CHANGE = 1436,
};

// The change message of a relation (upper-case name), 0 when the relation has none.
int changeMessageOfRelation(const QString& relation);

// The relation whose change the message announces, empty for other messages.
QString relationOfChangeMessage(int message);

} // namespace kvoro
