/*
 * Configures the generic list window for received invoices and hands it everything the framework
 * needs. The SELECT joins the currency, both address states and the supplier's firm record; the
 * grid columns, their amount formats and check boxes follow. The table name, change message,
 * editor class, filter factory and the two print-detail queries are then set. Row colours by
 * payment state, the payments panel of the focused invoice and the legend action come last.
 */
#include "invoicing/TaFakturyPrijateForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "invoicing/InvoiceListLook.h"
#include "invoicing/PaymentsPanel.h"
#include "invoicing/TaFaktPrijateUhradyForm.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyPrijateFiltrForm.h"

#include <QFontMetrics>
#include <QToolBar>

namespace kvoro {

TaFakturyPrijateForm::TaFakturyPrijateForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFakturyPrijateForm"));
    setWindowTitle(QStringLiteral("Faktury přijaté"));
    // Left joins keep an invoice whose currency, state or supplier record is missing; its joined
    // columns are then null. Newest creation date comes first, and within one date the highest
    // document number.
    setSelect(QStringLiteral("select a.*, m.zkratka_meny as mena, "
                             "s1.zkratka_statu as adresa_zkr_statu, s1.nazev_statu as adresa_nazev_statu, "
                             "s2.zkratka_statu as fak_adresa_zkr_statu, s2.nazev_statu as fak_adresa_nazev_statu, "
                             "d.iban as dodavatel_iban, d.adresa_ulice2 "
                             "from fakt_prijate a "
                             "left join all_meny m on m.id = a.id_meny "
                             "left join all_staty s1 on s1.id = a.adresa_id_staty "
                             "left join all_staty s2 on s2.id = a.fak_adresa_id_staty "
                             "left join all_firmy d on d.id = a.dodavatel_id_firmy "
                             "order by a.datum_zalozeni desc, a.doklad desc"));
    // Unpaid invoices are drawn bold: a date column holds a whole bold date.
    QFont bold = font();
    bold.setBold(true);
    // The width of the three date columns is the advance of a sample date in bold plus a 16-pixel
    // margin, so that a bold date is not cut off.
    const int dateWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("28.12.2088")) + 16;
    addColumn(QStringLiteral("CISLO_DOKLADU"), QStringLiteral("Číslo"), 60);
    addColumn(QStringLiteral("DOKLAD"), QStringLiteral("Doklad"), 95);
    addColumn(QStringLiteral("PUVODNI_DOKLAD"), QStringLiteral("Pův. doklad"), 100, false);
    addColumn(QStringLiteral("ANOTACE"), QStringLiteral("Anotace"), 130);
    addColumn(QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("Založeno"), dateWidth);
    addColumn(QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("DÚZP"), dateWidth, false);
    addColumn(QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("Splatno"), dateWidth, false);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Dodavatel"), 170);
    addColumn(QStringLiteral("ZAKLAD_CELKEM"), QStringLiteral("Základ"), 95, false);
    addColumn(QStringLiteral("DPH_CELKEM"), QStringLiteral("DPH"), 85, false);
    addColumn(QStringLiteral("CENA_CELKEM"), QStringLiteral("Cena s DPH"), 95);
    addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 45);
    addColumn(QStringLiteral("UHRAZENO"), QStringLiteral("Uhrazeno"), 95);
    addColumn(QStringLiteral("ZBYVA_UHRADIT"), QStringLiteral("Zbývá uhradit"), 95);
    addColumn(QStringLiteral("DOBROPIS"), QStringLiteral("Dobropis"), 55);
    addColumn(QStringLiteral("STORNO"), QStringLiteral("Storno"), 50);
    addColumn(QStringLiteral("PRIJEMCE_NAZEV_FIRMY"), QStringLiteral("Příjemce"), 130);
    addColumn(QStringLiteral("VAR_SYMBOL"), QStringLiteral("Var. symbol"), 90, false);
    addColumn(QStringLiteral("DODAVATEL_UCET"), QStringLiteral("Číslo účtu (dodavatel)"), 120, false);
    addColumn(QStringLiteral("DODAVATEL_BANKA"), QStringLiteral("Banka -kód (dodavatel)"), 60, false);
    addColumn(QStringLiteral("CISLO_UCTU"), QStringLiteral("Číslo účtu (příjemce)"), 120, false);
    addColumn(QStringLiteral("KOD_BANKY"), QStringLiteral("Banka -kód (příjemce)"), 60, false);
    addColumn(QStringLiteral("ZPUSOB_UHRADY"), QStringLiteral("Způsob úhrady"), 90, false);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 150, false);
    addColumn(QStringLiteral("VYEXPORTOVANO"), QStringLiteral("Vyexportováno"), 60, false);
    // The five amount columns share one format: two decimals with groups of thousands.
    for (const char* amount : {"ZAKLAD_CELKEM", "DPH_CELKEM", "CENA_CELKEM", "UHRAZENO", "ZBYVA_UHRADIT"})
        setColumnFormat(QString::fromLatin1(amount), QStringLiteral("### ### ##0.00"));
    // These three columns hold flags and are drawn as check boxes.
    for (const char* flag : {"DOBROPIS", "STORNO", "VYEXPORTOVANO"})
        setColumnCheckBox(QString::fromLatin1(flag));
    // The list works on FAKT_PRIJATE and refreshes on the FAKT_PRIJATE_CHANGE message.
    Tabulka = QStringLiteral("FAKT_PRIJATE");
    ZpravaAktualizace = FAKT_PRIJATE_CHANGE;
    // A row is opened in TaFakturyPrijateEditForm, and each call of the filter factory builds a
    // new filter over this list.
    TridaEditace = editorClass<TaFakturyPrijateEditForm>();
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TaFakturyPrijateFiltrForm(list); };
    // The generic print with the items and the payments of each invoice.
    SQLDetail = {QStringLiteral("Select * from FAKT_PRIJATE_POL where ID_FAKTURY_PRIJATE=:ID"),
                 QStringLiteral("Select * from FAKT_PRIJATE_UHRADY where ID_FAKT_PRIJATE=:ID")};
    // Both detail queries take the invoice's key as :ID: the items first, then the payments.
    installPaymentColours(*this);

    // The separator keeps the payments panel and the legend apart from the toolbar's own actions.
    ToolBar1()->addSeparator();
    // The panel gets a factory instead of a window, and every call of it creates a new payments
    // form.
    m_uhrady = new PaymentsPanel(this, [] { return new TaFaktPrijateUhradyForm; });
    m_legenda = addLegendAction(*this);
    resize(980, 520);
}

} // namespace kvoro
