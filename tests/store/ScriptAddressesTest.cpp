// Addresses from the site's data in the pages the shared page builders write:
// the area text's link and the picture viewer's picture. One that would run
// script is written as none, a web address as it was; a conforming HTML
// reader reads the pages.
#include <gtest/gtest.h>

#include <functional>

#include "PageAddresses.h"
#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "store/Pages.h"
#include "store/ScriptLinks.h"
#include "store/TextLayer.h"

namespace {

const QString kWebAddress = QStringLiteral("http://ok.example.test/a?x=1&y=2");

using StoreScriptAddressTest = DataRootTest;

TEST(ScriptLinks, ScriptAddressesAsABrowserFollowsThem)
{
    for (const char* a : {"javascript:x", " JavaScript:x", "java\nscript:x", "jav&#x61;script:x", "vbscript:x",
                          "javascript&colon;x", "\x01javascript:x"})
        EXPECT_TRUE(IsScriptAddress(QString::fromUtf8(a))) << a;
    for (const char* a : {"http://a/javascript:x", "tencent://message/?uin=1", "", "javascript", "#javascript:x"})
        EXPECT_FALSE(IsScriptAddress(QString::fromUtf8(a))) << a;
}

TEST_F(StoreScriptAddressTest, TextLinksAndViewedPicturesAreNoScript)
{
    ExpectNoScriptAddresses(
        {
            {"area text link",
             [](const QString& a) {
                 TextLayerValues layer;
                 layer.width = 200;
                 layer.height = 50;
                 layer.text = QStringLiteral("进入本店");
                 layer.link = a;
                 return TextLayerHtml(layer, TextLayerForm::Area).value_or(QString());
             }},
            {"viewed picture",
             [this](const QString& a) {
                 const QString path = dataPath("picview.html");
                 CreatePicViewHtml(a, "50", "50", "", "", "", path);
                 return CodePage::decode(readFileBytes(path));
             }},
        },
        kWebAddress);
}

}  // namespace
