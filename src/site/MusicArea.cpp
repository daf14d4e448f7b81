/*
 * Builds the music area's cell and splits the stored player settings for the music dialog.
 * CreateMusicAreaHtml takes its text either from the generated lyrics player or from the stored
 * field, lets AreaLayerContent combine it with the foreground, and uses the result for both the
 * returned fragment and the area's page file. MusicDialogItems works apart from that and reads the
 * working version only.
 */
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
    const QString code = AreaCode(version, kMusicArea);
    if (code.startsWith(QLatin1Char('0')))
        return QStringLiteral(">");

    const int w = GetAreaWidth(kMusicArea);
    const int h = GetAreaHeight(kMusicArea);
    const QString background = SiteField(version, base);
    const QString foreground = SiteField(version, base + 1);

    QString text;
    QString order;
    // The mode matters only in this branch, where the text is generated and the order is fixed at
    // "2". Otherwise the order is the first character of the style field, so "13" gives "1", and
    // an empty field gives "2".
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
    // This call also sets layered, which decides below whether a layer rule is added and whether
    // the cell gets the alignment, so it has to come first.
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

QStringList MusicDialogItems()
{
    // The first list applies when the whole style is missing, the second when a single item in it
    // is empty. They differ in the first and last items: "-1" and "1" against "1" and "".
    static const char* const whenEmpty[] = {"-1", "50", "0", "#FFFF80", "", "0", "3000", "0", "1"};
    static const char* const whenItemEmpty[] = {"1", "50", "0", "#FFFF80", "", "0", "3000", "0", ""};
    QStringList items(15, QString());
    QString style = SiteField(WorkingVersion, 345);
    // Settled before the loop, because the loop cuts the style down and may empty it; testing it
    // later would give the remaining items the defaults for a missing style.
    const bool noStyle = style.isEmpty();
    for (int i = 0; i < 9; ++i) {
        if (noStyle) {
            items[i] = QString::fromUtf8(whenEmpty[i]);
            continue;
        }
        const qsizetype comma = style.indexOf(QLatin1Char(','));
        // An item counts only when a comma ends it: "1,,0" gives "1", then the default "50" for
        // the empty second item, and the rest stay empty.
        if (comma < 0) {
            // A shorter style has no value here: the item stays empty.
            style.clear();
            continue;
        }
        const QString item = style.left(comma);
        style = style.mid(comma + 1);
        items[i] = item.isEmpty() ? QString::fromUtf8(whenItemEmpty[i]) : item;
    }
    // Field 345 is left out because it filled items 0 to 8. These five fill items 9 to 13, and
    // item 14 stays empty.
    const int fields[] = {341, 342, 343, 344, 346};
    for (int i = 0; i < 5; ++i)
        items[9 + i] = SiteField(WorkingVersion, fields[i]);
    return items;
}
