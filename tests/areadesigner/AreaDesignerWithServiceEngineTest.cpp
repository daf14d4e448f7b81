// The area designer in the real browser engine: the preview frame shows the
// area's background from the service, and typed text changes what it shows.
// With VELMORA_SCREENSHOT_DIR set it keeps pictures of the designer on the
// areas whose panels differ, with the tutorial open and the tip shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include "AreaDesignerFixture.h"
#include "imaging/CaptureWindow.h"
#include "localservice/handlers/SignPages.h"
#include "store/ServiceCall.h"
#include "EngineScript.h"

namespace {

QColor centreOf(const QImage& shot, QPoint at) { return shot.isNull() ? QColor() : shot.pixelColor(at); }

bool nearColour(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The preview frame as the screen shows it, after asking the page something:
// offscreen, the engine draws a view nobody looks at only then.
QImage frameShot(frm图片设置* f)
{
    f->webView->evaluate(QStringLiteral("document.readyState"));
    return CaptureWindow(f->picView, false, 0, 0, f->picView->width(), f->picView->height());
}

void keepShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name));
}

class AreaDesignerEngineTest : public AreaDesignerTest {
protected:
    WebView::Backend backend() const override { return WebView::Backend::Engine; }
};

// One test, so that the engine starts once for the whole file.
TEST_F(AreaDesignerEngineTest, ThePreviewShowsTheServicesBackgroundAndTheTypedText)
{
    const QString background = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + localservice::kDefaultSignPath;
    storeArea(0, 0, background);
    storeArea(0, 1, QString());
    storeArea(0, 6, QString());
    storeArea(0, 7, QStringLiteral("2,11,0/0/0/0/,78,宋体,#000000,,2,0,0,2,0,0,,,,,,"));
    SetUserSetting(32, QStringLiteral("3"));
    open(0, [&](frm图片设置* f) {
        const QPoint corner(20, 20);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return nearColour(centreOf(frameShot(f), corner), localservice::kDefaultSignColour, 12); }, 30000));
        const QPoint middle(f->picView->width() / 2, f->picView->height() / 2);
        const QColor before = centreOf(frameShot(f), middle);
        f->txtTxt->setFocus();
        f->txtTxt->insertPlainText(QStringLiteral("本店新品上市了"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !nearColour(centreOf(frameShot(f), middle), before, 30); }, 30000));
        // The page is read in the program's code page: the text shows as typed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return f->webView->pageText().value_or(QString()).contains(QStringLiteral("本店新品上市了")); }, 10000))
            << f->webView->pageText().value_or(QString()).toStdString();
        keepShot(f, QStringLiteral("designer-area-0-text.png"));
    });

    // The designer on the areas whose panels differ, tutorial and tip shown.
    if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR"))
        return;
    for (int area : {0, 2, 4, 15, 26}) {
        SetUserSetting(32, QString());
        SetUserSetting(65, QString());
        storeArea(area, 6, QStringLiteral("本店新品上市"));
        open(area, [&](frm图片设置* f) {
            EXPECT_TRUE(ViewsPainted(f, kEnginePageMs));
            keepShot(f, QStringLiteral("designer-area-%1-tutorial.png").arg(area));
            f->cmdCloseTeach->click();
            keepShot(f, QStringLiteral("designer-area-%1.png").arg(area));
        });
    }
}

}  // namespace
