/*
 * Builds a reproducible sample forwarding desk. A seeded generator and Czech check-digit helpers
 * (ICO, account number, IBAN) produce companies, people, plates and amounts, and the fill
 * functions insert code lists, the address book, the fleet, drivers, rates, series, states and
 * trip sheets. fillSampleData opens one transaction and runs each filler only when its relation
 * exists, listing the missing relations in the summary. The fillers run in an order in which later
 * ones read rows that earlier ones wrote: banks before companies, currencies before states,
 * vehicles before their tyres. After the commit it resets the series counters, creates roles and
 * rights in their own transaction, and recomputes index statistics.
 */
#include "bench/SampleData.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "masterdata/RateFileImport.h"

#include <QDate>

#include <QHash>

#include <algorithm>
#include <functional>
#include <tuple>

namespace kvoro::sample {

// ---------------------------------------------------------------------------------------------
// Generator and check digits

quint64 Random::next()
{
    // Each call adds a fixed odd step to the state and scrambles the sum with xor-shifts and
    // multiplications. The output depends only on the state, so two generators built alike give
    // the same sequence, and every draw a filler makes moves its own stream on.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::below(int n)
{
    // Gives 0 to n-1. For n of zero or less it returns 0 without calling next(), so an empty list
    // neither fails nor shifts the later draws of the stream.
    return n <= 0 ? 0 : int(next() % quint64(n));
}

namespace {

// The tyre positions of the axle layouts the sample vehicles have (the client holds the full
// table; the sample data does not link the windows).
QStringList tyrePositionsOf(const QString& layout)
{
    // The codes starting a layout's list decide the tyre filler's front/rear split. Two-character
    // codes (L1, P1) are the front wheels and three-character ones the rest. M1 has 4 positions,
    // M2 and P3 have 6, P1 has 4 and P4 has 12, which matches the tyre counts fillVehicles stores
    // with these layouts.
    static const QHash<QString, QStringList> layouts = {
        {QStringLiteral("M1"), {"L1", "P1", "L4L", "P4P"}},
        {QStringLiteral("M2"), {"L1", "P1", "L4L", "L4P", "P4L", "P4P"}},
        {QStringLiteral("P1"), {"L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("P3"), {"L2L", "P2P", "L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("P4"), {"L2L", "L2P", "P2L", "P2P", "L3L", "L3P", "P3L", "P3P", "L4L", "L4P", "P4L", "P4P"}},
    };
    // A layout read back with trailing blanks still matches. An unknown layout gives an empty
    // list, and the tyre filler then skips that vehicle.
    return layouts.value(layout.trimmed());
}

int icoCheckDigit(const QString& sevenDigits)
{
    // Expects at least seven digit characters; callers pass exactly seven.
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += sevenDigits.at(i).digitValue() * (8 - i);
    const int remainder = sum % 11;
    // The remainders 0 and 1 cannot give a one-digit 11 − r, so they map to 1 and 0; every other
    // remainder r gives 11 − r, from 9 down to 2.
    return remainder == 0 ? 1 : remainder == 1 ? 0 : 11 - remainder;
}

bool allDigits(const QString& text)
{
    // An empty text counts as not all digits, so the validity checks reject it.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

int accountWeightedSum(const QString& digits)
{
    // The weights belong to ten digit places, and the last place weighs 1, so that digit adds
    // itself to the sum; makeAccountNumber relies on this to pick it.
    static constexpr int kWeights[10] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    // A shorter number is read as if padded with leading zeros: "19" is scored as "0000000019".
    // Callers keep the input at ten digits or fewer, because a longer text would only have its
    // first ten digits scored.
    const QString padded = digits.rightJustified(10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += padded.at(i).digitValue() * kWeights[i];
    return sum;
}

// A valid account number of ten digits, without leading zeros.
QString makeAccountNumber(Random& random)
{
    // Retries until a check digit exists; each failed attempt draws nine new digits, so the result
    // depends on how many attempts were needed.
    for (;;) {
        // The first digit is never 0, so the number keeps all ten digits and never loses a leading
        // zero on the way through.
        QString digits = QString::number(random.range(1, 9));
        for (int i = 1; i < 9; ++i)
            digits += QString::number(random.below(10));
        // The placeholder 0 stands in the tenth place while the sum is taken, and the last digit
        // is then chosen to make the sum a multiple of 11. If the sum with 0 is 57, 57 % 11 = 2
        // and the digit is 9, giving 66. A sum already divisible by 11 gives 0. A remainder of 1
        // would need a 10, so the loop draws again.
        const int last = (11 - accountWeightedSum(digits + QLatin1Char('0')) % 11) % 11;
        if (last < 10)
            return digits + QString::number(last);
    }
}

QString asciiSlug(const QString& text)
{
    // The NFD form splits a letter with a diacritic into the base letter and a combining mark. The
    // mark is neither a–z nor a digit, so it is dropped: "Dvořák s.r.o." becomes "dvorak-sro" (the
    // dots vanish, the space turns into one hyphen).
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toLower();
    QString slug;
    for (const QChar c : decomposed) {
        // Any other character, such as punctuation, a comma or a symbol, is dropped outright.
        // Spaces and hyphens collapse into a single hyphen, and none is added at the start.
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            slug += c;
        else if ((c.isSpace() || c == QLatin1Char('-')) && !slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    // Trailing separators are removed before the cut to 30, but the cut itself can end on a
    // hyphen; makeCompany trims again after its own shorter cut.
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug.left(30);
}

QString phone(Random& random, const QString& area)
{
    // Three groups after the country code. The last is zero-padded: a draw of 5 gives "+420 567
    // 310 005"-style text with "005". The area comes from the city table or a mobile prefix, so
    // every number has the same shape.
    return QStringLiteral("+420 %1 %2 %3").arg(area).arg(random.range(100, 999)).arg(random.range(0, 999), 3, 10, QLatin1Char('0'));
}

QString mobile(Random& random)
{
    static const QList<QString> prefixes = {QStringLiteral("602"), QStringLiteral("603"), QStringLiteral("604"), QStringLiteral("605"),
                                            QStringLiteral("606"), QStringLiteral("608"), QStringLiteral("721"), QStringLiteral("724"),
                                            QStringLiteral("731"), QStringLiteral("737"), QStringLiteral("739"), QStringLiteral("777")};
    // A mobile number is an ordinary phone() with a mobile prefix in place of the city's area
    // code. It makes three draws from the stream: the prefix and two groups.
    return phone(random, random.pick(prefixes));
}

QString yesNo(bool value)
{
    // The schema's flag columns take 'T' or 'F', never a boolean.
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QVariant orNull(const QString& text)
{
    // Optional text columns get NULL rather than an empty string, so a missing fax or web address
    // reads as absent in the database.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

const QList<QString>& surnames()
{
    // Masculine forms only. fillRepresentatives derives the feminine ones, and fillDrivers and
    // fillVehicleRecords index this list by position, so reordering it changes those names too.
    static const QList<QString> list = {
        QStringLiteral("Novák"),   QStringLiteral("Svoboda"),   QStringLiteral("Novotný"), QStringLiteral("Dvořák"),
        QStringLiteral("Černý"),   QStringLiteral("Procházka"), QStringLiteral("Kučera"),  QStringLiteral("Veselý"),
        QStringLiteral("Horák"),   QStringLiteral("Němec"),     QStringLiteral("Marek"),   QStringLiteral("Pospíšil"),
        QStringLiteral("Pokorný"), QStringLiteral("Hájek"),     QStringLiteral("Král"),    QStringLiteral("Jelínek"),
        QStringLiteral("Růžička"), QStringLiteral("Beneš"),     QStringLiteral("Fiala"),   QStringLiteral("Sedláček"),
        QStringLiteral("Doležal"), QStringLiteral("Zeman"),     QStringLiteral("Kolář"),   QStringLiteral("Navrátil"),
        QStringLiteral("Čermák"),  QStringLiteral("Urban"),     QStringLiteral("Vaněk"),   QStringLiteral("Blažek"),
        QStringLiteral("Kříž"),    QStringLiteral("Kovář"),     QStringLiteral("Bartoš"),  QStringLiteral("Vlček"),
        QStringLiteral("Polák"),   QStringLiteral("Musil"),     QStringLiteral("Kopecký"), QStringLiteral("Šimek"),
        QStringLiteral("Konečný"), QStringLiteral("Malý"),      QStringLiteral("Holub"),   QStringLiteral("Štěpánek"),
        QStringLiteral("Kadlec"),  QStringLiteral("Matoušek"),  QStringLiteral("Říha"),    QStringLiteral("Toman"),
        QStringLiteral("Hrubý"),   QStringLiteral("Staněk"),    QStringLiteral("Mašek"),   QStringLiteral("Kratochvíl"),
    };
    return list;
}

const QList<QString>& streets()
{
    static const QList<QString> list = {
        QStringLiteral("Nádražní"),   QStringLiteral("Průmyslová"), QStringLiteral("Husova"),       QStringLiteral("Masarykova"),
        QStringLiteral("Palackého"),  QStringLiteral("Komenského"), QStringLiteral("Smetanova"),    QStringLiteral("Tyršova"),
        QStringLiteral("Jiráskova"),  QStringLiteral("Havlíčkova"), QStringLiteral("Nerudova"),     QStringLiteral("Žižkova"),
        QStringLiteral("Riegrova"),   QStringLiteral("Sokolská"),   QStringLiteral("Zahradní"),     QStringLiteral("Polní"),
        QStringLiteral("Lipová"),     QStringLiteral("Školní"),     QStringLiteral("Okružní"),      QStringLiteral("Průběžná"),
        QStringLiteral("Logistická"), QStringLiteral("Skladová"),   QStringLiteral("Dělnická"),     QStringLiteral("Tovární"),
        QStringLiteral("Brněnská"),   QStringLiteral("Pražská"),    QStringLiteral("Jihlavská"),    QStringLiteral("Olomoucká"),
        QStringLiteral("Ostravská"),  QStringLiteral("Plzeňská"),   QStringLiteral("U Nádraží"),    QStringLiteral("K Letišti"),
        QStringLiteral("Za Mostem"),  QStringLiteral("Na Výsluní"), QStringLiteral("Hlavní"),       QStringLiteral("Dopravní"),
        QStringLiteral("Revoluční"),  QStringLiteral("Vídeňská"),   QStringLiteral("Strojírenská"), QStringLiteral("Hřbitovní"),
    };
    return list;
}

QString streetAddress(Random& random)
{
    // Which form is used changes how many draws follow (one or two ranges), so the rest of the
    // caller's stream shifts with it.
    const QString street = random.pick(streets());
    // Some addresses get the house and orientation numbers ("Husova 1785/12"), the others a single
    // number ("Husova 45"). fillDrivers cuts the number off again by dropping the last word.
    if (random.chance(40))
        return QStringLiteral("%1 %2/%3").arg(street).arg(random.range(100, 3999)).arg(random.range(1, 60));
    return QStringLiteral("%1 %2").arg(street).arg(random.range(1, 999));
}

const QList<QString>& legalForms()
{
    // Each form starts with its space so it can be appended directly to a name. " s.r.o." is
    // listed three times to weight the pick. The empty entry is a firm with no legal form, which
    // in makeCompany also makes being a VAT payer a random choice.
    static const QList<QString> list = {QStringLiteral(" s.r.o."),
                                        QStringLiteral(" s.r.o."),
                                        QStringLiteral(" s.r.o."),
                                        QStringLiteral(" spol. s r.o."),
                                        QStringLiteral(" a.s."),
                                        QStringLiteral(" v.o.s."),
                                        QString()};
    return list;
}

} // namespace

QString icoFromNumber(int sevenDigits)
{
    // The modulo keeps at most seven digits and the padding restores leading zeros: 2684713 stays
    // "2684713" and gets its check digit appended.
    const QString digits = QString::number(sevenDigits % 10000000).rightJustified(7, QLatin1Char('0'));
    return digits + QString::number(icoCheckDigit(digits));
}

bool isValidIco(const QString& ico)
{
    // Eight digits whose last one equals the check digit of the first seven; "20000006" passes,
    // "20000007" does not.
    return ico.size() == 8 && allDigits(ico) && ico.at(7).digitValue() == icoCheckDigit(ico.left(7));
}

bool isValidAccountNumber(const QString& digits)
{
    // Between two and ten digits, weighted-sum divisible by 11 after left padding. This is the
    // same rule makeAccountNumber builds its numbers to.
    return digits.size() >= 2 && digits.size() <= 10 && allDigits(digits) && accountWeightedSum(digits) % 11 == 0;
}

QString czechIban(const QString& bankCode, const QString& prefix, const QString& number)
{
    // The basic account part is always 20 digits: the 4-digit bank code, a 6-digit prefix (zeros
    // when there is none) and the 10-digit number, each left-padded.
    const QString bban = bankCode.rightJustified(4, QLatin1Char('0')) + prefix.rightJustified(6, QLatin1Char('0'))
                         + number.rightJustified(10, QLatin1Char('0'));
    // The country code moves behind the account as digits (C = 12, Z = 35), with "00" for the check.
    const QString numeric = bban + QStringLiteral("123500");
    // The number is too long for any integer type, so the remainder is folded in one digit at a
    // time: (r × 10 + d) % 97 gives the same result as the whole number mod 97.
    int remainder = 0;
    for (const QChar c : numeric)
        remainder = (remainder * 10 + c.digitValue()) % 97;
    // The check digits are 98 minus the remainder, padded to two, giving "CZ" + two check digits +
    // 20 digits, 24 characters in all. A remainder of 96 gives "02".
    return QStringLiteral("CZ%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + bban;
}

const QList<City>& cities()
{
    // Name, postal code and phone area. Brno appears twice with different postal codes, and
    // several areas are shared. fillCities inserts every entry, and companies, drivers and
    // trip-sheet places pick from it.
    static const QList<City> list = {
        {QStringLiteral("Praha 1"), QStringLiteral("110 00"), QStringLiteral("222")},
        {QStringLiteral("Praha 4"), QStringLiteral("140 00"), QStringLiteral("241")},
        {QStringLiteral("Praha 9"), QStringLiteral("190 00"), QStringLiteral("283")},
        {QStringLiteral("Praha 10"), QStringLiteral("100 00"), QStringLiteral("272")},
        {QStringLiteral("Brno"), QStringLiteral("602 00"), QStringLiteral("543")},
        {QStringLiteral("Brno"), QStringLiteral("612 00"), QStringLiteral("541")},
        {QStringLiteral("Ostrava"), QStringLiteral("702 00"), QStringLiteral("596")},
        {QStringLiteral("Plzeň"), QStringLiteral("301 00"), QStringLiteral("377")},
        {QStringLiteral("Liberec"), QStringLiteral("460 01"), QStringLiteral("485")},
        {QStringLiteral("Olomouc"), QStringLiteral("779 00"), QStringLiteral("585")},
        {QStringLiteral("České Budějovice"), QStringLiteral("370 01"), QStringLiteral("387")},
        {QStringLiteral("Hradec Králové"), QStringLiteral("500 02"), QStringLiteral("495")},
        {QStringLiteral("Ústí nad Labem"), QStringLiteral("400 01"), QStringLiteral("475")},
        {QStringLiteral("Pardubice"), QStringLiteral("530 02"), QStringLiteral("466")},
        {QStringLiteral("Zlín"), QStringLiteral("760 01"), QStringLiteral("577")},
        {QStringLiteral("Havířov"), QStringLiteral("736 01"), QStringLiteral("596")},
        {QStringLiteral("Kladno"), QStringLiteral("272 01"), QStringLiteral("312")},
        {QStringLiteral("Most"), QStringLiteral("434 01"), QStringLiteral("476")},
        {QStringLiteral("Opava"), QStringLiteral("746 01"), QStringLiteral("553")},
        {QStringLiteral("Frýdek-Místek"), QStringLiteral("738 01"), QStringLiteral("558")},
        {QStringLiteral("Jihlava"), QStringLiteral("586 01"), QStringLiteral("567")},
        {QStringLiteral("Teplice"), QStringLiteral("415 01"), QStringLiteral("417")},
        {QStringLiteral("Děčín"), QStringLiteral("405 02"), QStringLiteral("412")},
        {QStringLiteral("Karlovy Vary"), QStringLiteral("360 01"), QStringLiteral("353")},
        {QStringLiteral("Chomutov"), QStringLiteral("430 01"), QStringLiteral("474")},
        {QStringLiteral("Jablonec nad Nisou"), QStringLiteral("466 01"), QStringLiteral("483")},
        {QStringLiteral("Mladá Boleslav"), QStringLiteral("293 01"), QStringLiteral("326")},
        {QStringLiteral("Prostějov"), QStringLiteral("796 01"), QStringLiteral("582")},
        {QStringLiteral("Přerov"), QStringLiteral("750 02"), QStringLiteral("581")},
        {QStringLiteral("Česká Lípa"), QStringLiteral("470 01"), QStringLiteral("487")},
        {QStringLiteral("Třebíč"), QStringLiteral("674 01"), QStringLiteral("568")},
        {QStringLiteral("Třinec"), QStringLiteral("739 61"), QStringLiteral("558")},
        {QStringLiteral("Tábor"), QStringLiteral("390 02"), QStringLiteral("381")},
        {QStringLiteral("Znojmo"), QStringLiteral("669 02"), QStringLiteral("515")},
        {QStringLiteral("Kolín"), QStringLiteral("280 02"), QStringLiteral("321")},
        {QStringLiteral("Příbram"), QStringLiteral("261 01"), QStringLiteral("318")},
        {QStringLiteral("Cheb"), QStringLiteral("350 02"), QStringLiteral("354")},
        {QStringLiteral("Písek"), QStringLiteral("397 01"), QStringLiteral("382")},
        {QStringLiteral("Trutnov"), QStringLiteral("541 01"), QStringLiteral("499")},
        {QStringLiteral("Kroměříž"), QStringLiteral("767 01"), QStringLiteral("573")},
        {QStringLiteral("Vsetín"), QStringLiteral("755 01"), QStringLiteral("571")},
        {QStringLiteral("Šumperk"), QStringLiteral("787 01"), QStringLiteral("583")},
        {QStringLiteral("Uherské Hradiště"), QStringLiteral("686 01"), QStringLiteral("572")},
        {QStringLiteral("Břeclav"), QStringLiteral("690 02"), QStringLiteral("519")},
        {QStringLiteral("Hodonín"), QStringLiteral("695 01"), QStringLiteral("518")},
        {QStringLiteral("Litoměřice"), QStringLiteral("412 01"), QStringLiteral("416")},
        {QStringLiteral("Havlíčkův Brod"), QStringLiteral("580 01"), QStringLiteral("569")},
        {QStringLiteral("Nový Jičín"), QStringLiteral("741 01"), QStringLiteral("556")},
        {QStringLiteral("Chrudim"), QStringLiteral("537 01"), QStringLiteral("469")},
        {QStringLiteral("Strakonice"), QStringLiteral("386 01"), QStringLiteral("383")},
        {QStringLiteral("Klatovy"), QStringLiteral("339 01"), QStringLiteral("376")},
        {QStringLiteral("Jindřichův Hradec"), QStringLiteral("377 01"), QStringLiteral("384")},
        {QStringLiteral("Žďár nad Sázavou"), QStringLiteral("591 01"), QStringLiteral("566")},
        {QStringLiteral("Vyškov"), QStringLiteral("682 01"), QStringLiteral("517")},
        {QStringLiteral("Blansko"), QStringLiteral("678 01"), QStringLiteral("516")},
        {QStringLiteral("Pelhřimov"), QStringLiteral("393 01"), QStringLiteral("565")},
        {QStringLiteral("Rakovník"), QStringLiteral("269 01"), QStringLiteral("313")},
        {QStringLiteral("Benešov"), QStringLiteral("256 01"), QStringLiteral("317")},
        {QStringLiteral("Náchod"), QStringLiteral("547 01"), QStringLiteral("491")},
        {QStringLiteral("Jičín"), QStringLiteral("506 01"), QStringLiteral("493")},
        {QStringLiteral("Beroun"), QStringLiteral("266 01"), QStringLiteral("311")},
        {QStringLiteral("Humpolec"), QStringLiteral("396 01"), QStringLiteral("565")},
        {QStringLiteral("Polná"), QStringLiteral("588 13"), QStringLiteral("567")},
        {QStringLiteral("Velké Meziříčí"), QStringLiteral("594 01"), QStringLiteral("566")},
    };
    return list;
}

const QList<Bank>& banks()
{
    // The 4-digit code feeds the IBAN and the "number/code" account text. Company.bankIndex is a
    // position in this list, and fillOwnCompany takes position 3, the "0800" entry.
    static const QList<Bank> list = {
        {QStringLiteral("0100"), QStringLiteral("Komerční banka, a.s."), QStringLiteral("KB")},
        {QStringLiteral("0300"), QStringLiteral("Československá obchodní banka, a. s."), QStringLiteral("ČSOB")},
        {QStringLiteral("0600"), QStringLiteral("MONETA Money Bank, a.s."), QStringLiteral("MONETA")},
        {QStringLiteral("0800"), QStringLiteral("Česká spořitelna, a.s."), QStringLiteral("ČS")},
        {QStringLiteral("2010"), QStringLiteral("Fio banka, a.s."), QStringLiteral("FIO")},
        {QStringLiteral("2250"), QStringLiteral("Banka CREDITAS a.s."), QStringLiteral("CREDITAS")},
        {QStringLiteral("2700"), QStringLiteral("UniCredit Bank Czech Republic and Slovakia, a.s."), QStringLiteral("UCB")},
        {QStringLiteral("3030"), QStringLiteral("Air Bank a.s."), QStringLiteral("AIRBANK")},
        {QStringLiteral("5500"), QStringLiteral("Raiffeisenbank a.s."), QStringLiteral("RB")},
        {QStringLiteral("6210"), QStringLiteral("mBank S.A., organizační složka"), QStringLiteral("MBANK")},
    };
    return list;
}

// Builds one address-book company from (seed, number) alone: the same pair always gives the same
// name, address, ICO and account, however many companies were made before.
Company makeCompany(quint64 seed, int number)
{
    // Each company draws from its own stream, so that it does not depend on the ones before it.
    Random random(seed * 0x100000001B3ull ^ quint64(number) * 0x9E3779B97F4A7C15ull);
    // Default-constructed, so every flag not set below keeps Company's default.
    Company c;
    const City& city = random.pick(cities());
    const QString surname = random.pick(surnames());
    const QString form = random.pick(legalForms());

    static const QList<QString> regions = {QStringLiteral("Vysočina"),    QStringLiteral("Haná"),     QStringLiteral("Slovácko"),
                                           QStringLiteral("Polabí"),      QStringLiteral("Pošumaví"), QStringLiteral("Valašsko"),
                                           QStringLiteral("Podkrkonoší"), QStringLiteral("Horácko"),  QStringLiteral("Chodsko"),
                                           QStringLiteral("Morava"),      QStringLiteral("Bohemia"),  QStringLiteral("Podbrdsko")};
    static const QList<QString> trades = {QStringLiteral("Strojírny"),
                                          QStringLiteral("Pekárny"),
                                          QStringLiteral("Mlékárna"),
                                          QStringLiteral("Pila"),
                                          QStringLiteral("Stavebniny"),
                                          QStringLiteral("Velkoobchod"),
                                          QStringLiteral("Papírna"),
                                          QStringLiteral("Sklárna"),
                                          QStringLiteral("Pivovar"),
                                          QStringLiteral("Kovovýroba"),
                                          QStringLiteral("Nábytek"),
                                          QStringLiteral("Cihelna"),
                                          QStringLiteral("Zemědělské družstvo"),
                                          QStringLiteral("Ovoce a zelenina"),
                                          QStringLiteral("Plastika")};
    static const QList<QString> stems = {QStringLiteral("TRANS"),   QStringLiteral("KAMION"), QStringLiteral("SPED"),
                                         QStringLiteral("LOGI"),    QStringLiteral("EURO"),   QStringLiteral("AGRO"),
                                         QStringLiteral("STAV"),    QStringLiteral("KOVO"),   QStringLiteral("DŘEVO"),
                                         QStringLiteral("ELEKTRO"), QStringLiteral("TEXTIL"), QStringLiteral("GASTRO")};
    static const QList<QString> endings = {QStringLiteral("-TRANS"), QStringLiteral("SPED"), QStringLiteral("LOG"),
                                           QStringLiteral("SERVIS"), QStringLiteral(" CZ"),  QStringLiteral("TRADE"),
                                           QStringLiteral("MONT"),   QStringLiteral("TECH")};

    // The draw 0..99 splits the book: below 35 a carrier, 35 to 79 a customer, 80 and above a
    // supplier, so about 35, 45 and 20 per cent.
    const int kind = random.below(100);
    if (kind < 35) {
        c.carrier = true;
        // A carrier can also be a customer, but never a sender or recipient.
        c.customer = random.chance(30);
        switch (random.below(5)) {
        case 0:
            c.name = QStringLiteral("Autodoprava ") + surname + form;
            break;
        case 1:
            c.name = surname + QStringLiteral(" a syn") + (form.isEmpty() ? QString() : QLatin1Char(',') + form);
            break;
        case 2:
            c.name = QStringLiteral("Kamionová doprava ") + surname;
            break;
        case 3:
            c.name = random.pick(regions) + QStringLiteral(" Trans") + form;
            break;
        default:
            // Only the first word of the city: "Praha 4" gives "Praha", "Ústí nad Labem" gives
            // "Ústí".
            c.name = random.pick(stems) + QStringLiteral("-TRANS ") + city.name.section(QLatin1Char(' '), 0, 0) + form;
            break;
        }
    } else if (kind < 80) {
        c.customer = true;
        c.sender = random.chance(70);
        c.recipient = random.chance(60);
        // A customer is offered as a loading place exactly when it sends goods, and as an
        // unloading place exactly when it receives them.
        c.loadingPlace = c.sender;
        c.unloadingPlace = c.recipient;
        switch (random.below(3)) {
        case 0:
            c.name = random.pick(trades) + QLatin1Char(' ') + random.pick(regions) + form;
            break;
        case 1:
            c.name = random.pick(trades) + QLatin1Char(' ') + city.name + form;
            break;
        default:
            c.name = random.pick(stems) + random.pick(endings) + form;
            break;
        }
    } else {
        c.supplier = true;
        switch (random.below(5)) {
        case 0:
            c.name = QStringLiteral("Pneuservis ") + surname;
            break;
        case 1:
            c.name = QStringLiteral("Autoservis ") + surname + form;
            break;
        case 2:
            c.name = QStringLiteral("Čerpací stanice ") + city.name;
            break;
        case 3:
            c.name = QStringLiteral("Autodíly ") + city.name + form;
            break;
        default:
            c.name = QStringLiteral("Nákladní pneu ") + random.pick(regions) + form;
            break;
        }
    }
    // Trimming matters for names ending in an empty legal form; 80 characters is the cut for the
    // name column.
    c.name = c.name.trimmed().left(80);
    // The hyphens are dropped before upper-casing: "Autodoprava Novák s.r.o." →
    // "autodoprava-novak-sro" → "AUTODOPRAVANOVAKSRO" → "AUTODOPRAV".
    c.shortName = asciiSlug(c.name).remove(QLatin1Char('-')).toUpper().left(10);
    c.street = streetAddress(random);
    c.city = city.name;
    c.psc = city.psc;
    c.phone = phone(random, city.phoneArea);
    c.phone2 = mobile(random);
    if (random.chance(30))
        c.fax = phone(random, city.phoneArea);
    // The web domain is built from the name without its legal form. Each non-empty form is tested
    // in turn; after one chop the name no longer ends in that form, so the duplicate " s.r.o."
    // entries do nothing more.
    QString bare = c.name;
    for (const QString& f : legalForms()) {
        if (!f.isEmpty() && bare.endsWith(f))
            bare.chop(f.size());
    }
    // MAIL_1 holds 40 characters: "dispecink@", the name and ".cz".
    QString slug = asciiSlug(bare.remove(QLatin1Char(','))).left(25);
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    // At most 25 + 3 characters, so "dispecink@" plus the domain stays within the 40 characters
    // MAIL_1 holds; "info@" is shorter still.
    const QString domain = slug + QStringLiteral(".cz");
    c.mail = (c.carrier ? QStringLiteral("dispecink@") : QStringLiteral("info@")) + domain;
    if (random.chance(70))
        c.www = QStringLiteral("www.") + domain;
    // Distinct for every number below seven million: 104729 is prime to 7 000 000.
    c.ico = icoFromNumber(2000000 + int((quint64(number) * 104729u + seed * 7u) % 7000000u));
    // Any legal form makes the firm a VAT payer; a firm without one is decided by a random draw.
    // Only payers get a DIC, "CZ" followed by the ICO.
    c.vatPayer = !form.isEmpty() || random.chance(50);
    if (c.vatPayer)
        c.dic = QStringLiteral("CZ") + c.ico;
    // Firms that lose this draw have no bank and no account; bindCompany treats a negative
    // bankIndex as no bank.
    if (random.chance(90)) {
        c.bankIndex = random.below(int(banks().size()));
        static const QList<QString> prefixes = {QStringLiteral("19"), QStringLiteral("35"), QStringLiteral("43"), QStringLiteral("51"),
                                                QStringLiteral("107")};
        const QString prefix = random.chance(25) ? random.pick(prefixes) : QString();
        const QString number10 = makeAccountNumber(random);
        // A prefix is written as "19-1234567890". The IBAN is built from the same prefix and
        // number, so the two always describe the same account.
        c.account = (prefix.isEmpty() ? QString() : prefix + QLatin1Char('-')) + number10;
        c.iban = czechIban(banks()[c.bankIndex].code, prefix, number10);
    }
    // The repeated 14 and 30 make those due periods the usual ones.
    static const QList<int> dueDays = {14, 14, 14, 21, 30, 30, 45, 60};
    c.dueDays = random.pick(dueDays);
    c.inactive = random.chance(3);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Fillers

namespace {

bool relationExists(FbDatabase& database, FbTransaction& transaction, const QString& relation)
{
    // Counts matching relation names in the system table, so the name must be given as stored, in
    // upper case. A name with no row gives 0 and the relation counts as missing.
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"));
    statement.setParameter(QStringLiteral("NAME"), relation);
    auto cursor = statement.openCursor();
    return cursor->fetchNext() && cursor->value(0).toInt() > 0;
}

// Binds every parameter named in kCompanyColumns from one Company. It serves both the insert of
// fillCompanies and the update of fillOwnCompany, and the state column is always the home
// country's name.
void bindCompany(FbStatement& s, const Company& c, const QHash<QString, int>& bankIds)
{
    s.setParameter(QStringLiteral("ZKRATKA"), orNull(c.shortName));
    s.setParameter(QStringLiteral("NAZEV_FIRMY"), c.name);
    s.setParameter(QStringLiteral("ADRESA_ULICE"), c.street);
    s.setParameter(QStringLiteral("ADRESA_MESTO"), c.city);
    s.setParameter(QStringLiteral("ADRESA_PSC"), c.psc);
    s.setParameter(QStringLiteral("ADRESA_STAT"), QStringLiteral("Česká republika"));
    s.setParameter(QStringLiteral("TELEFON_1"), c.phone);
    s.setParameter(QStringLiteral("TELEFON_2"), orNull(c.phone2));
    s.setParameter(QStringLiteral("FAX_1"), orNull(c.fax));
    s.setParameter(QStringLiteral("MAIL_1"), orNull(c.mail));
    s.setParameter(QStringLiteral("WWW_1"), orNull(c.www));
    s.setParameter(QStringLiteral("ICO"), c.ico);
    s.setParameter(QStringLiteral("DIC"), orNull(c.dic));
    s.setParameter(QStringLiteral("PLATCE_DPH"), yesNo(c.vatPayer));
    // A company without a bank gets an empty code. That code is never in bankIds, so ID_BANKY is
    // NULL, and so is CISLO_UCTU, since an account is only made together with a bank.
    const QString bankCode = c.bankIndex < 0 ? QString() : banks()[c.bankIndex].code;
    // The bank's ID is looked up by code among the rows actually in ALL_BANKY. When fillBanks did
    // not run, every company is written with no bank ID, but the account text and IBAN still carry
    // the code.
    s.setParameter(QStringLiteral("ID_BANKY"), bankIds.contains(bankCode) ? QVariant(bankIds.value(bankCode)) : QVariant());
    // The account as the client shows it, number slash bank code: "19-1234567890/0800".
    s.setParameter(QStringLiteral("CISLO_UCTU"), c.account.isEmpty() ? QVariant() : QVariant(c.account + QLatin1Char('/') + bankCode));
    s.setParameter(QStringLiteral("IBAN"), orNull(c.iban));
    s.setParameter(QStringLiteral("SPLATNOST_FAKTUR"), c.dueDays);
    s.setParameter(QStringLiteral("ZAKAZNIK"), yesNo(c.customer));
    s.setParameter(QStringLiteral("DOPRAVCE"), yesNo(c.carrier));
    s.setParameter(QStringLiteral("ODESILATEL"), yesNo(c.sender));
    s.setParameter(QStringLiteral("PRIJEMCE"), yesNo(c.recipient));
    s.setParameter(QStringLiteral("DODAVATEL"), yesNo(c.supplier));
    s.setParameter(QStringLiteral("MISTO_NAKLADKY"), yesNo(c.loadingPlace));
    s.setParameter(QStringLiteral("MISTO_VYKLADKY"), yesNo(c.unloadingPlace));
    s.setParameter(QStringLiteral("NEAKTIVNI"), yesNo(c.inactive));
}

// One list for both the insert and the update: fillCompanies turns it into ":COLUMN" parameters
// and fillOwnCompany into "COLUMN = :COLUMN" pairs. A column added here also needs its
// setParameter in bindCompany.
const QString kCompanyColumns = QStringLiteral(
    "ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, ADRESA_STAT, TELEFON_1, TELEFON_2, FAX_1, MAIL_1, WWW_1, ICO, DIC, "
    "PLATCE_DPH, ID_BANKY, CISLO_UCTU, IBAN, SPLATNOST_FAKTUR, ZAKAZNIK, DOPRAVCE, ODESILATEL, PRIJEMCE, DODAVATEL, MISTO_NAKLADKY, "
    "MISTO_VYKLADKY, NEAKTIVNI");

QHash<QString, int> bankIdsByCode(FbDatabase& database, FbTransaction& transaction)
{
    // Maps the bank code to its ID for bindCompany. The map is empty when ALL_BANKY has no rows,
    // and a duplicate code keeps the ID of the last row read.
    QHash<QString, int> ids;
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("select KOD_BANKY, ID from ALL_BANKY"));
    auto cursor = statement.openCursor();
    while (cursor->fetchNext())
        ids.insert(cursor->value(0).toString(), cursor->value(1).toInt());
    return ids;
}

} // namespace

int fillBanks(FbDatabase& database, FbTransaction& transaction)
{
    FbStatement statement(&database, &transaction);
    // One row per entry of banks(), in list order; the return value is the list's size, not a
    // count of stored rows.
    statement.prepare(QStringLiteral("insert into ALL_BANKY (KOD_BANKY, NAZEV_BANKY, ZKRATKA) values (:KOD, :NAZEV, :ZKRATKA)"));
    for (const Bank& bank : banks()) {
        statement.setParameter(QStringLiteral("KOD"), bank.code);
        statement.setParameter(QStringLiteral("NAZEV"), bank.name);
        statement.setParameter(QStringLiteral("ZKRATKA"), bank.shortName);
        statement.execute();
    }
    return int(banks().size());
}

// Rewrites the row with ID 1 as the desk's own carrier firm. The row must exist already: the
// update inserts nothing, and the return value, the number of affected rows, is then 0.
int fillOwnCompany(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    Company own;
    own.name = QStringLiteral("Autodoprava Horák s.r.o.");
    own.shortName = QStringLiteral("HORAK");
    own.street = QStringLiteral("Dopravní 1785/12");
    own.city = QStringLiteral("Jihlava");
    own.psc = QStringLiteral("586 01");
    own.phone = QStringLiteral("+420 567 310 200");
    own.phone2 = QStringLiteral("+420 603 418 552");
    own.mail = QStringLiteral("dispecink@autodoprava-horak.cz");
    own.www = QStringLiteral("www.autodoprava-horak.cz");
    // The seed only shifts the ICO within 1000 numbers above 2684713, so different seeds give
    // different but still valid ICOs.
    own.ico = icoFromNumber(2684713 + int(seed % 1000));
    own.dic = QStringLiteral("CZ") + own.ico;
    own.vatPayer = true;
    // Position 3 of banks() is the "0800" bank; the IBAN below is built with that code.
    own.bankIndex = 3;
    // A generator of its own on the bare seed, so the firm's account number does not depend on the
    // company streams.
    Random random(seed);
    const QString number = makeAccountNumber(random);
    own.account = number;
    own.iban = czechIban(banks()[own.bankIndex].code, QString(), number);
    own.dueDays = 14;
    own.carrier = true;

    QString assignments;
    // Builds "ZKRATKA = :ZKRATKA, NAZEV_FIRMY = :NAZEV_FIRMY, …" from the shared column list, so
    // the update binds the same parameters as the insert.
    for (const QString& column : kCompanyColumns.split(QStringLiteral(", ")))
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = :") + column;
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("update ALL_FIRMY set ") + assignments + QStringLiteral(" where ID = 1"));
    bindCompany(statement, own, bankIdsByCode(database, transaction));
    statement.execute();
    return int(statement.affectedRows());
}

// Inserts companies numbered 1 to count; the database assigns their IDs. The bank IDs are read
// once up front, so ALL_BANKY must be filled before this runs. The return value is count, not a
// count taken from the database.
int fillCompanies(FbDatabase& database, FbTransaction& transaction, quint64 seed, int count)
{
    const QHash<QString, int> bankIds = bankIdsByCode(database, transaction);
    QString parameters;
    for (const QString& column : kCompanyColumns.split(QStringLiteral(", ")))
        parameters += (parameters.isEmpty() ? QStringLiteral(":") : QStringLiteral(", :")) + column;
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into ALL_FIRMY (") + kCompanyColumns + QStringLiteral(") values (") + parameters
                      + QLatin1Char(')'));
    for (int number = 1; number <= count; ++number) {
        // makeCompany(seed, number) depends on nothing else, so a company's data does not change
        // when count grows.
        bindCompany(statement, makeCompany(seed, number), bankIds);
        statement.execute();
    }
    return count;
}

int fillCostCentres(FbDatabase& database, FbTransaction& transaction, int count)
{
    // The names are used in order; fillSeries looks up "Spedice" and "Mezinárodní kamionová
    // doprava" by name to attach its forwarding series.
    static const QList<QString> names = {QStringLiteral("Mezinárodní kamionová doprava"),
                                         QStringLiteral("Vnitrostátní doprava"),
                                         QStringLiteral("Spedice"),
                                         QStringLiteral("Autoservis"),
                                         QStringLiteral("Sklad a překládka"),
                                         QStringLiteral("Sklápěčová doprava"),
                                         QStringLiteral("Pobočka Brno"),
                                         QStringLiteral("Pobočka Ostrava")};
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (1, :CISLO, :NAZEV)"));
    for (int i = 0; i < count; ++i) {
        // Numbering starts at 2, and a count beyond the named list gets generic names: with count
        // 10, i = 8 is "Středisko 10".
        statement.setParameter(QStringLiteral("CISLO"), QString::number(i + 2));
        statement.setParameter(QStringLiteral("NAZEV"), i < names.size() ? names[i] : QStringLiteral("Středisko %1").arg(i + 2));
        statement.execute();
    }
    return count;
}

// Inserts count users of the own firm: the named people of the list first, then "UZIVATEL11" /
// "Uživatel 11" and so on. The groups in fillRights grant roles to these logins.
int fillUsers(FbDatabase& database, FbTransaction& transaction, int count)
{
    struct Profile
    {
        const char* login;
        QString name;
    };
    // SYSDBA first: the demo logs in as the administrator and shows this name.
    static const QList<Profile> people = {
        {"SYSDBA", QStringLiteral("Ing. Pavel Horák")}, {"EVA", QStringLiteral("Eva Dvořáková")},
        {"PETR", QStringLiteral("Petr Sedláček")},      {"JANA", QStringLiteral("Jana Veselá")},
        {"TOMAS", QStringLiteral("Tomáš Marek")},       {"LUCIE", QStringLiteral("Lucie Kolářová")},
        {"MILAN", QStringLiteral("Milan Pokorný")},     {"KATERINA", QStringLiteral("Kateřina Hájková")},
        {"JIRI", QStringLiteral("Jiří Navrátil")},      {"MARTINA", QStringLiteral("Martina Urbanová")},
    };
    // A fixed seed: the users' mobile numbers stay the same whatever seed the rest of the data is
    // built from.
    Random random(4242);
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into ALL_UZIVATELE (PRIHLASOVACI_JMENO, JMENO_PRIJMENI, TELEFON, TELEFON2, MAIL) "
                                     "values (:LOGIN, :JMENO, :TELEFON, :TELEFON2, :MAIL)"));
    for (int i = 0; i < count; ++i) {
        const bool known = i < people.size();
        const QString login = known ? QString::fromLatin1(people[i].login) : QStringLiteral("UZIVATEL%1").arg(i + 1);
        const QString name = known ? people[i].name : QStringLiteral("Uživatel %1").arg(i + 1);
        // The text after the last ". " drops a title: "Ing. Pavel Horák" → "Pavel Horák" →
        // "pavel-horak" → "pavel.horak". A generic "Uživatel 11" becomes "uzivatel.11".
        const QString mailName = asciiSlug(name.section(QStringLiteral(". "), -1)).replace(QLatin1Char('-'), QLatin1Char('.'));
        statement.setParameter(QStringLiteral("LOGIN"), login);
        statement.setParameter(QStringLiteral("JMENO"), name);
        // Office extensions follow the order: the first user gets 201, the tenth 210.
        statement.setParameter(QStringLiteral("TELEFON"), QStringLiteral("+420 567 310 %1").arg(201 + i));
        statement.setParameter(QStringLiteral("TELEFON2"), mobile(random));
        statement.setParameter(QStringLiteral("MAIL"), QString(mailName + QStringLiteral("@autodoprava-horak.cz")));
        statement.execute();
    }
    return count;
}

// Inserts every entry of cities(), so the duplicate Brno name arrives once for each of its postal
// codes.
int fillCities(FbDatabase& database, FbTransaction& transaction)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into ALL_MESTA (NAZEV_MESTA, PSC) values (:NAZEV, :PSC)"));
    for (const City& city : cities()) {
        statement.setParameter(QStringLiteral("NAZEV"), city.name);
        statement.setParameter(QStringLiteral("PSC"), city.psc);
        statement.execute();
    }
    return int(cities().size());
}

// Inserts the fee codes in list order. fillTripSheets takes the code with the lowest CISLO_KODU
// for its parking costs abroad.
int fillFeeCodes(FbDatabase& database, FbTransaction& transaction)
{
    static const QList<QString> names = {
        QStringLiteral("Dálniční známka ČR"),
        QStringLiteral("Elektronické mýtné ČR"),
        QStringLiteral("Mýtné Německo"),
        QStringLiteral("Mýtné Rakousko"),
        QStringLiteral("Mýtné Slovensko"),
        QStringLiteral("Mýtné Polsko"),
        QStringLiteral("Parkovné"),
        QStringLiteral("Trajekt"),
        QStringLiteral("Tunel"),
        QStringLiteral("Mytí vozidla"),
        QStringLiteral("Vážné"),
        QStringLiteral("Celní odbavení"),
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into DOP_KODY_POPLATKU (NAZEV_KODU) values (:NAZEV)"));
    for (const QString& name : names) {
        statement.setParameter(QStringLiteral("NAZEV"), name);
        statement.execute();
    }
    return int(names.size());
}

// Each row starts a period of validity; rate 0 is fixed in the statement and the two others come
// from the table.
int fillVatRates(FbDatabase& database, FbTransaction& transaction)
{
    struct Rates
    {
        QDate from;
        const char* lower;
        const char* higher;
    };
    static const QList<Rates> rates = {
        {QDate(2010, 1, 1), "10", "20"},
        {QDate(2012, 1, 1), "14", "20"},
        {QDate(2013, 1, 1), "15", "21"},
        {QDate(2024, 1, 1), "12", "21"},
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values (:OD, 0, :S1, :S2)"));
    for (const Rates& r : rates) {
        statement.setParameter(QStringLiteral("OD"), r.from);
        // The rates are parsed from their text so they reach the column exactly; the parse result
        // is dereferenced unchecked, which the fixed literals allow.
        statement.setParameter(QStringLiteral("S1"), QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(r.lower))));
        statement.setParameter(QStringLiteral("S2"), QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(r.higher))));
        statement.execute();
    }
    return int(rates.size());
}

// Inserts six fuel cards numbered 1 to 6, each with a diesel price for the first day of every
// quarter of last year: four prices per card, 24 in all. That count goes to *fuelPrices when it is
// given; the return value is the number of cards.
int fillPaymentCards(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* fuelPrices)
{
    static const QList<QString> names = {QStringLiteral("CCS"),     QStringLiteral("Shell"), QStringLiteral("OMV"),
                                         QStringLiteral("Benzina"), QStringLiteral("DKV"),   QStringLiteral("MOL")};
    Random random(seed * 104729 + 17);
    FbStatement card(&database, &transaction);
    card.prepare(QStringLiteral("insert into DOP_PLATEBNI_KARTY (CISLO, NAZEV) values (:CISLO, :NAZEV) returning ID"));
    FbStatement price(&database, &transaction);
    price.prepare(
        QStringLiteral("insert into DOP_PLATEBNI_KARTY_CENY (ID_PLATEBNI_KARTY, DATUM_OD, CENA_PHM) values (:KARTA, :OD, :CENA)"));
    int prices = 0;
    const int year = QDate::currentDate().year() - 1;
    for (int i = 0; i < names.size(); ++i) {
        card.setParameter(QStringLiteral("CISLO"), i + 1);
        card.setParameter(QStringLiteral("NAZEV"), names[i]);
        // The statement returns the new card's ID, and its prices are bound to it.
        const QVariant id = card.execute().value(QStringLiteral("ID"));
        // Diesel around 36 Kč a litre, a card's price moving a little every quarter.
        qint64 cents = 3450 + random.below(300);
        // Months 1, 4, 7 and 10; a price holds from its date until the next one.
        for (int month = 1; month <= 12; month += 3) {
            price.setParameter(QStringLiteral("KARTA"), id);
            price.setParameter(QStringLiteral("OD"), QDate(year, month, 1));
            price.setParameter(QStringLiteral("CENA"), QVariant::fromValue(Decimal(cents, 2)));
            price.execute();
            ++prices;
            cents += random.range(-120, 120);
        }
    }
    if (fuelPrices)
        *fuelPrices = prices;
    return int(names.size());
}

int fillActivities(FbDatabase& database, FbTransaction& transaction)
{
    struct Activity
    {
        const char* group;
        QString wage;
        QString unit;
        QString name;
        const char* rate;
        bool drivingSurcharge;
        const char* hourSurcharge;
        bool machinery;
    };
    // A null rate or hour surcharge is stored as NULL, and an empty vehicle group as NULL through
    // orNull. The two machinery rows name the groups SKLAP and JERAB.
    static const QList<Activity> activities = {
        {"", QStringLiteral("Úkolová"), QStringLiteral("km"), QStringLiteral("Jízda po ČR"), "1.20", true, nullptr, false},
        {"", QStringLiteral("Úkolová"), QStringLiteral("km"), QStringLiteral("Jízda v zahraničí"), "1.60", true, nullptr, false},
        {"", QStringLiteral("Časová"), QStringLiteral("hod"), QStringLiteral("Nakládka a vykládka"), "180", false, "20", false},
        {"", QStringLiteral("Časová"), QStringLiteral("hod"), QStringLiteral("Čekání"), "120", false, nullptr, false},
        {"JERAB", QStringLiteral("Časová"), QStringLiteral("hod"), QStringLiteral("Práce s hydraulickou rukou"), "220", false, "35", true},
        {"SKLAP", QStringLiteral("Úkolová"), QStringLiteral("t"), QStringLiteral("Odvoz sypkého materiálu"), "15", true, nullptr, true},
        {"", QStringLiteral("Úkolová"), QStringLiteral("počet"), QStringLiteral("Přistavení návěsu"), "250", false, nullptr, false},
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(
        QStringLiteral("insert into DOP_CINNOSTI (SKUPINA_VOZIDEL, DRUH_MZDY, JEDNOTKA, NAZEV, SAZBA_UKOL, PRIPLATEK_ZA_RIZENI, "
                       "PRIPLATEK_ZA_HODINU, PRACE_MECHANISMU) values (:SKUPINA, :DRUH, :JEDNOTKA, :NAZEV, :SAZBA, :RIZENI, "
                       ":HODINA, :MECHANISMUS)"));
    auto decimal = [](const char* text) {
        // Turns a decimal literal into a Decimal, or a null pointer into NULL; the literals here
        // always parse.
        return text ? QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text))) : QVariant();
    };
    for (const Activity& a : activities) {
        statement.setParameter(QStringLiteral("SKUPINA"), orNull(QString::fromLatin1(a.group)));
        statement.setParameter(QStringLiteral("DRUH"), a.wage);
        statement.setParameter(QStringLiteral("JEDNOTKA"), a.unit);
        statement.setParameter(QStringLiteral("NAZEV"), a.name);
        statement.setParameter(QStringLiteral("SAZBA"), decimal(a.rate));
        statement.setParameter(QStringLiteral("RIZENI"), yesNo(a.drivingSurcharge));
        statement.setParameter(QStringLiteral("HODINA"), decimal(a.hourSurcharge));
        statement.setParameter(QStringLiteral("MECHANISMUS"), yesNo(a.machinery));
        statement.execute();
    }
    return int(activities.size());
}

int fillLoadKinds(FbDatabase& database, FbTransaction& transaction)
{
    struct Kind
    {
        const char* number;
        QString name;
        QString unit;
        int units;
    };
    // Each load kind has a number, a name, a unit and a typical count per vehicle (33 pallets, 24
    // tonnes, one container).
    static const QList<Kind> kinds = {
        {"01", QStringLiteral("Paletové zboží"), QStringLiteral("pal"), 33},
        {"02", QStringLiteral("Sypký materiál"), QStringLiteral("t"), 24},
        {"03", QStringLiteral("Dřevo"), QStringLiteral("m3"), 40},
        {"04", QStringLiteral("Potraviny chlazené"), QStringLiteral("pal"), 33},
        {"05", QStringLiteral("Nebezpečné věci (ADR)"), QStringLiteral("t"), 20},
        {"06", QStringLiteral("Stroje a nadrozměrný náklad"), QStringLiteral("ks"), 1},
        {"07", QStringLiteral("Kontejner 40'"), QStringLiteral("ks"), 1},
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into DOP_DRUHY_NAKLADU (CISLO_DRUHU, DRUH_NAKLADU, MERNA_JEDNOTKA, POCET_JEDNOTEK) "
                                     "values (:CISLO, :DRUH, :JEDNOTKA, :POCET)"));
    for (const Kind& k : kinds) {
        statement.setParameter(QStringLiteral("CISLO"), QString::fromLatin1(k.number));
        statement.setParameter(QStringLiteral("DRUH"), k.name);
        statement.setParameter(QStringLiteral("JEDNOTKA"), k.unit);
        statement.setParameter(QStringLiteral("POCET"), k.units);
        statement.execute();
    }
    return int(kinds.size());
}

// The ways of loading and unloading a trip sheet's legs offer to pick from.
int fillLoadingWays(FbDatabase& database, FbTransaction& transaction)
{
    // The ways are inserted in list order, one row each; the statement leaves all other columns to
    // the database.
    static const QList<QString> ways = {QStringLiteral("Ručně"),     QStringLiteral("Vysokozdvižným vozíkem"),
                                        QStringLiteral("Jeřábem"),   QStringLiteral("Sklápěním"),
                                        QStringLiteral("Čerpadlem"), QStringLiteral("Po rampě")};
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into DOP_ZPUSOBY_NAKL_VYKL (ZPUSOB) values (:ZPUSOB)"));
    for (const QString& way : ways) {
        statement.setParameter(QStringLiteral("ZPUSOB"), way);
        statement.execute();
    }
    return int(ways.size());
}

int fillBodyKinds(FbDatabase& database, FbTransaction& transaction)
{
    // One row for each kind of vehicle body, in list order.
    static const QList<QString> kinds = {
        QStringLiteral("Plachta"),
        QStringLiteral("Mega plachta"),
        QStringLiteral("Chladírenská skříň"),
        QStringLiteral("Izotermická skříň"),
        QStringLiteral("Sklápěč"),
        QStringLiteral("Cisterna"),
        QStringLiteral("Valník"),
        QStringLiteral("Podvalník"),
        QStringLiteral("Kontejnerový podvozek"),
        QStringLiteral("Walking floor"),
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into SPE_DRUHY_NASTAVEB_VOZU (DRUH_NASTAVBY) values (:DRUH)"));
    for (const QString& kind : kinds) {
        statement.setParameter(QStringLiteral("DRUH"), kind);
        statement.execute();
    }
    return int(kinds.size());
}

int fillDeliveryTerms(FbDatabase& database, FbTransaction& transaction)
{
    // The Incoterms codes go into NAZEV and their Czech description into POPIS, all marked as not
    // deleted. fillConsignments picks a term from any of them.
    static const QList<std::pair<const char*, QString>> terms = {
        {"EXW", QStringLiteral("Ze závodu")},
        {"FCA", QStringLiteral("Vyplaceně dopravci")},
        {"CPT", QStringLiteral("Přeprava placena do")},
        {"CIP", QStringLiteral("Přeprava a pojištění placeny do")},
        {"DAP", QStringLiteral("S dodáním v místě určení")},
        {"DPU", QStringLiteral("S dodáním v místě určení vyloženo")},
        {"DDP", QStringLiteral("S dodáním clo placeno")},
        {"FAS", QStringLiteral("Vyplaceně k boku lodi")},
        {"FOB", QStringLiteral("Vyplaceně na loď")},
        {"CFR", QStringLiteral("Náklady a přepravné placeny")},
        {"CIF", QStringLiteral("Náklady, pojištění a přepravné placeny")},
    };
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS, FLAGDEL) values (:NAZEV, :POPIS, 'F')"));
    for (const auto& [code, text] : terms) {
        statement.setParameter(QStringLiteral("NAZEV"), QString::fromLatin1(code));
        statement.setParameter(QStringLiteral("POPIS"), text);
        statement.execute();
    }
    return int(terms.size());
}

// Creates the roles DISPECER and UCETNI, grants them to the sample users, then builds the rights
// tree with each role's rights on every item. It runs after fillSampleData's commit, in a
// transaction of its own; the roles and grants are executed directly, outside that transaction.
int fillRights(FbDatabase& database, int* roles)
{
    struct Group
    {
        const char* role;
        QList<const char*> members;
    };
    // The members are logins from fillUsers' list; the grants name them as they are, whether or
    // not fillUsers ran.
    static const QList<Group> groups = {{"DISPECER", {"EVA", "PETR", "TOMAS"}}, {"UCETNI", {"JANA", "LUCIE"}}};
    for (const Group& group : groups) {
        database.executeImmediate(QStringLiteral("create role ") + QString::fromLatin1(group.role));
        for (const char* member : group.members)
            database.executeImmediate(QStringLiteral("grant %1 to %2").arg(QString::fromLatin1(group.role), QString::fromLatin1(member)));
    }
    if (roles)
        *roles = int(groups.size());

    struct Item
    {
        QString name;
        // A parent is given by its position in this list and must come before the child, because
        // its ID is looked up among the items already inserted: "Export do účetnictví" points at
        // 9, "Faktury vydané", and "Panel vozidel deníku" at 12, "Vozidla spedice".
        int parent; // index of the parent item, -1 for a top-level one
        QStringList relations;
        // Letters from S, I, U and D; an empty text gives the role no rights on the item, as the
        // dispatchers have on the accounting export.
        const char* dispatcher; // the rights of each group on the item
        const char* accountant;
    };
    static const QList<Item> items = {
        {QStringLiteral("Adresář"),
         -1,
         {QStringLiteral("ALL_FIRMY"), QStringLiteral("ALL_BANKY"), QStringLiteral("ALL_FIRMY_ZASTUPCI"), QStringLiteral("ALL_FIRMY_VAZBY"),
          QStringLiteral("ALL_FIRMY_TYPY"), QStringLiteral("ALL_TYPY_FIREM"), QStringLiteral("DOP_FIRMY_DRUHY_VOZIDEL")},
         "SIU",
         "SIUD"},
        {QStringLiteral("Střediska"), 0, {QStringLiteral("DOP_STREDISKA")}, "S", "SIUD"},
        {QStringLiteral("Číselníky"),
         -1,
         {QStringLiteral("ALL_MESTA"), QStringLiteral("ALL_STATY"), QStringLiteral("DOP_KODY_POPLATKU"),
          QStringLiteral("DOP_PLATEBNI_KARTY"), QStringLiteral("DOP_PLATEBNI_KARTY_CENY"), QStringLiteral("DOP_CINNOSTI"),
          QStringLiteral("DOP_DRUHY_NAKLADU"), QStringLiteral("SPE_DRUHY_NASTAVEB_VOZU"), QStringLiteral("SPE_DODACI_PODMINKY")},
         "SIUD",
         "S"},
        {QStringLiteral("Sazby DPH"), -1, {QStringLiteral("ALL_SAZBY_DPH")}, "S", "SIUD"},
        {QStringLiteral("Řidiči"),
         -1,
         {QStringLiteral("DOP_RIDICI"), QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("DOP_SKOLENI_RIDICU"),
          QStringLiteral("DOP_SKOLENI_BP"), QStringLiteral("DOP_TYPY_ZDRAV_PROHLIDEK"), QStringLiteral("DOP_SKOLENI_RIDICU_DRUHY")},
         "SIUD",
         "S"},
        {QStringLiteral("Mzdové tarify"), -1, {QStringLiteral("DOP_MZDOVE_TARIFY")}, "S", "SIUD"},
        {QStringLiteral("Mzdy"), -1, {QStringLiteral("DOP_MZDY_2"), QStringLiteral("DOP_MZDY_NASTAVENI")}, "S", "SIUD"},
        // Dispatchers keep the consignments; accountants complete them with invoices but do not
        // delete them.
        {QStringLiteral("Zásilky"),
         -1,
         {QStringLiteral("SPE_ZASILKY"), QStringLiteral("SPE_ZASILKY_ZBOZI"), QStringLiteral("SPE_ZASILKY_FAKT_POL"),
          QStringLiteral("SPE_ZASILKY_OST_VYNOSY"), QStringLiteral("SPE_ZASILKY_OST_NAKLADY"), QStringLiteral("ALL_FORMATY_CISEL"),
          QStringLiteral("SPE_VAZEBNI_ZAS_PRE"), QStringLiteral("SPE_ZASILKY_ZBOZI_NETISK")},
         "SIUD",
         "SIU"},
        // Saving a consignment recalculates the transports it travels on: who keeps the
        // consignments keeps the transports too.
        {QStringLiteral("Přepravy"),
         -1,
         {QStringLiteral("SPE_PREPRAVY"), QStringLiteral("SPE_PREPRAVY_FAKT_POL"), QStringLiteral("SPE_PREPRAVY_OST_VYNOSY"),
          QStringLiteral("SPE_PREPRAVY_OST_NAKLADY")},
         "SIUD",
         "SIU"},
        {QStringLiteral("Faktury vydané"),
         -1,
         {QStringLiteral("FAKT_VYDANE"), QStringLiteral("FAKT_VYDANE_POL"), QStringLiteral("FAKT_VYDANE_UHRADY"),
          QStringLiteral("ALL_TYPY_POLOZEK_FV"), QStringLiteral("FAKT_VYDANE_DOPL_TEXTY")},
         "S",
         "SIUD"},
        {QStringLiteral("Export do účetnictví"), 9, {QStringLiteral("FAKT_EXPORT_ACONTO_SEL")}, "", "S"},
        // Received invoices and their payments are the accountants' as the issued ones are.
        {QStringLiteral("Faktury přijaté"),
         -1,
         {QStringLiteral("FAKT_PRIJATE"), QStringLiteral("FAKT_PRIJATE_POL"), QStringLiteral("FAKT_PRIJATE_UHRADY")},
         "S",
         "SIUD"},
        // The plates with each dispatcher's own marks, and the forwarding journal's vehicle panel,
        // which is only read; putting a tractor on a transport follows the right to change
        // transports.
        {QStringLiteral("Vozidla spedice"),
         -1,
         {QStringLiteral("SPE_SPZ"), QStringLiteral("SPE_SPZ_VOLNE"), QStringLiteral("SPE_SPZ_ZADANE"), QStringLiteral("SPE_SPZ_ROZPIS")},
         "SIUD",
         "S"},
        {QStringLiteral("Panel vozidel deníku"), 12, {QStringLiteral("SPE_SEL_SPZ_DENIK")}, "S", "S"},
        {QStringLiteral("Ceníky a cenové nabídky"),
         -1,
         {QStringLiteral("SPE_ZASILKY_CENIK"), QStringLiteral("SPE_ZASILKY_CENIK_POL"), QStringLiteral("SPE_CENOVE_NABIDKY")},
         "SIUD",
         "S"},
        {QStringLiteral("Správa systému"), -1, {QStringLiteral("ALL_UZIVATELE")}, "S", "S"},
    };
    // A table, a view or a reading procedure, as the rights administration names them; a name it
    // does not offer is a mistake in the list above.
    QHash<QString, QString> types;
    // The types of the relations the rights administration offers, read before the transaction
    // starts; each relation's names are trimmed so the lookup below matches.
    for (const QVariantList& row : database.selectRows(QStringLiteral("select RELATION_NAME, TYP from PRAVA_SEL_RELACE")))
        types.insert(row.value(0).toString().trimmed(), row.value(1).toString().trimmed());
    FbTransaction transaction(&database);
    transaction.start();
    QList<int> ids;
    FbStatement insertItem(&database, &transaction);
    // Inserts the rights items with their parent IDs. Assigning the relations and rights needs a
    // procedure, PRAVA_NASTAVENI, that already exists in the database.
    insertItem.prepare(QStringLiteral("insert into PRAVA_SKUPINY (NAZEV, ID_PARENT) values (:NAZEV, :ID_PARENT) returning ID"));
    FbStatement assign(&database, &transaction);
    assign.prepare(
        QStringLiteral("insert into PRAVA_SKUPINY_TAB (ID_PRAVA_SKUPINY, RELATION_NAME, RELATION_TYPE) values (:ID, :RELACE, :TYP)"));
    FbStatement rights(&database, &transaction);
    rights.prepare(QStringLiteral("execute procedure PRAVA_NASTAVENI(:ROLE, :ID, :PRAVO, :S, :I, :U, :D)"));
    for (const Item& item : items) {
        insertItem.setParameter(QStringLiteral("NAZEV"), item.name);
        // Top-level items get a NULL parent.
        insertItem.setParameter(QStringLiteral("ID_PARENT"), item.parent < 0 ? QVariant() : QVariant(ids[item.parent]));
        const int id = insertItem.execute().value(QStringLiteral("ID")).toInt();
        ids.append(id);
        for (const QString& relation : item.relations) {
            assign.setParameter(QStringLiteral("ID"), id);
            assign.setParameter(QStringLiteral("RELACE"), relation);
            const QString type = types.value(relation);
            // An unknown relation stops the whole fill with an exception, and the commit below is
            // never reached.
            if (type.isEmpty())
                throw FbError(QStringLiteral("Relace %1 nepatří mezi relace práv.").arg(relation));
            assign.setParameter(QStringLiteral("TYP"), type);
            assign.execute();
        }
        for (const auto& [role, pravo] : {std::pair{"DISPECER", item.dispatcher}, std::pair{"UCETNI", item.accountant}}) {
            const QString letters = QString::fromLatin1(pravo);
            rights.setParameter(QStringLiteral("ROLE"), QString::fromLatin1(role));
            rights.setParameter(QStringLiteral("ID"), id);
            rights.setParameter(QStringLiteral("PRAVO"), letters);
            for (const char* letter : {"S", "I", "U", "D"})
                rights.setParameter(QString::fromLatin1(letter), yesNo(letters.contains(QLatin1String(letter))));
            rights.execute();
        }
    }
    transaction.commit();
    return int(items.size());
}

// Code, Czech name, amount of currency and a starting rate in Kč for that amount: HUF is quoted
// per 100, so 6.3 is the price of 100 forints. fillCurrencies takes the order for its numbering
// and rateFile the columns and starting rates.
const QList<Currency>& foreignCurrencies()
{
    static const QList<Currency> list = {
        {"AUD", "australský dolar", 1, 14.8},    {"BGN", "bulharský lev", 1, 12.4},
        {"BRL", "brazilský real", 1, 4.5},       {"CAD", "kanadský dolar", 1, 16.4},
        {"CHF", "švýcarský frank", 1, 25.0},     {"CNY", "čínský žen-min-pi", 1, 3.1},
        {"DKK", "dánská koruna", 1, 3.25},       {"EUR", "euro", 1, 24.3},
        {"GBP", "britská libra", 1, 27.9},       {"HKD", "hongkongský dolar", 1, 2.85},
        {"HUF", "maďarský forint", 100, 6.3},    {"IDR", "indonéská rupie", 1000, 1.45},
        {"ILS", "izraelský šekel", 1, 6.0},      {"INR", "indická rupie", 100, 27.0},
        {"ISK", "islandská koruna", 100, 16.3},  {"JPY", "japonský jen", 100, 15.8},
        {"KRW", "korejský won", 100, 1.70},      {"MXN", "mexické peso", 1, 1.28},
        {"MYR", "malajsijský ringgit", 1, 4.8},  {"NOK", "norská koruna", 1, 2.10},
        {"NZD", "novozélandský dolar", 1, 13.6}, {"PHP", "filipínské peso", 100, 40.0},
        {"PLN", "polský zlotý", 1, 5.3},         {"RON", "rumunský lei", 1, 4.9},
        {"SEK", "švédská koruna", 1, 2.08},      {"SGD", "singapurský dolar", 1, 16.6},
        {"THB", "thajský baht", 100, 63.5},      {"TRY", "turecká lira", 1, 0.85},
        {"USD", "americký dolar", 1, 22.2},      {"XDR", "MMF", 1, 29.6},
        {"ZAR", "jihoafrický rand", 1, 1.20},
    };
    return list;
}

int fillCurrencies(FbDatabase& database, FbTransaction& transaction)
{
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV, TUZEMSKA_MENA) "
                                  "values (:CISLO_MENY, :ZKRATKA_MENY, :MNOZSTVI_MENY, :NAZEV, :TUZEMSKA_MENA)"));
    // One row per currency; only the koruna is marked as the home currency.
    auto add = [&](int number, const QString& code, int amount, const QString& name, bool home) {
        insert.setParameter(QStringLiteral("CISLO_MENY"), number);
        insert.setParameter(QStringLiteral("ZKRATKA_MENY"), code);
        insert.setParameter(QStringLiteral("MNOZSTVI_MENY"), amount);
        insert.setParameter(QStringLiteral("NAZEV"), name);
        insert.setParameter(QStringLiteral("TUZEMSKA_MENA"), yesNo(home));
        insert.execute();
    };
    // The koruna is number 1, and the 31 foreign currencies follow as 2 to 32 in list order.
    add(1, QStringLiteral("CZK"), 1, QStringLiteral("česká koruna"), true);
    int number = 1;
    for (const Currency& c : foreignCurrencies())
        add(++number, c.code, c.amount, c.name, false);
    // Numbers typed in by hand: the counter continues after them.
    FbStatement counter(&database, &transaction);
    // After the loop number holds the last number used, 32, so the next currency typed in gets 33.
    counter.prepareRaw(QStringLiteral("set generator GEN_ALL_MENY_CISLO_MENY to %1").arg(number));
    counter.execute();
    return number;
}

