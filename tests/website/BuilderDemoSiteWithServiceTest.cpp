// The stand-in's demo category carries the title the builder gives a new
// category, so the demo's goods section shows its name as every other does.
#include <gtest/gtest.h>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "website/GoodsCategories.h"

namespace {

using BuilderDemoSiteTest = DemoServiceTest;

TEST_F(BuilderDemoSiteTest, TheDemoCategoryHasTheTitleOfANewCategory)
{
    ASSERT_TRUE(DownloadSite());
    ASSERT_EQ(GoodsCategoryCount(), 1);
    const QString name = GoodsType[0][0];
    const QStringList expected = {CategoryTitleHtml(name), name, CategoryTitleStyle()};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(16 + k);
        EXPECT_EQ(GoodsArea[0][16 + k], expected[k]);
        EXPECT_EQ(SiteField(WorkingVersion, 216 + k), expected[k]);
    }
}

}  // namespace
