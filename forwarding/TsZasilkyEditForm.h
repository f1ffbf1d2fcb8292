#pragma once

#include "forwarding/ForwardingEditor.h"
#include "forwarding/GoodsPlaceEdit.h"
#include "forwarding/GoodsPrintMatrix.h"
#include "framework/forms/TSabCiselnik.h"

#include <QStringList>
#include <QVariant>

#include <array>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;

namespace kvoro {

class CompanyPicker;
class TransportLinksPage;

// The consignment editor ("Nová zásilka" / "Zásilka <number>"): the parties copied from the
// company register, the price in a currency with its rate and the invoice items it becomes, the
// goods lines with their sums, the states, and the number within its series. One save writes the
// header, the goods lines and the invoice items in the editor's one transaction, recalculates the
// consignment on the server and commits once; a failure anywhere leaves nothing committed and
// everything ready to be saved again.
class TsZasilkyEditForm : public ForwardingEditor, private TransferTarget
{
    Q_OBJECT
public:
    // The parties, in the order their blocks are checked and reported.
    enum class Party { Objednavatel, Platce, Odesilatel, Nakladka, Prijemce, Vykladka, Firma };

    explicit TsZasilkyEditForm(QWidget* parent = nullptr);
    ~TsZasilkyEditForm() override;

    CompanyPicker* picker(Party party) const { return m_pickers[size_t(party)]; }
    TSabDetailGrid* goodsGrid() const { return m_goodsGrid; }
    TMyIBDataSet* goods() const { return m_goods; }
    QWidget* goodsPage() const { return m_pageGoods; }
    // The page "Přeprava": the transports the consignment travels on.
    TransportLinksPage* transportLinks() const { return m_transportLinks; }
    // Which goods lines are printed on which transport.
    const GoodsPrintMatrix& printMatrix() const { return m_printMatrix; }
    QStringList collisionLog();

    // Fills this new consignment from a stored one: the header without its number, states,
    // invoices and dates of payment, the goods lines and the invoice items; nothing is stored.
    bool copyFrom(const QVariant& sourceId);

    // A new consignment begun from a list of one transport's consignments gets a link row to
    // that transport when it opens; set before the editor shows.
    void setLinkedTransport(const QVariant& id) { m_linkedTransport = id; }

    // The requests another window posts after filling the editor by program.
    void KontrolaKurzu();
    void KontrolaNeaktivnichAdres();

    void SpocitatFinance() override;
    void AktualizovatCisloZasilky() { AktualizovatCislo(); }
    // The copy and unlock buttons.
    void kopirovatObjednavatele(Party target);
    void kopirovatMisto(Party place);
    void odemknout(Party party);
    // The place editor of the focused goods line; null without a line.
    GoodsPlaceEdit* editGoodsPlace(GoodsPlaceEdit::Kind kind);
    // The goods-kind list as a picker for the focused goods line.
    void vybratDruhZbozi();
    // "CODE": the group list as a picker of the consignment's group.
    void vybratSkupinu();
    // "Ceník": the ordering party's and the general price lists as a picker; the picked list's
    // lines are appended to the invoice items (vlozitCenik).
    void vybratCenik();
    bool vlozitCenik(const QVariant& priceList);

protected:
    void fillNewRecord() override;
    void afterOpen() override;
    void lookupsRead() override;
    bool beforeSave() override;
    void afterStored() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builders.
    void buildHeader();
    QWidget* buildPartyPage(Party party, Party place);
    void buildPartyBlock(QFormLayout* form, Party party);
    void buildPlaceBlock(QFormLayout* form, Party place);
    QWidget* buildGoodsPage();
    QWidget* buildTransportPage();
    QWidget* buildOtherPage(TMyIBDataSet* rows, const char* name, const char* openFailure);
    QWidget* buildNotePage(const QList<QPair<QString, QString>>& notes);
    void addTimeMenu(QWidget* edit, const QString& key, bool dateItem);
    void updateNameBoxes();

    // Rules.
    void transferValue(const QVariant& value, int mark) override;
    void fieldChanged(const QString& name);
    void objednavatelChanged();
    void automaticPlace(Party party);
    void overdueWarning(const QVariant& id);
    void invoicedDomesticChanged() override;
    void sumGoods();
    void fillNewGoods();
    void goodsFieldChanged(const QString& name);
    void stateChosen();
    void termsChosen();
    void groupChosen();
    void ownFirmChosen();
    QString linkedCondition(const QString& roleFlag, Party anchor) const;
    void applyDefaultTimes();
    // The parts of a consignment in the order of sending, and its numbering.
    void declareDocument();
    // The goods grid's check columns follow the transports of the link rows.
    void updatePrintColumns();
    void fillPrintCells();
    void printCellChanged(int row, int field);

    std::array<CompanyPicker*, 7> m_pickers{};
    std::array<QPushButton*, 7> m_unlock{};
    QWidget* m_pageGoods = nullptr;
    QWidget* m_pageTransport = nullptr;
    QWidget* m_pageSender = nullptr;
    QComboBox* m_stateBox = nullptr;
    QPushButton* m_groupButton = nullptr;
    QPushButton* m_priceListButton = nullptr;
    // The mark a price list transfers its pick with (the goods kinds transfer with none).
    static constexpr int kPriceListMark = 2;
    QLabel* m_homeCurrency1 = nullptr;
    QLabel* m_homeCurrency2 = nullptr;

    TMyIBDataSet* m_terms = nullptr;
    TMyIBDataSet* m_consignmentStates = nullptr;
    TMyIBDataSet* m_users = nullptr;
    TMyIBDataSet* m_goods = nullptr;
    TMyIBDataSet* m_otherRevenues = nullptr;
    TMyIBDataSet* m_otherCosts = nullptr;
    TSabDetailGrid* m_goodsGrid = nullptr;
    TransportLinksPage* m_transportLinks = nullptr;
    GoodsPrintMatrix m_printMatrix;
    bool m_copyingPlace = false; // a chosen place company goes into every leg, not field by field
    bool m_printGuard = false;
    QVariant m_linkedTransport;
};

} // namespace kvoro
