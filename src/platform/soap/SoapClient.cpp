/*
 * Carries out SOAP calls over HTTP in three steps. init fetches the description and takes the
 * endpoint from it, prepare turns a method name and arguments into an envelope bound for that
 * endpoint, and send posts it and sorts the reply into a result or an error. init has to succeed
 * before prepare will work. Failures found here leave as SoapError, and send marks those after
 * which the service may already have acted.
 */
#include "platform/soap/SoapClient.h"

#include "platform/http/Http.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapLimits.h"

#include <QUrl>

namespace {

// Descriptions reach the member's message boxes (the login and the site
// download show them): each begins with a sentence in Chinese, and the
// technical text, with the markers callers classify by, follows in brackets.
SoapError wsdlError(const QString& url, const QString& reason, int number = 0)
{
    return SoapError(SoapError::Kind::WsdlNotLoadable,
                     Http::withDetail(QStringLiteral("无法读取服务说明。"),
                                      QStringLiteral("WSDLReader: the service description could not be loaded from %1: %2")
                                          .arg(url, reason)),
                     number);
}

SoapError callError(const QString& method, const QString& sentence, const QString& reason, int number = 0)
{
    return SoapError(SoapError::Kind::Other,
                     Http::withDetail(sentence, QStringLiteral("SoapClient: %1: %2").arg(method, reason)), number);
}

// A transport failure: the HTTP layer's sentence for its class.
SoapError transportError(const QString& method, const Http::Response& r)
{
    return callError(method, Http::failureSentence(r.failure), r.errorText);
}

// A redirect is never followed: the request would carry the member's digest on
// to wherever the answer points.
Http::Request transportRequest(const QString& url)
{
    Http::Request q;
    q.url = url;
    // The same bound that the description reader and the answer reader hold to, so an overlong
    // body is given up during the transfer instead of being collected first.
    q.maxBodyBytes = Soap::kMaxDocumentBytes;
    return q;
}

QString tooLong() { return QStringLiteral("the document is longer than %1 bytes").arg(Soap::kMaxDocumentBytes); }

bool sameAuthority(const QUrl& a, const QUrl& b)
{
    // A missing port counts as 80, so an http address without a port equals the same host with :80
    // but not with :8080. The scheme has to agree as well.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(80) == b.port(80);
}

}  // namespace

bool SoapClient::init(const QString& wsdlUrl)
{
    // The old state goes before the fetch, so a failed init leaves the client uninitialised
    // instead of still calling the previous endpoint.
    m_description = {};
    m_document.reset();
    m_allRead = false;
    m_wsdlUrl = wsdlUrl;
    const Http::Response r = Http::perform(transportRequest(wsdlUrl));
    if (r.failure == Http::Failure::TooLarge)
        throw wsdlError(wsdlUrl, tooLong());
    if (!r.complete())
        throw wsdlError(wsdlUrl, r.errorText, int(r.status));
    if (!r.succeeded())
        throw wsdlError(wsdlUrl, QStringLiteral("HTTP status %1").arg(r.status), int(r.status));
    QString reason;
    std::shared_ptr<Soap::KeptDescription> document = Soap::ReadDescription(wsdlUrl, r.body, reason);
    if (!document)
        throw wsdlError(wsdlUrl, reason);
    // Filled only after the last possible throw. The reader refuses a description with an empty
    // endpoint, so isInitialised() is true from here on.
    m_description.endpoint = document->endpoint();
    m_description.targetNamespace = document->targetNamespace();
    m_document = std::move(document);
    return true;
}

const Soap::Description& SoapClient::description() const
{
    if (!m_allRead && m_document) {
        Soap::Description all;
        QString reason;
        if (m_document->all(all, reason))
            m_description = std::move(all);
        // Set even when the reading failed: it is tried once per init, and after a failure the
        // endpoint and namespace stay, with no operations.
        m_allRead = true;
    }
    return m_description;
}

