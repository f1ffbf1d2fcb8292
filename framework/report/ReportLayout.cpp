#include "framework/report/ReportLayout.h"

#include "framework/routines/Texts.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace kvoro {

namespace {

// Indexed by int(ReportBand::Kind) in both directions (bandKindName and the B-line parser), so the
// order here is the enum's order.
const char* const kBandNames[] = {"TITLE", "PAGEHEADER", "GROUPHEADER", "MASTER", "DETAIL", "GROUPFOOTER", "SUMMARY", "PAGEFOOTER"};
// Likewise indexed by int(ReportItem::Kind); none of the letters is I, P or B, which the parser
// tests first.
const char kItemLetters[] = {'T', 'F', 'R', 'E', 'L', 'Q'};
constexpr int kItemKinds = int(sizeof kItemLetters);

struct Token
{
    QString text;
    // Quoted tokens keep their spaces and are never accepted as numbers by readNumber.
    bool quoted = false;
};

// Splits one line at commas outside double quotes; "" inside quotes is one
// quote.
bool splitLine(const QString& line, QList<Token>& tokens, QString& error)
{
    tokens.clear();
    Token current;
    bool inQuotes = false;
    // Set after a closing quote; until the next comma only whitespace may follow, so "ab"x is an
    // error.
    bool afterQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current.text += c;
                    ++i;
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                current.text += c;
            }
        } else if (c == QLatin1Char(',')) {
            // Unquoted tokens are trimmed, quoted ones kept verbatim.
            if (!current.quoted)
                current.text = current.text.trimmed();
            tokens.append(current);
            current = Token();
            afterQuote = false;
        } else if (c == QLatin1Char('"') && current.text.trimmed().isEmpty() && !afterQuote) {
            current = Token{QString(), true};
            inQuotes = true;
        } else if (afterQuote) {
            if (!c.isSpace()) {
                error = QStringLiteral("za textem v uvozovkách následuje „%1“ místo čárky").arg(c);
                return false;
            }
        } else {
            current.text += c;
        }
    }
    // An unclosed quote fails the whole line, since the line may be cut short.
    if (inQuotes) {
        error = QStringLiteral("text v uvozovkách není ukončen (soubor je možná zkrácený)");
        return false;
    }
    if (!current.quoted)
        current.text = current.text.trimmed();
    // The last token is always appended, so "a," yields two tokens and a blank line one empty
    // token; e.g. ` T , "a""b" ,x` yields T, a"b (quoted) and x.
    tokens.append(current);
    return true;
}

