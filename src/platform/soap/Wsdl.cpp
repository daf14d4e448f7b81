#include "platform/soap/Wsdl.h"

#include "platform/soap/SoapNames.h"

namespace Soap {

namespace {

QString attr(pugi::xml_node n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

// The child element of `parent` with this namespace, local name and "name" attribute.
pugi::xml_node named(pugi::xml_node parent, const char* ns, const char* local, const QString& name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isElement(c, ns, local) && attr(c, "name") == name)
            return c;
    return {};
}

struct SchemaElement {
    pugi::xml_node node;
    QString namespaceUri;
    bool qualified = true;
};

SchemaElement findSchemaElement(pugi::xml_node definitions, const QString& name)
{
    pugi::xml_node types = child(definitions, kWsdlNs, "types");
    for (pugi::xml_node schema = types.first_child(); schema; schema = schema.next_sibling()) {
        if (!isElement(schema, kSchemaNs, "schema"))
            continue;
        if (pugi::xml_node e = named(schema, kSchemaNs, "element", name))
            return {e, attr(schema, "targetNamespace"), attr(schema, "elementFormDefault") == QLatin1String("qualified")};
    }
    return {};
}

// The sequence of an element's inline complex type (missing for a type without parameters).
pugi::xml_node sequenceOf(pugi::xml_node element)
{
    pugi::xml_node type = child(element, kSchemaNs, "complexType");
    return child(type, kSchemaNs, "sequence");
}

bool readOperation(pugi::xml_node definitions, pugi::xml_node portType, pugi::xml_node bindingOp,
                   Operation& op, QString& reason)
{
    op.name = attr(bindingOp, "name");
    op.soapAction = attr(child(bindingOp, kWsdlSoapNs, "operation"), "soapAction");
    pugi::xml_node abstractOp = named(portType, kWsdlNs, "operation", op.name);
    const QString inputMessage = localName(child(abstractOp, kWsdlNs, "input").attribute("message").value());
    pugi::xml_node message = named(definitions, kWsdlNs, "message", inputMessage);
    pugi::xml_node part = child(message, kWsdlNs, "part");
    if (!part.attribute("element")) {
        reason = QStringLiteral("operation %1 is not document/literal").arg(op.name);
        return false;
    }
    op.requestElement = localName(part.attribute("element").value());
    const SchemaElement element = findSchemaElement(definitions, op.requestElement);
    if (!element.node) {
        reason = QStringLiteral("the request element of %1 is not declared").arg(op.name);
        return false;
    }
    op.namespaceUri = element.namespaceUri;
    op.qualifiedParameters = element.qualified;
    for (pugi::xml_node p = sequenceOf(element.node).first_child(); p; p = p.next_sibling()) {
        if (!isElement(p, kSchemaNs, "element"))
            continue;
        op.parameters.append({attr(p, "name"), localName(p.attribute("type").value()) == QLatin1String("base64Binary")});
    }
    return true;
}

}  // namespace

bool parseWsdl(const QByteArray& xml, Description& out, QString& reason)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()), kParseFlags);
    if (!parsed) {
        reason = QStringLiteral("not an XML document (%1)").arg(QString::fromUtf8(parsed.description()));
        return false;
    }
    pugi::xml_node definitions = doc.document_element();
    if (!isElement(definitions, kWsdlNs, "definitions")) {
        reason = QStringLiteral("not a service description");
        return false;
    }
    out = Description{};
    out.targetNamespace = attr(definitions, "targetNamespace");

    // The first port with a SOAP 1.1 address; its binding names the operations.
    pugi::xml_node binding;
    for (pugi::xml_node service = definitions.first_child(); service && !binding; service = service.next_sibling()) {
        if (!isElement(service, kWsdlNs, "service"))
            continue;
        for (pugi::xml_node port = service.first_child(); port; port = port.next_sibling()) {
            pugi::xml_node address = child(port, kWsdlSoapNs, "address");
            if (!isElement(port, kWsdlNs, "port") || !address)
                continue;
            binding = named(definitions, kWsdlNs, "binding", localName(port.attribute("binding").value()));
            if (binding) {
                out.endpoint = attr(address, "location");
                break;
            }
        }
    }
    if (!binding || out.endpoint.isEmpty()) {
        reason = QStringLiteral("no SOAP 1.1 port in the description");
        return false;
    }
    pugi::xml_node portType = named(definitions, kWsdlNs, "portType", localName(binding.attribute("type").value()));
    for (pugi::xml_node op = binding.first_child(); op; op = op.next_sibling()) {
        if (!isElement(op, kWsdlNs, "operation"))
            continue;
        Operation operation;
        if (!readOperation(definitions, portType, op, operation, reason))
            return false;
        out.operations.insert(operation.name, operation);
    }
    return true;
}

}  // namespace Soap