SoapClient::Prepared SoapClient::prepare(const QString& method, const QList<QVariant>& args) const
{
    if (!isInitialised())
        throw callError(method, QStringLiteral("调用前没有读取服务说明。"), QStringLiteral("the client has no service description"));
    Soap::Operation operation;
    QString reason;
    // An unknown name is the caller's error and becomes kind Other; an operation that is there but
    // cannot be driven is the description's error and becomes WsdlNotLoadable.
    switch (m_document->operation(method, operation, reason)) {
    case Soap::DescriptionDocument::Lookup::Found: break;
    case Soap::DescriptionDocument::Lookup::Missing:
        throw callError(method, QStringLiteral("服务没有这个方法。"), QStringLiteral("the service has no such operation"));
    case Soap::DescriptionDocument::Lookup::Unusable: throw wsdlError(m_wsdlUrl, reason);
    }
    const Soap::Operation* op = &operation;
    QByteArray envelope;
    if (!Soap::buildRequest(*op, args, envelope, reason))
        throw callError(method, QStringLiteral("无法生成请求。"), reason);

    const QUrl endpoint(m_description.endpoint);
    // The endpoint is text from the fetched description, so it is checked before the envelope can
    // go anywhere. With a service domain set, the address the description came from plays no part;
    // without one, the endpoint must share its scheme, host and port.
    const bool ownHost = m_serviceDomain.isEmpty() ? sameAuthority(endpoint, QUrl(m_wsdlUrl))
                                                   : Http::isHostOf(endpoint, m_serviceDomain);
    if (!ownHost)
        throw callError(method, QStringLiteral("服务说明指向服务以外的地址。"),
                        QStringLiteral("the description names an endpoint outside the service's hosts: %1")
                            .arg(m_description.endpoint));

    return {method, m_description.endpoint, envelope, op->soapAction.toUtf8()};
}

QString SoapClient::call(const QString& method, const QList<QVariant>& args) { return send(prepare(method, args)); }

QString SoapClient::send(const Prepared& call) const
{
    // Works from the prepared call alone and reads no member of the client, which is what lets it
    // run on another thread.
    const QString& method = call.method;
    Http::Request request = transportRequest(call.endpoint);
    request.method = "POST";
    request.body = call.envelope;
    // SOAP 1.1 wants the action in quotes, and an empty action goes out as just the two quotes.
    // The description reader has already refused actions holding a quote or a control character,
    // which would end the value early.
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", '"' + call.soapAction + '"'}};
    const Http::Response r = Http::perform(request);
    // Only a connection that was never opened certainly carried nothing; any
    // other failure may come after the service has done what was asked.
    if (r.failure == Http::Failure::TooLarge)
        throw callError(method, QStringLiteral("服务的回答太长，无法读取。"), QStringLiteral("the answer cannot be read: ") + tooLong())
            .withOutcomeUnknown();
    if (r.failure == Http::Failure::TimedOut)
        throw SoapError(SoapError::Kind::TimeOut,
                        Http::withDetail(Http::failureSentence(r.failure),
                                         QStringLiteral("SoapClient: %1: connection time out (%2)").arg(method, r.errorText)))
            .withOutcomeUnknown();
    if (!r.complete()) {
        SoapError e = transportError(method, r);
        // A connection that was never opened can simply be tried again; after a break later on,
        // the caller must first find out what the service holds.
        if (r.failure != Http::Failure::NotOpened)
            e.withOutcomeUnknown();
        throw e;
    }

    // The body is read before the status is looked at, because SOAP 1.1 sends faults with status
    // 500. Checked the other way round, a fault would be reported as a bare server error with its
    // outcome unknown, and the service's own text would be lost.
    const Soap::Answer answer = Soap::readAnswer(r.body);
    if (answer.kind == Soap::Answer::Kind::Fault)
        throw callError(method, QStringLiteral("服务返回了错误。"),
                        QStringLiteral("the service answered with a fault: %1").arg(answer.text), int(r.status));
    if (!r.succeeded()) {
        // A server error without the service's own fault comes from whatever
        // stands in front of the service (a gateway that gave up waiting),
        // which says nothing of what the service did.
        SoapError e = callError(method, QStringLiteral("服务器回答了错误状态 %1。").arg(r.status),
                                QStringLiteral("HTTP status %1").arg(r.status), int(r.status));
        // So 503 leaves the outcome unknown, while 404 counts as a plain refusal.
        if (r.status >= 500)
            e.withOutcomeUnknown();
        throw e;
    }
    // The status was a success, so the operation may well have run even though its answer cannot
    // be read.
    if (answer.kind == Soap::Answer::Kind::Unreadable)
        throw callError(method, QStringLiteral("服务的回答无法读取。"), answer.text).withOutcomeUnknown();
    return answer.text;
}