QString quoted(const QString& text)
{
    QString t = text;
    // Doubling quotes is the inverse of splitLine's "" rule, so any text survives a write and a
    // parse.
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString number(double value)
{
    // Rounds to hundredths and drops trailing zeros: 12.345 → "12.35", 10.0 → "10". Saved geometry
    // therefore keeps at most two decimals.
    return QString::number(std::round(value * 100) / 100, 'g', 10);
}

bool readNumber(const Token& token, double& value, QString& error, double minimum, double maximum)
{
    bool ok = false;
    value = QString(token.text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // "10" is a number but "\"10\"" is not, because a quoted token is rejected even when its text
    // converts.
    if (!ok || token.quoted) {
        error = QStringLiteral("„%1“ není číslo").arg(token.text);
        return false;
    }
    // NaN and infinity are rejected, and both range bounds are inclusive.
    if (!std::isfinite(value) || value < minimum || value > maximum) {
        error = QStringLiteral("číslo %1 je mimo rozsah %2 až %3").arg(token.text, number(minimum), number(maximum));
        return false;
    }
    return true;
}

} // namespace

QString bandKindName(ReportBand::Kind kind)
{
    return QString::fromLatin1(kBandNames[int(kind)]);
}

QString itemKindName(ReportItem::Kind kind)
{
    return QString(QLatin1Char(kItemLetters[int(kind)]));
}

std::optional<ReportLayout> parseReportLayout(const QString& text, QString* error)
{
    ReportLayout layout;
    bool hasTitle = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<Token> t;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        // Accepts CRLF as well as LF line endings.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines and lines starting with ";" are comments.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        QString why;
        auto fail = [&](const QString& reason) {
            // Lines are reported 1-based, as an editor shows them.
            if (error)
                *error = QStringLiteral("Řádek %1: %2.").arg(n + 1).arg(reason);
            return std::nullopt;
        };
        if (!splitLine(line, t, why))
            return fail(why);
        const QString kind = t.at(0).text.toUpper();
        auto need = [&](int count) {
            if (t.size() >= count)
                return true;
            why = QStringLiteral("chybí údaje (očekávány alespoň %1 hodnoty, je jich %2)").arg(count).arg(t.size());
            return false;
        };
        if (kind == QLatin1String("I")) {
            if (!need(3))
                return fail(why);
            if (t.at(1).text == QLatin1String("0") && !hasTitle) {
                layout.title = t.at(2).text;
                hasTitle = true;
            }
        } else if (kind == QLatin1String("P")) {
            if (!need(3))
                return fail(why);
            layout.pageSize = t.at(1).text.toUpper();
            if (layout.pageSize != QLatin1String("A4") && layout.pageSize != QLatin1String("A5") && layout.pageSize != QLatin1String("A3"))
                return fail(QStringLiteral("neznámý formát stránky „%1“ (povoleny A3, A4, A5)").arg(t.at(1).text));
            // Only "L" means landscape; any other orientation token is portrait.
            layout.landscape = t.at(2).text.toUpper() == QLatin1String("L");
            double* margins[] = {&layout.marginLeft, &layout.marginTop, &layout.marginRight, &layout.marginBottom};
            // Margins are optional and read in the order left, top, right, bottom; ones not given
            // keep ReportLayout's defaults.
            for (int i = 0; i < 4 && 3 + i < t.size(); ++i) {
                if (!readNumber(t.at(3 + i), *margins[i], why, 0, 100))
                    return fail(why);
            }
        } else if (kind == QLatin1String("B")) {
            if (!need(3))
                return fail(why);
            ReportBand band;
            const QString name = t.at(1).text.toUpper();
            int index = -1;
            // Band names match case-insensitively because the token is upper-cased first.
            for (int i = 0; i < 8; ++i) {
                if (name == QLatin1String(kBandNames[i]))
                    index = i;
            }
            if (index < 0)
                return fail(QStringLiteral("neznámé pásmo „%1“").arg(t.at(1).text));
            band.kind = ReportBand::Kind(index);
            if (!readNumber(t.at(2), band.height, why, 0, 400))
                return fail(why);
            if (band.kind == ReportBand::Kind::Detail) {
                double d = 1;
                if (t.size() > 3 && !readNumber(t.at(3), d, why, 1, 6))
                    return fail(why);
                // The detail count is truncated, so 2.7 becomes 2; without the token it stays 1.
                band.detail = int(d);
            } else if (band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::GroupFooter) {
                if (t.size() < 4 || t.at(3).text.isEmpty())
                    return fail(QStringLiteral("pásmo skupiny nemá pole, podle kterého se skupina mění"));
                // The group field is stored upper-cased, so the comparison with column names
                // ignores case.
                band.groupField = t.at(3).text.toUpper();
            } else if (band.kind == ReportBand::Kind::Master && t.size() > 3 && !t.at(3).text.isEmpty()) {
                if (t.at(3).text.toUpper() != QLatin1String("NEWPAGE"))
                    return fail(QStringLiteral("pásmo MASTER zná jen vlastnost NEWPAGE, ne „%1“").arg(t.at(3).text));
                band.newPage = true;
            }
            layout.bands.append(band);
        } else if (kind.size() == 1 && QByteArray(kItemLetters, kItemKinds).contains(kind.at(0).toLatin1())) {
            // Items belong to the band line above them, so one before every band has no owner.
            if (layout.bands.isEmpty())
                return fail(QStringLiteral("položka stojí před prvním pásmem"));
            ReportItem item;
            item.kind = ReportItem::Kind(QByteArray(kItemLetters, kItemKinds).indexOf(kind.at(0).toLatin1()));
            // A Line needs only kind, x, y and width (its height and text are optional); every
            // other item also needs height and content.
            if (!need(item.kind == ReportItem::Kind::Line ? 4 : 6))
                return fail(why);
            double* geometry[] = {&item.x, &item.y, &item.width, &item.height};
            for (int i = 0; i < 4 && 1 + i < t.size(); ++i) {
                if (!readNumber(t.at(1 + i), *geometry[i], why, 0, 1000))
                    return fail(why);
            }
            if (t.size() > 5)
                item.content = t.at(5).text;
            // Field and Qr items need a column name; a blank one counts as missing.
            if ((item.kind == ReportItem::Kind::Field || item.kind == ReportItem::Kind::Qr) && item.content.trimmed().isEmpty())
                return fail(QStringLiteral("pole nemá název sloupce"));
            if (item.kind == ReportItem::Kind::Parameter) {
                bool ok = false;
                const int p = item.content.toInt(&ok);
                // A Parameter's content must be a non-negative integer, e.g. "0" or "3".
                if (!ok || p < 0)
                    return fail(QStringLiteral("„%1“ není číslo parametru").arg(item.content));
            }
            if (t.size() > 6 && !t.at(6).text.isEmpty())
                item.fontFamily = t.at(6).text;
            // Empty font tokens keep the item's default family and size.
            if (t.size() > 7 && !t.at(7).text.isEmpty() && !readNumber(t.at(7), item.fontSize, why, 3, 96))
                return fail(why);
            if (t.size() > 8) {
                const QString style = t.at(8).text.toUpper();
                item.bold = style.contains(QLatin1Char('B'));
                item.italic = style.contains(QLatin1Char('I'));
            }
            if (t.size() > 9) {
                const QString a = t.at(9).text.toUpper();
                // R and C pick right and centre; anything else, including empty, is left.
                item.align = a == QLatin1String("R") ? Qt::AlignRight : a == QLatin1String("C") ? Qt::AlignHCenter : Qt::AlignLeft;
            }
            if (t.size() > 10)
                item.format = t.at(10).text;
            layout.bands.last().items.append(item);
        } else {
            return fail(QStringLiteral("neznámý druh řádku „%1“").arg(t.at(0).text));
        }
    }
    // The title line may stand anywhere in the file, so its absence is found only after every line
    // has been read.
    if (!hasTitle) {
        if (error)
            *error = QStringLiteral("Chybí řádek s názvem sestavy (I,0,\"název\").");
        return std::nullopt;
    }
    return layout;
}

