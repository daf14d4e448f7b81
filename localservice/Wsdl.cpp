/*
 * Builds a WSDL 1.1 document as a pugixml tree and returns it as UTF-8 bytes. The tree is filled
 * in the order types, messages, port type, binding, service, and each section refers to earlier
 * ones by "tns:" names, so the name suffixes must agree across the loops. The small helpers append
 * nodes to the tree they are handed and keep no state of their own.
 */
#include "localservice/Wsdl.h"

#include "platform/soap/SoapNames.h"

#include <pugixml.hpp>

#include <sstream>

namespace localservice {

namespace {

QByteArray u8(const QString& s) { return s.toUtf8(); }

void setAttr(pugi::xml_node n, const char* name, const QString& value)
{
    // pugixml copies the value into the tree, so the temporary UTF-8 array need only live to the
    // end of this statement.
    n.append_attribute(name) = u8(value).constData();
}

// Returns the inner sequence, not the element, so that the caller can append the parameters
// straight into it.
pugi::xml_node schemaElement(pugi::xml_node schema, const QString& name)
{
    pugi::xml_node e = schema.append_child("s:element");
    setAttr(e, "name", name);
    return e.append_child("s:complexType").append_child("s:sequence");
}

void declare(pugi::xml_node sequence, const QString& name, bool bytes)
{
    pugi::xml_node p = sequence.append_child("s:element");
    // With a minimum of 0, a message that leaves this element out still fits the schema.
    p.append_attribute("minOccurs") = "0";
    p.append_attribute("maxOccurs") = "1";
    setAttr(p, "name", name);
    p.append_attribute("type") = bytes ? "s:base64Binary" : "s:string";
}

void message(pugi::xml_node defs, const QString& name, const QString& element)
{
    pugi::xml_node m = defs.append_child("wsdl:message");
    setAttr(m, "name", name);
    pugi::xml_node part = m.append_child("wsdl:part");
    part.append_attribute("name") = "parameters";
    // The part names a schema element rather than a type, as document/literal needs; that element
    // must be declared in the schema under the same name.
    setAttr(part, "element", QStringLiteral("tns:") + element);
}

}  // namespace

QByteArray serviceDescription(const Service& service, const QString& endpoint)
{
    pugi::xml_document doc;
    pugi::xml_node defs = doc.append_child("wsdl:definitions");
    // pugixml treats prefixes as plain text, so the ones declared here must match those spelled
    // out in every node name and type value below.
    defs.append_attribute("xmlns:wsdl") = Soap::kWsdlNs;
    defs.append_attribute("xmlns:soap") = Soap::kWsdlSoapNs;
    defs.append_attribute("xmlns:s") = Soap::kSchemaNs;
    setAttr(defs, "xmlns:tns", kServiceNamespace);
    setAttr(defs, "targetNamespace", kServiceNamespace);

    pugi::xml_node schema = defs.append_child("wsdl:types").append_child("s:schema");
    // Qualified puts the parameter elements, not just the outer ones, in the service namespace.
    schema.append_attribute("elementFormDefault") = "qualified";
    setAttr(schema, "targetNamespace", kServiceNamespace);
    for (const Method& m : service.methods) {
        // For a method Echo this yields the elements Echo and EchoResponse, the latter holding
        // EchoResult. A method without parameters gets an empty sequence.
        pugi::xml_node in = schemaElement(schema, m.name);
        for (const Param& p : m.params)
            declare(in, p.name, p.bytes);
        declare(schemaElement(schema, m.name + QStringLiteral("Response")), m.name + QStringLiteral("Result"), false);
    }
    for (const Method& m : service.methods) {
        message(defs, m.name + QStringLiteral("SoapIn"), m.name);
        message(defs, m.name + QStringLiteral("SoapOut"), m.name + QStringLiteral("Response"));
    }

    const QString portName = service.name + QStringLiteral("Soap");
    pugi::xml_node portType = defs.append_child("wsdl:portType");
    setAttr(portType, "name", portName);
    for (const Method& m : service.methods) {
        pugi::xml_node op = portType.append_child("wsdl:operation");
        setAttr(op, "name", m.name);
        // Must repeat the message names made above, such as tns:EchoSoapIn.
        setAttr(op.append_child("wsdl:input"), "message", QStringLiteral("tns:") + m.name + QStringLiteral("SoapIn"));
        setAttr(op.append_child("wsdl:output"), "message", QStringLiteral("tns:") + m.name + QStringLiteral("SoapOut"));
    }

    pugi::xml_node binding = defs.append_child("wsdl:binding");
    setAttr(binding, "name", portName);
    setAttr(binding, "type", QStringLiteral("tns:") + portName);
    pugi::xml_node soapBinding = binding.append_child("soap:binding");
    soapBinding.append_attribute("transport") = Soap::kHttpTransport;
    soapBinding.append_attribute("style") = "document";
    for (const Method& m : service.methods) {
        // Operations are matched to those of the port type by name.
        pugi::xml_node op = binding.append_child("wsdl:operation");
        setAttr(op, "name", m.name);
        pugi::xml_node soapOp = op.append_child("soap:operation");
        setAttr(soapOp, "soapAction", soapAction(m.name));
        soapOp.append_attribute("style") = "document";
        op.append_child("wsdl:input").append_child("soap:body").append_attribute("use") = "literal";
        op.append_child("wsdl:output").append_child("soap:body").append_attribute("use") = "literal";
    }

    pugi::xml_node svc = defs.append_child("wsdl:service");
    setAttr(svc, "name", service.name);
    pugi::xml_node port = svc.append_child("wsdl:port");
    setAttr(port, "name", portName);
    setAttr(port, "binding", QStringLiteral("tns:") + portName);
    setAttr(port.append_child("soap:address"), "location", endpoint);

    std::ostringstream out;
    // Writes an XML declaration too, since the tree has none of its own, and escapes markup
    // characters in values.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

}  // namespace localservice
