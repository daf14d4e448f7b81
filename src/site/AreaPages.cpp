#include "site/AreaPages.h"

#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/StyleStrings.h"
#include "store/HtmlEscape.h"
#include "store/TextHelpers.h"

QString Area9CellAttrs;
QString Area9Content;

namespace {

const QChar CR(u'\r');

QString joinLines(std::initializer_list<QString> lines)
{
    QString out;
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
    if (alignCode.size() != 2)
        return {};
    static const char* const vertical[] = {"top", "middle", "bottom"};
    static const char* const horizontal[] = {"left", "center", "right"};
    const int v = alignCode[0].unicode() - u'0';
    const int h = alignCode[1].unicode() - u'0';
    if (v < 0 || v > 2 || h < 0 || h > 2)
        return {};
    return QStringLiteral(" align=\"%1\" valign=\"%2\"").arg(QLatin1String(horizontal[h]), QLatin1String(vertical[v]));
}

QString AlignCodeOf(const QString& areaCode) { return areaCode.right(2); }

bool IsFlashAddress(const QString& address) { return address.right(4).compare(QLatin1String(".swf"), Qt::CaseInsensitive) == 0; }

QString ForegroundMarkup(const QString& foreground, const QString& width, const QString& height, const QString& areaCode,
                         const QString& link)
{
    const QString src = HtmlAttributeText(foreground);
    const QString size = QStringLiteral("width=\"") + HtmlAttributeText(width) + QStringLiteral("\" height=\"") +
                         HtmlAttributeText(height) + QStringLiteral("\"");
    if (!IsFlashAddress(foreground)) {
        const QString img = QStringLiteral("<img src=\"") + src + QStringLiteral("\" ") + size + QStringLiteral(" />");
        if (link.isEmpty())
            return img;
        return QStringLiteral("<a href=\"") + HtmlAttributeText(link) + QStringLiteral("\" target=\"_blank\">") + img +
               QStringLiteral("</a>");
    }
    const QString indent(9, u' ');
    QString out = QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"") +
                  FlashCabinetAddress() + QStringLiteral("#version=7,0,19,0\" ") + size + QStringLiteral(">");
    out += CR + indent + QStringLiteral("<param name=\"movie\" value=\"") + src + QStringLiteral("\" />");
    out += CR + indent + QStringLiteral("<param name=\"quality\" value=\"high\" />");
    out += CR + indent + QStringLiteral("<param name=\"allowScriptAccess\" value=\"never\">");
    out += CR + indent + QStringLiteral("<param name=\"allowNetworking\" value=\"none\">");
    out += CR + indent + QStringLiteral("<param name=\"allowFullScreen\" value=\"false\">");
    if (areaCode.mid(1, 1) != QLatin1String("1"))
        out += CR + indent + QStringLiteral("<param name=\"wmode\" value=\"transparent\">");
    out += CR + indent + QStringLiteral("<embed src=\"") + src + QStringLiteral("\" quality=\"high\" pluginspage=\"") +
           FlashPlayerPage() + QStringLiteral("\" type=\"application/x-shockwave-flash\" ") + size +
           QStringLiteral("></embed>");
    out += CR + QStringLiteral("</object>");
    return out;
}

QString LayerRule(int id, int width, int height)
{
    return joinLines({QStringLiteral("#Layer%1 {").arg(id), QStringLiteral("    position:absolute;"),
                      QStringLiteral("    width:%1px;").arg(width), QStringLiteral("    height:%1px;").arg(height),
                      QStringLiteral("    z-index:%1;").arg(id), QStringLiteral("}")});
}

void AddLayerRule(const QString& rule)
{
    if (LayerCss.isEmpty())
        LayerCss = rule;
    else
        LayerCss += CR + rule;
}

QString AreaTextOrder(int area, int version)
{
    if (area == 8 || area == 9 || area == 18 || area == 25)
        return QStringLiteral("2");
    const QString style = SiteField(version, GetAreaFieldBase(area) + 7);
    if (style.isEmpty())
        return QStringLiteral("2");
    return style.left(1);
}

bool MusicTestHolds(int version)
{
    return (!SiteField(version, 341).isEmpty() && SiteField(version, 342) == QLatin1String("0") &&
            SiteField(version, 343) == QLatin1String("1")) ||
           (SiteField(version, 344) == QLatin1String("1") && !SiteField(version, 346).isEmpty());
}

QString AreaBodyRule(int area, int version)
{
    QString out = joinLines({QStringLiteral("body {"), QStringLiteral("    margin-left: 0px;"),
                             QStringLiteral("    margin-top: 0px;"), QStringLiteral("    margin-right: 0px;"),
                             QStringLiteral("    margin-bottom: 0px;")});
    const QString colour = SiteField(version, 331);
    if (!colour.isEmpty() && ((area >= 28 && area <= 32) || version == 1))
        out += CR + QStringLiteral("    background-color: ") + colour + QStringLiteral(";");
    out += CR + QStringLiteral("}");
    return out;
}

QString BackgroundAttribute(const QString& address)
{
    if (address.isEmpty())
        return {};
    return QStringLiteral(" background=\"") + HtmlAttributeText(address) + QStringLiteral("\"");
}

QString CreateAreaHtml(int area, int version)
{
    Q_UNUSED(area);
    Q_UNUSED(version);
    return QStringLiteral(">");
}

QString CreateBackHtml(const QString& name, int version)
{
    Q_UNUSED(name);
    Q_UNUSED(version);
    return {};
}
