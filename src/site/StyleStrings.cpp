/*
 * Turns comma-separated style strings into value structs and builds the HTML of a music area.
 * CreateTextHtml drives the second part: it reads the site fields, parses the lyrics style, takes
 * a table with placeholders from MusicBlockFrame and puts the results of LyricsMarquee and
 * MusicPlayerCell in their place. The same playerRow flag has to reach the frame and the marquee,
 * since each derives its height from it. ParseAreaStyle and BackgroundSoundElement stand apart
 * from that path, and no state is kept between calls.
 */
#include "site/StyleStrings.h"
#include "site/SiteConstants.h"

#include <QStringList>

#include "site/SiteModel.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"
#include "store/TextLayer.h"

namespace {

// The fields of a comma list: each is the text before the next ","; a tail
// without a comma behind it is no field, and fields past the end are empty.
class CommaFields {
public:
    explicit CommaFields(const QString& text)
    {
        // Splitting gives at least one part, even for an empty text, so there is always a last one
        // to remove. "a,b," splits into "a", "b" and "" and leaves two fields; "a,b" leaves just
        // "a".
        m_fields = text.split(u',');
        m_fields.removeLast();  // the tail after the last comma
    }
    QString at(int i) const { return i < m_fields.size() ? m_fields[i] : QString(); }
    // A field that is there but empty takes the fallback just as a field past the end does, so
    // callers can't tell the two apart.
    QString at(int i, const QString& fallback) const
    {
        const QString v = at(i);
        return v.isEmpty() ? fallback : v;
    }

private:
    QStringList m_fields;
};

// An empty colour stays empty, because it means "none" and a lone "#" would not. "FFFF80" becomes
// "#FFFF80".
QString withHash(const QString& colour)
{
    if (!colour.isEmpty() && !colour.startsWith(u'#'))
        return QLatin1Char('#') + colour;
    return colour;
}

}  // namespace

