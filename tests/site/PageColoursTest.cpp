// The site's colour fields in its pages: a field that is no colour is written
// as no colour in every page, whatever the site data holds.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/AreaPages.h"
#include "site/Footer.h"
#include "site/HomePage.h"
#include "site/PageColours.h"

namespace {

TEST(PageColours, OnlyColoursPass)
{
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"#FFEECC", "#FFEECC"},
        {"#abc", "#abc"},
        {"red", "red"},
        {"Navy", "Navy"},
        {"LightGoldenrodYellow", "LightGoldenrodYellow"},
        {"", ""},
        {"FFEECC", "#FFEECC"},
        {"abc", "#abc"},
        {"FFEE", ""},
        {"FFEECCD", ""},
        {"GGGGGG", ""},
        {"#FFFF", ""},
        {"#FFEECCD", ""},
        {"#GGGGGG", ""},
        {"#FF0000;", ""},
        {" #FF0000", ""},
        {"reddish", ""},
        {"red;}</style><script>alert(1)</script><style>x{", ""},
        {"#red;}</style><script>alert(1)</script><style>x{", ""},
        {"#FFF\" onmouseover=\"alert(1)", ""},
        {"expression(alert(1))", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageColour(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;
    // A name is a colour without "#"; hexadecimal digits get theirs.
    EXPECT_EQ(WithColourHash("red"), "red");
    EXPECT_EQ(WithColourHash("FF0000"), "#FF0000");
}

class PageColoursTest : public SitePageTest {
protected:
    void SetUp() override
    {
        SitePageTest::SetUp();
        GoodsType = MakeTable(2, 3);
        GoodsType[0][0] = "女装";
        CurrentGoodsType = 0;
    }

    // Every colour field of every version, and the category's frame colour.
    static void colourEverything(const QString& value)
    {
        for (int v = 0; v <= 3; ++v)
            for (int f : {331, 333, 334, 335})
                SetSiteField(v, f, value);
        GoodsArea = MakeTable(2, 132);
        GoodsArea[0][0] = "女装";
        GoodsArea[0][100] = value;
        TemplateGoodsArea = GoodsArea;
    }

    // The builder's pages of versions 0 and 1, the template preview of
    // version 3 and the published home page of version 1: every page the
    // site's generators write, with the published one as "published".
    static QMap<QString, QString> everyPage()
    {
        RebuildAreaPages();
        const QString published = CreateSiteHtml(1, PreviewFiles::Write);
        PreviewMode = 1;
        CreateSiteHtml(3);
        PreviewMode = 0;
        QMap<QString, QString> pages;
        const QDir temp(SitePagePath("view")
                            .left(SitePagePath("view").lastIndexOf(u'/')));
        for (const QString& file : temp.entryList(QDir::Files))
            pages[file] = CodePage::decode(readFileBytes(temp.filePath(file)));
        pages["published"] = published;
        return pages;
    }
};

TEST_F(PageColoursTest, AFieldThatIsNoColourIsWrittenAsNoneInEveryPage)
{
    colourEverything("red;}</style><script>alert(1)</script><style>x{");
    const QMap<QString, QString> pages = everyPage();
    // The home page, the footer, the four colour pages and every area page.
    for (const char* name : {"published", "view.html", "b.html", "b1.html", "b2.html", "b3.html", "33.html",
                             "0.html", "8.html", "20.html", "23.html", "32.html"})
        EXPECT_TRUE(pages.contains(name)) << name;
    EXPECT_GE(pages.size(), 34 + 4 + 2);
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_FALSE(it.value().contains("alert(1)"));
        EXPECT_FALSE(it.value().contains("background-color: ;"));
        EXPECT_FALSE(it.value().contains("bgcolor=\"\""));
        EXPECT_EQ(it.value().count("</style>"), it.value().count("<style")) << it.value().toStdString();
    }
    // The footer's widget is asked for no colour.
    EXPECT_TRUE(pages["33.html"].contains("&k3=&k4="));
}

TEST_F(PageColoursTest, AColourIsWrittenInEveryPageThatCarriesIt)
{
    // A code stored without its "#" (older sites, the service's data) is
    // written with it.
    const struct {
        const char* stored;
        const char* colour;
    } cases[] = {{"#ABCDEF", "#ABCDEF"}, {"teal", "teal"}, {"ABCDEF", "#ABCDEF"}, {"f0a", "#f0a"}};
    for (const auto& c : cases) {
        const char* colour = c.colour;
        SCOPED_TRACE(c.stored);
        colourEverything(c.stored);
        const QMap<QString, QString> pages = everyPage();
        const QString rule = QStringLiteral("background-color: ") + colour + u';';
        const QString attribute = QStringLiteral("bgcolor=\"") + colour + u'"';
        for (const char* name : {"published", "view.html", "b.html", "b1.html", "b2.html", "b3.html", "33.html",
                                 "0.html", "30.html"})
            EXPECT_TRUE(pages[name].contains(rule)) << name;
        // The branch area's frame, three of areas 8 to 15 and three of the
        // category's goods.
        EXPECT_EQ(pages["published"].count(attribute), 1 + 3 + 3);
        EXPECT_EQ(pages["view.html"].count(attribute), 1 + 3 + 3);
    }
}

}  // namespace
