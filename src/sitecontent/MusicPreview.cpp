/*
 * Turns the music dialog's items into the preview page of the music area and writes it to disk.
 * WriteMusicPreviewPage calls MusicPreviewPageText, which takes size, background and foreground
 * from the working version and the music block from BuildMusicPlayerBlock, or from the stored area
 * when the items call for no block. The building functions take the items by reference and may
 * lengthen them or complete a colour, so the caller's list changes too. The two queries at the end
 * repeat the builders' conditions and must be kept in step with them.
 */
#include "sitecontent/MusicPreview.h"

#include "site/AreaPages.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/StyleStrings.h"
#include "sitecontent/MusicSettings.h"
#include "store/HtmlEscape.h"
#include "store/RecordTable.h"

namespace {

constexpr int kMusicPreviewArea = 4;

// Changes the item itself as well as returning it: "FF0000" becomes "#FF0000" in the caller's
// list. An empty colour stays empty.
QString musicItemWithHash(QString& item)
{
    if (!item.isEmpty() && !item.startsWith(QLatin1Char('#')))
        item.prepend(QLatin1Char('#'));
    return item;
}

// True when there is a visible player with music to play, or when lyrics are shown and not empty.
// It indexes up to item 13, so the list must be padded first.
bool musicPlayerBlockWanted(const QStringList& items)
{
    return (!items[9].isEmpty() && items[10] == QLatin1String("0") && items[11] == QLatin1String("1")) ||
           (items[12] == QLatin1String("1") && !items[13].isEmpty());
}

// Covers music whose player is hidden: with no player in the page, listening needs a sound element
// of its own. It can occur together with a lyrics block.
bool musicBackgroundSound(const QStringList& items, bool listen)
{
    return listen && !items[9].isEmpty() && items[10] == QLatin1String("0") && items[11] == QLatin1String("0");
}

// Shorter lists would be indexed past their end by the code that follows; longer ones are left as
// they are.
void padMusicItems(QStringList& items)
{
    while (items.size() < kMusicItemCount)
        items << QString();
}

}  // namespace

// Gets a frame with two markers and fills them with the lyrics box and the player cell. Either
// part may be empty, depending on items 11 and 12.
QString BuildMusicPlayerBlock(QStringList& items, const QString& autostart)
{
    padMusicItems(items);
    const bool playerRow = items[11] != QLatin1String("0") && items[10] != QLatin1String("1");
    QString frame = MusicBlockFrame(playerRow);

    LyricsStyleValues s;
    s.playCount = items[0];
    s.opacity = items[1];
    s.opacityStyle = items[2];
    s.fontStyle = items[5];
    s.scrollDelay = items[6];
    s.artText = items[7];
    s.hint = items[8];

    QString box;
    // The colours are completed just when lyrics are shown; with lyrics hidden, items 3 and 4 keep
    // the form they came in.
    if (items[12] == QLatin1String("1")) {
        s.colour = musicItemWithHash(items[3]);
        s.backColour = musicItemWithHash(items[4]);
        box = LyricsMarquee(s, playerRow, items[13]);
    }
    QString cell;
    if (items[11] == QLatin1String("1"))
        cell = MusicPlayerCell(s, items[9], autostart);

    // Both markers are replaced even by empty text, so that none is left in the page.
    frame.replace(QStringLiteral("<!--$*Replace#GC#*$-->"), box);
    frame.replace(QStringLiteral("<!--$*Replace#Player#*$-->"), cell);
    return frame;
}

