/*
 * Turns passwords into a reversible, marked hex form for ini files, and back again, and reads and
 * writes them through IniFile. scramblePassword encodes the password as UTF-8, XORs the bytes with
 * a repeating key and a position-dependent byte, and prefixes the mark. unscramblePassword checks
 * the mark, the hex digits and the UTF-8 before returning the result. readSecret keeps any stored
 * text that does not unscramble, so values written in the clear still read.
 */
#include "framework/settings/Passwords.h"

#include "framework/settings/IniFile.h"

#include <QStringDecoder>

#include <cctype>

namespace kvoro {

namespace {

// Marks the stored form as ours, so that an older installation's form is not mistaken for it.
const QString kScrambleMark = QStringLiteral("K1");
const QByteArray kScrambleKey = QByteArrayLiteral("Dorudur-Spedice");

// XOR with the same key and position bytes is its own inverse, so this one function both scrambles
// and unscrambles.
QByteArray xorStream(QByteArray bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(uchar(bytes.at(i)) ^ uchar(kScrambleKey.at(i % kScrambleKey.size())) ^ uchar((i * 73 + 41) & 0xFF));
    return bytes;
}

} // namespace

QString defaultAdminPassword(const IniFile& ini)
{
    // The installation's default; an administrator who changed it on the server records the new
    // one here.
    return ini.readString(QStringLiteral("Server"), QStringLiteral("DefaultAdminPassword"), QStringLiteral("plumtrees"));
}

QString scramblePassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    return kScrambleMark + QString::fromLatin1(xorStream(password.toUtf8()).toHex().toUpper());
}

QString unscramblePassword(const QString& stored)
{
    const QString text = stored.trimmed();
    // With a two-character mark, an even total length leaves an even number of hex digits, two for
    // each byte. A value with no mark, or with nothing after it, is rejected as well.
    if (!text.startsWith(kScrambleMark) || text.size() == kScrambleMark.size() || text.size() % 2 != 0)
        return {};
    const QByteArray hex = text.mid(kScrambleMark.size()).toLatin1();
    for (const char c : hex) {
        if (!std::isxdigit(uchar(c)))
            return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString password = utf8.decode(xorStream(QByteArray::fromHex(hex)));
    // Bytes that are not valid UTF-8 mean the text was not produced here, so the result is empty,
    // as for every other rejection.
    return utf8.hasError() ? QString() : password;
}

QString readSecret(const IniFile& ini, const QString& section, const QString& key, const QString& defaultValue)
{
    if (!ini.valueExists(section, key))
        return defaultValue;
    const QString stored = ini.readString(section, key);
    const QString password = unscramblePassword(stored);
    // An empty result means the value is not in the scrambled form. It is taken as a clear
    // password and returned as it stands.
    return password.isEmpty() ? stored : password;
}

bool writeSecret(IniFile& ini, const QString& section, const QString& key, const QString& password)
{
    return ini.writeString(section, key, scramblePassword(password));
}

} // namespace kvoro
