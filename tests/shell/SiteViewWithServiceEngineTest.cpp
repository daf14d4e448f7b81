// The demo member's site as a visitor's browser shows it: the home page built
// from the downloaded site, opened in the program's page window, with its
// pictures and album frames from the stand-in and the lyrics block of the
// music area. Set VELMORA_SCREENSHOT_DIR (and run under a display) to keep
// pictures of the page there.
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "AccountServiceFixture.h"
#include "DemoMember.h"
#include "EngineScript.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "platform/web/EngineWebView.h"
#include "shell/frmIE.h"
#include "site/HomePage.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "TestSupport.h"

namespace {

class SiteViewEngineTest : public AccountServiceTest {
protected:
    void SetUp() override
    {
        AccountServiceTest::SetUp();
        ResetSiteModel();
        ASSERT_TRUE(localservice::SetMemberDomain(server->state(), localservice::kDemoMember, "demoshop"));
        LogInDemoMember(*server);
        WebView::setBackend(WebView::Backend::Engine);
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmIE"));
        WebView::setBackend(WebView::Backend::Headless);
        ResetSiteModel();
        AccountServiceTest::TearDown();
    }

    // The home page of version 0 as the template preview writes it, opened in
    // the page window; its view once the page has loaded.
    EngineWebView* openView()
    {
        PreviewMode = 1;
        CreateSiteHtml(WorkingVersion);
        PreviewMode = 0;
        const QString page = SitePagePath(QStringLiteral("view"));
        if (!QFile::exists(page))
            return nullptr;
        ReDimArgs(DialogArgs, 1);
        DialogArgs[0] = page;
        auto* window = qobject_cast<frmIE*>(Forms::load(QStringLiteral("frmIE")));
        if (!window)
            return nullptr;
        auto* view = qobject_cast<EngineWebView*>(window->web);
        if (!view)
            return nullptr;
        // The page is a local file showing pictures on the service, as the
        // builder's views show it.
        view->setLocalPageMayLoadRemote(true);
        QSignalSpy done(view, &WebView::navigationComplete);
        window->resize(1100, 900);
        window->show();
        view->refresh();
        view->engineView();
        return done.wait(kEnginePageMs) ? view : nullptr;
    }

    // Scrolls the page to `top` (a script expression) and waits until it is
    // there, or as far as the page goes, and drawn.
    static bool scrolledAndPainted(EngineWebView& view, const QString& top)
    {
        runScript(view, "window.scrollTo(0, " + top + "); 0");
        return QTest::qWaitFor(
                   [&] {
                       return runScript(view, "Math.abs(scrollY - Math.max(0, Math.min(" + top +
                                                  ", document.scrollingElement.scrollHeight - innerHeight))) < 2")
                           .toBool();
                   },
                   kEnginePageMs) &&
               FramePainted(view, kEnginePageMs);
    }

    void keepPicture(QWidget* window, const QString& name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
    }
};

TEST_F(SiteViewEngineTest, TheDemoSiteShowsItsPicturesAlbumFramesAndLyrics)
{
    ASSERT_TRUE(DownloadSite());
    // The player row shown (no music file: the stand-in has none to play),
    // and lyrics in a glow over area 4.
    SetSiteField(WorkingVersion, 341, QString());
    SetSiteField(WorkingVersion, 342, QStringLiteral("0"));
    SetSiteField(WorkingVersion, 343, QStringLiteral("1"));
    SetSiteField(WorkingVersion, 344, QStringLiteral("1"));
    SetSiteField(WorkingVersion, 345, QStringLiteral("-1,80,0,FFFF80,FF0080,2,3000,2,,,,,,,"));
    SetSiteField(WorkingVersion, 346, QStringLiteral("春风十里<br>不如你"));

    EngineWebView* view = openView();
    ASSERT_NE(view, nullptr);
    // Every picture the page names comes from the stand-in and is drawn.
    const auto picturesDrawn = [&] {
        return runScript(*view, "Array.from(document.images).filter(i => i.src.startsWith('http'))"
                                ".every(i => i.complete && i.naturalWidth > 0)")
            .toBool();
    };
    EXPECT_TRUE(QTest::qWaitFor(picturesDrawn, kEnginePageMs));
    // The banner is area 0's background.
    EXPECT_TRUE(runScript(*view, "performance.getEntriesByType('resource').some(e => e.name.endsWith('banner.jpg'))")
                    .toBool());
    EXPECT_GT(runScript(*view, "document.images.length").toInt(), 0)
        << runScript(*view, "Array.from(document.images).map(i => i.src).join(' ')").toString().toStdString();
    EXPECT_GT(runScript(*view, "document.querySelectorAll('iframe[src*=\"photo\"]').length").toInt(), 0);
    EXPECT_TRUE(runScript(*view, "document.querySelector('marquee').innerText").toString().contains("春风十里"));
    EXPECT_EQ(runScript(*view, "document.querySelector('embed[type=\"audio/mpeg\"]').getAttribute('loop')").toString(),
              "-1");
    EXPECT_TRUE(runScript(*view, "document.body.innerText").toString().contains("欢迎光临本店"));

    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR")) {
        QWidget* window = Forms::loaded(QStringLiteral("frmIE"));
        // The album frames have loaded with the page (its load waits for
        // theirs); what is left is the engine drawing them.
        ASSERT_TRUE(FramePainted(*view, kEnginePageMs));
        keepPicture(window, "demo-site-top.png");
        ASSERT_TRUE(scrolledAndPainted(*view, "900"));
        keepPicture(window, "demo-site-middle.png");
        ASSERT_TRUE(scrolledAndPainted(*view, "document.body.scrollHeight - innerHeight"));
        keepPicture(window, "demo-site-bottom.png");
    }
}

}  // namespace
