/*
 * Covers turning Czech domestic account numbers into IBANs, validating typed IBANs, and building
 * the SPD payment text for an invoice. `czechAccountIban` takes "prefix-number/bank" text plus an
 * optional separate bank code. It returns an IBAN, or no value together with an error text.
 * `groupedIban` formats the result in groups of four, and `checkedIban` must accept whatever
 * `czechAccountIban` produced. `invoicePaymentCode` reads an `InvoicePayment` and either returns
 * the SPD string or an empty string, with a reason written to its second argument.
 */
#include "invoicing/Iban.h"
#include "invoicing/PaymentCode.h"

#include <QTest>

using namespace kvoro;

// Account numbers to IBAN and the QR payment text of an invoice, without a window.
class TstPaymentCode : public QObject
{
    Q_OBJECT

private slots:
    // Prefix and number are zero-padded to 6 and 10 digits after the 4-digit bank code. For
    // example, "19-2000145399/0800" gives 0800 000019 2000145399 behind "CZ65".
    void czechAccounts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("iban"); // empty: refused

        QTest::newRow("prefix and number") << "19-2000145399/0800"
                                           << ""
                                           << "CZ65 0800 0000 1920 0014 5399";
        QTest::newRow("bank code apart") << "19-2000145399"
                                         << "0800"
                                         << "CZ65 0800 0000 1920 0014 5399";
        QTest::newRow("same code twice") << "19-2000145399/0800"
                                         << "0800"
                                         << "CZ65 0800 0000 1920 0014 5399";
        QTest::newRow("no prefix, padded") << "2704269517"
                                           << "0800"
                                           << "CZ60 0800 0000 0027 0426 9517";
        QTest::newRow("short number padded") << "000019/0800"
                                             << ""
                                             << "CZ33 0800 0000 0000 0000 0019";
        QTest::newRow("spaces typed") << " 19 - 2000145399 / 0800 "
                                      << ""
                                      << "CZ65 0800 0000 1920 0014 5399";
        // Changing one digit breaks the mod 11 check of the number or the prefix, so the account
        // is refused.
        QTest::newRow("number fails mod 11") << "19-2000145398/0800"
                                             << ""
                                             << "";
        QTest::newRow("prefix fails mod 11") << "18-2000145399/0800"
                                             << ""
                                             << "";
        // A bank code given both in the text and separately must match; if it differs, or if there
        // is none at all, the account is refused.
        QTest::newRow("codes disagree") << "19-2000145399/0800"
                                        << "0100"
                                        << "";
        QTest::newRow("no bank code") << "19-2000145399"
                                      << ""
                                      << "";
        // A three-digit bank code is refused rather than padded.
        QTest::newRow("bank code of three digits") << "2704269517/800"
                                                   << ""
                                                   << "";
        // A seven-digit prefix and an eleven-digit number exceed the 6 and 10 digit limits.
        QTest::newRow("prefix too long") << "1234567-2000145399/0800"
                                         << ""
                                         << "";
        QTest::newRow("number too long") << "12704269517/0800"
                                         << ""
                                         << "";
        QTest::newRow("letters") << "ABC/0800"
                                 << ""
                                 << "";
        QTest::newRow("zero account") << "0/0800"
                                      << ""
                                      << "";
    }
    void czechAccounts()
    {
        QFETCH(QString, account);
        QFETCH(QString, bank);
        QFETCH(QString, iban);
        QString error;
        const std::optional<QString> got = czechAccountIban(account, bank, &error);
        // An empty expected IBAN means refusal, which requires both no value and a non-empty
        // error.
        if (iban.isEmpty()) {
            QVERIFY2(!got, qPrintable(got.value_or(QString())));
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY2(got, qPrintable(error));
            QCOMPARE(groupedIban(*got), iban);
            QVERIFY(checkedIban(*got)); // what the unit makes, it accepts
        }
    }

    // Case and spaces are ignored, but the check digits and the length for the country are
    // enforced: a Czech IBAN one digit short fails.
    void typedIban_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Czech grouped") << "CZ65 0800 0000 1920 0014 5399" << true;
        QTest::newRow("lower case") << "cz6508000000192000145399" << true;
        QTest::newRow("German") << "DE89 3704 0044 0532 0130 00" << true;
        QTest::newRow("wrong check digit") << "CZ66 0800 0000 1920 0014 5399" << false;
        QTest::newRow("digits swapped") << "CZ65 0800 0000 1920 0014 3599" << false;
        QTest::newRow("Czech too short") << "CZ65 0800 0000 1920 0014 539" << false;
        QTest::newRow("not an IBAN") << "2704269517/0800" << false;
    }
    void typedIban()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        // Only texts starting with a letter are also run through `accountIban`, to show that an
        // IBAN-like account bypasses the Czech parsing.
        QCOMPARE(bool(checkedIban(typed)), valid);
        // An invoice's account that looks like an IBAN is taken as one, never as a Czech number.
        if (typed.at(0).isLetter())
            QCOMPARE(bool(accountIban(typed, QStringLiteral("0800"))), valid);
    }

    // The rows show how the SPD fields are formed. The amount is written with two decimals; 0.005
    // becomes 0.01, so this tie goes up rather than to even. The currency is uppercased. X-VS
    // appears only for an all-digit symbol of at most ten digits. The message is "Faktura" plus
    // the number, with diacritics dropped and "*" and "%" written as %2A and %25.
    void invoiceCode_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("supplierIban");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("vs");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<QString>("expected");

        // clang-format off
        QTest::newRow("CZK with symbol") << "19-2000145399" << "0800" << "" << "12100.5" << "CZK" << "2026000041" << "FV260041" << false
            << "SPD*1.0*ACC:CZ6508000000192000145399*AM:12100.50*CC:CZK*X-VS:2026000041*DT:20260115*MSG:Faktura FV260041";
        // Spaces are removed from a typed IBAN. With no variable symbol, the X-VS field is left
        // out entirely.
        QTest::newRow("EUR to a typed IBAN") << "DE89 3704 0044 0532 0130 00" << "" << "" << "1210" << "eur" << "" << "E7" << false
            << "SPD*1.0*ACC:DE89370400440532013000*AM:1210.00*CC:EUR*DT:20260115*MSG:Faktura E7";
        QTest::newRow("rounded to cents") << "2704269517/0800" << "" << "" << "0.005" << "CZK" << "7" << "A" << false
            << "SPD*1.0*ACC:CZ6008000000002704269517*AM:0.01*CC:CZK*X-VS:7*DT:20260115*MSG:Faktura A";
        QTest::newRow("symbol with letters left out") << "2704269517/0800" << "" << "" << "5" << "CZK" << "X12" << "X12" << false
            << "SPD*1.0*ACC:CZ6008000000002704269517*AM:5.00*CC:CZK*DT:20260115*MSG:Faktura X12";
        QTest::newRow("symbol of eleven digits left out") << "2704269517/0800" << "" << "" << "5" << "CZK" << "12345678901" << "N" << false
            << "SPD*1.0*ACC:CZ6008000000002704269517*AM:5.00*CC:CZK*DT:20260115*MSG:Faktura N";
        QTest::newRow("star and percent escaped, marks dropped") << "2704269517/0800" << "" << "" << "5" << "CZK" << "" << "Č*5%" << false
            << "SPD*1.0*ACC:CZ6008000000002704269517*AM:5.00*CC:CZK*DT:20260115*MSG:Faktura C%2A5%25";
        QTest::newRow("supplier IBAN when the invoice has no account") << "" << "" << "CZ65 0800 0000 1920 0014 5399" << "1" << "CZK" << "" << "B" << false
            << "SPD*1.0*ACC:CZ6508000000192000145399*AM:1.00*CC:CZK*DT:20260115*MSG:Faktura B";
        // When both are present, the invoice's own account is used and the supplier IBAN is
        // ignored.
        QTest::newRow("invoice's account wins over the supplier's IBAN") << "2704269517/0800" << "" << "CZ65 0800 0000 1920 0014 5399" << "1" << "CZK" << "" << "B" << false
            << "SPD*1.0*ACC:CZ6008000000002704269517*AM:1.00*CC:CZK*DT:20260115*MSG:Faktura B";
        // No code is produced when nothing or less is left to pay, for a credit note, or when the
        // account is missing, foreign without an IBAN, or fails its check.
        QTest::newRow("nothing left") << "2704269517/0800" << "" << "" << "0" << "CZK" << "1" << "A" << false << "";
        QTest::newRow("overpaid") << "2704269517/0800" << "" << "" << "-10" << "CZK" << "1" << "A" << false << "";
        QTest::newRow("credit note") << "2704269517/0800" << "" << "" << "100" << "CZK" << "1" << "A" << true << "";
        QTest::newRow("no account") << "" << "" << "" << "100" << "CZK" << "1" << "A" << false << "";
        QTest::newRow("foreign account without IBAN") << "DE-5320130000/37040044" << "" << "" << "100" << "EUR" << "" << "A" << false << "";
        QTest::newRow("mistyped Czech account") << "2704269518/0800" << "" << "" << "100" << "CZK" << "" << "A" << false << "";
        QTest::newRow("mistyped IBAN") << "CZ61 0800 0000 1920 0014 5399" << "" << "" << "100" << "CZK" << "" << "A" << false << "";
        QTest::newRow("mistyped supplier IBAN") << "" << "" << "CZ61 0800 0000 1920 0014 5399" << "100" << "CZK" << "" << "A" << false << "";
        // An amount of 10000000 is refused.
        QTest::newRow("beyond the largest amount") << "2704269517/0800" << "" << "" << "10000000" << "CZK" << "" << "A" << false << "";
        // clang-format on
    }
    void invoiceCode()
    {
        QFETCH(QString, account);
        QFETCH(QString, bank);
        QFETCH(QString, supplierIban);
        QFETCH(QString, left);
        QFETCH(QString, currency);
        QFETCH(QString, vs);
        QFETCH(QString, number);
        QFETCH(bool, creditNote);
        QFETCH(QString, expected);
        InvoicePayment invoice;
        invoice.account = account;
        invoice.bankCode = bank;
        invoice.supplierIban = supplierIban;
        // `leftToPay` is passed as a `QVariant` holding a `Decimal`; the cancelled test below
        // shows a plain int is accepted too.
        invoice.leftToPay = QVariant::fromValue(*Decimal::fromString(left));
        invoice.currency = currency;
        invoice.variableSymbol = vs;
        // The fixed due date is the source of the DT field, written as year, month and day digits
        // in every expected string.
        invoice.due = QDate(2026, 1, 15);
        invoice.number = number;
        invoice.creditNote = creditNote;
        QString why;
        QCOMPARE(invoicePaymentCode(invoice, &why), expected);
        // A reason is written exactly when no code comes back.
        QCOMPARE(why.isEmpty(), !expected.isEmpty());
    }

    // The same invoice yields a code until only `cancelled` is set, so that flag alone suppresses
    // it.
    void cancelledInvoiceHasNoCode()
    {
        InvoicePayment invoice;
        invoice.account = QStringLiteral("2704269517/0800");
        invoice.leftToPay = 100;
        invoice.currency = QStringLiteral("CZK");
        QVERIFY(!invoicePaymentCode(invoice).isEmpty());
        invoice.cancelled = true;
        QVERIFY(invoicePaymentCode(invoice).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPaymentCode)
#include "tst_paymentcode.moc"
