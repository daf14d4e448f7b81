#include "store/ImCodeFilter.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

#include "store/HtmlEscape.h"
#include "store/TextHelpers.h"

// The code is read by a conforming HTML parser (gumbo) as a browser reads it
// in the panel's cell, character references and all, and only what a
// messenger button is made of is written out again, in a plain form of our
// own: the tags of a few elements (links, pictures, text formatting) with the
// attributes each needs, and text, escaped. Everything else loses its tags and
// keeps its text, so that nothing in the code can reach outside the panel's
// cell: no table tag can close it or add cells and rows, no form, no block
// laid over the page. Whatever the parser builds that is not on those lists
// (comments, raw-text elements, foreign content) is dropped, and an address
// is kept only when it is positively one the site may link to: what cannot be
// read goes.

namespace {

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

// What the address is, as the URL standard reads an attribute's value: tabs
// and line breaks anywhere dropped, controls and blanks at either end
// stripped. Relative only when no ":" comes before the first "/", "?" or "#"
// (a scheme cannot then be read from it); otherwise it names a scheme, and a
// scheme that is no valid one makes it unreadable.
std::optional<DroppedAddress> refusedAddress(const QString& value)
{
    QString url;
    url.reserve(value.size());
    for (QChar c : value)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            url += c;
    qsizetype from = 0, to = url.size();
    while (from < to && url[from].unicode() <= 0x20)
        ++from;
    while (to > from && url[to - 1].unicode() <= 0x20)
        --to;
    url = url.mid(from, to - from);
    qsizetype pathStart = url.size();
    for (QChar mark : {u'/', u'?', u'#'}) {
        const qsizetype at = url.indexOf(mark);
        if (at >= 0 && at < pathStart)
            pathStart = at;
    }
    const qsizetype colon = url.indexOf(u':');
    if (colon < 0 || colon > pathStart)
        return std::nullopt;
    static const QRegularExpression schemeName(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    const QString scheme = url.left(colon);
    DroppedAddress dropped{value, QString(), DroppedAddress::Why::Unreadable};
    if (!schemeName.match(scheme).hasMatch())
        return dropped;
    dropped.scheme = scheme.toLower();
    if (IsOneOf(dropped.scheme, kKeptSchemes))
        return std::nullopt;
    dropped.why = DroppedAddress::Why::Scheme;
    return dropped;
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

// Elements that go with everything inside them: raw text a browser reads up to
// their own end tag, or content it embeds, runs or keeps aside.
bool isDroppedWithContent(const QString& name)
{
    return IsOneOf(name, {"script", "style", "iframe", "noembed", "noframes", "noscript", "xmp", "textarea", "title",
                          "plaintext", "object", "applet", "embed", "frameset", "frame", "template", "head"});
}

// An image map region's coordinates: numbers and their separators only.
bool isCoordinates(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^[0-9 ,.%-]{0,1000}$"));
    return re.match(value).hasMatch();
}

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Text or an attribute value as it is written: escaped, and every control a
// reader would not take back as it stands written as a reference. A raw CR
// reads back as a line feed, so a CR the code held as a reference would turn
// into one at the next reading; the other C0 controls and DEL are written as
// references too, which read back as themselves. NUL, which no reference can
// stand for, is written as what a browser makes of one.
QString writtenText(const QString& text, bool attribute)
{
    const QString escaped = attribute ? HtmlAttributeText(text) : HtmlText(text);
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n') || u == 0x7F;
    };
    if (std::none_of(escaped.begin(), escaped.end(), isControl))
        return escaped;
    QString out;
    out.reserve(escaped.size() + 8);
    for (QChar c : escaped) {
        if (c.unicode() == 0)
            out += QChar(QChar::ReplacementCharacter);
        else if (isControl(c))
            out += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
        else
            out += c;
    }
    return out;
}

// The lower-case name of an HTML element the parser built; "" for one of
// another namespace (SVG, MathML), which goes with its content.
QString elementName(const GumboElement& e)
{
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML)
        return {};
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return utf8(gumbo_normalized_tagname(e.tag));
    // An element HTML does not define is none of the kept ones: it keeps
    // only its text.
    return QStringLiteral("?");
}

class Writer {
public:
    QString out;
    QList<DroppedAddress> dropped;

