#include "platform/soap/Wsdl.h"

#include "platform/soap/SoapLimits.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/XmlText.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Soap {

namespace {

QString attr(pugi::xml_node n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

// The part of a qualified name after its prefix, in place.
std::string_view localPart(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

struct SchemaElement {
    pugi::xml_node node;
    const char* namespaceUri = "";
    bool qualified = true;
};

// Every named part of the description, found by name in one walk over it, so
// that reading each operation costs lookups instead of scans. The keys point
// into the parsed document, which outlives the index.
struct Index {
    using Nodes = std::unordered_map<std::string_view, pugi::xml_node>;
    std::unordered_map<std::string_view, SchemaElement> elements;
    Nodes messages, portTypes, bindings;
    std::vector<pugi::xml_node> services;

    explicit Index(pugi::xml_node definitions)
    {
        auto add = [](Nodes& nodes, pugi::xml_node n) { nodes.emplace(n.attribute("name").value(), n); };
        for (pugi::xml_node c = definitions.first_child(); c; c = c.next_sibling()) {
            if (isElement(c, kWsdlNs, "message"))
                add(messages, c);
            else if (isElement(c, kWsdlNs, "portType"))
                add(portTypes, c);
            else if (isElement(c, kWsdlNs, "binding"))
                add(bindings, c);
            else if (isElement(c, kWsdlNs, "service"))
                services.push_back(c);
            else if (isElement(c, kWsdlNs, "types"))
                addSchemas(c);
        }
    }

    void addSchemas(pugi::xml_node types)
    {
        for (pugi::xml_node schema = types.first_child(); schema; schema = schema.next_sibling()) {
            if (!isElement(schema, kSchemaNs, "schema"))
                continue;
            const SchemaElement info{{}, schema.attribute("targetNamespace").value(),
                                     std::strcmp(schema.attribute("elementFormDefault").value(), "qualified") == 0};
            for (pugi::xml_node e = schema.first_child(); e; e = e.next_sibling()) {
                if (!isElement(e, kSchemaNs, "element"))
                    continue;
                SchemaElement element = info;
                element.node = e;
                elements.emplace(e.attribute("name").value(), element);  // the first declaration counts
            }
        }
    }

    static pugi::xml_node find(const Nodes& nodes, std::string_view name)
    {
        const auto it = nodes.find(name);
        return it == nodes.end() ? pugi::xml_node() : it->second;
    }
};

// The sequence of an element's inline complex type (missing for a type without parameters).
pugi::xml_node sequenceOf(pugi::xml_node element)
{
    pugi::xml_node type = child(element, kSchemaNs, "complexType");
    return child(type, kSchemaNs, "sequence");
}

bool readOperation(const Index& index, const Index::Nodes& abstractOps, pugi::xml_node bindingOp, Operation& op,
                   QString& reason)
{
    op.name = attr(bindingOp, "name");
    op.soapAction = attr(child(bindingOp, kWsdlSoapNs, "operation"), "soapAction");
    pugi::xml_node abstractOp = Index::find(abstractOps, bindingOp.attribute("name").value());
    pugi::xml_node message =
        Index::find(index.messages, localPart(child(abstractOp, kWsdlNs, "input").attribute("message").value()));
    pugi::xml_node part = child(message, kWsdlNs, "part");
    if (!part.attribute("element")) {
        reason = QStringLiteral("operation %1 is not document/literal").arg(op.name);
        return false;
    }
    const std::string_view elementName = localPart(part.attribute("element").value());
    op.requestElement = QString::fromUtf8(elementName.data(), qsizetype(elementName.size()));
    const auto element = index.elements.find(elementName);
    if (element == index.elements.end()) {
        reason = QStringLiteral("the request element of %1 is not declared").arg(op.name);
        return false;
    }
    if (!isXmlName(op.requestElement)) {
        reason = QStringLiteral("the request element of %1 has a name that XML cannot carry").arg(op.name);
        return false;
    }
    op.namespaceUri = QString::fromUtf8(element->second.namespaceUri);
    op.qualifiedParameters = element->second.qualified;
    for (pugi::xml_node p = sequenceOf(element->second.node).first_child(); p; p = p.next_sibling()) {
        if (!isElement(p, kSchemaNs, "element"))
            continue;
        Parameter parameter{attr(p, "name"), localPart(p.attribute("type").value()) == "base64Binary"};
        if (!isXmlName(parameter.name)) {
            reason = QStringLiteral("a parameter of %1 has a name that XML cannot carry").arg(op.name);
            return false;
        }
        op.parameters.append(std::move(parameter));
    }
    return true;
}

}  // namespace

bool parseWsdl(const QByteArray& xml, Description& out, QString& reason)
{
    if (xml.size() > kMaxDocumentBytes) {
        reason = QStringLiteral("the description is larger than %1 bytes").arg(kMaxDocumentBytes);
        return false;
    }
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
    Description d;
    d.targetNamespace = attr(definitions, "targetNamespace");
    const Index index(definitions);

    // The first port with a SOAP 1.1 address; its binding names the operations.
    pugi::xml_node binding;
    for (pugi::xml_node service : index.services) {
        for (pugi::xml_node port = service.first_child(); port; port = port.next_sibling()) {
            pugi::xml_node address = child(port, kWsdlSoapNs, "address");
            if (!isElement(port, kWsdlNs, "port") || !address)
                continue;
            binding = Index::find(index.bindings, localPart(port.attribute("binding").value()));
            if (binding) {
                d.endpoint = attr(address, "location");
                break;
            }
        }
        if (binding)
            break;
    }
    if (!binding || d.endpoint.isEmpty()) {
        reason = QStringLiteral("no SOAP 1.1 port in the description");
        return false;
    }
    pugi::xml_node portType = Index::find(index.portTypes, localPart(binding.attribute("type").value()));
    Index::Nodes abstractOps;
    for (pugi::xml_node op = portType.first_child(); op; op = op.next_sibling())
        if (isElement(op, kWsdlNs, "operation"))
            abstractOps.emplace(op.attribute("name").value(), op);
    for (pugi::xml_node op = binding.first_child(); op; op = op.next_sibling()) {
        if (!isElement(op, kWsdlNs, "operation"))
            continue;
        Operation operation;
        if (!readOperation(index, abstractOps, op, operation, reason))
            return false;
        d.operations.insert(operation.name, operation);
    }
    out = std::move(d);
    return true;
}

}  // namespace Soap
