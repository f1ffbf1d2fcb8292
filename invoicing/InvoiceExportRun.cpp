/*
 * Runs an export in two phases. First, collect reads and formats every invoice inside one
 * read-only transaction. Then run asks for the path, executes the marks, writes the file through
 * QSaveFile and commits the marks only after the file commit. The exporter gathers the bytes and
 * the written ids during collect, and run reads them afterwards.
 */
#include "invoicing/InvoiceExportRun.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "invoicing/InvoiceExportReader.h"
#include "invoicing/InvoiceExporter.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("FAKTURY_VYDANE");
const QString kFolderKey = QStringLiteral("export_dir");

IniFile* settings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

// Reads and formats every invoice; false when the run stops (refused, answered "Ne", cancelled or
// the database failed), the user told what he needs to know.
bool collect(QWidget* parent, FbDatabase& database, InvoiceExporter& exporter, const QList<qint64>& invoices)
{
    // The range counts invoices; for a window-modal dialog, setValue processes events, which is
    // how a "Přerušit" press gets noticed between reads.
    QProgressDialog progress(QStringLiteral("Export faktur…"), QStringLiteral("Přerušit"), 0, int(invoices.size()), parent);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(QStringLiteral("Export faktur"));
    progress.setAccessibleName(QStringLiteral("Průběh exportu"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // A reset at the last step would forget a "Přerušit" pressed during it.
    progress.setAutoReset(false);
    BusyCursor busy;
    // Only the first invoice that is already exported triggers the question; later ones pass
    // without asking.
    bool asked = false;
    try {
        FbTransaction transaction(&database);
        transaction.setReadOnly(true);
        transaction.start();
        InvoiceExportReader reader(database, transaction, exporter.headerSelect());
        for (int i = 0; i < invoices.size(); ++i) {
            progress.setValue(i);
            if (progress.wasCanceled())
                return false;
            const ExportedInvoice invoice = reader.read(invoices[i]);
            if (exporter.marksInvoices() && !asked
                && invoice.header.value(QStringLiteral("VYEXPORTOVANO")).toString() == QLatin1String("T")) {
                asked = true;
                if (DialogService::instance().question(QStringLiteral("Exportujete již exportovaný doklad.\nPokračovat v exportu?"))
                    != BtnYes)
                    return false;
            }
            // A refusal cancels the progress before the warning shows; the exporter keeps only the
            // bytes of the invoices before the refused one.
            if (const std::optional<QString> refusal = exporter.addInvoice(invoice)) {
                progress.cancel();
                DialogService::instance().warning(*refusal);
                return false;
            }
        }
        // The last step handles the events too: a "Přerušit" pressed meanwhile still counts.
        progress.setValue(int(invoices.size()));
        if (progress.wasCanceled())
            return false;
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Faktury nelze načíst pro export."), e);
        return false;
    }
    return true;
}

} // namespace

qsizetype InvoiceExportRun::run(QWidget* parent, FbDatabase& database, InvoiceExporter& exporter, const QList<qint64>& invoices)
{
    // An empty selection warns and returns before any database access.
    if (invoices.isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Nejsou vybrané žádné položky pro export"));
        return 0;
    }
    if (!collect(parent, database, exporter, invoices))
        return 0;

    IniFile* ini = settings();
    const QString folder = ini ? ini->readString(kSection, kFolderKey) : QString();
    // Without a stored folder the file is suggested in the home directory, named by the exporter
    // for today's date.
    const QString suggested = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(exporter.defaultFileName(QDate::currentDate()));
    const QString path = DialogService::instance().saveFileName(QStringLiteral("Uložit export"), suggested, exporter.fileFilter());
    if (path.isEmpty())
        return 0;
    const QFileInfo target(path);
    // The chosen folder is created if needed so that QSaveFile can open the file.
    if (!QDir().mkpath(target.absolutePath())) {
        Chyba(QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(target.absolutePath())));
        return 0;
    }

    // The marks wait in their transaction until the file is there.
    FbTransaction marks(&database);
    try {
        // The updates are executed but not committed before the file exists; if one fails they are
        // rolled back and no file is written.
        if (exporter.marksInvoices()) {
            marks.start();
            FbStatement mark(&database, &marks);
            mark.prepare(QStringLiteral("update FAKT_VYDANE set VYEXPORTOVANO = 'T', UZAVRENO = 'T' where ID = :ID"));
            // Only the invoices that went into the file are marked.
            for (const qint64 id : exporter.writtenInvoices()) {
                mark.setParameter(QStringLiteral("ID"), id);
                mark.execute();
            }
        }
    } catch (const std::exception& e) {
        if (marks.isActive())
            marks.rollback();
        Chyba(QStringLiteral("Faktury nelze označit jako exportované."), e);
        return 0;
    }

    QSaveFile file(path);
    // A short write also counts as failure; cancelWriting discards the temporary file, so an
    // earlier file at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(exporter.bytes()) != exporter.bytes().size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        if (marks.isActive())
            marks.rollback();
        Chyba(QStringLiteral("Soubor %1 nelze uložit.").arg(QDir::toNativeSeparators(path)), reason);
        return 0;
    }
    // The folder is remembered only after the file was saved.
    if (ini)
        ini->writeString(kSection, kFolderKey, target.absolutePath());
    try {
        if (marks.isActive())
            marks.commit();
    } catch (const std::exception& e) {
        // The file exists now but the invoices stay unmarked, so the run reports 0 and says
        // exactly that.
        Chyba(QStringLiteral("Soubor byl uložen, ale faktury nelze označit jako exportované."), e);
        return 0;
    }
    return exporter.writtenInvoices().size();
}

} // namespace kvoro
