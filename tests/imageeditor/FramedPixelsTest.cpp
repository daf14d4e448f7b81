// Save, crop and merge take exactly the pixels under the frame: the picture
// and the frame are placed by one rule, so a frame or picture whose edge falls
// on half a pixel does not move the result by a row or a column, and a crop
// or merge repeated leaves the framed part as it was.
#include "ImageEditorFixture.h"

#include <functional>

namespace {

// Every pixel tells its place: a shift by one row or column changes them all.
QImage placedPattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 7) & 255, (y * 11) & 255, ((x / 16) * 37 + (y / 16) * 59) & 255);
    }
    return image;
}

// The part of a picture centred on the canvas that a frame centred on the same
// canvas shows: the sizes differ by even numbers, so the part lies at whole
// pixels whatever the halves of the two centrings; outside the picture, the
// canvas colour.
QImage framedPart(const QImage& picture, QSize frame)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(SystemColor(12));
    QPainter p(&out);
    p.drawImage(QPoint((frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2), picture);
    return out;
}

class FramedPixelsTest : public ImageEditorTest {
protected:
    // Saves and returns what was captured for the file and the decoded file.
    std::pair<QImage, QImage> saveAndRead(const QString& name)
    {
        const QString path = save(QDir(root()).filePath(name));
        return {editor->picSaveJPG->Picture(), DecodeJpegFile(path)};
    }

    // What the screen shows inside the frame's outline: the picture control
    // at its place, the canvas colour around it.
    QImage shownPart(const QImage& picture) const
    {
        const QRect frame = editor->shaCut->geometry();
        QImage out(frame.size(), QImage::Format_RGB32);
        out.fill(SystemColor(12));
        QPainter p(&out);
        p.drawImage(editor->imgPic->pos() - frame.topLeft(), picture);
        return out;
    }

    void chooseFrame(QSize frame)
    {
        for (int i = 0; i < editor->cobSetSize->count(); ++i)
            if (const auto px = FrameSizes::PresetPixels(editor->cobSetSize->itemText(i)); px && *px == frame) {
                editor->cobSetSize->setCurrentIndex(i);
                editor->cobSetSize_Click();
                return;
            }
        // A free size, typed into the panel.
        QTest::mouseClick(editor->cmdOtherSize, Qt::LeftButton);
        editor->txtSizeW->setText(QString::number(frame.width()));
        editor->txtSizeH->setText(QString::number(frame.height()));
        QTest::mouseClick(editor->cmdSetSizeYes, Qt::LeftButton);
    }
};