AreaStyleValues ParseAreaStyle(const QString& style)
{
    AreaStyleValues v;
    const CommaFields f(style);
    // The fallback is the member's own initial value, so the struct's initialisers are the table
    // of defaults. The exception is a wholly empty style, which gives "2", while "," has an empty
    // first field and gives "1".
    v.textOrder = style.isEmpty() ? QStringLiteral("2") : f.at(0, v.textOrder);
    v.textAlign = f.at(1, v.textAlign);
    v.margins = f.at(2, v.margins);
    v.fontSize = f.at(3, v.fontSize);
    v.fontFamily = f.at(4, v.fontFamily);
    // These three have no default: a missing field reads as "", not as "0", and code that tests
    // them has to allow for both.
    v.fontStyle = f.at(7);
    v.underline = f.at(8);
    v.strikeThrough = f.at(9);
    v.artText = f.at(10, v.artText);
    v.marquee = f.at(11, v.marquee);
    v.marqueeSpeed = f.at(12, v.marqueeSpeed);
    // Field 10 has to be read before the colours in fields 5 and 6, whose defaults depend on it.
    // With artText "1" and both colours empty the text is "#FFFFFF" on "#FF0000"; with "0" it is
    // "#000000" on no background.
    const bool art = v.artText != QLatin1String("0");
    v.fontColour = f.at(5, art ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000"));
    v.backColour = f.at(6, art ? QStringLiteral("#FF0000") : QString());
    return v;
}

LyricsStyleValues ParseLyricsStyle(const QString& style)
{
    LyricsStyleValues v;
    const CommaFields f(style);
    v.playCount = f.at(0, v.playCount);
    v.opacity = f.at(1, v.opacity);
    v.opacityStyle = f.at(2, v.opacityStyle);
    // The fallback is applied first and the "#" second, so a stored colour and the default go
    // through the same step; the default already has its "#" and passes unchanged.
    v.colour = withHash(f.at(3, v.colour));
    v.backColour = withHash(f.at(4));
    v.fontStyle = f.at(5, v.fontStyle);
    v.scrollDelay = f.at(6, v.scrollDelay);
    v.artText = f.at(7, v.artText);
    v.hint = f.at(8);
    return v;
}

QString MusicBlockFrame(bool playerRow)
{
    // The two heights differ by the 42 pixels of the player's cell: 168 + 42 = 210, so the block
    // is equally high either way. LyricsMarquee repeats both numbers and has to change with them.
    const QString h = playerRow ? QStringLiteral("168") : QStringLiteral("210");
    QString frame = QStringLiteral("<table width=\"") + QStringLiteral("280") +
                    QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + CR + QStringLiteral("   <tr>") +
                    CR + QStringLiteral("     <td width=\"20\" height=\"") + h + QStringLiteral("\"></td>") + CR +
                    QStringLiteral("     <td width=\"240\"><!--$*Replace#GC#*$--></td>") + CR +
                    QStringLiteral("     <td width=\"20\"></td>") + CR + QStringLiteral("   </tr>") + CR;
    // Without this row the frame has no player placeholder, and the later replacement in
    // CreateTextHtml finds nothing to do.
    if (playerRow)
        frame += QStringLiteral("   <tr>") + CR + QStringLiteral("     <!--$*Replace#Player#*$-->") + CR +
                 QStringLiteral("     </tr>") + CR;
    frame += QStringLiteral("</table>");
    return frame;
}

QString LyricsMarquee(const LyricsStyleValues& s, bool playerRow, QString lyrics)
{
    const QString h = playerRow ? QStringLiteral("168") : QStringLiteral("210");
    if (s.fontStyle == QLatin1String("1"))
        lyrics = QStringLiteral("<em>") + lyrics + QStringLiteral("</em>");
    else if (s.fontStyle == QLatin1String("2"))
        lyrics = QStringLiteral("<strong>") + lyrics + QStringLiteral("</strong>");
    else if (s.fontStyle == QLatin1String("3"))
        lyrics = QStringLiteral("<em><strong>") + lyrics + QStringLiteral("</strong></em>");

    // Any value but "1" and "2", an empty one included, means lettering without an effect.
    const int effect = s.artText == QLatin1String("1") ? 1 : s.artText == QLatin1String("2") ? 2 : 0;
    const QString lettering =
        LetteringHtml(effect, QStringLiteral("宋体"), QStringLiteral("15"), s.colour, s.backColour, lyrics);

    return QStringLiteral("<marquee align=\"left\" behavior=\"scroll\" direction=\"up\" height=\"") + h +
           QStringLiteral("\" width=\"240\" scrollamount=\"15\" scrolldelay=\"") + HtmlAttributeText(s.scrollDelay) +
           QStringLiteral("\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">") +
           (s.hint.isEmpty() ? QString() : kLyricsPauseHint) + lettering +
           QStringLiteral("</marquee>");
}

QString MusicPlayerCell(const LyricsStyleValues& s, const QString& address, const QString& autostart)
{
    // Just "0" holds the player back; an empty or unknown value starts it.
    const QString start = autostart == QLatin1String("0") ? QStringLiteral("autostart=\"false\"")
                                                          : QStringLiteral("autostart=\"true\"");
    return QStringLiteral("<td height=\"42\" colspan=\"3\" style=\"FILTER: alpha (opacity=") + HtmlAttributeText(s.opacity) +
           QStringLiteral(",style=") + HtmlAttributeText(s.opacityStyle) + QStringLiteral(")\"><embed src=\"") +
           HtmlAttributeText(ScriptFreeAddress(address)) + QStringLiteral("\" width=280 height=42 type=audio/mpeg loop=\"") +
           HtmlAttributeText(s.playCount) + QStringLiteral("\" ") + start +
           QStringLiteral(" volume=\"0\"></td>");
}

QString CreateTextHtml(int version, const QString& autostart)
{
    const LyricsStyleValues s = ParseLyricsStyle(SiteField(version, 345));
    const QString noMusic = SiteField(version, 342);
    const QString player = SiteField(version, 343);

    // The row appears for any player value but "0", while its cell is filled for "1" alone. With
    // another value the row stays and its placeholder is replaced by nothing.
    const bool playerRow = noMusic != QLatin1String("1") && player != QLatin1String("0");
    QString frame = MusicBlockFrame(playerRow);
    QString box = LyricsMarquee(s, playerRow, SiteField(version, 346));

    QString cell;
    if (player == QLatin1String("1"))
        cell = MusicPlayerCell(s, noMusic == QLatin1String("1") ? QString() : SiteField(version, 341), autostart);

    // With neither music nor player the marquee built above is dropped and field 46 takes its
    // place. playerRow is false here, so the text stands in the 210 pixel frame.
    if (noMusic == QLatin1String("1") && player == QLatin1String("0"))
        box = SiteField(version, 46);

    frame.replace(QStringLiteral("<!--$*Replace#GC#*$-->"), box);
    frame.replace(QStringLiteral("<!--$*Replace#Player#*$-->"), cell);
    return frame;
}

QString BackgroundSoundElement(const QString& address, const QString& loop)
{
    // Such an address leaves out the whole element, whereas MusicPlayerCell keeps its element and
    // passes the address through ScriptFreeAddress.
    if (IsScriptLink(address))
        return {};
    return QStringLiteral("<bgsound src=\"") + HtmlAttributeText(address) + QStringLiteral("\" loop=") + loop +
           QLatin1Char('>');
}
