// A road that needs only a picture's size checks a JPEG without decoding it
// whole, refuses what the whole decode cannot read, and hands the measuring
// control a picture the crop can still take whole.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/ImageControl.h"

namespace {

const PictureRoad kSizeOnly{PictureRoad::Unlisted(), {.upload = true, .sizeOnly = true}};
const PictureRoad kPixels{PictureRoad::Unlisted(), {.upload = true}};

QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x ^ y) % 256));
    return image;
}

}  // namespace

class ChosenPictureTest : public DataRootTest {};

TEST_F(ChosenPictureTest, ASizeOnlyRoadRefusesTheJpegsARoadThatDecodesRefuses)
{
    // Bytes changed at random inside the scans: some files decode with grey
    // blocks, some stop the decoder (a changed byte that reads as a marker, a
    // damaged table between progressive scans), some no longer end whole.
    const QString path = dataPath(QStringLiteral("damaged.jpg"));
    const QString damaged = QStringLiteral("图片已损坏，无法读取。");
    QRandomGenerator rng(11);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray clean = jpegOf(pattern(320, 240), progressive, 90);
        const qsizetype scans = clean.indexOf("\xFF\xDA");
        ASSERT_GT(scans, 0);
        int undecodable = 0, taken = 0;
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = clean;
            for (int k = 1 + rng.bounded(8); k > 0; --k)
                bytes[scans + 2 + rng.bounded(int(bytes.size() - scans - 4))] = char(rng.bounded(256));
            writeFileBytes(path, bytes);
            const QString decoding = ChosenPictureRefusal(kPixels, path);
            ASSERT_EQ(ChosenPictureRefusal(kSizeOnly, path), decoding) << "round " << round;
            undecodable += decoding.endsWith(damaged);
            taken += decoding.isEmpty();
        }
        // Files the decoder stops at, and files taken, both met: or the
        // table proves nothing.
        EXPECT_GT(undecodable, 0);
        EXPECT_GT(taken, 0);
    }
}

TEST_F(ChosenPictureTest, TheMeasuringControlHoldsTheWholePicture)
{
    const QImage original = pattern(1200, 700);
    const QByteArray bytes = jpegOf(original, false, 90);
    const QString path = dataPath(QStringLiteral("photo.jpg"));
    writeFileBytes(path, bytes);
    QImageReader reader(path);
    const QImage whole = reader.read();
    ASSERT_FALSE(whole.isNull());
    const struct {
        const char* road;
        const PictureRoad& options;
        bool decodedAtTheChoice;
    } cases[] = {{"size only", kSizeOnly, false}, {"pixels", kPixels, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const ChosenPicture chosen = OpenChosenPicture(c.options, path);
        ASSERT_TRUE(chosen.chosen()) << chosen.refusal.toStdString();
        EXPECT_EQ(!chosen.picture.isNull(), c.decodedAtTheChoice);
        ImageControl control(nullptr);
        control.setStretch(false);
        ASSERT_TRUE(PutChosenPicture(&control, chosen));
        EXPECT_EQ(control.Width(), 1200 * 15);
        EXPECT_EQ(control.Height(), 700 * 15);
        EXPECT_EQ(control.Picture().convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
    }
    // A file changed since the choice into no picture leaves the control as it was.
    const ChosenPicture chosen = OpenChosenPicture(kSizeOnly, path);
    ASSERT_TRUE(chosen.chosen());
    writeFileBytes(path, "no longer a picture");
    ImageControl control(nullptr);
    control.setStretch(false);
    EXPECT_FALSE(PutChosenPicture(&control, chosen));
    EXPECT_TRUE(control.Picture().isNull());
}
