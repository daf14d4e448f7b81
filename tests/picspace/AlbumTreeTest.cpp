// The album tree built from album lists, without a window: groups, keys,
// texts, placeholders, the folders to make, and names that are odd or unsafe.
#include <gtest/gtest.h>

#include "picspace/AlbumTree.h"

namespace {

Table albums(const QStringList& names)
{
    Table t;
    for (const QString& n : names)
        t.append({n, "d1", "0", "0", "", "", "2011-01-01 00:00:00"});
    return t;
}

// "parent/key=text" for every album node and placeholder, "key=text" for roots.
QStringList shape(const AlbumTreePlan& plan)
{
    QStringList out;
    for (const AlbumTreeNode& n : plan.nodes)
        out << (n.root ? n.key + "=" + n.text : n.parentKey + "/" + n.key + "=" + n.text);
    return out;
}

const QStringList kRoots = {"wwwGoodsBoot=商品图片", "dadIvIrBoot=网店官网图片", "wwwShopBoot=网店装修图片",
                            "wwwMyBoot=我创建的相册"};
const QStringList kPlaceholders = {"wwwMyBoot/My=(无)", "wwwShopBoot/Shop=(无)", "dadIvIrBoot/DoDu=(无)",
                                   "wwwGoodsBoot/Goods=(无)"};

TEST(AlbumTreeTest, EmptyListsGiveFourRootsEachWithItsPlaceholderAndNoFolder)
{
    for (const Table& t : {Table{}, NullTable(), Table{QStringList{}}}) {
        const AlbumTreePlan plan = BuildAlbumTree(t);
        EXPECT_EQ(shape(plan), kRoots + kPlaceholders);
        EXPECT_TRUE(plan.folders.isEmpty());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(plan.nodes.at(i).root);
    }
}

TEST(AlbumTreeTest, AlbumsFallIntoTheirGroupsInListOrder)
{
    struct Case {
        QStringList names;
        QStringList nodes;  // after the four roots
    };
    const Case cases[] = {
        {{"wwwShopAbc", "wwwshop"},
         {"wwwShopBoot/wwwshopabc=Abc", "wwwShopBoot/wwwshop=网店装修素材", "wwwMyBoot/My=(无)",
          "dadIvIrBoot/DoDu=(无)", "wwwGoodsBoot/Goods=(无)"}},
        {{"WWWGoods2011", "wwwgoods"},
         {"wwwGoodsBoot/wwwgoods2011=2011", "wwwGoodsBoot/wwwgoods=商品图片", "wwwMyBoot/My=(无)",
          "wwwShopBoot/Shop=(无)", "dadIvIrBoot/DoDu=(无)"}},
        // Member albums are keyed by their row, whatever the rows before hold.
        {{"wwwtest", "wwwshop", "wwwx", "我的相册"},
         {"wwwShopBoot/wwwshop=网店装修素材", "wwwMyBoot/My3=我的相册", "dadIvIrBoot/DoDu=(无)",
          "wwwGoodsBoot/Goods=(无)"}},
        // Website albums reach their group, keyed by the lower-cased name.
        {{"dadivir", "DadIvir网店官网六图滚动"},
         {"dadIvIrBoot/dadivir=网店官网素材", "dadIvIrBoot/dadivir网店官网六图滚动=网店官网六图滚动",
          "wwwMyBoot/My=(无)", "wwwShopBoot/Shop=(无)", "wwwGoodsBoot/Goods=(无)"}},
        // Independent sites: one root after the member root, no placeholder,
        // and the website group then stays empty without one either.
        {{"wwwsiteA", "wwwSite"},
         {"wwwSiteBoot=独立网站图片", "wwwSiteBoot/wwwsitea=A", "wwwSiteBoot/wwwsite=网站素材", "wwwMyBoot/My=(无)",
          "wwwShopBoot/Shop=(无)", "wwwGoodsBoot/Goods=(无)"}},
        // A member album named like a placeholder is shown as one.
        {{"(无)"}, {"wwwMyBoot/My0=(无)", "wwwShopBoot/Shop=(无)", "dadIvIrBoot/DoDu=(无)", "wwwGoodsBoot/Goods=(无)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString());
        EXPECT_EQ(shape(BuildAlbumTree(albums(c.names))), kRoots + c.nodes);
    }
}

TEST(AlbumTreeTest, EveryAlbumWithASafeNameGetsAFolderEvenWithoutNode)
{
    const AlbumTreePlan plan = BuildAlbumTree(albums({"wwwtest", "我的相册", "a/b", "..", "F01", "wwwshop"}));
    EXPECT_EQ(plan.folders, (QStringList{"wwwtest", "我的相册", "wwwshop"}));
}

TEST(AlbumTreeTest, UnsafeAndCollidingNamesStillLeaveTheRestOfTheTree)
{
    const AlbumTreePlan plan = BuildAlbumTree(albums({"wwwShop/..", "wwwshopX", "WWWSHOPX", "我的/相册", "wwwgoods"}));
    const QStringList nodes = {"wwwShopBoot/wwwshop/..=/..", "wwwShopBoot/wwwshopx=X", "wwwMyBoot/My3=我的/相册",
                               "wwwGoodsBoot/wwwgoods=商品图片", "dadIvIrBoot/DoDu=(无)"};
    EXPECT_EQ(shape(plan), kRoots + nodes);
    // Neither unsafe name becomes a folder; the colliding pair gives one.
    EXPECT_EQ(plan.folders, (QStringList{"wwwshopX", "wwwgoods"}));
}

TEST(AlbumTreeTest, NodesOpenTheAlbumTheServiceKnows)
{
    struct Case {
        const char* key;
        const char* text;
        const char* album;
    };
    const Case cases[] = {
        {"wwwshopabc", "Abc", "wwwshopabc"},
        {"wwwshop", "网店装修素材", "wwwshop"},
        {"dadivir网店官网六图滚动", "网店官网六图滚动", "dadivir网店官网六图滚动"},
        {"My3", "我的相册", "我的相册"},
        {"My0", "(无)", ""},
        {"Shop", "(无)", ""},
        {"wwwMyBoot", "我创建的相册", ""},
        {"dadIvIrBoot", "网店官网图片", ""},
        {"wwwSiteBoot", "独立网站图片", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlbumOfNode(c.key, c.text), QString::fromUtf8(c.album)) << c.key;
}

}  // namespace
