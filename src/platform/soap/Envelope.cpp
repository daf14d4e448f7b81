#include "platform/soap/Envelope.h"

#include <algorithm>

#include "platform/soap/SoapLimits.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/XmlText.h"

namespace Soap {

namespace {

void appendArgument(const Parameter& p, const QVariant& v, QByteArray& out)
{
    if (p.bytes) {
        const QByteArray raw = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        out += raw.toBase64();
        return;
    }
    // A site's worth of text is escaped straight into the envelope.
    appendEscapedText(v.toString(), out);
}

// The text inside the element with references expanded; false when it holds
// one that stands for nothing XML can carry.
bool decodedTextOf(pugi::xml_node node, QString& out)
{
    QByteArray utf8;
    bool ok = true;
    forEachText(node, [&](pugi::xml_node n) {
        if (!ok)
            return;
        const std::string_view raw = n.value();
        // The decoded text is never longer: room at once for a site's worth,
        // and growing by doubling however many pieces there are.
        if (const qsizetype need = utf8.size() + qsizetype(raw.size()); need > utf8.capacity())
            utf8.reserve(std::max(need, 2 * utf8.capacity()));
        if (n.type() == pugi::node_cdata)
            utf8.append(raw.data(), qsizetype(raw.size()));
        else
            ok = appendDecoded(raw, utf8);
    });
    return ok && xmlTextFromUtf8(utf8, out);
}

}  // namespace

QByteArray envelopeStart()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<soap:Envelope xmlns:soap=\"" + kEnvelopeNs
        + "\" xmlns:xsi=\"" + kSchemaInstanceNs + "\" xmlns:xsd=\"" + kSchemaNs + "\"><soap:Body>";
}

bool buildRequest(const Operation& op, const QList<QVariant>& args, QByteArray& envelope, QString& reason)
{
    if (args.size() > op.parameters.size()) {
        reason = QStringLiteral("%1 takes %2 arguments, %3 given").arg(op.name).arg(op.parameters.size()).arg(args.size());
        return false;
    }
    if (!isXmlName(op.requestElement)) {
        reason = QStringLiteral("the request element of %1 has no usable name").arg(op.name);
        return false;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!isXmlName(op.parameters.at(i).name)) {
            reason = QStringLiteral("parameter %1 of %2 has no usable name").arg(i + 1).arg(op.name);
            return false;
        }
    }
    const QByteArray element = op.requestElement.toUtf8();
    QByteArray out = envelopeStart();
    // Room for the texts as most are written (one byte a character), so that
    // the envelope is not moved as it grows.
    qsizetype room = out.size() + 64 * 1024;
    for (qsizetype i = 0; i < args.size(); ++i)
        room += 2 * op.parameters.at(i).name.size() + 16 +
                (args.at(i).typeId() == QMetaType::QString ? args.at(i).toString().size() * 9 / 8 : 0);
    out.reserve(room);
    out += '<' + element + " xmlns=\"" + escapeAttribute(op.namespaceUri) + "\">";
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Parameter& p = op.parameters.at(i);
        const QByteArray name = p.name.toUtf8();
        out += '<' + name + (op.qualifiedParameters ? ">" : " xmlns=\"\">");
        appendArgument(p, args.at(i), out);
        out += "</" + name + '>';
    }
    out += "</" + element + '>' + kEnvelopeEnd;
    envelope = std::move(out);
    return true;
}

Answer readAnswer(const QByteArray& body)
{
    if (body.size() > kMaxDocumentBytes)
        return {Answer::Kind::Unreadable,
                QStringLiteral("the answer is larger than %1 bytes").arg(kMaxDocumentBytes)};
    // References are expanded here rather than by the parser, which would cut
    // a text at "&#0;" and pass other references it does not know.
    pugi::xml_document doc;
    if (!doc.load_buffer(body.constData(), size_t(body.size()), kParseFlags & ~pugi::parse_escapes))
        return {Answer::Kind::Unreadable, QStringLiteral("the answer is not XML")};
    pugi::xml_node env = doc.document_element();
    pugi::xml_node soapBody = child(env, kEnvelopeNs, "Body");
    if (!isElement(env, kEnvelopeNs, "Envelope") || !soapBody)
        return {Answer::Kind::Unreadable, QStringLiteral("the answer is not a SOAP envelope")};
    pugi::xml_node response = soapBody.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!response)
        return {Answer::Kind::Unreadable, QStringLiteral("the answer's body is empty")};
    const QString badText = QStringLiteral("the answer holds a character that XML cannot carry");
    if (isElement(response, kEnvelopeNs, "Fault")) {
        // faultstring is unqualified in SOAP 1.1.
        QString text;
        if (!decodedTextOf(response.child("faultstring"), text))
            return {Answer::Kind::Unreadable, badText};
        text = text.trimmed();
        if (text.isEmpty()) {
            if (!decodedTextOf(response, text))
                return {Answer::Kind::Unreadable, badText};
            text = text.trimmed();
        }
        return {Answer::Kind::Fault, text};
    }
    pugi::xml_node result = response.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    QString text;
    if (result && !decodedTextOf(result, text))
        return {Answer::Kind::Unreadable, badText};
    return {Answer::Kind::Result, text};
}

}  // namespace Soap
