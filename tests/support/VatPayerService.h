#pragma once

#include "tests/support/HttpTestServer.h"

#include <QList>
#include <QStringList>

namespace kvoro::test {

// The tax administration's service for the reliability of VAT payers on loopback, answering in
// its own SOAP format: a number ending in 7 is an unreliable payer, one ending in 0 no payer, any
// other a reliable payer with two published accounts. `failCall` (1-based) answers that call
// with a server error instead.
class VatPayerService : public HttpTestServer
{
public:
    VatPayerService();

    QList<QStringList> calls; // the numbers each call carried, in order
    int failCall = 0;

    QString address() const { return HttpTestServer::address(QStringLiteral("/adistc/axis2/services/rozhraniCRPDPH.rozhraniCRPDPHSOAP")); }
    // The answer the service gives for these numbers.
    static QByteArray answer(const QStringList& numbers);
};

} // namespace kvoro::test
