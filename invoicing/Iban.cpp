/*
 * Validates typed IBANs and turns Czech account numbers with a bank code into IBANs. compact
 * strips whitespace and upper-cases text before every check. checkedIban tests shape, the
 * country's length where the table knows it, and the mod-97 remainder. czechAccountIban splits off
 * a bank code after a slash, checks prefix and number by weighted mod 11 and builds a CZ IBAN with
 * computed check digits. accountIban chooses between the two by whether the text starts like an
 * IBAN, and refuse puts the Czech reason into the optional error.
 */
#include "invoicing/Iban.h"

#include <QHash>
#include <QRegularExpression>

namespace kvoro {

namespace {

// Lengths of the IBAN of the countries a Czech carrier's partners bank in most; others are
// checked by their digits alone.
int ibanLength(const QString& country)
{
    static const QHash<QString, int> lengths{
        {QStringLiteral("AT"), 20}, {QStringLiteral("BE"), 16}, {QStringLiteral("BG"), 22}, {QStringLiteral("CH"), 21},
        {QStringLiteral("CZ"), 24}, {QStringLiteral("DE"), 22}, {QStringLiteral("DK"), 18}, {QStringLiteral("EE"), 20},
        {QStringLiteral("ES"), 24}, {QStringLiteral("FI"), 18}, {QStringLiteral("FR"), 27}, {QStringLiteral("GB"), 22},
        {QStringLiteral("HR"), 21}, {QStringLiteral("HU"), 28}, {QStringLiteral("IE"), 22}, {QStringLiteral("IT"), 27},
        {QStringLiteral("LT"), 20}, {QStringLiteral("LU"), 20}, {QStringLiteral("LV"), 21}, {QStringLiteral("NL"), 18},
        {QStringLiteral("NO"), 15}, {QStringLiteral("PL"), 28}, {QStringLiteral("PT"), 25}, {QStringLiteral("RO"), 24},
        {QStringLiteral("SE"), 24}, {QStringLiteral("SI"), 19}, {QStringLiteral("SK"), 24}, {QStringLiteral("UA"), 29},
    };
    // An unknown country gives 0, and checkedIban then skips the length test.
    return lengths.value(country, 0);
}

// The remainder by 97 of the number an IBAN's letters stand for (A = 10 … Z = 35), with the
// country and check digits moved to the end.
int mod97(const QString& rearranged)
{
    // Works one character at a time and keeps only the remainder, so an IBAN of any length fits in
    // an int. A letter adds two digits: remainder 5 followed by C (12) gives 512, and 512 % 97 =
    // 27.
    int remainder = 0;
    for (const QChar c : rearranged) {
        const int value = c.isDigit() ? c.digitValue() : c.toLatin1() - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

// Each digit times the weight at its position; the weights must cover every digit, which the
// padding to 6 and 10 digits ensures.
bool weightedMod11(const QString& digits, const int* weights)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights[i];
    return sum % 11 == 0;
}

std::optional<QString> refuse(QString* error, const QString& reason)
{
    // The reason is written only when a pointer is given; the result is always nullopt.
    if (error)
        *error = reason;
    return std::nullopt;
}

// Removes all whitespace, inside the text too, so "cz65 0800 …" and "CZ650800…" compare alike.
QString compact(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c.toUpper();
    }
    return out;
}

} // namespace

std::optional<QString> checkedIban(const QString& text)
{
    const QString iban = compact(text);
    // Two letters, two digits, then 11 to 30 letters or digits: 15 to 34 characters in all.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!shape.match(iban).hasMatch())
        return std::nullopt;
    const int length = ibanLength(iban.left(2));
    if (length != 0 && iban.size() != length)
        return std::nullopt;
    // The first four characters go to the end; a valid IBAN leaves remainder 1.
    if (mod97(iban.mid(4) + iban.left(4)) != 1)
        return std::nullopt;
    return iban;
}

std::optional<QString> czechAccountIban(const QString& account, const QString& bankCode, QString* error)
{
    QString text = compact(account);
    QString bank = compact(bankCode);
    // "19-2000145399/0800" becomes account "19-2000145399" and bank "0800"; the code after the
    // slash is used when no bank code is given.
    if (const qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0) {
        const QString typed = text.mid(slash + 1);
        text.truncate(slash);
        if (!bank.isEmpty() && bank != typed)
            return refuse(error, QStringLiteral("Kód banky za lomítkem (%1) se liší od kódu banky %2.").arg(typed, bank));
        bank = typed;
    }
    static const QRegularExpression shape(QStringLiteral("^(?:([0-9]{1,6})-)?([0-9]{2,10})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return refuse(error, QStringLiteral("„%1“ není české číslo účtu (předčíslí-číslo).").arg(account.trimmed()));
    static const QRegularExpression bankShape(QStringLiteral("^[0-9]{4}$"));
    if (!bankShape.match(bank).hasMatch())
        return refuse(error, bank.isEmpty() ? QStringLiteral("U čísla účtu chybí kód banky.")
                                            : QStringLiteral("„%1“ není kód banky (čtyři číslice).").arg(bank));
    // Padded to 6 and 10 digits; a missing prefix becomes "000000", whose weighted sum is 0 and
    // passes.
    const QString prefix = match.captured(1).rightJustified(6, QLatin1Char('0'));
    const QString number = match.captured(2).rightJustified(10, QLatin1Char('0'));
    static const int prefixWeights[] = {10, 5, 8, 4, 2, 1};
    static const int numberWeights[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    // An all-zero number passes the weighted sum and is refused separately.
    if (!weightedMod11(prefix, prefixWeights) || !weightedMod11(number, numberWeights) || number.toLongLong() == 0)
        return refuse(error, QStringLiteral("Číslo účtu %1 nemá platné kontrolní číslice.").arg(match.captured(0)));
    const QString bban = bank + prefix + number;
    // 4 bank digits, 6 prefix digits and 10 number digits make 20; a remainder of 33 for them with
    // "CZ00" appended gives check 65 and "CZ65" plus the 20 digits, 24 characters.
    const int check = 98 - mod97(bban + QStringLiteral("CZ00"));
    return QStringLiteral("CZ%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
}

std::optional<QString> accountIban(const QString& account, const QString& bankCode, QString* error)
{
    const QString text = compact(account);
    if (text.isEmpty())
        return refuse(error, QStringLiteral("Faktura nemá číslo účtu."));
    static const QRegularExpression ibanStart(QStringLiteral("^[A-Z]{2}[0-9]{2}"));
    // Text that starts like an IBAN must pass checkedIban; it is never retried as a Czech account.
    if (ibanStart.match(text).hasMatch()) {
        if (std::optional<QString> iban = checkedIban(text))
            return iban;
        return refuse(error, QStringLiteral("IBAN %1 nemá platné kontrolní číslice.").arg(account.trimmed()));
    }
    // The uncompacted account is passed so the messages quote it as typed.
    return czechAccountIban(account, bankCode, error);
}

QString groupedIban(const QString& iban)
{
    QString out;
    // Groups of four with the last one possibly shorter; an empty input gives an empty string.
    for (qsizetype i = 0; i < iban.size(); i += 4) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += iban.mid(i, 4);
    }
    return out;
}

} // namespace kvoro