// Inserts the sample states that have their currency in ALL_MENY, numbered without gaps. The first
// one inserted is the home state, which is CZ when CZK exists; fillCompanyAddresses and
// fillTripSheets find the home state by that flag.
int fillStates(FbDatabase& database, FbTransaction& transaction)
{
    struct State
    {
        const char* code;
        const char* name;
        const char* currency;
        bool vat;
    };
    static const State states[] = {
        {"CZ", "Česká republika", "CZK", true}, {"SK", "Slovensko", "EUR", true}, {"DE", "Německo", "EUR", true},
        {"AT", "Rakousko", "EUR", true},        {"PL", "Polsko", "PLN", true},    {"HU", "Maďarsko", "HUF", true},
        {"NL", "Nizozemsko", "EUR", true},      {"BE", "Belgie", "EUR", true},    {"FR", "Francie", "EUR", true},
        {"IT", "Itálie", "EUR", true},          {"SI", "Slovinsko", "EUR", true}, {"RO", "Rumunsko", "RON", true},
        {"DK", "Dánsko", "DKK", true},          {"SE", "Švédsko", "SEK", true},   {"GB", "Spojené království", "GBP", false},
        {"CH", "Švýcarsko", "CHF", false},
    };
    QHash<QString, int> currencies;
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("select ZKRATKA_MENY, ID from ALL_MENY"));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            currencies.insert(cursor->value(0).toString(), cursor->value(1).toInt());
    }
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY, POCITAT_DPH, DOMACI_STAT) "
                                  "values (:CISLO, :ZKRATKA, :NAZEV, :MENA, :DPH, :DOMACI)"));
    int number = 0;
    for (const State& state : states) {
        const QString code = QString::fromLatin1(state.currency);
        // A state whose currency is missing is skipped and its number goes to the next one, so the
        // numbers and the generator value that follows stay continuous.
        if (!currencies.contains(code))
            continue;
        insert.setParameter(QStringLiteral("CISLO"), ++number);
        insert.setParameter(QStringLiteral("ZKRATKA"), QString::fromLatin1(state.code));
        insert.setParameter(QStringLiteral("NAZEV"), QString::fromUtf8(state.name));
        insert.setParameter(QStringLiteral("MENA"), currencies.value(code));
        insert.setParameter(QStringLiteral("DPH"), yesNo(state.vat));
        // Only number 1 is the home state. Without CZK, Slovakia (EUR) would become number 1 and
        // with it the home state.
        insert.setParameter(QStringLiteral("DOMACI"), yesNo(number == 1));
        insert.execute();
    }
    FbStatement counter(&database, &transaction);
    counter.prepareRaw(QStringLiteral("set generator GEN_ALL_STATY_CISLO_STATU to %1").arg(number));
    counter.execute();
    return number;
}

