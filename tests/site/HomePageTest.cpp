// The whole home page and the rebuild of every preview page.
#include <gtest/gtest.h>

#include <QDir>

#include "SiteFixture.h"
#include "platform/forms/MsgBox.h"
#include "platform/text/CodePage.h"
#include "site/AreaPages.h"
#include "site/HomePage.h"

namespace {

// The home page depends on global tables as well as on the site fields, so the fixture starts from
// an empty shop and a test replaces only what it needs.
class HomePageTest : public SitePageTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that nothing it sets up can replace the tables given
        // below.
        SitePageTest::SetUp();
        GoodsArea = MakeTable(1, 132);  // no category, only the spare record
        GoodsType = MakeTable(1, 3);
        CurrentGoodsType = 0;
    }
    // Page lines are separated by a bare carriage return, so a text with one '\r' counts as two
    // lines and an empty text as one.
    static int lines(const QString& text) { return text.count('\r') + 1; }

    // Byte for byte; the first differing line is named when they differ.
    static void expectGolden(const QString& page, const char* golden)
    {
        const QByteArray want = goldenBytes(golden);
        // A golden file that gives no bytes ends the comparison here. The ASSERT leaves this
        // helper only; the test that called it goes on.
        ASSERT_FALSE(want.isEmpty()) << golden;
        // Encoded bytes decide, because the code page is part of what a page must get right. The
        // decoded lines below only serve to word the failure.
        const QByteArray got = CodePage::encode(page);
        if (got == want)
            return;
        const QStringList a = page.split('\r');
        const QStringList b = CodePage::decode(want).split('\r');
        // The longer list sets the end, and value(i) gives an empty string past the end of a list,
        // so surplus text in either page shows up as a difference from an empty line.
        for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
            if (a.value(i) != b.value(i)) {
                ADD_FAILURE() << golden << " line " << i + 1 << "\n got: " << a.value(i).toStdString()
                              << "\nwant: " << b.value(i).toStdString();
                return;
            }
        }
        ADD_FAILURE() << golden << ": same lines, different bytes";
    }
};

TEST_F(HomePageTest, EmptySiteMatchesItsHandWrittenPage)
{
    bool complete = false;
    const QString page = CreateSiteHtml(1, PreviewFiles::Write, &complete);
    EXPECT_TRUE(complete);
    expectGolden(page, "home-empty.html");
    // 29 head lines, the mark holding the 15 lines of the three fixed rules.
    EXPECT_EQ(lines(page.left(page.indexOf("\r<body>"))), 29 + 14);
    EXPECT_FALSE(page.contains('\n'));
    EXPECT_FALSE(pageExists("view"));
}

TEST_F(HomePageTest, FullSiteMatchesItsHandWrittenPage)
{
    const auto set = [](int f, const QString& value) { SetSiteField(1, f, value); };
    set(331, "FFEECC");  // the "#" comes with the build
    set(333, "#112233");
    set(334, "#445566");
    set(341, "http://m.example/bg.mp3");
    set(342, "0");
    set(343, "0");
    set(345, "-1,50,0,,,0,3000,0,,,,,,,");
    set(336, "www.myshop.cn");
    set(337, "浙ICP备12345678号");
    set(301, "http://img.example/l.gif");
    set(311, "http://img.example/r.gif");
    // An empty size stands for the area's own width and height. A given size is used for both, so
    // area 1 gets a 120 by 120 picture.
    const struct {
        int area;
        const char* fg;
        const char* size;
        const char* code;
        const char* text;
        const char* style;
    } layers[] = {
        {1, "http://img.example/h1.jpg", "120", "1111", "<p>一</p>", "2,"},
        {4, "http://img.example/h4.jpg", "", "1110", "<p>四</p>", "1,"},
        {9, "http://img.example/h9.jpg", "", "1111", "<p>九</p>", "1,"},
    };
    for (const auto& l : layers) {
        // An area's fields lie at fixed offsets from its base: +1 the foreground, +2 and +3 its
        // width and height, +4 the four-digit code, +5 the text and +7 the style. Area 4 has base
        // 41, so its text goes to field 46.
        const int b = GetAreaFieldBase(l.area);
        set(b + 1, l.fg);
        set(b + 2, *l.size ? QString(l.size) : QString::number(GetAreaWidth(l.area)));
        set(b + 3, *l.size ? QString(l.size) : QString::number(GetAreaHeight(l.area)));
        set(b + 4, l.code);
        set(b + 5, QString::fromUtf8(l.text));
        set(b + 7, l.style);
    }
    // Two categories and the spare record at the end. Column 0 holds a category's name, column 100
    // its frame colour.
    GoodsArea = MakeTable(3, 132);
    GoodsArea[0][0] = "女装";
    GoodsArea[0][100] = "#AA0000";
    GoodsArea[1][0] = "男装";
    GoodsArea[1][100] = "#00BB00";

    bool complete = false;
    const QString page = CreateSiteHtml(1, PreviewFiles::None, &complete);
    EXPECT_TRUE(complete);
    expectGolden(page, "home-full.html");
    // The build puts the completed colour back into the field, so the site data changes along with
    // the page.
    EXPECT_EQ(SiteField(1, 331), "#FFEECC");
    EXPECT_EQ(CurrentGoodsType, 0);
    EXPECT_TRUE(QDir(dataPath("UserData/demo/temp")).entryList(QDir::Files).isEmpty());
}

