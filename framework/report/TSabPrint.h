#pragma once

#include "framework/forms/ListPrinting.h"
#include "framework/forms/TSabForm.h"
#include "framework/report/ReportRenderer.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kvoro {

class DataGrid;
class IniFile;
class TMyIBDataSet;

// The print dialog every list, document and analysis prints through: printer,
// page range and copies, which records, and the report layout from the report
// folder. It prepares the master data from the list that opened it (and up to
// six details linked to the master's row) and prints, previews, designs, writes
// HTML for mail or prints plain text.
class TSabPrint : public TSabForm, public PrintDialogInterface
{
    Q_OBJECT
public:
    explicit TSabPrint(QWidget* parent = nullptr);
    ~TSabPrint() override;

    // --- set by the opener
    // --------------------------------------------------------------------
    QPointer<DataGrid> GridTisku;
    QString PoleVyberu;
    QString SQLSestavy;
    std::array<QString, 6> SQLDetail;
    QString PrefixSestav;
    // The general print dialog of lists offers the list of the grid's visible
    // columns beside the files, so that every list prints before it has layouts
    // of its own.
    bool NabizetSeznam = false;

    // --- state
    // ---------------------------------------------------------------------------------
    bool DataPripravena = false;
    QStringList Parametry;

    void setPrintSource(const PrintSource& source) override;
    void previewAndClose() override;

    virtual void ComboBoxPredlohaChange();
    // Adds "key IN condition" (NOT IN for a reversed selection) to the master
    // select.
    void PridatPodminkuDoSql(const QString& condition);
    // Display formats of the fields that have none of their own; subclasses fix
    // their own in Formaty before calling this.
    virtual void UpravitFormatPolozek();
    virtual void BtnMailClick();
    virtual bool PripravitData();
    // Columns computed from each master row that no select gives (an invoice's QR payment text);
    // added to the rows the report prints.
    virtual void addComputedColumns(ReportTable& master) const { Q_UNUSED(master) }

    void BtnTiskClick();
    void BtnNahledClick();
    void BtnUpravitClick();
    void BtnNovaClick();
    void BtnKopieClick();
    void BtnSmazatClick();
    void BtnVlastnostiClick();

    TMyIBDataSet* master() const { return m_master; }
    TMyIBDataSet* detail(int n) const { return m_details.at(size_t(n - 1)); }
    QHash<QString, QString> Formaty; // column → display format
    QString reportFolder() const { return m_folder; }
    // The chosen file name ("Vozidla.pts"); empty when none or the list of
    // columns is chosen.
    QString reportFileName() const;
    QString reportTitle() const;
    QString openerClassName() const { return m_openerClass; }
    // The report of the prepared data (prepares first); nothing when it cannot be
    // made or passes the limits (told to the user).
    std::optional<ReportDocument> document();
    // The same, to be laid out page by page; null when refused (told to the user).
    std::unique_ptr<ReportBuild> reportBuild();

    // Tests and embedders replace the modal preview and the hand-over to the mail
    // client.
    static void setPreviewHandler(std::function<void(const ReportDocument&, bool ascii)> handler);
    struct MailMessage
    {
        QStringList recipients;
        QString subject;
        QString htmlPath; // the page, converted for mail clients
        QString bodyText; // a line for clients that show the page only as an attachment
    };
    static void setMailSender(std::function<bool(const MailMessage&)> sender);
    // The general print dialog for lists without one of their own.
    static void installAsDefault();

protected:
    // After "&Tisk" printed, before the dialog closes: what the document does once it is on paper.
    virtual void afterPrinted() {}
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void fillParameters();
    void fillPrinters();
    void printerChanged();
    void reloadReports(const QString& select = {});
    void rangeChanged();
    void offerFocusedRecords();
    bool reportChosen();
    bool openDetails(const QString& masterSelect);
    QList<ListColumn> gridColumns() const;
    IniFile* ini() const;

    TMyIBDataSet* m_master;
    std::array<TMyIBDataSet*, 6> m_details{};
    std::array<bool, 6> m_detailLinked{};
    QPointer<QWidget> m_opener;
    QString m_openerClass;
    QString m_openerCaption;
    QString m_folder;
    QString m_mask;
    bool m_closeAfterShow = false;

    QComboBox* m_printer;
    QLabel* m_type;
    QLabel* m_where;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QSpinBox* m_copies;
    QRadioButton* m_all;
    QRadioButton* m_selected;
    QRadioButton* m_current;
    QCheckBox* m_reversed;
    QComboBox* m_reports;
    QLabel* m_maskLabel;
    QCheckBox* m_ascii;
};

} // namespace kvoro