// Gives every company, the own firm included, the home state as its address and invoicing state,
// and copies the address into the invoicing columns. It needs fillStates first; with no home state
// both state columns become NULL. The return value is the number of companies updated.
int fillCompanyAddresses(FbDatabase& database, FbTransaction& transaction)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral(
        "update ALL_FIRMY set ADRESA_ID_STATY = (select first 1 ID from ALL_STATY where DOMACI_STAT = 'T'), "
        "FAK_ADRESA_ID_STATY = (select first 1 ID from ALL_STATY where DOMACI_STAT = 'T'), FAK_NAZEV_FIRMY = NAZEV_FIRMY, "
        "FAK_ADRESA_ULICE = ADRESA_ULICE, FAK_ADRESA_ULICE2 = ADRESA_ULICE2, FAK_ADRESA_MESTO = ADRESA_MESTO, FAK_ADRESA_PSC = ADRESA_PSC, "
        "FAK_ADRESA_STAT = ADRESA_STAT"));
    statement.execute();
    return int(statement.affectedRows());
}

// Inserts six company types and files each company (the own firm, ID 1, excepted) under every type
// whose role flag it has. A customer that is also a sender, for example, gets both "Zasílatel" and
// "Výrobní podnik". The return value is the number of types.
int fillCompanyTypes(FbDatabase& database, FbTransaction& transaction)
{
    // Each type with the role that earns it.
    static const QList<QPair<QString, QString>> types = {
        {QStringLiteral("Autodoprava"), QStringLiteral("DOPRAVCE")},
        {QStringLiteral("Zasílatel"), QStringLiteral("ZAKAZNIK")},
        {QStringLiteral("Výrobní podnik"), QStringLiteral("ODESILATEL")},
        {QStringLiteral("Velkoobchod"), QStringLiteral("PRIJEMCE")},
        {QStringLiteral("Logistické centrum"), QStringLiteral("MISTO_VYKLADKY")},
        {QStringLiteral("Servis a náhradní díly"), QStringLiteral("DODAVATEL")},
    };
    FbStatement type(&database, &transaction);
    type.prepare(QStringLiteral("insert into ALL_TYPY_FIREM (NAZEV) values (:NAZEV) returning ID"));
    int count = 0;
    for (const auto& [name, role] : types) {
        type.setParameter(QStringLiteral("NAZEV"), name);
        const int id = type.execute().value(QStringLiteral("ID")).toInt();
        FbStatement assign(&database, &transaction);
        // The type's ID and the flag column are written into the text of the statement; both come
        // from this function alone (the returning ID and the fixed list), and a new statement is
        // prepared for each type.
        assign.prepare(
            QStringLiteral("insert into ALL_FIRMY_TYPY (ID_FIRMY, ID_TYP_FIRMY) select ID, %1 from ALL_FIRMY where %2 = 'T' and ID > 1")
                .arg(id)
                .arg(role));
        assign.execute();
        ++count;
    }
    return count;
}

