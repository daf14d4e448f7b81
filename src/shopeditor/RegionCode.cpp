#include "shopeditor/RegionCode.h"

#include <iterator>
#include <vector>

#include "platform/core/Numbers.h"
#include "shopeditor/HtmlCode.h"
#include "store/ImCodeFilter.h"

using HtmlCode::appendAttribute;
using HtmlCode::appendEscaped;
using HtmlCode::appendLine;
using HtmlCode::appendText;

namespace {

const QString kOn = QStringLiteral("1");

void appendIfSet(QString& out, QStringView name, QStringView value)
{
    if (!value.isEmpty())
        appendAttribute(out, name, value);
}

QString sizeAttributes(QStringView width, QStringView height)
{
    QString s;
    HtmlCode::appendPictureSize(s, u"width", width);
    HtmlCode::appendPictureSize(s, u"height", height);
    return s;
}

// «<img src="[picture]" alt="[tip]"[size] border="0" />», inside
// «<a href="[link]" target="_blank">…</a>» when the link is set.
void appendLinkedImage(QString& out, QStringView link, QStringView picture, QStringView tip, QStringView size)
{
    if (!link.isEmpty()) {
        out += u"<a";
        appendAttribute(out, u"href", link);
        out += u" target=\"_blank\">";
    }
    out += u"<img";
    appendAttribute(out, u"src", picture);
    appendAttribute(out, u"alt", tip);
    out += size;
    out += u" border=\"0\" />";
    if (!link.isEmpty())
        out += u"</a>";
}

// The pictures of a picture slot or a marquee, with their shared size.
struct PictureList {
    FieldItems pictures, links, tips;
    QString size;
    std::vector<qsizetype> filled;  // entries whose picture is set, in list order
    qsizetype textSize = 0;         // of the three lists, to size the code once

    PictureList(const TemplateRecord& r, qint64 block)
        : pictures(r.entryItems(block + PictureBlock::Pictures)),
          links(r.entryItems(block + PictureBlock::Links)),
          tips(r.entryItems(block + PictureBlock::Tips))
    {
        const FieldItems geometry = r.valueItems(block + PictureBlock::Geometry);
        size = sizeAttributes(ListItem(geometry, GeometryItem::PictureWidth),
                              ListItem(geometry, GeometryItem::PictureHeight));
        for (qsizetype e = 0; e < pictures.size(); ++e)
            if (!pictures.at(e).isEmpty())
                filled.push_back(e);
        textSize = r.fieldView(block + PictureBlock::Pictures).size() + r.fieldView(block + PictureBlock::Links).size() +
                   r.fieldView(block + PictureBlock::Tips).size();
    }

    qsizetype codeSizeHint() const { return 256 + textSize + qsizetype(filled.size()) * (96 + size.size()); }

