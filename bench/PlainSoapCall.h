#pragma once
// One call of the service as the plain library makes it, for the benchmarks
// whose reference sends the bytes the program sends: the envelope is built
// once, before any timing, as the program's client builds it; the timed part
// is libcurl alone (PlainPost.h): a GET of the service's description, which
// every call of the program fetches afresh, and the POST of the envelope.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

#include "PlainPost.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapClient.h"
#include "store/MemberContext.h"

struct PlainCall {
    QByteArray method, descriptionUrl, url, action, envelope;
};

// The call of `method` with `args` on the service described at `wsdlUrl`;
// none when the description cannot be read or the arguments do not fit it.
inline std::optional<PlainCall> BuildPlainCall(const QString& wsdlUrl, const QString& method, const QList<QVariant>& args)
{
    SoapClient client(ServiceDomain);
    try {
        client.init(wsdlUrl);
    } catch (const SoapError&) {
        return std::nullopt;
    }
    const auto op = client.description().operations.constFind(method);
    if (op == client.description().operations.constEnd())
        return std::nullopt;
    PlainCall call;
    QString reason;
    if (!Soap::buildRequest(*op, args, call.envelope, reason))
        return std::nullopt;
    call.method = method.toUtf8();
    call.descriptionUrl = wsdlUrl.toUtf8();
    call.url = client.description().endpoint.toUtf8();
    call.action = '"' + op->soapAction.toUtf8() + '"';
    return call;
}

// True when the description came and the answer holds `ok` (e.g. ">OK_0001<").
inline bool SendPlainCall(const PlainCall& call, const QByteArray& ok)
{
    const PlainPostAnswer description = PlainGet(call.descriptionUrl);
    if (!description.ok() || !description.body.contains(call.method))
        return false;
    const PlainPostAnswer a =
        PlainPost(call.url, call.envelope, {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", call.action}});
    return a.ok() && a.body.contains(ok);
}
