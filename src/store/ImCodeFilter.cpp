#include "store/ImCodeFilter.h"

#include <QSet>
#include <QStringList>

#include "store/ScriptLinks.h"
#include "store/TextHelpers.h"

// The code is read as a browser's tokenizer reads it, and only what a
// messenger button is made of is written out again, in a plain form of our
// own: the tags of a few elements (links, pictures, text formatting) with the
// attributes each needs, and text. Everything else loses its tags and keeps
// its text, so that nothing in the code can reach outside the panel's cell:
// no table tag can close it or add cells and rows, no form, no block laid
// over the page. Whatever a browser might read differently (comments,
// raw-text elements, foreign content) is dropped, so the written code means
// the same to every browser.

namespace {

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The elements a messenger button is made of, each with the attributes it
// needs besides the ones every kept element may carry; "void" ones have no
// content and no end tag.
struct KeptElement {
    const char* name;
    bool isVoid;
    std::initializer_list<const char*> attributes;
};

const KeptElement kKeptElements[] = {
    {"a", false, {"href", "target"}},
    {"img", true, {"src", "alt", "border", "width", "height", "align", "hspace", "vspace"}},
    {"br", true, {}},
    {"span", false, {}},
    {"font", false, {"color", "size", "face"}},
    {"b", false, {}},
    {"strong", false, {}},
    {"i", false, {}},
    {"em", false, {}},
    {"u", false, {}},
    {"s", false, {}},
    {"strike", false, {}},
    {"small", false, {}},
    {"big", false, {}},
    {"sub", false, {}},
    {"sup", false, {}},
    {"p", false, {"align"}},
    {"div", false, {"align"}},
    {"center", false, {}},
};

const KeptElement* keptElement(const QString& name)
{
    for (const KeptElement& e : kKeptElements)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

bool isKeptAttribute(const KeptElement& element, const QString& name)
{
    return name == QLatin1String("title") || name == QLatin1String("style") || IsOneOf(name, element.attributes);
}

// Attributes a browser follows or loads as an address.
bool isAddressAttribute(const QString& name) { return IsOneOf(name, {"href", "src"}); }

// A style attribute with only the declarations that change how text looks,
// each with a plain value: no function (url(), expression()), no escape, no
// comment, nothing that places the element over the page. "" when none is
// left.
QString keptStyle(const QString& style)
{
    static const std::initializer_list<const char*> properties = {
        "color", "background-color", "font-size", "font-weight", "font-style", "font-family", "text-decoration",
        "text-align", "vertical-align", "line-height", "letter-spacing"};
    QStringList kept;
    for (const QString& declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        if (value.isEmpty() || !IsOneOf(property, properties))
            continue;
        bool plain = true;
        for (QChar c : value) {
            const char16_t u = c.unicode();
            plain = plain && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
                              u == '#' || u == '%' || u == '.' || u == ',' || u == '-' || u > 0x7F);
        }
        if (plain)
            kept << property + QStringLiteral(": ") + value;
    }
    return kept.join(QStringLiteral("; "));
}

// Elements whose content a browser reads as text up to their own end tag;
// they go with that content.
bool isRawTextDropped(const QString& name)
{
    return IsOneOf(name, {"script", "style", "iframe", "noembed", "noframes", "noscript", "xmp", "textarea", "title"});
}

// Elements that embed or switch to other content; they go with their content.
bool isNestedDropped(const QString& name)
{
    return IsOneOf(name, {"object", "applet", "frameset", "svg", "math", "template"});
}

struct Attribute {
    QString name;  // lower case
    QString value;
    bool hasValue = false;
};

struct Tag {
    QString name;  // lower case
    bool end = false;
    bool selfClosing = false;
    QList<Attribute> attributes;
};

// Reads the tag whose "<" is at `at`; the position after its ">", or -1 when
// the text ends inside the tag (a browser drops such a tag).
qsizetype readTag(const QString& s, qsizetype at, Tag& tag)
{
    const qsizetype n = s.size();
    qsizetype p = at + 1;
    if (p < n && s[p] == u'/') {
        tag.end = true;
        ++p;
    }
    while (p < n && !isSpace(s[p]) && s[p] != u'/' && s[p] != u'>')
        tag.name += s[p++].toLower();
    for (;;) {
        while (p < n && (isSpace(s[p]) || s[p] == u'/')) {
            if (s[p] == u'/' && p + 1 < n && s[p + 1] == u'>')
                tag.selfClosing = true;
            ++p;
        }
        if (p >= n)
            return -1;
        if (s[p] == u'>')
            return p + 1;
        Attribute a;
        a.name += s[p++].toLower();  // even "=" starts a name here
        while (p < n && !isSpace(s[p]) && s[p] != u'/' && s[p] != u'>' && s[p] != u'=')
            a.name += s[p++].toLower();
        while (p < n && isSpace(s[p]))
            ++p;
        if (p < n && s[p] == u'=') {
            ++p;
            while (p < n && isSpace(s[p]))
                ++p;
            if (p >= n)
                return -1;
            a.hasValue = true;
            if (s[p] == u'"' || s[p] == u'\'') {
                const qsizetype close = s.indexOf(s[p], p + 1);
                if (close < 0)
                    return -1;
                a.value = s.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                while (p < n && !isSpace(s[p]) && s[p] != u'>')
                    a.value += s[p++];
            }
        }
        tag.attributes << a;
    }
}

// The position after the end tag of the raw-text element `name` that starts
// at or after `from`, or the end of the text when there is none.
qsizetype afterRawText(const QString& s, qsizetype from, const QString& name)
{
    const QString close = QStringLiteral("</") + name;
    for (qsizetype p = from;;) {
        const qsizetype e = s.indexOf(close, p, Qt::CaseInsensitive);
        if (e < 0)
            return s.size();
        const qsizetype after = e + close.size();
        if (after >= s.size() || isSpace(s[after]) || s[after] == u'/' || s[after] == u'>') {
            Tag end;
            const qsizetype q = readTag(s, e, end);
            return q < 0 ? s.size() : q;
        }
        p = after;
    }
}

QString attributeValue(const QString& value)
{
    QString v = value;
    v.replace(u'"', QStringLiteral("&quot;"));
    v.replace(u'<', QStringLiteral("&lt;"));
    v.replace(u'>', QStringLiteral("&gt;"));
    return v;
}

}  // namespace

