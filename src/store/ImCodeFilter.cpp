#include "store/ImCodeFilter.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>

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
    {"img", true, {"src", "alt", "border", "width", "height", "align", "hspace", "vspace", "usemap"}},
    // An image-map button: the picture's regions, each with its own link.
    {"map", false, {"name"}},
    {"area", true, {"shape", "coords", "href", "alt", "target"}},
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

// The schemes a kept link or picture may name: the web's, mail, and those the
// messenger kinds of a branch open their chats with. An address without a
// scheme is the page's own relative one and stays too.
const std::initializer_list<const char*> kKeptSchemes = {"http", "https", "mailto", "tencent", "aliim", "baidu"};

// The code stands in one cell of the branch panel, 180 pixels wide in a panel
// 498 high. Every length the code keeps is held within that: no font larger
// than HTML's largest (what <font size="7"> gives), no line shorter than its
// glyphs, no spacing or shift larger than that font, no picture larger than
// the panel, so nothing the code draws can reach over the page around it.
constexpr double kLargestFont = 48;
constexpr double kPageFont = 16;  // the browser's, which the panel's page keeps
constexpr double kPanelWidth = 180;
constexpr double kPanelHeight = 498;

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

// Whether the address is relative or names a kept scheme, read as the browser
// reads the attribute (references read, blanks and controls dropped).
bool isKeptAddress(const QString& value)
{
    static const QRegularExpression scheme(QStringLiteral("^([a-z][a-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(FollowedAddress(value));
    return !m.hasMatch() || IsOneOf(m.captured(1), kKeptSchemes);
}

// A CSS number with an optional unit, as "12px", "-0.5em", "150%" or "1.5".
struct Length {
    double number = 0;
    QString unit;  // lower case, "" for none
};

std::optional<Length> readLength(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))([a-z%]*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    return Length{m.captured(1).toDouble(), m.captured(2).toLower()};
}

// The length in pixels for a font of `font` pixels; none for a unit that is
// not absolute or relative to that font, or a bare number other than 0.
std::optional<double> pixels(const Length& l, double font)
{
    if (l.unit == QLatin1String("px") || (l.unit.isEmpty() && l.number == 0))
        return l.number;
    if (l.unit == QLatin1String("pt"))
        return l.number * 4 / 3;
    if (l.unit == QLatin1String("em"))
        return l.number * font;
    if (l.unit == QLatin1String("%"))
        return l.number * font / 100;
    return std::nullopt;
}

// The font size in pixels that a font-size value gives an element whose
// parent's font is `parent`, or none when the value is not one the code keeps.
std::optional<double> fontSizeOf(const QString& value, double parent)
{
    static const struct {
        const char* name;
        double size;
    } keywords[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18},
                    {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    const QString v = value.toLower();
    for (const auto& k : keywords)
        if (v == QLatin1String(k.name))
            return k.size;
    if (v == QLatin1String("smaller"))
        return parent;
    if (v == QLatin1String("larger"))
        return parent * 1.2;
    const std::optional<Length> l = readLength(v);
    return l ? pixels(*l, parent) : std::nullopt;
}

// The font size <font size="…"> gives: 1 to 7, or relative to 3.
std::optional<double> fontAttributeSize(const QString& value)
{
    static const double sizes[] = {10, 13, 16, 18, 24, 32, 48};
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d+)"));
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    int n = m.captured(2).left(3).toInt();
    if (!m.captured(1).isEmpty())
        n = m.captured(1) == QLatin1String("+") ? 3 + n : 3 - n;
    return sizes[qBound(1, n, 7) - 1];
}

bool withinFont(std::optional<double> px, double lowest) { return px && *px >= lowest && *px <= kLargestFont; }

// Whether a declaration's value stays within the panel, for a font of `font`
// pixels (the element's own).
bool isBoundedValue(const QString& property, const QString& value, double font)
{
    const QString v = value.toLower();
    if (property == QLatin1String("line-height")) {
        // A factor of the font, which what the element holds inherits as a
        // factor: no line shorter than the glyphs in it.
        if (v == QLatin1String("normal"))
            return true;
        const std::optional<Length> l = readLength(v);
        return l && l->unit.isEmpty() && l->number >= 1 && l->number * kLargestFont <= kPanelHeight;
    }
    if (property == QLatin1String("letter-spacing")) {
        if (v == QLatin1String("normal"))
            return true;
        const std::optional<Length> l = readLength(v);
        return l && l->unit != QLatin1String("%") && withinFont(pixels(*l, font), 0);
    }
    if (property == QLatin1String("vertical-align")) {
        if (IsOneOf(v, {"baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom"}))
            return true;
        const std::optional<Length> l = readLength(v);
        return l && l->unit != QLatin1String("%") && withinFont(pixels(*l, font), -kLargestFont);
    }
    return true;
}

// A picture's size or spacing attribute within `bound` pixels ("…%" of the
// cell within 100): the value itself, the bound for a larger one (a picture
// left without it would take its own size, which nothing bounds), or ""
// when it is no size.
QString boundedPictureSize(const QString& value, double bound, bool percentKept)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(%|px)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(value);
    if (!m.hasMatch())
        return {};
    const bool percent = m.captured(2) == QLatin1String("%");
    if (percent && !percentKept)
        return {};
    const double limit = percent ? 100 : bound;
    if (m.captured(1).toDouble() <= limit)
        return value;
    return QString::number(limit) + (percent ? QStringLiteral("%") : QString());
}

