// The generated home page read by the browser engine: the markup a browser
// builds from it, its GBK text, and typed values that stay inside their
// attributes.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "EngineScript.h"
#include "SiteFixture.h"
#include "platform/web/EngineWebView.h"
#include "site/HomePage.h"
#include "TestSupport.h"

namespace {

class SitePagesEngineTest : public SitePageTest {};

// One test, so that the engine starts once for the whole file.
TEST_F(SitePagesEngineTest, BrowserReadsTheHomePageAsBuilt)
{
    GoodsArea = MakeTable(3, 132);
    GoodsArea[0][0] = "女装";
    GoodsArea[1][0] = "男装";
    TemplateGoodsArea = GoodsArea;  // the preview takes the template's categories
    const int b1 = GetAreaFieldBase(1);
    SetSiteField(3, b1 + 1, "http://img.example/h1.jpg");
    SetSiteField(3, b1 + 2, "120");
    SetSiteField(3, b1 + 3, "120");
    SetSiteField(3, b1 + 4, "1111");
    SetSiteField(3, b1 + 8, "x\" onmouseover=\"y,,");
    SetSiteField(3, 336, "<script>bad()</script>.example");
    SetSiteField(3, 337, "备案1");
    // Characters GBK lacks or some reader maps differently: private-use ones,
    // the euro sign, a vertical comma, an emoji.
    QString rare;
    for (char32_t code : {0xE000u, 0xE5E5u, 0xE78Du, 0xE7C7u, 0xE816u, 0xE81Eu, 0xE864u, 0xF8FFu, 0x20ACu, 0xFE10u,
                          0x20087u, 0x1F600u})
        rare += QString::fromUcs4(&code, 1);
    SetSiteField(3, GetAreaFieldBase(3) + 5, "<span id=\"rare\">" + rare + "</span>");
    // The invisible controls U+0080 to U+009F, between two letters.
    QString controls = QStringLiteral("a");
    for (char16_t code = 0x80; code <= 0x9F; ++code)
        controls += QChar(code);
    SetSiteField(3, GetAreaFieldBase(6) + 5, "<span id=\"controls\">" + controls + "b</span>");
    // Site colours that are no colours.
    for (int f : {331, 333, 334})
        SetSiteField(3, f, "red;}</style><script>alert(1)</script><style>x{");
    PreviewMode = 1;
    CreateSiteHtml(3);
    PreviewMode = 0;
    ASSERT_TRUE(pageExists("view"));

    EngineWebView view(nullptr);
    // To look at the page with its album frames, run a stand-in on the
    // fixture's port: the page in the temp folder may then load them, as the
    // builder's views do.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    view.setLocalPageMayLoadRemote(!shots.isEmpty());
    QSignalSpy done(&view, &WebView::navigationComplete);
    view.navigate(QUrl::fromLocalFile(SitePagePath("view")).toString());
    view.engineView();
    ASSERT_TRUE(done.wait(kEnginePageMs));

    // Album frames: areas 2, 5 and 15, and two per category.
    EXPECT_EQ(runScript(view, "document.querySelectorAll('iframe[src*=\"photo\"]').length").toInt(), 7);
    EXPECT_EQ(runScript(view, "document.querySelectorAll('iframe[src*=\"Devizevu001\"]').length").toInt(), 1);
    EXPECT_EQ(runScript(view, "document.getElementById('Layer2_1') !== null").toBool(), true);
    // Every character reads back as written.
    EXPECT_EQ(runScript(view, "document.getElementById('rare').textContent").toString(), rare);
    // The controls show nothing and come back as no other character.
    EXPECT_EQ(runScript(view, "document.getElementById('controls').textContent").toString(), "ab");
    // GBK text comes through.
    EXPECT_TRUE(runScript(view, "document.body.innerText").toString().contains("由用户通过『Velmora』软件自助生成"));
    // The typed link is one attribute value, with no handler of its own.
    EXPECT_EQ(runScript(view, "document.querySelector('a[target=\"_blank\"] img').parentNode.getAttribute('href')")
                  .toString(),
              "x\" onmouseover=\"y");
    EXPECT_EQ(runScript(view, "document.querySelectorAll('[onmouseover]').length").toInt(), 0);
    // The own domain is text and the colours are none, never a script element.
    EXPECT_EQ(runScript(view, "document.querySelectorAll('script').length").toInt(), 1);
    EXPECT_FALSE(runScript(view, "document.documentElement.outerHTML").toString().contains("alert(1)"));

    // To look at the page: run under a display with VELMORA_SCREENSHOT_DIR set.
    if (!shots.isEmpty()) {
        view.resize(1100, 1800);
        view.show();
        EXPECT_TRUE(FramePainted(view, kEnginePageMs));
        EXPECT_TRUE(view.grab().save(QDir(shots).filePath("view-two-categories.png")));
    }
}

}  // namespace
