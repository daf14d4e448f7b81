/*
 * Turns the designer's values into complete HTML page texts, for the preview of an area and for
 * one picture shown alone. CreateViewHtml is the entry for previews: it hands areas 2, 5, 23 and
 * 24 to CreateViewIFrameHtml, gives area 15 a framed page of its own, and composes the others from
 * foreground, text and background. Outside area 15, the alignment is taken from the code
 * DesignerAreaCode returns, so preview and code cannot drift apart. Besides the values handed in,
 * CreateViewHtml depends on shared state: login fields, the current user and the stored site
 * versions.
 */
#include "site/DesignerPages.h"

#include <QStringList>

#include <limits>

#include "site/AreaPages.h"
#include "site/ModuleAreas.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/StyleStrings.h"
#include "store/HtmlEscape.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/ScriptLinks.h"
#include "store/TextHelpers.h"
#include "store/TextLayer.h"

namespace {

const QString kPictureIndent(6, u' ');

// Positions 0, 1, 2 of the alignment lists (centre first) as code digits.
QChar digit(int position)
{
    // The lists put centre first, the code puts it in the middle: 0 gives '1', 1 (top or left)
    // gives '0', 2 (bottom or right) gives '2'. Any other position also reads as centre.
    return position == 1 ? u'0' : position == 2 ? u'2' : u'1';
}

// A size as the designer reads it: a 16-bit whole number, 0 when it is none.
int pixels(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // The number is parsed as an int first, so "40000" parses but exceeds 32767 and gives 0, as
    // "12.5" and "" do. Negative numbers down to -32768 pass.
    if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return 0;
    return v;
}

// The designer's alignment texts have no leading blank.
QString designerAlign(const QString& code) { return AlignCodeAttributes(AlignCodeOf(code)).mid(1); }

// Gives the opening tag alone; the caller has to add the matching "</div>".
QString layerOf(const QString& area) { return QStringLiteral("<div id=\"Layer") + area + QStringLiteral("\">"); }

}  // namespace

QString DesignerAreaCode(const DesignerValues& v)
{
    // A transparent movie at the top right gives "1", "0", "0", "2", so "1002"; the defaults of
    // DesignerValues give "1111".
    return QStringLiteral("1") + (v.flashTransparent ? u'0' : u'1') + digit(v.verticalPosition) +
           digit(v.horizontalPosition);
}

