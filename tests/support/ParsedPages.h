#pragma once
// Generated pages as a browser builds them: html5lib, which follows the HTML
// standard's tree construction (misplaced table tags, text moved in front of
// a table, elements closed by others), reads each page, and its elements come
// back in document order with their parent, attributes and own text.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "HtmlReader.h"

struct ParsedElement {
    int parent = -1;  // index of the parent element, -1 for the root
    QString tag;      // lower case
    QMap<QString, QString> attributes;  // names lower case, references read
    QString text;     // the text directly inside, not that of its children
};

// The elements of one page as the parser built them, the root first.
class ParsedPage {
public:
    QList<ParsedElement> elements;

    // Indexes of the elements whose tag is `tag` ("" for any), in document order.
    QList<int> all(const QString& tag = QString()) const
    {
        QList<int> out;
        for (int i = 0; i < elements.size(); ++i)
            if (tag.isEmpty() || elements[i].tag == tag)
                out << i;
        return out;
    }
    // The element whose id attribute is `id`, or -1.
    int byId(const QString& id) const
    {
        for (int i = 0; i < elements.size(); ++i)
            if (elements[i].attributes.value(QStringLiteral("id")) == id)
                return i;
        return -1;
    }
    bool inside(int element, int ancestor) const
    {
        for (int p = element; p >= 0; p = elements[p].parent)
            if (p == ancestor)
                return true;
        return false;
    }
    QList<int> children(int element, const QString& tag = QString()) const
    {
        QList<int> out;
        for (int i = 0; i < elements.size(); ++i)
            if (elements[i].parent == element && (tag.isEmpty() || elements[i].tag == tag))
                out << i;
        return out;
    }
    // All the text inside the element, its children's included.
    QString textOf(int element) const
    {
        QString out = elements[element].text;
        for (int c : children(element))
            out += textOf(c);
        return out;
    }
};

// Each page as the parser builds it, in the order of the pages. One parser
// reads them all: starting it costs more than reading a page.
inline QList<ParsedPage> ParsedPages(const QStringList& pages)
{
    static const char* const kParser = R"PY(
import json, sys
import html5lib

def read(page):
    root = html5lib.parse(page, treebuilder="etree", namespaceHTMLElements=False)
    out = []
    def walk(element, parent):
        me = len(out)
        entry = {"parent": parent, "tag": element.tag.lower(), "attributes": dict(element.attrib),
                 "text": element.text or ""}
        out.append(entry)
        for child in element:
            if isinstance(child.tag, str):
                walk(child, me)
            if child.tail:
                entry["text"] += child.tail
    walk(root, -1)
    return out

pages = json.loads(sys.stdin.buffer.read().decode("utf-8"))
sys.stdout.write(json.dumps([read(page) for page in pages]))
)PY";
    QList<ParsedPage> out(pages.size());
    const QJsonArray read = ReadPagesWithPython(kParser, pages);
    if (read.isEmpty())
        return out;
    for (qsizetype i = 0; i < pages.size(); ++i)
        for (const auto& entry : read.at(i).toArray()) {
            const QJsonObject o = entry.toObject();
            ParsedElement e;
            e.parent = o.value(QStringLiteral("parent")).toInt();
            e.tag = o.value(QStringLiteral("tag")).toString();
            const QJsonObject attributes = o.value(QStringLiteral("attributes")).toObject();
            for (auto a = attributes.begin(); a != attributes.end(); ++a)
                e.attributes.insert(a.key().toLower(), a.value().toString());
            e.text = o.value(QStringLiteral("text")).toString();
            out[i].elements << e;
        }
    return out;
}

inline ParsedPage ParsedPageOf(const QString& page) { return ParsedPages({page}).value(0); }
