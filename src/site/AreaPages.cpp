/*
 * Turns a site version's stored fields into HTML, both as a cell fragment handed back to the
 * caller and as a stand-alone page, written when SitePageFilesWritten() holds. CreateAreaHtml
 * drives the work: it reads the fields from the area's base, makes the foreground markup and the
 * text, lets AreaLayerContent combine them and wraps the result with AreaPageText. It also leaves
 * state behind, as layer rules gather in LayerCss and area 9 is kept in two globals.
 * CreateBackHtml makes the plainer colour pages. The small builders in between return text and can
 * be called on their own, except AddLayerRule, which changes LayerCss.
 */
#include "site/AreaPages.h"

#include "site/PageColours.h"
#include "site/PageText.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/StyleStrings.h"
#include "store/HtmlEscape.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/ScriptLinks.h"
#include "store/TextHelpers.h"

// Overwritten by each build of area 9, hidden or not, so they describe the version built last;
// read them before building another.
QString Area9CellAttrs;
QString Area9Content;

namespace {


// Puts CR between the lines and none after the last. An empty entry still takes its place, so an
// absent rule or style shows up as a blank line.
QString joinLines(std::initializer_list<QString> lines)
{
    qsizetype size = qsizetype(lines.size());
    for (const QString& line : lines)
        size += line.size();
    QString out;
    out.reserve(size);
    bool first = true;
    for (const QString& line : lines) {
        if (!first)
            out += CR;
        out += line;
        first = false;
    }
    return out;
}

}  // namespace

QString AlignCodeAttributes(const QString& alignCode)
{
    // The length test comes first because both characters are indexed below. Code "21" gives v = 2
    // and h = 1, hence align "center" and valign "bottom"; a digit above 2 or a non-digit gives no
    // attributes.
    if (alignCode.size() != 2)
        return {};
    static const char* const vertical[] = {"top", "middle", "bottom"};
    static const char* const horizontal[] = {"left", "center", "right"};
    const int v = alignCode[0].unicode() - u'0';
    const int h = alignCode[1].unicode() - u'0';
    if (v < 0 || v > 2 || h < 0 || h > 2)
        return {};
    return PageText::cat(QLatin1String(" align=\""), QLatin1String(horizontal[h]), QLatin1String("\" valign=\""),
                         QLatin1String(vertical[v]), QLatin1Char('"'));
}

QString AlignCodeOf(const QString& areaCode) { return areaCode.right(2); }

QString ForegroundMarkup(const QString& foreground, const QString& width, const QString& height, const QString& areaCode,
                         const QString& givenLink, const QString& indent)
{
    // Returning nothing makes the area count as having no foreground, so AreaLayerContent falls
    // back to the text alone unless its layer flag is set.
    if (IsScriptLink(foreground))
        return {};
    const QString link = ScriptFreeAddress(givenLink);
    const QString src = HtmlAttributeText(foreground);
    const QString size = PageText::cat(QLatin1String("width=\""), HtmlAttributeText(width), QLatin1String("\" height=\""),
                                       HtmlAttributeText(height), QLatin1Char('"'));
    // The link matters for pictures alone; the Flash branch below does not use it.
    if (!IsFlashAddress(foreground)) {
        if (link.isEmpty())
            return PageText::cat(indent, QLatin1String("<img src=\""), src, QLatin1String("\" "), size,
                                 QLatin1String(" />"));
        return PageText::cat(indent, QLatin1String("<a href=\""), HtmlAttributeText(link),
                             QLatin1String("\" target=\"_blank\"><img src=\""), src, QLatin1String("\" "), size,
                             QLatin1String(" /></a>"));
    }
    const QString inner(9, u' ');
    QString out = indent + QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"") +
                  FlashCabinetAddress() + QStringLiteral("#version=7,0,19,0\" ") + size + QStringLiteral(">");
    out += CR + inner + QStringLiteral("<param name=\"movie\" value=\"") + src + QStringLiteral("\" />");
    out += CR + inner + QStringLiteral("<param name=\"quality\" value=\"high\" />");
    out += CR + inner + QStringLiteral("<param name=\"allowScriptAccess\" value=\"never\">");
    out += CR + inner + QStringLiteral("<param name=\"allowNetworking\" value=\"none\">");
    out += CR + inner + QStringLiteral("<param name=\"allowFullScreen\" value=\"false\">");
    // Transparent window mode lets page layers show above the movie. Code "1100" has "1" as its
    // second character and leaves the line out; a code shorter than two characters keeps it.
    if (areaCode.mid(1, 1) != QLatin1String("1"))
        out += CR + inner + QStringLiteral("<param name=\"wmode\" value=\"transparent\">");
    out += CR + inner + QStringLiteral("<embed src=\"") + src + QStringLiteral("\" quality=\"high\" pluginspage=\"") +
           FlashPlayerPage() + QStringLiteral("\" type=\"application/x-shockwave-flash\" ") + size +
           QStringLiteral("></embed>");
    out += CR + indent + QStringLiteral("</object>");
    return out;
}