QString CreateViewHtml(const DesignerValues& v)
{
    const QString& a = v.area;
    if (a == QLatin1String("2") || a == QLatin1String("5") || a == QLatin1String("23") || a == QLatin1String("24"))
        return CreateViewIFrameHtml(v);
    const int w = pixels(v.width);
    const int h = pixels(v.height);
    const QString bgAttr = BackgroundAttribute(PictureAddress(v.background));

    // Area 15 returns here: its foreground and text are not used, only its size and background.
    if (a == QLatin1String("15")) {
        const QString k1 = LoginField(11).isEmpty() ? CurrentUser : LoginField(11);
        const QString content =
            QStringLiteral("<table width=\"690\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + CR +
            QStringLiteral("  <tr>") + CR +
            QStringLiteral("    <td width=\"690\" height=\"120\" align=\"center\" valign=\"middle\"><iframe src=\"") +
            DesignerTenPictureAddress() + QStringLiteral("?k1=") + QueryValueText(k1) + QStringLiteral("&k2=") +
            QueryValueText(QStringLiteral("dadivir网店官网十图滚动")) + QStringLiteral("&k3=") +
            QueryValueText(LoginField(6)) +
            QStringLiteral("\" width=\"600\" height=\"100\" frameborder=\"0\"  scrolling=\"No\"></iframe></td>") + CR +
            QStringLiteral("  </tr>") + CR + QStringLiteral("</table>");
        return AreaPageText(MarginBodyRule(), QString(), w, h, QStringLiteral(" ") + bgAttr, content, QString());
    }

    // Used for field numbers, heights and layer rules, while the branches below compare the text.
    // A text that is no number gives 0.
    const int areaNumber = a.toInt();
    QString txt;
    QString order;  // "1" text above the foreground
    // When the music test fails, area 4 falls through to the last branch and shows the designer's
    // own text and order.
    if (a == QLatin1String("4") && MusicTestHolds(WorkingVersion)) {
        txt = CreateTextHtml(WorkingVersion, QStringLiteral("0"));
        order = QStringLiteral("1");
    } else if (a == QLatin1String("6") || a == QLatin1String("8") || a == QLatin1String("18") ||
               a == QLatin1String("25") || a == QLatin1String("26")) {
        // These areas show the text stored in the publish version, five fields after the area's
        // base, so the designer's text layer is ignored and the text always counts as above.
        txt = SiteField(PublishVersion, GetAreaFieldBase(areaNumber) + 5);
        order = QStringLiteral("1");
    } else {
        txt = v.textLayer;
        order = QString::number(v.textOrderPosition);
    }

    const QString code = DesignerAreaCode(v);
    const QString align = designerAlign(code);
    QString fgm;
    if (!v.foreground.isEmpty()) {
        const QString address = PictureAddress(v.foreground);
        // A Flash movie gets no link. A picture gets what GetTextBefore takes from the links with
        // the comma, the foreground link by the layout given in DesignerValues.
        fgm = ForegroundMarkup(address, v.foregroundWidth, v.foregroundHeight, code,
                               IsFlashAddress(v.foreground) ? QString() : GetTextBefore(v.links, QStringLiteral(",")),
                               kPictureIndent);
    }
    // Areas whose text is generated content of their own are layered with it
    // even while the text box is blank.
    const bool layered = !v.foreground.isEmpty() &&
                         (!v.textBlank || QStringLiteral("|8|18|25|26|").contains(QLatin1Char('|') + a + QLatin1Char('|')));
    QString content;
    // Without layers only one part is shown: the foreground if there is one, otherwise the text.
    if (layered)
        content = AreaLayerContent(areaNumber, w, h, fgm, txt, order == QLatin1String("1") ? QStringLiteral("2")
                                                                                          : QStringLiteral("1"),
                                   align, nullptr, true);
    else
        content = v.foreground.isEmpty() ? txt : fgm;
    // The layer's id is the area as the designer was handed it.
    const QString rule = layered ? LayerRule(areaNumber, w, h) : QString();
    // Only areas 30 and 31 with a background get this row, as high as area 27. The height is
    // filled in before the attribute is appended, so a "%1" in an address is not taken for a
    // placeholder.
    const QString extraRow = ((areaNumber == 30 || areaNumber == 31) && !bgAttr.isEmpty())
                                 ? QStringLiteral("<tr><td height=\"%1\"").arg(GetAreaHeight(27)) + bgAttr +
                                       QStringLiteral("></td></tr>")
                                 : QString();
    // This follows the position chosen in the designer, not the order that some areas are given
    // above.
    const QString cellAlign = (v.textOrderPosition == 1 && layered) ? align : QString();
    // The blank stands in for the one designerAlign cut off, so the first attribute keeps its
    // distance from the text before it.
    return AreaPageText(MarginBodyRule(), rule, w, h, QStringLiteral(" ") + cellAlign + bgAttr, content, extraRow);
}

QString CreateViewIFrameHtml(const DesignerValues& v)
{
    const int n = v.area.toInt();
    const int w = pixels(v.width);
    const int h = pixels(v.height);
    const QString code = DesignerAreaCode(v);
    const QString align = designerAlign(code);
    const bool textAbove = v.textOrderPosition == 1;

    QString table;
    // The foreground sits in a table of the area's size and, unlike in CreateViewHtml, is passed
    // no link.
    if (!v.foreground.isEmpty())
        table = QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w) + CR +
                QStringLiteral("  <tr>") + CR + QStringLiteral("    <td width=\"%1\" height=\"%2\"").arg(w).arg(h) +
                align + QLatin1Char('>') +
                ForegroundMarkup(PictureAddress(v.foreground), v.foregroundWidth, v.foregroundHeight, code, QString(),
                                 kPictureIndent) +
                QStringLiteral("</td>") + CR + QStringLiteral("  </tr>") + CR + QStringLiteral("</table>");
    const QString open = layerOf(QString::number(n));
    const bool both = !v.foreground.isEmpty() && !v.textBlank;
    QString layer;
    // With both parts present, the one to come first is closed in a div and the other follows it;
    // a single part needs no inner div.
    if (both)
        layer = textAbove ? open + v.textLayer + QStringLiteral("</div>") + CR + table
                          : open + table + QStringLiteral("</div>") + CR + v.textLayer;
    else
        layer = v.foreground.isEmpty() ? v.textLayer : table;

    QString rule1, rule2;
    // With neither text nor foreground there is no div and both rules stay empty; the album frame
    // is still added below.
    if (!layer.isEmpty()) {
        layer = open + layer + QStringLiteral("</div>");
        rule1 = LayerRule(n, w, h);
        if (both)
            rule2 = LayerRule(2 * n, w, h);
    }
    const QString cellAttributes = QStringLiteral(" ") + ((both && textAbove) ? align : QString()) +
                                   BackgroundAttribute(PictureAddress(v.background));
    // The last argument is 1 for area 2 and 2 for the other album areas.
    const QString frame = AlbumWidgetFrame(n, v.goodsTypeName, n == 2 ? 1 : 2);
    return ModulePageText(rule1, rule2, w, h, cellAttributes, layer + frame);
}

