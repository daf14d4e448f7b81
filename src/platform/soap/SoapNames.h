#pragma once
// The namespaces of SOAP 1.1 and WSDL 1.1, shared by the client and the
// stand-in service, and the small XML helpers both ends read documents with.
#include <QString>

#include <pugixml.hpp>

namespace Soap {

inline constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kWsdlNs = "http://schemas.xmlsoap.org/wsdl/";
inline constexpr const char* kWsdlSoapNs = "http://schemas.xmlsoap.org/wsdl/soap/";
inline constexpr const char* kSchemaNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kSchemaInstanceNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kHttpTransport = "http://schemas.xmlsoap.org/soap/http";

// Parse flags that keep carriage returns: the program's texts break lines with CR alone.
inline constexpr unsigned kParseFlags = pugi::parse_default & ~pugi::parse_eol;

// The part of a qualified name after its prefix ("s:string" -> "string").
QString localName(const char* qualifiedName);
// The prefix of a qualified name, empty when it has none.
QString prefixOf(const char* qualifiedName);
// The namespace a prefix stands for at this node (the default namespace for "").
QString namespaceOf(pugi::xml_node node, const QString& prefix);
// True when the element has this namespace and local name.
bool isElement(pugi::xml_node node, const char* ns, const char* local);
// The first child element with this namespace and local name.
pugi::xml_node child(pugi::xml_node node, const char* ns, const char* local);
// Calls fn(node) for every text and CDATA node inside the element, its
// descendants' included, in document order. Walks without recursion, so that
// a deeply nested document cannot exhaust the stack.
template <class Fn>
void forEachText(pugi::xml_node node, Fn&& fn)
{
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            fn(n);
        if (pugi::xml_node down = n.first_child()) {
            n = down;
            continue;
        }
        while (n != node && !n.next_sibling())
            n = n.parent();
        if (n == node)
            break;
        n = n.next_sibling();
    }
}
// All text inside the element, its descendants' included.
QString textOf(pugi::xml_node node);

}  // namespace Soap
