// The builder on the demo member's downloaded site with the real browser
// engine: the area views draw their pages with the pictures and album frames
// of the stand-in, a hidden and shown area comes back as it was, and the
// pages cannot read the member's other files. Set VELMORA_SCREENSHOT_DIR (and
// run under a display) to keep pictures of the window there.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "DemoMember.h"
#include "EngineScript.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/http/Http.h"
#include "platform/web/EngineWebView.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/Settings.h"
#include "imaging/frm网络截图.h"
#include "tutorial/MoviePlayer.h"
#include "tutorial/TeachPanel.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

namespace {

class BuilderEngineTest : public DemoServiceTest {
protected:
    BuilderEngineTest() : DemoServiceTest(QStringLiteral("demoshop")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        AppVersion = QStringLiteral("2.0");
        // No tutorial over the canvas.
        SetUserSetting(31, QStringLiteral("3"));
        Forms::resetForTests();
        RegisterShellForms();
        RegisterWebsiteForms();
        Forms::setModalHook([](Form&) { return 0; });
        WebView::setBackend(WebView::Backend::Engine);
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        DemoServiceTest::TearDown();
    }

    // The builder open on the downloaded site with the views of `areas` loaded.
    frm网店官网* open(std::initializer_list<int> areas)
    {
        if (!DownloadSite())
            return nullptr;
        auto* w = dynamic_cast<frm网店官网*>(Forms::load(QStringLiteral("frm网店官网")));
        if (!w)
            return nullptr;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int a : areas)
            spies.push_back(std::make_unique<QSignalSpy>(w->webPage(a), &WebView::navigationComplete));
        w->resize(1280, 1000);
        w->show();
        w->Timer1_Timer();
        // Views below the visible part of the canvas come up when scrolled
        // to; these are wanted now.
        for (int a : areas)
            if (auto* e = engine(w->webPage(a)))
                e->engineView();
        for (auto& spy : spies)
            if (spy->isEmpty() && !spy->wait(kEnginePageMs))
                return nullptr;
        return w;
    }
    static EngineWebView* engine(WebView* v) { return qobject_cast<EngineWebView*>(v); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }
    static int distance(QRgb a, QRgb b)
    {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
    // Waits until every picture of the view's page has come and been drawn,
    // as the web picture capture judges it.
    static void waitForPictures(EngineWebView& view)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return runScript(view, frm网络截图::kPicturesDrawnScript).toBool(); },
                                    kEnginePageMs));
    }
    // Waits until the views in sight on the canvas have their pages with
    // every picture drawn.
    static void waitForViewsInSight(frm网店官网* w)
    {
        for (int a = 0; a < frm网店官网::kAreaBoxes; ++a) {
            QWidget* box = w->picPage->at(a);
            EngineWebView* view = engine(w->webPage(a));
            if (!view || !box->isVisible() || box->visibleRegion().isEmpty())
                continue;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return runScript(*view, "location.protocol !== 'about:' && " + frm网络截图::kPicturesDrawnScript)
                        .toBool();
                },
                kEnginePageMs))
                << "area " << a;
        }
    }
    void keepPicture(QWidget* window, const QString& name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
        }
    }
};

