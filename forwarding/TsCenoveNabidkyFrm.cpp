/*
 * Lists price offers with company, city and currency names joined in, and wires in the offer
 * editor, the print dialog and the offer filter. setFilter turns a company and a date span into
 * conditions on the original select. It also remembers them for the filter and for new offers, and
 * names the company in the window caption.
 */
#include "forwarding/TsCenoveNabidkyFrm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsCenoveNabidkyEditFrm.h"
#include "forwarding/TsCenoveNabidkyFiltrFrm.h"
#include "forwarding/TsCenoveNabidkyPrintFrm.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"

#include <QStringList>

namespace kvoro {

namespace {

const QString kCaption = QStringLiteral("Cenové nabídky");

} // namespace

TsCenoveNabidkyFrm::TsCenoveNabidkyFrm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsCenoveNabidkyFrm"));
    setWindowTitle(kCaption);
    // Left joins keep an offer listed when its company, a city or its currency is missing; the
    // names come back as NAZEV_FIRMY, ODKUD, KAM and MENA.
    setSelect(QStringLiteral("Select A.ID, A.ID_FIRMY, A.DATUM, A.ID_MESTA_ODKUD, A.ID_MESTA_KAM, A.CENA, A.ID_MENY, A.POPIS, "
                             "D.NAZEV_FIRMY, B.NAZEV_MESTA as ODKUD, C.NAZEV_MESTA as KAM, E.ZKRATKA_MENY as MENA "
                             "from SPE_CENOVE_NABIDKY A left join ALL_MESTA B on B.ID = A.ID_MESTA_ODKUD "
                             "left join ALL_MESTA C on C.ID = A.ID_MESTA_KAM left join ALL_FIRMY D on D.ID = A.ID_FIRMY "
                             "left join ALL_MENY E on E.ID = A.ID_MENY"));
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Pro firmu"), 200);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 80);
    addColumn(QStringLiteral("ODKUD"), QStringLiteral("Odkud"), 120);
    addColumn(QStringLiteral("KAM"), QStringLiteral("Kam"), 120);
    addColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 80);
    addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 240);
    setColumnFormat(QStringLiteral("CENA"), QStringLiteral("# ### ##0"));
    // The key columns are added with false as the last argument, under their field names as
    // captions.
    for (const char* hidden : {"ID", "ID_FIRMY", "ID_MESTA_ODKUD", "ID_MESTA_KAM", "ID_MENY"})
        addColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden), 60, false);
    Tabulka = QStringLiteral("SPE_CENOVE_NABIDKY");
    ZpravaAktualizace = SPE_CENOVE_NABIDKY_CHANGE;
    // A new offer is for the company the list is limited to.
    TridaEditace = [this]() -> TSabEdit* {
        auto* editor = new TsCenoveNabidkyEditFrm;
        // m_company is read when the editor is made, so a later re-filter changes the company of
        // the next new offer.
        editor->setDefaultCompany(m_company);
        return editor;
    };
    TridaTisku = [] { return new TsCenoveNabidkyPrintFrm; };
    // The list is made by the filter's OK; "Přefiltrovat data" shows the filter again.
    ZobrazitFiltrPriOtevreni = false;
    // qobject_cast yields null when the list is not an offer list. The filter then works as if
    // opened from the menu and makes a new list on OK.
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TsCenoveNabidkyFiltrFrm(qobject_cast<TsCenoveNabidkyFrm*>(list)); };
    resize(900, 480);
}

void TsCenoveNabidkyFrm::setFilter(const QVariant& company, const QDate& from, const QDate& to)
{
    // Anything null or invalid means no company; otherwise the ID is kept as a qint64.
    m_company = company.isNull() || !company.isValid() ? QVariant() : QVariant(company.toLongLong());
    m_from = from;
    m_to = to;
    QStringList conditions;
    // The company ID goes into the text as a number, while the dates are bound as parameters. For
    // example, company 12 with only a start date gives "A.ID_FIRMY=12 and A.DATUM >= :DATUM_OD".
    if (!m_company.isNull())
        conditions << QStringLiteral("A.ID_FIRMY=") + QString::number(m_company.toLongLong());
    if (m_from.isValid())
        conditions << QStringLiteral("A.DATUM >= :DATUM_OD");
    if (m_to.isValid())
        conditions << QStringLiteral("A.DATUM <= :DATUM_DO");
    TMyIBDataSet* data = IBData();
    const bool wasOpen = data->isOpen();
    data->close();
    // The select is built from PuvodniSQL each time, so conditions of an earlier filter do not
    // pile up; with no conditions, the original select is used as it is.
    ZakladniSQL = conditions.isEmpty() ? PuvodniSQL : PridatPodminku_2(PuvodniSQL, conditions.join(QStringLiteral(" and ")), true);
    data->setSelectSql(ZakladniSQL);
    if (m_from.isValid())
        data->setParam(QStringLiteral("DATUM_OD"), m_from);
    if (m_to.isValid())
        data->setParam(QStringLiteral("DATUM_DO"), m_to);
    const QString name = m_company.isNull() ? QString() : companyName(data->database(), m_company);
    setWindowTitle(m_company.isNull() ? kCaption : kCaption + QStringLiteral(" [") + name + QStringLiteral("]"));
    // A list that was closed is not opened here.
    if (wasOpen)
        OpenData();
}

} // namespace kvoro
