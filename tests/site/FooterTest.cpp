/*
 * Checks the footer HTML that CreateFootHtml returns, the page file it writes for an area number
 * and the site fields it rewrites on the way. The tests put raw values into the site fields, build
 * the footer, then compare the string, the stored fields and the page. A build changes its own
 * input fields, so a second build in the same test starts from what the first one stored.
 */
#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/Footer.h"

namespace {

class FooterTest : public SitePageTest {};

// Takes a link already escaped for the attribute and a domain already escaped for text, because a
// quote is written as &quot; in the first and left as it is in the second.
QString ownDomainRow(const QString& href, const QString& domain, const QString& filing)
{
    return "     <tr>\r       <td height=\"20\" align=\"center\"><font size=\"2\" color=\"#666666\" style=\"BACKGROUND-COLOR: "
           "#ffffff\">主站网址:<a href=\"" + href + "\" target=\"_blank\">" + domain
           + "</a> 备案号:<a href=\"https://beian.miit.gov.cn/\" target=\"_blank\">" + filing
           + "</a></font></td>\r     </tr>\r";
}

TEST_F(FooterTest, PageAndTableMatchTheirLayouts)
{
    SetSiteField(0, 336, "HTTP://Shop.Example.Org");
    SetSiteField(0, 337, "京ICP备12345678号");
    SetSiteField(0, 331, "FF0000");
    const QString table = CreateFootHtml(33, 0);
    EXPECT_EQ(CodePage::encode(table), goldenBytes("footer-table.html"));
    EXPECT_EQ(pageBytes("33"), goldenBytes("footer-33.html"));
    // The next build now reads "#FF0000" and writes the hash as two hyphens, so k3=FF0000 becomes
    // k3=--FF0000; the comparison below allows for that.
    EXPECT_EQ(SiteField(0, 331), "#FF0000");
    // Only the file's name depends on the area number.
    EXPECT_EQ(CreateFootHtml(7, 0), QString(table).replace("k3=FF0000", "k3=--FF0000"));
    EXPECT_TRUE(pageExists("7"));
}

TEST_F(FooterTest, OwnDomainCleaningAndLink)
{
    struct Case {
        const char* what;
        QString domain, filing;
        QString storedDomain, storedFiling;
        QString row;  // "" when there is none
    } cases[] = {
        {"blanks removed, scheme added", " www.my shop.cn ", "A1", "www.myshop.cn", "A1",
         ownDomainRow("http://www.myshop.cn", "www.myshop.cn", "A1")},
        {"https kept", "https://shop.example", "A1", "https://shop.example", "A1",
         ownDomainRow("https://shop.example", "https://shop.example", "A1")},
        {"the service's domain only", "velmora.localhost:8710", "A1", "", "A1", ""},
        {"the service's names in every spelling", "shop.velmora_localhost:8710velmora。localhost:8710", "沪ICP备26008710号B2",
         "shop.", "B2", ownDomainRow("http://shop.", "shop.", "B2")},
        {"no filing number", "shop.example", "", "shop.example", "", ""},
        {"markup in the domain", "a\"b<script>", "A1", "a\"b<script>", "A1",
         ownDomainRow("http://a&quot;b&lt;script&gt;", "a\"b&lt;script&gt;", "A1")},
    };
    // The row needs both values: without a filing number the domain is stored but no row appears.
    // In the spelling case both forms of the service's name are cut out, leaving "shop.", and the
    // filing keeps just "B2".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSiteField(0, 336, c.domain);
        SetSiteField(0, 337, c.filing);
        const QString table = CreateFootHtml(33, 0);
        EXPECT_EQ(SiteField(0, 336), c.storedDomain);
        EXPECT_EQ(SiteField(0, 337), c.storedFiling);
        const QString head = "<table width=\"950\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">\r";
        ASSERT_TRUE(table.startsWith(head));
        // When no row is expected c.row is empty, so the 50-high row must follow the table head
        // directly and a stray row fails too.
        EXPECT_TRUE(table.mid(head.size()).startsWith(c.row + "     <tr>\r       <td height=\"50\""))
            << table.toStdString();
    }
}

TEST_F(FooterTest, QueryValuesAndThePageColour)
{
    struct Case {
        const char* what;
        QString key, upload, colour;
        QString query;
        QString storedColour;
    } cases[] = {
        {"plain colour", "k1001", "", "FF0000", "k1=k1001&k2=www1001&k3=FF0000&k4=0", "#FF0000"},
        {"colour with its hash", "k1001", "3", "#FF0000", "k1=k1001&k2=www1001&k3=--FF0000&k4=3", "#FF0000"},
        {"no key, no colour", "", "", "", "k1=demo&k2=www1001&k3=&k4=0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginInfo[11] = c.key;
        LoginInfo[15] = c.upload;
        SetSiteField(0, 331, c.colour);
        // The query carries the colour as it was before this build added the hash: FF0000 goes out
        // plain although the field ends as #FF0000.
        EXPECT_TRUE(CreateFootHtml(33, 0).contains("/Devizevu001.aspx?" + c.query + "\" width=\"950\""));
        EXPECT_EQ(SiteField(0, 331), c.storedColour);
        EXPECT_EQ(pageBytes("33").contains("background-color"), !c.colour.isEmpty());
    }
}

TEST_F(FooterTest, PreviewAndPublishBuild)
{
    SetSiteField(1, 331, "FF0000");
    SetSiteField(1, 336, " a.cn");
    PreviewMode = 1;
    CreateFootHtml(33, 1);
    EXPECT_EQ(SiteField(1, 331), "FF0000");  // untouched in a preview
    EXPECT_EQ(SiteField(1, 336), "a.cn");    // cleaned all the same
    EXPECT_FALSE(pageExists("33"));
    PreviewMode = 0;
    {
        PublishBuildScope publishing;
        CreateFootHtml(33, 1);
    }
    EXPECT_EQ(SiteField(1, 331), "#FF0000");  // the published page is built as always
    EXPECT_FALSE(pageExists("33"));
}

TEST_F(FooterTest, AFailedWriteReachesTheCaller)
{
    // A plain file takes the folder's place, so the page cannot be written beneath it.
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    writeFileBytes(dataPath("UserData/demo/temp"), "a file where the folder should be");
    EXPECT_THROW(CreateFootHtml(33, 0), FileError);
}

}  // namespace
