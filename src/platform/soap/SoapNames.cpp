/*
 * Matches XML names by namespace and local name, so the prefixes a document happens to choose make
 * no difference. namespaceFor resolves a prefix by walking up from a node; isElement compares its
 * result with the wanted namespace, and child applies isElement to each child in turn.
 */
#include "platform/soap/SoapNames.h"

#include <cstring>

namespace Soap {

QString localName(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return QString::fromUtf8(colon ? colon + 1 : qualifiedName);
}

QString prefixOf(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? QString::fromUtf8(qualifiedName, colon - qualifiedName) : QString();
}

namespace {

// The namespace that the prefix (len characters; none when 0) stands for at
// this node, nullptr when it is not declared. Compares in place: the
// description reader asks this for every element it looks at.
const char* namespaceFor(pugi::xml_node node, const char* prefix, size_t len)
{
    // Starts at the node itself and goes outward, so the nearest declaration wins over one further
    // up.
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            // Compared one character at a time, so a name shorter than five stops at its
            // terminator.
            if (name[0] != 'x' || name[1] != 'm' || name[2] != 'l' || name[3] != 'n' || name[4] != 's')
                continue;
            // The last test rejects longer prefixes: for "soap" (len 4), name[10] ends
            // "xmlns:soap" but is 'e' in "xmlns:soapenv".
            if (len == 0 ? name[5] == '\0'
                         : name[5] == ':' && std::strncmp(name + 6, prefix, len) == 0 && name[6 + len] == '\0')
                return a.value();
        }
    }
    return nullptr;
}

}  // namespace

QString namespaceOf(pugi::xml_node node, const QString& prefix)
{
    const QByteArray p = prefix.toUtf8();
    return QString::fromUtf8(namespaceFor(node, p.constData(), size_t(p.size())));
}

bool isElement(pugi::xml_node node, const char* ns, const char* local)
{
    if (node.type() != pugi::node_element)
        return false;
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) != 0)
        return false;
    const char* uri = namespaceFor(node, name, colon ? size_t(colon - name) : 0);
    // An undeclared prefix matches only when the caller asks for no namespace.
    return uri ? std::strcmp(uri, ns) == 0 : *ns == '\0';
}

pugi::xml_node child(pugi::xml_node node, const char* ns, const char* local)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (isElement(c, ns, local))
            return c;
    return {};
}

QString textOf(pugi::xml_node node)
{
    QByteArray text;
    // The pieces are joined as bytes and decoded once: text "ab" followed by CDATA "c" gives
    // "abc".
    forEachText(node, [&text](pugi::xml_node n) { text += n.value(); });
    return QString::fromUtf8(text);
}

}  // namespace Soap