// Adds one or two contact persons to each of the first `companies` address-book firms (the own
// firm excepted). They take the firm's mail domain, and the generator is seeded from the firm's
// ID, so a firm's persons do not depend on the firms before it. The return value is the number of
// persons.
int fillRepresentatives(FbDatabase& database, FbTransaction& transaction, quint64 seed, int companies)
{
    static const QList<QString> men = {QStringLiteral("Jan"),   QStringLiteral("Petr"), QStringLiteral("Pavel"), QStringLiteral("Martin"),
                                       QStringLiteral("Tomáš"), QStringLiteral("Jiří"), QStringLiteral("Josef"), QStringLiteral("Lukáš")};
    static const QList<QString> women = {QStringLiteral("Jana"),  QStringLiteral("Eva"),   QStringLiteral("Hana"),  QStringLiteral("Lenka"),
                                         QStringLiteral("Marie"), QStringLiteral("Petra"), QStringLiteral("Lucie"), QStringLiteral("Věra")};
    QList<QPair<int, QString>> firms; // id, mail domain
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("select first %1 ID, MAIL_1 from ALL_FIRMY where ID > 1 order by ID").arg(companies));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            firms.append({cursor->value(0).toInt(), cursor->value(1).toString().section(QLatin1Char('@'), 1)});
    }
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral("insert into ALL_FIRMY_ZASTUPCI (ID_FIRMY, JMENO, PRIJMENI, POHLAVI, TELEFON1, EMAIL) "
                                  "values (:FIRMA, :JMENO, :PRIJMENI, :POHLAVI, :TELEFON, :EMAIL)"));
    int count = 0;
    for (const auto& [id, domain] : std::as_const(firms)) {
        Random random(seed * 104729u + quint64(id));
        const int people = random.range(1, 2);
        for (int i = 0; i < people; ++i) {
            const bool woman = random.chance(45);
            const QString first = random.pick(woman ? women : men);
            QString surname = random.pick(surnames());
            // Czech surnames of women take -ová (or -á for adjectives).
            if (woman)
                surname = surname.endsWith(u'ý') ? surname.chopped(1) + QStringLiteral("á") : surname + QStringLiteral("ová");
            insert.setParameter(QStringLiteral("FIRMA"), id);
            insert.setParameter(QStringLiteral("JMENO"), first);
            insert.setParameter(QStringLiteral("PRIJMENI"), surname.left(20));
            insert.setParameter(QStringLiteral("POHLAVI"), woman ? QStringLiteral("žena") : QStringLiteral("muž"));
            insert.setParameter(QStringLiteral("TELEFON"), mobile(random).left(15).trimmed());
            insert.setParameter(
                QStringLiteral("EMAIL"),
                domain.isEmpty()
                    ? QVariant()
                    : QVariant(QString(asciiSlug(first) + QLatin1Char('.') + asciiSlug(surname) + QLatin1Char('@') + domain).left(40)));
            insert.execute();
            ++count;
        }
    }
    return count;
}

// Inserts seven vehicle kinds, motor (M) or trailer (P), and gives the own firm and the first
// `companies` carriers a fleet by kind. The positions used below are fixed: 0 tractors, 2 vans, 4
// curtain semi-trailers, 5 refrigerated ones. The return value is the number of kinds, not of
// fleet rows.
int fillVehicleKinds(FbDatabase& database, FbTransaction& transaction, quint64 seed, int companies)
{
    static const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("Tahač"), QStringLiteral("M")},           {QStringLiteral("Nákladní valník"), QStringLiteral("M")},
        {QStringLiteral("Dodávka"), QStringLiteral("M")},         {QStringLiteral("Sklápěč"), QStringLiteral("M")},
        {QStringLiteral("Návěs plachtový"), QStringLiteral("P")}, {QStringLiteral("Návěs chladírenský"), QStringLiteral("P")},
        {QStringLiteral("Přívěs"), QStringLiteral("P")},
    };
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral(
        "insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (:CISLO, :NAZEV, :ZARAZENI) returning ID"));
    QList<int> ids;
    for (int i = 0; i < kinds.size(); ++i) {
        insert.setParameter(QStringLiteral("CISLO"), i + 1);
        insert.setParameter(QStringLiteral("NAZEV"), kinds[i].first);
        insert.setParameter(QStringLiteral("ZARAZENI"), kinds[i].second);
        ids.append(insert.execute().value(QStringLiteral("ID")).toInt());
    }
    FbStatement counter(&database, &transaction);
    // The kind numbers were typed in as 1 to 7, so the counter is set to 7.
    counter.prepareRaw(QStringLiteral("set generator GEN_DOP_DRUHY_VOZIDEL_CISLO to %1").arg(kinds.size()));
    counter.execute();

    // The own firm (ID 1) is listed first and always gets a fleet, even though the query below
    // does not select it.
    QList<int> carriers{1};
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("select first %1 ID from ALL_FIRMY where ID > 1 and DOPRAVCE = 'T' order by ID").arg(companies));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            carriers.append(cursor->value(0).toInt());
    }
    FbStatement fleet(&database, &transaction);
    fleet.prepare(QStringLiteral("execute procedure DOP_FIRMA_DRUHY_VOZIDEL_IU (null, :FIRMA, :DRUH, :POCET)"));
    for (const int firm : std::as_const(carriers)) {
        // Each firm's fleet comes from its own stream seeded by its ID.
        Random random(seed * 7u + quint64(firm));
        // Tractors with their semi-trailers, sometimes a few smaller vehicles.
        const int tractors = firm == 1 ? 24 : random.range(1, 12);
        // Semi-trailers match the tractors, with a few spare. Refrigerated trailers and vans
        // appear only for some firms, and a count of 0 writes no row.
        const QList<QPair<int, int>> rows = {{ids[0], tractors},
                                             {ids[4], tractors + random.range(0, 3)},
                                             {ids[5], random.chance(40) ? random.range(1, 4) : 0},
                                             {ids[2], random.chance(50) ? random.range(1, 3) : 0}};
        for (const auto& [kind, count] : rows) {
            if (count == 0)
                continue;
            fleet.setParameter(QStringLiteral("FIRMA"), firm);
            fleet.setParameter(QStringLiteral("DRUH"), kind);
            fleet.setParameter(QStringLiteral("POCET"), count);
            fleet.execute();
        }
    }
    return int(kinds.size());
}

