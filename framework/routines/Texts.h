#pragma once

#include <QByteArray>
#include <QString>

namespace kvoro {

// The n-th part (from 1) of the text split at the separator; empty when there are fewer parts.
QString GetToken(const QString& text, const QString& separator, int n);

// True when every character is an ASCII letter (also for an empty text).
bool StringIsAZ(const QString& text);

// An HTML page as ISO-8859-2 bytes for mail clients that do not take Windows-1250. Characters
// the target has are converted (Š Ť Ž š ť ž move, the rest of the Czech letters stay), those it
// lacks ("„", "“", "©", "€" …) become numeric character references, so no character turns into
// another. When the text contains "<HEAD>" (any case) the charset declaration
// "\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n" follows
// it.
QByteArray WinToIso(const QString& html);
// The same for a page already encoded in Windows-1250.
QByteArray WinToIso(const QByteArray& win1250Html);

// Windows-1250 bytes as text; the five unassigned bytes pass as the C1 characters they are.
QString decodeWindows1250(const QByteArray& bytes);

} // namespace kvoro
