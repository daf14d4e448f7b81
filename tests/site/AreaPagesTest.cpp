// The picture, Flash and text areas and the colour pages against pages
// written by hand (golden/write_area_pages.py), and the pieces the other
// area generators share.
#include <gtest/gtest.h>

#include <functional>

#include "SiteFixture.h"
#include "site/AreaPages.h"
#include "store/HtmlEscape.h"
#include "store/Pages.h"

namespace {

class AreaPagesTest : public SitePageTest {
protected:
    // Sets the ten fields of area n in version v; an empty text leaves a field empty.
    static void setArea(int v, int n, const QString& bg, const QString& fg, const QString& w, const QString& h,
                        const QString& code, const QString& txt, const QString& style, const QString& links)
    {
        const int b = GetAreaFieldBase(n);
        const QString values[] = {bg, fg, w, h, code, txt, QString(), style, links};
        for (int i = 0; i < 9; ++i)
            SetSiteField(v, b + i, values[i]);
    }
};

struct GoldenArea {
    const char* golden;
    int area;
    int version;
    std::function<void()> setup;
    const char* fragment;  // the start of the returned fragment
};

TEST_F(AreaPagesTest, AreaPagesMatchTheirHandWrittenPages)
{
    const GoldenArea cases[] = {
        {"area-1-picture-link.html", 1, 0,
         [] { setArea(0, 1, "", "http://img.example/a1.jpg", "100", "90", "1011", "", "", "http://shop.example/item,,"); },
         "><a href="},
        {"area-10-text-below.html", 10, 0,
         [] {
             setArea(0, 10, "", "http://img.example/a10.jpg", "150", "100", "1022", "<div class=\"t\">下面的文字</div>",
                     "1,11,,,,,,,,,,,,,,,,,", "");
         },
         "><div id=\"Layer10\"><table"},
        {"area-11-text-above.html", 11, 0,
         [] { setArea(0, 11, "", "http://img.example/a11.jpg", "150", "100", "1012", "<p>上面的文字</p>", "", ""); },
         " align=\"left\" valign=\"top\"><div id=\"Layer11\"><p>"},
        {"area-3-flash-1011.html", 3, 0,
         [] { setArea(0, 3, "", "a.SWF", "900", "25", "1011", "", "", "http://ignored.example/,"); }, "><object "},
        {"area-3-flash-1111.html", 3, 0,
         [] { setArea(0, 3, "", "a.SWF", "900", "25", "1111", "", "", "http://ignored.example/,"); }, "><object "},
        {"area-7-hidden.html", 7, 0,
         [] { setArea(0, 7, "", "http://img.example/a7.jpg", "950", "50", "0111", "", "", ""); }, ">"},
        {"area-30-bar.html", 30, 0,
         [] {
             setArea(0, 30, "http://img.example/bar30.gif", "", "", "", "1111", "", "", "");
             SetSiteField(0, 331, "#336699");
         },
         " background=\"http://img.example/bar30.gif\">"},
        {"area-12-version1.html", 12, 1,
         [] {
             setArea(1, 12, "", "http://img.example/a12.jpg", "170", "130", "1111", "", "", "");
             SetSiteField(1, 331, "#336699");
         },
         "><img "},
        {"area-8-forced-above.html", 8, 0,
         [] { setArea(0, 8, "", "http://img.example/a8.jpg", "188", "100", "1111", "<b>分店</b>", "1,11,,", ""); },
         " align=\"left\" valign=\"top\"><div id=\"Layer8\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        SiteInfo = MakeTable(4, 372);
        c.setup();
        const QString fragment = CreateAreaHtml(c.area, c.version);
        EXPECT_EQ(pageBytes(QString::number(c.area)), goldenBytes(c.golden));
        EXPECT_TRUE(fragment.startsWith(QString::fromUtf8(c.fragment))) << fragment.left(80).toStdString();
    }
}

TEST_F(AreaPagesTest, HiddenAreaGivesTheBareCellEnd)
{
    setArea(0, 7, "", "http://img.example/a7.jpg", "950", "50", "0111", "", "", "");
    EXPECT_EQ(CreateAreaHtml(7, 0), ">");
    EXPECT_TRUE(pageExists("7"));
}

TEST_F(AreaPagesTest, FragmentIsThePageCellContent)
{
    // The fragment and the page's cell carry the same attributes and content.
    setArea(0, 10, "bg.gif", "p.jpg", "1", "2", "1022", "<i>t</i>", "1,", "");
    const QString fragment = CreateAreaHtml(10, 0);
    const QString page = QString::fromUtf8(pageBytes("10"));
    EXPECT_TRUE(page.contains(QStringLiteral("    <td height=\"130\" background=\"bg.gif\">\r      ") +
                              fragment.mid(fragment.indexOf('>') + 1) + QStringLiteral("\r    </td>")));
}

TEST_F(AreaPagesTest, ColourPagesMatchTheirHandWrittenPages)
{
    SetSiteField(0, 331, "#FFFFFF");
    EXPECT_EQ(CreateBackHtml("b1", 0), "");
    EXPECT_EQ(pageBytes("b1"), goldenBytes("back-b1-white.html"));
    SetSiteField(0, 331, "");
    CreateBackHtml("b", 0);
    EXPECT_EQ(pageBytes("b"), goldenBytes("back-b-empty.html"));
}

TEST_F(AreaPagesTest, ColourPageFailureReachesTheCaller)
{
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    EXPECT_THROW(CreateBackHtml("b2", 0), FileError);
}

TEST_F(AreaPagesTest, AreaPageWriteFailureKeepsTheFragment)
{
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    setArea(0, 1, "", "p.jpg", "1", "2", "1111", "", "", "");
    EXPECT_EQ(CreateAreaHtml(1, 0), "><img src=\"p.jpg\" width=\"1\" height=\"2\" />");
}

TEST_F(AreaPagesTest, NoFileUnderPreviewModeOrAPublishBuild)
{
    setArea(3, 1, "", "p.jpg", "1", "2", "1111", "", "", "");
    PreviewMode = 1;
    EXPECT_EQ(CreateAreaHtml(1, 3), "><img src=\"p.jpg\" width=\"1\" height=\"2\" />");
    CreateBackHtml("b", 3);
    PreviewMode = 0;
    {
        PublishBuildScope scope;
        CreateAreaHtml(1, 3);
        CreateBackHtml("b", 3);
    }
    EXPECT_FALSE(pageExists("1"));
    EXPECT_FALSE(pageExists("b"));
}

TEST(AlignCodeTest, EveryCodeAndTheOthers)
{
    const struct {
        const char* code;
        const char* attrs;
    } cases[] = {
        {"00", " align=\"left\" valign=\"top\""},      {"01", " align=\"center\" valign=\"top\""},
        {"02", " align=\"right\" valign=\"top\""},     {"10", " align=\"left\" valign=\"middle\""},
        {"11", " align=\"center\" valign=\"middle\""}, {"12", " align=\"right\" valign=\"middle\""},
        {"20", " align=\"left\" valign=\"bottom\""},   {"21", " align=\"center\" valign=\"bottom\""},
        {"22", " align=\"right\" valign=\"bottom\""},  {"", ""},
        {"3", ""},                                     {"1a", ""},
        {"33", ""},                                    {"0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlignCodeAttributes(QString::fromUtf8(c.code)), QString::fromUtf8(c.attrs)) << c.code;
    EXPECT_EQ(AlignCodeOf("1022"), "22");
    EXPECT_EQ(AlignCodeOf("1"), "1");
}

TEST_F(AreaPagesTest, TextOrder)
{
    const struct {
        int area;
        const char* style;
        const char* order;
    } cases[] = {
        {10, "", "2"}, {10, "1,11,", "1"}, {10, "2,", "2"}, {8, "1,", "2"},
        {9, "1,", "2"}, {18, "1,", "2"},  {25, "1,", "2"}, {26, "1,", "1"},
    };
    for (const auto& c : cases) {
        SetSiteField(0, GetAreaFieldBase(c.area) + 7, QString::fromUtf8(c.style));
        EXPECT_EQ(AreaTextOrder(c.area, 0), c.order) << c.area << " " << c.style;
    }
}

TEST_F(AreaPagesTest, MusicAreaUnderTheMusicTestShowsTheLyricsBlockAbove)
{
    setArea(0, 4, "", "p.jpg", "1", "2", "1111", "<p>own text</p>", "1,", "");
    SetSiteField(0, 341, "m.mp3");
    SetSiteField(0, 342, "0");
    SetSiteField(0, 343, "1");
    const QString fragment = CreateAreaHtml(4, 0);
    EXPECT_TRUE(fragment.startsWith(" align=\"left\" valign=\"top\"><div id=\"Layer4\"><table width=\"280\""));
    EXPECT_FALSE(fragment.contains("own text"));
    EXPECT_TRUE(fragment.contains("<embed src=\"m.mp3\" "));
    // Without the music test area 4 is an ordinary area.
    SetSiteField(0, 343, "0");
    EXPECT_TRUE(CreateAreaHtml(4, 0).contains("own text"));
}

TEST_F(AreaPagesTest, EachLayeredCallAddsItsRule)
{
    LayerCss.clear();
    setArea(0, 10, "", "p.jpg", "1", "2", "1111", "<i>t</i>", "1,", "");
    CreateAreaHtml(10, 0);
    CreateAreaHtml(10, 0);
    const QString rule = LayerRule(10, 170, 130);
    EXPECT_EQ(LayerCss, rule + "\r" + rule);
    // An area without both layers adds nothing.
    setArea(0, 11, "", "p.jpg", "1", "2", "1111", "", "", "");
    CreateAreaHtml(11, 0);
    EXPECT_EQ(LayerCss, rule + "\r" + rule);
}

TEST_F(AreaPagesTest, Area9LeavesItsCellForTheHomePage)
{
    setArea(0, 9, "b9.gif", "p.jpg", "1", "2", "0100", "<i>t</i>", "1,", "");
    EXPECT_EQ(CreateAreaHtml(9, 0), ">");  // hidden, the values are kept all the same
    EXPECT_EQ(Area9CellAttrs, " align=\"left\" valign=\"top\" background=\"b9.gif\">");
    EXPECT_EQ(Area9Content, "<div id=\"Layer9\"><i>t</i></div>\r<img src=\"p.jpg\" width=\"1\" height=\"2\" />");
}

TEST_F(AreaPagesTest, TypedValuesCannotLeaveTheirAttributes)
{
    setArea(0, 1, "b\"g", "p\"x.jpg", "1\" onload=\"y", "<2>", "1111", "", "", "x\" onmouseover=\"y,,");
    const QString fragment = CreateAreaHtml(1, 0);
    EXPECT_EQ(fragment, " background=\"b&quot;g\"><a href=\"x&quot; onmouseover=&quot;y\" target=\"_blank\">"
                        "<img src=\"p&quot;x.jpg\" width=\"1&quot; onload=&quot;y\" height=\"&lt;2&gt;\" /></a>");
    // Stored HTML of the text layer stays HTML.
    setArea(0, 2, "", "", "", "", "1111", "<b class=\"a\">x</b>", "", "");
    EXPECT_EQ(CreateAreaHtml(2, 0), "><b class=\"a\">x</b>");
}

TEST(ForegroundMarkupTest, FlashIsRecognisedByItsEndingInAnyCase)
{
    EXPECT_TRUE(IsFlashAddress("a.SWF"));
    EXPECT_TRUE(IsFlashAddress("x/a.Swf"));
    EXPECT_FALSE(IsFlashAddress("a.swf.jpg"));
    EXPECT_FALSE(IsFlashAddress("swf"));
    // A Flash foreground never takes the link.
    EXPECT_FALSE(ForegroundMarkup("a.swf", "1", "2", "1111", "http://l/").contains("http://l/"));
}

}  // namespace
