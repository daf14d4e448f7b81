// The page renderer in the real web engine: local pages rendered at their
// pixel size, read back with libjpeg and Qt's BMP reader. Set
// VELMORA_GRAB_DIR to keep the rendered sign there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "JpegFiles.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "platform/forms/Form.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

// Blocks of solid colour side by side, with a 16-pixel black square over the
// top-left corner.
const QRgb kBlocks[] = {qRgb(220, 40, 40), qRgb(40, 160, 60), qRgb(40, 80, 220), qRgb(240, 200, 30)};

QByteArray blocksPage(int w, int h, const QByteArray& extra = {})
{
    QByteArray html = "<!DOCTYPE html><html><head><style>html,body{margin:0;overflow:hidden}"
                      "div{position:absolute;top:0}</style></head><body>";
    const int n = int(std::size(kBlocks));
    // Both edges come from the same integer formula, so rounding leaves no gap or overlap. For w =
    // 950 the edges are 0, 237, 475, 712 and 950, giving widths of 237 and 238. expectBlocks
    // repeats the formula and must change with it.
    for (int i = 0; i < n; ++i) {
        const int left = w * i / n;
        const int right = w * (i + 1) / n;
        html += QStringLiteral("<div style=\"left:%1px;width:%2px;height:%3px;background:%4\"></div>")
                    .arg(left)
                    .arg(right - left)
                    .arg(h)
                    .arg(QColor(kBlocks[i]).name())
                    .toLatin1();
    }
    // The square comes after the blocks because later positioned elements are painted over earlier
    // ones. extra follows it and so lies on top of everything.
    html += "<div style=\"left:0;width:16px;height:16px;background:#000\"></div>" + extra + "</body></html>";
    return html;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture is the blocks page of its size: each block's colour at its
// middle and near the bottom-right corner, and the square's edge at 16.
void expectBlocks(const QImage& img, int w, int h, int tolerance)
{
    // A failed ASSERT leaves only this helper, which has to return void for it; the calling test
    // goes on.
    ASSERT_EQ(img.size(), QSize(w, h));
    const int n = int(std::size(kBlocks));
    for (int i = 0; i < n; ++i) {
        const int left = w * i / n;
        const int right = w * (i + 1) / n;
        // The points are the block's middle, 3 pixels in from its bottom-right corner, and 2 in
        // from its top-left corner. For block 0 the last one moves on by 18 to x = 20, clear of
        // the 16-pixel square.
        const QPoint points[] = {{(left + right) / 2, h / 2}, {right - 3, h - 3}, {left + 2 + (i == 0 ? 18 : 0), 2}};
        for (const QPoint p : points) {
            // Small pictures can push a point outside the image, or into the square when the
            // height is 20 or less. Such points are skipped, not failed.
            if (p.x() < 0 || p.x() >= w || p.y() < 0 || p.y() >= h || (p.x() < 20 && p.y() < 20 && i == 0 && h <= 20))
                continue;
            EXPECT_TRUE(near(img.pixel(p), kBlocks[i], tolerance))
                << "block " << i << " at " << p.x() << "," << p.y() << ": " << std::hex << img.pixel(p);
        }
    }
    // Smaller pictures have too little room around the square for these checks.
    if (w > 24 && h > 24) {
        EXPECT_TRUE(near(img.pixel(0, 0), qRgb(0, 0, 0), tolerance));
        EXPECT_TRUE(near(img.pixel(12, 12), qRgb(0, 0, 0), tolerance));
        // The square ends at pixel 16: with an exact picture pixel 15 is the
        // square's and 16 the block's.
        if (tolerance == 0) {
            EXPECT_EQ(img.pixel(15, 8), qRgb(0, 0, 0));
            EXPECT_EQ(img.pixel(16, 8), kBlocks[0]);
            EXPECT_EQ(img.pixel(8, 15), qRgb(0, 0, 0));
            EXPECT_EQ(img.pixel(8, 16), kBlocks[0]);
        } else {
            // The edge lies on a block boundary of the encoder, so it stays
            // sharp: pixel 15 is dark and 16 red, on both axes.
            EXPECT_TRUE(near(img.pixel(15, 8), qRgb(0, 0, 0), 4 * tolerance)) << std::hex << img.pixel(15, 8);
            EXPECT_TRUE(near(img.pixel(16, 8), kBlocks[0], 4 * tolerance)) << std::hex << img.pixel(16, 8);
            EXPECT_TRUE(near(img.pixel(8, 15), qRgb(0, 0, 0), 4 * tolerance)) << std::hex << img.pixel(8, 15);
            EXPECT_TRUE(near(img.pixel(8, 16), kBlocks[0], 4 * tolerance)) << std::hex << img.pixel(8, 16);
        }
    }
}

// Runs the capture form against the real engine. Each test writes a page into the user's temp
// folder, sends the request through the shared DialogArgs and then reads the picture files from
// disk. User, data path, forms and web backend are global state, so SetUp establishes them for
// each test and TearDown resets the forms and the backend.
class RendererEngineTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterImagingForms();
        // Where the form leaves its capture, whether or not a JPEG is asked for. The content is
        // BMP despite the .tmp ending.
        bmp = Paths::resolve(UserDataPath, QStringLiteral("\\temp\\webpic.tmp"));
    }
    void TearDown() override
    {
        Forms::resetForTests();
        // The backend is a process-wide setting, so leaving the engine selected would carry over
        // to whatever tests run next.
        WebView::setBackend(WebView::Backend::Headless);
        DataRootTest::TearDown();
    }

    // Pages share one folder, which lets one page refer to another by its bare name, as the frame
    // test does.
    QString writePage(const QString& name, const QByteArray& html)
    {
        const QString path = Paths::resolve(UserDataPath, QStringLiteral("\\temp\\") + name);
        writeFileBytes(path, html);
        return path;
    }

    // Items 0 to 3 carry page, width, height and target, with the numbers passed as text. The
    // return value is the dialog's result, and the form answers through item 3, so tests read
    // DialogArgs[3] only after this call. An empty target asks for the capture itself and not a
    // JPEG.
    int render(const QString& page, int w, int h, const QString& target)
    {
        ReDimArgs(DialogArgs, 5);
        DialogArgs[0] = page;
        DialogArgs[1] = QString::number(w);
        DialogArgs[2] = QString::number(h);
        DialogArgs[3] = target;
        return Forms::showModal(QStringLiteral("frm网络截图"));
    }

    QString bmp;
};

