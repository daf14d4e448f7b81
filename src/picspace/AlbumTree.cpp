/*
 * Sorts album names into groups by prefix and turns a clicked node back into an album name.
 * BuildAlbumTree adds the fixed roots first, then one pass over the list adds the albums and
 * collects folders, and groups left without a node get a placeholder last. AlbumOfNode relies on
 * the keys chosen there: system albums carry their lower-case name as key, the member's own carry
 * a row number and are known by their text.
 */
#include "picspace/AlbumTree.h"

#include <QSet>

#include "store/PictureSpace.h"

namespace {

struct SystemGroup {
    const char* prefix;  // lower case
    const char* rootKey;
    const char* ownText;  // the text of the album named exactly the prefix
};

// Tested in this order. The website prefix does not begin with "www", so it is
// tested before the member test below; otherwise no website album could ever
// reach its group.
const SystemGroup kShop{"wwwshop", "wwwShopBoot", "网店装修素材"};
const SystemGroup kWebsite{"dadivir", "dadIvIrBoot", "网店官网素材"};
const SystemGroup kSite{"wwwsite", "wwwSiteBoot", "网站素材"};
const SystemGroup kGoods{"wwwgoods", "wwwGoodsBoot", "商品图片"};

QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

AlbumTreePlan BuildAlbumTree(const Table& albums)
{
    AlbumTreePlan plan;
    QSet<QString> keys;
    // Parents have to be added before their children, since the nodes are replayed in this order.
    // The result tells whether the key was new, and the counters rise only then.
    auto add = [&](const QString& parent, const QString& key, const QString& text, bool root = false) {
        if (keys.contains(key))
            return false;
        keys.insert(key);
        plan.nodes.append({parent, key, text, root});
        return true;
    };
    add({}, QStringLiteral("wwwGoodsBoot"), QStringLiteral("商品图片"), true);
    add({}, QStringLiteral("dadIvIrBoot"), QStringLiteral("网店官网图片"), true);
    add({}, QStringLiteral("wwwShopBoot"), QStringLiteral("网店装修图片"), true);
    add({}, QStringLiteral("wwwMyBoot"), QStringLiteral("我创建的相册"), true);

    int member = 0, shop = 0, website = 0, goods = 0;
    // The tests run in this order so that first() is not called on an empty table or row.
    const bool any = !albums.isEmpty() && !albums.first().isEmpty() && albums.first().first() != QLatin1String("null");
    for (int row = 0; any && row < albums.size(); ++row) {
        const QString name = albums.at(row).value(0);
        const QString lower = name.toLower();
        auto system = [&](const SystemGroup& g, int& counter) {
            const QString prefix = QString::fromLatin1(g.prefix);
            // "wwwShopSpring" shows as "Spring"; a name that is just the prefix would leave no
            // text, so it takes the group's own.
            const QString text = lower == prefix ? u8(g.ownText) : name.mid(prefix.size());
            if (add(QString::fromLatin1(g.rootKey), lower, text))
                ++counter;
        };
        if (lower.startsWith(QLatin1String(kWebsite.prefix))) {
            system(kWebsite, website);
        } else if (!lower.startsWith(QLatin1String("www"))) {
            // The row number keeps keys apart, such as "My3" and "My5", so two albums of the same
            // name both get a node.
            if (add(QStringLiteral("wwwMyBoot"), QStringLiteral("My") + QString::number(row), name))
                ++member;
        } else if (lower.startsWith(QLatin1String(kShop.prefix))) {
            system(kShop, shop);
        } else if (lower.startsWith(QLatin1String(kSite.prefix))) {
            // This root appears only once such an album turns up, after the fixed ones; for later
            // albums the repeated key makes the call do nothing.
            add({}, QStringLiteral("wwwSiteBoot"), QStringLiteral("独立网站图片"), true);
            system(kSite, website);
        } else if (lower.startsWith(QLatin1String(kGoods.prefix))) {
            system(kGoods, goods);
        }
        // Compared without case, so "Cats" and "cats" ask for one folder.
        if (IsSafeCacheName(name) && !plan.folders.contains(name, Qt::CaseInsensitive))
            plan.folders << name;
    }
    if (member == 0)
        add(QStringLiteral("wwwMyBoot"), QStringLiteral("My"), kPlaceholderText);
    if (shop == 0)
        add(QStringLiteral("wwwShopBoot"), QStringLiteral("Shop"), kPlaceholderText);
    if (website == 0)
        add(QStringLiteral("dadIvIrBoot"), QStringLiteral("DoDu"), kPlaceholderText);
    if (goods == 0)
        add(QStringLiteral("wwwGoodsBoot"), QStringLiteral("Goods"), kPlaceholderText);
    return plan;
}

QString AlbumOfNode(const QString& key, const QString& text)
{
    // Roots go first: "wwwGoodsBoot" begins with "www" and would otherwise be returned as an
    // album.
    if (kAlbumRootKeys.contains(key) || text == kPlaceholderText)
        return {};
    // Seven characters is the length of "dadivir".
    const QString lower = key.left(7).toLower();
    if (key.left(3).toLower() == QLatin1String("www") || lower == QLatin1String("dadivir"))
        return key;
    return text;
}
