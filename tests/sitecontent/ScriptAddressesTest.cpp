// Addresses of the branch shops, the goods and the music as the site's data
// holds them, written into the pages the content dialogs generate: one that
// would run script is written as no address, a web address as it was. A
// conforming HTML reader reads the pages.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include "PageAddresses.h"
#include "TestSupport.h"
#include "site/SiteModel.h"
#include "sitecontent/BranchPanel.h"
#include "sitecontent/GoodsHtml.h"
#include "sitecontent/MusicPreview.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// Builds the HTML of the branch panel, the goods lists and the music preview with a given address
// in one place at a time, and hands the builders to a shared check. Each builder is a function
// from an address to page text, so the check can feed it addresses of its own choosing. The
// ordinary web address goes along as the counterpart that has to come through unchanged, and its &
// shows whether escaping in the page is undone properly on reading.
const QString kWebAddress = QStringLiteral("http://ok.example.test/a?x=1&y=2");

class ContentScriptAddressTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        // The site's table and the member's globals are set anew for each test, and TearDown
        // resets the site model before the data root goes.
        SiteInfo = MakeTable(4, 372);
    }
    void TearDown() override
    {
        ResetSiteModel();
        DataRootTest::TearDown();
    }
};

// Only the picture has an address here; the market links stay unset, so a case fills in just the
// ones it is about.
GoodsSlotTexts goods(int choice)
{
    GoodsSlotTexts s;
    s.picture = QStringLiteral("http://pictures.example.test/g.jpg");
    s.name = QStringLiteral("红茶");
    s.price = QStringLiteral("12");
    s.linkChoice = choice;
    // The text is looked up from the same number as linkChoice, so the two cannot disagree.
    s.linkChoiceText = GoodsLinkChoices().value(choice);
    return s;
}

// Both pages the goods fragments go into.
QString goodsPages(const GoodsSlotTexts& s, const QString& more = QString())
{
    // The same fragments go into both pages, joined into one text, so a single case covers the
    // list and the recommended goods.
    const GoodsFragments f = MakeGoodsFragments(s);
    return GoodsListHtml({f}, MoreGoodsButton(more)) + QStringLiteral("\r") + RecommendedGoodsHtml({f});
}

// The address is item 9 and the player switch item 11, with item 10 at "0" so that music is not
// switched off. The flag lets one address be tried both in the visible player and as background
// sound.
QString musicPage(const QString& address, bool playerShown)
{
    QStringList items{QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                      QString(), QStringLiteral("0"), QStringLiteral("3000"), QStringLiteral("0"), QString(), address,
                      QStringLiteral("0"), playerShown ? QStringLiteral("1") : QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("歌词"), QString()};
    return MusicPreviewPageText(items, true);
}

TEST_F(ContentScriptAddressTest, ContentAddressesReachNoPageAsAScript)
{
    ExpectNoScriptAddresses(
        {
            {"branch banner",
             [](const QString& a) {
                 BranchTexts b;
                 b.banner = a;
                 b.name = QStringLiteral("一号店");
                 b.link = QStringLiteral("http://shop.example.test/");
                 return BranchPanelHtml({b});
             }},
            {"branch link under a banner",
             [](const QString& a) {
                 // The banner is a fixed web address, so the link is the only place where the
                 // tried address can turn up.
                 BranchTexts b;
                 b.banner = QStringLiteral("http://pictures.example.test/b.jpg");
                 b.link = a;
                 return BranchPanelHtml({b});
             }},
            {"branch link alone",
             [](const QString& a) {
                 // With no banner set, the link has only the shop's name to go with.
                 BranchTexts b;
                 b.name = QStringLiteral("一号店");
                 b.link = a;
                 return BranchPanelHtml({b});
             }},
            {"goods picture",
             [](const QString& a) {
                 GoodsSlotTexts s = goods(0);
                 s.picture = a;
                 s.taobao = QStringLiteral("http://t.example.test/1");
                 return goodsPages(s);
             }},
            {"goods chosen link",
             [](const QString& a) {
                 // Choice 1 is paired with the paipai address, and that is the only link filled
                 // in.
                 GoodsSlotTexts s = goods(1);
                 s.paipai = a;
                 return goodsPages(s);
             }},
            {"goods market links",
             [](const QString& a) {
                 // All three markets get the same address, so a single one written without the
                 // check is enough to fail the case.
                 GoodsSlotTexts s = goods(3);
                 s.taobao = a;
                 s.paipai = a;
                 s.youa = a;
                 return goodsPages(s);
             }},
            {"more goods link", [](const QString& a) { return goodsPages(goods(0), a); }},
            {"music player", [](const QString& a) { return musicPage(a, true); }},
            {"background sound", [](const QString& a) { return musicPage(a, false); }},
        },
        kWebAddress);
}

}  // namespace
