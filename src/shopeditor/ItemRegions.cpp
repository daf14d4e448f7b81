/*
 * Builds the HTML that takes the place of the item pictures, description and notes regions when
 * the copied code is made. Each region function first looks at its header field: switched off, it
 * returns no value, otherwise the markup built from the record. The description and notes pass a
 * stored field through, while the picture table is put together row by row from parallel lists of
 * pictures, sizes and captions. Nothing is kept between calls, so the functions can run in any
 * order.
 */
#include "shopeditor/ItemRegions.h"

#include "platform/core/Numbers.h"
#include "shopeditor/HtmlCode.h"
#include "store/TextHelpers.h"

using HtmlCode::appendAttribute;
using HtmlCode::appendLine;
using HtmlCode::CR;

namespace {

constexpr QStringView kSpacer5 = u"    <tr><td height=\"5\" align=\"center\"></td></tr>";

// A size in pixels that can be computed with: a positive whole number.
std::optional<qint64> dimension(const QString& text)
{
    const qint64 v = WholeNumber(text);
    return v > 0 ? std::optional<qint64>(v) : std::nullopt;
}

qint64 scaled(qint64 value, qint64 numerator, qint64 denominator)
{
    // The quotient first, in double precision, as the stored sizes were always scaled.
    return Numbers::roundHalfEven(double(value) * (double(numerator) / double(denominator)));
}

QString sizeAttribute(const QString& width, const QString& height)
{
    QString s;
    appendAttribute(s, u"width", width);
    appendAttribute(s, u"height", height);
    return s;
}

// A region that is on with an empty field yields an empty text, not nullopt, so the caller removes
// the region instead of keeping the template's content.
std::optional<QString> htmlRegion(const TemplateRecord& r, int header, int html)
{
    if (!r.isOn(header))
        return std::nullopt;
    return r.field(html);
}

}  // namespace

QString ItemPictureSize(const QString& size, const QString& maxWidth, const QString& maxHeight)
{
    const QStringList wh = SplitText(size, ValueSeparator);
    const auto w0 = dimension(ListItem(wh, 0));
    const auto h0 = dimension(ListItem(wh, 1));
    const auto mw = dimension(maxWidth);
    const auto mh = dimension(maxHeight);  // none: no height limit
    if (!w0 || !h0 || !mw)
        return QString();
    // Width is limited first, and the height limit is then tested against the already scaled
    // height. With "800,600" and limits 400 and 200, h1 is 300, still over 200, so the width
    // becomes 400 * 200 / 300, rounded to 267, and the height 200.
    if (*w0 > *mw) {
        const qint64 h1 = scaled(*h0, *mw, *w0);
        if (mh && *mh < h1)
            return sizeAttribute(QString::number(scaled(*mw, *mh, h1)), maxHeight);
        return sizeAttribute(maxWidth, QString::number(h1));
    }
    // The width fits here, so only the height can force scaling: 300 by 600 under a height limit
    // of 200 becomes 100 by 200.
    if (mh && *mh < *h0)
        return sizeAttribute(QString::number(scaled(*w0, *mh, *h0)), maxHeight);
    return QString();
}

std::optional<QString> ItemPictureCode(const TemplateRecord& r)
{
    if (!r.isOn(TemplateField::ItemPicHeader) || r.field(TemplateField::ItemPictures).isEmpty())
        return std::nullopt;
    const QStringList header = r.values(TemplateField::ItemPicHeader);
    const QString layout = ListItem(header, ItemPicItem::Layout);
    if (layout != QLatin1String("0") && layout != QLatin1String("1"))
        return QString();  // no table: the region goes

    const QStringList pictures = r.entries(TemplateField::ItemPictures);
    const QStringList sizes = r.entries(TemplateField::ItemPicSizes);
    const QStringList captions = r.entries(TemplateField::ItemPicCaptions);
    const QString maxWidth = ListItem(header, ItemPicItem::MaxWidth);
    const QString maxHeight = ListItem(header, ItemPicItem::MaxHeight);
    const bool captionAsTip = ListItem(header, ItemPicItem::CaptionMode) == QLatin1String("1");

    QString widthCell = QStringLiteral("    <tr><td");
    appendAttribute(widthCell, u"width", maxWidth);
    widthCell += u" align=\"center\" valign=\"middle\">";

    QString out = QStringLiteral("<table");
    appendAttribute(out, u"width", maxWidth);
    out += u" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">";
    out += CR;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString& picture = pictures.at(i);
        // Skipping leaves i running, so sizes and captions still match their picture by position.
        // If entry 0 is the empty one, no block gets the upper spacer row.
        if (picture.isEmpty())
            continue;
        const QString caption = ListItem(captions, i);
        QString img = QStringLiteral("<img");
        appendAttribute(img, u"src", picture);
        if (captionAsTip)
            appendAttribute(img, u"alt", caption);
        // An empty result adds no size attributes, so the browser shows the picture at its natural
        // size.
        img += ItemPictureSize(ListItem(sizes, i), maxWidth, maxHeight);
        img += u" border=\"0\" />";

        // Each block after one more line break; only picture 0 has a spacer row above it.
        out += CR;
        if (i == 0)
            out += kSpacer5;
        // With the caption already in the alt text, the block needs no caption row.
        if (captionAsTip) {
            appendLine(out, QStringLiteral("    <tr><td align=\"center\">") + img + QStringLiteral("</td></tr>"));
        } else {
            appendLine(out, widthCell + img + QStringLiteral("</td></tr>"));
            appendLine(out, kSpacer5);
            appendLine(out, u"    <tr><td align=\"center\"><font size=\"2\">");
            HtmlCode::appendText(out, caption);
            out += u"</font></td></tr>";
        }
        appendLine(out, u"    <tr><td height=\"20\" align=\"center\"></td></tr>");
    }
    out += u"</table>";
    return out;
}

std::optional<QString> ItemDescriptionCode(const TemplateRecord& r)
{
    return htmlRegion(r, TemplateField::DescriptionHeader, TemplateField::Description);
}

std::optional<QString> NotesCode(const TemplateRecord& r)
{
    return htmlRegion(r, TemplateField::NotesHeader, TemplateField::Notes);
}