// Writes the first I,0 title line, then the page line, then each band followed by its items. Every
// item line carries all eleven fields so that parseReportLayout reads back each property. Lines
// end in CRLF, including the last.
QString writeReportLayout(const ReportLayout& layout)
{
    QStringList out;
    out << QStringLiteral("I,0,") + quoted(layout.title);
    out << QStringLiteral("P,%1,%2,%3,%4,%5,%6")
               .arg(layout.pageSize, layout.landscape ? QStringLiteral("L") : QStringLiteral("P"), number(layout.marginLeft),
                    number(layout.marginTop), number(layout.marginRight), number(layout.marginBottom));
    for (const ReportBand& band : layout.bands) {
        QString line = QStringLiteral("B,%1,%2").arg(bandKindName(band.kind), number(band.height));
        if (band.kind == ReportBand::Kind::Detail)
            line += QStringLiteral(",%1").arg(band.detail);
        else if (band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::GroupFooter)
            line += QLatin1Char(',') + band.groupField;
        else if (band.kind == ReportBand::Kind::Master && band.newPage)
            line += QStringLiteral(",NEWPAGE");
        out << line;
        for (const ReportItem& item : band.items) {
            const QString style = QString(item.bold ? QStringLiteral("B") : QString()) + (item.italic ? QStringLiteral("I") : QString());
            // The right bit is tested before the centre bit, so an alignment carrying both is
            // written as R.
            const QString align = item.align & Qt::AlignRight     ? QStringLiteral("R")
                                  : item.align & Qt::AlignHCenter ? QStringLiteral("C")
                                                                  : QStringLiteral("L");
            out << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11")
                       .arg(itemKindName(item.kind), number(item.x), number(item.y), number(item.width), number(item.height),
                            quoted(item.content), quoted(item.fontFamily), number(item.fontSize), style, align, quoted(item.format));
        }
    }
    return out.join(QLatin1String("\r\n")) + QStringLiteral("\r\n");
}

QString decodeLayoutFile(const QByteArray& bytes)
{
    // The stateless decoder reports an error for any invalid UTF-8 in the buffer, and the bytes
    // are then read as Windows-1250 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return decodeWindows1250(bytes);
}

std::optional<ReportLayout> loadReportLayout(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Tiskovou sestavu „%1“ nelze přečíst: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A layout is a page of text; a file far beyond that is no layout and is not read into memory.
    constexpr qint64 kMaxLayoutBytes = 32 * 1024 * 1024;
    if (file.size() > kMaxLayoutBytes) {
        if (error)
            *error = QStringLiteral("Tisková sestava „%1“ je příliš velká (%2 MB, nejvýše %3 MB).")
                         .arg(path)
                         .arg(file.size() / (1024 * 1024))
                         .arg(kMaxLayoutBytes / (1024 * 1024));
        return std::nullopt;
    }
    QString why;
    // Parse errors are wrapped with the file path; open and size errors are reported before
    // anything is read.
    std::optional<ReportLayout> layout = parseReportLayout(decodeLayoutFile(file.readAll()), &why);
    if (!layout && error)
        *error = QStringLiteral("Tisková sestava „%1“ je poškozená.\r\n%2").arg(path, why);
    return layout;
}

