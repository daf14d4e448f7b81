// The page renderer's sequence with the headless web view: the test plays the
// page's painting through the grabs and drives the ticks itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QUrl>

#include <deque>

#include "JpegFiles.h"
#include "TestSupport.h"
#include "imaging/frm网络截图.h"
#include "platform/forms/Form.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

QImage solid(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Grabs come from a queue; an empty queue keeps giving the last one.
class ScriptedRenderer : public frm网络截图 {
public:
    std::deque<QImage> grabs;
    QImage last;
    int grabCount = 0;

protected:
    QImage grabArea(QWidget*, const QRect& area) override
    {
        ++grabCount;
        if (!grabs.empty()) {
            last = grabs.front();
            grabs.pop_front();
        }
        return last.isNull() ? QImage() : last.copy(0, 0, area.width(), area.height());
    }
};

// The ticks that take a page that holds still from its first grab.
void holdStill(ScriptedRenderer& r)
{
    for (int i = 0; i < frm网络截图::kSteadyGrabs; ++i)
        r.Timer1_Timer();
}

class RendererTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        m_backend = WebView::backend();
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        Forms::registerForm(QStringLiteral("frm网络截图"), [] { return new ScriptedRenderer; });
        page = dataPath(QStringLiteral("pages/page.html"));
        writeFileBytes(page, "<html><body>page</body></html>");
        bmp = Paths::resolve(UserDataPath, QStringLiteral("\\temp\\webpic.tmp"));
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Forms::unregisterForm(QStringLiteral("frm网络截图"));
        WebView::setBackend(m_backend);
        DataRootTest::TearDown();
    }

    void request(const QString& w, const QString& h, const QString& target)
    {
        ReDimArgs(DialogArgs, 5);
        DialogArgs[0] = page;
        DialogArgs[1] = w;
        DialogArgs[2] = h;
        DialogArgs[3] = target;
    }

    // Opens the renderer modally; `drive` plays the page while it is open.
    int open(const std::function<void(ScriptedRenderer&, HeadlessWebView&)>& drive)
    {
        Forms::setModalHook([&](Form& f) {
            auto& r = dynamic_cast<ScriptedRenderer&>(f);
            drive(r, *qobject_cast<HeadlessWebView*>(r.webPic));
            return f.result();
        });
        return Forms::showModal(QStringLiteral("frm网络截图"));
    }

    // The blank loads and is painted, then the page loads: the next ticks grab the page.
    void toThePage(ScriptedRenderer& r, HeadlessWebView& web) const
    {
        web.simulateLoaded();
        r.grabs = {blank};
        r.Timer1_Timer();
        web.simulateLoaded();
    }

    QString page;
    QString bmp;
    const QImage blank = solid(40, 30, frm网络截图::kBlankColour);

private:
    WebView::Backend m_backend = WebView::Backend::Headless;
};

TEST_F(RendererTest, CapturesOnceAfterThePageDiffersFromTheBlankAndHoldsStill)
{
    request("40", "30", "");
    const QImage white = solid(40, 30, Qt::white);
    QImage page1 = solid(40, 30, Qt::red);
    QImage page2 = page1;
    page2.setPixel(5, 5, qRgb(0, 0, 255));
    int navigations = 0;
    bool writtenBeforeStill = true;
    const int result = open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        ASSERT_EQ(web.history().size(), 1);
        EXPECT_TRUE(web.history().first().endsWith(QStringLiteral("webpic-blank.html")));
        // Repeated completions of the blank: one timer, no page yet.
        web.simulateLoaded();
        web.simulateLoaded();
        EXPECT_TRUE(r.timerRunning());
        // Not painted yet (white), then the blank: only then does the page go in.
        r.grabs = {white, blank};
        r.Timer1_Timer();
        EXPECT_EQ(web.history().size(), 1);
        r.Timer1_Timer();
        ASSERT_EQ(web.history().size(), 2);
        EXPECT_EQ(QUrl(web.history().at(1)).toLocalFile(), page);
        EXPECT_FALSE(r.timerRunning());
        EXPECT_EQ(r.webPic->pos(), QPoint(-2, -2));
        EXPECT_FALSE(r.labLoading->isVisibleTo(&r));
        // The page and a frame in it complete; still the blank, then two
        // different paints, then one that holds still.
        web.simulateLoaded();
        web.simulateLoaded();
        EXPECT_TRUE(r.timerRunning());
        r.grabs = {blank, page1, page2};
        for (int i = 0; i < 3; ++i)
            r.Timer1_Timer();
        for (int i = 2; i < frm网络截图::kSteadyGrabs; ++i)
            r.Timer1_Timer();
        writtenBeforeStill = QFileInfo::exists(bmp);
        r.Timer1_Timer();
        EXPECT_TRUE(r.written());
        EXPECT_FALSE(r.timerRunning());
        navigations = int(web.history().size());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(writtenBeforeStill);
    EXPECT_EQ(navigations, 2);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm网络截图")));
    EXPECT_EQ(DialogArgs[3], bmp);
    const QImage got(bmp, "BMP");
    ASSERT_EQ(got.size(), QSize(40, 30));
    EXPECT_EQ(got.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(got.pixel(0, 0), qRgb(255, 0, 0));
}

// A background picture painted a few ticks after the text is in the capture.
TEST_F(RendererTest, APictureThatPaintsLateIsInTheCapture)
{
    request("40", "30", "");
    const QImage textOnly = solid(40, 30, Qt::white);
    QImage withPicture = textOnly;
    withPicture.setPixel(1, 1, qRgb(0, 0, 255));
    open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        toThePage(r, web);
        // The text alone holds still for two ticks before the picture comes.
        r.grabs = {textOnly, textOnly, withPicture};
        r.Timer1_Timer();
        r.Timer1_Timer();
        EXPECT_FALSE(r.written());
        holdStill(r);
        EXPECT_TRUE(r.written());
    });
    EXPECT_EQ(QImage(bmp, "BMP").pixel(1, 1), qRgb(0, 0, 255));
}

