/*
 * Builds the table cell of an area that shows an album widget in an iframe. CreateModuleAreaHtml
 * finds the area's widget, reads its fields from the given site version, lays foreground and text
 * out as layers, and puts the frame after them. The same attributes, layers and frame go into a
 * page of the area's own when page files are written. Layer rules are also handed to AddLayerRule
 * along the way, so a call does more than return text.
 */
#include "site/ModuleAreas.h"

#include <QStringList>

#include "site/AreaPages.h"
#include "site/PageText.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"

namespace {

// The frame's address and its size in pixels, which is separate from the area's own width and
// height. The page begins with "/" because it is joined directly to the host.
struct Widget {
    int area;
    const char* page;
    int width;
    int height;
};

constexpr Widget kWidgets[] = {
    {2, "/photo6list001.aspx", 300, 40},
    {5, "/photoslide001.aspx", 350, 210},
    {15, "/photo10list001.aspx", 600, 100},
    {23, "/photoslide002.aspx", 100, 440},
    {24, "/photoslide003.aspx", 100, 440},
};

const Widget* widgetOf(int area)
{
    for (const Widget& w : kWidgets)
        if (w.area == area)
            return &w;
    return nullptr;
}

// Only the goods slides use the category: 23 gets the upper album (上), and whatever is not 2, 5,
// 15 or 23 gets the lower one (下), so callers must pass an area from kWidgets.
QString albumName(int area, const QString& category)
{
    switch (area) {
    case 2: return QStringLiteral("dadivir网店官网六图滚动");
    case 5: return QStringLiteral("dadivir网店官网三图滚动");
    case 15: return QStringLiteral("dadivir网店官网十图滚动");
    }
    return QStringLiteral("dadivir") + category
           + (area == 23 ? QStringLiteral("三图滚动_上") : QStringLiteral("三图滚动_下"));
}

QString widgetFrame(const Widget& widget, const QString& category, int blanks)
{
    // An empty login field 11 falls back to the current user, and an empty field 15 to "0", so
    // neither k1 nor k4 is left blank by an empty field.
    const QString k1 = LoginField(11).isEmpty() ? CurrentUser : LoginField(11);
    const QString k4 = LoginField(15).isEmpty() ? QStringLiteral("0") : LoginField(15);
    const QString frame = PageText::cat(
        QLatin1String("<iframe src=\"http://"), SiteWidgetHost(), QLatin1String(widget.page), QLatin1String("?k1="),
        QueryValueText(k1), QLatin1String("&k2="), QueryValueText(albumName(widget.area, category)),
        QLatin1String("&k3="), QueryValueText(LoginField(6)), QLatin1String("&k4="), QueryValueText(k4),
        QLatin1String("\" width=\""), QString::number(widget.width), QLatin1String("\" height=\""),
        QString::number(widget.height), QLatin1String("\" frameborder=\"0\""), QString(blanks, u' '),
        QLatin1String("scrolling=\"No\"></iframe>"));
    // Area 15's 600 by 100 frame is centred in a table cell of 690 by 120; the other areas get the
    // bare frame.
    if (widget.area != 15)
        return frame;
    return PageText::cat(QLatin1String("<table width=\"690\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r  <tr>\r"
                                       "    <td width=\"690\" height=\"120\" align=\"center\" valign=\"middle\">"),
                         frame, QLatin1String("</td>\r  </tr>\r</table>"));
}

}  // namespace

QString AlbumWidgetFrame(int area, const QString& category, int blanks)
{
    const Widget* widget = widgetOf(area);
    return widget ? widgetFrame(*widget, category, blanks) : QString();
}