    void appendEntry(QString& out, qsizetype e) const
    {
        appendLinkedImage(out, ListItem(links, e), pictures.at(e), ListItem(tips, e), size);
    }
};

// behavior, align and direction, each when set; behavior carries no leading blank.
// Picture attributes and text scrolling keep them at the same places.
void appendMarqueeHead(QString& s, const FieldItems& a)
{
    const QStringView behavior = ListItem(a, MarqueeItem::Behavior);
    if (!behavior.isEmpty()) {
        s += u"behavior=\"";
        appendEscaped(s, behavior);
        s += u'"';
    }
    appendIfSet(s, u"align", ListItem(a, MarqueeItem::Align));
    appendIfSet(s, u"direction", ListItem(a, MarqueeItem::Direction));
}

// The attributes of a picture marquee: continuous mode steps 1 pixel without
// delay, stepping mode 1000 pixels with its delay, unless a step is set.
void appendPictureMarqueeAttributes(QString& s, const FieldItems& a)
{
    appendMarqueeHead(s, a);
    const QStringView amount = ListItem(a, MarqueeItem::ScrollAmount);
    if (ListItem(a, MarqueeItem::Mode) != kOn) {
        appendAttribute(s, u"Scrollamount", amount.isEmpty() ? QStringView(u"1000") : amount);
        appendIfSet(s, u"Scrolldelay", ListItem(a, MarqueeItem::ScrollDelay));
    } else {
        appendAttribute(s, u"Scrollamount", amount.isEmpty() ? QStringView(u"1") : amount);
    }
    appendAttribute(s, u"width", ListItem(a, MarqueeItem::Width));
    appendAttribute(s, u"height", ListItem(a, MarqueeItem::Height));
}

void appendPictureMarquee(QString& out, const FieldItems& attributes, const PictureList& p)
{
    out += u"<marquee ";
    appendPictureMarqueeAttributes(out, attributes);
    out += u'>';
    for (qsizetype e : p.filled)
        p.appendEntry(out, e);
    out += u"</marquee>";
}

double number(const QString& text) { return Numbers::isNumeric(text) ? Numbers::val(text) : 0.0; }

qint64 count(const QString& text) { return qMax<qint64>(0, WholeNumber(text)); }

// "; LABEL" + value when the value is set.
void appendStyle(QString& s, QStringView label, QStringView value)
{
    if (value.isEmpty())
        return;
    s += label;
    appendEscaped(s, value);
}

// The style of a shadow or glow: the filter in the effect colour (red when
// none), then the font family, the text colour and the font size when set.
void appendEffectStyle(QString& s, QStringView filter, QStringView rest, QStringView sizeLabel, const FieldItems& style)
{
    const QStringView colour = ListItem(style, TextStyleItem::Colour1);
    s += u"FILTER: ";
    s += filter;
    s += u"(color=#";
    appendEscaped(s, colour.isEmpty() ? QStringView(u"FF0000") : colour);
    s += rest;
    appendStyle(s, u"; FONT-FAMILY: ", ListItem(style, TextStyleItem::FontFamily));
    appendStyle(s, u"; COLOR: #", ListItem(style, TextStyleItem::Colour2));
    appendStyle(s, sizeLabel, ListItem(style, TextStyleItem::FontSize));
}

// Opens the shadow, glow or plain font style that goes around the text and
// gives the tag that closes it; none when the text stands unstyled. With an
// effect, colour 1 is the effect's and colour 2 the text's; without, text and
// background.
QStringView appendStyledOpen(QString& out, const FieldItems& style)
{
    const QStringView effect = ListItem(style, TextStyleItem::Effect);
    if (effect == kOn) {
        out += u"<DIV style=\"";
        appendEffectStyle(out, u"shadow", u"); WIDTH: 100%; LINE-HEIGHT: 150%", u";FONT-SIZE: ", style);
        out += u"\">";
        return u"</DIV>";
    }
    if (effect == QLatin1String("2")) {
        out += u"<span style=\"";
        appendEffectStyle(out, u"glow", u",strength=3); DISPLAY: inline-block; LINE-HEIGHT: 1.3em", u"; FONT-SIZE: ", style);
        out += u"\">";
        return u"</span>";
    }
    const qsizetype at = out.size();
    constexpr QStringView open = u"<font style=\"";
    out += open;
    appendStyle(out, u"FONT-SIZE: ", ListItem(style, TextStyleItem::FontSize));
    appendStyle(out, u"; FONT-FAMILY: ", ListItem(style, TextStyleItem::FontFamily));
    appendStyle(out, u"; COLOR: #", ListItem(style, TextStyleItem::Colour1));
    appendStyle(out, u"; BACKGROUND-COLOR: #", ListItem(style, TextStyleItem::Colour2));
    if (out.size() == at + open.size()) {
        out.truncate(at);
        return QStringView();
    }
    out += u"\">";
    return u"</font>";
}

// Why a grid of rows x columns over lists of `entries` items cannot be built;
// empty when it can. Each row costs its own markup even without a column, so
// a row counts as a cell at least. Lists as long as the grid keep the code in
// proportion to the template; beyond them only a modest number of empty cells
// is built.
QString gridDamage(const QString& region, qint64 rows, qint64 columns, qsizetype entries)
{
    if (rows <= GridSideLimit && columns <= GridSideLimit
        && rows * qMax<qint64>(columns, 1) <= qMax<qint64>(GridCellLimit, entries))
        return QString();
    return QStringLiteral("%1: the template asks for %2 rows x %3 columns, more than its grid can hold")
        .arg(region)
        .arg(rows)
        .arg(columns);
}

bool damaged(const QString& reason, QString* damage)
{
    if (reason.isEmpty())
        return false;
    if (damage)
        *damage = reason;
    return true;
}

}  // namespace

