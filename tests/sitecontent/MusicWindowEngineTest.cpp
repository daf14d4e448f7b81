// The music dialog's preview pane with the web engine: after a change the
// pane shows the lyrics in their colour, and they scroll. Set
// VELMORA_SCREENSHOT_DIR (and run under a display) to keep pictures of the
// dialog there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/web/EngineWebView.h"
#include "site/SiteModel.h"
#include "sitecontent/SiteContentForms.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "EngineScript.h"

namespace {

// Runs the music dialog on the web engine and judges it by pixels grabbed from its preview pane.
// The fixture fills DialogParams and the member's globals before a test loads the form, then each
// test picks a lettering style and waits for the page to load. After that it grabs the pane until
// the expected colour or movement turns up. The colour tests are ranges rather than exact values,
// so blended edge pixels near #FFFF80 still count as lyrics.
bool isLyricsYellow(QRgb p) { return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) < 170; }

// Visits each pixel, so the result lies between 0 and width times height; an empty image gives 0,
// which the waiting check reads as not painted yet.
int lyricsPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isLyricsYellow(image.pixel(x, y)) ? 1 : 0;
    return n;
}

class MusicWindowEngineTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // The backend is chosen before any form is loaded, because the tests cast the dialog's
        // view to EngineWebView and stop if it is another kind.
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterSiteContentForms();
        ResetSiteModel();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        LoginInfo = QStringList(17, QString());
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        SiteInfo = MakeTable(4, 372);
        QString lyrics;
        // Each line carries its own number, so pictures taken at two scroll positions differ.
        for (int i = 0; i < 30; ++i)
            lyrics += QStringLiteral("██████ 第%1句歌词<br>").arg(i);
        // Items go by position: 3 is the lyrics' colour, 9 the music address, 10 the no-music
        // switch, 11 the player and 13 the lyrics. The glow test overwrites 7, 9, 10 and 11, so
        // the order must stay.
        DialogParams = {QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                        QString(),           QStringLiteral("2"),  QStringLiteral("500"), QStringLiteral("0"),
                        QString(),           QString(),            QStringLiteral("0"),   QStringLiteral("0"),
                        QStringLiteral("1"), lyrics,               QString()};
    }
    void TearDown() override
    {
        // The forms go first, while the data root still stands. The backend is a static setting
        // that outlives this fixture, so it is put back to headless.
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        ResetSiteModel();
        DataRootTest::TearDown();
    }
};

TEST_F(MusicWindowEngineTest, ThePaneShowsTheLyricsScrolling)
{
    Form* f = Forms::load(QStringLiteral("frm背景音乐设置"));
    ASSERT_TRUE(f);
    auto* view = qobject_cast<EngineWebView*>(f->findChild<WebView*>(QStringLiteral("webView")));
    ASSERT_NE(view, nullptr);
    f->findChild<QCheckBox*>(QStringLiteral("chkTest"))->setChecked(false);
    f->show();
    view->engineView();
    // The spy has to exist before the change below, since it records only signals sent after its
    // construction.
    QSignalSpy done(view, &WebView::navigationComplete);
    auto* art = f->findChild<QComboBox*>(QStringLiteral("cobTX1"));
    art->setCurrentIndex(0);
    // Qt sends activated only for a member's own choice, not for setCurrentIndex, so the test
    // sends it itself.
    art->activated(0);
    ASSERT_TRUE(done.wait(kEnginePageMs));
    auto* pane = f->findChild<QLabel*>(QStringLiteral("picView"));
    QImage first;
    // The check leaves its latest picture in first, and the assertions below judge that picture.
    HoldsOncePainted(
        pane,
        [&] {
            first = pane->grab().toImage();
            return lyricsPixels(first) > 0;
        },
        kEnginePageMs);
    // A grabbed picture is measured in device pixels, so this size holds at a pixel ratio of 1.
    ASSERT_EQ(first.size(), QSize(280, 210));
    EXPECT_GT(lyricsPixels(first), 0);
    QImage later;
    // One differing pixel is enough for the images to be unequal.
    HoldsOncePainted(
        pane,
        [&] {
            later = pane->grab().toImage();
            return later != first;
        },
        kEnginePageMs);
    EXPECT_NE(later, first);  // the marquee has moved on

    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    // QPixmap::save creates no folder, so a directory that does not exist fails the test.
    if (!shots.isEmpty())
        EXPECT_TRUE(f->grab().save(QDir(shots).filePath("music-lyrics-scrolling.png")));
}

