// The bound on the pictures the program opens, on the platform's roads that
// read a picture file: refused from the header, the size told, a picture
// within the bound read as before.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/PictureBound.h"

namespace {

class PictureBoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<QWidget>();
        image = new ImageControl(window.get(), "imgPic");
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeFileBytes(path, bytes);
        return path;
    }
    QTemporaryDir dir;
    std::unique_ptr<QWidget> window;
    ImageControl* image = nullptr;
};

// Each road reads a file; true when it took the picture. `refused` takes the
// size the road refused, where the road tells it.
struct Road {
    const char* name;
    std::function<bool(ImageControl*, const QString&, QSize*)> read;
};

const Road kRoads[] = {
    {"ReadBoundedPicture",
     [](ImageControl* c, const QString& p, QSize* r) {
         const QImage picture = ReadBoundedPicture(p, r);
         if (!picture.isNull())
             c->setPicture(picture);
         return !picture.isNull();
     }},
    {"setPictureFile", [](ImageControl* c, const QString& p, QSize* r) { return c->setPictureFile(p, r); }},
    {"setPictureFileDeferred", [](ImageControl* c, const QString& p, QSize* r) { return c->setPictureFileDeferred(p, r); }},
};

TEST_F(PictureBoundTest, EveryRoadRefusesAPictureLargerThanTheProgramOpensFromItsHeader)
{
    // Without Qt's own limit in the way, the bound alone must hold.
    const QtReaderLimit limit;
    QImage held(12, 8, QImage::Format_RGB32);
    held.fill(Qt::blue);
    for (const LargePicture& large : LargePictures()) {
        const QString path = write(large.name, large.bytes);
        EXPECT_EQ(RefusedPictureSize(path), large.size) << large.name;
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(large.name) + " by " + road.name);
            image->setPicture(held);
            QSize refused;
            const qint64 decodes = BoundedDecodesBegun();
            EXPECT_FALSE(road.read(image, path, &refused));
            EXPECT_EQ(BoundedDecodesBegun(), decodes) << "refused only once decoded";
            EXPECT_EQ(refused, large.size);
            EXPECT_EQ(image->Picture(), held) << "a refused file leaves the picture held";
            EXPECT_EQ(image->Width(), 12 * 15);
        }
    }
}

TEST_F(PictureBoundTest, PicturesWithinTheBoundAndFilesThatAreNoPictureAreReadAsBefore)
{
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("small.png"));
    ASSERT_TRUE(source.save(png, "PNG"));
    // A GIF of 300 x 200 written here, and a BMP at the largest side allowed.
    const QString gif = write("small.gif", gifAnnouncing(300, 200, 200));
    const QString bmp = write("side.bmp", bmpAnnouncing(30000, 1));
    const struct {
        QString path;
        QSize size;
    } fine[] = {{png, {40, 30}}, {gif, {300, 200}}, {bmp, {30000, 1}}};
    const QString text = write("text.png", "not a picture");
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        for (const auto& f : fine) {
            QSize refused;
            image->setPicture({});
            EXPECT_TRUE(road.read(image, f.path, &refused)) << f.path.toStdString();
            EXPECT_FALSE(refused.isValid());
            EXPECT_EQ(RefusedPictureSize(f.path), QSize());
        }
        EXPECT_EQ(image->Picture().size(), QSize(30000, 1));
        QSize refused;
        EXPECT_FALSE(road.read(image, text, &refused));
        EXPECT_FALSE(refused.isValid()) << "no size to tell for a file that is no picture";
    }
    EXPECT_EQ(ReadBoundedPicture(png).convertToFormat(QImage::Format_RGB32), source);
    EXPECT_EQ(RefusedPictureSize(text), QSize());
}

// Qt's readers stop far below the bound by default (and the setting is the
// whole program's): every road reads a picture within the bound past it.
TEST_F(PictureBoundTest, APictureWithinTheBoundIsReadPastQtsOwnReaderLimit)
{
    QImage source(1100, 1000, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    const QString png = dir.filePath(QStringLiteral("large.png"));
    ASSERT_TRUE(source.save(png, "PNG"));
    const QtReaderLimit limit(1);  // the picture takes 4.2 MB
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        image->setPicture({});
        EXPECT_TRUE(road.read(image, png, nullptr));
        EXPECT_EQ(image->Picture().convertToFormat(QImage::Format_RGB32), source);
        EXPECT_EQ(QImageReader::allocationLimit(), 1) << "the program's setting is put back";
    }
}

TEST_F(PictureBoundTest, TheBoundAndTheMembersMessage)
{
    const struct {
        qint64 w, h;
        bool allowed;
    } cases[] = {
        {30000, 3333, true}, {10000, 10000, true}, {1, 1, true},  {30001, 1, false},
        {1, 30001, false},   {10000, 10001, false}, {0, 10, false}, {10, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureSizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
    EXPECT_EQ(PictureTooLargeMessage(QStringLiteral("/p/大.png"), {20000, 20000}),
              QStringLiteral("无法打开图像文件“/p/大.png”：图像的大小是 20000×20000 像素，超出了本程序能处理的大小"
                             "（最多 1 亿像素，每边最多 30000 像素）。"));
    // A reader on bytes in memory is held to the same bound.
    QByteArray bytes = gifAnnouncing(11335, 11308, 129);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QSize refused;
    EXPECT_TRUE(ReadBoundedPicture(reader, &refused).isNull());
    EXPECT_EQ(refused, QSize(11335, 11308));
}

}  // namespace
