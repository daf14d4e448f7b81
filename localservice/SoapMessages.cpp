#include "localservice/SoapMessages.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include "platform/soap/Envelope.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/XmlText.h"

namespace localservice {

namespace {

QByteArray element(const QByteArray& name, const QByteArray& attributes, const QByteArray& text)
{
    return '<' + name + attributes + '>' + text + "</" + name + '>';
}

// Reads up to the next element start or end; false at the end of the document or on an error.
bool nextTag(QXmlStreamReader& xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement: return true;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
            // A SOAP message carries neither.
            xml.raiseError(QStringLiteral("a SOAP message carries no document type and no processing instruction"));
            return false;
        default: break;
        }
    }
    return false;
}

// All text inside the element the reader stands on, its descendants'
// included, leaving the reader on the element's end.
QString elementText(QXmlStreamReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: text += xml.text(); break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
            xml.raiseError(QStringLiteral("a SOAP message carries no document type and no processing instruction"));
            return text;
        default: break;
        }
    }
    return text;
}

// Skips the element the reader stands on, leaving the reader on its end.
void skipElement(QXmlStreamReader& xml) { elementText(xml); }

}  // namespace

bool readRequest(const Service& service, QByteArray&& envelope, SoapRequest& out, QString& reason)
{
    QByteArray bytes = std::move(envelope);
    if (bytes.size() > kMaxRequestBytes) {
        reason = QStringLiteral("the request is larger than %1 bytes").arg(kMaxRequestBytes);
        return false;
    }
    // A conforming reader, so that a request another SOAP stack would refuse
    // is refused here too. It reads without recursion, however deep the
    // nesting, and through a device, which it decodes a little at a time
    // instead of the whole document at once.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    const QLatin1String envelopeNs(Soap::kEnvelopeNs);
    QString method;
    QString methodNs;
    QHash<QString, QString> values;  // the first element of each name inside the call
    bool envelopeSeen = false, bodySeen = false, callSeen = false;

    if (nextTag(xml) && xml.isStartElement() && xml.namespaceUri() == envelopeNs && xml.name() == u"Envelope") {
        envelopeSeen = true;
        // The envelope's children: a header (passed over) and the body.
        while (nextTag(xml) && xml.isStartElement()) {
            if (bodySeen || xml.namespaceUri() != envelopeNs || xml.name() != u"Body") {
                skipElement(xml);
                continue;
            }
            bodySeen = true;
            while (nextTag(xml) && xml.isStartElement()) {
                if (callSeen) {
                    skipElement(xml);
                    continue;
                }
                callSeen = true;
                method = xml.name().toString();
                methodNs = xml.namespaceUri().toString();
                while (nextTag(xml) && xml.isStartElement()) {
                    const bool inServiceNs = xml.namespaceUri() == kServiceNamespace;
                    const QString name = xml.name().toString();
                    const QString text = elementText(xml);
                    if (inServiceNs && !values.contains(name))
                        values.insert(name, text);
                }
            }
        }
    }
    // Read on to the end: a document that goes wrong after the call is not well-formed either.
    while (!xml.hasError() && nextTag(xml)) {
    }
    if (xml.hasError()) {
        reason = QStringLiteral("the request is not well-formed XML (line %1, column %2: %3)")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString());
        return false;
    }
    // The texts are out: the document and the reader's buffers go before
    // the arguments are made.
    xml.clear();
    device.close();
    bytes = QByteArray();
    if (!envelopeSeen || !bodySeen) {
        reason = QStringLiteral("the request is not a SOAP envelope");
        return false;
    }
    out.method = method;
    const Method* found = findMethod(service, method);
    if (!callSeen || methodNs != kServiceNamespace || !found) {
        reason = QStringLiteral("%1 has no method %2").arg(service.name, method);
        return false;
    }
    out.args.clear();
    for (const Param& p : found->params) {
        const QString value = values.take(p.name);
        if (p.bytes)
            out.args.append(QByteArray::fromBase64(value.toLatin1()));
        else
            out.args.append(value);
    }
    return true;
}

QByteArray answerEnvelope(const QString& method, const QString& result)
{
    const QByteArray name = method.toUtf8();
    return Soap::envelopeStart()
        + element(name + "Response", " xmlns=\"" + Soap::escapeAttribute(kServiceNamespace) + '"',
                  element(name + "Result", {}, Soap::escapeText(result)))
        + Soap::kEnvelopeEnd;
}

QByteArray faultEnvelope(const QString& faultString)
{
    return Soap::envelopeStart()
        + element("soap:Fault", {}, element("faultcode", {}, "soap:Server") + element("faultstring", {}, Soap::escapeText(faultString)))
        + Soap::kEnvelopeEnd;
}

}  // namespace localservice
