/*
 * Checks how a stored record text becomes the site model that the pages are built from. Most tests
 * build a text with BuildTableText, load it with LoadSiteTablesFromText and then read the global
 * tables. A load copies the one SiteInfo record into versions 0 to 2, overlays fields from the
 * goods area, and brings the tables to the sizes their readers expect. Because the tables are
 * global, the fixture resets them around each test, and a test that loads several sites in turn
 * has to reset them itself.
 */
#include <QFile>

#include "SiteFixture.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

namespace {

// An area's fields start at ten times its number plus one, so area 9 starts at 91 and area 32 at
// 321. Numbers -1 and 33 lie just outside the range and give zero for the base and both sizes.
TEST(SiteAreas, FieldBaseAndDefaultSizes)
{
    const struct {
        int area;
        int base, width, height;
    } cases[] = {
        {-1, 0, 0, 0},    {0, 1, 950, 150},      {9, 91, 750, 500},
        {32, 321, 1000, 25}, {33, 0, 0, 0},        {18, 181, 950, 290},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        EXPECT_EQ(GetAreaFieldBase(c.area), c.base);
        EXPECT_EQ(GetAreaWidth(c.area), c.width);
        EXPECT_EQ(GetAreaHeight(c.area), c.height);
    }
}

class SiteLoadTest : public SiteTest {};

TEST_F(SiteLoadTest, DefaultsForAbsentTablesAndTheColourAndCodeRules)
{
    Table site = siteRecord(372);
    // The three colours cover the rule: one without "#" gains it, an empty one stays empty, and
    // one that has it is not given a second.
    site[0][331] = "FF0000";
    site[0][333] = "";
    site[0][334] = "#00FF00";
    // The code is at offset 4 of an area's fields, hence fields 5, 15 and 25 for areas 0, 1 and 2.
    site[0][1 + 4] = "";       // area 0: empty code
    site[0][11 + 4] = "000";   // area 1: three digits
    site[0][21 + 4] = "0100";  // area 2: complete
    Table mode = MakeTable(1, 101);
    // With no GoodsArea in the text, fields 1 to 70 here should arrive in site fields 201 to 270,
    // and field 100 in field 335.
    for (int k = 1; k <= 70; ++k)
        mode[0][k] = QStringLiteral("m%1").arg(k);
    mode[0][100] = "123456";
    ASSERT_TRUE(LoadSiteTablesFromText(BuildTableText(site, "SiteInfo") + BuildTableText(mode, "GoodsAreaMode")));

    ASSERT_EQ(SiteInfo.size(), 4);
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        ASSERT_EQ(SiteInfo[v].size(), 372);
        EXPECT_EQ(SiteInfo[v][331], "#FF0000");
        EXPECT_EQ(SiteInfo[v][333], "");
        EXPECT_EQ(SiteInfo[v][334], "#00FF00");
        // Short codes stay as stored and read with their visibility digit.
        EXPECT_EQ(SiteInfo[v][5], "");
        EXPECT_EQ(SiteInfo[v][15], "000");
        // AreaCode puts the visibility digit "1" in front of a short code: "" reads as "1" and
        // "000" as "1000". The four digits of "0100" are complete and come back unchanged.
        EXPECT_EQ(AreaCode(v, 0), "1");
        EXPECT_EQ(AreaCode(v, 1), "1000");
        EXPECT_EQ(AreaCode(v, 2), "0100");
        // No GoodsArea: the defaults of GoodsAreaMode, its colour with "#".
        EXPECT_EQ(SiteInfo[v][201], "m1");
        EXPECT_EQ(SiteInfo[v][270], "m70");
        EXPECT_EQ(SiteInfo[v][335], "#123456");
    }
    // The fourth version is not filled by a load, which is why it differs from version 0 while
    // version 2 does not.
    EXPECT_TRUE(SiteInfo[3].join("").isEmpty());
    EXPECT_FALSE(SiteVersionsDiffer(0, 2));
    EXPECT_TRUE(SiteVersionsDiffer(0, 3));