std::optional<QString> ImCode(const TemplateRecord& r, QString* damage)
{
    if (!r.isOn(TemplateField::ImHeader)
        || (r.field(TemplateField::ImNames).isEmpty() && r.field(TemplateField::ImCodes).isEmpty()))
        return std::nullopt;
    const FieldItems header = r.valueItems(TemplateField::ImHeader);
    const FieldItems names = r.entryItems(TemplateField::ImNames);
    const FieldItems codes = r.entryItems(TemplateField::ImCodes);
    const qint64 rows = count(ListItem(header, ImItem::Rows).toString());
    const qint64 columns = count(ListItem(header, ImItem::Columns).toString());
    if (damaged(gridDamage(Region::Im, rows, columns, qMax(names.size(), codes.size())), damage))
        return std::nullopt;
    QString out = QStringLiteral("<table");
    appendAttribute(out, u"width", ListItem(header, ImItem::TableWidth));
    out += u" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">";
    qint64 k = 0;
    for (qint64 row = 0; row < rows; ++row) {
        appendLine(out, u"<tr>");
        appendLine(out, u"  <td");
        appendAttribute(out, u"height", ListItem(header, ImItem::RowHeight));
        out += u" align=\"left\" valign=\"middle\">";
        for (qint64 column = 0; column < columns; ++column, ++k) {
            out += u"<font size=\"2\">";
            appendText(out, ListItem(names, k));
            out += u"&nbsp;</font>";
            // The button is code by design, as the chat service gives it out:
            // it passes the filter the site's branch panel publishes it with.
            out += FilterImCode(ListItem(codes, k).toString());
            out += u"&nbsp;&nbsp;";
        }
        out += u"</td>";
        appendLine(out, u"</tr>");
    }
    appendLine(out, u"</table>");
    return out;
}

std::optional<QString> HotCode(const TemplateRecord& r, QString* damage)
{
    if (!r.isOn(TemplateField::HotHeader) || r.field(TemplateField::HotPictures).isEmpty())
        return std::nullopt;
    const FieldItems header = r.valueItems(TemplateField::HotHeader);
    const FieldItems pictures = r.entryItems(TemplateField::HotPictures);
    const FieldItems links = r.entryItems(TemplateField::HotLinks);
    const FieldItems tips = r.entryItems(TemplateField::HotTips);
    const qint64 rows = count(ListItem(header, HotItem::Rows).toString());
    const qint64 columns = count(ListItem(header, HotItem::Columns).toString());
    if (damaged(gridDamage(Region::Hot, rows, columns, pictures.size()), damage))
        return std::nullopt;
    const QString cellWidth = ListItem(header, HotItem::CellWidth).toString();
    const QString size = sizeAttributes(ListItem(header, HotItem::PictureWidth), ListItem(header, HotItem::PictureHeight));

    QString cellStart = QStringLiteral("    <td");
    appendAttribute(cellStart, u"width", cellWidth);
    appendAttribute(cellStart, u"height", ListItem(header, HotItem::CellHeight));
    cellStart += u" align=\"center\" valign=\"middle\">";

    QString out = QStringLiteral("<table width=\"");
    out += QString::number(RoundedWhole(number(cellWidth) * number(ListItem(header, HotItem::Columns).toString())));
    out += u"\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">";
    qint64 k = 0;
    for (qint64 row = 0; row < rows; ++row) {
        appendLine(out, u"  <tr>");
        for (qint64 column = 0; column < columns; ++column, ++k) {
            appendLine(out, cellStart);
            const QStringView picture = ListItem(pictures, k);
            if (!picture.isEmpty())
                appendLinkedImage(out, ListItem(links, k), picture, ListItem(tips, k), size);
            out += u"</td>";
        }
        appendLine(out, u"  </tr>");
    }
    appendLine(out, u"</table>");
    return out;
}

std::optional<QString> PictureSlotCode(const TemplateRecord& r, qint64 i)
{
    const qint64 block = r.pictureBlock(i);
    if (r.fieldView(block + PictureBlock::Pictures).isEmpty())
        return std::nullopt;
    const PictureList p(r, block);
    if (p.filled.empty())
        return std::nullopt;
    QString out;
    out.reserve(p.codeSizeHint());
    if (p.filled.size() == 1) {
        p.appendEntry(out, p.filled.front());
        return out;
    }
    // The table's background is the first picture after entry 0.
    const qsizetype background = p.filled.front() >= 1 ? p.filled.front() : p.filled.at(1);
    const FieldItems attributes = r.valueItems(block + PictureBlock::Attributes);
    out += u"<table";
    appendAttribute(out, u"width", ListItem(attributes, MarqueeItem::Width));
    out += u" border=\"0\" cellpadding=\"0\" cellspacing=\"0\"";
    appendAttribute(out, u"background", p.pictures.at(background));
    out += u'>';
    appendLine(out, u"<tr><td");
    appendAttribute(out, u"height", ListItem(attributes, MarqueeItem::Height));
    out += u'>';
    appendPictureMarquee(out, attributes, p);
    out += u"</td></tr>";
    appendLine(out, u"</table>");
    return out;
}

