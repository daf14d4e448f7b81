// The template chooser with the real browser engine on the stand-in's
// gallery: a design clicked in the page is previewed and applied, and the
// builder's banner view then draws the design's banner. Set
// VELMORA_SCREENSHOT_DIR (and run under a display) to keep pictures of the
// gallery, the preview and the builder there.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "DemoMember.h"
#include "EngineScript.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TipPanel.h"
#include "platform/http/Http.h"
#include "platform/web/EngineWebView.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"
#include "website/frm网站模板.h"

namespace {

class TemplateChooserEngineTest : public DemoServiceTest {
protected:
    TemplateChooserEngineTest() : DemoServiceTest(QStringLiteral("demoshop")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        AppVersion = QStringLiteral("2.0");
        SetUserSetting(31, QStringLiteral("3"));
        SetUserSetting(40, QStringLiteral("1"));
        Forms::resetForTests();
        RegisterShellForms();
        RegisterWebsiteForms();
        // The preview window is kept open for a picture, then closed.
        Forms::setModalHook([this](Form& f) {
            modalSeen << f.formName();
            if (f.formName() == QLatin1String("frmIE"))
                previewShown(f);
            return 0;
        });
        WebView::setBackend(WebView::Backend::Engine);
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        DemoServiceTest::TearDown();
    }
    static EngineWebView* engine(WebView* v) { return qobject_cast<EngineWebView*>(v); }
    static bool waitLoaded(WebView* v, QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(kEnginePageMs); }
    static void waitForPictures(EngineWebView& view)
    {
        const auto drawn = [&] {
            return runScript(view, "Array.from(document.images).every(i => i.complete)"
                                   " && document.readyState === 'complete'")
                .toBool();
        };
        EXPECT_TRUE(QTest::qWaitFor(drawn, kEnginePageMs));
        EXPECT_TRUE(FramePainted(view, kEnginePageMs));
    }
    void keepPicture(QWidget* window, const QString& name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
    }
    void previewShown(Form& f)
    {
        f.resize(1000, 700);
        f.show();
        auto* v = f.findChild<EngineWebView*>();
        if (!v)
            return;
        QSignalSpy loaded(v, &WebView::navigationComplete);
        v->engineView();
        if (loaded.isEmpty())
            loaded.wait(kEnginePageMs);
        waitForPictures(*v);
        // The local preview shows the design's pictures from the service.
        previewPictures = runScript(*v, "performance.getEntriesByType('resource')"
                                        ".filter(e => e.responseEnd > 0).map(e => e.name).join(' ')")
                              .toString();
        keepPicture(&f, "template-preview.png");
    }
    QString previewPictures;
    // The area, in pixels, of the page's marker text ("[[[…]]]", "{{{…}}}")
    // that the member can see: its glyph boxes, clipped by every box that
    // clips its content; none for text not drawn at all.
    static double markerAreaShown(EngineWebView& view)
    {
        return runScript(view, R"JS((function () {
  var walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), node, shown = 0;
  while ((node = walk.nextNode())) {
    if (!/\[\[\[|\{\{\{/.test(node.data)) continue;
    var range = document.createRange();
    range.selectNodeContents(node);
    var rects = Array.from(range.getClientRects()).map(function (q) {
      return {l: q.left, t: q.top, r: q.right, b: q.bottom};
    });
    for (var e = node.parentElement; e; e = e.parentElement) {
      var s = getComputedStyle(e);
      if (s.visibility !== 'visible' || s.display === 'none' || parseFloat(s.opacity) === 0) { rects = []; break; }
      if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
      var c = e.getBoundingClientRect();
      rects = rects.map(function (q) {
        return {l: Math.max(q.l, c.left), t: Math.max(q.t, c.top), r: Math.min(q.r, c.right), b: Math.min(q.b, c.bottom)};
      });
    }
    rects.forEach(function (q) { shown += Math.max(0, q.r - q.l) * Math.max(0, q.b - q.t); });
  }
  return shown;
})())JS")
            .toDouble();
    }
    static int distance(QRgb a, QRgb b)
    {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }

    QStringList modalSeen;
};

TEST_F(TemplateChooserEngineTest, ADesignClickedInTheGalleryIsPreviewedAndApplied)
{
    ASSERT_TRUE(DownloadSite());
    auto* builder = dynamic_cast<frm网店官网*>(Forms::load(QStringLiteral("frm网店官网")));
    ASSERT_NE(builder, nullptr);
    builder->resize(1280, 1000);
    builder->show();
    builder->Timer1_Timer();
    const QString oldBanner = SiteField(WorkingVersion, 1);

    // What the template button does before its modal chooser.
    builder->labMBURL->setText(QStringLiteral("http://") + ServiceHost(FixedHost::Pages) +
                               QStringLiteral("/shop/mb01/mb001.aspx"));
    auto* chooser = dynamic_cast<frm网站模板*>(Forms::load(QStringLiteral("frm网站模板")));
    ASSERT_NE(chooser, nullptr);
    EngineWebView* gallery = engine(chooser->webMB);
    ASSERT_NE(gallery, nullptr);
    QSignalSpy galleryLoaded(gallery, &WebView::navigationComplete);
    chooser->resize(1100, 800);
    chooser->show();
    gallery->engineView();
    ASSERT_TRUE(waitLoaded(gallery, galleryLoaded));
    waitForPictures(*gallery);

    // The page's markers are for the chooser, never for the member's eyes.
    EXPECT_TRUE(gallery->pageText().value_or(QString()).contains(QStringLiteral("[[[]]]")));
    EXPECT_EQ(markerAreaShown(*gallery), 0.0);

    // The second design, "海洋蓝调", chosen by a click in the page.
    ASSERT_TRUE(runScript(*gallery, "document.querySelectorAll('a.entry').length").toInt() >= 3);
    runScript(*gallery, "document.querySelectorAll('a.entry')[1].click(); true");
    ASSERT_TRUE(runScript(*gallery, "document.getElementById('choice').textContent").toString().startsWith("{{{"));
    EXPECT_TRUE(gallery->pageText().value_or(QString()).contains(QStringLiteral("}}}")));
    EXPECT_EQ(markerAreaShown(*gallery), 0.0);
    keepPicture(chooser, "template-gallery.png");

    MsgBox::clear();
    QTest::mouseClick(chooser->cmdView, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(modalSeen.contains(QStringLiteral("frmIE")));
    EXPECT_TRUE(previewPictures.contains(QStringLiteral("/sitetpl/ocean/banner.jpg"))) << previewPictures.toStdString();
    EXPECT_EQ(SiteField(WorkingVersion, 1), oldBanner);

    QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
    ASSERT_EQ(MsgBox::last().text, QStringLiteral("模板成功应用到网站！"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm网站模板")));
    const QString banner = SiteField(WorkingVersion, 1);
    ASSERT_TRUE(banner.contains(QStringLiteral("/sitetpl/ocean/banner.jpg"))) << banner.toStdString();
    EXPECT_EQ(SiteField(AcceptedVersion, 331), QStringLiteral("#E8F2FB"));

    // The banner view draws the design's banner.
    EngineWebView* top = engine(builder->webPage(0));
    ASSERT_NE(top, nullptr);
    top->engineView();
    // The view's page is the one made after the choice: it has asked for the new banner.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return runScript(*top, "performance.getEntriesByType('resource')"
                                   ".some(e => e.name.endsWith('/sitetpl/ocean/banner.jpg'))")
                .toBool();
        },
        kEnginePageMs));
    waitForPictures(*top);
    const Http::Response picture = Http::get(banner);
    ASSERT_TRUE(picture.succeeded());
    const QImage bannerImage = QImage::fromData(picture.body);
    ASSERT_FALSE(bannerImage.isNull());
    // The engine may hand the box a frame or two from before the banner
    // came; what counts is that the box comes to show it.
    QRgb shown = 0, expected = 0;
    const auto showsBanner = [&] {
        const QImage box0 = builder->picPage->at(0)->grab().toImage();
        const QPoint centre(box0.width() / 2, box0.height() / 2);
        shown = box0.pixel(centre);
        expected = bannerImage.pixel(centre.x() % bannerImage.width(), centre.y() % bannerImage.height());
        return distance(shown, expected) <= 40;
    };
    EXPECT_TRUE(QTest::qWaitFor(showsBanner, kEnginePageMs)) << std::hex << shown << " " << expected;
    if (!qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR")) {
        EXPECT_TRUE(ViewsPainted(builder, kEnginePageMs));
        keepPicture(builder, "template-applied-builder.png");
    }
}

}  // namespace
