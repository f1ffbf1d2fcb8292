/*
 * Sets up the "Firmy" company list. It gives the list its select, which joins the names of both
 * address states and the DIČ reliability answer. It declares the grid columns from one table and
 * names the editor and filter classes. It also gives the update message and the detail and report
 * queries. SetDodavatele can then narrow the list to suppliers.
 */
#include "masterdata/TaFirmyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "masterdata/TaFirmyEditForm.h"
#include "masterdata/TaFirmyFiltrForm.h"

namespace kvoro {

QString TaFirmyForm::selectText()
{
    // ALL_STATY is joined twice: s for the postal address and fs for the invoicing address. The
    // reliability join normalises the DIČ by removing spaces, upper-casing it and removing every
    // "CZ". For example, "cz 123 45" becomes "cz12345", then "CZ12345", then "12345". The case
    // maps the codes S, N and X to text. Any other code, or no matching row, gives NULL.
    return QStringLiteral(
        "Select a.ID, a.CISLO_FIRMY, a.ZKRATKA, a.NAZEV_FIRMY, a.ADRESA_ULICE, a.ADRESA_ULICE2, a.ADRESA_MESTO, a.ADRESA_PSC, "
        "a.ADRESA_ID_STATY, s.NAZEV_STATU as ADRESA_STAT, a.PO_BOX, a.TELEFON_1, a.TELEFON_2, a.TELEFON_3, a.FAX_1, a.FAX_2, a.MAIL_1, "
        "a.MAIL_2, a.WWW_1, a.WWW_2, a.KOD_OBLASTI, a.FAK_NAZEV_FIRMY, a.FAK_ADRESA_ULICE, a.FAK_ADRESA_ULICE2, a.FAK_ADRESA_MESTO, "
        "a.FAK_ADRESA_PSC, a.FAK_ADRESA_ID_STATY, fs.NAZEV_STATU as FAK_ADRESA_STAT, a.ICO, a.DIC, a.PLATCE_DPH, a.CISLO_UCTU, a.IBAN, "
        "a.SPLATNOST_FAKTUR, a.ZAKAZNIK, a.DOPRAVCE, a.ODESILATEL, a.PRIJEMCE, a.DODAVATEL, a.MISTO_NAKLADKY, a.MISTO_VYKLADKY, "
        "a.NEAKTIVNI, a.FLAGDEL, "
        // The last answer of the tax administration about the company's DIČ; empty while unknown.
        "cast(case v.STAV when 'S' then 'Ano' when 'N' then 'Ne' when 'X' then 'Není plátce' end as varchar(12)) as SPOLEHLIVY_PLATCE "
        "from ALL_FIRMY a left join ALL_STATY s on s.ID = a.ADRESA_ID_STATY left join ALL_STATY fs on fs.ID = a.FAK_ADRESA_ID_STATY "
        "left join ALL_DPH_SPOLEHLIVOST v on v.DIC = replace(upper(replace(a.DIC, ' ', '')), 'CZ', '')");
}

TaFirmyForm::TaFirmyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFirmyForm"));
    setWindowTitle(QStringLiteral("Firmy"));
    setSelect(selectText());
    // Each entry gives the field, caption, width in pixels and whether the column starts visible.
    // Columns are added in the order of the table.
    const struct
    {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {
        {"CISLO_FIRMY", "Číslo firmy", 70, true},
        {"ZKRATKA", "Zkratka", 80, true},
        {"NAZEV_FIRMY", "Název firmy", 240, true},
        {"ADRESA_ULICE", "Ulice", 160, false},
        {"ADRESA_ULICE2", "Ulice 2", 120, false},
        {"ADRESA_MESTO", "Město", 130, true},
        {"ADRESA_PSC", "PSČ", 60, true},
        {"ADRESA_STAT", "Stát", 110, false},
        {"PO_BOX", "P.O.Box", 70, false},
        {"TELEFON_1", "Telefon 1", 110, true},
        {"TELEFON_2", "Telefon 2", 110, false},
        {"TELEFON_3", "Telefon 3", 110, false},
        {"FAX_1", "Fax 1", 110, false},
        {"FAX_2", "Fax 2", 110, false},
        {"MAIL_1", "Email 1", 160, true},
        {"MAIL_2", "Email 2", 160, false},
        {"WWW_1", "WWW 1", 150, true},
        {"WWW_2", "WWW 2", 150, false},
        {"KOD_OBLASTI", "Kód oblasti", 70, true},
        {"FAK_NAZEV_FIRMY", "Fakturační název", 200, false},
        {"FAK_ADRESA_ULICE", "Fakt. ulice", 150, false},
        {"FAK_ADRESA_ULICE2", "Fakt. ulice 2", 120, false},
        {"FAK_ADRESA_MESTO", "Fakt. město", 120, false},
        {"FAK_ADRESA_PSC", "Fakt. PSČ", 60, false},
        {"FAK_ADRESA_STAT", "Fakt. stát", 110, false},
        {"ICO", "IČO", 80, false},
        {"DIC", "DIČ", 100, false},
        {"PLATCE_DPH", "Plátce DPH", 60, false},
        {"SPOLEHLIVY_PLATCE", "Spolehlivý plátce", 80, true},
        {"CISLO_UCTU", "Číslo účtu", 130, false},
        {"IBAN", "IBAN", 180, false},
        {"SPLATNOST_FAKTUR", "Splatnost faktur", 70, false},
        {"ZAKAZNIK", "Zákazník", 60, false},
        {"DOPRAVCE", "Dopravce", 60, false},
        {"ODESILATEL", "Odesílatel", 60, false},
        {"PRIJEMCE", "Příjemce", 60, false},
        {"DODAVATEL", "Dodavatel", 60, false},
        {"MISTO_NAKLADKY", "Místo nakládky", 60, false},
        {"MISTO_VYKLADKY", "Místo vykládky", 60, false},
        {"NEAKTIVNI", "Neaktivní", 60, false},
        {"FLAGDEL", "Vyřazeno", 60, false},
    };
    // The field names are ASCII and go through fromLatin1. The captions contain Czech letters, so
    // they are decoded with fromUtf8.
    for (const auto& c : columns)
        addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width, c.visible);
    Tabulka = QStringLiteral("ALL_FIRMY");
    ZpravaAktualizace = ALL_FIRMY_CHANGE;
    TridaEditace = editorClass<TaFirmyEditForm>();
    // A new TaFirmyFiltrForm is made for each filter request and given this list. That lets it
    // read and swap the list's PuvodniSQL.
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TaFirmyFiltrForm(list); };
    // A company is dragged from here onto the editors that take one (the carrier of a transport).
    dataGrid(Grid())->setRowDragEnabled(true);
    // Reports read the plain table with every column, not the joined list select.
    SQLSestavy = QStringLiteral("Select * from ALL_FIRMY");
    // Each detail query is bound to the current company through :ID. They give its
    // representatives, its centres and its vehicle kinds.
    SQLDetail = {QStringLiteral("Select * from ALL_FIRMY_ZASTUPCI where ID_FIRMY=:ID"),
                 QStringLiteral("Select * from DOP_SEL_STREDISKA where ID_FIRMY=:ID"),
                 QStringLiteral("Select * from DOP_SEL_FIRMA_DRUHY_VOZIDEL(:ID)")};
    resize(900, 520);
}

void TaFirmyForm::SetDodavatele(bool dodavatele)
{
    // Passing false adds nothing and leaves any condition already added in place.
    if (dodavatele)
        addListCondition(this, QStringLiteral("DODAVATEL = 'T'"));
}

} // namespace kvoro