// Builds the drivers' code lists, tariffs and drivers of the own firm, with their medical checks
// and trainings up to today. It needs the own firm's cost centres, else every driver gets centre
// 1. The return value is the number of drivers; the check and training rows are added to *records
// when it is given.
int fillDrivers(FbDatabase& database, FbTransaction& transaction, quint64 seed, int count, int* records)
{
    static const QList<QString> firstNames = {QStringLiteral("Jan"),    QStringLiteral("Petr"),   QStringLiteral("Pavel"),
                                              QStringLiteral("Martin"), QStringLiteral("Tomáš"),  QStringLiteral("Jiří"),
                                              QStringLiteral("Josef"),  QStringLiteral("Lukáš"),  QStringLiteral("Miroslav"),
                                              QStringLiteral("Zdeněk"), QStringLiteral("Václav"), QStringLiteral("Karel")};
    static const QList<QString> licences = {QStringLiteral("B,C,CE"), QStringLiteral("B,C"), QStringLiteral("B,C,CE,D")};
    auto insertNames = [&](const QString& relation, const QStringList& names) {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("insert into %1 (NAZEV) values (:NAZEV) returning ID").arg(relation));
        QList<int> ids;
        for (const QString& name : names) {
            statement.setParameter(QStringLiteral("NAZEV"), name);
            ids.append(statement.execute().value(QStringLiteral("ID")).toInt());
        }
        return ids;
    };
    // The order of these names matters: checks before the joining date use index 0 (entry check),
    // the later ones index 1 (periodic).
    const QList<int> checkKinds =
        insertNames(QStringLiteral("DOP_TYPY_ZDRAV_PROHLIDEK"),
                    {QStringLiteral("Vstupní"), QStringLiteral("Periodická"), QStringLiteral("Mimořádná"), QStringLiteral("Výstupní")});
    // The order of these names matters: index 0 is the professional training, 1 the ADR one, and
    // the driving loop treats 2 and 3 as optional.
    const QList<int> trainingKinds =
        insertNames(QStringLiteral("DOP_SKOLENI_RIDICU_DRUHY"), {QStringLiteral("Profesní způsobilost"), QStringLiteral("ADR"),
                                                                 QStringLiteral("Digitální tachograf"), QStringLiteral("Bezpečná jízda")});
    QList<int> tariffs;
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("insert into DOP_MZDOVE_TARIFY (TARIFNI_TRIDA, SAZBA) values (:TRIDA, :SAZBA) returning ID"));
        for (int grade = 1; grade <= 6; ++grade) {
            statement.setParameter(QStringLiteral("TRIDA"), grade);
            // The rates are given in hundredths: grade 1 is 13750 → 137.50, and each grade adds
            // 19.00, up to 232.50 for grade 6.
            statement.setParameter(QStringLiteral("SAZBA"), QVariant::fromValue(Decimal(11850 + 1900 * grade, 2)));
            tariffs.append(statement.execute().value(QStringLiteral("ID")).toInt());
        }
    }
    QList<int> centres;
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("select ID from DOP_STREDISKA where ID_FIRMY = 1 order by ID"));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            centres.append(cursor->value(0).toInt());
    }

    FbStatement driver(&database, &transaction);
    driver.prepare(QStringLiteral(
        "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI, ULICE, MESTO, PSC, DAT_NAROZENI, TELEFON, DAT_NASTUPU, "
        "DAT_ODCHODU, CISLO_RP, RI_OPRAVNENI, OPRAVNENI_ADR, ID_MZDOVE_TARIFY, MZDA_ZAKLAD, FLAGDEL) values (1, :STREDISKO, :JMENO, "
        ":PRIJMENI, :ULICE, :MESTO, :PSC, :NAROZEN, :TELEFON, :NASTUP, :ODCHOD, :RP, :OPRAVNENI, :ADR, :TARIF, :MZDA, :FLAGDEL) "
        "returning ID"));
    FbStatement check(&database, &transaction);
    check.prepare(
        QStringLiteral("insert into DOP_ZDR_PROHLIDKY (ID_RIDICI, DATUM, PLATNOST_DO, ID_TYPY) values (:RIDIC, :DATUM, :PLATNOST, :TYP)"));
    FbStatement training(&database, &transaction);
    training.prepare(QStringLiteral("insert into DOP_SKOLENI_RIDICU (ID_RIDICI, DATUM, PLATNOST_DO, SKOLENI_PROVEDL, ID_DRUHY_SKOLENI) "
                                    "values (:RIDIC, :DATUM, :PLATNOST, :PROVEDL, :DRUH)"));
    FbStatement safety(&database, &transaction);
    safety.prepare(QStringLiteral(
        "insert into DOP_SKOLENI_BP (ID_RIDICI, DATUM, PLATNOST_DO, SKOLENI_PROVEDL) values (:RIDIC, :DATUM, :PLATNOST, :PROVEDL)"));

    const QDate today = QDate::currentDate();
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // Each driver comes from a stream seeded by its position, so adding drivers does not
        // change the earlier ones.
        Random random(seed * 7919u + quint64(i));
        const City& city = random.pick(cities());
        const QString street = streetAddress(random);
        const QDate joined = today.addDays(-random.range(60, 15 * 365));
        // A few have left, one leaves next month: the list shows them only on request.
        QVariant leaving;
        // Every 13th driver (i = 12, 25, …) has left within the past year or so. The driver in the
        // middle of the list leaves in 20 to 40 days, unless his position already counts him as
        // gone: with count 26 these are 12 and 25 gone and 13 leaving.
        if (i % 13 == 12)
            leaving = today.addDays(-random.range(30, 400));
        else if (i == count / 2)
            leaving = today.addDays(random.range(20, 40));
        driver.setParameter(QStringLiteral("STREDISKO"), centres.isEmpty() ? 1 : random.pick(centres));
        driver.setParameter(QStringLiteral("JMENO"), random.pick(firstNames));
        driver.setParameter(QStringLiteral("PRIJMENI"), random.pick(surnames()).left(15));
        // The street without its house number, the last word dropped: "U Nádraží 1785/12" → "U
        // Nádraží", then cut to the column's 15 characters.
        driver.setParameter(QStringLiteral("ULICE"), street.section(QLatin1Char(' '), 0, -2).left(15));
        driver.setParameter(QStringLiteral("MESTO"), city.name.left(15));
        driver.setParameter(QStringLiteral("PSC"), city.psc.left(6));
        // Birthdays go no later than the 28th, so every month gives a valid date.
        driver.setParameter(QStringLiteral("NAROZEN"), QDate(random.range(1962, 2001), random.range(1, 12), random.range(1, 28)));
        driver.setParameter(QStringLiteral("TELEFON"), mobile(random).left(15).trimmed());
        driver.setParameter(QStringLiteral("NASTUP"), joined);
        driver.setParameter(QStringLiteral("ODCHOD"), leaving);
        driver.setParameter(QStringLiteral("RP"), QStringLiteral("EK%1").arg(random.range(100000, 999999)));
        driver.setParameter(QStringLiteral("OPRAVNENI"), random.pick(licences));
        const bool adr = random.chance(30);
        driver.setParameter(QStringLiteral("ADR"), yesNo(adr));
        driver.setParameter(QStringLiteral("TARIF"), tariffs.isEmpty() ? QVariant() : QVariant(random.pick(tariffs)));
        driver.setParameter(QStringLiteral("MZDA"), random.range(26, 42) * 1000);
        // A driver with a leaving date is flagged deleted, the one still to leave as well.
        driver.setParameter(QStringLiteral("FLAGDEL"), yesNo(!leaving.isNull()));
        const int id = driver.execute().value(QStringLiteral("ID")).toInt();
        ++added;

        // Medical checks every two years since joining; the last one may be running out.
        for (QDate date = joined.addDays(-random.range(5, 20)); date <= today; date = date.addYears(2).addDays(random.range(-20, 0))) {
            check.setParameter(QStringLiteral("RIDIC"), id);
            check.setParameter(QStringLiteral("DATUM"), date);
            check.setParameter(QStringLiteral("PLATNOST"), date.addYears(2));
            check.setParameter(QStringLiteral("TYP"), checkKinds.value(date < joined ? 0 : 1));
            check.execute();
            if (records)
                ++*records;
        }
        // The yearly work-safety training and the five-yearly professional training.
        for (QDate date = joined.addDays(random.range(0, 30)); date <= today; date = date.addYears(1)) {
            safety.setParameter(QStringLiteral("RIDIC"), id);
            safety.setParameter(QStringLiteral("DATUM"), date);
            safety.setParameter(QStringLiteral("PLATNOST"), date.addYears(1));
            // The trainer's name cycles through the first seven surnames by driver position.
            safety.setParameter(QStringLiteral("PROVEDL"), QStringLiteral("Ing. %1, technik BOZP").arg(surnames().value(i % 7)));
            safety.execute();
            if (records)
                ++*records;
        }
        for (int kind = 0; kind < trainingKinds.size(); ++kind) {
            // Only ADR drivers get the ADR training.
            if (kind == 1 && !adr)
                continue;
            if (kind > 1 && !random.chance(50))
                continue;
            const QDate date = today.addDays(-random.range(10, 4 * 365));
            training.setParameter(QStringLiteral("RIDIC"), id);
            training.setParameter(QStringLiteral("DATUM"), date);
            // The validity is five years for the professional and the ADR training, three years
            // for the others.
            training.setParameter(QStringLiteral("PLATNOST"), date.addYears(kind == 0 ? 5 : kind == 1 ? 5 : 3));
            training.setParameter(QStringLiteral("PROVEDL"),
                                  kind == 1 ? QStringLiteral("Autoškola Dálnice s.r.o.") : QStringLiteral("Školicí středisko dopravy"));
            training.setParameter(QStringLiteral("DRUH"), trainingKinds[kind]);
            training.execute();
            if (records)
                ++*records;
        }
    }
    return added;
}

// Inserts the fuels and four vehicle groups; the number of groups goes to *groups when it is
// given. fillVehicles takes the first two fuels by number as diesel and petrol, so the order of
// this list matters.
int fillFuelsAndGroups(FbDatabase& database, FbTransaction& transaction, int* groups)
{
    static const QStringList fuels = {QStringLiteral("Motorová nafta"), QStringLiteral("Benzin Natural 95"), QStringLiteral("LPG"),
                                      QStringLiteral("CNG"), QStringLiteral("LNG")};
    FbStatement fuel(&database, &transaction);
    fuel.prepare(QStringLiteral("insert into DOP_PALIVA (NAZEV_PALIVA) values (:NAZEV)"));
    for (const QString& name : fuels) {
        fuel.setParameter(QStringLiteral("NAZEV"), name);
        fuel.execute();
    }
    struct Group
    {
        const char* code;
        int shareTenths; // the drivers' share of the invoiced amount, in tenths of a per cent
        int surchargeCents;
    };
    static const Group list[] = {{"TAHACE", 125, 2500}, {"SOLO", 100, 2000}, {"DODAVKY", 80, 1500}, {"SKLAPECE", 110, 3000}};
    FbStatement group(&database, &transaction);
    group.prepare(
        QStringLiteral("insert into DOP_SKUPINY_VOZIDEL (KOD, PODIL_NA_FAKTURACI, SAZBA_PRIPLATEK_HOD) values (:KOD, :PODIL, :PRIPLATEK)"));
    for (const Group& g : list) {
        group.setParameter(QStringLiteral("KOD"), QString::fromLatin1(g.code));
        // The share is given in tenths of a per cent: 125 is 12.5; the surcharge in hundredths:
        // 2500 is 25.00.
        group.setParameter(QStringLiteral("PODIL"), QVariant::fromValue(Decimal(g.shareTenths, 1)));
        group.setParameter(QStringLiteral("PRIPLATEK"), QVariant::fromValue(Decimal(g.surchargeCents, 2)));
        group.execute();
    }
    if (groups)
        *groups = int(std::size(list));
    return int(fuels.size());
}

// Inserts the own firm's 40 vehicles: 16 semi-trailers, each followed by its tractor, then four
// vans, three trailers and one old record with no kind. Vehicle numbers run 1 to 40, and the
// counter is set to the last one. It needs the kinds, drivers, cost centres and fuels, and a
// missing lookup leaves its column NULL.
int fillVehicles(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    auto ids = [&](const QString& select) {
        QList<QVariant> found;
        FbStatement statement(&database, &transaction);
        statement.prepare(select);
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            found.append(cursor->value(0));
        return found;
    };
    auto kind = [&](const QString& name) {
        // The kind name is written into the select text; only the fixed names below are passed.
        const QList<QVariant> found = ids(QStringLiteral("select ID from DOP_DRUHY_VOZIDEL where NAZEV_DRUHU = '%1'").arg(name));
        return found.isEmpty() ? QVariant() : found.first();
    };
    // Active drivers of the own firm in their personal-number order; the first 16 drive the
    // tractors and the next four the vans. A missing driver leaves that vehicle without one.
    const QList<QVariant> drivers =
        ids(QStringLiteral("select ID from DOP_RIDICI where ID_FIRMY = 1 and FLAGDEL = 'F' order by OSOBNI_CISLO"));
    const QList<QVariant> centres = ids(QStringLiteral("select ID from DOP_STREDISKA where ID_FIRMY = 1 order by ID"));
    const QList<QVariant> fuels = ids(QStringLiteral("select ID from DOP_PALIVA order by CISLO_PALIVA"));
    const QVariant diesel = fuels.value(0);
    // With a single fuel, the vans said to run on petrol get diesel.
    const QVariant petrol = fuels.value(1, diesel);

    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral(
        "insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ZNACKA, ZNACKA_TYP, TONAZ, CENA, TYP_NAPRAV, POCET_NAPRAV, "
        "POCET_PNEU, ROK_VYROBY, ZARAZENO, STAV_TACHOMETRU, MAX_RYCHLOST, ID_TYP_PALIVA, ID_RIDIC, ID_VOZIDLA_PRIP, ID_DRUH_VOZIDLA, "
        "NORMA_SPOTREBY_LETNI, NORMA_SPOTREBY_ZIMNI, NORMA_SPOTREBY_TUNA, SAZBA_KM, SAZBA_HOD, SKUPINA_VOZIDEL, OPRAVNENI_ADR, FLAGDEL) "
        "values (1, :STREDISKO, :CISLO, :SPZ, :ZNACKA, :TYP, :TONAZ, :CENA, :NAPRAVY, :POCET_NAPRAV, :POCET_PNEU, :ROK, :ZARAZENO, "
        ":TACHOMETR, :RYCHLOST, :PALIVO, :RIDIC, :PRIPOJNE, :DRUH, :LETNI, :ZIMNI, :TUNA, :SAZBA_KM, :SAZBA_HOD, :SKUPINA, :ADR, 'F') "
        "returning ID"));
    Random random(seed * 13u + 5u);
    const QDate today = QDate::currentDate();
    int number = 0;
    auto add = [&](const QVariant& kindId, const char* make, const char* model, const char* layout, int axles, int tyres,
                   const QVariant& fuel, const QVariant& driver, const QVariant& trailer, const char* group) {
        ++number;
        // A vehicle passed with a fuel is a motor vehicle and gets an odometer, consumption norms
        // and rates; trailers get NULL in those columns.
        const bool motor = !fuel.isNull();
        const int year = today.year() - random.range(0, 12);
        // Plates of the Olomouc region: a digit, the region letter, a letter or digit, four digits.
        const QString plate =
            QStringLiteral("%1M%2 %3").arg(random.range(1, 9)).arg(QChar(u'A' + random.below(26))).arg(random.range(1000, 9999));
        // Cost centres are assigned in turn by vehicle number.
        insert.setParameter(QStringLiteral("STREDISKO"), centres.isEmpty() ? QVariant(1) : centres[number % centres.size()]);
        insert.setParameter(QStringLiteral("CISLO"), number);
        insert.setParameter(QStringLiteral("SPZ"), plate);
        insert.setParameter(QStringLiteral("ZNACKA"), QString::fromUtf8(make));
        insert.setParameter(QStringLiteral("TYP"), QString::fromUtf8(model));
        // The tonnage goes in thousandths with three decimals, so the drawn value is whole tonnes;
        // the price in thousands of Kč.
        insert.setParameter(QStringLiteral("TONAZ"),
                            QVariant::fromValue(Decimal(qint64(motor ? random.range(10, 40) : random.range(20, 28)) * 1000, 3)));
        insert.setParameter(QStringLiteral("CENA"), QVariant::fromValue(Decimal(qint64(random.range(400, 3200)) * 1000, 0)));
        // Without a layout the axle type, axle count and tyre count all stay NULL, and the tyre
        // filler then leaves that vehicle out.
        insert.setParameter(QStringLiteral("NAPRAVY"), layout ? QVariant(QString::fromLatin1(layout)) : QVariant());
        insert.setParameter(QStringLiteral("POCET_NAPRAV"), layout ? QVariant(axles) : QVariant());
        insert.setParameter(QStringLiteral("POCET_PNEU"), layout ? QVariant(tyres) : QVariant());
        insert.setParameter(QStringLiteral("ROK"), year);
        insert.setParameter(QStringLiteral("ZARAZENO"), QDate(year, random.range(1, 12), 1));
        insert.setParameter(QStringLiteral("TACHOMETR"), motor ? QVariant(random.range(20, 1200) * 1000) : QVariant());
        insert.setParameter(QStringLiteral("RYCHLOST"), motor ? 90 : 80);
        insert.setParameter(QStringLiteral("PALIVO"), fuel);
        insert.setParameter(QStringLiteral("RIDIC"), driver);
        insert.setParameter(QStringLiteral("PRIPOJNE"), trailer);
        insert.setParameter(QStringLiteral("DRUH"), kindId);
        const int summer = motor ? random.range(220, 340) : 0;
        // The norms are given in tenths of a litre: 280 gives 28.0 in summer and 30.0 in winter.
        insert.setParameter(QStringLiteral("LETNI"), motor ? QVariant::fromValue(Decimal(summer, 1)) : QVariant());
        insert.setParameter(QStringLiteral("ZIMNI"), motor ? QVariant::fromValue(Decimal(summer + 20, 1)) : QVariant());
        insert.setParameter(QStringLiteral("TUNA"), motor ? QVariant::fromValue(Decimal(random.range(5, 20), 1)) : QVariant());
        insert.setParameter(QStringLiteral("SAZBA_KM"), motor ? QVariant::fromValue(Decimal(random.range(22, 34), 0)) : QVariant());
        insert.setParameter(QStringLiteral("SAZBA_HOD"), motor ? QVariant::fromValue(Decimal(random.range(450, 900), 0)) : QVariant());
        insert.setParameter(QStringLiteral("SKUPINA"), group ? QVariant(QString::fromLatin1(group)) : QVariant());
        insert.setParameter(QStringLiteral("ADR"), random.chance(20) ? QStringLiteral("T") : QStringLiteral("F"));
        return insert.execute().value(QStringLiteral("ID"));
    };

    static const char* const tractorMakes[][2] = {{"Scania", "R 450"}, {"Volvo", "FH 500"}, {"DAF", "XF 480"}, {"MAN", "TGX 18.470"}};
    static const char* const trailerMakes[][2] = {{"Schmitz", "S.KO Cool"}, {"Krone", "Profi Liner"}, {"Kögel", "Cargo"}};
    const QVariant tractorKind = kind(QStringLiteral("Tahač"));
    const QVariant curtain = kind(QStringLiteral("Návěs plachtový"));
    const QVariant reefer = kind(QStringLiteral("Návěs chladírenský"));
    for (int i = 0; i < 16; ++i) {
        const auto* t = trailerMakes[i % 3];
        // Every fourth semi-trailer (i = 3, 7, …) is refrigerated. Odd ones get layout P3 with 6
        // tyres, even ones P4 with 12, the counts tyrePositionsOf gives for those layouts.
        const QVariant semi = add(i % 4 == 3 ? reefer : curtain, t[0], t[1], i % 2 ? "P3" : "P4", 3, i % 2 ? 6 : 12, {}, {}, {}, nullptr);
        const auto* m = tractorMakes[i % 4];
        // The tractor is coupled to the semi-trailer inserted just before it. Every third one (i =
        // 0, 3, …) has the M2 layout with 6 tyres, the others M1 with 4.
        add(tractorKind, m[0], m[1], i % 3 ? "M1" : "M2", 2, i % 3 ? 4 : 6, diesel, drivers.value(i), semi, "TAHACE");
    }
    for (int i = 0; i < 4; ++i)
        add(kind(QStringLiteral("Dodávka")), "Iveco", "Daily 35S", "M1", 2, 4, i % 2 ? petrol : diesel, drivers.value(16 + i), {},
            "DODAVKY");
    for (int i = 0; i < 3; ++i)
        add(kind(QStringLiteral("Přívěs")), "Panav", "PV 18", "P1", 2, 4, {}, {}, {}, nullptr);
    // An old record whose kind was never filled in: every picker offers it.
    add({}, "Tatra", "T 815", nullptr, 0, 0, {}, {}, {}, nullptr);

    FbStatement counter(&database, &transaction);
    counter.prepareRaw(QStringLiteral("set generator GEN_DOP_VOZIDLA_CISLO to %1").arg(number));
    counter.execute();
    return number;
}

