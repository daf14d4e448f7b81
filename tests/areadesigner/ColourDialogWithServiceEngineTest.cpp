// The colour dialog and the designer's preview in the real browser engine:
// what the member sees in the two colour previews, and a preview page
// showing its background from the service.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "ColourDialogFixture.h"
#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "imaging/CaptureWindow.h"
#include "localservice/handlers/SignPages.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/EngineWebView.h"
#include "site/DesignerPages.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

using namespace colourtest;

namespace {

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Whether the view's frame shows `colour` at `at` (its middle by default),
// asking the page something first: offscreen, the engine draws a view nobody
// looks at only then.
bool shows(WebView* view, QWidget* frame, QColor colour, QPoint at = QPoint(-1, -1))
{
    view->evaluate(QStringLiteral("document.readyState"));
    const QImage shot = CaptureWindow(frame, false, 0, 0, frame->width(), frame->height());
    if (at.x() < 0)
        at = QPoint(frame->width() / 2, frame->height() / 2);
    return !shot.isNull() && near(shot.pixelColor(at), colour, 12);
}

void keep(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name));
}

class ColourEngineTest : public DemoServiceTest {
protected:
    ColourEngineTest() : DemoServiceTest(QString()) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        RegisterAreaDesignerForms();
        SiteInfo = MakeTable(kSiteVersions, kSiteFields);
        WebView::setBackend(WebView::Backend::Engine);
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        DemoServiceTest::TearDown();
    }
};

// One test, so that the engine starts once for the whole file.
TEST_F(ColourEngineTest, PreviewsShowTheirColoursAndPictures)
{
    const struct {
        int field;
        const char* title;
        QColor published;
        const char* typed;
        QColor chosen;
    } cases[] = {
        {333, "设置分店边框颜色", QColor(0, 0, 255), "#00FF00", QColor(0, 255, 0)},
        {334, "设置中部边框颜色", QColor(255, 136, 0), "#c0c", QColor(204, 0, 204)},
        {335, "设置商品边框颜色", QColor(0, 136, 136), "FFCC00", QColor(255, 204, 0)},
        {331, "设置网页背景颜色", QColor(51, 102, 153), "#222222", QColor(34, 34, 34)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        for (int v : {WorkingVersion, PublishVersion})
            SiteInfo[v][c.field] = c.published.name().toUpper();
        frm颜色设置* dialog = OpenColourDialog(c.field, QString::fromUtf8(c.title));
        ASSERT_NE(dialog, nullptr);
        auto* oldView = Control<WebView>("webOldColor");
        auto* newView = Control<WebView>("webNewColor");
        QWidget* oldFrame = Control<QWidget>("picOldColor");
        QWidget* newFrame = Control<QWidget>("picNewColor");
        EXPECT_TRUE(QTest::qWaitFor([&] { return shows(oldView, oldFrame, c.published); }, 30000));

        Type(QString::fromUtf8(c.typed));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shows(newView, newFrame, c.chosen); }, 30000));
        keep(dialog, QStringLiteral("colour-dialog-%1.png").arg(c.field));
        // The current colour stays as published.
        EXPECT_TRUE(shows(oldView, oldFrame, c.published));
        Forms::unload(kDialog);
    }

    // The designer's preview of an area with the service's picture behind it.
    DesignerValues values;
    values.area = QStringLiteral("10");
    values.width = QStringLiteral("300");
    values.height = QStringLiteral("120");
    values.background = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + localservice::kDefaultSignPath;
    WriteSitePage(QStringLiteral("setpic"), CreateViewHtml(values));
    QWidget box;
    box.resize(300, 120);
    EngineWebView view(&box);
    view.setLocalPageMayLoadRemote(true);
    view.move(-2, -2);
    view.resize(320, 140);
    box.show();
    view.navigate(SitePagePath(QStringLiteral("setpic")));
    // The service's picture: its colour above the band across its middle
    // third, both waited for (the page may be painted a part at a time).
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(&view, &box, localservice::kDefaultSignColour, QPoint(20, 20)); },
                                30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(&view, &box, localservice::kDefaultSignBand, QPoint(20, 75)); },
                                30000));
    keep(&box, QStringLiteral("designer-preview-background.png"));
}

}  // namespace