// The page's text alone holds still while its background picture is still
// coming: nothing is captured until the page says its pictures are drawn.
TEST_F(RendererTest, AHeldStillPageIsCapturedOnlyOnceItsPicturesAreDrawn)
{
    request("40", "30", "");
    const QImage textOnly = solid(40, 30, Qt::white);
    QImage withPicture = textOnly;
    withPicture.setPixel(1, 1, qRgb(0, 0, 255));
    open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        toThePage(r, web);
        web.setScriptResult(false);
        r.grabs = {textOnly};
        for (int i = 0; i < 4 * frm网络截图::kSteadyGrabs; ++i)
            r.Timer1_Timer();
        EXPECT_FALSE(r.written());
        EXPECT_TRUE(web.scripts().contains(frm网络截图::kPicturesDrawnScript));
        // The picture is in, and drawn.
        web.setScriptResult(true);
        r.grabs = {withPicture};
        holdStill(r);
        EXPECT_TRUE(r.written());
    });
    EXPECT_EQ(QImage(bmp, "BMP").pixel(1, 1), qRgb(0, 0, 255));
}

// A view that does not answer (or runs no scripts) does not hold the capture up.
TEST_F(RendererTest, APageThatDoesNotAnswerIsCapturedByItsGrabs)
{
    request("40", "30", "");
    open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        toThePage(r, web);
        web.setUnresponsive(true);
        r.grabs = {solid(40, 30, Qt::green)};
        holdStill(r);
        EXPECT_TRUE(r.written());
    });
    EXPECT_EQ(QImage(bmp, "BMP").pixel(1, 1), qRgb(0, 255, 0));
}

TEST_F(RendererTest, NavigationsAfterTheCaptureChangeNothing)
{
    request("40", "30", "");
    open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        web.simulateLoaded();
        r.grabs = {blank, solid(40, 30, Qt::green)};
        r.Timer1_Timer();
        web.simulateLoaded();
        holdStill(r);
        ASSERT_TRUE(r.written());
        const int grabs = r.grabCount;
        web.simulateLoaded();
        EXPECT_FALSE(r.timerRunning());
        r.Timer1_Timer();
        EXPECT_EQ(r.grabCount, grabs);
        EXPECT_EQ(web.history().size(), 2);
    });
    EXPECT_EQ(QImage(bmp, "BMP").pixel(1, 1), qRgb(0, 255, 0));
}

TEST_F(RendererTest, ClosingBeforeTheCaptureWritesNothing)
{
    const QString jpeg = dataPath(QStringLiteral("out/sign.jpg"));
    writeFileBytes(jpeg, "old");
    request("40", "30", jpeg);
    const int result = open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        web.simulateLoaded();
        r.grabs = {blank, solid(40, 30, Qt::green)};
        r.Timer1_Timer();
        web.simulateLoaded();
        r.Timer1_Timer();
        r.close();
        EXPECT_FALSE(r.timerRunning());
        EXPECT_FALSE(r.written());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(bmp));
    EXPECT_EQ(readFileBytes(jpeg), "old");
    EXPECT_EQ(DialogArgs[3], jpeg);
}

