#include "store/ImCodeFilter.h"

#include <QSet>
#include <QStringList>

// The code is read as a browser's tokenizer reads it, and only what it
// recognises is written out again, in a plain form of our own: tags of kept
// elements with checked attributes, and text. Whatever a browser might read
// differently (comments, raw-text elements, foreign content) is dropped, so
// the written code means the same to every browser.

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

bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Elements without content or end tag.
bool isVoid(const QString& name)
{
    return oneOf(name, {"area", "base", "br", "col", "embed", "frame", "hr", "img", "image", "input", "keygen", "link",
                        "meta", "param", "source", "track", "wbr"});
}

// Elements whose content a browser reads as text up to their own end tag;
// they go with that content.
bool isRawTextDropped(const QString& name)
{
    return oneOf(name, {"script", "style", "iframe", "noembed", "noframes", "noscript", "xmp", "textarea", "title"});
}

// Elements that embed or switch to other content; they go with their content.
bool isNestedDropped(const QString& name)
{
    return oneOf(name, {"object", "applet", "frameset", "svg", "math", "template"});
}

// Tags that go alone: embedded content without content of its own, and the
// document's own elements, whose attributes a browser would give the page.
bool isTagDropped(const QString& name)
{
    return oneOf(name, {"embed", "frame", "base", "meta", "link", "keygen", "param", "html", "head", "body"});
}

bool isPlainName(const QString& name, bool tag)
{
    if (name.isEmpty() || (tag && !isAsciiLetter(name.front())))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                        (!tag && (u == '_' || u == ':' || u == '.'));
        if (!ok)
            return false;
    }
    return true;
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

// The value with its character references read (the ones that can spell a
// scheme), as a browser reads an attribute before following it.
QString readReferences(const QString& value)
{
    QString out;
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n;) {
        if (value[i] != u'&') {
            out += value[i++];
            continue;
        }
        qsizetype p = i + 1;
        if (p < n && value[p] == u'#') {
            ++p;
            const bool hex = p < n && (value[p] == u'x' || value[p] == u'X');
            if (hex)
                ++p;
            const qsizetype digits = p;
            char32_t code = 0;
            while (p < n) {
                const char16_t u = value[p].unicode();
                int d = -1;
                if (u >= '0' && u <= '9')
                    d = u - '0';
                else if (hex && u >= 'a' && u <= 'f')
                    d = 10 + (u - 'a');
                else if (hex && u >= 'A' && u <= 'F')
                    d = 10 + (u - 'A');
                if (d < 0)
                    break;
                code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + char32_t(d);
                ++p;
            }
            if (p > digits) {
                if (p < n && value[p] == u';')
                    ++p;
                if (code > 0 && code <= 0x10FFFF)
                    out += QString::fromUcs4(&code, 1);
                i = p;
                continue;
            }
        } else {
            static const struct {
                const char* name;
                char16_t c;
            } named[] = {{"colon", ':'}, {"tab", '\t'}, {"newline", '\n'}};
            bool found = false;
            for (const auto& e : named) {
                const QLatin1String name(e.name);
                if (QStringView(value).sliced(p).startsWith(name, Qt::CaseInsensitive)) {
                    p += name.size();
                    if (p < n && value[p] == u';')
                        ++p;
                    out += QChar(e.c);
                    i = p;
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
        }
        out += value[i++];
    }
    return out;
}

}  // namespace

QString FollowedAddress(const QString& value)
{
    // Browsers drop blanks and control characters inside an address.
    QString address;
    for (QChar c : readReferences(value))
        if (c.unicode() > 0x20)
            address.append(c.toLower());
    return address;
}

bool IsScriptAddress(const QString& value)
{
    const QString address = FollowedAddress(value);
    return address.startsWith(QLatin1String("javascript:")) || address.startsWith(QLatin1String("vbscript:"));
}

bool IsScriptLink(const QString& link)
{
    // Read as the browser follows the attribute the link becomes.
    return IsScriptAddress(link) || FollowedAddress(link).startsWith(QLatin1String("data:"));
}

QString ScriptFreeAddress(const QString& address) { return IsScriptLink(address) ? QString() : address; }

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
        if (isTagDropped(tag.name) || !isPlainName(tag.name, true))
            continue;
        const bool isVoidTag = isVoid(tag.name);
        if (!isVoidTag && open.size() >= kDeepest)
            continue;
        out += u'<' + tag.name;
        QSet<QString> seen;
        for (const Attribute& a : tag.attributes) {
            if (!isPlainName(a.name, false) || seen.contains(a.name))
                continue;
            seen.insert(a.name);
            if (a.name.startsWith(QLatin1String("on")) || IsScriptAddress(a.value))
                continue;
            out += u' ' + a.name;
            if (a.hasValue)
                out += QStringLiteral("=\"") + attributeValue(a.value) + u'"';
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