// Records the tyre changes of every vehicle with a known axle layout and the fillings of the motor
// ones over the last two years, with their handling and filling kinds. The number of fillings goes
// to *fillingChanges when it is given; the return value is the number of tyre changes.
int fillTyresAndFillings(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* fillingChanges)
{
    auto rows = [&](const QString& select) {
        QList<QVariantList> found;
        FbStatement statement(&database, &transaction);
        statement.prepare(select);
        auto cursor = statement.openCursor();
        while (cursor->fetchNext()) {
            QVariantList row;
            // Exactly three columns are read, so the selects below pad with "0, 0" when they need
            // fewer.
            for (int i = 0; i < 3; ++i)
                row.append(cursor->value(i));
            found.append(row);
        }
        return found;
    };
    QList<QVariant> handlings;
    {
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral("insert into DOP_PNEU_MANIPULACE (NAZEV) values (:NAZEV) returning ID"));
        for (const char* name : {"Nové pneumatiky", "Přezutí zimní/letní", "Protektory", "Oprava defektu"}) {
            insert.setParameter(QStringLiteral("NAZEV"), QString::fromUtf8(name));
            handlings.append(insert.execute().value(QStringLiteral("ID")));
        }
    }
    QList<QVariant> fillingKinds;
    {
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values (:NAZEV) returning ID"));
        for (const char* name : {"Motorový olej", "Převodový olej", "Chladicí kapalina", "Brzdová kapalina", "Hydraulický olej"}) {
            insert.setParameter(QStringLiteral("NAZEV"), QString::fromUtf8(name));
            fillingKinds.append(insert.execute().value(QStringLiteral("ID")));
        }
    }
    // The home currency with the lowest number; without one the amounts are written with no
    // currency.
    const QList<QVariantList> home =
        rows(QStringLiteral("select first 1 ID, 0, 0 from ALL_MENY where TUZEMSKA_MENA = 'T' order by CISLO_MENY"));
    const QVariant currency = home.isEmpty() ? QVariant() : home.first().value(0);
    const QList<QVariantList> suppliers = rows(QStringLiteral("select first 5 ID, 0, 0 from ALL_FIRMY where ID > 1 order by ID"));
    // Motor vehicles have an odometer; trailers get tyres only.
    const QList<QVariantList> vehicles =
        rows(QStringLiteral("select ID, TYP_NAPRAV, STAV_TACHOMETRU from DOP_VOZIDLA where TYP_NAPRAV is not null order by ID"));

    FbStatement change(&database, &transaction);
    change.prepare(QStringLiteral(
        "insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_PREDPOKLADANA, CASTKA_VALUTY, ID_MENY, "
        "KURZ_ZADAVANY, KURZ_SKUTECNY, ID_PNEU_MANIPULACE, DRUH_PNEU, ROZMER_PNEU, FAKTURA, ID_DODAVATEL) values (:VOZIDLO, :DATUM, "
        ":TACHOMETR, :ZIVOTNOST, :CASTKA, :MENA, 1, 1, :MANIPULACE, :DRUH, :ROZMER, :FAKTURA, :DODAVATEL) returning ID"));
    FbStatement position(&database, &transaction);
    position.prepare(QStringLiteral("insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, DATUM_VYMENY, ID_VOZIDLA) values "
                                    "(:ZMENA, :POZICE, :DATUM, :VOZIDLO)"));
    FbStatement filling(&database, &transaction);
    filling.prepare(QStringLiteral(
        "insert into DOP_VYMENY_NAPLNI (ID_VOZIDLA, ID_NAPLNE, DATUM_VYMENY, STAV_TACHOMETRU, MNOZSTVI_NAPLNE, DALSI_VYMENA_DATUM, "
        "ZIVOTNOST_KM, VYMENU_PROVEDL, CASTKA_VALUTY, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, ID_DODAVATEL) values (:VOZIDLO, :NAPLN, "
        ":DATUM, :TACHOMETR, :MNOZSTVI, :DALSI, :ZIVOTNOST, :PROVEDL, :CASTKA, :MENA, 1, 1, :DODAVATEL)"));

    Random random(seed * 17u + 11u);
    const QDate today = QDate::currentDate();
    int changes = 0;
    int fillings = 0;
    static const char* const makes[] = {"Michelin X Line", "Continental Conti Hybrid", "Bridgestone Ecopia", "Goodyear KMAX"};
    for (const QVariantList& vehicle : vehicles) {
        // A layout outside the table gives no positions and the vehicle is skipped entirely,
        // fillings included.
        const QStringList positions = tyrePositionsOf(vehicle.value(1).toString());
        if (positions.isEmpty())
            continue;
        // A motor vehicle is recognised by a stored odometer reading, which fillVehicles writes
        // only for vehicles with a fuel.
        const bool motor = !vehicle.value(2).isNull();
        // Two years back the odometer read about a year and a half of driving less.
        const int yearly = random.range(60, 140) * 1000;
        const int now = motor ? vehicle.value(2).toInt() : 0;
        // Past readings are extrapolated back from today's: with 500 000 km now and 100 000 km a
        // year, a date 365 days back reads 400 000. The result never drops below zero, and
        // trailers get NULL.
        auto odometerOn = [&](const QDate& date) {
            const int daysBack = int(date.daysTo(today));
            return motor ? QVariant(std::max(0, now - daysBack * yearly / 365)) : QVariant();
        };
        // The first change falls between about two years and 21 months ago; the next follows 150
        // to 260 days later, while the date is still before today.
        for (QDate date = today.addDays(-730 + random.range(0, 90)); date < today; date = date.addDays(random.range(150, 260))) {
            // Front wheels one time, the rear ones the next: a change rarely replaces every tyre.
            const bool front = random.chance(50) && positions.first() == QLatin1String("L1");
            QStringList replaced;
            for (const QString& code : positions) {
                // A front change takes the two-character positions and a rear change the
                // three-character ones: for M1 that is L1 and P1, or L4L and P4P.
                if ((code.size() == 2) == front)
                    replaced << code;
            }
            if (replaced.isEmpty())
                replaced = positions;
            change.setParameter(QStringLiteral("VOZIDLO"), vehicle.value(0));
            change.setParameter(QStringLiteral("DATUM"), date);
            change.setParameter(QStringLiteral("TACHOMETR"), odometerOn(date));
            change.setParameter(QStringLiteral("ZIVOTNOST"), motor ? QVariant(random.range(12, 20) * 10000) : QVariant());
            // The price grows with the number of tyres replaced: 70 to 140 hundreds of Kč each.
            change.setParameter(QStringLiteral("CASTKA"),
                                QVariant::fromValue(Decimal(qint64(replaced.size()) * random.range(70, 140) * 100, 0)));
            change.setParameter(QStringLiteral("MENA"), currency);
            change.setParameter(QStringLiteral("MANIPULACE"), handlings.value(random.below(int(handlings.size()))));
            change.setParameter(QStringLiteral("DRUH"), QString::fromUtf8(makes[random.below(4)]));
            // The front and rear positions get different tyre sizes.
            change.setParameter(QStringLiteral("ROZMER"), front ? QStringLiteral("385/65 R22.5") : QStringLiteral("315/70 R22.5"));
            change.setParameter(QStringLiteral("FAKTURA"), QStringLiteral("FP%1").arg(random.range(10000, 99999)));
            change.setParameter(QStringLiteral("DODAVATEL"),
                                suppliers.isEmpty() ? QVariant() : suppliers[random.below(int(suppliers.size()))].value(0));
            const QVariant id = change.execute().value(QStringLiteral("ID"));
            for (const QString& code : replaced) {
                position.setParameter(QStringLiteral("ZMENA"), id);
                position.setParameter(QStringLiteral("POZICE"), code);
                position.setParameter(QStringLiteral("DATUM"), date);
                position.setParameter(QStringLiteral("VOZIDLO"), vehicle.value(0));
                position.execute();
            }
            ++changes;
        }
        if (!motor)
            continue;
        // Engine oil twice a year; another filling now and then.
        for (QDate date = today.addDays(-720 + random.range(0, 60)); date < today; date = date.addDays(random.range(160, 200))) {
            // Most fillings are engine oil (kind 0); otherwise one of the other kinds. The list's
            // order decides which kind is engine oil.
            const int kind = random.chance(70) ? 0 : 1 + random.below(int(fillingKinds.size()) - 1);
            filling.setParameter(QStringLiteral("VOZIDLO"), vehicle.value(0));
            filling.setParameter(QStringLiteral("NAPLN"), fillingKinds.value(kind));
            filling.setParameter(QStringLiteral("DATUM"), date);
            filling.setParameter(QStringLiteral("TACHOMETR"), odometerOn(date));
            filling.setParameter(QStringLiteral("MNOZSTVI"),
                                 QVariant::fromValue(Decimal(kind == 0 ? random.range(30, 45) : random.range(4, 20), 0)));
            // The next change is due in 6 months for oil and 24 for the rest; only oil gets a
            // lifetime in km.
            filling.setParameter(QStringLiteral("DALSI"), date.addMonths(kind == 0 ? 6 : 24));
            filling.setParameter(QStringLiteral("ZIVOTNOST"), kind == 0 ? QVariant(60000) : QVariant());
            filling.setParameter(QStringLiteral("PROVEDL"), QStringLiteral("Servis dílna"));
            filling.setParameter(QStringLiteral("CASTKA"), QVariant::fromValue(Decimal(qint64(random.range(15, 90)) * 100, 0)));
            filling.setParameter(QStringLiteral("MENA"), currency);
            filling.setParameter(QStringLiteral("DODAVATEL"),
                                 suppliers.isEmpty() ? QVariant() : suppliers[random.below(int(suppliers.size()))].value(0));
            filling.execute();
            ++fillings;
        }
    }
    if (fillingChanges)
        *fillingChanges = fillings;
    return changes;
}

// The records of the own firm's motor vehicles: inspections and emission checks a year or two
// back (some due soon), a guarantee repair, servicing with renewed lifetimes, two accidents and
// an odometer setting of each tractor. Needs the vehicles, drivers and currencies.
int fillVehicleRecords(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    // Three columns are read, so a select asking for fewer pads with constants.
    auto rows = [&](const QString& select) {
        QList<QVariantList> found;
        FbStatement statement(&database, &transaction);
        statement.prepare(select);
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            found.append({cursor->value(0), cursor->value(1), cursor->value(2)});
        return found;
    };
    // Prepares a new statement for every call; the values are bound by parameter name, and the
    // returned values of the execution are what the inserts below read their IDs from.
    auto run = [&](const QString& sql, const QVariantMap& params) {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            statement.setParameter(it.key(), it.value());
        return statement.execute();
    };
    // The own firm's active motor vehicles (those with a fuel) in vehicle-number order; the
    // accident rule below picks vehicles by their position in this list.
    const QList<QVariantList> vehicles =
        rows(QStringLiteral("select ID, STAV_TACHOMETRU, ID_RIDIC from DOP_VOZIDLA where ID_FIRMY = 1 and ID_TYP_PALIVA is not null "
                            "and FLAGDEL = 'F' order by CISLO_VOZIDLA"));
    const QList<QVariantList> home =
        rows(QStringLiteral("select first 1 ID, 0, 0 from ALL_MENY where TUZEMSKA_MENA = 'T' order by CISLO_MENY"));
    const QVariant czk = home.isEmpty() ? QVariant() : home.first().value(0);
    Random random(seed * 31u + 7u);
    const QDate today = QDate::currentDate();
    int count = 0;

    QVariantMap ids;
    for (const char* item : {"Motorový olej", "Rozvodový řemen", "Brzdové destičky", "Klimatizace"}) {
        // Lifetime tracking is switched on for every service item except the air conditioning.
        const bool lifetime = QByteArray(item) != "Klimatizace";
        ids.insert(QString::fromUtf8(item),
                   run(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values (:N, :S) returning ID"),
                       {{QStringLiteral("N"), QString::fromUtf8(item)}, {QStringLiteral("S"), yesNo(lifetime)}})
                       .value(QStringLiteral("ID")));
    }
    // Two service actions: the exchange renews the item's lifetime and the check does not.
    const QVariant exchange =
        run(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Výměna', 'T') returning ID"), {})
            .value(QStringLiteral("ID"));
    const QVariant check =
        run(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Kontrola', 'F') returning ID"), {})
            .value(QStringLiteral("ID"));

    int accidents = 0;
    for (int i = 0; i < vehicles.size(); ++i) {
        const QVariant vehicle = vehicles[i].value(0);
        const int odometer = vehicles[i].value(1).toInt();
        // Inspections a year ago give validities spread around today: a few fall due soon.
        const QDate inspected = today.addDays(-365 + random.range(-20, 90));
        for (const auto& [relation, place, months] :
             {std::tuple{"DOP_STK", "MISTO_STK", 12}, std::tuple{"DOP_EMISE", "MISTO_MERENI_EMISI", 24}}) {
            const QDate date = months == 24 ? inspected.addMonths(-12) : inspected;
            run(QStringLiteral("insert into %1 (ID_VOZIDLA, DATUM, PLATNOST_DO, %2, CASTKA_VALUTY, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY) "
                               "values (:V, :D, :P, 'Olomouc', :C, :M, 1, 1)")
                    .arg(QString::fromLatin1(relation), QString::fromLatin1(place)),
                {{QStringLiteral("V"), vehicle},
                 {QStringLiteral("D"), date},
                 {QStringLiteral("P"), date.addMonths(months)},
                 {QStringLiteral("C"), QVariant::fromValue(Decimal(qint64(random.range(8, 25)) * 100, 0))},
                 {QStringLiteral("M"), czk}});
            ++count;
        }
        // Every fifth vehicle (i = 0, 5, 10, …) also gets a DOP_GO row, valid for 24 months, at no
        // cost.
        if (i % 5 == 0) {
            const QDate date = today.addDays(-random.range(30, 300));
            run(QStringLiteral("insert into DOP_GO (ID_VOZIDLA, DATUM, PLATNOST_DO, MISTO_GO, CASTKA_VALUTY, ID_MENY, KURZ_ZADAVANY, "
                               "KURZ_SKUTECNY) values (:V, :D, :P, 'Přerov', 0, :M, 1, 1)"),
                {{QStringLiteral("V"), vehicle},
                 {QStringLiteral("D"), date},
                 {QStringLiteral("P"), date.addMonths(24)},
                 {QStringLiteral("M"), czk}});
            ++count;
        }
        // An oil change renewing its lifetime and a check of the air conditioning that does not.
        const QDate serviced = today.addDays(-random.range(20, 200));
        // The oil exchange sets the lifetime to the vehicle's present reading plus 60 000 km.
        run(QStringLiteral("insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, SLEDOVAT_ZIVOTNOST, "
                           "OBNOVA_ZIVOTNOSTI, ZIVOTNOST_KM, CASTKA_VALUTY, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY) values "
                           "(:V, :P, :U, :D, 'T', 'T', :K, :C, :M, 1, 1)"),
            {{QStringLiteral("V"), vehicle},
             {QStringLiteral("P"), ids.value(QStringLiteral("Motorový olej"))},
             {QStringLiteral("U"), exchange},
             {QStringLiteral("D"), serviced},
             {QStringLiteral("K"), odometer + 60000},
             {QStringLiteral("C"), QVariant::fromValue(Decimal(qint64(random.range(30, 90)) * 100, 0))},
             {QStringLiteral("M"), czk}});
        // The air-conditioning check is dated 30 days before the oil exchange and costs a fixed
        // 1500.
        run(QStringLiteral("insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, CASTKA_VALUTY, ID_MENY, "
                           "KURZ_ZADAVANY, KURZ_SKUTECNY) values (:V, :P, :U, :D, 1500, :M, 1, 1)"),
            {{QStringLiteral("V"), vehicle},
             {QStringLiteral("P"), ids.value(QStringLiteral("Klimatizace"))},
             {QStringLiteral("U"), check},
             {QStringLiteral("D"), serviced.addDays(-30)},
             {QStringLiteral("M"), czk}});
        count += 2;
        // The odometer was set when the vehicle came to the firm's records.
        run(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (:V, :D, :S)"),
            {{QStringLiteral("V"), vehicle},
             {QStringLiteral("D"), QDateTime(today.addYears(-2), QTime(8, 0))},
             {QStringLiteral("S"), std::max(0, odometer - 150000)}});
        ++count;
        // Vehicles at positions 1, 9, 17, … that have a driver get an accident, dated 40 to 400
        // days back, its claim settled 45 days later. The damage goes in both the foreign and the
        // home amount.
        if (i % 8 == 1 && !vehicles[i].value(2).isNull()) {
            const QDate date = today.addDays(-random.range(40, 400));
            const qint64 damage = random.range(15, 120) * 1000;
            run(QStringLiteral(
                    "insert into DOP_NEHODY (DATUM, ID_VOZIDLA, ID_RIDICI, DATUM_NEHODY, MISTO_NEHODY, DATUM_LIKVIDACE, CASTKA_CIZI, "
                    "ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, CASTKA_DOMACI) values (:D, :V, :R, :D, 'D1 u Vyškova', :L, :C, :M, 1, 1, :C)"),
                {{QStringLiteral("D"), date},
                 {QStringLiteral("V"), vehicle},
                 {QStringLiteral("R"), vehicles[i].value(2)},
                 {QStringLiteral("L"), date.addDays(45)},
                 {QStringLiteral("C"), QVariant::fromValue(Decimal(damage, 0))},
                 {QStringLiteral("M"), czk}});
            ++accidents;
            ++count;
        }
    }
    return count;
}

// Makes the own firm SYSDBA's current firm, together with its lowest cost centre above ID 1 (or
// centre 1). It runs as "update or insert" matching the user, so running it again updates the row
// instead of adding another.
void fillCurrentFirm(FbDatabase& database, FbTransaction& transaction)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("update or insert into DOP_PARAMETRY (UZIVATEL, ID_FIRMY_AKTUALNI, ID_STREDISKA_AKTUALNI) "
                                     "values ('SYSDBA', 1, coalesce((select min(ID) from DOP_STREDISKA where ID_FIRMY = 1 and ID > 1), 1)) "
                                     "matching (UZIVATEL)"));
    statement.execute();
}

QByteArray rateFile(quint64 seed, int year)
{
    // The whole calendar year, the 1st of January to the 31st of December.
    return rateFile(seed, QDate(year, 1, 1), QDate(year, 12, 31));
}

// Writes an exchange-rate file in the layout the rate import reads: a header "Datum|1 AUD|…|100
// HUF|…", then a row for every weekday with the rates in order. The stream is seeded from the seed
// and the first year, so the same arguments give the same file.
QByteArray rateFile(quint64 seed, const QDate& first, const QDate& last)
{
    Random random(seed * 7919 + quint64(first.year()));
    QByteArray text = "Datum";
    QList<double> rates;
    for (const Currency& c : foreignCurrencies()) {
        text += "|" + QByteArray::number(c.amount) + " " + c.code.toLatin1();
        rates.append(c.rate);
    }
    text += "\n";
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // Saturdays and Sundays get no row (dayOfWeek 6 and 7).
        if (day.dayOfWeek() > 5)
            continue;
        text += day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        for (double& rate : rates) {
            // Each rate walks on from the day before by at most 0.40 per cent: EUR 24.3 × 1.0025 =
            // 24.36075.
            rate *= 1.0 + double(random.range(-40, 40)) / 10000.0;
            // Three decimals with a decimal comma: 24.36075 is written "24,361".
            text += "|" + QByteArray::number(rate, 'f', 3).replace('.', ',');
        }
        text += "\n";
    }
    return text;
}