std::optional<QString> TextSlotCode(const TemplateRecord& r, qint64 j)
{
    const qint64 block = r.textBlock(j);
    const QStringView text = r.fieldView(block + TextBlock::Text);
    if (text.isEmpty())
        return std::nullopt;
    const FieldItems style = r.valueItems(block + TextBlock::Style);
    const QStringView link = r.fieldView(block + TextBlock::Link);
    const FieldItems scrolling = r.valueItems(block + TextBlock::Scrolling);

    // Written from the outside in, in one text: the marquee, the style, then
    // line-through, underline, italic, bold and the link around the text.
    struct Wrapper {
        int item;
        QStringView open, close;
    };
    static constexpr Wrapper kWrappers[] = {
        {TextStyleItem::StrikeThrough, u"<span style=\"text-decoration: line-through;\">", u"</span>"},
        {TextStyleItem::Underline, u"<span style=\"text-decoration: underline;\">", u"</span>"},
        {TextStyleItem::Italic, u"<EM>", u"</EM>"},
        {TextStyleItem::Bold, u"<STRONG>", u"</STRONG>"},
    };
    QString out;
    out.reserve(text.size() + 2 * link.size() + 512);
    const bool scrolls = ListItem(scrolling, TextScrollItem::On) == kOn;
    if (scrolls) {
        out += u"<marquee ";
        appendMarqueeHead(out, scrolling);
        appendIfSet(out, u"Scrollamount", ListItem(scrolling, TextScrollItem::ScrollAmount));
        appendIfSet(out, u"Scrolldelay", ListItem(scrolling, TextScrollItem::ScrollDelay));
        appendAttribute(out, u"height", ListItem(style, TextStyleItem::AreaHeight));
        appendAttribute(out, u"width", ListItem(style, TextStyleItem::AreaWidth));
        out += u'>';
    }
    const QStringView styleClose = appendStyledOpen(out, style);
    for (const Wrapper& w : kWrappers)
        if (ListItem(style, w.item) == kOn)
            out += w.open;
    if (!link.isEmpty()) {
        out += u"<a";
        appendAttribute(out, u"href", link);
        out += u" target=\"_blank\">";
    }
    // The text box takes plain text: what the member typed is what the
    // visitor reads, "<" and "&" included; only its line breaks are code.
    HtmlCode::appendTextWithBreaks(out, text);
    if (!link.isEmpty())
        out += u"</a>";
    for (auto w = std::rbegin(kWrappers); w != std::rend(kWrappers); ++w)
        if (ListItem(style, w->item) == kOn)
            out += w->close;
    out += styleClose;
    if (scrolls)
        out += u"</marquee>";
    return out;
}

std::optional<QString> MarqueeCode(const TemplateRecord& r, qint64 k)
{
    const qint64 block = r.marqueeBlock(k);
    if (r.fieldView(block + PictureBlock::Pictures).isEmpty())
        return std::nullopt;
    const PictureList p(r, block);
    QString out;
    out.reserve(p.codeSizeHint());
    appendPictureMarquee(out, r.valueItems(block + PictureBlock::Attributes), p);
    return out;
}

std::optional<QString> LinkCode(const TemplateRecord& r, qint64 l)
{
    const qint64 f = r.linkField(l);
    if (f >= r.fieldCount())
        return std::nullopt;
    const FieldItems items = r.entryItems(f);
    const QString size = sizeAttributes(ListItem(items, LinkItem::Width), ListItem(items, LinkItem::Height));
    QString out;
    appendLinkedImage(out, ListItem(items, LinkItem::Address), ListItem(items, LinkItem::Picture),
                      ListItem(items, LinkItem::Tip), size);
    return out;
}

std::optional<QString> MusicTag(const TemplateRecord& r)
{
    if (r.field(TemplateField::Music).isEmpty())
        return std::nullopt;
    const FieldItems music = r.entryItems(TemplateField::Music);
    const QStringView address = ListItem(music, MusicItem::Address);
    if (ListItem(music, MusicItem::On) == QLatin1String("0") || address.isEmpty())
        return std::nullopt;
    const QStringView plays = ListItem(music, MusicItem::Plays);
    QString tag = QStringLiteral("<bgsound");
    appendAttribute(tag, u"src", address);
    if (plays == QLatin1String("0")) {
        tag += u" loop=\"-1\"";
    } else {
        // A play count stands bare; anything else is quoted so that it cannot
        // run into the tag.
        bool bare = !plays.isEmpty();
        for (QChar c : plays)
            bare = bare && c.unicode() >= '0' && c.unicode() <= '9';
        if (bare) {
            tag += u" loop=";
            tag += plays;
        } else {
            appendAttribute(tag, u"loop", plays);
        }
    }
    tag += u'>';
    return tag;
}
