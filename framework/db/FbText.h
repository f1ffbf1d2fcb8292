#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvoro::fbtext {

// How text travels in the messages of an attachment: as the bytes of the attachment's character
// set. UTF8 is the program's own database; WIN1250 (and NONE, whose columns keep the bytes as
// sent) is what older outside databases such as the SMS server's expect.
enum class Encoding { Utf8, Windows1250 };

// The encoding of an attachment character set ("UTF8", "WIN1250", "NONE" …); nullopt for one the
// client cannot write.
std::optional<Encoding> encodingOf(const QString& charset);

// The first character (a surrogate pair whole) that the encoding cannot hold; empty when none.
QString firstUnencodable(const QString& text, Encoding encoding);
// Throws FbError (Transliteration) naming the first character the encoding cannot hold: a
// character is never replaced by another.
QByteArray encode(const QString& text, Encoding encoding);
QString decode(const char* data, qsizetype size, Encoding encoding);
inline QString decode(const QByteArray& bytes, Encoding encoding)
{
    return decode(bytes.constData(), bytes.size(), encoding);
}

} // namespace kvoro::fbtext
