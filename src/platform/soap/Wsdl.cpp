#include "platform/soap/Wsdl.h"

#include "platform/soap/SoapLimits.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/XmlText.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Soap {

namespace {

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The part of a qualified name after its prefix, in place.
std::string_view localPart(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

// True when the attribute declares a namespace; its prefix ("" for the default) in `prefix`.
bool declaration(const char* attribute, std::string_view& prefix)
{
    if (attribute[0] != 'x' || attribute[1] != 'm' || attribute[2] != 'l' || attribute[3] != 'n' || attribute[4] != 's')
        return false;
    if (attribute[5] == '\0')
        prefix = {};
    else if (attribute[5] == ':')
        prefix = attribute + 6;
    else
        return false;
    return true;
}

inline bool same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool same(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// One element as the reader sees it, from a single pass over its attributes:
// its local name and prefix, the namespaces it declares and the values of the
// attributes the reader asked for. It is the scope its children resolve their
// prefixes in, so that a prefix is never looked up by walking up the document
// and through every ancestor's attributes again for each element.
class Element {
    struct Declaration {
        std::string_view prefix;
        const char* uri = nullptr;
        mutable const char* knownAs = nullptr;  // the namespace constant the uri was found equal to
    };

public:
    Element(const Element* outer, pugi::xml_node node, std::initializer_list<const char*> wanted = {})
        : m_outer(outer), m_node(node)
    {
        if (node.type() != pugi::node_element)
            return;
        m_element = true;
        const char* name = node.name();
        m_local = name;
        for (const char* c = name; *c; ++c) {
            if (*c == ':') {
                m_prefix = std::string_view(name, size_t(c - name));
                m_local = c + 1;
                break;
            }
        }
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const char* attribute = a.name();
            std::string_view prefix;
            if (declaration(attribute, prefix)) {
                m_declarations.push_back({prefix, a.value(), nullptr});  // rare below the root
                continue;
            }
            size_t k = 0;
            for (const char* w : wanted) {
                if (k < m_values.size() && same(attribute, w)) {
                    m_values[k] = a.value();
                    break;
                }
                ++k;
            }
        }
    }

    explicit operator bool() const { return m_element; }
    pugi::xml_node node() const { return m_node; }
    // The value of the k-th attribute asked for, "" when the element has none.
    const char* value(size_t k) const { return m_values[k]; }
    bool has(size_t k) const { return m_values[k] != kAbsent; }

    // True when the element has this namespace and local name.
    bool is(const char* ns, const char* local) const
    {
        if (!m_element || !same(m_local, local))
            return false;
        const Declaration* d = resolve(m_prefix);
        if (!d)
            return *ns == '\0';
        // A declaration is asked about the same few namespaces again and
        // again: compare its text once and remember which one it is.
        if (d->knownAs == ns)
            return true;
        if (!same(d->uri, ns))
            return false;
        d->knownAs = ns;
        return true;
    }

    // The first child element with this namespace and local name (false when none).
    Element child(const char* ns, const char* local, std::initializer_list<const char*> wanted = {}) const
    {
        for (pugi::xml_node c = m_node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            Element e(this, c, wanted);
            if (e.is(ns, local))
                return e;
        }
        return Element(this, pugi::xml_node());
    }

private:
    static inline const char* const kAbsent = "";

    const Declaration* resolve(std::string_view prefix) const
    {
        for (const Element* s = this; s; s = s->m_outer)
            for (const Declaration& d : s->m_declarations)
                if (same(d.prefix, prefix))
                    return &d;
        return nullptr;
    }

    const Element* m_outer;
    pugi::xml_node m_node;
    bool m_element = false;
    const char* m_local = "";
    std::string_view m_prefix;
    std::array<const char*, 3> m_values{kAbsent, kAbsent, kAbsent};
    std::vector<Declaration> m_declarations;
};

// The named parts of one kind (messages, port-type operations, schema
// elements, bindings), in document order, gathered by their local name alone:
// a part's name is read and its namespace checked only when a lookup comes to
// it. Descriptions mostly declare each kind in the order of the operations, so
// a lookup first tries just past the last part found; the first miss scans the
// parts once, and a second miss indexes them all by name.
class Named {
public:
    Named(const char* ns, const char* local) : m_ns(ns), m_local(local) {}

    // A child of `scope`'s element whose local name is this kind's.
    void add(pugi::xml_node node, const Element* scope) { m_parts.push_back({node, scope, nullptr}); }
    size_t size() const { return m_parts.size(); }

    pugi::xml_node find(std::string_view name)
    {
        const size_t end = std::min(m_next + 4, m_parts.size());
        for (size_t i = m_next; i < end; ++i)
            if (matches(i, name))
                return found(i);
        if (m_misses++ == 0) {
            for (size_t i = 0; i < m_parts.size(); ++i)
                if (matches(i, name))
                    return found(i);
            return {};
        }
        if (m_byName.empty() && !m_parts.empty()) {
            m_byName.reserve(m_parts.size());
            for (size_t i = 0; i < m_parts.size(); ++i)
                m_byName.emplace(nameOf(i), i);  // the first declaration counts
        }
        const auto it = m_byName.find(name);
        if (it == m_byName.end())
            return {};
        if (kindOk(it->second))
            return found(it->second);
        for (size_t i = it->second + 1; i < m_parts.size(); ++i)  // an element of that name in another namespace
            if (matches(i, name))
                return found(i);
        return {};
    }

private:
    struct Part {
        pugi::xml_node node;
        const Element* scope;
        const char* name;  // read when first needed
    };

    std::string_view nameOf(size_t i)
    {
        Part& p = m_parts[i];
        if (!p.name)
            p.name = p.node.attribute("name").value();
        return p.name;
    }
    bool kindOk(size_t i) const { return Element(m_parts[i].scope, m_parts[i].node).is(m_ns, m_local); }
    bool matches(size_t i, std::string_view name) { return same(nameOf(i), name) && kindOk(i); }
    pugi::xml_node found(size_t i)
    {
        m_next = i + 1;
        return m_parts[i].node;
    }

    const char* m_ns;
    const char* m_local;
    std::vector<Part> m_parts;
    std::unordered_map<std::string_view, size_t> m_byName;
    size_t m_next = 0;
    int m_misses = 0;
};

// A schema and the scope its elements are read in.
struct Schema {
    std::unique_ptr<Element> schema;
    const char* targetNamespace = "";
    bool qualified = false;
};

// The parts of a description, each kind in document order.
struct Parts {
    Named messages{kWsdlNs, "message"}, portTypes{kWsdlNs, "portType"}, bindings{kWsdlNs, "binding"};
    Named elements{kSchemaNs, "element"};
    std::vector<pugi::xml_node> services;
    std::vector<Schema> schemas;
    std::vector<std::unique_ptr<Element>> types;  // the scopes the schemas lie in
};

// Texts that recur from operation to operation (the namespace, parameter
// names such as the member name) made into strings once.
class Strings {
public:
    const QString& get(const char* text)
    {
        for (const auto& [bytes, string] : m_kept)
            if (same(bytes, text))
                return string;
        if (m_kept.size() == 32)
            m_kept.erase(m_kept.begin());
        m_kept.emplace_back(text, QString::fromUtf8(text));
        return m_kept.back().second;
    }

private:
    std::vector<std::pair<const char*, QString>> m_kept;
};

// The local name of an element, in place.
const char* localOf(pugi::xml_node node)
{
    const char* name = node.name();
    for (const char* c = name; *c; ++c)
        if (*c == ':')
            return c + 1;
    return name;
}

void gatherParts(const Element& definitions, Parts& parts)
{
    for (pugi::xml_node c = definitions.node().first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char* local = localOf(c);
        if (same(local, "message")) {
            parts.messages.add(c, &definitions);
        } else if (same(local, "portType")) {
            parts.portTypes.add(c, &definitions);
        } else if (same(local, "binding")) {
            parts.bindings.add(c, &definitions);
        } else if (same(local, "service")) {
            if (Element(&definitions, c).is(kWsdlNs, "service"))
                parts.services.push_back(c);
        } else if (same(local, "types")) {
            if (!Element(&definitions, c).is(kWsdlNs, "types"))
                continue;
            parts.types.push_back(std::make_unique<Element>(&definitions, c));
            const Element* types = parts.types.back().get();
            for (pugi::xml_node schema = c.first_child(); schema; schema = schema.next_sibling()) {
                if (schema.type() != pugi::node_element)
                    continue;
                auto inSchema = std::make_unique<Element>(types, schema,
                                                          std::initializer_list<const char*>{"targetNamespace", "elementFormDefault"});
                if (!inSchema->is(kSchemaNs, "schema"))
                    continue;
                for (pugi::xml_node e = schema.first_child(); e; e = e.next_sibling())
                    if (e.type() == pugi::node_element && same(localOf(e), "element"))
                        parts.elements.add(e, inSchema.get());
                Schema s;
                s.targetNamespace = inSchema->value(0);
                s.qualified = same(inSchema->value(1), "qualified");
                s.schema = std::move(inSchema);
                parts.schemas.push_back(std::move(s));
            }
        }
    }
}

class OperationReader {
public:
    OperationReader(const Element& definitions, Parts& parts, pugi::xml_node portType)
        : m_definitions(definitions), m_parts(parts), m_inPortType(&definitions, portType)
    {
        for (pugi::xml_node op = portType.first_child(); op; op = op.next_sibling())
            if (op.type() == pugi::node_element && same(localOf(op), "operation"))
                m_abstractOps.add(op, &m_inPortType);
    }

    size_t expected() const { return m_abstractOps.size(); }

    // Reads the operation of this binding operation (an element with its "name" asked for).
    bool read(const Element& bindingOp, Operation& op, QString& reason)
    {
        const char* name = bindingOp.value(0);
        op.name = QString::fromUtf8(name);
        op.soapAction = QString::fromUtf8(bindingOp.child(kWsdlSoapNs, "operation", {"soapAction"}).value(0));
        // It travels quoted in a header line: a quote or a line break in it would end the line early.
        for (const QChar c : std::as_const(op.soapAction)) {
            if (c.unicode() < 0x20 || c == u'"' || c.unicode() == 0x7F) {
                reason = QStringLiteral("the SOAP action of %1 cannot be sent in a header").arg(op.name);
                return false;
            }
        }

        const Element abstractOp(&m_inPortType, m_abstractOps.find(name));
        const Element input = abstractOp.child(kWsdlNs, "input", {"message"});
        const Element message(&m_definitions, m_parts.messages.find(localPart(input.value(0))));
        const Element part = message.child(kWsdlNs, "part", {"element"});
        if (!part.has(0)) {
            reason = QStringLiteral("operation %1 is not document/literal").arg(op.name);
            return false;
        }
        const std::string_view elementName = localPart(part.value(0));
        op.requestElement = elementName == name ? op.name : toQString(elementName);
        pugi::xml_node elementNode = m_parts.elements.find(elementName);
        if (!elementNode) {
            reason = QStringLiteral("the request element of %1 is not declared").arg(op.name);
            return false;
        }
        if (!isXmlName(op.requestElement)) {
            reason = QStringLiteral("the request element of %1 has a name that XML cannot carry").arg(op.name);
            return false;
        }
        const Schema& schema = schemaOf(elementNode);
        op.namespaceUri = m_strings.get(schema.targetNamespace);
        op.qualifiedParameters = schema.qualified;

        // element > complexType > sequence > element*, each in the scope of the one above.
        const Element element(schema.schema.get(), elementNode);
        const Element type = element.child(kSchemaNs, "complexType");
        const Element sequence = type.child(kSchemaNs, "sequence");
        qsizetype count = 0;
        for (pugi::xml_node p = sequence.node().first_child(); p; p = p.next_sibling())
            ++count;
        op.parameters.reserve(count);
        for (pugi::xml_node p = sequence.node().first_child(); p; p = p.next_sibling()) {
            if (p.type() != pugi::node_element)
                continue;
            const Element parameter(&sequence, p, {"name", "type"});
            if (!parameter.is(kSchemaNs, "element"))
                continue;
            const QString& parameterName = m_strings.get(parameter.value(0));
            if (!isXmlName(parameterName)) {
                reason = QStringLiteral("a parameter of %1 has a name that XML cannot carry").arg(op.name);
                return false;
            }
            op.parameters.append({parameterName, localPart(parameter.value(1)) == "base64Binary"});
        }
        return true;
    }

private:
    const Schema& schemaOf(pugi::xml_node element)
    {
        const pugi::xml_node schema = element.parent();
        for (size_t n = 0; n < m_parts.schemas.size(); ++n) {
            const size_t i = (m_lastSchema + n) % m_parts.schemas.size();
            if (m_parts.schemas[i].schema->node() == schema)
                return m_parts.schemas[m_lastSchema = i];
        }
        return m_parts.schemas.front();  // every element found lies in a gathered schema
    }

    const Element& m_definitions;
    Parts& m_parts;
    const Element m_inPortType;
    Named m_abstractOps{kWsdlNs, "operation"};
    Strings m_strings;
    size_t m_lastSchema = 0;
};

}  // namespace

struct DescriptionDocument::Private {
    pugi::xml_document doc;
    std::unique_ptr<Element> top, definitions, binding;
    Parts parts;
    std::unique_ptr<OperationReader> reader;
    QString endpoint, targetNamespace;
};

DescriptionDocument::DescriptionDocument() = default;
DescriptionDocument::~DescriptionDocument() = default;

bool DescriptionDocument::load(const QByteArray& xml, QString& reason)
{
    d = std::make_unique<Private>();
    if (xml.size() > kMaxDocumentBytes) {
        reason = QStringLiteral("the description is larger than %1 bytes").arg(kMaxDocumentBytes);
        d.reset();
        return false;
    }
    const pugi::xml_parse_result parsed = d->doc.load_buffer(xml.constData(), size_t(xml.size()), kParseFlags);
    if (!parsed) {
        reason = QStringLiteral("not an XML document (%1)").arg(QString::fromUtf8(parsed.description()));
        d.reset();
        return false;
    }
    d->top = std::make_unique<Element>(nullptr, d->doc);
    d->definitions = std::make_unique<Element>(d->top.get(), d->doc.document_element(),
                                               std::initializer_list<const char*>{"targetNamespace"});
    if (!d->definitions->is(kWsdlNs, "definitions")) {
        reason = QStringLiteral("not a service description");
        d.reset();
        return false;
    }
    d->targetNamespace = QString::fromUtf8(d->definitions->value(0));
    gatherParts(*d->definitions, d->parts);

    // The first port with a SOAP 1.1 address; its binding names the operations.
    pugi::xml_node binding;
    for (pugi::xml_node service : d->parts.services) {
        const Element inService(d->definitions.get(), service);
        for (pugi::xml_node p = service.first_child(); p; p = p.next_sibling()) {
            const Element port(&inService, p, {"binding"});
            if (!port.is(kWsdlNs, "port"))
                continue;
            const Element address = port.child(kWsdlSoapNs, "address", {"location"});
            if (!address)
                continue;
            binding = d->parts.bindings.find(localPart(port.value(0)));
            if (binding) {
                d->endpoint = QString::fromUtf8(address.value(0));
                break;
            }
        }
        if (binding)
            break;
    }
    if (!binding || d->endpoint.isEmpty()) {
        reason = QStringLiteral("no SOAP 1.1 port in the description");
        d.reset();
        return false;
    }
    d->binding = std::make_unique<Element>(d->definitions.get(), binding, std::initializer_list<const char*>{"type"});
    d->reader = std::make_unique<OperationReader>(*d->definitions, d->parts,
                                                  d->parts.portTypes.find(localPart(d->binding->value(0))));
    return true;
}

QString DescriptionDocument::endpoint() const { return d ? d->endpoint : QString(); }

QString DescriptionDocument::targetNamespace() const { return d ? d->targetNamespace : QString(); }

DescriptionDocument::Lookup DescriptionDocument::operation(const QString& name, Operation& out, QString& reason)
{
    if (!d) {
        reason = QStringLiteral("no description was read");
        return Lookup::Unusable;
    }
    const QByteArray wanted = name.toUtf8();
    for (pugi::xml_node o = d->binding->node().first_child(); o; o = o.next_sibling()) {
        if (o.type() != pugi::node_element || !same(localOf(o), "operation")
            || !same(o.attribute("name").value(), wanted.constData()))
            continue;
        const Element op(d->binding.get(), o, {"name"});
        if (!same(op.value(0), wanted.constData()) || !op.is(kWsdlNs, "operation"))
            continue;
        Operation operation;
        if (!d->reader->read(op, operation, reason))
            return Lookup::Unusable;
        out = std::move(operation);
        return Lookup::Found;
    }
    return Lookup::Missing;
}

bool DescriptionDocument::all(Description& out, QString& reason)
{
    if (!d) {
        reason = QStringLiteral("no description was read");
        return false;
    }
    Description all;
    all.endpoint = d->endpoint;
    all.targetNamespace = d->targetNamespace;
    all.operations.reserve(qsizetype(d->reader->expected()));
    for (pugi::xml_node o = d->binding->node().first_child(); o; o = o.next_sibling()) {
        if (o.type() != pugi::node_element)
            continue;
        const Element op(d->binding.get(), o, {"name"});
        if (!op.is(kWsdlNs, "operation"))
            continue;
        Operation operation;
        if (!d->reader->read(op, operation, reason))
            return false;
        const QString key = operation.name;
        all.operations.emplace(key, std::move(operation));
    }
    out = std::move(all);
    return true;
}

bool parseWsdl(const QByteArray& xml, Description& out, QString& reason)
{
    DescriptionDocument document;
    return document.load(xml, reason) && document.all(out, reason);
}

}  // namespace Soap
