#include "localservice/SoapMessages.h"

#include "platform/soap/SoapNames.h"

#include <pugixml.hpp>

#include <sstream>

namespace localservice {

namespace {

QByteArray save(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + QByteArray::fromStdString(out.str());
}

pugi::xml_node envelopeBody(pugi::xml_document& doc)
{
    pugi::xml_node env = doc.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = Soap::kEnvelopeNs;
    env.append_attribute("xmlns:xsi") = Soap::kSchemaInstanceNs;
    env.append_attribute("xmlns:xsd") = Soap::kSchemaNs;
    return env.append_child("soap:Body");
}

}  // namespace

bool readRequest(const Service& service, const QByteArray& envelope, SoapRequest& out, QString& reason)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(envelope.constData(), size_t(envelope.size()), Soap::kParseFlags)) {
        reason = QStringLiteral("the request is not XML");
        return false;
    }
    pugi::xml_node env = doc.document_element();
    pugi::xml_node body = Soap::child(env, Soap::kEnvelopeNs, "Body");
    if (!Soap::isElement(env, Soap::kEnvelopeNs, "Envelope") || !body) {
        reason = QStringLiteral("the request is not a SOAP envelope");
        return false;
    }
    pugi::xml_node call = body.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    out.method = Soap::localName(call.name());
    const Method* method = findMethod(service, out.method);
    if (!call || !method) {
        reason = QStringLiteral("%1 has no method %2").arg(service.name, out.method);
        return false;
    }
    out.args.clear();
    for (const Param& p : method->params) {
        QString value;
        for (pugi::xml_node a = call.first_child(); a; a = a.next_sibling()) {
            if (a.type() == pugi::node_element && Soap::localName(a.name()) == p.name) {
                value = Soap::textOf(a);
                break;
            }
        }
        if (p.bytes)
            out.args.append(QByteArray::fromBase64(value.toLatin1()));
        else
            out.args.append(value);
    }
    return true;
}

QByteArray answerEnvelope(const QString& method, const QString& result)
{
    pugi::xml_document doc;
    pugi::xml_node response = envelopeBody(doc).append_child((method + QStringLiteral("Response")).toUtf8().constData());
    response.append_attribute("xmlns") = kServiceNamespace.toUtf8().constData();
    response.append_child((method + QStringLiteral("Result")).toUtf8().constData())
        .text()
        .set(result.toUtf8().constData());
    return save(doc);
}

QByteArray faultEnvelope(const QString& faultString)
{
    pugi::xml_document doc;
    pugi::xml_node fault = envelopeBody(doc).append_child("soap:Fault");
    fault.append_child("faultcode").text().set("soap:Server");
    fault.append_child("faultstring").text().set(faultString.toUtf8().constData());
    return save(doc);
}

}  // namespace localservice