TEST_F(BuilderEngineTest, TheAreasShowTheirPicturesAndComeBackAfterAHide)
{
    frm网店官网* w = open({0, 12, 23});
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->picOpeMsg->isHidden());
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR")) {
        waitForPictures(*engine(w->webPage(0)));
        keepPicture(w, "builder-tip40.png");
    }
    click(w->picOpeMsg->cmdClosOpeMsg());
    ASSERT_TRUE(w->picOpeMsg->isHidden());
    EngineWebView* banner = engine(w->webPage(0));
    ASSERT_NE(banner, nullptr);
    waitForPictures(*banner);

    // The banner is area 0's background.
    const QString bannerUrl = SiteField(WorkingVersion, 1);
    ASSERT_TRUE(bannerUrl.startsWith("http"));
    const Http::Response picture = Http::get(bannerUrl);
    ASSERT_TRUE(picture.succeeded());
    const QImage bannerImage = QImage::fromData(picture.body);
    ASSERT_FALSE(bannerImage.isNull());
    const QImage box0 = w->picPage->at(0)->grab().toImage();
    const QPoint centre(box0.width() / 2, box0.height() / 2);
    // The background repeats the picture from the box's corner.
    const QPoint inPicture(centre.x() % bannerImage.width(), centre.y() % bannerImage.height());
    EXPECT_LE(distance(box0.pixel(centre), bannerImage.pixel(inPicture)), 40)
        << std::hex << box0.pixel(centre) << " " << bannerImage.pixel(inPicture);

    // Area 23 frames its album widget from the stand-in.
    EngineWebView* slides = engine(w->webPage(23));
    ASSERT_NE(slides, nullptr);
    EXPECT_TRUE(runScript(*slides, "document.querySelector('iframe').src").toString().contains("/photoslide002.aspx"));
    // Its frame comes from the stand-in after the page: a picture in it.
    QSet<QRgb> colours;
    QTest::qWaitFor(
        [&] {
            const QImage box23 = w->picPage->at(23)->grab().toImage();
            colours.clear();
            for (int y = 0; y < box23.height(); y += 4)
                for (int x = 0; x < box23.width(); x += 4)
                    colours.insert(box23.pixel(x, y));
            return colours.size() > 2;
        },
        kEnginePageMs);
    EXPECT_GT(colours.size(), 2);

    // The pages run without reading the member's other files.
    const QString other = QUrl::fromLocalFile(SiteDataPath()).toString();
    EXPECT_EQ(runScript(*banner, "(() => { try { const x = new XMLHttpRequest(); x.open('GET', '" + other +
                                     "', false); x.send(); return x.responseText.length; } catch (e) { return -1; } })()")
                  .toInt(),
              -1);

    // Hidden and shown again: box 12 as it was.
    EngineWebView* area12 = engine(w->webPage(12));
    waitForPictures(*area12);
    const QImage before = w->picPage->at(12)->grab().toImage();
    click(w->picCloseArea->at(12));
    ASSERT_TRUE(w->picPage->at(12)->isHidden());
    click(w->cmdShowArea->at(12));
    ASSERT_FALSE(w->picPage->at(12)->isHidden());
    // Shown again, the view draws its page anew.
    int differing = -1;
    QTest::qWaitFor(
        [&] {
            const QImage after = w->picPage->at(12)->grab().toImage();
            if (after.size() != before.size())
                return false;
            differing = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    differing += distance(after.pixel(x, y), before.pixel(x, y)) > 24;
            return differing == 0;
        },
        kEnginePageMs);
    EXPECT_EQ(differing, 0);

    // Area 1 hidden: its show button in its place.
    click(w->picCloseArea->at(1));
    EXPECT_TRUE(w->picPage->at(1)->isHidden());
    EXPECT_FALSE(w->cmdShowArea->at(1)->isHidden());

    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR")) {
        waitForViewsInSight(w);
        keepPicture(w, "builder-top.png");
        w->vscWeb->setValue(15000);
        waitForViewsInSight(w);
        keepPicture(w, "builder-middle.png");
        w->vscWeb->setValue(21000);
        waitForViewsInSight(w);
        keepPicture(w, "builder-goods.png");
        w->vscWeb->setValue(0);
        click(w->cmdOpenTeach);
        // The panel open with its movie on a frame.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w->teachpicTeach->isVisible() && w->teachpicTeach->movie()->FrameNum() >= 0; }, kEnginePageMs));
        keepPicture(w, "builder-tutorial.png");
    }
}

// The area pages are written in the sites' code page without saying so; the
// album widget's address carries the album's Chinese name, which the view
// escapes in that code page and the stand-in must still find.
TEST_F(BuilderEngineTest, AnAlbumAreaShowsItsAlbumsPictures)
{
    service->requestLog().clear();
    frm网店官网* w = open({2});
    ASSERT_NE(w, nullptr);
    click(w->picOpeMsg->cmdClosOpeMsg());
    EngineWebView* area2 = engine(w->webPage(2));
    ASSERT_NE(area2, nullptr);
    QList<localservice::LoggedRequest> asked;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            asked = service->requestLog().of(QStringLiteral("/photo6list001.aspx"));
            return !asked.isEmpty();
        },
        kEnginePageMs));
    EXPECT_EQ(asked.first().queryValue(QStringLiteral("k2")), QStringLiteral("dadivir网店官网六图滚动"));

    // The frame shows pictures, not the grey box of an album without any.
    // Until the album's page has drawn, the frame is the area's white under
    // the area's buttons; then it is either.
    struct Shares {
        int grey = 0, pictured = 0, all = 0;
    };
    const auto frame = [&] {
        const QImage box = w->picPage->at(2)->grab().toImage();
        const QRect r = QRect(0, 0, 300, 40).intersected(box.rect());
        Shares s;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = box.pixel(x, y);
                const bool grey = distance(p, qRgb(0xf4, 0xf4, 0xf4)) <= 4;
                s.grey += grey;
                s.pictured += !grey && distance(p, qRgb(0xff, 0xff, 0xff)) > 4;
            }
        s.all = r.width() * r.height();
        return s;
    };
    Shares drawn;
    QTest::qWaitFor(
        [&] {
            drawn = frame();
            return drawn.grey >= drawn.all / 4 || drawn.pictured >= drawn.all * 3 / 4;
        },
        kEnginePageMs);
    keepPicture(w->picPage->at(2), "builder-area2.png");
    EXPECT_LT(drawn.grey, drawn.all / 4) << drawn.grey << " of " << drawn.all;
    EXPECT_GE(drawn.pictured, drawn.all * 3 / 4) << drawn.pictured << " of " << drawn.all;
}

}  // namespace
