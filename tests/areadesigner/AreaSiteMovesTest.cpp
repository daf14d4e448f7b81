// Which site fields an applied area moves, what a refusal puts back, the goods
// category's mirror and the flags an accepted publish leaves.
#include <gtest/gtest.h>

#include "areadesigner/AreaSiteMoves.h"
#include "site/SiteModel.h"

namespace {

// Gives every version and field pair its own marker, for example stored(1, 201) is "v1_201", so a
// value that lands in the wrong field or is copied between versions shows up in the comparison.
QString stored(int version, int field) { return QStringLiteral("v%1_%2").arg(version).arg(field); }

class AreaSiteMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSiteModel();
        for (int v = 0; v < kSiteVersions; ++v)
            for (int f = 0; f < kSiteFields; ++f)
                SetSiteField(v, f, stored(v, f));
    }
    void TearDown() override { ResetSiteModel(); }

    // Items 0 to 12 as an apply leaves them: item i is "item<i>".
    static QStringList params(int area)
    {
        // Thirteen items, since the expectations below reach item11. Item 0 is overwritten with
        // the area number, so "item0" does not occur in the list.
        QStringList p;
        for (int i = 0; i <= 12; ++i)
            p << QStringLiteral("item%1").arg(i);
        p[0] = QString::number(area);
        return p;
    }
};

TEST_F(AreaSiteMovesTest, FlagsDecideWhichPictureFieldsMove)
{
    // The two texts in the inputs decide fields b and b + 1 separately: "0" keeps the stored
    // value, "2" empties it, "3" takes the item. Where a field does move, field b + k receives
    // item k + 3, so b gets item3 and b + 8 gets item11.
    const struct {
        const char* name;
        int area;
        AreaMoveInputs in;
        // Expected field b + k of versions 0 and 1 for k = 0..8: "" empty,
        // "keep" the stored value, else the item.
        const char* expected[9];
    } cases[] = {
        {"nothing new", 0, {"0", "0", true, false},
         {"keep", "keep", "item5", "item6", "item7", "item8", "item9", "item10", "item11"}},
        {"both removed", 3, {"2", "2", true, false},
         {"", "", "item5", "item6", "item7", "item8", "item9", "item10", "item11"}},
        {"both from the material library", 3, {"3", "3", true, false},
         {"item3", "item4", "item5", "item6", "item7", "item8", "item9", "item10", "item11"}},
        {"foreground upload failed", 0, {"0", "1", true, true},
         {"keep", "keep", "keep", "keep", "keep", "item8", "item9", "item10", "item11"}},
        {"area 15 moves the background alone", 15, {"3", "3", false, false},
         {"item3", "keep", "keep", "keep", "keep", "keep", "keep", "keep", "keep"}},
    };
    for (const auto& c : cases) {
        // All cases run inside one test, so the model is filled again here. Otherwise a "keep"
        // could meet an item moved by the case before.
        SetUp();
        MoveAreaFields(c.area, params(c.area), c.in);
        const int b = GetAreaFieldBase(c.area);
        for (int k = 0; k <= 8; ++k)
            for (int v : {0, 1}) {
                const QString e = QString::fromUtf8(c.expected[k]);
                EXPECT_EQ(SiteField(v, b + k), e == "keep" ? stored(v, b + k) : e)
                    << c.name << " field b+" << k << " version " << v;
            }
        // The move stops at versions 0 and 1 and at field b + 8. Version 2 and the next field, b +
        // 9, must still hold their markers.
        EXPECT_EQ(SiteField(2, b + 5), stored(2, b + 5)) << c.name;
        EXPECT_EQ(SiteField(0, b + 9), stored(0, b + 9)) << c.name;
    }
}

TEST_F(AreaSiteMovesTest, ARefusalPutsBackTheKeptFieldsButNotTheLinks)
{
    const int b = GetAreaFieldBase(4);
    // The copy has to be taken before the move, because the move overwrites the fields it is meant
    // to restore.
    const QStringList kept = KeepAreaFields(4);
    MoveAreaFields(4, params(4), {"3", "3", true, false});
    PutAreaFieldsBack(4, kept);
    // Both versions get version 1's old values back, so version 0 ends up with "v1_..." and not
    // with its own earlier "v0_..." text.
    for (int k = 0; k <= 7; ++k)
        for (int v : {0, 1})
            EXPECT_EQ(SiteField(v, b + k), stored(1, b + k)) << k << " " << v;
    EXPECT_EQ(SiteField(0, b + 8), "item11");
    EXPECT_EQ(SiteField(1, b + 8), "item11");
}

TEST_F(AreaSiteMovesTest, GoodsRecordMirrorsVersionOneOfTheCurrentCategory)
{
    // Selects the middle of the three records, so that a write to either neighbour is caught by
    // the last two checks.
    CurrentGoodsType = 1;
    GoodsArea = {QStringList(101, "cat0"), QStringList(101, "cat1"), QStringList(101, "spare")};
    MoveAreaFields(22, params(22), {"0", "0", true, false});
    MirrorGoodsArea();
    // A record's index is the site field less 200 for these fields, so field 201 goes to index 1
    // and 270 to index 70. Index 100 breaks the pattern and is filled from field 335.
    EXPECT_EQ(GoodsArea[1][1], stored(1, 201));
    EXPECT_EQ(GoodsArea[1][70], stored(1, 270));
    EXPECT_EQ(GoodsArea[1][100], stored(1, 335));
    // The mirror runs after the move and so picks up the new value: field b + 6 holds item 6 + 3,
    // which is item9.
    EXPECT_EQ(GoodsArea[1][GetAreaFieldBase(22) + 6 - 200], "item9");
    EXPECT_EQ(GoodsArea[1][0], "cat1");
    EXPECT_EQ(GoodsArea[0][1], "cat0");
    EXPECT_EQ(GoodsArea[2][1], "spare");
}

TEST(AreaSiteFlags, OnlyAPictureStillWaitingStaysMarked)
{
    // Only "1" survives an accepted publish. Every other flag tried, the empty one included, comes
    // back as "0".
    const struct { const char* flag; const char* after; } cases[] = {
        {"1", "1"}, {"0", "0"}, {"2", "0"}, {"3", "0"}, {"", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FlagAfterAcceptedPublish(c.flag), c.after) << c.flag;
}

}  // namespace
