#pragma once

#include "framework/db/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace kvoro {

// One invoice as an accounting export reads it: its header row (empty when the invoice is gone)
// and its items with a quantity, in line order.
struct ExportedInvoice
{
    qint64 id = 0;
    QVariantMap header;
    std::vector<QVariantMap> items;
};

// An accounting export of issued invoices, without windows: the invoices go in one by one and
// come out as the bytes of one file (Windows-1250, no BOM, every line ended by CR LF), whatever the
// user's locale. An invoice that cannot be written stops the run: its sentence is returned and the
// file so far stays as it was.
class InvoiceExporter
{
public:
    virtual ~InvoiceExporter() = default;

    // The select of an invoice's header, with the parameter :ID_FAKTURY.
    virtual QString headerSelect() const = 0;
    virtual std::optional<QString> addInvoice(const ExportedInvoice& invoice) = 0;
    // Whether the run marks the written invoices as exported and locked, and asks once before it
    // exports one that is marked already.
    virtual bool marksInvoices() const = 0;
    virtual QString defaultFileName(const QDate& day) const = 0;
    // For the save dialog: "Popis (*.ext)".
    virtual QString fileFilter() const = 0;

    const QByteArray& bytes() const { return m_bytes; }
    // The invoices that went into the file, in their order.
    const QList<qint64>& writtenInvoices() const { return m_written; }

    // The items' select, shared by every export: items with a zero quantity are left out.
    static QString itemsSelect();

protected:
    InvoiceExporter() = default;
    // Appends the invoice's lines, or refuses them with a sentence naming the first character that
    // Windows-1250 cannot hold.
    std::optional<QString> appendInvoice(qint64 id, const QString& number, const QStringList& lines);

private:
    QByteArray m_bytes;
    QList<qint64> m_written;
};

// The sentence of a refused run: the reason, a line break and "Nelze exportovat".
QString exportRefused(const QString& reason);
// "Exportována 1 faktura", "Exportovány 3 faktury", "Exportováno 5 faktur".
QString exportedInvoicesText(qsizetype count);
// "znak", "znaky", "znaků" after the number.
QString charactersWord(int count);

// The text of a column, empty for null.
QString exportText(const QVariantMap& row, const char* column);
// A numeric column as an exact decimal (a floating one by its shortest decimal); 0 for null.
Decimal exportNumber(const QVariantMap& row, const char* column);
// a × b with every digit both carry; only a product of more than 18 digits drops its last ones.
Decimal exactProduct(const Decimal& a, const Decimal& b);

} // namespace kvoro