TEST_F(HomePageTest, PageColourGetsItsHashInTheFieldAndTheHead)
{
    SetSiteField(1, 331, "FF0000");
    const QString page = CreateSiteHtml(1, PreviewFiles::None);
    EXPECT_EQ(SiteField(1, 331), "#FF0000");
    // The neighbouring lines are matched too, which ties the colour to the end of its rule in the
    // head.
    EXPECT_TRUE(page.contains("\r    margin-bottom: 0px;\r    background-color: #FF0000;\r}\r"));
}

TEST_F(HomePageTest, FrameColoursAndSideBarBackgrounds)
{
    SetSiteField(1, 333, "#112233");
    SetSiteField(1, 334, "#445566");
    SetSiteField(1, 301, "l.gif");
    SetSiteField(1, 311, "r.gif");
    const QString page = CreateSiteHtml(1, PreviewFiles::None);
    // Fields 333 and 334 get different colours, so a cell that takes the wrong one of the two is
    // noticed.
    EXPECT_EQ(page.count("valign=\"middle\" bgcolor=\"#445566\"></td>"), 2);
    EXPECT_TRUE(page.contains("<td width=\"10\" bgcolor=\"#445566\"></td>"));
    EXPECT_TRUE(page.contains("height=\"500\" align=\"center\" valign=\"middle\" bgcolor=\"#112233\"><table width=\"188\""));
    // Field 301 must land directly before the 950 wide middle cell and field 311 after a closed
    // cell, so exchanged side bars would fail.
    EXPECT_TRUE(page.contains("valign=\"top\" background=\"l.gif\"></td>\r    <td width=\"950\" height=\"50\">"));
    EXPECT_TRUE(page.contains("</td>\r    <td width=\"25\" align=\"center\" valign=\"top\" background=\"r.gif\"></td>"));
}

TEST_F(HomePageTest, BackgroundSoundAndItsPlayCount)
{
    // The play count is the part of field 345 before its first comma. "3," gives 3 and "-1," gives
    // -1, while "abc," is no number and "5" has no comma, so both fall back to 1.
    const struct {
        const char* style;
        const char* line;
    } cases[] = {
        {"3,", "<bgsound src=\"s.mp3\" loop=3>"},
        {"abc,", "<bgsound src=\"s.mp3\" loop=1>"},
        {"-1,", "<bgsound src=\"s.mp3\" loop=-1>"},
        {"5", "<bgsound src=\"s.mp3\" loop=1>"},
        {"", "<bgsound src=\"s.mp3\" loop=1>"},
    };
    // The background sound needs an address in 341, music switched on (0 in 342) and the player
    // hidden (0 in 343).
    SetSiteField(1, 341, "s.mp3");
    SetSiteField(1, 342, "0");
    SetSiteField(1, 343, "0");
    for (const auto& c : cases) {
        SetSiteField(1, 345, c.style);
        const QString page = CreateSiteHtml(1, PreviewFiles::None);
        EXPECT_TRUE(page.contains(QStringLiteral("</table>\r") + c.line + "\r<p>&nbsp;</p>")) << c.style;
    }
    // Player shown: no background sound, the empty line stays.
    SetSiteField(1, 343, "1");
    const QString page = CreateSiteHtml(1, PreviewFiles::None);
    EXPECT_FALSE(page.contains("bgsound"));
    EXPECT_TRUE(page.contains("</table>\r\r<p>&nbsp;</p>"));
}

