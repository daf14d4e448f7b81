#include "platform/soap/SoapClient.h"

#include "platform/http/Http.h"
#include "platform/soap/Envelope.h"

namespace {

SoapError wsdlError(const QString& url, const QString& reason, int number = 0)
{
    return SoapError(SoapError::Kind::WsdlNotLoadable,
                     QStringLiteral("WSDLReader: the service description could not be loaded from %1: %2").arg(url, reason),
                     number);
}

SoapError callError(const QString& method, const QString& reason, int number = 0)
{
    return SoapError(SoapError::Kind::Other, QStringLiteral("SoapClient: %1: %2").arg(method, reason), number);
}

}  // namespace

bool SoapClient::init(const QString& wsdlUrl)
{
    m_description = {};
    const Http::Response r = Http::get(wsdlUrl);
    if (!r.complete())
        throw wsdlError(wsdlUrl, r.errorText, int(r.status));
    if (!r.succeeded())
        throw wsdlError(wsdlUrl, QStringLiteral("HTTP status %1").arg(r.status), int(r.status));
    Soap::Description d;
    QString reason;
    if (!Soap::parseWsdl(r.body, d, reason))
        throw wsdlError(wsdlUrl, reason);
    m_description = d;
    return true;
}

QString SoapClient::call(const QString& method, const QList<QVariant>& args)
{
    if (!isInitialised())
        throw callError(method, QStringLiteral("the client has no service description"));
    const auto op = m_description.operations.constFind(method);
    if (op == m_description.operations.constEnd())
        throw callError(method, QStringLiteral("the service has no such operation"));
    QByteArray envelope;
    QString reason;
    if (!Soap::buildRequest(*op, args, envelope, reason))
        throw callError(method, reason);

    const Http::Response r = Http::post(m_description.endpoint, envelope,
                                        {{"Content-Type", "text/xml; charset=utf-8"},
                                         {"SOAPAction", '"' + op->soapAction.toUtf8() + '"'}});
    if (r.failure == Http::Failure::TimedOut)
        throw SoapError(SoapError::Kind::TimeOut,
                        QStringLiteral("SoapClient: %1: connection time out (%2)").arg(method, r.errorText));
    if (!r.complete())
        throw callError(method, r.errorText);

    const Soap::Answer answer = Soap::readAnswer(r.body);
    if (answer.kind == Soap::Answer::Kind::Fault)
        throw callError(method, QStringLiteral("the service answered with a fault: %1").arg(answer.text), int(r.status));
    if (!r.succeeded())
        throw callError(method, QStringLiteral("HTTP status %1").arg(r.status), int(r.status));
    if (answer.kind == Soap::Answer::Kind::Unreadable)
        throw callError(method, answer.text);
    return answer.text;
}
