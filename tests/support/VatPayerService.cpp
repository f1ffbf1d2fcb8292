/*
 * Sets HttpTestServer's respond handler. Each request body is scanned for dic elements, and the
 * numbers found are appended to calls. The request numbered failCall then gets a 500; every other
 * request gets a 200 with the SOAP envelope that answer builds for those numbers.
 */
#include "tests/support/VatPayerService.h"

#include <QRegularExpression>

namespace kvoro::test {

VatPayerService::VatPayerService()
{
    respond = [this](const QByteArray&, const QByteArray& body) -> QByteArray {
        QStringList numbers;
        // The optional prefix accepts both namespaced and plain elements: <x:dic>12345677</x:dic>
        // and <dic>12345677</dic> both capture 12345677.
        static const QRegularExpression dic(QStringLiteral("<(?:\\w+:)?dic>([^<]*)</(?:\\w+:)?dic>"));
        for (auto it = dic.globalMatch(QString::fromUtf8(body)); it.hasNext();)
            numbers << it.next().captured(1);
        calls << numbers;
        // Read after the append, calls.size() is this call's 1-based number. With failCall = 2,
        // the second request gets the 500 but is still recorded; with failCall = 0, no call ever
        // matches.
        if (failCall == calls.size())
            return QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        const QByteArray content = answer(numbers);
        // Content-Length is the byte size of the XML, and the connection closes after each answer.
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml;charset=UTF-8\r\nContent-Length: " + QByteArray::number(content.size())
               + "\r\nConnection: close\r\n\r\n" + content;
    };
}

QByteArray VatPayerService::answer(const QStringList& numbers)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                     "<StatusNespolehlivyPlatceResponse xmlns=\"http://adis.mfcr.cz/rozhraniCRPDPH/\">"
                     "<status odpovedGenerovana=\"2026-12-14\" statusCode=\"0\" statusText=\"OK\"/>";
    for (const QString& number : numbers) {
        const QByteArray dic = number.toLatin1();
        // Only the last character decides. For example, 12345670 gives NENALEZEN, 12345677 gives
        // ANO with an office number, and 12345678 gives NE with two published accounts.
        if (dic.endsWith('0')) {
            xml += "<statusPlatceDPH dic=\"" + dic + "\" nespolehlivyPlatce=\"NENALEZEN\"/>";
        } else if (dic.endsWith('7')) {
            xml += "<statusPlatceDPH dic=\"" + dic + "\" nespolehlivyPlatce=\"ANO\" cisloFu=\"461\"/>";
        } else {
            xml += "<statusPlatceDPH dic=\"" + dic
                   + "\" nespolehlivyPlatce=\"NE\" cisloFu=\"004\"><zverejneneUcty>"
                     "<ucet datumZverejneni=\"2013-04-01\"><standardniUcet predcisli=\"19\" cislo=\"2000145399\" kodBanky=\"0800\"/></ucet>"
                     "<ucet datumZverejneni=\"2019-10-15\"><nestandardniUcet cislo=\"SK3112000000198742637541\"/></ucet>"
                     "</zverejneneUcty></statusPlatceDPH>";
        }
    }
    // The numbers come out in the order they were found, inside one response element.
    xml += "</StatusNespolehlivyPlatceResponse></soapenv:Body></soapenv:Envelope>";
    return xml;
}

} // namespace kvoro::test