// Pads the items, chooses the block, has the area layer built around it and wraps the result in a
// one-cell table of the area's size.
QString MusicPreviewPageText(QStringList& items, bool listen)
{
    padMusicItems(items);
    const int base = GetAreaFieldBase(kMusicPreviewArea);
    const int w = GetAreaWidth(kMusicPreviewArea);
    const int h = GetAreaHeight(kMusicPreviewArea);
    const QString background = SiteField(WorkingVersion, base);
    const QString foreground = SiteField(WorkingVersion, base + 1);
    const QString code = AreaCode(WorkingVersion, kMusicPreviewArea);

    QString block;
    QString order;
    if (musicPlayerBlockWanted(items)) {
        // Listening becomes the player's autostart flag; otherwise the player is there but waits.
        block = BuildMusicPlayerBlock(items, listen ? QStringLiteral("1") : QStringLiteral("0"));
        order = QStringLiteral("2");
    } else {
        // The items ask for no block, so the area's stored one is shown, with the first character
        // of its stored style as the order. An empty style counts as "2", the order also used for
        // the player block.
        block = SiteField(WorkingVersion, base + 5);
        const QString style = SiteField(WorkingVersion, base + 7);
        order = style.isEmpty() ? QStringLiteral("2") : style.left(1);
    }
    const QString align = AlignCodeAttributes(AlignCodeOf(code));
    const QString markup = foreground.isEmpty() ? QString()
                                                : ForegroundMarkup(foreground, SiteField(WorkingVersion, base + 2),
                                                                   SiteField(WorkingVersion, base + 3), code);
    bool layered = false;
    // This call sets layered, so it must come before the style rule and the cell attributes, which
    // depend on it.
    const QString content = AreaLayerContent(kMusicPreviewArea, w, h, markup, block, order, align, &layered);
    const QString rule = layered ? LayerRule(kMusicPreviewArea, w, h) : QString();
    const QString cellAttributes =
        ((layered && order == QLatin1String("2")) ? align : QString()) + BackgroundAttribute(background);

    QString sound;
    if (musicBackgroundSound(items, listen))
        sound = BackgroundSoundElement(items[9], items[0]);

    QStringList page;
    page << QStringLiteral("<html>") << QStringLiteral("<head>") << AreaPageHeadLines()
         << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--") << QStringLiteral("body {")
         << QStringLiteral("    margin-left: 0px;") << QStringLiteral("    margin-top: 0px;")
         << QStringLiteral("    margin-right: 0px;") << QStringLiteral("    margin-bottom: 0px;") << QStringLiteral("}")
         << rule << QStringLiteral("-->") << QStringLiteral("</style></head>") << QStringLiteral("<body>")
         << QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w)
         << QStringLiteral("  <tr>") << QStringLiteral("    <td height=\"%1\"").arg(h) + cellAttributes + QLatin1Char('>')
         << QStringLiteral("      ") + content << QStringLiteral("    </td>") << QStringLiteral("  </tr>")
         << QStringLiteral("</table>") << sound + QStringLiteral("</body>") << QStringLiteral("</html>");
    return page.join(QLatin1Char('\r'));
}

// The text is built outside the try block, so just a failure to write the file becomes false.
// Changes made to the items stay in either case.
bool WriteMusicPreviewPage(QStringList& items, bool listen)
{
    const QString text = MusicPreviewPageText(items, listen);
    try {
        WriteSitePage(QStringLiteral("setpic"), text);
    } catch (const FileError&) {
        // The pane keeps showing the previous page.
        return false;
    }
    return true;
}

bool MusicPreviewShowsPlayer(const QStringList& items)
{
    // The size is tested first because the list is const here and cannot be padded before it is
    // indexed. Lyrics alone are enough for the bar when item 11 is "1" and item 10 is not "1".
    return items.size() >= kMusicItemCount && musicPlayerBlockWanted(items) && items[11] == QLatin1String("1") &&
           items[10] != QLatin1String("1");
}

bool MusicPreviewPlaysSound(const QStringList& items, bool listen)
{
    if (!listen || items.size() < kMusicItemCount || items[9].isEmpty() || items[10] != QLatin1String("0"))
        return false;
    // With item 11 at "0" the music is a background sound; at "1" the address makes the block
    // wanted, and listening starts its player.
    return items[11] == QLatin1String("0") || musicPlayerBlockWanted(items);
}
