// The stand-in's demo site as a new member first downloads it: its pages hold
// what its tables hold, exactly as the content dialogs would write them, so
// the canvas and the first publish show the demo's branch shop, recommended
// goods and category goods without any dialog applied first.
#include <gtest/gtest.h>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "site/GoodsCategories.h"
#include "site/HomePage.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "platform/text/CodePage.h"
#include "sitecontent/BranchPanel.h"
#include "sitecontent/GoodsHtml.h"

namespace {

class DemoSiteTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ASSERT_TRUE(DownloadSite());
    }

    // A goods record as the goods dialogs show it in one slot.
    static GoodsFragments fragmentsOf(const QStringList& r)
    {
        GoodsSlotTexts s;
        s.name = r.value(0);
        s.picture = r.value(1);
        s.price = r.value(2);
        s.linkChoice = r.value(3).toInt();
        s.linkChoiceText = GoodsLinkChoices().value(s.linkChoice);
        s.taobao = r.value(4);
        s.paipai = r.value(5);
        s.youa = r.value(6);
        return MakeGoodsFragments(s);
    }
};

TEST_F(DemoSiteTest, ThePagesHoldWhatTheDialogsShow)
{
    // The branch shops.
    QList<BranchTexts> branches;
    for (int i = 0; i < 4; ++i) {
        const QStringList r = ShopInfo.value(i);
        BranchTexts b;
        b.banner = r.value(1);
        b.name = r.value(0);
        b.link = r.value(2);
        b.kind = r.value(4);
        b.contact = r.value(5);
        b.code = r.value(6);
        branches << b;
    }
    ASSERT_FALSE(branches.first().name.isEmpty());
    EXPECT_EQ(SiteField(WorkingVersion, 86), BranchPanelHtml(branches));

    // The recommended goods.
    QList<GoodsFragments> recommended;
    for (int i = 0; i < 5; ++i)
        recommended << fragmentsOf(GoodsInfo.value(i));
    ASSERT_FALSE(GoodsInfo.value(0).value(0).isEmpty());
    EXPECT_EQ(SiteField(WorkingVersion, 186), RecommendedGoodsHtml(recommended));

    // The one category: its menu and its goods, in the category's record and
    // in the site's copy of the current category.
    ASSERT_EQ(GoodsType.size(), 2);
    const QString category = GoodsType[0][0];
    ASSERT_EQ(GoodsArea.size(), 2);
    QList<MenuRow> menu;
    for (int j = 0; j < kMenuRows; ++j)
        menu << MenuRow{GoodsArea[0].value(kMenuFirstField + 2 * j), GoodsArea[0].value(kMenuFirstField + 2 * j + 1)};
    ASSERT_EQ(menu.first().name, category);
    EXPECT_EQ(GoodsArea[0][kMenuHtmlField], CategoryMenuHtml(menu));
    EXPECT_EQ(SiteField(WorkingVersion, kMenuSiteField), GoodsArea[0][kMenuHtmlField]);

    QList<GoodsFragments> goods;
    for (qsizetype r = 0; r + 1 < AllGoods.size(); ++r)
        if (AllGoods[r].value(7) == category)
            goods << fragmentsOf(AllGoods[r]);
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(GoodsArea[0][66], GoodsListHtml(goods, MoreGoodsButton(QString())));
    EXPECT_EQ(SiteField(WorkingVersion, 266), GoodsArea[0][66]);

    // A new category starts empty: the defaults carry no goods of the demo's.
    for (int k : {16, 56, 66})
        EXPECT_EQ(GoodsAreaMode[0][k], QString()) << k;
}

TEST_F(DemoSiteTest, TheFirstPublishShowsTheDemosShopsAndGoods)
{
    ASSERT_EQ(UpdateWebsite(), "OK_0001");
    const QString page = localservice::ReadStoredSite(service->state(), localservice::kDemoMember).page;
    for (const QString& shown : {GoodsInfo[0][0], GoodsInfo[1][0], ShopInfo[0][0], GoodsType[0][0]}) {
        SCOPED_TRACE(shown.toStdString());
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(page.contains(shown));
    }
    // Each goods of the category in the category's list as well as in the
    // recommended row.
    EXPECT_EQ(page.count(AllGoods[0][0]), 2);

    // The canvas's pages too.
    RebuildAreaPages();
    EXPECT_TRUE(readFileBytes(SitePagePath(QStringLiteral("8"))).contains(CodePage::encode(ShopInfo[0][0])));
    EXPECT_TRUE(readFileBytes(SitePagePath(QStringLiteral("18"))).contains(CodePage::encode(GoodsInfo[0][0])));
    EXPECT_TRUE(readFileBytes(SitePagePath(QStringLiteral("26"))).contains(CodePage::encode(AllGoods[1][0])));
}

}  // namespace