    void children(const GumboVector& nodes, double font)
    {
        for (unsigned k = 0; k < nodes.length && !tooLong(); ++k)
            node(*static_cast<const GumboNode*>(nodes.data[k]), font);
    }

    // Past the bound the code is not published, so writing stops there.
    bool tooLong() const { return out.size() > kImCodeWrittenLimit; }

private:
    // Deeper than any messenger's code nests; beyond it elements lose their
    // tags and keep their text.
    static constexpr int kDeepest = 64;
    QStringList m_open;  // the kept elements around the one being written

    void node(const GumboNode& n, double font)
    {
        switch (n.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            out += writtenText(utf8(n.v.text.text), false);
            return;
        case GUMBO_NODE_ELEMENT:
            element(n.v.element, font);
            return;
        default:  // comments, CDATA (foreign content only), templates
            return;
        }
    }

    // Where a parser reading the written code would close an element or
    // move it, the element loses its tags here: a link inside a link, a
    // paragraph or a block inside a paragraph.
    bool placeable(const QString& name) const
    {
        if (name == QLatin1String("a"))
            return !m_open.contains(QStringLiteral("a"));
        if (IsOneOf(name, {"p", "div", "center"}))
            return !m_open.contains(QStringLiteral("p"));
        return true;
    }

    void element(const GumboElement& e, double font)
    {
        const QString name = elementName(e);
        if (name.isEmpty() || isDroppedWithContent(name))
            return;
        const KeptElement* kept = keptElement(name);
        if (!kept || !placeable(name) || (!kept->isVoid && m_open.size() >= kDeepest)) {
            children(e.children, font);
            return;
        }
        // The element's font, which grows with "big" and a font size.
        if (name == QLatin1String("big")) {
            if (font * 1.2 > kLargestFont) {
                children(e.children, font);  // its text stays, at the size it had
                return;
            }
            font *= 1.2;
        }
        out += u'<' + name;
        for (unsigned k = 0; k < e.attributes.length; ++k) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[k]);
            const QString attribute = utf8(a->name);
            if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE || !isKeptAttribute(*kept, attribute))
                continue;
            const std::optional<QString> value = keptValue(name, attribute, utf8(a->value), font);
            if (value)
                out += u' ' + attribute + QStringLiteral("=\"") + writtenText(*value, true) + u'"';
        }
        if (kept->isVoid) {
            out += QStringLiteral(" />");  // read alike by HTML and XML readers
            return;
        }
        out += u'>';
        m_open << name;
        children(e.children, font);
        m_open.removeLast();
        out += QStringLiteral("</") + name + u'>';
    }

    // The value an attribute of a kept element is written with, or none when
    // it goes. A font size sets `font` for what the element holds.
    std::optional<QString> keptValue(const QString& element, const QString& attribute, QString value, double& font)
    {
        if (isAddressAttribute(attribute)) {
            if (std::optional<DroppedAddress> refused = refusedAddress(value)) {
                dropped << *refused;
                return std::nullopt;
            }
            return value;
        }
        if (attribute == QLatin1String("usemap"))  // the name of a map of the page, never an address
            return value.startsWith(u'#') ? std::optional<QString>(value) : std::nullopt;
        if (attribute == QLatin1String("style")) {
            value = keptStyle(value, font);
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
        if (attribute == QLatin1String("size") && element == QLatin1String("font")) {
            const std::optional<double> size = fontAttributeSize(value);
            if (!size)
                return std::nullopt;
            font = *size;
            return value;
        }
        if (element == QLatin1String("img") && IsOneOf(attribute, {"width", "height", "border", "hspace", "vspace"})) {
            const bool width = attribute == QLatin1String("width"), height = attribute == QLatin1String("height");
            value = boundedPictureSize(value, width ? kPanelWidth : height ? kPanelHeight : kLargestFont,
                                       width || height);
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
        if (attribute == QLatin1String("coords") && !isCoordinates(value))
            return std::nullopt;
        return value;
    }
};

struct GumboParse {
    GumboOptions options = kGumboDefaultOptions;
    GumboOutput* output = nullptr;
    ~GumboParse()
    {
        if (output)
            gumbo_destroy_output(&options, output);
    }
};

}  // namespace

