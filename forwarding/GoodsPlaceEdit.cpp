/*
 * A detail editor for where one goods line of a consignment is loaded or unloaded. The constructor
 * builds fields named with a NAKLADKA or VYKLADKA prefix, binds them to the goods dataset and sets
 * up a company picker. The picker's companySet signal runs companyChosen. companyChosen reads the
 * chosen company's name, address and state code and writes them, trimmed, into the line's prefixed
 * columns.
 */
#include "forwarding/GoodsPlaceEdit.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/ValueEdits.h"
#include "masterdata/CompanyPicker.h"

#include <QFormLayout>
#include <QLineEdit>

namespace kvoro {

GoodsPlaceEdit::GoodsPlaceEdit(Kind kind, TMyIBDataSet* goods, std::function<QString()> condition, QWidget* parent)
    : TSabDetailEdit(parent), m_prefix(kind == Kind::Nakladka ? QStringLiteral("NAKLADKA") : QStringLiteral("VYKLADKA"))
{
    // m_prefix is set in the initialiser list before the body runs, so every field name below can
    // be built from it.
    setObjectName(kind == Kind::Nakladka ? QStringLiteral("GoodsLoadingEdit") : QStringLiteral("GoodsUnloadingEdit"));
    setWindowTitle(kind == Kind::Nakladka ? QStringLiteral("Nakládka zboží") : QStringLiteral("Vykládka zboží"));
    TypEditace = EditMode::Edit;
    setDetailDataset(goods);
    // The picker stores the company key in ID_FIRMY_NAKLADKA or ID_FIRMY_VYKLADKA and is given the
    // prefixed _MISTO column as its name column.
    m_picker =
        new CompanyPicker(this, goods, kind == Kind::Nakladka ? QStringLiteral("ID_FIRMY_NAKLADKA") : QStringLiteral("ID_FIRMY_VYKLADKA"),
                          m_prefix + QStringLiteral("_MISTO"));
    m_picker->setList(QStringLiteral("TaFirmyForm"));
    // The caller's function is handed to the picker and supplies the restriction on the company
    // list.
    m_picker->setCondition(std::move(condition));
    // The place name is written by companyChosen together with the address, into the same _MISTO
    // column.
    m_picker->setWritesName(false);
    m_picker->addRow(formLayout(), QStringLiteral("Místo"));
    connect(m_picker, &CompanyPicker::companySet, this, &GoodsPlaceEdit::companyChosen);
    addText(m_prefix + QStringLiteral("_ULICE"), QStringLiteral("Ulice"), 40);
    addText(m_prefix + QStringLiteral("_ULICE2"), QStringLiteral("Ulice 2"), 40);
    addText(m_prefix + QStringLiteral("_MESTO"), QStringLiteral("Město"), 40);
    addText(m_prefix + QStringLiteral("_PSC"), QStringLiteral("PSČ"), 8);
    addText(m_prefix + QStringLiteral("_STAT"), QStringLiteral("Stát (kód)"), 6);
    // Each end of the window gets a date row and a separate time row, for example
    // NAKLADKA_DATUM_OD and NAKLADKA_CAS_OD.
    for (const QString& end : {QStringLiteral("OD"), QStringLiteral("DO")}) {
        const QString caption = end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do");
        addDate(m_prefix + QStringLiteral("_DATUM_") + end, caption);
        auto* time = new TimeEdit(Panel());
        time->setObjectName(QStringLiteral("ed") + m_prefix + QStringLiteral("_CAS_") + end);
        addRow(caption + QStringLiteral(" (čas)"), time);
        binder()->bind(time, m_prefix + QStringLiteral("_CAS_") + end);
    }
    resize(420, 320);
}

void GoodsPlaceEdit::companyChosen(const QVariant& id)
{
    TMyIBDataSet* goods = DetailDataset();
    // A null id, as from a cleared pick, leaves the copied address as it is.
    if (!goods || id.isNull())
        return;
    try {
        const QVariantList company = goods->database()->selectRow(
            QStringLiteral("select F.NAZEV_FIRMY, F.ADRESA_ULICE, F.ADRESA_ULICE2, F.ADRESA_MESTO, F.ADRESA_PSC, S.ZKRATKA_STATU "
                           "from ALL_FIRMY F left join ALL_STATY S on S.ID = F.ADRESA_ID_STATY where F.ID = :ID"),
            {{QStringLiteral("ID"), id}});
        // When no company row is found, nothing is written.
        if (!company.isEmpty()) {
            // Suffix i receives select column i. The state code ZKRATKA_STATU therefore lands in
            // _STAT, and null values become empty strings.
            const char* suffixes[] = {"_MISTO", "_ULICE", "_ULICE2", "_MESTO", "_PSC", "_STAT"};
            for (int i = 0; i < 6; ++i)
                goods->setValue(m_prefix + QString::fromLatin1(suffixes[i]), company.value(i).toString().trimmed());
        }
    } catch (const std::exception& e) {
        // A failure is reported, and the line keeps whatever had already been written to it.
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
    }
}

} // namespace kvoro