TEST_F(RendererEngineTest, TheSignIsAJpegOfThePage)
{
    const QString page = writePage(QStringLiteral("Sign.html"), blocksPage(950, 150));
    const QString jpeg = dataPath(QStringLiteral("out/sign.jpg"));
    QDir().mkpath(QFileInfo(jpeg).path());
    ASSERT_EQ(render(page, 950, 150, jpeg), QDialog::Accepted);
    EXPECT_EQ(DialogArgs[3], jpeg);
    // JPEG is lossy, so colours may be off by up to 12 per channel; the BMP captures are compared
    // with tolerance 0.
    expectBlocks(DecodeJpegFile(jpeg), 950, 150, 12);
    const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (!grabDir.isEmpty())
        QFile::copy(jpeg, grabDir + QStringLiteral("/rendered-sign.jpg"));
}

TEST_F(RendererEngineTest, WithoutATargetTheCaptureIsHandedBackExactly)
{
    const QString page = writePage(QStringLiteral("webpic.html"), blocksPage(950, 150));
    // Listed after the page has been written, so the page is part of the starting state and only
    // files made by the render can differ.
    const QStringList before = QDir(QFileInfo(bmp).path()).entryList(QDir::Files);
    ASSERT_EQ(render(page, 950, 150, QString()), QDialog::Accepted);
    EXPECT_EQ(DialogArgs[3], bmp);
    QImageReader reader(bmp);
    // The format is asked of the reader because the file name says nothing about it.
    EXPECT_EQ(reader.format(), "bmp");
    expectBlocks(reader.read().convertToFormat(QImage::Format_RGB32), 950, 150, 0);
    // No JPEG anywhere: only the capture was added beside the page.
    QStringList after = QDir(QFileInfo(bmp).path()).entryList(QDir::Files);
    // These two names are the only additions allowed; removeAll does nothing when a name is not
    // there.
    after.removeAll(QStringLiteral("webpic.tmp"));
    after.removeAll(QStringLiteral("webpic-blank.html"));
    EXPECT_EQ(after, before);
}

TEST_F(RendererEngineTest, TheLargestPageComesOutWhole)
{
    // 2184 is the largest side accepted; the bad-request test shows 2185 being refused.
    const QString page = writePage(QStringLiteral("big.html"), blocksPage(2184, 1500));
    ASSERT_EQ(render(page, 2184, 1500, QString()), QDialog::Accepted);
    expectBlocks(QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32), 2184, 1500, 0);
}