FilteredImCode FilterImCodeTelling(const QString& code)
{
    FilteredImCode filtered;
    if (code.size() > kImCodeLimit) {
        filtered.tooLong = true;
        return filtered;
    }
    // Read as the fragment of a table cell, where the panel puts it. Half of
    // a UTF-16 pair, which UTF-8 cannot hold, reads as "?", as the published
    // page writes it.
    const QByteArray bytes = code.toUtf8();
    GumboParse parse;
    parse.options.fragment_context = GUMBO_TAG_TD;
    parse.options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    parse.options.max_errors = 0;
    parse.output = gumbo_parse_with_options(&parse.options, bytes.constData(), size_t(bytes.size()));
    if (!parse.output || !parse.output->root || parse.output->root->type != GUMBO_NODE_ELEMENT)
        return filtered;  // nothing read, nothing kept
    Writer writer;
    writer.out.reserve(code.size());
    writer.children(parse.output->root->v.element.children, kPageFont);
    if (writer.tooLong()) {
        // What the parser builds can be far longer than the code (formatting
        // elements it clones into every paragraph): refused like a long code.
        filtered.tooLong = true;
        filtered.grew = true;
        return filtered;
    }
    filtered.code = std::move(writer.out);
    filtered.dropped = std::move(writer.dropped);
    return filtered;
}

QString FilterImCode(const QString& code) { return FilterImCodeTelling(code).code; }

QString ImCodeBox(const QString& filteredCode)
{
    if (filteredCode.isEmpty())
        return {};
    return QStringLiteral("<div style=\"width: %1px; height: %2px; overflow: hidden\">"
                          "<div style=\"display: table-cell; width: %1px; height: %3px; vertical-align: bottom; "
                          "text-align: center\">")
               .arg(kImCodeBoxWidth)
               .arg(kImCodeBoxHeight)
               .arg(kImCodeRowHeight) +
           filteredCode + QStringLiteral("</div></div>");
}

QString ImCodeLengthFault(const QString& code)
{
    if (code.size() > kImCodeLimit)
        return QStringLiteral("有 %1 个字，最多只能有 %2 个字").arg(code.size()).arg(kImCodeLimit);
    if (FilterImCodeTelling(code).grew)
        return QStringLiteral("写到网页中会超过 %1 个字（常因 <font>、<b> 等标记没有结束）").arg(kImCodeWrittenLimit);
    return {};
}

QString DroppedAddressLines(const FilteredImCode& filtered)
{
    if (filtered.grew)
        return QStringLiteral("代码写到网页中会超过 %1 个字，整段没有放到网站上").arg(kImCodeWrittenLimit);
    if (filtered.tooLong)
        return QStringLiteral("代码超过了 %1 个字，整段没有放到网站上").arg(kImCodeLimit);
    // A few lines say which and why; a code that drops more says how many.
    constexpr qsizetype kListed = 5;
    constexpr qsizetype kShown = 80;
    QStringList lines;
    for (qsizetype k = 0; k < filtered.dropped.size() && k < kListed; ++k) {
        const DroppedAddress& d = filtered.dropped[k];
        QString shown = d.address;
        if (shown.size() > kShown)
            shown = shown.left(kShown) + QStringLiteral("…");
        lines << QStringLiteral("“") + shown + QStringLiteral("”：") +
                     (d.why == DroppedAddress::Why::Scheme
                          ? QStringLiteral("网站中的链接不能以“%1:”开头").arg(d.scheme)
                          : QStringLiteral("读不出是什么地址"));
    }
    if (filtered.dropped.size() > kListed)
        lines << QStringLiteral("还有 %1 个链接也没有放到网站上").arg(filtered.dropped.size() - kListed);
    return lines.join(u'\n');
}

QString KeptLinksRule()
{
    return QStringLiteral("链接只能是网页（http、https）、邮件（mailto）或旺旺、QQ、百度HI（aliim、tencent、baidu）的地址，"
                          "或本站的地址。");
}