int fillRates(FbDatabase& database, FbTransaction& transaction, quint64 seed, int year)
{
    return fillRates(database, transaction, seed, QDate(year, 1, 1), QDate(year, 12, 31));
}

// Fills the rate lists by parsing rateFile's text through RateFileImport, the same parsing a real
// rate file gets. Each weekday gives one list, and a rate whose currency code is not in ALL_MENY
// is left out. The return value is the number of lists, about 261 for a whole year.
int fillRates(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& first, const QDate& last)
{
    QHash<QString, int> currencies;
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select ID, ZKRATKA_MENY from ALL_MENY"));
        auto rows = select.openCursor();
        while (rows->fetchNext())
            currencies.insert(rows->value(1).toString().toUpper(), rows->value(0).toInt());
    }
    FbStatement list(&database, &transaction);
    list.prepare(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values (:PLATNOST_OD) returning ID"));
    FbStatement rate(&database, &transaction);
    rate.prepare(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) "
                                "values (:ID_KURZOVNI_LISTKY, :ID_MENY, :KURZ_ZADAVANY, :MNOZSTVI_MENY)"));
    int lists = 0;
    for (const RateFileImport::Day& day : RateFileImport::parse(rateFile(seed, first, last))) {
        list.setParameter(QStringLiteral("PLATNOST_OD"), day.date);
        const QVariant listId = list.execute().value(QStringLiteral("ID"));
        ++lists;
        for (const RateFileImport::Rate& r : day.rates) {
            const auto currency = currencies.constFind(r.column.code.toUpper());
            if (currency == currencies.cend())
                continue;
            rate.setParameter(QStringLiteral("ID_KURZOVNI_LISTKY"), listId);
            rate.setParameter(QStringLiteral("ID_MENY"), *currency);
            rate.setParameter(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(r.rate));
            // The amount comes from the file's column header, so HUF is stored per 100 as the file
            // quotes it.
            rate.setParameter(QStringLiteral("MNOZSTVI_MENY"), r.column.amount);
            rate.execute();
        }
    }
    return lists;
}

int fillSeries(FbDatabase& database, FbTransaction& transaction, int year)
{
    // Two-digit year for the masks: a year ending in 05 gives "05".
    const QString yy = QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
    int rows = 0;
    // Binds the values by the position of the parameters as parameterNames() lists them, so each
    // value list must follow the order of the placeholders in its statement; a missing value binds
    // NULL.
    auto insert = [&](const QString& sql, const QVariantList& values) {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        const QStringList names = statement.parameterNames();
        for (int i = 0; i < names.size(); ++i)
            statement.setParameter(names[i], values.value(i));
        statement.execute();
        ++rows;
    };
    const QString issued =
        QStringLiteral("insert into FAKT_VYDANE_RADY (POPIS, MASKA, DELKA_CISLIC, AKTIVNI) values (:POPIS, :MASKA, :DELKA, :AKTIVNI)");
    insert(issued, {QStringLiteral("Faktury vydané %1").arg(year), QStringLiteral("FV%1").arg(year), 5, QStringLiteral("T")});
    insert(issued, {QStringLiteral("Zálohové faktury %1").arg(year), QStringLiteral("ZF%1").arg(yy), 4, QStringLiteral("T")});
    // Last year's series: no new invoices, its invoices stay.
    insert(issued, {QStringLiteral("Faktury vydané %1").arg(year - 1), QStringLiteral("FV%1").arg(year - 1), 5, QStringLiteral("F")});
    const QString received = QStringLiteral("insert into FAKT_PRIJATE_RADY (POPIS, MASKA, DELKA_CISLIC) values (:POPIS, :MASKA, :DELKA)");
    insert(received, {QStringLiteral("Faktury přijaté %1").arg(year), QStringLiteral("FP%1").arg(yy), 5});
    insert(received, {QStringLiteral("Dobropisy přijaté"), QStringLiteral("DP%1").arg(yy), 4});
    // Forwarding series belong to the cost centre that runs them; the main one when there is no other.
    auto costCentre = [&](const QString& name) {
        FbStatement select(&database, &transaction);
        // min() over no rows gives NULL and coalesce turns it into 1, so there is always one row
        // and a missing centre falls back to centre 1.
        select.prepare(QStringLiteral("select coalesce(min(ID), 1) from DOP_STREDISKA where ID_FIRMY = 1 and NAZEV_STREDISKA = :NAZEV"));
        select.setParameter(QStringLiteral("NAZEV"), name);
        auto cursor = select.openCursor();
        return cursor->fetchNext() ? cursor->value(0) : QVariant(1);
    };
    const QVariant forwarding = costCentre(QStringLiteral("Spedice"));
    const QVariant trucking = costCentre(QStringLiteral("Mezinárodní kamionová doprava"));
    for (const QString& relation : {QStringLiteral("SPE_RADY_ZASILEK"), QStringLiteral("SPE_RADY_PREPRAV")}) {
        const bool consignments = relation == QLatin1String("SPE_RADY_ZASILEK");
        const QString sql = QStringLiteral("insert into ") + relation
                            + QStringLiteral(" (NAZEV_RADY, POPIS, ID_STREDISKA, FLAGDEL) values (:NAZEV, :POPIS, :STREDISKO, :FLAGDEL)");
        // Per relation, three series: the home one (Z or P plus the year), the export or
        // international one (ZE, PM) under the trucking centre, and an older series ZS or PS
        // flagged deleted. fillConsignments only picks series not flagged deleted.
        insert(sql, {QString((consignments ? QStringLiteral("Z") : QStringLiteral("P")) + yy),
                     consignments ? QStringLiteral("Zásilky vnitrostátní") : QStringLiteral("Přepravy vnitrostátní"), forwarding,
                     QStringLiteral("F")});
        insert(sql,
               {QString((consignments ? QStringLiteral("ZE") : QStringLiteral("PM")) + yy),
                consignments ? QStringLiteral("Zásilky export") : QStringLiteral("Mezinárodní přepravy"), trucking, QStringLiteral("F")});
        insert(sql, {consignments ? QStringLiteral("ZS") : QStringLiteral("PS"),
                     consignments ? QStringLiteral("Zásilky (původní řada)") : QStringLiteral("Přepravy (původní řada)"), forwarding,
                     QStringLiteral("T")});
    }
    return rows;
}

// Inserts ten consignment states in a fixed order. fillConsignments picks states by their position
// in ID order: the last is the cancellation, positions 6 to 8 are taken for old orders and 3 to 5
// for middle-aged ones. Moving a row here changes which states the sample consignments get.
int fillConsignmentStates(FbDatabase& database, FbTransaction& transaction)
{
    struct State
    {
        const char* code;
        const char* description;
        const char* event; // the event flag set, or nullptr
        bool settled;
        // The colours are 24-bit with red in the low byte: 0x0000FF is red and 0xC0FFC0 a light
        // green. The value −1 writes NULL.
        int background; // 24-bit, red in the low byte; -1 for none
        int font;
        const char* fontStyle;
    };
    // The life of a consignment as a dispatcher follows it: the events name when the database may
    // move a consignment on; settled and cancelled rows stand out in the lists.
    static const State states[] = {
        {"NOVA", "Nová objednávka, čeká na přepravu", nullptr, false, -1, -1, ""},
        {"PREPR", "Přeprava zadána", "PO_ZADANI_PREPRAVY", false, -1, -1, ""},
        {"SPZ", "Vozidlo přiděleno", "PO_ZADANI_PREPRAVY_VC_SPZ", false, -1, -1, ""},
        {"NALOZ", "Zboží naloženo", nullptr, false, -1, -1, ""},
        {"DORUC", "Doručeno příjemci, CMR potvrzen", nullptr, false, 0xE0FFFF, -1, ""},
        {"ODEBR", "Vozidlo odebráno z přepravy", "PO_ODEBRANI_SPZ", false, -1, 0x0080FF, "I"},
        {"FP", "Přijata faktura dopravce", "PO_FAKT_PRIJATE", false, -1, -1, ""},
        {"FV", "Vyfakturováno zákazníkovi", "PO_FAKT_VYDANE", false, -1, -1, ""},
        {"VYRIZ", "Vyřízeno (FP i FV)", "PO_FAKT_PRIJATE_I_VYDANE", true, 0xC0FFC0, -1, ""},
        {"STORNO", "Stornováno zákazníkem", nullptr, true, -1, 0x0000FF, "S"},
    };
    int rows = 0;
    for (const State& s : states) {
        QString columns = QStringLiteral("ZKRATKA, POPIS, VYRIZENA, VLASTNI_STYL, BARVA_POZADI, BARVA_PISMA, STYL_PISMA");
        QString values = QStringLiteral(":ZKRATKA, :POPIS, :VYRIZENA, :VLASTNI_STYL, :BARVA_POZADI, :BARVA_PISMA, :STYL_PISMA");
        // The event flag is a column name added to the statement's text and set to 'T'; the
        // statement is built anew for each state, since the column list differs.
        if (s.event) {
            columns += QStringLiteral(", ") + QString::fromLatin1(s.event);
            values += QStringLiteral(", 'T'");
        }
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral("insert into SPE_STAVY_ZASILEK (%1) values (%2)").arg(columns, values));
        insert.setParameter(QStringLiteral("ZKRATKA"), QString::fromLatin1(s.code));
        insert.setParameter(QStringLiteral("POPIS"), QString::fromUtf8(s.description));
        insert.setParameter(QStringLiteral("VYRIZENA"), s.settled ? QStringLiteral("T") : QStringLiteral("F"));
        // A state counts as styled as soon as it has a background, a font colour or a font style.
        const bool styled = s.background >= 0 || s.font >= 0 || *s.fontStyle;
        insert.setParameter(QStringLiteral("VLASTNI_STYL"), styled ? QStringLiteral("T") : QStringLiteral("F"));
        insert.setParameter(QStringLiteral("BARVA_POZADI"), s.background >= 0 ? QVariant(s.background) : QVariant());
        insert.setParameter(QStringLiteral("BARVA_PISMA"), s.font >= 0 ? QVariant(s.font) : QVariant());
        insert.setParameter(QStringLiteral("STYL_PISMA"), QString::fromLatin1(s.fontStyle));
        insert.execute();
        ++rows;
    }
    return rows;
}

// Inserts five consignment groups dated early in the given year. The group number is the part of
// the series after its last hyphen, a slash, the two-digit year and a three-digit number: "SB-DE"
// number 2 gives "DE/" + year + "002", while "SVOZ", which has no hyphen, keeps its whole name.
int fillConsignmentGroups(FbDatabase& database, FbTransaction& transaction, int year)
{
    const QString yy = QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
    // Groups gather consignments consolidated onto one truck: groupage to Germany and Austria and
    // part loads collected in the region.
    struct Group
    {
        const char* series;
        int number;
        int month;
        int day;
    };
    static const Group groups[] = {{"SB-DE", 1, 1, 8}, {"SB-DE", 2, 1, 22}, {"SB-AT", 1, 2, 3}, {"SB-DE", 3, 2, 17}, {"SVOZ", 1, 3, 2}};
    int rows = 0;
    for (const Group& g : groups) {
        FbStatement insert(&database, &transaction);
        insert.prepare(
            QStringLiteral("insert into SPE_ZASILKY_SKUPINY (CISLO_SKUPINY, RADA, DATUM_ZALOZENI) values (:CISLO, :RADA, :DATUM)"));
        const QString series = QString::fromLatin1(g.series);
        insert.setParameter(QStringLiteral("CISLO"),
                            QStringLiteral("%1/%2%3").arg(series.section(QLatin1Char('-'), -1), yy).arg(g.number, 3, 10, QLatin1Char('0')));
        insert.setParameter(QStringLiteral("RADA"), series);
        insert.setParameter(QStringLiteral("DATUM"), QDate(year, g.month, g.day));
        insert.execute();
        ++rows;
    }
    return rows;
}

