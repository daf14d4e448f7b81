// The two style strings and the lyrics-and-player block.
#include <gtest/gtest.h>

#include "SiteFixture.h"
#include "site/StyleStrings.h"

namespace {

TEST(AreaStyleTest, DefaultsAndEdges)
{
    const AreaStyleValues empty = ParseAreaStyle("");
    EXPECT_EQ(empty.textOrder, "2");
    EXPECT_EQ(empty.textAlign, "11");
    EXPECT_EQ(empty.margins, "0/0/0/0/");
    EXPECT_EQ(empty.fontSize, "12");
    EXPECT_EQ(empty.fontFamily, "宋体");
    EXPECT_EQ(empty.fontColour, "#000000");
    EXPECT_EQ(empty.backColour, "");
    EXPECT_EQ(empty.artText, "0");
    EXPECT_EQ(empty.marquee, "0");
    EXPECT_EQ(empty.marqueeSpeed, "0");

    // Only field 0: text below, all else as for the empty string.
    AreaStyleValues onlyOrder = ParseAreaStyle("1,,,,,,,,,,,,,,,,,,");
    EXPECT_EQ(onlyOrder.textOrder, "1");
    onlyOrder.textOrder = "2";
    EXPECT_EQ(onlyOrder.textAlign, empty.textAlign);
    EXPECT_EQ(onlyOrder.fontColour, empty.fontColour);
    EXPECT_EQ(onlyOrder.backColour, empty.backColour);

    // A non-empty string with an empty field 0 reads "1".
    EXPECT_EQ(ParseAreaStyle(",22,").textOrder, "1");

    // Glow with empty colours: the colour defaults follow field 10.
    const AreaStyleValues glow = ParseAreaStyle(",,,,,,,,,,2,");
    EXPECT_EQ(glow.fontColour, "#FFFFFF");
    EXPECT_EQ(glow.backColour, "#FF0000");

    const AreaStyleValues full = ParseAreaStyle("2,11,0/0/0/0/,16,宋体,#FFFF80,#FF0080,0,0,0,2,0,0,,,,,,");
    EXPECT_EQ(full.fontSize, "16");
    EXPECT_EQ(full.fontColour, "#FFFF80");
    EXPECT_EQ(full.backColour, "#FF0080");
    EXPECT_EQ(full.artText, "2");

    // A short string, and a tail without its comma (no field).
    const AreaStyleValues shortOne = ParseAreaStyle("1,02,5/5/5/5/");
    EXPECT_EQ(shortOne.textAlign, "02");
    EXPECT_EQ(shortOne.margins, "0/0/0/0/");
}

TEST(LyricsStyleTest, DefaultsAndColours)
{
    const LyricsStyleValues empty = ParseLyricsStyle("");
    EXPECT_EQ(empty.playCount, "1");
    EXPECT_EQ(empty.opacity, "50");
    EXPECT_EQ(empty.opacityStyle, "0");
    EXPECT_EQ(empty.colour, "#FFFF80");
    EXPECT_EQ(empty.backColour, "");
    EXPECT_EQ(empty.fontStyle, "0");
    EXPECT_EQ(empty.scrollDelay, "3000");
    EXPECT_EQ(empty.artText, "0");
    EXPECT_EQ(empty.hint, "");

    const LyricsStyleValues example = ParseLyricsStyle("-1,80,2,FFFF00,,1,5000,0,,,,,,,");
    EXPECT_EQ(example.playCount, "-1");
    EXPECT_EQ(example.opacity, "80");
    EXPECT_EQ(example.colour, "#FFFF00");
    EXPECT_EQ(example.backColour, "");
    EXPECT_EQ(example.scrollDelay, "5000");

    const LyricsStyleValues shortOne = ParseLyricsStyle("3,,,,00FF00,");
    EXPECT_EQ(shortOne.playCount, "3");
    EXPECT_EQ(shortOne.backColour, "#00FF00");
    EXPECT_EQ(shortOne.scrollDelay, "3000");
}

class LyricsBlockTest : public SitePageTest {
protected:
    void music(const char* src, const char* noMusic, const char* player, const char* style)
    {
        SetSiteField(0, 341, src);
        SetSiteField(0, 342, noMusic);
        SetSiteField(0, 343, player);
        SetSiteField(0, 345, style);
        SetSiteField(0, 346, "第一行<br>第二行");
        SetSiteField(0, 46, "<p>area text</p>");
    }
};

TEST_F(LyricsBlockTest, ExampleStyleWithMusicAndPlayer)
{
    music("http://m.example/a.mp3", "0", "1", "-1,80,2,FFFF00,,1,5000,0,,,,,,,");
    const QString expected =
        "<table width=\"280\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r"
        "   <tr>\r"
        "     <td width=\"20\" height=\"168\"></td>\r"
        "     <td width=\"240\"><marquee align=\"left\" behavior=\"scroll\" direction=\"up\" height=\"168\" width=\"240\" "
        "scrollamount=\"15\" scrolldelay=\"5000\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">"
        "<font style=\"FONT-FAMILY: 宋体; COLOR: #FFFF00; FONT-SIZE: 15px\"><em>第一行<br>第二行</em></font></marquee></td>\r"
        "     <td width=\"20\"></td>\r"
        "   </tr>\r"
        "   <tr>\r"
        "     <td height=\"42\" colspan=\"3\" style=\"FILTER: alpha (opacity=80,style=2)\"><embed "
        "src=\"http://m.example/a.mp3\" width=280 height=42 type=audio/mpeg loop=\"-1\" autostart=\"true\" volume=\"0\"></td>\r"
        "     </tr>\r"
        "</table>";
    EXPECT_EQ(CreateTextHtml(0, "1"), expected);
    // autostart "0" changes only the start flag.
    QString stopped = expected;
    stopped.replace("autostart=\"true\"", "autostart=\"false\"");
    EXPECT_EQ(CreateTextHtml(0, "0"), stopped);
}

TEST_F(LyricsBlockTest, FramesAndFallback)
{
    // No music, player "shown": no player row, the box 210 high.
    music("m.mp3", "1", "1", "");
    QString block = CreateTextHtml(0, "1");
    EXPECT_TRUE(block.contains("height=\"210\"></td>"));
    EXPECT_FALSE(block.contains("<embed"));
    EXPECT_FALSE(block.contains("     </tr>"));
    // No music, no player: the area's own text in place of the lyrics.
    music("m.mp3", "1", "0", "");
    block = CreateTextHtml(0, "1");
    EXPECT_TRUE(block.contains("<td width=\"240\"><p>area text</p></td>"));
    EXPECT_FALSE(block.contains("marquee"));
    // Player field empty with music: the player row stays, its cell is empty.
    music("m.mp3", "0", "", "");
    block = CreateTextHtml(0, "1");
    EXPECT_TRUE(block.contains("   <tr>\r     \r     </tr>\r</table>"));
}

TEST_F(LyricsBlockTest, LetteringByArtText)
{
    const struct {
        const char* style;
        const char* contains;
    } cases[] = {
        {",,,,,,,1,", "<DIV style=\"FONT-SIZE: 15px; FILTER: shadow(color=#FF0000); WIDTH: 100%; COLOR: #FFFF80; "
                      "LINE-HEIGHT: 150%; FONT-FAMILY: 宋体\">"},
        {",,,,0000FF,,,2,", "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#0000FF,strength=3); COLOR:#FFFF80; "
                            "LINE-HEIGHT: 1.3em; FONT-SIZE: 15px; FONT-FAMILY: 宋体\">"},
        {",,,,,,,2,", "glow(color=#00CCCC,strength=3)"},
        // A stored hint only says that the pause hint is shown: the page
        // writes its own, never what the style holds.
        {",,,,#000000,3,,0,<i>hint</i>,",
         "<font size=2 color=red>&lt;移入鼠标可暂停歌词&gt;</font><br>"
         "<font style=\"BACKGROUND-COLOR: #000000; FONT-FAMILY: 宋体; COLOR: #FFFF80; FONT-SIZE: 15px\">"
         "<em><strong>"},
    };
    for (const auto& c : cases) {
        music("m.mp3", "0", "1", c.style);
        const QString html = CreateTextHtml(0, "1");
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.contains))) << c.style;
        EXPECT_FALSE(html.contains(QLatin1String("<i>"))) << c.style;
    }
}

// The player's address is an attribute like every other: quoted, and read
// back by the browser as it was stored.
TEST_F(LyricsBlockTest, MusicSourceIsQuotedAndEscaped)
{
    const struct {
        const char *stored, *written;
    } cases[] = {
        {"http://m.example/my song.mp3", "http://m.example/my song.mp3"},
        {"a\"b><x.mp3", "a&quot;b&gt;&lt;x.mp3"},
        {"a.mp3?x=1&amp;reg_from=2", "a.mp3?x=1&amp;amp;reg_from=2"},
    };
    for (const auto& c : cases) {
        music(c.stored, "0", "1", "");
        EXPECT_TRUE(CreateTextHtml(0, "1").contains(QStringLiteral("<embed src=\"") + c.written + "\" width=280"))
            << c.stored;
    }
}

}  // namespace