// A style attribute with only the declarations that change how text looks,
// each with a plain value within the panel: no function (url(),
// expression()), no escape, no comment, nothing that places the element over
// the page. "" when none is left. `font` is the element's font size in
// pixels, its parent's when called; a kept font-size sets it.
QString keptStyle(const QString& style, double& font)
{
    const double parent = font;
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
        if (!plain)
            continue;
        if (property == QLatin1String("font-size")) {
            const std::optional<double> size = fontSizeOf(value, parent);
            if (!withinFont(size, 0))
                continue;
            font = *size;
        }
        kept << property + QStringLiteral(": ") + value;
    }
    // The other lengths against the element's own font, whichever comes first.
    kept.removeIf([&font](const QString& declaration) {
        const qsizetype colon = declaration.indexOf(u':');
        return !isBoundedValue(declaration.left(colon), declaration.mid(colon + 2), font);
    });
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

// An image map region's coordinates: numbers and their separators only.
bool isCoordinates(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^[0-9 ,.%-]{0,1000}$"));
    return re.match(value).hasMatch();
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
    QList<double> openFont;  // the font size of each open element, in pixels, at most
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
            while (k >= 0 && open.size() > k) {
                out += QStringLiteral("</") + open.takeLast() + u'>';
                openFont.removeLast();
            }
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
        // The element's font, which grows with "big" and a font size.
        double font = openFont.isEmpty() ? kPageFont : openFont.last();
        if (tag.name == QLatin1String("big")) {
            font *= 1.2;
            if (font > kLargestFont)
                continue;  // its text stays, at the size it had
        }
        QString written = u'<' + tag.name;
        QSet<QString> seen;
        for (const Attribute& a : tag.attributes) {
            if (seen.contains(a.name))
                continue;
            seen.insert(a.name);  // a browser takes the first of a repeated attribute
            if (!isKeptAttribute(*kept, a.name) || (isAddressAttribute(a.name) && !isKeptAddress(a.value)))
                continue;
            QString value = a.value;
            if (a.name == QLatin1String("style") && (value = keptStyle(value, font)).isEmpty())
                continue;
            if (a.name == QLatin1String("size") && tag.name == QLatin1String("font")) {
                const std::optional<double> size = fontAttributeSize(value);
                if (!size)
                    continue;
                font = *size;
            }
            if (tag.name == QLatin1String("img") && IsOneOf(a.name, {"width", "height", "border", "hspace", "vspace"})) {
                const bool width = a.name == QLatin1String("width"), height = a.name == QLatin1String("height");
                value = boundedPictureSize(value, width ? kPanelWidth : height ? kPanelHeight : kLargestFont,
                                           width || height);
                if (value.isEmpty())
                    continue;
            }
            if (a.name == QLatin1String("coords") && !isCoordinates(value))
                continue;
            written += u' ' + a.name;
            if (a.hasValue)
                written += QStringLiteral("=\"") + attributeValue(value) + u'"';
        }
        out += written;
        if (isVoidTag)
            out += QStringLiteral(" /");  // read alike by HTML and XML readers
        out += u'>';
        if (!isVoidTag) {
            open << tag.name;
            openFont << font;
        }
    }
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}
