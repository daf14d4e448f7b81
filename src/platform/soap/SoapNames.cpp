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

QString namespaceOf(pugi::xml_node node, const QString& prefix)
{
    const QByteArray attr = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix.toUtf8();
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        if (pugi::xml_attribute a = n.attribute(attr.constData()))
            return QString::fromUtf8(a.value());
    }
    return {};
}

bool isElement(pugi::xml_node node, const char* ns, const char* local)
{
    return node.type() == pugi::node_element && localName(node.name()) == QLatin1String(local)
        && namespaceOf(node, prefixOf(node.name())) == QLatin1String(ns);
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
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        else if (n.type() == pugi::node_element)
            text += textOf(n).toUtf8();
    }
    return QString::fromUtf8(text);
}

}  // namespace Soap
