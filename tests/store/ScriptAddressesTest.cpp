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
    for (const char* a : {"http://a/javascript:x", "chatto://message/?uin=1", "", "javascript", "#javascript:x"})
        EXPECT_FALSE(IsScriptAddress(QString::fromUtf8(a))) << a;
    // Links, with "data:" too: a plain scheme as it stands, anything else as it is followed.
    for (const char* a : {"javascript:x", "JavaScript:x", "DATA:text/html,x", "vbScript:x", "jav&#x61;script:x",
                          " data:x", "d\tata:x", "data&colon;x", "javascript&#58;x"})
        EXPECT_TRUE(IsScriptLink(QString::fromUtf8(a))) << a;
    for (const char* a : {"http://a/javascript:x", "HTTPS://data:x@a/", "data", "goods/1.htm", "x-data:1",
                          "mailto:data:x", "datax:1", "", "goods/1.htm?javascript:x", "#data:x", "data", "index.htm",
                          "java/script:x"})
        EXPECT_FALSE(IsScriptLink(QString::fromUtf8(a))) << a;
    // A reference to half of a UTF-16 pair reads as the replacement character.
    const QString followed = FollowedAddress(QStringLiteral("javascript:x//&#xD800;&#xdfff;"));
    EXPECT_EQ(followed, QStringLiteral("javascript:x//") + QChar(0xFFFD) + QChar(0xFFFD));
    EXPECT_TRUE(followed.isValidUtf16());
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

// The reader judges pages as a browser does where a tokenizer that knows no
// tree, or a scheme read by dropping every control character, would not: a
// link inside an SVG, text inside a textarea, a second attribute of one name,
// and a control character inside the scheme (the browser reads no scheme
// there: the address is relative).
TEST(PageAddressReader, JudgesPagesAndAddressesAsABrowserDoes)
{
    struct Case {
        const char* page;
        QStringList scripts;
    };
    const Case cases[] = {
        {"<svg><a xlink:href=\"javascript:alert(1)\"><text>x</text></a></svg>",
         {QStringLiteral("a xlink:href=javascript:alert(1)")}},
        {"<textarea><a href=\"javascript:alert(1)\">x</a></textarea>", {}},
        {"<a href=\"http://ok.example.test/\" href=\"javascript:alert(1)\">x</a>", {}},
        {"<a href=\"java&#1;script:alert(1)\">x</a>", {}},
        {"<a href=\"&#1; jav&#9;a&#10;script:alert(1)\">x</a>", {QStringLiteral("a href=\u0001 jav\ta\nscript:alert(1)")}},
        {"<!--><img src=\"DATA:text/html,x\">-->", {QStringLiteral("img src=DATA:text/html,x")}},
        {"<object><param name=\"Movie\" value=\"vbscript:x\"></object>", {QStringLiteral("param value=vbscript:x")}},
    };
    QStringList pages;
    for (const Case& c : cases)
        pages << QString::fromUtf8(c.page);
    const QList<QList<PageAddress>> found = PageAddresses(pages);
    ASSERT_EQ(found.size(), pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_EQ(ScriptAddresses(found[i]).join(u'|').toStdString(), cases[i].scripts.join(u'|').toStdString())
            << cases[i].page;
}

}  // namespace