// Writes about three months of trip sheets for up to 12 of the own firm's motor vehicles with
// drivers: legs, fuel drawings, parking abroad, advances and each driver's running balance per
// currency. The number of advances is added to *advances when it is given; the return value is the
// number of sheets. It needs the vehicles, currencies, home state and a reading procedure for the
// odometer.
int fillTripSheets(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* advances)
{
    // Reads every column of every row of a select, with optional named parameters.
    auto column = [&](const QString& select, const QVariantMap& params = {}) {
        QList<QVariantList> found;
        FbStatement statement(&database, &transaction);
        statement.prepare(select);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            statement.setParameter(it.key(), it.value());
        auto cursor = statement.openCursor();
        while (cursor->fetchNext()) {
            QVariantList row;
            for (int i = 0; i < int(cursor->columns().size()); ++i)
                row.append(cursor->value(i));
            found.append(row);
        }
        return found;
    };
    auto run = [&](const QString& sql, const QVariantMap& params) {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            statement.setParameter(it.key(), it.value());
        return statement.execute();
    };
    // The first column of the first row, or NULL when there is no row.
    auto first = [&](const QString& select) {
        const QList<QVariantList> rows = column(select);
        return rows.isEmpty() ? QVariant() : rows.first().value(0);
    };
    // Fuel, distances and money all travel in thousandths as integers: 1500 becomes 1.500.
    auto money = [](qint64 thousandths) { return QVariant::fromValue(Decimal(thousandths, 3)); };

    // The vehicle's regular driver, his co-driver and the coupled trailer come from the
    // DOP_SEL_VOZIDLA selection.
    const QList<QVariantList> vehicles = column(QStringLiteral(
        "select first 12 ID, ID_RIDIC, ID_RIDIC_ZAVOZNIK, ID_VOZIDLA_PRIP from DOP_SEL_VOZIDLA where ID_FIRMY = 1 and FLAGDEL = 'F' "
        "and MOTOR_PRIP = 'M' and ID_RIDIC is not null order by CISLO_VOZIDLA"));
    const QVariant czk = first(QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' order by CISLO_MENY"));
    const QVariant eur = first(QStringLiteral("select first 1 ID from ALL_MENY where ZKRATKA_MENY = 'EUR'"));
    const QVariant home = first(QStringLiteral("select first 1 ID from ALL_STATY where DOMACI_STAT = 'T' order by CISLO_STATU"));
    // The foreign state is DE or D. Foreign trips need it and the EUR currency, otherwise every
    // trip stays at home.
    const QVariant abroad =
        first(QStringLiteral("select first 1 ID from ALL_STATY where ZKRATKA_STATU in ('D', 'DE') order by CISLO_STATU"));
    const QList<QVariantList> cards = column(QStringLiteral("select ID from DOP_PLATEBNI_KARTY order by CISLO"));
    const QList<QVariantList> loadKinds = column(QStringLiteral("select ID from DOP_DRUHY_NAKLADU order by CISLO_DRUHU"));
    const QVariant toll = first(QStringLiteral("select first 1 ID from DOP_KODY_POPLATKU order by CISLO_KODU"));
    const QList<QVariantList> customers =
        column(QStringLiteral("select first 20 ID from ALL_FIRMY where ZAKAZNIK = 'T' and ID > 1 order by ID"));
    // Nothing is written without a vehicle, the home currency and the home state.
    if (vehicles.isEmpty() || czk.isNull() || home.isNull())
        return 0;
    QStringList homePlaces;
    for (const City& city : cities())
        homePlaces.append(city.name);
    const QStringList foreignPlaces = {QStringLiteral("München"), QStringLiteral("Nürnberg"), QStringLiteral("Regensburg"),
                                       QStringLiteral("Dresden")};
    const QStringList goods = {QStringLiteral("stavební materiál"), QStringLiteral("palety se zbožím"), QStringLiteral("obilí"),
                               QStringLiteral("ocelové profily"), QStringLiteral("nápoje")};

    Random random(seed * 43u + 11u);
    const QDate today = QDate::currentDate();
    int sheets = 0;
    // What each driver held after his last sheet, per currency, in thousandths.
    QHash<qint64, QHash<qint64, qint64>> held;
    for (const QVariantList& vehicle : vehicles) {
        const QVariant vehicleId = vehicle.value(0);
        const QVariant driver = vehicle.value(1);
        // The sheets start 86 to 92 days back; the odometer at that moment comes from the database
        // procedure, or 0 when it gives nothing.
        const QDate start = today.addDays(-92 + random.range(0, 6));
        qint64 odometer = 0;
        {
            const QList<QVariantList> reading =
                column(QStringLiteral("select STAV_TACHOMETRU from DOP_ZJISTENI_TACHOMETRU(:V, :D)"),
                       {{QStringLiteral("V"), vehicleId}, {QStringLiteral("D"), QDateTime(start, QTime(0, 0))}});
            odometer = reading.isEmpty() ? 0 : reading.first().value(0).toLongLong();
        }
        // Diesel in the tank at the start, in thousandths of a litre: 150 to 400 litres.
        qint64 fuel = qint64(random.range(150, 400)) * 1000;
        QString place = random.pick(homePlaces);
        // Sheets follow one another until three days before today; the next one starts one to
        // three days after the last arrival.
        for (QDate day = start; day < today.addDays(-3);) {
            const int length = random.range(1, 3);
            const bool foreign = !abroad.isNull() && !eur.isNull() && random.chance(30);
            const QDateTime departure(day, QTime(random.range(4, 8), random.chance(50) ? 0 : 30));
            const QDateTime arrival(day.addDays(length - 1), QTime(random.range(15, 20), random.chance(50) ? 0 : 30));
            QVariant advance;
            qint64 advanceCzk = 0;
            qint64 advanceEur = 0;
            // Some trips get an advance dated the day before departure: 2000 to 6000 Kč, and 100
            // to 300 EUR on a foreign trip. Its summary text reads "4000 CZK, 200 EUR".
            if (random.chance(40)) {
                advanceCzk = qint64(random.range(2, 6)) * 1000 * 1000;
                advanceEur = foreign ? qint64(random.range(1, 3)) * 100 * 1000 : 0;
                const QString summary =
                    QString::number(advanceCzk / 1000) + QStringLiteral(" CZK")
                    + (advanceEur ? QStringLiteral(", ") + QString::number(advanceEur / 1000) + QStringLiteral(" EUR") : QString());
                advance = run(QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values (:R, :D, :C) returning ID"),
                              {{QStringLiteral("R"), driver}, {QStringLiteral("D"), day.addDays(-1)}, {QStringLiteral("C"), summary}})
                              .value(QStringLiteral("ID"));
                run(QStringLiteral("insert into DOP_ZALOHY_DIET_DETAIL (ID_ZALOHY_DIET, CASTKA, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY) "
                                   "values (:Z, :C, :M, 1, 1)"),
                    {{QStringLiteral("Z"), advance}, {QStringLiteral("C"), money(advanceCzk)}, {QStringLiteral("M"), czk}});
                if (advanceEur)
                    run(QStringLiteral("insert into DOP_ZALOHY_DIET_DETAIL (ID_ZALOHY_DIET, CASTKA, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY) "
                                       "values (:Z, :C, :M, 24.3, 24.3)"),
                        {{QStringLiteral("Z"), advance}, {QStringLiteral("C"), money(advanceEur)}, {QStringLiteral("M"), eur}});
                if (advances)
                    ++*advances;
            }
            // Two to five legs; a leg abroad can be up to 420 km, one at home up to 260.
            const int legs = random.range(2, 5);
            QList<int> kms;
            int totalKm = 0;
            for (int i = 0; i < legs; ++i) {
                kms.append(random.range(40, foreign ? 420 : 260));
                totalKm += kms.last();
            }
            // The odometer goes on from sheet to sheet in whole km and is stored in thousandths,
            // so 123 456 km is written as 123456.000.
            const qint64 before = odometer;
            odometer += totalKm;
            const QVariant sheet =
                run(QStringLiteral(
                        "insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_VOZIDLA_PRIP1, ID_RIDICI1, ID_RIDICI2, DATUM_ZACATKU_VYKONU, "
                        "DATUM_UKONCENI_VYKONU, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, "
                        "POCITADLO_KM_PO, POCITADLO_KM_ROZDIL, STAV_PHM_PRED, ID_ZALOHY_DIET, DATUM_ZAUCTOVANI, STANOVISTE_VOZIDLA) "
                        "values (:V, :P, :R, :R2, :OD, :DO, :OD, :TOD, :DO, :TDO, :KPRED, :KPO, :KM, :PHM, :Z, :UCT, 'Olomouc') "
                        "returning ID"),
                    {{QStringLiteral("V"), vehicleId},
                     {QStringLiteral("P"), vehicle.value(3)},
                     {QStringLiteral("R"), driver},
                     {QStringLiteral("R2"), random.chance(20) ? vehicle.value(2) : QVariant()},
                     {QStringLiteral("OD"), departure.date()},
                     {QStringLiteral("TOD"), departure.time()},
                     {QStringLiteral("DO"), arrival.date()},
                     {QStringLiteral("TDO"), arrival.time()},
                     {QStringLiteral("KPRED"), money(before * 1000)},
                     {QStringLiteral("KPO"), money(odometer * 1000)},
                     {QStringLiteral("KM"), money(qint64(totalKm) * 1000)},
                     {QStringLiteral("PHM"), money(fuel)},
                     {QStringLiteral("Z"), advance},
                     {QStringLiteral("UCT"), QDate(arrival.date().year(), arrival.date().month(), 15)}})
                    .value(QStringLiteral("ID"));
            // The legs share the trip's time evenly; loads go on at the first and off at the last.
            const qint64 span = departure.secsTo(arrival);
            qint64 tonnes = qint64(random.range(5, 24)) * 1000;
            for (int i = 0; i < legs; ++i) {
                // The trip's time is split evenly with integer arithmetic: from 6:00 on the first
                // day to 18:00 on the second is 36 hours, and three legs take 12 hours each.
                const QDateTime from = departure.addSecs(span * i / legs);
                const QDateTime to = departure.addSecs(span * (i + 1) / legs);
                // On a foreign trip the middle legs end abroad; the first leg sets out from home
                // and the last returns there.
                const QString next = (foreign && i > 0 && i < legs - 1) ? random.pick(foreignPlaces) : random.pick(homePlaces);
                // The goods are loaded on leg 0 and unloaded at the end of the last loaded leg
                // (legs − 2); the last leg runs empty. With three legs: loaded on 0, unloaded on
                // 1, leg 2 empty.
                const bool loaded = i < legs - 1;
                run(QStringLiteral(
                        "insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, DATUM_ODJEZDU, "
                        "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, ID_DRUHY_NAKLADU, PREPRAVOVANE_ZBOZI, NALOZENO_TUN_CELKEM, "
                        "VYLOZENO_TUN_CELKEM, DOBA_JIZDY, UJETE_KM_CELKEM, UJETE_KM_S_NAKLADEM, TUN_NA_VOZIDLE, VYKON_TKM_CELKEM, "
                        "POUZITI_PRIP_VOZIDLA) values (:S, :N, :ODKUD, :KAM, :STAT, :D1, :T1, :D2, :T2, :DRUH, :ZBOZI, :NAL, :VYL, "
                        ":JIZDA, :KM, :KMN, :TUN, :TKM, 'Ano')"),
                    {{QStringLiteral("S"), sheet},
                     {QStringLiteral("N"), i + 1},
                     {QStringLiteral("ODKUD"), place},
                     {QStringLiteral("KAM"), next},
                     {QStringLiteral("STAT"), (foreign && i > 0 && i < legs - 1) ? abroad : home},
                     {QStringLiteral("D1"), from.date()},
                     {QStringLiteral("T1"), from.time()},
                     {QStringLiteral("D2"), to.date()},
                     {QStringLiteral("T2"), to.time()},
                     {QStringLiteral("DRUH"), loadKinds.isEmpty() ? QVariant() : random.pick(loadKinds).value(0)},
                     {QStringLiteral("ZBOZI"), loaded ? random.pick(goods) : QString()},
                     {QStringLiteral("NAL"), money(i == 0 ? tonnes : 0)},
                     {QStringLiteral("VYL"), money(i == legs - 2 ? tonnes : 0)},
                     {QStringLiteral("JIZDA"), double(from.secsTo(to)) / 3600.0},
                     {QStringLiteral("KM"), money(qint64(kms[i]) * 1000)},
                     {QStringLiteral("KMN"), money(loaded ? qint64(kms[i]) * 1000 : 0)},
                     {QStringLiteral("TUN"), money(loaded ? tonnes : 0)},
                     {QStringLiteral("TKM"), money(loaded ? tonnes * kms[i] : 0)}});
                // Each leg starts where the one before it ended.
                place = next;
            }
            // Fuel: by card at home (the card's price), in cash abroad.
            QHash<qint64, qint64> spent;
            qint64 drawn = 0;
            const int draws = random.range(1, 2);
            for (int i = 0; i < draws; ++i) {
                const qint64 litres = qint64(random.range(150, 420)) * 1000;
                const bool cash = foreign || cards.isEmpty() || random.chance(20);
                // The price per litre in thousandths: 38.900 to 40.400 Kč at home, 1.650 EUR in
                // cash abroad. A trip abroad always pays cash.
                const qint64 price = cash && foreign ? 1650 : 38900 + qint64(random.range(0, 1500));
                // The total in thousandths: 300 litres (300000) at 38900 gives 11 670 000, which
                // is 11 670.000 Kč.
                const qint64 total = litres * price / 1000;
                const QVariant currency = cash && foreign ? eur : czk;
                const double rate = cash && foreign ? 24.3 : 1.0;
                run(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, ID_MENY, CENA_LITR, CENA_CELKEM, "
                                   "CENA_TUZEM_CELKEM, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ_SKUTECNY, ID_PLATEBNI_KARTY) values (:S, :D, "
                                   ":L, :M, :C, :CC, :CT, :K, 1, :K, :KARTA)"),
                    {{QStringLiteral("S"), sheet},
                     {QStringLiteral("D"), departure.date().addDays(std::min(i, length - 1))},
                     {QStringLiteral("L"), money(litres)},
                     {QStringLiteral("M"), currency},
                     {QStringLiteral("C"), money(price)},
                     {QStringLiteral("CC"), money(total)},
                     {QStringLiteral("CT"), money(qint64(double(total) * rate))},
                     {QStringLiteral("K"), rate},
                     {QStringLiteral("KARTA"), cash ? QVariant() : random.pick(cards).value(0)}});
                drawn += litres;
                // Only cash comes out of the driver's money; a card drawing still adds to the
                // litres drawn.
                if (cash)
                    spent[currency.toLongLong()] += total;
            }
            // A parking fee abroad, 20 to 90 EUR in cash, filed under the first fee code.
            if (foreign && !toll.isNull()) {
                const qint64 amount = qint64(random.range(20, 90)) * 1000;
                run(QStringLiteral(
                        "insert into DOP_STAZKY_NAKLADY (ID_STAZKY, DATUM, ID_KODY_POPLATKU, POPIS, ID_MENY, CASTKA_VALUTY, "
                        "CASTKA_TUZEM, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ_SKUTECNY, PLATBA_HOTOVE) values (:S, :D, :K, 'Parkování', "
                        ":M, :C, :CT, 24.3, 1, 24.3, 'T')"),
                    {{QStringLiteral("S"), sheet},
                     {QStringLiteral("D"), arrival.date()},
                     {QStringLiteral("K"), toll},
                     {QStringLiteral("M"), eur},
                     {QStringLiteral("C"), money(amount)},
                     {QStringLiteral("CT"), money(qint64(double(amount) * 24.3))}});
                spent[eur.toLongLong()] += amount;
            }
            // The tank: what was in it and drawn, less about 30 l per 100 km.
            const qint64 burnt = qint64(totalKm) * (280 + random.range(0, 60));
            const qint64 after = std::max<qint64>(fuel + drawn - burnt, 40 * 1000);
            run(QStringLiteral("update DOP_STAZKY set STAV_PHM_PO = :PO, CERPANO_LITRU = :C, SPOTREBA_PHM = :SP, SPOTREBA_MECHANISMU = 0 "
                               "where ID = :S"),
                {{QStringLiteral("S"), sheet},
                 {QStringLiteral("PO"), money(after)},
                 {QStringLiteral("C"), money(drawn)},
                 {QStringLiteral("SP"), money((fuel - after + drawn) * 100 / std::max(1, totalKm))}});
            fuel = after;
            // The driver's balances carry from sheet to sheet.
            QHash<qint64, qint64>& balance = held[driver.toLongLong()];
            // A copy of the old balance is taken before the balance is cleared and rebuilt below.
            QHash<qint64, qint64> carried = balance;
            QHash<qint64, qint64> taken;
            taken[czk.toLongLong()] += advanceCzk;
            if (advanceEur)
                taken[eur.toLongLong()] += advanceEur;
            // Every currency that was carried, taken or spent, sorted and listed once.
            QList<qint64> currencies = carried.keys() + taken.keys() + spent.keys();
            std::sort(currencies.begin(), currencies.end());
            currencies.erase(std::unique(currencies.begin(), currencies.end()), currencies.end());
            balance.clear();
            for (qint64 currency : currencies) {
                const qint64 prevod = carried.value(currency);
                const qint64 zaloha = taken.value(currency);
                const qint64 vydaj = spent.value(currency);
                // A currency with nothing carried, taken or spent is dropped from both the
                // settlement and the new balance.
                if (prevod == 0 && zaloha == 0 && vydaj == 0)
                    continue;
                // The new balance is carried plus advance less cash spent, and can go negative: 0
                // carried, 200 EUR advance and 250 EUR spent leave −50.
                balance[currency] = prevod + zaloha - vydaj;
                run(QStringLiteral("insert into DOP_STAZKY_VYUCTOVANI (ID_STAZKY, ID_MENY, PREVOD, ZALOHA, VYDAJ, ZUSTATEK) values "
                                   "(:S, :M, :P, :Z, :V, :U)"),
                    {{QStringLiteral("S"), sheet},
                     {QStringLiteral("M"), currency},
                     {QStringLiteral("P"), money(prevod)},
                     {QStringLiteral("Z"), money(zaloha)},
                     {QStringLiteral("V"), money(vydaj)},
                     {QStringLiteral("U"), money(balance[currency])}});
            }
            // Some sheets are invoiced to a customer at 32 Kč per km.
            if (!customers.isEmpty() && random.chance(50))
                run(QStringLiteral(
                        "insert into DOP_STAZKY_FAKTURACE (ID_STAZKY, ID_FIRMY, POPIS, CASTKA, DATUM) values (:S, :F, :P, :C, :D)"),
                    {{QStringLiteral("S"), sheet},
                     {QStringLiteral("F"), random.pick(customers).value(0)},
                     {QStringLiteral("P"), QString(QStringLiteral("Přeprava ") + random.pick(goods))},
                     {QStringLiteral("C"), money(qint64(totalKm) * 32 * 1000)},
                     {QStringLiteral("D"), arrival.date()}});
            ++sheets;
            day = arrival.date().addDays(1 + random.range(0, 2));
        }
    }
    return sheets;
}

// Fills the sample data into an empty schema in one transaction and returns what was written. A
// relation that does not exist skips its filler and is listed in summary.skipped. The commit comes
// before the series counters, the rights and the index statistics, which run outside that
// transaction.
SampleSummary fillSampleData(FbDatabase& database, const SampleSize& size, quint64 seed)
{
    SampleSummary summary;
    FbTransaction transaction(&database);
    transaction.start();
    // Fills only when the relation exists, otherwise notes its name in summary.skipped; a filler
    // that throws ends the whole fill before the commit.
    auto when = [&](const QString& relation, const std::function<void()>& fill) {
        if (relationExists(database, transaction, relation))
            fill();
        else
            summary.skipped.append(relation);
    };
    when(QStringLiteral("ALL_BANKY"), [&] { summary.banks = fillBanks(database, transaction); });
    when(QStringLiteral("ALL_FIRMY"), [&] {
        // The own firm's row is rewritten before the other companies are inserted; the banks
        // filled above give both their bank IDs.
        fillOwnCompany(database, transaction, seed);
        summary.companies = fillCompanies(database, transaction, seed, size.companies);
    });
    when(QStringLiteral("DOP_STREDISKA"), [&] { summary.costCentres = fillCostCentres(database, transaction, size.costCentres); });
    when(QStringLiteral("ALL_UZIVATELE"), [&] { summary.users = fillUsers(database, transaction, size.users); });
    when(QStringLiteral("ALL_MESTA"), [&] { summary.cities = fillCities(database, transaction); });
    when(QStringLiteral("DOP_KODY_POPLATKU"), [&] { summary.feeCodes = fillFeeCodes(database, transaction); });
    when(QStringLiteral("ALL_SAZBY_DPH"), [&] { summary.vatRates = fillVatRates(database, transaction); });
    when(QStringLiteral("DOP_PLATEBNI_KARTY"),
         [&] { summary.paymentCards = fillPaymentCards(database, transaction, seed, &summary.fuelPrices); });
    when(QStringLiteral("DOP_CINNOSTI"), [&] { summary.activities = fillActivities(database, transaction); });
    when(QStringLiteral("DOP_DRUHY_NAKLADU"), [&] { summary.loadKinds = fillLoadKinds(database, transaction); });
    when(QStringLiteral("DOP_ZPUSOBY_NAKL_VYKL"), [&] { fillLoadingWays(database, transaction); });
    when(QStringLiteral("SPE_DRUHY_NASTAVEB_VOZU"), [&] { summary.bodyKinds = fillBodyKinds(database, transaction); });
    when(QStringLiteral("SPE_DODACI_PODMINKY"), [&] { summary.deliveryTerms = fillDeliveryTerms(database, transaction); });
    when(QStringLiteral("ALL_MENY"), [&] {
        summary.currencies = fillCurrencies(database, transaction);
        // A demo's rates run up to today, so that a document written today finds its rate.
        const QDate today = QDate::currentDate();
        // A non-zero rateYear fixes the rates to that calendar year; zero gives the year up to and
        // including today.
        summary.rateLists = size.rateYear ? fillRates(database, transaction, seed, size.rateYear)
                                          : fillRates(database, transaction, seed, today.addYears(-1).addDays(1), today);
    });
    when(QStringLiteral("ALL_STATY"), [&] {
        summary.states = fillStates(database, transaction);
        fillCompanyAddresses(database, transaction);
    });
    when(QStringLiteral("ALL_TYPY_FIREM"), [&] { summary.companyTypes = fillCompanyTypes(database, transaction); });
    // Contact persons and fleets for the partners a demo shows; large benchmark sets need none.
    const int detailed = std::min(size.companies, 1000);
    when(QStringLiteral("ALL_FIRMY_ZASTUPCI"),
         [&] { summary.representatives = fillRepresentatives(database, transaction, seed, detailed); });
    when(QStringLiteral("DOP_DRUHY_VOZIDEL"), [&] { summary.vehicleKinds = fillVehicleKinds(database, transaction, seed, detailed); });
    when(QStringLiteral("DOP_RIDICI"),
         [&] { summary.drivers = fillDrivers(database, transaction, seed, size.drivers, &summary.driverRecords); });
    when(QStringLiteral("DOP_PALIVA"), [&] { summary.fuels = fillFuelsAndGroups(database, transaction, &summary.vehicleGroups); });
    when(QStringLiteral("DOP_VOZIDLA"), [&] { summary.vehicles = fillVehicles(database, transaction, seed); });
    when(QStringLiteral("DOP_STK"), [&] { fillVehicleRecords(database, transaction, seed); });
    when(QStringLiteral("DOP_VYMENY_NAPLNI"),
         [&] { summary.tyreChanges = fillTyresAndFillings(database, transaction, seed, &summary.fillingChanges); });
    when(QStringLiteral("DOP_STAZKY"), [&] { summary.tripSheets = fillTripSheets(database, transaction, seed, &summary.advances); });
    when(QStringLiteral("KNIHA_JIZD"), [&] { summary.logbookJourneys = fillLogbook(database, transaction, seed); });
    when(QStringLiteral("ALL_OPATRENI_VYSE_DIET"),
         [&] { summary.perdiemDecrees = fillPerdiemRates(database, transaction, QDate::currentDate().year(), &summary.foreignRates); });
    when(QStringLiteral("DOP_SABLONY_TRAS"), [&] { summary.routeTemplates = fillRouteTemplates(database, transaction); });
    when(QStringLiteral("DOP_EV_DIET"), [&] { summary.perDiems = fillPerDiems(database, transaction, seed, &summary.perDiemsComputed); });
    when(QStringLiteral("DOP_NAKLADY_NA_VOZIDLO"),
         [&] { summary.vehicleCosts = fillVehicleCosts(database, transaction, seed, &summary.periodicCosts); });
    when(QStringLiteral("DOP_MZDY_2"), [&] { summary.wageRows = fillWages(database, transaction); });
    when(QStringLiteral("DOP_PARAMETRY"), [&] { fillCurrentFirm(database, transaction); });
    when(QStringLiteral("FAKT_VYDANE_RADY"), [&] { summary.series = fillSeries(database, transaction, QDate::currentDate().year()); });
    when(QStringLiteral("SPE_STAVY_ZASILEK"), [&] { summary.consignmentStates = fillConsignmentStates(database, transaction); });
    when(QStringLiteral("SPE_ZASILKY_SKUPINY"),
         [&] { summary.consignmentGroups = fillConsignmentGroups(database, transaction, QDate::currentDate().year()); });
    when(QStringLiteral("SPE_ZASILKY_CENIK"), [&] { summary.priceLists = fillPriceLists(database, transaction, &summary.priceOffers); });
    when(QStringLiteral("ALL_TYPY_POLOZEK_FV"), [&] { summary.invoiceItemTypes = fillItemTypesAndTexts(database, transaction); });
    when(QStringLiteral("FAKT_VYDANE"), [&] { summary.issuedInvoices = fillInvoices(database, transaction, seed, QDate::currentDate()); });
    when(QStringLiteral("SPE_ZASILKY"),
         [&] { summary.consignments = fillConsignments(database, transaction, seed, QDate::currentDate(), size.consignments); });
    when(QStringLiteral("SPE_SPZ"), [&] { summary.plates = fillPlates(database, transaction, seed); });
    when(QStringLiteral("SPE_PREPRAVY"),
         [&] { summary.transports = fillTransports(database, transaction, seed, QDate::currentDate(), size.transports); });
    when(QStringLiteral("SPE_VAZEBNI_ZAS_PRE"), [&] { summary.transportLinks = fillTransportLinks(database, transaction, seed); });
    when(QStringLiteral("FAKT_PRIJATE"),
         [&] { summary.receivedInvoices = fillReceivedInvoices(database, transaction, seed, QDate::currentDate()); });
    // Checked inside the transaction, but fillRights runs only after the commit, since it opens
    // its own transaction.
    const bool rightsItems = relationExists(database, transaction, QStringLiteral("PRAVA_SKUPINY"));
    transaction.commit();
    // Each counter is moved only when that kind of document was written.
    if (summary.issuedInvoices > 0)
        setInvoiceCounters(database);
    if (summary.receivedInvoices > 0)
        setSeriesCounters(database, QStringLiteral("FAKT_PRIJATE"), QStringLiteral("GEN_FAKT_PRIJATE_CISLO"));
    if (summary.consignments > 0)
        setConsignmentCounters(database);
    if (summary.transports > 0)
        setTransportCounters(database);
    if (rightsItems)
        summary.rightsItems = fillRights(database, &summary.roles);
    else
        summary.skipped.append(QStringLiteral("PRAVA_SKUPINY"));
    // Last, so that the plans of the first session over the demo see the rows just stored.
    recomputeIndexStatistics(database);
    return summary;
}

// Recomputes the statistics of every active user index. Their names are collected and the
// transaction committed first; each index is then updated by a statement executed on its own. The
// return value is the number of indices.
int recomputeIndexStatistics(FbDatabase& database)
{
    QStringList names;
    {
        FbTransaction transaction(&database);
        transaction.start();
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                         "and coalesce(RDB$INDEX_INACTIVE, 0) = 0"));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            names << cursor->value(0).toString();
        // The cursor is closed before the transaction commits.
        cursor.reset();
        transaction.commit();
    }
    for (const QString& name : std::as_const(names)) {
        QString quoted = name;
        // Names go into the statement in double quotes, with any quote inside doubled, so a name
        // in mixed case or with unusual characters is taken as stored.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        database.executeImmediate(QStringLiteral("set statistics index \"%1\"").arg(quoted));
    }
    return int(names.size());
}

} // namespace kvoro::sample
