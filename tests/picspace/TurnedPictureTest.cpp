// Turning pictures by quarter turns: the small preview the turn buttons show
// and the turned copy an upload sends, read back with Qt's JPEG and BMP
// readers.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "imaging/cDIBSection1.h"
#include "picspace/TurnedPicture.h"
#include "picspace/UploadRules.h"

namespace {

// A picture with a red block in its top-left quarter on blue, so that each
// turn shows where that corner went.
QImage turnMarked(int w, int h)
{
    // Drawn in code at any size, so no picture files are needed. The block ends at half the width
    // and height, rounded down: for 50 x 20 it covers 25 x 10 pixels.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 200));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(220, 0, 0));
    return image;
}

// The order runs clockwise from the top left and must match the probe points in redCorner, which
// turns a probe's index straight into a Corner.
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

// The corner that is red: the quarters' centres are read, far from any seam.
Corner redCorner(const QImage& image)
{
    const int w = image.width(), h = image.height();
    // For a 400 x 300 picture the points are (100, 75), (300, 75), (300, 225) and (100, 225).
    const QPoint probes[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {3 * w / 4, 3 * h / 4}, {w / 4, 3 * h / 4}};
    // The limits leave wide room around the drawn colours, red at 220 and blue at 200, because
    // scaling and JPEG coding shift the values a little.
    for (int i = 0; i < 4; ++i)
        if (qRed(image.pixel(probes[i])) > 150 && qBlue(image.pixel(probes[i])) < 100)
            return Corner(i);
    // The failure is recorded before a corner is returned, so a case that expects TopLeft cannot
    // pass by accident.
    ADD_FAILURE() << "no red corner";
    return Corner::TopLeft;
}

class TurnedPictureTest : public ::testing::Test {
protected:
    // Saves the picture under the test's own temporary folder and returns its full path. A failed
    // save is reported but does not stop the test.
    QString file(const QString& name, const QImage& image, const char* format)
    {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed, so nothing
    // carries over from one test to the next.
    QTemporaryDir dir;
};

TEST_F(TurnedPictureTest, PreviewFitsToTheBoxThenTurnsClockwiseForPositiveTurns)
{
    const QString path = file(QStringLiteral("a.bmp"), turnMarked(400, 300), "BMP");
    struct Case {
        int turns;
        QSize size;
        Corner red;
    };
    // Fitting 400 x 300 into 300 pixels gives 300 x 225; an odd number of turns then swaps the
    // sides. One clockwise turn carries the red corner from top left to top right, and -1 ends
    // where 3 does.
    const Case cases[] = {
        {0, {300, 225}, Corner::TopLeft},     {1, {225, 300}, Corner::TopRight},
        {2, {300, 225}, Corner::BottomRight}, {3, {225, 300}, Corner::BottomLeft},
        {-1, {225, 300}, Corner::BottomLeft}, {-2, {300, 225}, Corner::BottomRight},
    };
    for (const Case& c : cases) {
        const QImage preview = TurnedPreviewFromFile(path, c.turns, kBatchTurnBoxPixels);
        EXPECT_EQ(preview.size(), c.size) << c.turns;
        EXPECT_EQ(redCorner(preview), c.red) << c.turns;
    }
    // In the row's 600-twip box the turned preview of 3375 x 4500 twips shows at 450 x 600.
    const QImage once = TurnedPreviewFromFile(path, 1, kBatchTurnBoxPixels);
    // The factor 15 converts pixels to twips at 96 dots per inch, so 225 x 300 pixels become 3375
    // x 4500 twips.
    EXPECT_EQ(FitToBox(once.width() * 15, once.height() * 15, kRowThumbBox), QSizeF(450, 600));
}

TEST_F(TurnedPictureTest, SmallPicturesAreEnlargedForThePreview)
{
    const QString small = file(QStringLiteral("s.bmp"), turnMarked(50, 20), "BMP");
    const QImage turned = TurnedPreviewFromFile(small, 1, kBatchTurnBoxPixels);
    // 50 x 20 grows to 300 x 120 and is then turned. In twips that is 1800 x 4500, which the 600
    // box brings down to 240 x 600.
    EXPECT_EQ(turned.size(), QSize(120, 300));
    EXPECT_EQ(FitToBox(turned.width() * 15, turned.height() * 15, kRowThumbBox), QSizeF(240, 600));

    const QString square = file(QStringLiteral("q.bmp"), turnMarked(30, 30), "BMP");
    // The fourth NextTurns goes back to 0, so this preview is only enlarged and not turned.
    const QImage fourTurns = TurnedPreviewFromFile(square, NextTurns(NextTurns(NextTurns(NextTurns(0, 1), 1), 1), 1),
                                                   kBatchTurnBoxPixels);
    EXPECT_EQ(fourTurns.size(), QSize(300, 300));
    EXPECT_EQ(FitToBox(fourTurns.width() * 15, fourTurns.height() * 15, kRowThumbBox), QSizeF(600, 600));
    EXPECT_EQ(TurnedPreviewFromFile(square, 1, kReplaceTurnBoxPixels).size(), QSize(100, 100));
}

TEST_F(TurnedPictureTest, AFileThatIsNoPictureGivesNoPreviewAndSaysWhy)
{
    QString error;
    EXPECT_TRUE(TurnedPreviewFromFile(QDir(dir.path()).filePath(QStringLiteral("none.jpg")), 1, 300, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // A default-constructed section holds no picture, and the answer must again be a null image.
    EXPECT_TRUE(TurnedPreview(cDIBSection1(), 1, 300).isNull());
}

TEST_F(TurnedPictureTest, WritesTheTurnedFileAtFullSizeAsJpegOrBitmap)
{
    // The sides differ, so a swap after an odd turn shows in the size. 640 also exceeds the
    // preview box, which would expose a copy written at preview size.
    const QString source = file(QStringLiteral("big.jpg"), turnMarked(640, 200), "JPG");
    struct Case {
        int turns;
        TurnedFileFormat format;
        const char* name;
        QByteArray readerFormat;
        QSize size;
        Corner red;
    };
    const Case cases[] = {
        {1, TurnedFileFormat::Jpeg, "t1.jpg", "jpeg", {200, 640}, Corner::TopRight},
        {-1, TurnedFileFormat::Jpeg, "t3.jpg", "jpeg", {200, 640}, Corner::BottomLeft},
        {2, TurnedFileFormat::Bitmap, "t2.bmp", "bmp", {640, 200}, Corner::BottomRight},
        {0, TurnedFileFormat::Jpeg, "t0.jpg", "jpeg", {640, 200}, Corner::TopLeft},
    };
    for (const Case& c : cases) {
        const QString target = QDir(dir.path()).filePath(QString::fromUtf8(c.name));
        QString error;
        // An assertion that ends the test is used because the lines below read the file it should
        // have written.
        ASSERT_TRUE(WriteTurnedPicture(source, c.turns, target, c.format, &error)) << qPrintable(error);
        QImageReader reader(target);
        // The format is asked before reading, while the reader still stands at the start of the
        // file, and must be the one requested.
        EXPECT_EQ(reader.format(), c.readerFormat) << c.name;
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.size(), c.size) << c.name;
        EXPECT_EQ(redCorner(back), c.red) << c.name;
    }
}

TEST_F(TurnedPictureTest, AFailedWriteLeavesTheOldTargetAndSaysWhy)
{
    const QString target = QDir(dir.path()).filePath(QStringLiteral("keep.jpg"));
    // The old content is a plain word, so any write to the target, even one that only empties it,
    // would show in the comparison below.
    writeFileBytes(target, "old");
    QString error;
    // The source is missing here, so the failure has to come up before the target is touched.
    EXPECT_FALSE(WriteTurnedPicture(QDir(dir.path()).filePath(QStringLiteral("gone.jpg")), 1, target,
                                    TurnedFileFormat::Jpeg, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFileBytes(target), QByteArray("old"));

    const QString source = file(QStringLiteral("ok.bmp"), turnMarked(20, 10), "BMP");
    // Cleared so that the message from the first failure cannot satisfy the second check.
    error.clear();
    // This time the source is good and the target's folder does not exist, so the error comes from
    // the writing side.
    EXPECT_FALSE(WriteTurnedPicture(source, 1, QDir(dir.path()).filePath(QStringLiteral("no/such/dir/x.jpg")),
                                    TurnedFileFormat::Jpeg, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
