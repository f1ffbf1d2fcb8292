/*
 * Provides small text helpers: token splitting, an ASCII-letter test, Windows-1250 decoding
 * through fbtext, and re-encoding an HTML page as ISO-8859-2 bytes. WinToIso first inserts the
 * charset line after the head tag. It then maps each code point below 0xA0 straight to its byte,
 * looks up higher ones in a reverse table built once from kIso88592High, and writes any character
 * the table lacks as a numeric character reference.
 */
#include "framework/routines/Texts.h"

#include "framework/db/FbText.h"

#include <QHash>

namespace kvoro {

namespace {

// ISO-8859-2 0xA0–0xFF; below 0xA0 the bytes are the code points themselves.
constexpr char16_t kIso88592High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

const QHash<char32_t, char>& isoBytes()
{
    // Built on the first call by inverting the table: entry i becomes byte 0xA0 + i, so entry 0
    // gives 0xA0 and entry 95 gives 0xFF.
    static const QHash<char32_t, char> map = [] {
        QHash<char32_t, char> m;
        for (int i = 0; i < 96; ++i)
            m.insert(kIso88592High[i], char(0xA0 + i));
        return m;
    }();
    return map;
}

const QString kCharsetLine = QStringLiteral("\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n");

} // namespace

QString GetToken(const QString& text, const QString& separator, int n)
{
    if (n < 1)
        return {};
    // An empty separator would split between every character, so the whole text counts as the
    // single part 1 instead.
    const QStringList parts = separator.isEmpty() ? QStringList{text} : text.split(separator);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

bool StringIsAZ(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            return false;
    }
    return true;
}

QString decodeWindows1250(const QByteArray& bytes)
{
    return fbtext::decode(bytes, fbtext::Encoding::Windows1250);
}

QByteArray WinToIso(const QString& html)
{
    QString text = html;
    // Only the first match gets the line; head + 6 skips the six characters of "<HEAD>" so the
    // declaration follows the tag directly.
    const qsizetype head = text.indexOf(QLatin1String("<HEAD>"), 0, Qt::CaseInsensitive);
    if (head >= 0)
        text.insert(head + 6, kCharsetLine);

    QByteArray out;
    out.reserve(text.size());
    const auto& iso = isoBytes();
    // toUcs4 joins surrogate pairs, so a character outside the BMP becomes one reference: U+1F600
    // gives "&#128512;", not two broken halves.
    for (const char32_t u : text.toUcs4()) {
        // Code points below 0xA0 equal their bytes in the target, so ASCII and the C1 range pass
        // as they are.
        if (u < 0xA0) {
            out.append(char(u));
        } else if (const auto it = iso.constFind(u); it != iso.constEnd()) {
            out.append(*it);
        } else {
            out.append("&#");
            out.append(QByteArray::number(quint32(u)));
            out.append(';');
        }
    }
    return out;
}

QByteArray WinToIso(const QByteArray& win1250Html)
{
    return WinToIso(decodeWindows1250(win1250Html));
}

} // namespace kvoro