bool saveReportLayout(const QString& path, const ReportLayout& layout, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on a successful commit, so
    // a failed save leaves the old layout intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(writeReportLayout(layout).toUtf8());
        if (file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("Tiskovou sestavu „%1“ nelze uložit: %2").arg(path, file.errorString());
    return false;
}

ReportLayout genericListLayout(const QString& title, const QList<ListColumn>& columns)
{
    ReportLayout layout;
    layout.title = title;
    // Each column counts at least 20 width units, and the summed total decides orientation: above
    // 1100 units the list is landscape.
    int total = 0;
    for (const ListColumn& c : columns)
        total += std::max(c.width, 20);
    layout.landscape = total > 1100;
    const double pageWidth = (layout.landscape ? 297.0 : 210.0) - layout.marginLeft - layout.marginRight;
    // The scale maps grid width units to millimetres, capped at 0.3. For columns of 100, 10 and
    // 200 units (counted as 100, 20 and 200, total 320), pageWidth/320 exceeds 0.3 whenever the
    // page is wider than 96 mm, so they get 30, 6 and 60 mm. A 2000-unit total instead scales the
    // columns to exactly fill the page width.
    const double scale = total > 0 ? std::min(pageWidth / total, 0.3) : 0.3;

    ReportBand titleBand{ReportBand::Kind::Title, 10, 1, {}, {}};
    ReportItem heading;
    heading.content = title;
    heading.width = pageWidth;
    heading.height = 8;
    heading.fontSize = 14;
    heading.bold = true;
    titleBand.items << heading;

    ReportBand header{ReportBand::Kind::PageHeader, 6, 1, {}, {}};
    ReportBand master{ReportBand::Kind::Master, 4.5, 1, {}, {}};
    double x = 0;
    for (const ListColumn& c : columns) {
        const double w = std::max(c.width, 20) * scale;
        ReportItem caption;
        caption.content = c.caption.isEmpty() ? c.field : c.caption;
        caption.x = x;
        caption.y = 0.5;
        // One millimetre is left between neighbouring columns.
        caption.width = w - 1;
        caption.height = 4.5;
        caption.bold = true;
        caption.fontSize = 8;
        caption.align = c.numeric ? Qt::AlignRight : Qt::AlignLeft;
        header.items << caption;
        // The value copies its caption's geometry and alignment, so numeric columns print
        // right-aligned beneath their headings.
        ReportItem value = caption;
        value.kind = ReportItem::Kind::Field;
        value.content = c.field;
        value.y = 0;
        value.bold = false;
        master.items << value;
        x += w;
    }
    ReportItem rule;
    rule.kind = ReportItem::Kind::Line;
    rule.y = 5.5;
    // The rule under the headings ends at the last column, and never past the page width.
    rule.width = std::min(x, pageWidth);
    rule.height = 0;
    header.items << rule;

    ReportBand summary{ReportBand::Kind::Summary, 8, 1, {}, {}};
    ReportItem count;
    count.content = QStringLiteral("Počet záznamů:");
    count.y = 2;
    count.width = 40;
    count.height = 5;
    count.bold = true;
    ReportItem countValue = count;
    countValue.kind = ReportItem::Kind::Expression;
    countValue.content = QStringLiteral("COUNT");
    countValue.x = 40;
    countValue.width = 20;
    // The heading rule is reused at the summary's top; items[0] is that copy, moved up to 0.5.
    summary.items << rule << count << countValue;
    summary.items[0].y = 0.5;

    ReportBand footer{ReportBand::Kind::PageFooter, 7, 1, {}, {}};
    ReportItem page;
    page.content = QStringLiteral("{DATE}");
    page.y = 2;
    // Date on the left half, page numbers right-aligned on the right half of the printable width.
    page.width = pageWidth / 2;
    page.fontSize = 8;
    ReportItem pages = page;
    pages.content = QStringLiteral("Strana {PAGE} z {PAGES}");
    pages.x = pageWidth / 2;
    pages.align = Qt::AlignRight;
    footer.items << page << pages;

    // Bands are listed in print order: title, page header, one master row per record, summary,
    // page footer.
    layout.bands = {titleBand, header, master, summary, footer};
    return layout;
}

} // namespace kvoro
