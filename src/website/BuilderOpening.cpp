#include "website/BuilderOpening.h"

#include "store/MemberContext.h"

QStringList BuilderCategoryNames()
{
    QStringList names;
    for (qsizetype i = 0; i < GoodsType.size(); ++i)
        if (const QString name = SiteValue(GoodsType, i, 0); !name.isEmpty())
            names << name;
    return names;
}

BuilderOpening ReadBuilderOpening()
{
    BuilderOpening o;
    o.title = QStringLiteral("Velmora【网店官网自助创建】 版本:") + AppVersion + QStringLiteral("        欢迎 ") + CurrentUser +
              QStringLiteral(" 使用！");
    o.categories = BuilderCategoryNames();
    for (int n = 0; n < kSiteAreas; ++n)
        o.areas[size_t(n)] = AreaAtLoad(n, SiteField(WorkingVersion, 10 * n + 5));
    o.goodsSection = !o.categories.isEmpty();
    o.subDomain = LoginField(12);
    o.templateTip = !o.subDomain.isEmpty();
    return o;
}
