/*
 * Fills a BuilderOpening from the login, the working version and the category list. Two flags are
 * derived from values read just before them: goodsSection from categories and templateTip from
 * subDomain, so that order must hold.
 */
#include "website/BuilderOpening.h"

#include "store/MemberContext.h"
#include "website/GoodsCategories.h"

QStringList BuilderCategoryNames() { return ListCategoriesKeeping(std::nullopt).names; }

BuilderOpening ReadBuilderOpening()
{
    BuilderOpening o;
    o.title = QStringLiteral("Velmora【网店官网自助创建】 版本:") + AppVersion + QStringLiteral("        欢迎 ") + CurrentUser +
              QStringLiteral(" 使用！");
    o.categories = BuilderCategoryNames();
    for (int n = 0; n < kSiteAreas; ++n)
        o.areas[size_t(n)] = AreaAtLoad(n, AreaCode(WorkingVersion, n));
    o.goodsSection = !o.categories.isEmpty();
    o.namesProblem = CategoryNamesProblem();
    o.subDomain = LoginField(12);
    o.templateTip = !o.subDomain.isEmpty();
    return o;
}
