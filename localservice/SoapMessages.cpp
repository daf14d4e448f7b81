/*
 * Turns a request envelope into a method name with its arguments, and an answer or error text back
 * into an envelope. readRequest brings the bytes to UTF-8, lets StrictXml::read walk them with two
 * callbacks, and then lays the kept texts out in the order of the declared parameters. The reader
 * decodes texts over the buffer itself, so the spans mean something only together with that
 * buffer, which moves into the arguments last.
 */
#include "localservice/SoapMessages.h"

#include <QHash>

#include <string_view>

#include "localservice/StrictXml.h"

#include "platform/soap/Envelope.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/XmlText.h"

namespace localservice {

namespace {

// Puts text in as it stands, so callers escape it first or pass finished elements.
QByteArray element(const QByteArray& name, const QByteArray& attributes, const QByteArray& text)
{
    return '<' + name + attributes + '>' + text + "</" + name + '>';
}

}  // namespace

bool readRequest(const Service& service, QByteArray&& envelope, SoapRequest& out, QString& reason)
{
    // Taken before the first check, so the caller's buffer is given up even when reading fails.
    QByteArray bytes = std::move(envelope);
    if (bytes.size() > kMaxRequestBytes) {
        reason = QStringLiteral("the request is larger than %1 bytes").arg(kMaxRequestBytes);
        return false;
    }
    if (!StrictXml::toUtf8(bytes, reason))
        return false;
    const std::string_view envelopeNs(Soap::kEnvelopeNs);
    const QByteArray serviceNs = kServiceNamespace.toUtf8();
    QString method;
    bool methodInServiceNs = false;
    QHash<QString, TextSpan> values;  // the first element of each name inside the call
    bool envelopeSeen = false, bodySeen = false, callSeen = false;
    bool inBody = false, inCall = false;
    QString keeping;
    // The envelope's children: a header (passed over) and the first body; the
    // body's first element is the call, whose children are the arguments.
    const auto start = [&](int depth, std::string_view ns, std::string_view local) {
        // Depth 1 is the envelope, 2 its children, 3 the call and 4 the arguments. inBody and
        // inCall are set anew for each element at their depth, so children of a second body or a
        // second call are not collected.
        switch (depth) {
        case 1:
            envelopeSeen = ns == envelopeNs && local == "Envelope";
            return false;
        case 2:
            inBody = envelopeSeen && !bodySeen && ns == envelopeNs && local == "Body";
            bodySeen = bodySeen || inBody;
            inCall = false;
            return false;
        case 3:
            inCall = inBody && !callSeen;
            if (inCall) {
                callSeen = true;
                method = QString::fromUtf8(local.data(), qsizetype(local.size()));
                methodInServiceNs = ns == std::string_view(serviceNs.constData(), size_t(serviceNs.size()));
            }
            return false;
        case 4: {
            if (!inCall || ns != std::string_view(serviceNs.constData(), size_t(serviceNs.size())))
                return false;
            keeping = QString::fromUtf8(local.data(), qsizetype(local.size()));
            // True asks the reader to keep the text. A repeated name is refused, so the first one
            // counts; start is not called inside a kept element, so `keeping` still holds the name
            // when kept runs.
            return !values.contains(keeping);
        }
        default: return false;
        }
    };
    const auto kept = [&](TextSpan text) { values.insert(keeping, text); };
    QString where;
    if (!StrictXml::read(bytes, start, kept, where)) {
        reason = QStringLiteral("the request is not well-formed XML (%1)").arg(where);
        return false;
    }
    if (!envelopeSeen || !bodySeen) {
        reason = QStringLiteral("the request is not a SOAP envelope");
        return false;
    }
    // Set before the lookup, so the caller has the name even when the method is unknown.
    out.method = method;
    const Method* found = findMethod(service, method);
    if (!callSeen || !methodInServiceNs || !found) {
        reason = QStringLiteral("%1 has no method %2").arg(service.name, method);
        return false;
    }
    QList<ArgumentSpan> spans;
    spans.reserve(found->params.size());
    for (const Param& p : found->params) {
        // Arguments of undeclared names are dropped here without an error.
        const TextSpan text = values.value(p.name);
        spans.append({text.from, text.size, p.bytes});
    }
    out.args = CallArguments(std::move(bytes), std::move(spans));
    return true;
}

// The method name goes into the tags unescaped, so it must be a valid XML name.
QByteArray answerEnvelope(const QString& method, const QString& result)
{
    // Made in one buffer of its final size: an answer may be megabytes.
    const QByteArray name = method.toUtf8();
    const QByteArray start = Soap::envelopeStart() + '<' + name + "Response xmlns=\""
        + Soap::escapeAttribute(kServiceNamespace) + "\"><" + name + "Result>";
    const QByteArray end = "</" + name + "Result></" + name + "Response>" + Soap::kEnvelopeEnd;
    QByteArray out;
    out.reserve(start.size() + Soap::escapedTextBytes(result) + end.size());
    out += start;
    out += Soap::escapeText(result);
    out += end;
    return out;
}

// The code is soap:Server whatever went wrong; the prefix relies on envelopeStart to declare it.
QByteArray faultEnvelope(const QString& faultString)
{
    return Soap::envelopeStart()
        + element("soap:Fault", {}, element("faultcode", {}, "soap:Server") + element("faultstring", {}, Soap::escapeText(faultString)))
        + Soap::kEnvelopeEnd;
}

}  // namespace localservice