TEST_F(RendererEngineTest, ExistingFilesAreReplaced)
{
    const QString jpeg = dataPath(QStringLiteral("out/old.jpg"));
    // Neither old file is a picture, so decoding both afterwards proves that both were replaced.
    // The capture is written even when a JPEG target is given.
    writeFileBytes(jpeg, "an old file");
    writeFileBytes(bmp, "an old capture");
    const QString page = writePage(QStringLiteral("Sign.html"), blocksPage(200, 60));
    ASSERT_EQ(render(page, 200, 60, jpeg), QDialog::Accepted);
    expectBlocks(DecodeJpegFile(jpeg), 200, 60, 12);
    expectBlocks(QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32), 200, 60, 0);
}

TEST_F(RendererEngineTest, APageWithAFrameIsCapturedOnce)
{
    writePage(QStringLiteral("inner.html"),
              "<!DOCTYPE html><html><body style=\"margin:0;background:#10e0e0\"></body></html>");
    // The frame covers x 200 to 259 and y 40 to 79, so (230, 60) is its middle. (100, 20) lies in
    // the second block, which spans x 75 to 149, and shows that the page around the frame was
    // drawn too.
    const QString page = writePage(
        QStringLiteral("framed.html"),
        blocksPage(300, 100, "<iframe src=\"inner.html\" style=\"position:absolute;left:200px;top:40px;width:60px;"
                             "height:40px;border:0\"></iframe>"));
    // Emptied first so that the count of 1 below covers this render alone.
    Forms::clearModalHistory();
    ASSERT_EQ(render(page, 300, 100, QString()), QDialog::Accepted);
    EXPECT_EQ(Forms::modalHistory().size(), 1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm网络截图")));
    const QImage img = QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(300, 100));
    EXPECT_EQ(img.pixel(230, 60), qRgb(0x10, 0xe0, 0xe0));
    EXPECT_EQ(img.pixel(100, 20), kBlocks[1]);
}

TEST_F(RendererEngineTest, TwentyRendersInARowAreNeverWhiteOrPartial)
{
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Each size differs, from 120 x 40 up to 253 x 97, so a capture left over from the
        // previous round fails the size check at once. Tolerance 0 then catches white or
        // half-drawn areas.
        const int w = 120 + 7 * i;
        const int h = 40 + 3 * i;
        const QString page = writePage(QStringLiteral("run%1.html").arg(i), blocksPage(w, h));
        ASSERT_EQ(render(page, w, h, QString()), QDialog::Accepted);
        expectBlocks(QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB32), w, h, 0);
    }
}

TEST_F(RendererEngineTest, ABadRequestClosesWithItemThreeUnchanged)
{
    const QString page = writePage(QStringLiteral("Sign.html"), blocksPage(100, 50));
    const QString jpeg = dataPath(QStringLiteral("out/keep.jpg"));
    writeFileBytes(jpeg, "keep");
    // Zero, one above the limit, a fraction and a word. Page and height are valid throughout, so
    // the width alone causes the refusal.
    for (const char* side : {"0", "2185", "1.5", "abc"}) {
        SCOPED_TRACE(side);
        // Filled in by hand because render() takes whole numbers and could not pass "1.5" or
        // "abc".
        ReDimArgs(DialogArgs, 5);
        DialogArgs[0] = page;
        DialogArgs[1] = QString::fromLatin1(side);
        DialogArgs[2] = QStringLiteral("50");
        DialogArgs[3] = jpeg;
        EXPECT_EQ(Forms::showModal(QStringLiteral("frm网络截图")), QDialog::Rejected);
        EXPECT_EQ(DialogArgs[3], jpeg);
    }
    // Here the size is fine and the page file does not exist.
    EXPECT_EQ(render(Paths::resolve(UserDataPath, QStringLiteral("\\temp\\none.html")), 100, 50, jpeg),
              QDialog::Rejected);
    EXPECT_EQ(DialogArgs[3], jpeg);
    // A refused request must leave the target's old content alone and write no capture, not even a
    // partial one.
    EXPECT_EQ(readFileBytes(jpeg), "keep");
    EXPECT_FALSE(QFileInfo::exists(bmp));
}

}  // namespace
