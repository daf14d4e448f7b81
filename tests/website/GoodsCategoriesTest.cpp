/*
 * Checks how goods categories enter the site's tables and what the goods and music dialogs
 * receive. The first fixture works on tables in memory: a test fills the global site model, calls
 * a rule and reads the globals back, so they are reset before and after. The second downloads the
 * demo member's site from the local service and publishes to it, to see that a refused upload
 * leaves no trace. GoodsType and GoodsArea hold one record per category in the same order, and
 * both end in a spare record that is not a category.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "website/GoodsCategories.h"

namespace {

class CategoryRulesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        SiteInfo = MakeTable(4, 372);
    }
    void TearDown() override
    {
        ResetSiteModel();
        DataRootTest::TearDown();
    }
};

TEST_F(CategoryRulesTest, TheTitleOfANewCategoryIsFiveLines)
{
    // Compared character for character, so the indents and the bare \r line ends count, and the
    // last line has none.
    const QString expected = QStringLiteral(
        "<table width=\"160\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r"
        "  <tr>\r"
        "    <td width=\"160\" height=\"70\" align=\"center\" valign=\"middle\"><SPAN style=\"DISPLAY: inline-block; "
        "FILTER: glow(color=#FF0080,strength=3); COLOR:#FFFF80; LINE-HEIGHT: 1.3em; FONT-SIZE: 16px; FONT-FAMILY: "
        "宋体\">女装</SPAN></td>\r"
        "  </tr>\r"
        "</table>");
    EXPECT_EQ(CategoryTitleHtml("女装"), expected);
    // A name that came from elsewhere than the name check is shown as text.
    EXPECT_TRUE(CategoryTitleHtml("A&amp;B<i>\"").contains(">A&amp;amp;B&lt;i&gt;\"</SPAN>"));
    // The style string repeats what the HTML sets: size 16, the font, text colour #FFFF80 and glow
    // colour #FF0080. A change to one needs the same change in the other.
    EXPECT_EQ(CategoryTitleStyle(), "2,11,0/0/0/0/,16,宋体,#FFFF80,#FF0080,0,0,0,2,0,0,,,,,,");
}

TEST_F(CategoryRulesTest, NamesThatWouldBreakPagesOrTablesAreRefused)
{
    // Besides markup characters and the tab, the marks {/F} and {//R} are refused, because they
    // end a field and a row in a table's wire form. A space inside the name is fine.
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"女装", false}, {"Shoes & Bags", true}, {"a\"b", true}, {"<b>", true}, {"x>y", true},
        {"a{/F}b", true}, {"a{//R}", true}, {"a\tb", true}, {"夏季 新款", false}, {"100%棉", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!GoodsCategoryNameProblem(QString::fromUtf8(c.name)).isEmpty(), c.refused);
    }
}

TEST_F(CategoryRulesTest, ANewCategoryGrowsBothTablesBeforeTheirSpare)
{
    GoodsType = MakeTable(2, 3);
    GoodsArea = MakeTable(2, 132);
    GoodsAreaMode = MakeTable(2, 101);
    // Each design field holds its own number, so one copied to the wrong place shows below.
    for (int k = 1; k <= 70; ++k)
        GoodsAreaMode[0][k] = QStringLiteral("d%1").arg(k);
    GoodsAreaMode[0][100] = "#336699";

    int index = -1;
    // The first category takes the blank record at 0, so both tables stay at two records.
    AddGoodsCategoryChange("女装", &index).changeTables();
    EXPECT_EQ(index, 0);
    ASSERT_EQ(GoodsType.size(), 2);
    ASSERT_EQ(GoodsArea.size(), 2);
    EXPECT_EQ(GoodsType[0][0], "女装");
    EXPECT_EQ(GoodsCategoryCount(), 1);

    // No blank record is left before the spare now, so one is inserted: the category stands at 1
    // and the spare moves to 2.
    AddGoodsCategoryChange("男装", &index).changeTables();
    EXPECT_EQ(index, 1);
    ASSERT_EQ(GoodsType.size(), 3);
    ASSERT_EQ(GoodsArea.size(), 3);
    EXPECT_EQ(GoodsCategoryCount(), 2);
    EXPECT_TRUE(GoodsCategoryExists("男装"));
    EXPECT_FALSE(GoodsCategoryExists("男裝"));
    for (const Table* t : {&GoodsType, &GoodsArea})
        EXPECT_EQ(t->last(), QStringList(t->last().size(), QString()));
    // Design fields such as 1, 15 and 19 are copied to the same index, while 16 to 18 get the
    // title's HTML, the plain name and the style string. Index 101 lies past the design's last
    // field and stays empty.
    const QStringList& record = GoodsArea[1];
    EXPECT_EQ(record[0], "男装");
    EXPECT_EQ(record[1], "d1");
    EXPECT_EQ(record[15], "d15");
    EXPECT_EQ(record[16], CategoryTitleHtml("男装"));
    EXPECT_EQ(record[17], "男装");
    EXPECT_EQ(record[18], CategoryTitleStyle());
    EXPECT_EQ(record[19], "d19");
    EXPECT_EQ(record[100], "#336699");
    EXPECT_EQ(record[101], "");
    EXPECT_EQ(FindGoodsAreaRecord({"男装"}), 1);
    EXPECT_EQ(FindGoodsAreaRecord({""}), -1);  // the spare is never a category

    // Field 17 of the category lands 200 higher in the site record, at 217. The colour does not
    // follow that offset: it goes from 100 to 335.
    LoadGoodsCategoryIntoSite(1);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
        EXPECT_EQ(SiteInfo[v][217], "男装");
        EXPECT_EQ(SiteInfo[v][335], "#336699");
    }
}

// A site whose every category was deleted loads its tables as the spare alone.
TEST_F(CategoryRulesTest, ANewCategoryAfterEveryOneWasDeletedKeepsTheSpare)
{
    // The single record is the spare, so it must not be filled as the blank first record of a
    // longer table would be. A new record goes in before it.
    GoodsType = MakeTable(1, 3);
    GoodsArea = MakeTable(1, 132);
    GoodsAreaMode = MakeTable(2, 101);
    int index = -1;
    AddGoodsCategoryChange("女装", &index).changeTables();
    EXPECT_EQ(index, 0);
    EXPECT_EQ(GoodsCategoryCount(), 1);
    EXPECT_EQ(FindGoodsAreaRecord({"女装"}), 0);
    for (const Table* t : {&GoodsType, &GoodsArea}) {
        ASSERT_EQ(t->size(), 2);
        EXPECT_EQ(t->first().value(0), "女装");
        EXPECT_EQ(t->last(), QStringList(t->last().size(), QString()));
    }
}

TEST_F(CategoryRulesTest, AfterTheManagerTheListKeepsTheChosenCategoryWhereItNowStands)
{
    GoodsType = {{QStringLiteral("春装")}, {QString()}, {QStringLiteral("五折")}, {QStringLiteral("春装")},
                 {QStringLiteral("备用")}};
    const ListedCategories listed = ListCategoriesKeeping(CategoryKey{QStringLiteral("五折")});
    // Every record but the spare is listed, by its key: a nameless one shown
    // so, a repeated name as often as it stands.
    EXPECT_EQ(listed.names, (QStringList{QStringLiteral("春装"), CategoryShownName(QString()), QStringLiteral("五折"),
                                         QStringLiteral("春装")}));
    // A key is a name and the number of earlier records with that name, so the second 春装 has 1. A
    // key without a number means the first.
    EXPECT_EQ(listed.keys.at(3), (CategoryKey{QStringLiteral("春装"), 1}));
    EXPECT_EQ(listed.kept, 2);
    EXPECT_EQ(ListCategoriesKeeping(CategoryKey{QStringLiteral("春装"), 1}).kept, 3);
    EXPECT_EQ(ListCategoriesKeeping(CategoryKey{QString()}).kept, 1);
    // The last record counts as the spare even when it has a name, so its key is not found.
    EXPECT_EQ(ListCategoriesKeeping(CategoryKey{QStringLiteral("备用")}).kept, -1);
    EXPECT_EQ(ListCategoriesKeeping(std::nullopt).kept, -1);
}

TEST_F(CategoryRulesTest, ShortGoodsCodesReadWithTheirLeadingDigitAndStayAsStored)
{
    // A code under four characters is read with a 1 in front: 100 becomes 1100. 0100 already has
    // four and is left alone.
    const struct {
        const char* code;
        const char* read;
    } cases[] = {{"", "1"}, {"01", "101"}, {"100", "1100"}, {"0100", "0100"}, {"11000", "11000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
            SiteInfo[v][205] = c.code;
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
            EXPECT_EQ(AreaCode(v, 20), c.read);
            EXPECT_EQ(SiteInfo[v][205], c.code);
        }
    }
}

TEST_F(CategoryRulesTest, TheMusicDialogReceivesTheStyleWithItsDefaults)
{
    // An empty style has defaults of its own, with -1 first and 1 last. In a style of ten parts an
    // empty first part becomes 1 and an empty ninth stays empty. The three parts of the last case
    // get no defaults, only empty items up to nine.
    const struct {
        const char* style;
        QStringList items;
    } cases[] = {
        {"", {"-1", "50", "0", "#FFFF80", "", "0", "3000", "0", "1"}},
        {",40,1,#000000,#FFFFFF,2,1000,1,,", {"1", "40", "1", "#000000", "#FFFFFF", "2", "1000", "1", ""}},
        {"3,,,,,,,,前奏,", {"3", "50", "0", "#FFFF80", "", "0", "3000", "0", "前奏"}},
        {"2,60,", {"2", "60", "", "", "", "", "", "", ""}},
    };
    for (int f : {341, 342, 343, 344, 346})
        SiteInfo[WorkingVersion][f] = QStringLiteral("w%1").arg(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SiteInfo[WorkingVersion][345] = QString::fromUtf8(c.style);
        const QStringList items = MusicDialogItems();
        ASSERT_EQ(items.size(), 15);
        EXPECT_EQ(items.mid(0, 9), c.items);
        // Field 345 is left out here because it is the style already split into the first nine
        // items.
        EXPECT_EQ(items.mid(9), (QStringList{"w341", "w342", "w343", "w344", "w346", ""}));
    }
}

TEST_F(CategoryRulesTest, TheGoodsEditorReceivesTheFirstTwelveGoodsOfTheCategory)
{
    AllGoods.clear();
    for (int i = 0; i < 20; ++i) {
        QStringList goods(11, QString());
        goods[0] = QStringLiteral("g%1").arg(i);
        goods[7] = i % 3 == 1 ? "男装" : "女装";
        AllGoods.append(goods);
    }
    QStringList spare(11, QString());
    spare[7] = "女装";  // never examined
    AllGoods.append(spare);
    // 13 goods of 女装: 0, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18.
    FillGoodsEditBuffer("女装");
    // Twelve goods and a blank closing record. The thirteenth match, g18, is left out.
    ASSERT_EQ(GoodsEditBuffer.size(), 13);
    const char* expected[] = {"g0", "g2", "g3", "g5", "g6", "g8", "g9", "g11", "g12", "g14", "g15", "g17", ""};
    for (int r = 0; r < 13; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(GoodsEditBuffer[r].size(), 11);
        EXPECT_EQ(GoodsEditBuffer[r][0], expected[r]);
        EXPECT_EQ(GoodsEditBuffer[r][7], r < 12 ? "女装" : "");
    }
    FillGoodsEditBuffer("童装");
    // Without a match the buffer is blanked, so the goods of the category before do not linger.
    EXPECT_EQ(GoodsEditBuffer, MakeTable(13, 11));
}

class CategoryPublishTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; the wrapper makes
        // this one stop too.
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        QDir().mkpath(UserDataPath + "/temp");
        ASSERT_TRUE(DownloadSite());
        DialogResult = 0;
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
};

TEST_F(CategoryPublishTest, ARefusedPublishLeavesTheTablesExactlyAsBefore)
{
    // With no category yet the new one fills a blank record, with one or three a record is
    // inserted, and the put-back has to undo either.
    for (int existing : {0, 1, 3}) {
        SCOPED_TRACE(existing);
        GoodsType = MakeTable(2, 3);
        GoodsArea = MakeTable(2, 132);
        for (int i = 0; i < existing; ++i) {
            const QString name = QStringLiteral("类%1").arg(i);
            ASSERT_EQ(CommitSiteChange(AddGoodsCategoryChange(name, nullptr), nullptr), "OK_0001");
        }
        // The two tables disagree in length: the put-back must not guess.
        GoodsArea.insert(GoodsArea.size() - 1, QStringList(132, "extra"));
        const Table types = GoodsType, areas = GoodsArea, site = SiteInfo;
        service->faults().add(
            localservice::Fault{localservice::Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
        EXPECT_NE(CommitSiteChange(AddGoodsCategoryChange("新类", nullptr), nullptr), "OK_0001");
        EXPECT_EQ(GoodsType, types);
        EXPECT_EQ(GoodsArea, areas);
        EXPECT_EQ(SiteInfo, site);
        // A fault left over could refuse the commits that prepare the next round.
        service->faults().clear();
    }
}

} // namespace
