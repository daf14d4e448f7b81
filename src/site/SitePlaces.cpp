/*
 * Turns a table name, a record and a field into the phrase a member reads. SiteValuePlace picks
 * the branch by table name, and the helpers put an owner (area, shop, category) in front of what
 * the field holds. Names of goods categories are read from the tables at the time of the call, so
 * the phrase fits the value only while the tables still hold it. Numbers without a wording of
 * their own get a spare-item phrase instead of an error. Record and field must not be negative,
 * since some index the word lists directly.
 */
#include "site/SitePlaces.h"

#include <QStringList>

#include <cstring>
#include <iterator>

#include "site/SiteModel.h"

namespace {

// A name as it appears in the place, kept short: the value named may be the
// largest of the site.
QString shortName(const QString& name)
{
    constexpr qsizetype kShown = 12;
    // A name of exactly 12 UTF-16 units stays whole; from 13 on, the first 12 and an ellipsis are
    // shown.
    return QStringLiteral("“") + (name.size() > kShown ? name.left(kShown) + QStringLiteral("…") : name) +
           QStringLiteral("”");
}

// What field b + k of an area holds, b its first field.
QString areaFieldWhat(int area, int k)
{
    // k runs from 0 to 9. Field 66, for example, arrives as area 6 with k 5 and gives the
    // hot-attention wording.
    if (k == 5) {
        // These areas show a panel that their dialog builds.
        switch (area) {
        case 6: return QStringLiteral("热点关注内容");
        case 8: return QStringLiteral("分店内容");
        case 18: return QStringLiteral("推荐商品内容");
        case 25: return QStringLiteral("商品分类菜单");
        case 26: return QStringLiteral("商品列表");
        default: return QStringLiteral("文字");
        }
    }
    // Entry 5 is not reached, as k 5 has returned above; it keeps the entries after it at their
    // own index.
    static const char* const kWhat[10] = {"背景图片地址", "前景图片地址", "前景宽度", "前景高度", "显示设置",
                                          "文字",         "文字",         "文字样式", "链接",     "备用项"};
    return QString::fromUtf8(kWhat[k]);
}

// SiteInfo field f: an area's field, or one of the site's own.
QString siteFieldPlace(qsizetype f)
{
    // An area's first field is 10n + 1, hence the 1 taken off before dividing: field 206 gives
    // 205, so area 20 and k 5, and field 330 still belongs to area 32 with k 9.
    if (f >= 1 && f <= 330) {
        const int area = int((f - 1) / 10);
        return QString::number(area) + QStringLiteral("区的") + areaFieldWhat(area, int((f - 1) % 10));
    }
    switch (f) {
    case 331: return QStringLiteral("网站首页背景色");
    case 333: return QStringLiteral("分店围框颜色");
    case 334: return QStringLiteral("8~15区围框颜色");
    case 335: return QStringLiteral("商品围框颜色");
    case 336: return QStringLiteral("网站的域名");
    case 337: return QStringLiteral("网站的备案号");
    case 340: return QStringLiteral("网站的发布状态");
    case 341: return QStringLiteral("背景音乐的地址");
    case 342: return QStringLiteral("背景音乐的开关");
    case 343: return QStringLiteral("背景音乐的播放器");
    case 344: return QStringLiteral("歌词的显示");
    case 345: return QStringLiteral("歌词的样式");
    case 346: return QStringLiteral("歌词");
    // Takes field 0, the gaps 332, 338 and 339, and whatever lies above 346; the number is kept in
    // the text so that the field can be told from its neighbours.
    default: return QStringLiteral("网站的备用项（第 %1 项）").arg(f);
    }
}

// What field f of a goods record holds (recommended goods and goods alike).
QString goodsFieldWhat(qsizetype f)
{
    static const char* const kWhat[] = {"名称",         "图片地址",     "价格",        "图片链接设置",
                                        "淘宝购买链接", "拍拍购买链接", "有啊购买链接"};
    if (f >= 0 && f < qsizetype(std::size(kWhat)))
        return QString::fromUtf8(kWhat[f]);
    return f == 7 ? QStringLiteral("商品分类") : QStringLiteral("备用项");
}

// A goods category's record of GoodsArea or GoodsAreaMode: the category's
// copy of areas 20 to 26, its frame colour and menu.
QString goodsAreaFieldPlace(const QString& owner, qsizetype f)
{
    // Fields 1 to 70 stand for SiteInfo 201 to 270, so adding 200 lets the area wording serve here
    // too: field 6 becomes 206, the text of area 20.
    if (f >= 1 && f <= 70)
        return owner + QStringLiteral("中") + siteFieldPlace(200 + f);
    if (f == 100)
        return owner + QStringLiteral("的商品围框颜色");
    // Menu items lie in pairs, text then link: 101 and 102 are item 1, 103 is the text of item 2,
    // and 130 is the link of item 15.
    if (f >= 101 && f <= 130)
        return owner + QStringLiteral("的菜单第 %1 项的").arg((f - 101) / 2 + 1) +
               ((f - 101) % 2 == 0 ? QStringLiteral("文字") : QStringLiteral("链接"));
    return owner + QStringLiteral("的备用项");
}

QString categoryOwner(const QString& name, qsizetype record)
{
    // Without a name the category is told by its position, counted from 1.
    return name.isEmpty() ? QStringLiteral("第 %1 个商品分类").arg(record + 1)
                          : QStringLiteral("商品分类") + shortName(name);
}

}  // namespace