// The ceiling on red keeps the yellow lettering out: #FFFF80 has red 255 and fails, while pure
// cyan (0, 255, 255) passes.
bool isGlowCyan(QRgb p) { return qRed(p) < 120 && qGreen(p) > 150 && qBlue(p) > 150; }

TEST_F(MusicWindowEngineTest, GlowLetteringAndThePlayerRow)
{
    struct Case {
        const char* shot;
        QString noMusic;
        QString player;
        bool glow;
    };
    // Glow is expected in both cases, so the lettering must not depend on whether the player is
    // shown.
    const Case cases[] = {
        {"music-player-shown.png", QStringLiteral("0"), QStringLiteral("1"), true},
        {"music-tip-panel.png", QStringLiteral("1"), QStringLiteral("0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // The form of the previous case is dropped and the items are set before the next load, so
        // each case opens with its own values.
        Forms::resetForTests();
        RegisterSiteContentForms();
        DialogParams[7] = QStringLiteral("2");
        DialogParams[9] = QStringLiteral("http://m.example/a.wma");
        DialogParams[10] = c.noMusic;
        DialogParams[11] = c.player;
        Form* f = Forms::load(QStringLiteral("frm背景音乐设置"));
        ASSERT_TRUE(f);
        auto* view = qobject_cast<EngineWebView*>(f->findChild<WebView*>(QStringLiteral("webView")));
        ASSERT_NE(view, nullptr);
        f->findChild<QCheckBox*>(QStringLiteral("chkTest"))->setChecked(false);
        f->show();
        view->engineView();
        QSignalSpy done(view, &WebView::navigationComplete);
        auto* art = f->findChild<QComboBox*>(QStringLiteral("cobTX1"));
        art->setCurrentIndex(2);
        art->activated(2);
        ASSERT_TRUE(done.wait(kEnginePageMs));
        auto* pane = f->findChild<QLabel*>(QStringLiteral("picView"));
        bool glow = false;
        HoldsOncePainted(
            pane,
            [&] {
                const QImage image = pane->grab().toImage();
                // The scan ends at the first cyan pixel, and glow lives outside the check, so once
                // found it stays true.
                for (int y = 0; y < image.height() && !glow; ++y)
                    for (int x = 0; x < image.width() && !glow; ++x)
                        glow = isGlowCyan(image.pixel(x, y));
                return glow;
            },
            kEnginePageMs);
        EXPECT_EQ(glow, c.glow);
        // The player bar is the engine's own audio control of the bar's size,
        // on the music's address, not a box for a missing plug-in.
        const QVariant player = view->evaluate(QStringLiteral(
            "(function(){var a=document.querySelector('audio');return [document.querySelectorAll('embed').length,"
            "a?a.controls:false,a?a.getBoundingClientRect().width:0,a?a.src:''].join(' ');})()")).value_or(QVariant());
        // The bar needs the player on and the music not switched off: "1" with "0" gives a bar,
        // "0" with "1" gives none.
        const bool bar = c.player == QLatin1String("1") && c.noMusic == QLatin1String("0");
        // Without an audio element the joined parts are 0, false, 0 and an empty text, hence the
        // trailing space. An evaluation without a value gives an empty string, which matches
        // neither text.
        EXPECT_EQ(player.toString(), bar ? QStringLiteral("0 true 280 http://m.example/a.wma") : QStringLiteral("0 false 0 "));
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(f->grab().save(QDir(shots).filePath(QString::fromLatin1(c.shot))));
    }
}

}  // namespace