TEST_F(HomePageTest, LayerRulesInGeneratorOrderWithoutArea9s)
{
    // Area 9 gets the same fields as the others, so its missing rule cannot come from missing
    // content.
    for (int n : {1, 4, 9, 10}) {
        const int b = GetAreaFieldBase(n);
        SetSiteField(1, b + 1, "p.jpg");
        SetSiteField(1, b + 4, "1111");
        SetSiteField(1, b + 5, "<i>t</i>");
    }
    // Stands for rules left by an earlier build. CreateSiteHtml has to start its own list, or they
    // would reach this page's head.
    LayerCss = "#Stale {}";
    const QString page = CreateSiteHtml(1, PreviewFiles::None);
    const QString head = page.left(page.indexOf("\r<body>"));
    // The space ends the name, so an id that merely begins with Layer9 does not count.
    EXPECT_FALSE(head.contains("#Layer9 "));
    EXPECT_FALSE(head.contains("#Stale"));
    const qsizetype fixed = head.indexOf("#Layer2_1 {");
    const qsizetype r1 = head.indexOf("#Layer1 {");
    const qsizetype r4 = head.indexOf("#Layer4 {", fixed);
    const qsizetype r10 = head.indexOf("#Layer10 {");
    // indexOf gives -1 for a missing rule. As the first position must be at least 0 and the others
    // must rise, the chain also proves that all four rules are there.
    EXPECT_TRUE(fixed >= 0 && fixed < r1 && r1 < r4 && r4 < r10) << head.toStdString();
    // Area 9's cell holds its attributes and content around the grid layer.
    EXPECT_TRUE(page.contains("<td width=\"750\" align=\"left\" valign=\"top\">\r      <div id=\"Layer4\">"));
    EXPECT_TRUE(page.contains("    </div><div id=\"Layer9\"><i>t</i></div>\r<img src=\"p.jpg\""));
}

TEST_F(HomePageTest, PreviewWritesOnlyViewHtml)
{
    SetSiteField(3, 11 + 1, "p.jpg");
    PreviewMode = 1;
    const QString page = CreateSiteHtml(3);
    // PreviewMode is global and outlives the call, so it goes back to 0 before the checks.
    PreviewMode = 0;
    EXPECT_EQ(pageBytes("view"), CodePage::encode(page));
    const QStringList files = QDir(dataPath("UserData/demo/temp")).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{"view.html"});
}

TEST_F(HomePageTest, PublishBuildWritesNoFileAndAVersion1BuildRewritesThePreviews)
{
    // The build without files has to come first: once the other has filled the folder, an empty
    // listing could no longer be expected.
    CreateSiteHtml(1, PreviewFiles::None);
    EXPECT_TRUE(QDir(dataPath("UserData/demo/temp")).entryList(QDir::Files).isEmpty());
    CreateSiteHtml(1, PreviewFiles::Write);
    EXPECT_TRUE(pageExists("1"));
    EXPECT_TRUE(pageExists("32"));
    EXPECT_FALSE(pageExists("view"));
}

TEST_F(HomePageTest, AFailedBlockIsToldAndLeftOutAndTheBuildIsIncomplete)
{
    // The footer's page file cannot be written (a folder of that name is in
    // the way): its block is missing, the others are whole.
    QDir().mkpath(SitePagePath("33"));
    MsgBox::clear();
    // Starts as true, so that only the build can have made it false.
    bool complete = true;
    const QString page = CreateSiteHtml(1, PreviewFiles::Write, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(MsgBox::last().text.left(9), QStringLiteral("提示：\r遇到错误："));
    EXPECT_FALSE(page.contains("Devizevu001"));
    // The page stops where the footer's block would have followed.
    EXPECT_TRUE(page.endsWith("</table>\r<br />"));
}

TEST_F(HomePageTest, RebuildWritesEveryPreviewPage)
{
    RebuildAreaPages();
    // 38 names in the end: the four b pages and the numbered pages 0 to 33.
    QStringList expected{"b", "b1", "b2", "b3"};
    for (int n = 0; n <= 33; ++n)
        expected << QString::number(n);
    for (const QString& name : expected)
        EXPECT_TRUE(pageExists(name)) << name.toStdString();
    EXPECT_FALSE(pageExists("view"));
}

TEST_F(HomePageTest, RebuildStopsAtTheFirstFailure)
{
    // Without the folder a page cannot be written. Here the error leaves the function as a
    // FileError, while CreateSiteHtml shows a message and builds on.
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    EXPECT_THROW(RebuildAreaPages(), FileError);
}

}  // namespace