QString ModulePageText(const QString& rule1, const QString& rule2, int width, int height, const QString& cellAttributes,
                       const QString& content)
{
    // Each list entry becomes one line ended by a carriage return, so an empty rule leaves a blank
    // line. The cell attributes follow the height's closing quote directly and must bring their
    // own leading blank. The content is added with + and not through arg(), so a "%1" in it stays
    // as it is.
    QStringList page;
    page << QStringLiteral("<html>") << QStringLiteral("<head>") << AreaPageHeadLines()
         << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--") << QStringLiteral("body {")
         << QStringLiteral("    margin-left: 0px;") << QStringLiteral("    margin-top: 0px;")
         << QStringLiteral("    margin-right: 0px;") << QStringLiteral("    margin-bottom: 0px;") << QStringLiteral("}")
         << rule1 << rule2 << QStringLiteral("-->") << QStringLiteral("</style></head>") << QStringLiteral("<body>")
         << QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(width)
         << QStringLiteral("  <tr>") << QStringLiteral("    <td height=\"%1\"").arg(height) + cellAttributes + QLatin1Char('>')
         << QStringLiteral("      ") + content << QStringLiteral("    </td>") << QStringLiteral("  </tr>")
         << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page.join(QLatin1Char('\r'));
}

QString CreateModuleAreaHtml(int area, int version)
{
    const Widget* widget = widgetOf(area);
    // The fragment continues a cell tag the caller has left open, so a lone ">" closes that tag
    // and leaves the cell empty.
    if (!widget)
        return QStringLiteral(">");
    const int base = GetAreaFieldBase(area);
    const QString code = AreaCode(version, area);
    if (code.startsWith(QLatin1Char('0')))
        return QStringLiteral(">");

    const int w = GetAreaWidth(area);
    const int h = GetAreaHeight(area);
    // The fields are counted from the area's base: background at 0, foreground with its two
    // companions at 1 to 3, text at 5, and at 7 the order, where a first character "2" puts the
    // text in front of the foreground table.
    const QString background = SiteField(version, base);
    const QString foreground = SiteField(version, base + 1);
    const QString text = SiteField(version, base + 5);
    const bool textAbove = SiteField(version, base + 7).startsWith(QLatin1Char('2'));
    const QString align = AlignCodeAttributes(AlignCodeOf(code));
    const QString layerOpen = PageText::cat(QLatin1String("<div id=\"Layer"), QString::number(area), QLatin1String("\">"));

    QString layer;
    bool bothLayers = false;
    // A foreground refused as a script address is no foreground at all.
    const QString markup = foreground.isEmpty()
                               ? QString()
                               : ForegroundMarkup(foreground, SiteField(version, base + 2), SiteField(version, base + 3), code);
    if (!markup.isEmpty()) {
        const QString width = QString::number(w);
        const QString table = PageText::cat(
            QLatin1String("<table width=\""), width,
            QLatin1String("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r  <tr>\r    <td width=\""), width,
            QLatin1String("\" height=\""), QString::number(h), QLatin1Char('"'), align, QLatin1Char('>'), markup,
            QLatin1String("</td>\r  </tr>\r</table>"));
        // With both parts present, whichever comes first gets an inner division and the other
        // follows it bare. With the foreground alone, the table stands without an inner division.
        if (text.isEmpty()) {
            layer = table;
        } else {
            bothLayers = true;
            layer = textAbove ? PageText::cat(layerOpen, text, QLatin1String("</div>\r"), table)
                              : PageText::cat(layerOpen, table, QLatin1String("</div>\r"), text);
        }
    } else {
        layer = text;
    }

    QString rule1, rule2;
    if (!layer.isEmpty()) {
        // The outer division carries the same id as the inner one: the pages
        // already published are laid out by it.
        layer = PageText::cat(layerOpen, layer, QLatin1String("</div>"));
        rule1 = LayerRule(area, w, h);
        AddLayerRule(rule1);
        // The second rule is needed only for two layers and is made for the area's number plus
        // 100, so area 2 asks for rules 2 and 102.
        if (bothLayers) {
            rule2 = LayerRule(area + 100, w, h);
            AddLayerRule(rule2);
        }
    }

    const QString cellAttributes =
        PageText::cat((bothLayers && textAbove) ? align : QString(), BackgroundAttribute(background));
    // The goods slides follow the category shown in the builder, also in a
    // template preview.
    const QString frame = widgetFrame(*widget, SiteValue(GoodsArea, CurrentGoodsType, 0), 2);

    // The page is written before the fragment is returned, so a FileError here leaves the caller
    // without the fragment, although the layer rules have already been added.
    if (SitePageFilesWritten())
        WriteSitePage(QString::number(area), ModulePageText(rule1, rule2, w, h, cellAttributes, layer + frame));
    return PageText::cat(cellAttributes, QLatin1Char('>'), layer, frame);
}
