/*
 * Checks what happens to a member's site on the way to being published: how the tables become one
 * text for the service, which content is refused, and how a page's token is computed. The tables,
 * LoginInfo and ServiceDomain are globals that the tests fill and the publishing code reads, so a
 * test sets them before it calls UpdateWebsite or SiteDomainGuard. Refusals are seen from outside,
 * as an empty answer from UpdateWebsite and one recorded MsgBox whose text names the place.
 */
#include "SiteFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/soap/SoapLimits.h"
#include "site/Publish.h"
#include "store/MemberContext.h"

namespace {

// Small tables with the shapes that matter to the wire text: records that are sent, records that
// are not, and blank records at the end of a table, which are sent like the others.
class PublishDataTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        SiteInfo = MakeTable(4, 372);
        SiteInfo[1][0] = "a";
        SiteInfo[1][371] = "<b>'x'";
        // The last field of the record holds the three characters that change on the wire: the two
        // angle brackets and the quote.
        SiteInfo[0][5] = "only in the working version";
        HotInfo = {{"热点关注", "", ""}};
        ShopInfo = {{"s", ""}};
        GoodsInfo = {{"g", "1"}, {"", ""}};
        GoodsAreaMode = {{"m0", "#FFF"}, {"never", "sent"}};
        GoodsArea = {{"新品", "<i>"}, {"旧品", ""}, {"", ""}};
        AllGoods = {{"p1", "新品"}, {"", ""}};
        GoodsType = {{"新品"}, {"旧品"}, {""}};
    }
};

TEST_F(PublishDataTest, SiteDataIsVersionOneAndEveryRecordInWireForm)
{
    // A field ends with {/F}, a record with {//R}, and a table with its name and {///T}.
    // SiteInfo's 372 fields are "a", 370 empty ones and the last one, so 370 bare {/F} stand in
    // the middle; its records 0, 2 and 3 are left out.
    const QString expected =
        "a{/F}" + QString("{/F}").repeated(370) + "&x_;b&d_;''x''{/F}{//R}SiteInfo{///T}"
        "热点关注{/F}{/F}{/F}{//R}HotInfo{///T}"
        "s{/F}{/F}{//R}ShopInfo{///T}"
        "g{/F}1{/F}{//R}{/F}{/F}{//R}GoodsInfo{///T}"
        "m0{/F}#FFF{/F}{//R}GoodsAreaMode{///T}"
        "新品{/F}&x_;i&d_;{/F}{//R}旧品{/F}{/F}{//R}{/F}{/F}{//R}GoodsArea{///T}"
        "p1{/F}新品{/F}{//R}{/F}{/F}{//R}AllGoods{///T}"
        "新品{/F}{//R}旧品{/F}{//R}{/F}{//R}GoodsType{///T}";
    EXPECT_EQ(CreateSiteData(), expected);
}

TEST_F(PublishDataTest, SiteDataReadsBackThroughTheRecordReader)
{
    // CreateSiteData doubles quotes, so they are halved here before the angle brackets are
    // restored; otherwise field 371 would not equal its source.
    QString text = CreateSiteData();
    text.replace("''", "'");
    const QString local = RestoreWireText(text, WirePrefix::None);
    const Table site = ParseTable("SiteInfo", local);
    ASSERT_EQ(site.size(), 1);
    ASSERT_EQ(site[0].size(), 372);
    EXPECT_EQ(site[0], SiteInfo[1]);
    EXPECT_EQ(ParseTable("GoodsArea", local), GoodsArea);
    EXPECT_EQ(ParseTable("GoodsType", local), GoodsType);
    EXPECT_EQ(ParseTable("GoodsAreaMode", local), Table{GoodsAreaMode[0]});
}

TEST_F(PublishDataTest, ValuesHoldingMarkersAreRefusedBeforeAnything)
{
    LoginInfo = QStringList(16, QString());
    // Entry 12 decides whether the member has a domain. Left empty, UpdateWebsite would stop at
    // the domain message and the content check would not be reached.
    LoginInfo[12] = "shop";
    ServiceDomain = ".nothing-listens.localhost:9";
    AllGoods = {{"p1", "", "", "", "", "", "", "旧品"}, {"p2", "", "", "", "", "", "", "新品"},
                {"p3", "", "", "", "", "", "", "旧品"}, {"", "", "", "", "", "", "", ""}};
    // The place named as the size refusal names it, never a table and record.
    const struct {
        // A marker typed into a value would be taken for structure when the text is read back:
        // {/F} would split the field, and &x_; would return as an angle bracket.
        const char* marker;
        Table* table;
        int record, field;
        // Goods are numbered within their category: p1 and p3 are in 旧品 and p2 is not, so record 2
        // is called 商品 2.
        const char* place;
    } cases[] = {
        {"{/F}", &SiteInfo, 1, 37, "3区的文字"},
        {"{//R}", &HotInfo, 0, 0, "热点关注的标题"},
        {"{///T}", &GoodsInfo, 0, 0, "推荐商品一的名称"},
        {"&x_;", &AllGoods, 2, 4, "商品分类“旧品”中“商品 2”的淘宝购买链接"},
        {"&d_;", &ShopInfo, 0, 6, "一分店的即时通讯代码"},
        {"</F>", &GoodsArea, 1, 17, "商品分类“旧品”中21区的文字"},
        {"<//R>", &GoodsAreaMode, 0, 100, "商品区的默认设置的商品围框颜色"},
        {"<///T>", &SiteInfo, 1, 346, "歌词"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        // Put back after each case, so that the next one has a single marker to find.
        const Table before = *c.table;
        // Some fields lie past the end of the fixture's rows, such as field 6 of ShopInfo's
        // two-field row, so the value is set through SetSiteValue and not by index.
        SetSiteValue(*c.table, c.record, c.field, QStringLiteral("x") + c.marker + "y");
        MsgBox::clear();
        EXPECT_EQ(UpdateWebsite(), "");
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("抱歉！网站内容中含有不能发布的文字“") + c.marker +
                                           QStringLiteral("”（在 ") + c.place +
                                           QStringLiteral("），请您修改这段内容后再发布。"));
        EXPECT_EQ(MsgBox::last().title, "提示");
        *c.table = before;
    }
    // The spare record of GoodsAreaMode is never sent, so it is never refused.
    GoodsAreaMode[1][0] = "{/F}";
    EXPECT_EQ(SiteMarkerProblem(), "");
}