QString CreateCutPicHtml(const QString& picture, int width, int height, int mode, bool flashTransparent)
{
    QStringList page{QStringLiteral("<html>"),
                     QStringLiteral("<head>"),
                     AreaPageHeadLines(),
                     QStringLiteral("<style type=\"text/css\">"),
                     QStringLiteral("<!--"),
                     QStringLiteral("body {"),
                     QStringLiteral("    margin-left: 0px;"),
                     QStringLiteral("    margin-top: 0px;"),
                     QStringLiteral("}"),
                     QStringLiteral("-->"),
                     QStringLiteral("</style></head>"),
                     QStringLiteral("<body>"),
                     QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(width),
                     QStringLiteral("  <tr>")};
    // Escaped here because both the background and the img tag below insert it straight into an
    // attribute. The Flash branch passes the plain picture address to ForegroundMarkup instead.
    const QString address = HtmlAttributeText(ScriptFreeAddress(PictureAddress(picture)));
    if (mode == 0) {
        // The height is filled in before the address is joined on; otherwise a "%20" in the
        // address could be replaced as a placeholder.
        page << QStringLiteral("    <td height=\"%1\"  background=\"").arg(height) + address + QStringLiteral("\">")
             << QStringLiteral("      ");
    } else {
        QString c;
        if (IsFlashAddress(picture)) {
            // The same codes DesignerAreaCode gives for a centred foreground, with only the Flash
            // digit differing.
            const QString code = flashTransparent ? QStringLiteral("1011") : QStringLiteral("1111");
            c = ForegroundMarkup(PictureAddress(picture), QString::number(width), QString::number(height), code,
                                 QString(), kPictureIndent);
        } else {
            c = kPictureIndent + QStringLiteral("<img  alt=\"读取图片信息失败，请您稍后再试\" src=\"") + address +
                QStringLiteral("\" width=\"%1\" height=\"%2\" />").arg(width).arg(height);
        }
        page << QStringLiteral("    <td height=\"%1\" >").arg(height) << QStringLiteral("      ") + c;
    }
    page << QStringLiteral("    </td>") << QStringLiteral("  </tr>") << QStringLiteral("</table>")
         << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page.join(CR);
}
