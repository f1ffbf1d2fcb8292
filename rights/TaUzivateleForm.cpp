/*
 * A grid editor of application user profiles built on TSabEditCiselnik. The constructor sets the
 * query, the columns, the table, the update message and the ID generator. fillNewRow gives each
 * new row its default.
 */
#include "rights/TaUzivateleForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TaUzivateleForm::TaUzivateleForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaUzivateleForm"));
    setWindowTitle(QStringLiteral("Uživatelé"));
    // Rows whose FLAGDEL is 'T' are left out of the grid.
    setSelect(QStringLiteral("select id, prihlasovaci_jmeno, jmeno_prijmeni, telefon, telefon2, mail, flagdel from all_uzivatele "
                             "where flagdel <> 'T'"));
    addColumn(QStringLiteral("PRIHLASOVACI_JMENO"), QStringLiteral("Přihlašovací jméno"), 130);
    addColumn(QStringLiteral("JMENO_PRIJMENI"), QStringLiteral("Jméno, příjmení"), 200);
    addColumn(QStringLiteral("TELEFON"), QStringLiteral("Telefon"), 110);
    addColumn(QStringLiteral("TELEFON2"), QStringLiteral("Telefon 2"), 110);
    addColumn(QStringLiteral("MAIL"), QStringLiteral("Mail"), 180);
    addColumn(QStringLiteral("FLAGDEL"), QStringLiteral("Vyřazen"), 60, false);
    Tabulka = QStringLiteral("ALL_UZIVATELE");
    ZpravaAktualizace = ALL_UZIVATELE_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_UZIVATELE_ID");
    MaFiltr = false;
}

void TaUzivateleForm::fillNewRow()
{
    // New rows start with FLAGDEL 'F', so once saved they pass the "flagdel <> 'T'" filter of the
    // select and stay visible.
    IBData()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
}

} // namespace kvoro
