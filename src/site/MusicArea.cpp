#include "site/MusicArea.h"

#include <QStringList>

#include "site/AreaPages.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/StyleStrings.h"
#include "store/RecordTable.h"

namespace {
constexpr int kMusicArea = 4;
}  // namespace

QString CreateMusicAreaHtml(int version, int mode)
{
    const int base = GetAreaFieldBase(kMusicArea);
    const QString code = SiteField(version, base + 4);
    if (code.startsWith(QLatin1Char('0')))
        return QStringLiteral(">");

    const int w = GetAreaWidth(kMusicArea);
    const int h = GetAreaHeight(kMusicArea);
    const QString background = SiteField(version, base);
    const QString foreground = SiteField(version, base + 1);

    QString text;
    QString order;
    if (MusicTestHolds(version)) {
        text = CreateTextHtml(version, QString::number(mode));
        order = QStringLiteral("2");
    } else {
        text = SiteField(version, base + 5);
        const QString style = SiteField(version, base + 7);
        order = style.isEmpty() ? QStringLiteral("2") : style.left(1);
    }
    const QString align = AlignCodeAttributes(AlignCodeOf(code));

    bool layered = false;
    const QString markup = foreground.isEmpty()
                               ? QString()
                               : ForegroundMarkup(foreground, SiteField(version, base + 2), SiteField(version, base + 3), code);
    const QString content = AreaLayerContent(kMusicArea, w, h, markup, text, order, align, &layered);

    QString rule;
    if (layered) {
        rule = LayerRule(kMusicArea, w, h);
        AddLayerRule(rule);
    }
    // Unlike the other picture areas, the music area's cell keeps the area's
    // own alignment when the text lies over the foreground.
    const QString cellAttributes =
        ((layered && order == QLatin1String("2")) ? align : QString()) + BackgroundAttribute(background);

    if (SitePageFilesWritten()) {
        QStringList page;
        page << QStringLiteral("<html>") << QStringLiteral("<head>") << AreaPageHeadLines()
             << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--") << QStringLiteral("body {")
             << QStringLiteral("    margin-left: 0px;") << QStringLiteral("    margin-top: 0px;")
             << QStringLiteral("    margin-right: 0px;") << QStringLiteral("    margin-bottom: 0px;")
             << QStringLiteral("}") << rule << QStringLiteral("-->") << QStringLiteral("</style></head>")
             << QStringLiteral("<body>")
             << QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w)
             << QStringLiteral("  <tr>") << QStringLiteral("    <td height=\"%1\"").arg(h) + cellAttributes + QLatin1Char('>')
             << QStringLiteral("      ") + content << QStringLiteral("    </td>") << QStringLiteral("  </tr>")
             << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
        // The music area's preview is a convenience: the area's fragment is
        // still good when its page cannot be written.
        try {
            WriteSitePage(QString::number(kMusicArea), page.join(QLatin1Char('\r')));
        } catch (const FileError&) {
        }
    }
    return cellAttributes + QLatin1Char('>') + content;
}