// The id serves as both selector and z-index, so where two layers overlap the higher area number
// lies on top. It must equal the number in the "Layer" division of AreaLayerContent. With no left
// or top given, the layer stays where its division falls in the page.
QString LayerRule(int id, int width, int height)
{
    const QString n = QString::number(id);
    return PageText::cat(QLatin1String("#Layer"), n, QLatin1String(" {"), CR, QLatin1String("    position:absolute;"), CR,
                         QLatin1String("    width:"), QString::number(width), QLatin1String("px;"), CR,
                         QLatin1String("    height:"), QString::number(height), QLatin1String("px;"), CR,
                         QLatin1String("    z-index:"), n, QLatin1Char(';'), CR, QLatin1Char('}'));
}

void AddLayerRule(const QString& rule)
{
    // Rules are appended without a look for duplicates, so building one layered area twice puts
    // its rule in twice.
    if (LayerCss.isEmpty())
        LayerCss = rule;
    else {
        LayerCss += CR;
        LayerCss += rule;
    }
}

QString AreaTextOrder(int area, int version)
{
    // Decided before the field is read, so whatever style these four areas have stored is ignored.
    if (area == 8 || area == 9 || area == 18 || area == 25)
        return QStringLiteral("2");
    const QString style = SiteField(version, GetAreaFieldBase(area) + 7);
    if (style.isEmpty())
        return QStringLiteral("2");
    // A style "12" gives "1". AreaLayerContent compares with "2" alone, so any other first
    // character puts the foreground in the layer.
    return style.left(1);
}

bool MusicTestHolds(int version)
{
    // Either group of fields is enough by itself. The flags are compared as text, so an empty flag
    // field does not count as "0".
    return (!SiteField(version, 341).isEmpty() && SiteField(version, 342) == QLatin1String("0") &&
            SiteField(version, 343) == QLatin1String("1")) ||
           (SiteField(version, 344) == QLatin1String("1") && !SiteField(version, 346).isEmpty());
}

namespace {

QString bodyRule(const QString& colour)
{
    QString out = joinLines({QStringLiteral("body {"), QStringLiteral("    margin-left: 0px;"),
                             QStringLiteral("    margin-top: 0px;"), QStringLiteral("    margin-right: 0px;"),
                             QStringLiteral("    margin-bottom: 0px;")});
    if (!colour.isEmpty())
        out += CR + QStringLiteral("    background-color: ") + colour + QStringLiteral(";");
    out += CR + QStringLiteral("}");
    return out;
}

}  // namespace

QString AreaBodyRule(int area, int version)
{
    const QString colour = PageColour(SiteField(version, 331));
    // The && binds before the ||, and both before the ?:, so version 1 gets the colour for each
    // area and other versions for 28 to 32 only.
    return bodyRule((area >= 28 && area <= 32) || version == 1 ? colour : QString());
}