// A site too large to be opened again is refused before the call, and the
// refusal says where its largest value is as the builder and its dialogs
// show it: the area by its number and what the value is there.
TEST_F(PublishDataTest, ATooLargeSiteNamesItsLargestValueAsTheMemberKnowsIt)
{
    LoginInfo = QStringList(16, QString());
    LoginInfo[12] = "shop";
    ServiceDomain = ".nothing-listens.localhost:9";
    AllGoods = {{"p1", "", "", "", "", "", "", "旧品"}, {"p2", "", "", "", "", "", "", "新品"},
                {"p3", "", "", "", "", "", "", "旧品"}, {"", "", "", "", "", "", "", ""}};
    const struct {
        Table* table;
        int record, field;
        const char* place;
    } cases[] = {
        {&SiteInfo, 1, 6, "0区的文字"},
        {&SiteInfo, 1, 37, "3区的文字"},
        {&SiteInfo, 1, 12, "1区的前景图片地址"},
        {&SiteInfo, 1, 186, "18区的推荐商品内容"},
        {&SiteInfo, 1, 346, "歌词"},
        {&HotInfo, 0, 0, "热点关注的标题"},
        {&ShopInfo, 0, 6, "一分店的即时通讯代码"},
        {&GoodsInfo, 0, 0, "推荐商品一的名称"},
        {&AllGoods, 2, 4, "商品分类“旧品”中“商品 2”的淘宝购买链接"},
        {&GoodsType, 1, 0, "商品分类“aaaaaaaaaaaa…”的名称"},  // the large name itself, begun
        {&GoodsArea, 1, 17, "商品分类“旧品”中21区的文字"},
        {&GoodsArea, 0, 103, "商品分类“新品”的菜单第 2 项的文字"},
        {&GoodsAreaMode, 0, 100, "商品区的默认设置的商品围框颜色"},
    };
    // One byte per letter, so this value alone fills the limit and the rest of the site takes it
    // over. The 8189 KB expected below is this value's size and changes with the constant.
    const QString large(Soap::kMaxResultBytes, u'a');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const Table before = *c.table;
        SetSiteValue(*c.table, c.record, c.field, large);
        MsgBox::clear();
        EXPECT_EQ(UpdateWebsite(), "");
        ASSERT_EQ(MsgBox::shown().size(), 1);
        const QString text = MsgBox::last().text;
        // Only the opening is compared, since the figure after it is not the same thing as the
        // largest value's size, which is checked next.
        EXPECT_TRUE(text.startsWith("抱歉！网站内容太多（")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("其中最大的一项在 ") + c.place + "（8189 KB），请您删减网站内容后再发布。"))
            << text.toStdString();
        *c.table = before;
    }
}

TEST_F(PublishDataTest, WithoutASubDomainNothingIsSent)
{
    LoginInfo = QStringList(16, QString());
    ServiceDomain = ".nothing-listens.localhost:9";
    EXPECT_EQ(UpdateWebsite(), "");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_EQ(SiteInfo[1][kPublishStateField], "");  // refused before anything changed
}

TEST_F(PublishDataTest, TheDomainGuardSendsAMemberWithoutADomainToTheRegistration)
{
    QStringList opened;
    Forms::resetForTests();
    Forms::registerPlaceholder("frm注册域名", "注册网站域名");
    // The hook stands in for running the dialog: it notes the form's name and returns at once, so
    // the test does not wait for input.
    Forms::setModalHook([&](Form& f) {
        opened << f.formName();
        return 0;
    });
    LoginInfo = QStringList(16, QString());
    EXPECT_FALSE(SiteDomainGuard());
    EXPECT_EQ(opened, QStringList{"frm注册域名"});
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。");
    EXPECT_EQ(MsgBox::last().title, "提示");
    LoginInfo[12] = "shop1";
    EXPECT_TRUE(SiteDomainGuard());
    // Still one: with a domain set, the second call opened no form.
    EXPECT_EQ(opened.size(), 1);
    // The hook holds a reference to the local list, so it must be gone before the list is.
    Forms::resetForTests();
}

TEST(PublishTokenTest, LengthOfThePageWithoutOuterSpaces)
{
    const struct {
        QString page;
        // Counted from 1 in the hex digest of the length written in decimal. For length 0, md5 of
        // "0" begins cfcd208495d565ef66e7, whose characters 8 to 19 are 495d565ef66e. Different
        // pages of equal length share a token, as the two of length 4 do.
        const char* token;  // characters 8 to 19 of md5 of the length
    } cases[] = {
        {"abc", "e4b5ce2fe283"},                              // 3
        {"中文页面", "9a2f3e71d918"},                         // 4
        {QString("a") + QChar(0xD83D) + QChar(0xDE00) + "b", "9a2f3e71d918"},  // 4 code units
        {"  ab  ", "d9d4c2f636f0"},                          // 2
        {"    ", "495d565ef66e"},                             // 0
        {" \t x \t ", "fbbce2345d77"},                        // only U+0020 is trimmed: 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        EXPECT_EQ(PublishToken(c.page), c.token);
    }
}

}  // namespace