QString SiteValuePlace(const char* table, qsizetype record, qsizetype field)
{
    // Compares the characters, not the pointers, so the name may come from any buffer; it must be
    // a terminated string.
    const auto is = [table](const char* name) { return std::strcmp(table, name) == 0; };
    if (is("SiteInfo"))
        return siteFieldPlace(field);
    if (is("HotInfo")) {
        // Record 0 holds the panel's title. The records after it are the entries, so their number
        // is the record itself, with no 1 added.
        if (record == 0)
            return field == 0 ? QStringLiteral("热点关注的标题") : QStringLiteral("热点关注的备用项");
        static const char* const kWhat[] = {"图片地址", "链接网址", "提示文字"};
        return QStringLiteral("热点关注“关注 %1”的").arg(record) +
               (field < 3 ? QString::fromUtf8(kWhat[field]) : QStringLiteral("备用项"));
    }
    if (is("ShopInfo")) {
        static const char* const kShops[] = {"一分店", "二分店", "三分店", "四分店"};
        static const char* const kWhat[] = {"店名",         "横幅图片地址", "店铺地址",    "开店设置",
                                            "即时通讯类型", "即时通讯名称", "即时通讯代码"};
        // Must come before kShops is indexed, which has four entries.
        if (record >= 4)
            return QStringLiteral("分店的备用记录");
        return QString::fromUtf8(kShops[record]) + QStringLiteral("的") +
               (field < 7 ? QString::fromUtf8(kWhat[field]) : QStringLiteral("备用项"));
    }
    if (is("GoodsInfo")) {
        static const char* const kGoods[] = {"推荐商品一", "推荐商品二", "推荐商品三", "推荐商品四", "推荐商品五"};
        // The same guard for the five entries of kGoods.
        if (record >= 5)
            return QStringLiteral("推荐商品的备用记录");
        return QString::fromUtf8(kGoods[record]) + QStringLiteral("的") + goodsFieldWhat(field);
    }
    if (is("AllGoods")) {
        // The goods dialog shows a category's goods numbered from 1.
        const QString category = SiteValue(AllGoods, record, 7);
        qsizetype number = 1;
        // Counts the earlier records of the same category: when records 0, 2 and 5 share one,
        // record 5 is shown as number 3.
        for (qsizetype r = 0; r < record; ++r)
            number += SiteValue(AllGoods, r, 7) == category;
        return QStringLiteral("商品分类") + shortName(category) + QStringLiteral("中“商品 %1”的").arg(number) +
               goodsFieldWhat(field);
    }
    if (is("GoodsType"))
        return categoryOwner(SiteValue(GoodsType, record, 0), record) +
               (field == 0 ? QStringLiteral("的名称") : QStringLiteral("的备用项"));
    if (is("GoodsArea")) {
        const QString owner = categoryOwner(SiteValue(GoodsArea, record, 0), record);
        // Field 0 is answered here because goodsAreaFieldPlace would call it a spare item.
        return field == 0 ? owner + QStringLiteral("的名称") : goodsAreaFieldPlace(owner, field);
    }
    if (is("GoodsAreaMode"))
        return goodsAreaFieldPlace(QStringLiteral("商品区的默认设置"), field);
    // A name that matches no table is given back as it is.
    return QString::fromUtf8(table);
}
