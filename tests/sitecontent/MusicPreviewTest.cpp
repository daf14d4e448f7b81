// The music dialog's block and area page from its items, compared with pages
// written out by hand, as the GBK bytes of the written file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "sitecontent/MusicPreview.h"
#include "sitecontent/MusicSettings.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// The same address is typed out again in player() and in the two bgsound strings, so a change here
// has to be made there as well or the page comparisons fail.
const QString kPreviewAddress = QStringLiteral("http://m.example/a.wma");

// The fixture sets up one member with a site table and one stored text. Its helpers form two sides
// of a comparison: items() is the input, which written() turns into file bytes, while marquee(),
// plainLettering(), twoRows(), oneRow() and player() are nested inside page() to spell out the
// expected text.
class MusicPreviewTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        SiteInfo = MakeTable(4, 372);
        // Field 46 is the text the page falls back on when the items give no block to show, as in
        // the case "music off, no lyrics", where the cell holds just this paragraph.
        SetSiteField(0, 46, QStringLiteral("<p>stored</p>"));
    }
    void TearDown() override
    {
        ResetSiteModel();
        DataRootTest::TearDown();
    }

    // Music on, player shown, lyrics shown, the hint off.
    static QStringList items()
    {
        // Positions matter, because the tests change items by index: 0 is the play count (-1 for
        // endless), 3 the letter colour, 7 the lettering effect, 9 the address, 10 "0" for music
        // on, 11 "1" for a shown player, 12 "1" for shown lyrics and 13 the lyrics. The empty item
        // 8 is the hint being off.
        QStringList list{QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                         QString(),           QStringLiteral("0"),  QStringLiteral("3000"), QStringLiteral("0"),
                         QString(),           kPreviewAddress,      QStringLiteral("0"),  QStringLiteral("1"),
                         QStringLiteral("1"), QStringLiteral("第一行<br>第二行"), QString()};
        return list;
    }

    // Lines are joined by a bare carriage return with none after the last. An empty layerRule
    // still takes its place in the list, so the page then has an empty line between "}" and "-->".
    // cellAttributes must bring its own leading space, and sound shares a line with the closing
    // body tag. The head lines come from AreaPageHeadLines(), so their wording is not checked
    // here.
    static QString page(const QString& cellAttributes, const QString& content, const QString& layerRule = {},
                        const QString& sound = {})
    {
        return QStringList{QStringLiteral("<html>"),
                           QStringLiteral("<head>"),
                           AreaPageHeadLines(),
                           QStringLiteral("<style type=\"text/css\">"),
                           QStringLiteral("<!--"),
                           QStringLiteral("body {"),
                           QStringLiteral("    margin-left: 0px;"),
                           QStringLiteral("    margin-top: 0px;"),
                           QStringLiteral("    margin-right: 0px;"),
                           QStringLiteral("    margin-bottom: 0px;"),
                           QStringLiteral("}"),
                           layerRule,
                           QStringLiteral("-->"),
                           QStringLiteral("</style></head>"),
                           QStringLiteral("<body>"),
                           QStringLiteral("<table width=\"280\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
                           QStringLiteral("  <tr>"),
                           QStringLiteral("    <td height=\"210\"") + cellAttributes + QStringLiteral(">"),
                           QStringLiteral("      ") + content,
                           QStringLiteral("    </td>"),
                           QStringLiteral("  </tr>"),
                           QStringLiteral("</table>"),
                           sound + QStringLiteral("</body>"),
                           QStringLiteral("</html>")}
            .join(QLatin1Char('\r'));
    }

    // The height is the part of the 210 pixel cell left to the lyrics: 210 with the player hidden,
    // or 210 - 42 = 168 above a shown player. The scroll delay of 3000 equals item 6 of items().
    static QString marquee(const QString& height, const QString& lettering)
    {
        return QStringLiteral("<marquee align=\"left\" behavior=\"scroll\" direction=\"up\" height=\"") + height +
               QStringLiteral("\" width=\"240\" scrollamount=\"15\" scrolldelay=\"3000\" onMouseOut=\"this.start()\" "
                              "onMouseOver=\"this.stop()\">") +
               lettering + QStringLiteral("</marquee>");
    }
    // This is the lettering for item 7 "0"; the shadow and glow cases write their own markup
    // instead. The colour is a parameter so that a case can change item 3.
    static QString plainLettering(const QString& colour = QStringLiteral("#FFFF80"))
    {
        return QStringLiteral("<font style=\"FONT-FAMILY: 宋体; COLOR: ") + colour +
               QStringLiteral("; FONT-SIZE: 15px\">第一行<br>第二行</font>");
    }
    // The row heights 168 and 42 add up to the cell's 210, and the columns 20, 240 and 20 to its
    // width of 280. The comparison is byte for byte, so the uneven indentation of the closing row
    // tag is part of the expectation.
    static QString twoRows(const QString& lyricsCell, const QString& playerCell)
    {
        return QStringLiteral("<table width=\"280\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r   <tr>\r"
                              "     <td width=\"20\" height=\"168\"></td>\r     <td width=\"240\">") +
               lyricsCell +
               QStringLiteral("</td>\r     <td width=\"20\"></td>\r   </tr>\r   <tr>\r     ") + playerCell +
               QStringLiteral("\r     </tr>\r</table>");
    }
    // Without a player row the lyrics row takes the full 210, so the marquee passed in should be
    // built with 210 too.
    static QString oneRow(const QString& lyricsCell)
    {
        return QStringLiteral("<table width=\"280\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r   <tr>\r"
                              "     <td width=\"20\" height=\"210\"></td>\r     <td width=\"240\">") +
               lyricsCell + QStringLiteral("</td>\r     <td width=\"20\"></td>\r   </tr>\r</table>");
    }
    // The opacity 50, style 0 and loop -1 repeat items 1, 2 and 0 of items(). Autostart is the one
    // part that varies, following the listen switch: "true" when listening, "false" otherwise.
    static QString player(const QString& start)
    {
        return QStringLiteral("<td height=\"42\" colspan=\"3\" style=\"FILTER: alpha (opacity=50,style=0)\"><embed "
                              "src=\"http://m.example/a.wma\" width=280 height=42 type=audio/mpeg loop=\"-1\" autostart=\"") +
               start + QStringLiteral("\" volume=\"0\"></td>");
    }

    // Writes the page and returns the file's bytes.
    static QByteArray written(QStringList& list, bool listen)
    {
        // EXPECT is used since a fatal gtest assertion cannot stand in a function that returns a
        // value. If the file cannot be opened the result is empty, and the caller's comparison
        // then fails.
        EXPECT_TRUE(WriteMusicPreviewPage(list, listen));
        QFile f(SitePagePath(QStringLiteral("setpic")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(MusicPreviewTest, PagesOfTheMusicAndLyricsSwitches)
{
    struct Case {
        const char* what;
        // Pairs of item index and new value, laid over a fresh items() list.
        QList<std::pair<int, QString>> changes;
        bool listen;
        QString expected;
    };
    // The loop value is item 0: "3" where the case sets it, -1 from the unchanged default. The tag
    // is expected with a hidden player while listening; with a shown player the embed's autostart
    // does that work.
    const QString sound3 = QStringLiteral("<bgsound src=\"http://m.example/a.wma\" loop=3>");
    const QString soundEndless = QStringLiteral("<bgsound src=\"http://m.example/a.wma\" loop=-1>");
    // With lyrics off and the player hidden there is nothing visible to build, so the stored text
    // stays, yet the sound tag is still written. Both effect cases leave item 4 empty, which
    // brings in the built-in colours: #FF0000 for shadow (item 7 "1") and #00CCCC for glow (item 7
    // "2").
    const Case cases[] = {
        {"player shown, music on, lyrics shown", {}, true,
         page({}, twoRows(marquee(QStringLiteral("168"), plainLettering()), player(QStringLiteral("true"))))},
        {"player shown without listening", {}, false,
         page({}, twoRows(marquee(QStringLiteral("168"), plainLettering()), player(QStringLiteral("false"))))},
        {"player hidden, listening, three plays",
         {{11, QStringLiteral("0")}, {0, QStringLiteral("3")}},
         true,
         page({}, oneRow(marquee(QStringLiteral("210"), plainLettering())), {}, sound3)},
        {"player hidden, listening, endless", {{11, QStringLiteral("0")}}, true,
         page({}, oneRow(marquee(QStringLiteral("210"), plainLettering())), {}, soundEndless)},
        {"music off, no lyrics", {{10, QStringLiteral("1")}, {13, QString()}}, true,
         page({}, QStringLiteral("<p>stored</p>"))},
        {"player hidden, lyrics off, listening",
         {{11, QStringLiteral("0")}, {12, QStringLiteral("0")}},
         true,
         page({}, QStringLiteral("<p>stored</p>"), {}, soundEndless)},
        {"colour without its #", {{3, QStringLiteral("FF0000")}, {11, QStringLiteral("0")}}, false,
         page({}, oneRow(marquee(QStringLiteral("210"), plainLettering(QStringLiteral("#FF0000")))))},
        {"shadow with its default colour",
         {{7, QStringLiteral("1")}, {11, QStringLiteral("0")}},
         false,
         page({}, oneRow(marquee(QStringLiteral("210"),
                                 QStringLiteral("<DIV style=\"FONT-SIZE: 15px; FILTER: shadow(color=#FF0000); WIDTH: "
                                                "100%; COLOR: #FFFF80; LINE-HEIGHT: 150%; FONT-FAMILY: "
                                                "宋体\">第一行<br>第二行</DIV>"))))},
        {"glow with its default colour",
         {{7, QStringLiteral("2")}, {11, QStringLiteral("0")}},
         false,
         page({}, oneRow(marquee(QStringLiteral("210"),
                                 QStringLiteral("<SPAN style=\"DISPLAY: inline-block; FILTER: "
                                                "glow(color=#00CCCC,strength=3); COLOR:#FFFF80; LINE-HEIGHT: 1.3em; "
                                                "FONT-SIZE: 15px; FONT-FAMILY: 宋体\">第一行<br>第二行</SPAN>"))))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list is taken per case, because building the page can write corrected colours back
        // into it.
        QStringList list = items();
        for (const auto& [item, value] : c.changes)
            list[item] = value;
        EXPECT_EQ(written(list, c.listen), CodePage::encode(c.expected));
    }
}

TEST_F(MusicPreviewTest, AMissingHashIsWrittenBackIntoTheItems)
{
    QStringList list = items();
    list[3] = QStringLiteral("FF0000");
    list[4] = QStringLiteral("00FF00");
    // The list is passed by reference and corrected in place: "FF0000" in item 3 leaves the call
    // as "#FF0000", and item 4 is treated alike. Callers that reuse the list see the corrected
    // colours.
    BuildMusicPlayerBlock(list, QStringLiteral("0"));
    EXPECT_EQ(list[3], QStringLiteral("#FF0000"));
    EXPECT_EQ(list[4], QStringLiteral("#00FF00"));
}

TEST_F(MusicPreviewTest, ForegroundLayering)
{
    const QString picture =
        QStringLiteral("<img src=\"http://img.example/p4.jpg\" width=\"280\" height=\"210\" />");
    const QString rule =
        QStringLiteral("#Layer4 {\r    position:absolute;\r    width:280px;\r    height:210px;\r    z-index:4;\r}");
    // Width and height match those in the expected picture tag and in the Layer4 rule, so all
    // three have to change together.
    SetSiteField(0, 42, QStringLiteral("http://img.example/p4.jpg"));
    SetSiteField(0, 43, QStringLiteral("280"));
    SetSiteField(0, 44, QStringLiteral("210"));
    SetSiteField(0, 45, QStringLiteral("1122"));

    // Text block under the picture: the picture's table is the layer.
    SetSiteField(0, 48, QStringLiteral("1"));
    // Item 10 "1" and empty lyrics leave no music block, so the stored text is what lies under the
    // picture. The picture's table comes first, inside the layer, and the text follows it.
    QStringList off = items();
    off[10] = QStringLiteral("1");
    off[13].clear();
    EXPECT_EQ(written(off, false),
              CodePage::encode(page({},
                                    QStringLiteral("<div id=\"Layer4\"><table width=\"280\" border=\"0\" "
                                                   "cellspacing=\"0\" cellpadding=\"0\">\r  <tr>\r    <td "
                                                   "width=\"280\" height=\"210\" align=\"right\" "
                                                   "valign=\"bottom\">") +
                                        picture +
                                        QStringLiteral("</td>\r  </tr>\r</table></div>\r<p>stored</p>"),
                                    rule)));

    // The block lies over the picture, and the cell takes the alignment.
    QStringList on = items();
    // Field 48 is still "1" from the first half, but with a music block the layers swap: the block
    // sits in Layer4 and the picture follows it plainly. Hiding the player gives the one-row form
    // with the 210 marquee.
    on[11] = QStringLiteral("0");
    EXPECT_EQ(written(on, false),
              CodePage::encode(page(QStringLiteral(" align=\"right\" valign=\"bottom\""),
                                    QStringLiteral("<div id=\"Layer4\">") +
                                        oneRow(marquee(QStringLiteral("210"), plainLettering())) +
                                        QStringLiteral("</div>\r") + picture,
                                    rule)));
}

TEST_F(MusicPreviewTest, FlashForegroundAndItsWindowMode)
{
    // The upper-case extension checks that Flash is recognised whatever the letter case, and that
    // the address is written out unchanged.
    SetSiteField(0, 42, QStringLiteral("http://img.example/a.SWF"));
    SetSiteField(0, 43, QStringLiteral("280"));
    SetSiteField(0, 44, QStringLiteral("210"));
    // The two codes differ in their second character alone: "1" there gives no window mode, "0"
    // gives the transparent one.
    const std::pair<QString, bool> cases[] = {{QStringLiteral("1122"), false}, {QStringLiteral("1022"), true}};
    for (const auto& [code, transparent] : cases) {
        SCOPED_TRACE(code.toStdString());
        SetSiteField(0, 45, code);
        QStringList list = items();
        const QString text = MusicPreviewPageText(list, false);
        EXPECT_TRUE(text.contains(QStringLiteral("<param name=\"movie\" value=\"http://img.example/a.SWF\" />")));
        EXPECT_EQ(text.contains(QStringLiteral("<param name=\"wmode\" value=\"transparent\">")), transparent);
    }
}

TEST_F(MusicPreviewTest, WhatPlaysAtOnce)
{
    struct Case {
        QList<std::pair<int, QString>> changes;
        bool listen;
        bool plays;
    };
    // Sound needs three things together: listening, music on (item 10 not "1") and an address in
    // item 9. Hiding the player makes no difference, since the sound then comes from the bgsound
    // tag.
    const Case cases[] = {
        {{}, true, true},
        {{}, false, false},
        {{{11, QStringLiteral("0")}}, true, true},
        {{{10, QStringLiteral("1")}}, true, false},
        {{{9, QString()}}, true, false},
    };
    for (const Case& c : cases) {
        QStringList list = items();
        for (const auto& [item, value] : c.changes)
            list[item] = value;
        EXPECT_EQ(MusicPreviewPlaysSound(list, c.listen), c.plays);
    }
}

}  // namespace
