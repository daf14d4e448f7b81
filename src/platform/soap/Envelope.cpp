#include "platform/soap/Envelope.h"

#include "platform/soap/SoapNames.h"

#include <sstream>

namespace Soap {

namespace {

QByteArray argumentText(const Parameter& p, const QVariant& v)
{
    if (p.bytes) {
        const QByteArray raw = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        return raw.toBase64();
    }
    return v.toString().toUtf8();
}

}  // namespace

bool buildRequest(const Operation& op, const QList<QVariant>& args, QByteArray& envelope, QString& reason)
{
    if (args.size() > op.parameters.size()) {
        reason = QStringLiteral("%1 takes %2 arguments, %3 given").arg(op.name).arg(op.parameters.size()).arg(args.size());
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node env = doc.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = kEnvelopeNs;
    env.append_attribute("xmlns:xsi") = kSchemaInstanceNs;
    env.append_attribute("xmlns:xsd") = kSchemaNs;
    pugi::xml_node call = env.append_child("soap:Body").append_child(op.requestElement.toUtf8().constData());
    call.append_attribute("xmlns") = op.namespaceUri.toUtf8().constData();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Parameter& p = op.parameters.at(i);
        pugi::xml_node arg = call.append_child(p.name.toUtf8().constData());
        if (!op.qualifiedParameters)
            arg.append_attribute("xmlns") = "";
        arg.text().set(argumentText(p, args.at(i)).constData());
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    envelope = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + QByteArray::fromStdString(out.str());
    return true;
}

Answer readAnswer(const QByteArray& body)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(body.constData(), size_t(body.size()), kParseFlags))
        return {Answer::Kind::Unreadable, QStringLiteral("the answer is not XML")};
    pugi::xml_node env = doc.document_element();
    pugi::xml_node soapBody = child(env, kEnvelopeNs, "Body");
    if (!isElement(env, kEnvelopeNs, "Envelope") || !soapBody)
        return {Answer::Kind::Unreadable, QStringLiteral("the answer is not a SOAP envelope")};
    pugi::xml_node response = soapBody.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!response)
        return {Answer::Kind::Unreadable, QStringLiteral("the answer's body is empty")};
    if (isElement(response, kEnvelopeNs, "Fault")) {
        // faultstring is unqualified in SOAP 1.1.
        QString text = textOf(response.child("faultstring")).trimmed();
        if (text.isEmpty())
            text = textOf(response).trimmed();
        return {Answer::Kind::Fault, text};
    }
    pugi::xml_node result = response.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    return {Answer::Kind::Result, result ? textOf(result) : QString()};
}

}  // namespace Soap