TEST_F(RendererTest, APageThatNeverPaintsIsGivenUp)
{
    request("40", "30", "");
    const int result = open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        web.simulateLoaded();
        r.grabs = {blank};
        r.Timer1_Timer();
        web.simulateLoaded();
        for (int i = 0; i < 5; ++i)
            r.Timer1_Timer();
        r.Timeout_Timer();
        EXPECT_FALSE(r.timerRunning());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(bmp));
    EXPECT_TRUE(DialogArgs[3].isEmpty());
}

TEST_F(RendererTest, TheJpegIsWrittenAtTheTarget)
{
    const QString jpeg = dataPath(QStringLiteral("out/sign.jpg"));
    writeFileBytes(jpeg, "old");
    request("40", "30", jpeg);
    QImage picture = solid(40, 30, QColor(200, 40, 40));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const int result = open([&](ScriptedRenderer& r, HeadlessWebView& web) {
        web.simulateLoaded();
        r.grabs = {blank, picture};
        r.Timer1_Timer();
        web.simulateLoaded();
        holdStill(r);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(DialogArgs[3], jpeg);
    const QImage got = DecodeJpegFile(jpeg);
    ASSERT_EQ(got.size(), QSize(40, 30));
    EXPECT_LT(qRed(got.pixel(3, 3)), 30);
    EXPECT_GT(qRed(got.pixel(30, 20)), 170);
}

TEST_F(RendererTest, AFailedWriteIsRejectedAndKeepsItemThreeAndItsFile)
{
    // The JPEG's folder is missing.
    request("40", "30", dataPath(QStringLiteral("missing/sign.jpg")));
    const auto play = [&](ScriptedRenderer& r, HeadlessWebView& web) {
        web.simulateLoaded();
        r.grabs = {blank, solid(40, 30, Qt::green)};
        r.Timer1_Timer();
        web.simulateLoaded();
        holdStill(r);
    };
    EXPECT_EQ(open(play), QDialog::Rejected);
    EXPECT_EQ(DialogArgs[3], dataPath(QStringLiteral("missing/sign.jpg")));
    EXPECT_FALSE(QFileInfo::exists(DialogArgs[3]));

    // The capture's own file cannot be written: item 3 stays empty.
    QFile::remove(bmp);
    ASSERT_TRUE(QDir().mkpath(bmp));
    request("40", "30", "");
    EXPECT_EQ(open(play), QDialog::Rejected);
    EXPECT_TRUE(DialogArgs[3].isEmpty());
    EXPECT_TRUE(QFileInfo(bmp).isDir());
}

TEST_F(RendererTest, ABadRequestClosesAtOnceWithItemThreeUnchanged)
{
    const QString jpeg = dataPath(QStringLiteral("out/sign.jpg"));
    writeFileBytes(jpeg, "old");
    const struct {
        const char* w;
        const char* h;
        bool missingPage;
    } cases[] = {{"0", "30", false},   {"40", "2185", false}, {"1.5", "30", false}, {"abc", "30", false},
                 {"", "30", false},    {"40", "-3", false},   {"99999", "1", false}, {"40", "30", true}};
    Forms::setModalHook(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.w) + "x" + c.h);
        request(c.w, c.h, jpeg);
        if (c.missingPage)
            DialogArgs[0] = dataPath(QStringLiteral("pages/none.html"));
        // The real modal loop: the window must end it by itself.
        EXPECT_EQ(Forms::showModal(QStringLiteral("frm网络截图")), QDialog::Rejected);
        EXPECT_EQ(DialogArgs[3], jpeg);
        EXPECT_EQ(readFileBytes(jpeg), "old");
        EXPECT_FALSE(QFileInfo::exists(bmp));
    }
    // Too few items is a bad request too.
    ReDimArgs(DialogArgs, 2);
    EXPECT_EQ(Forms::showModal(QStringLiteral("frm网络截图")), QDialog::Rejected);
}

TEST(RendererSizeTest, SidesAreWholeNumbersFromOneTo2184)
{
    const struct {
        const char* text;
        int side;
    } cases[] = {{"1", 1}, {"950", 950}, {"2184", 2184}, {" 150 ", 150}, {"0", 0},  {"2185", 0},
                 {"1.5", 0}, {"abc", 0}, {"", 0},        {"-1", 0},       {"1e3", 0}, {"0012", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(frm网络截图::sideFromText(QString::fromLatin1(c.text)), c.side) << c.text;
}

}  // namespace