TEST_F(FramedPixelsTest, SaveCropAndMergeKeepTheFramedPartPixelForPixel)
{
    const EditorGeometry& g = editor->geometryModel();
    // The canvas keeps the height of the window at its load, whatever the
    // window's later size.
    const int canvasHeight = Twips::toPixels(g.canvas().height);
    ASSERT_EQ(canvasHeight % 2, 1) << canvasHeight;
    const struct {
        QSize client;   // the window's size before the picture is opened
        QSize picture;  // even steps from the frame
        QSize frame;
    } cases[] = {
        // A photo larger than the canvas: the framed part is the one shown,
        // also where the canvas is an odd number of pixels wide or high, so
        // that the frame's centring leaves half a pixel above 0 and the
        // photo's below.
        {{1024, 712}, {4000, 3000}, {600, 450}},
        {{1023, 700}, {1200, 900}, {600, 450}},
        {{1101, 700}, {1401, 1000}, {301, 200}},
        {{1365, 740}, {2001, 1500}, {115, 150}},
        // The canvas is (client width - 310) x canvasHeight pixels. Halves:
        {{1024, 712}, {700, 600}, {600, 450}},  // top
        {{1024, 712}, {475, 640}, {375, 500}},  // left and top
        {{1023, 700}, {600, 475}, {500, 375}},  // left
        {{1100, 768}, {330, 245}, {250, 185}},  // none
        {{1100, 640}, {150, 125}, {250, 185}},  // none, the picture inside the frame
        {{1101, 700}, {401, 300}, {301, 200}},  // top, a free size
        {{1366, 738}, {700, 700}, {600, 600}},  // top
        {{1366, 738}, {181, 164}, {115, 150}},  // left
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.client.width() << "x" << c.client.height() << ", picture "
                                        << c.picture.width() << "x" << c.picture.height() << ", frame "
                                        << c.frame.width() << "x" << c.frame.height());
        ASSERT_TRUE(ResizeAndWait(editor, c.client));
        const QImage picture = placedPattern(c.picture.width(), c.picture.height());
        open(fixture(QStringLiteral("p%1.bmp").arg(n), picture));
        chooseFrame(c.frame);
        ASSERT_EQ(QSize(g.frameWidthPx(), g.frameHeightPx()), c.frame);
        const QImage want = shownPart(picture);
        // The picture and the frame are centred alike, whether the picture
        // lies inside the canvas or reaches past it.
        EXPECT_TRUE(want == framedPart(picture, c.frame)) << "the frame's outline is not where it is centred";

        const auto [a, aFile] = saveAndRead(QStringLiteral("a%1.jpg").arg(n));
        ASSERT_EQ(a.size(), c.frame);
        EXPECT_TRUE(a == want) << "the first save differs from the framed part";
        ASSERT_EQ(aFile.size(), c.frame);

        // Cropped twice, then merged: the picture lies under the frame and
        // each save holds the same pixels, file for file.
        const char* steps[] = {"crop", "crop", "merge"};
        for (const char* step : steps) {
            SCOPED_TRACE(step);
            click(QByteArray(step) == "crop" ? editor->imgCutPic : editor->imgHBPic);
            EXPECT_EQ(editor->imgPic->geometry(), editor->shaCut->geometry());
            EXPECT_TRUE(editor->imgPic->Picture() == want);
            const auto [b, bFile] = saveAndRead(QStringLiteral("%1%2.jpg").arg(QString::fromUtf8(step)).arg(n));
            EXPECT_TRUE(b == want);
            EXPECT_TRUE(bFile == aFile);
            if (b != want && b.size() == want.size()) {
                // Which rows went astray, for the reader of the failure.
                for (int y : {0, want.height() - 1})
                    EXPECT_TRUE(b.copy(0, y, want.width(), 1) == want.copy(0, y, want.width(), 1)) << "row " << y;
                for (int x : {0, want.width() - 1})
                    EXPECT_TRUE(b.copy(x, 0, 1, want.height()) == want.copy(x, 0, 1, want.height())) << "column " << x;
            }
        }
        ++n;
    }
}

}  // namespace

namespace {

// A zoomed picture is centred on the canvas with the frame, and what the frame
// holds is the same whatever the window's width: one width makes the canvas
// odd in half pixels, where the picture's centring and the frame's each leave
// half a pixel, and the two must not round apart.
TEST_F(FramedPixelsTest, SavesAfterAZoomAreTheSameAtEveryWindowWidth)
{
    const struct {
        const char* name;
        QSize picture;
        std::function<void()> zoom;
    } cases[] = {
        // 1.1 read as a single is a little more: the picture is a little
        // wider than 1320 pixels.
        {"zoom in", {1200, 900}, [&] { click(editor->imgZoomIn); }},
        {"zoom out", {1200, 900}, [&] { click(editor->imgZoomOut); }},
        // One step of the slider: the picture's and the frame's centrings
        // differ by a hundredth of a pixel.
        {"slider", {1202, 902},
         [&] {
             editor->sli1->setFocus();
             QTest::keyClick(editor->sli1, Qt::Key_Right);
         }},
    };
    const int height = editor->height();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResizeAndWait(editor, QSize(1366, height)));
        open(fixture(QStringLiteral("z%1.bmp").arg(n), placedPattern(c.picture.width(), c.picture.height())));
        chooseFrame({250, 185});
        c.zoom();
        const auto [first, firstFile] = saveAndRead(QStringLiteral("z%1-1366.jpg").arg(n));
        ASSERT_EQ(first.size(), QSize(250, 185));
        const QByteArray firstBytes = readFileBytes(QDir(root()).filePath(QStringLiteral("z%1-1366.jpg").arg(n)));
        for (int width : {1365, 1201, 999, 1200}) {
            SCOPED_TRACE(width);
            ASSERT_TRUE(ResizeAndWait(editor, QSize(width, height)));
            const QString name = QStringLiteral("z%1-%2.jpg").arg(n).arg(width);
            const auto [again, againFile] = saveAndRead(name);
            EXPECT_TRUE(again == first);
            EXPECT_EQ(readFileBytes(QDir(root()).filePath(name)), firstBytes);
        }
        ++n;
    }
}

}  // namespace
