/*
 * Builds single module areas and checks the three things a call leaves behind: the returned cell
 * fragment, the area's page file and the layer rules added to LayerCss. The fragment begins inside
 * the cell's opening tag, so it starts with attributes or directly with ">". Its content comes
 * from the area's fields in version 0, from LoginInfo and, for some areas, from the category that
 * CurrentGoodsType selects in GoodsArea. All of these are globals that must be set before the
 * call, and LayerCss keeps growing from one call to the next.
 */
#include "SiteFixture.h"
#include "site/ModuleAreas.h"

namespace {

class ModuleAreaTest : public SitePageTest {
protected:
    void setArea(int area, const QStringList& fields)  // b, b+1, ... as far as given
    {
        // Fields past the end of the list keep their earlier values, so a test that reuses an area
        // should give all eight.
        for (int i = 0; i < fields.size(); ++i)
            SetSiteField(0, GetAreaFieldBase(area) + i, fields[i]);
    }
};

TEST_F(ModuleAreaTest, PagesMatchTheirLayouts)
{
    // One category and the spare record. Its name appears in the address of area 23 below as
    // %C5%AE%D7%B0, two bytes for each character.
    GoodsArea = {{"女装"}, {""}};
    setArea(15, {"http://img.example/bg15.jpg", "http://img.example/p15.jpg", "600", "100", "1001"});
    setArea(23, {"", "http://img.example/p23.jpg", "100", "200", "1122", "<p>新品上市</p>", "", "2,11"});

    EXPECT_EQ(CreateModuleAreaHtml(2, 0), ">" + QString(
        "<iframe src=\"http://frm1001.velmora.localhost:8710/photo6list001.aspx?k1=k1001&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8%C1%F9%CD%BC%B9%F6%B6%AF"
        "&k3=www1001&k4=0\" width=\"300\" height=\"40\" frameborder=\"0\"  scrolling=\"No\"></iframe>"));
    EXPECT_EQ(pageBytes("2"), goldenBytes("module-2-empty.html"));
    EXPECT_TRUE(LayerCss.isEmpty());  // nothing in the area: no rule

    const QString fragment15 = CreateModuleAreaHtml(15, 0);
    EXPECT_TRUE(fragment15.startsWith(" background=\"http://img.example/bg15.jpg\"><div id=\"Layer15\"><table"));
    EXPECT_EQ(pageBytes("15"), goldenBytes("module-15-wrapped.html"));

    const QString fragment23 = CreateModuleAreaHtml(23, 0);
    // The last two digits of the code 1122 put the cell's content right and bottom. The layer
    // appears twice, once around the whole content and once around the text over the picture.
    EXPECT_TRUE(fragment23.startsWith(" align=\"right\" valign=\"bottom\"><div id=\"Layer23\"><div id=\"Layer23\"><p>"));
    EXPECT_TRUE(fragment23.endsWith("k2=dadivir%C5%AE%D7%B0%C8%FD%CD%BC%B9%F6%B6%AF_%C9%CF&k3=www1001&k4=0\" width=\"100\" height=\"440\" "
                                    "frameborder=\"0\"  scrolling=\"No\"></iframe>"));
    EXPECT_EQ(pageBytes("23"), goldenBytes("module-23-text-above.html"));
    // One rule for area 15, two (23 and 123) for area 23.
    EXPECT_EQ(LayerCss.count("position:absolute;"), 3);
    // The second rule takes the number 100 higher, and its size is that of the frame, 100 by 440,
    // not the picture's 100 by 200.
    EXPECT_TRUE(LayerCss.contains("#Layer123 {\r    position:absolute;\r    width:100px;\r    height:440px;\r    z-index:123;\r}"));
}

TEST_F(ModuleAreaTest, HiddenAreaGivesAnEmptyCellAndTouchesNothing)
{
    // Background, picture and text are all filled in, so it is the leading 0 of the code alone
    // that hides the area.
    setArea(5, {"bg", "p.jpg", "1", "1", "0111", "<p>t</p>"});
    // The earlier page and the earlier rule are there to show that a hidden area neither rewrites
    // its file nor clears LayerCss.
    writeFileBytes(SitePagePath("5"), "earlier page");
    LayerCss = "#Layer1 {}";
    EXPECT_EQ(CreateModuleAreaHtml(5, 0), ">");
    EXPECT_EQ(pageBytes("5"), QByteArray("earlier page"));
    EXPECT_EQ(LayerCss, "#Layer1 {}");
}

TEST_F(ModuleAreaTest, QueryValuesAndAlbumNamesFollowTheMemberAndTheCategory)
{
    // The key goes to k1, or the member's name if it is empty; the upload value goes to k4, or 0
    // if it is empty. The prefix goes to k3 unchanged and also makes the host: WWW22 gives frm22.
    // Areas 23 and 24 put the category's name into k2, percent-encoded, so a"b< becomes a%22b%3C.
    struct Case {
        const char* what;
        int area;
        QString key, prefix, upload, category;
        QString expected;  // the frame's src
    } cases[] = {
        {"key and upload value", 5, "k9", "www1001", "7", "", "http://frm1001.velmora.localhost:8710/photoslide001.aspx?k1=k9&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8%C8%FD%CD%BC%B9%F6%B6%AF&k3=www1001&k4=7"},
        {"no key: the member's name", 2, "", "www1001", "", "", "http://frm1001.velmora.localhost:8710/photo6list001.aspx?k1=demo&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8%C1%F9%CD%BC%B9%F6%B6%AF&k3=www1001&k4=0"},
        {"capital prefix: lower-cased host, k3 as stored", 15, "k", "WWW22", "", "", "http://frm22.velmora.localhost:8710/photo10list001.aspx?k1=k&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8%CA%AE%CD%BC%B9%F6%B6%AF&k3=WWW22&k4=0"},
        {"lower slide of a category", 24, "k", "www1001", "", "鞋", "http://frm1001.velmora.localhost:8710/photoslide003.aspx?k1=k&k2=dadivir%D0%AC%C8%FD%CD%BC%B9%F6%B6%AF_%CF%C2&k3=www1001&k4=0"},
        {"empty category name", 23, "k", "www1001", "", "", "http://frm1001.velmora.localhost:8710/photoslide002.aspx?k1=k&k2=dadivir%C8%FD%CD%BC%B9%F6%B6%AF_%C9%CF&k3=www1001&k4=0"},
        {"quote and angle bracket in the category name", 23, "k", "www1001", "", "a\"b<", "http://frm1001.velmora.localhost:8710/photoslide002.aspx?k1=k&k2=dadivira%22b%3C%C8%FD%CD%BC%B9%F6%B6%AF_%C9%CF&k3=www1001&k4=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginInfo[11] = c.key;
        LoginInfo[6] = c.prefix;
        LoginInfo[15] = c.upload;
        // The wanted category is the second record, so code that took the first one would put
        // "other" into the address.
        GoodsArea = {{"other"}, {c.category}, {""}};
        CurrentGoodsType = 1;
        const QString fragment = CreateModuleAreaHtml(c.area, 0);
        // The closing quote and " width=" belong to the match, so nothing may follow the expected
        // address.
        EXPECT_TRUE(fragment.contains("<iframe src=\"" + c.expected + "\" width=")) << fragment.toStdString();
    }
}

TEST_F(ModuleAreaTest, ForegroundKindsAndTheirAttributes)
{
    // Flash is told by its ending in either case, and a 0 as the second digit of the code adds the
    // window mode. The digits 22 align nothing here, as there is no text lying over a picture. A
    // quote typed into the width has to come out as &quot;, or it would end the attribute.
    struct Case {
        const char* what;
        QString foreground, width, code, text, style;
        QStringList present, absent;
    } cases[] = {
        {"Flash with window mode", "m.SWF", "10", "1000", "", "", {"<param name=\"wmode\" value=\"transparent\">", "<embed src=\"m.SWF\""}, {"<img"}},
        {"Flash without window mode", "m.swf", "10", "1100", "", "", {"<object classid="}, {"wmode"}},
        {"text only: one rule, no alignment", "", "10", "1022", "<b>t</b>", "2", {"><div id=\"Layer2\"><b>t</b></div><iframe"}, {"align="}},
        {"text below the picture: no cell alignment", "p.jpg", "10", "1022", "<b>t</b>", "1", {"</table></div>\r<b>t</b></div><iframe"}, {"\"><div id=\"Layer2\"><div"}},
        {"typed width with a quote", "p.jpg", "1\" onload=\"x", "1000", "", "", {"width=\"1&quot; onload=&quot;x\""}, {"onload=\"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setArea(2, {"", c.foreground, c.width, "20", c.code, c.text, "", c.style});
        const QString fragment = CreateModuleAreaHtml(2, 0);
        for (const QString& p : c.present)
            EXPECT_TRUE(fragment.contains(p)) << p.toStdString() << "\n" << fragment.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(fragment.contains(a)) << a.toStdString() << "\n" << fragment.toStdString();
    }
}

TEST_F(ModuleAreaTest, NoFileInATemplatePreviewOrAPublishBuild)
{
    setArea(5, {"", "", "", "", "1000", "<p>t</p>"});
    PreviewMode = 1;
    // A template preview still returns the content and adds its layer rule; only the file is left
    // out.
    EXPECT_NE(CreateModuleAreaHtml(5, 0), ">");
    EXPECT_FALSE(pageExists("5"));
    EXPECT_EQ(LayerCss.count("#Layer5 {"), 1);
    PreviewMode = 0;
    {
        // Publishing lasts as long as this object, so the call after the closing brace writes the
        // page again.
        PublishBuildScope publishing;
        CreateModuleAreaHtml(5, 0);
    }
    EXPECT_FALSE(pageExists("5"));
    CreateModuleAreaHtml(5, 0);
    EXPECT_TRUE(pageExists("5"));
}

TEST_F(ModuleAreaTest, AFailedWriteReachesTheCaller)
{
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    // A plain file takes the folder's place, so the page could not be written even by code that
    // creates missing folders.
    writeFileBytes(dataPath("UserData/demo/temp"), "a file where the folder should be");
    EXPECT_THROW(CreateModuleAreaHtml(2, 0), FileError);
}

}  // namespace