QString MarginBodyRule() { return bodyRule(QString()); }

QString AreaPageText(const QString& bodyRule, const QString& rule, int width, int height, const QString& cellAttributes,
                     const QString& content, const QString& extraRow)
{
    // Content and attributes are joined on after arg() has run, so a "%20" in an address is not
    // taken for a place marker. The cell's closing bracket is added here, so cellAttributes must
    // come without it.
    return joinLines({QStringLiteral("<html>"), QStringLiteral("<head>"), AreaPageHeadLines(),
                      QStringLiteral("<style type=\"text/css\">"), QStringLiteral("<!--"), bodyRule,
                      QStringLiteral("img{border:0}"), QStringLiteral("a:link{text-decoration: none}"),
                      QStringLiteral("a:hover{text-decoration: none}"), rule, QStringLiteral("-->"),
                      QStringLiteral("</style></head>"), QStringLiteral("<body>"),
                      QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(width),
                      QStringLiteral("  <tr>"),
                      QStringLiteral("    <td height=\"%1\"").arg(height) + cellAttributes + QStringLiteral(">"),
                      QStringLiteral("      ") + content, QStringLiteral("    </td>"), QStringLiteral("  </tr>") + extraRow,
                      QStringLiteral("</table>"), QStringLiteral("</body>"), QStringLiteral("</html>")});
}

QString BackgroundAttribute(const QString& givenAddress)
{
    const QString address = ScriptFreeAddress(givenAddress);
    if (address.isEmpty())
        return {};
    return PageText::cat(QLatin1String(" background=\""), HtmlAttributeText(address), QLatin1Char('"'));
}

QString AreaLayerContent(int area, int width, int height, const QString& fgm, const QString& txt,
                         const QString& textOrder, const QString& align, bool* layered, bool layer)
{
    // With one part missing and no layer flag, the part present becomes the plain cell content;
    // with both missing the result is empty.
    const bool both = layer || (!fgm.isEmpty() && !txt.isEmpty());
    if (layered)
        *layered = both;
    if (!both)
        return fgm.isEmpty() ? txt : fgm;
    // The part inside the division floats over the part after it. The foreground needs its own
    // table here, as the alignment must apply to it and not to the text left in the cell.
    if (textOrder != QLatin1String("2"))
    {
        const QString w = QString::number(width);
        return PageText::cat(QLatin1String("<div id=\"Layer"), QString::number(area), QLatin1String("\"><table width=\""),
                             w, QLatin1String("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"), CR,
                             QLatin1String("  <tr>"), CR, QLatin1String("    <td width=\""), w,
                             QLatin1String("\" height=\""), QString::number(height), QLatin1Char('"'), align,
                             QLatin1Char('>'), fgm, QLatin1String("</td>"), CR, QLatin1String("  </tr>"), CR,
                             QLatin1String("</table></div>"), CR, txt);
    }
    return PageText::cat(QLatin1String("<div id=\"Layer"), QString::number(area), QLatin1String("\">"), txt,
                         QLatin1String("</div>"), CR, fgm);
}