    // An absent HotInfo gets 16 records of three fields, with a default title in the first. The
    // other absent tables below come up blank in their default sizes.
    ASSERT_EQ(HotInfo.size(), 16);
    EXPECT_EQ(HotInfo[0].size(), 3);
    EXPECT_EQ(HotInfo[0][0], "热点关注");
    EXPECT_EQ(HotInfo[15].join(""), "");
    EXPECT_EQ(ShopInfo, MakeTable(5, 11));
    EXPECT_EQ(GoodsInfo, MakeTable(6, 11));
    ASSERT_EQ(GoodsArea.size(), 2);
    EXPECT_EQ(GoodsArea[0].size(), 132);
    EXPECT_EQ(GoodsArea[0][1], "m1");
    EXPECT_EQ(GoodsArea[0][100], "#123456");  // what the site versions took, written back by a publish
    EXPECT_EQ(AllGoods, MakeTable(2, 11));
    EXPECT_EQ(GoodsType, MakeTable(2, 3));
    EXPECT_EQ(CurrentGoodsType, 0);
}

// The last record of each list is filled here on purpose: it is the spare's place, so the load has
// to blank it and keep the records before it.
TEST_F(SiteLoadTest, ListTablesKeepTheirRecordsAndAnEmptySpare)
{
    Table site = siteRecord(372);
    Table types = filledTable("t", 4, 3);      // three categories and the spare
    Table areas = filledTable("a", 4, 132);
    areas[0][100] = "ABCDEF";
    Table goods = filledTable("g", 9, 11);     // more than seven records: kept whole
    Table all = filledTable("x", 3, 11);
    const QString text = BuildTableText(site, "SiteInfo") + BuildTableText(types, "GoodsType") +
                         BuildTableText(areas, "GoodsArea") + BuildTableText(goods, "GoodsInfo") +
                         BuildTableText(all, "AllGoods");
    // Set to something other than 0, so the check at the end shows that a load goes back to the
    // first category.
    CurrentGoodsType = 2;
    ASSERT_TRUE(LoadSiteTablesFromText(text));

    ASSERT_EQ(GoodsType.size(), 4);
    EXPECT_EQ(GoodsType[2][0], "t2.0");
    EXPECT_EQ(GoodsType[3], QStringList(3, QString()));
    ASSERT_EQ(GoodsArea.size(), 4);
    EXPECT_EQ(GoodsArea[0][100], "#ABCDEF");
    EXPECT_EQ(GoodsArea[3], QStringList(132, QString()));
    // The site versions take these fields from the first goods area record, not from the "v201"
    // and "v335" stored in SiteInfo.
    EXPECT_EQ(SiteInfo[1][201], "a0.1");
    EXPECT_EQ(SiteInfo[2][335], "#ABCDEF");
    ASSERT_EQ(GoodsInfo.size(), 9);
    EXPECT_EQ(GoodsInfo[7][10], "g7.10");
    EXPECT_EQ(GoodsInfo[8], QStringList(11, QString()));
    ASSERT_EQ(AllGoods.size(), 3);
    EXPECT_EQ(AllGoods[2].join(""), "");
    EXPECT_EQ(CurrentGoodsType, 0);
}

// A site whose categories and goods were all deleted stores the spare alone;
// it loads as the spare alone, never as an entry without a name.
TEST_F(SiteLoadTest, ListTablesOfTheSpareAloneStayWithoutEntries)
{
    // Points at the global tables themselves, so the second loop sees what the load put there.
    const struct {
        const char* name;
        int fields;
        Table* table;
    } lists[] = {{"GoodsArea", 132, &GoodsArea}, {"AllGoods", 11, &AllGoods}, {"GoodsType", 3, &GoodsType}};
    QString text = BuildTableText(siteRecord(372), "SiteInfo");
    for (const auto& l : lists)
        text += BuildTableText(MakeTable(1, l.fields), QString::fromLatin1(l.name));
    ASSERT_TRUE(LoadSiteTablesFromText(text));
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(*l.table, MakeTable(1, l.fields));
    }
    // The site text held "v201" and "v335" here; the blank spare replaces them, just as a named
    // category's values would.
    EXPECT_EQ(SiteInfo[WorkingVersion][201], "");
    EXPECT_EQ(SiteInfo[WorkingVersion][335], "");
}