QString FilterImCode(const QString& code)
{
    // Deeper than any messenger's code nests; beyond it start tags are dropped,
    // which keeps the work linear in the length of the code.
    constexpr qsizetype kDeepest = 64;
    const QString s = QString(code).remove(QChar(0));
    const qsizetype n = s.size();
    QString out;
    out.reserve(n);
    QStringList open;
    QString skipped;    // the outermost element being removed with its content
    int skipDepth = 0;  // how many elements of that name are open inside it
    for (qsizetype i = 0; i < n;) {
        if (s[i] != u'<') {
            if (skipDepth == 0)
                out += s[i];
            ++i;
            continue;
        }
        if (QStringView(s).sliced(i).startsWith(QLatin1String("<!--"))) {
            // Also "<!-->" and "<!--->", which a browser ends at once.
            qsizetype e = s.indexOf(QLatin1String("-->"), i + 2);
            i = e < 0 ? n : e + 3;
            continue;
        }
        if (i + 1 < n && (s[i + 1] == u'!' || s[i + 1] == u'?')) {
            const qsizetype e = s.indexOf(u'>', i);
            i = e < 0 ? n : e + 1;
            continue;
        }
        const bool endTag = i + 1 < n && s[i + 1] == u'/';
        const qsizetype nameAt = i + (endTag ? 2 : 1);
        if (nameAt >= n || !isAsciiLetter(s[nameAt])) {
            if (endTag) {
                // "</>" and "</ …>" are nothing to a browser.
                const qsizetype e = s.indexOf(u'>', i);
                i = e < 0 ? n : e + 1;
            } else {
                if (skipDepth == 0)
                    out += QStringLiteral("&lt;");
                ++i;
            }
            continue;
        }
        Tag tag;
        const qsizetype next = readTag(s, i, tag);
        if (next < 0)
            break;
        i = next;
        if (tag.end) {
            if (skipDepth > 0) {
                if (tag.name == skipped)
                    --skipDepth;
                continue;
            }
            const qsizetype k = open.lastIndexOf(tag.name);
            while (k >= 0 && open.size() > k)
                out += QStringLiteral("</") + open.takeLast() + u'>';
            continue;
        }
        if (tag.name == QLatin1String("plaintext"))
            break;  // everything after it is its text
        if (isRawTextDropped(tag.name)) {
            i = afterRawText(s, i, tag.name);
            continue;
        }
        if (skipDepth > 0) {
            if (tag.name == skipped && !tag.selfClosing)
                ++skipDepth;
            continue;
        }
        if (isNestedDropped(tag.name)) {
            if (!tag.selfClosing) {
                skipped = tag.name;
                skipDepth = 1;
            }
            continue;
        }
        // Any other element loses its tags and keeps its text.
        const KeptElement* kept = keptElement(tag.name);
        if (!kept)
            continue;
        const bool isVoidTag = kept->isVoid;
        if (!isVoidTag && open.size() >= kDeepest)
            continue;
        out += u'<' + tag.name;
        QSet<QString> seen;
        for (const Attribute& a : tag.attributes) {
            if (seen.contains(a.name))
                continue;
            seen.insert(a.name);  // a browser takes the first of a repeated attribute
            if (!isKeptAttribute(*kept, a.name) || (isAddressAttribute(a.name) && IsScriptLink(a.value)))
                continue;
            QString value = a.value;
            if (a.name == QLatin1String("style") && (value = keptStyle(value)).isEmpty())
                continue;
            out += u' ' + a.name;
            if (a.hasValue)
                out += QStringLiteral("=\"") + attributeValue(value) + u'"';
        }
        if (isVoidTag)
            out += QStringLiteral(" /");  // read alike by HTML and XML readers
        out += u'>';
        if (!isVoidTag)
            open << tag.name;
    }
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}