QString CreateAreaHtml(int area, int version)
{
    const int b = GetAreaFieldBase(area);
    const QString bg = SiteField(version, b);
    const QString fg = SiteField(version, b + 1);
    const QString code = AreaCode(version, area);
    const QString link = GetTextBefore(SiteField(version, b + 8), QStringLiteral(","));
    const int w = GetAreaWidth(area);
    const int h = GetAreaHeight(area);

    QString txt;
    QString order;
    // The music block replaces the stored text of area 4 and is put in the layer above any
    // foreground, whatever order the area's style asks for.
    if (area == 4 && MusicTestHolds(version)) {
        txt = CreateTextHtml(version, QStringLiteral("1"));
        order = QStringLiteral("2");
    } else {
        txt = SiteField(version, b + 5);
        order = AreaTextOrder(area, version);
    }

    const QString align = AlignCodeAttributes(AlignCodeOf(code));
    const QString bgAttr = BackgroundAttribute(bg);
    // An empty foreground must stay empty text, since any markup beside a text makes
    // AreaLayerContent build a layer. The element has its own stored size, while w and h are the
    // area's and size the layer and the cell.
    const QString fgm = fg.isEmpty() ? QString()
                                     : ForegroundMarkup(fg, SiteField(version, b + 2), SiteField(version, b + 3), code,
                                                        IsFlashAddress(fg) ? QString() : link);
    bool layered = false;
    const QString content = AreaLayerContent(area, w, h, fgm, txt, order, align, &layered);

    QString rule;
    if (layered) {
        rule = LayerRule(area, w, h);
        AddLayerRule(rule);
    }

    // Follows the closing row tag directly and repeats the background at the height of area 27.
    QString extraRow;
    // A background refused as a script address is no background: no row.
    if ((area == 30 || area == 31) && !bgAttr.isEmpty())
        extraRow = QStringLiteral("<tr><td height=\"%1\"").arg(GetAreaHeight(27)) + bgAttr + QStringLiteral("></td></tr>");

    // The layer has no offsets, so it starts where the cell's content starts; aligning the cell to
    // its top left corner puts layer and foreground there together. In the other order the
    // foreground table carries the alignment.
    const QString cellAlign =
        order == QLatin1String("2") && layered ? QStringLiteral(" align=\"left\" valign=\"top\"") : QString();

    if (area == 9) {
        Area9CellAttrs = QStringLiteral(" align=\"left\" valign=\"top\"") + bgAttr + QStringLiteral(">");
        Area9Content = content;
    }

    // The page itself only where it is written: a preview or a publish build
    // wants the fragment alone.
    if (SitePageFilesWritten()) {
        try {
            WriteSitePage(QString::number(area),
                          AreaPageText(AreaBodyRule(area, version), rule, w, h, cellAlign + bgAttr, content, extraRow));
        } catch (const FileError&) {
            // The preview page stays as it was; the fragment is still good.
        }
    }

    // Tested last, so a hidden area's own page is still written with its content. The lone bracket
    // closes the cell tag the caller has opened.
    if (code.startsWith(QLatin1Char('0')))
        return QStringLiteral(">");
    return PageText::cat(cellAlign, bgAttr, QLatin1Char('>'), content);
}

QString BackPageHtml(const QString& value)
{
    const QString colour = PageColour(value);
    QString style;
    if (!colour.isEmpty())
        style = joinLines({QStringLiteral("<style type=\"text/css\">"), QStringLiteral("<!--"), QStringLiteral("body {"),
                           QStringLiteral("    background-color: ") + colour + QStringLiteral(";"), QStringLiteral("}"),
                           QStringLiteral("-->"), QStringLiteral("</style>")});
    const QString page = joinLines({QStringLiteral("<html>"), QStringLiteral("<head>"), AreaPageHeadLines(), style,
                                    QStringLiteral("</head>"), QStringLiteral("<body>"), QStringLiteral("</body>"),
                                    QStringLiteral("</html>")});
    return page;
}

QString CreateBackHtml(const QString& name, int version)
{
    // Any name other than the three below, "b" included, reads field 331.
    int field = 331;
    if (name == QLatin1String("b1"))
        field = 333;
    else if (name == QLatin1String("b2"))
        field = 334;
    else if (name == QLatin1String("b3"))
        field = 335;
    QString colour = PageColour(SiteField(version, field));
    // A page without a usable colour of its own takes the main one. The raw field will do, as
    // BackPageHtml passes it through PageColour again.
    if (colour.isEmpty())
        colour = SiteField(version, 331);
    const QString page = BackPageHtml(colour);
    // A FileError is not caught here, unlike in CreateAreaHtml, and reaches the caller.
    if (SitePageFilesWritten())
        WriteSitePage(name, page);
    return {};
}