TEST_F(SiteLoadTest, ShortAndLongShapesArePaddedOrKept)
{
    const struct {
        const char* what;
        int siteFields;
    } sites[] = {{"short", 300}, {"340 fields", 340}, {"long", 400}};
    for (const auto& s : sites) {
        SCOPED_TRACE(s.what);
        // All three widths run within one test, so the fixture's reset does not come between them.
        ResetSiteModel();
        const Table hot = filledTable("h", 3, 4);          // three records
        const Table shops = filledTable("s", 2, 7);        // two records of seven fields
        const Table mode = filledTable("m", 1, 60);        // under 101 fields
        const Table areas = filledTable("a", 2, 101);      // 101 fields
        const QString text = BuildTableText(siteRecord(s.siteFields), "SiteInfo") + BuildTableText(hot, "HotInfo") +
                             BuildTableText(shops, "ShopInfo") + BuildTableText(mode, "GoodsAreaMode") +
                             BuildTableText(areas, "GoodsArea");
        ASSERT_TRUE(LoadSiteTablesFromText(text));
        ASSERT_EQ(SiteInfo[0].size(), 372);
        // The last stored field that still fits: 299, 339 and, for the record of 400 cut to 372,
        // 371.
        const int last = std::min(s.siteFields, 372) - 1;
        EXPECT_EQ(SiteInfo[2][last], QStringLiteral("v%1").arg(last));
        // Only the two narrower records are padded. In both, the publish state lies beyond the
        // stored fields and so reads as empty.
        if (s.siteFields < 372) {
            EXPECT_EQ(SiteInfo[0][s.siteFields], "");
            EXPECT_EQ(SiteInfo[1][kPublishStateField], s.siteFields > 340 ? "v340" : "");
        }
        // The record count is filled up to 16, but the four stored fields are kept, and the added
        // records are four wide as well.
        ASSERT_EQ(HotInfo.size(), 16);
        EXPECT_EQ(HotInfo[2][3], "h2.3");
        EXPECT_EQ(HotInfo[15], QStringList(4, QString()));
        // Shops grow both ways, from two records of seven fields to five of eleven, with the
        // stored cells left in place.
        ASSERT_EQ(ShopInfo.size(), 5);
        EXPECT_EQ(ShopInfo[1].size(), 11);
        EXPECT_EQ(ShopInfo[1][6], "s1.6");
        ASSERT_EQ(GoodsAreaMode.size(), 2);
        EXPECT_EQ(GoodsAreaMode[0].size(), 101);
        EXPECT_EQ(GoodsArea[0].size(), 132);
        // The "#" is added by position alone; the text behind it need not be a colour.
        EXPECT_EQ(GoodsArea[0][100], "#a0.100");
        EXPECT_EQ(SiteInfo[0][335], "#a0.100");
        // Readers past the end of a short table or record give "".
        EXPECT_EQ(SiteValue(GoodsArea, 7, 1), "");
        EXPECT_EQ(SiteValue(GoodsArea, 0, 500), "");
        EXPECT_EQ(SiteValue(GoodsArea, -1, 0), "");
    }
}

TEST_F(SiteLoadTest, WithoutSiteInfoNothingChanges)
{
    ASSERT_TRUE(LoadSiteTablesFromText(BuildTableText(siteRecord(372), "SiteInfo")));
    // A value that no stored text holds, so a load that touched the table would show.
    SiteInfo[0][7] = "kept";
    CurrentGoodsType = 1;
    const Table before = SiteInfo;
    // The text has a valid GoodsType, but without SiteInfo it is refused as a whole: the
    // categories stay blank and the current one stays 1.
    EXPECT_FALSE(LoadSiteTablesFromText(BuildTableText(filledTable("t", 2, 3), "GoodsType")));
    EXPECT_FALSE(LoadSiteTablesFromText(QString()));
    EXPECT_EQ(SiteInfo, before);
    EXPECT_EQ(GoodsType, MakeTable(2, 3));
    EXPECT_EQ(CurrentGoodsType, 1);
}

TEST_F(SiteLoadTest, SiteDatIsReadFromTheMembersFolder)
{
    UserDataPath = dataPath("UserData/demo");
    EXPECT_FALSE(LoadSiteTables());  // no file yet
    // The file holds the record text encoded with DataKey, so this also covers the decoding that
    // LoadSiteTables does before it parses.
    writeFileBytes(SiteDataPath(), EncodeText(BuildTableText(siteRecord(372), "SiteInfo"), DataKey));
    ASSERT_TRUE(LoadSiteTables());
    EXPECT_EQ(SiteInfo[0][9], "v9");
}

}  // namespace
