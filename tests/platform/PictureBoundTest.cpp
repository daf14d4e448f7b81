// The bound on the pictures the program opens, on the platform's roads that
// read a picture file: refused from the header, the size told, a picture
// within the bound read as before.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>

#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <memory>

#include "LargeHeaders.h"
#include "PeakMemory.h"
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

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes;
}

QImage colours(int w, int h, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor::fromHsv((x * 7 + y * 3) % 360, 200, 220, 100 + (x + y) % 156));
    return image;
}

QByteArray smallPng() { return encoded(colours(24, 16), "PNG"); }

// An icon's bitmap entry: the info header (its height counts the mask) and
// the pixels of the first row of the picture only.
QByteArray bitmapEntry(int w, int heightWithMask)
{
    QByteArray b;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    put32(40);
    put32(uint32_t(w));
    put32(uint32_t(heightWithMask));
    b.append(char(1)).append(char(0)).append(char(32)).append(char(0));
    for (int i = 0; i < 6; ++i)
        put32(0);
    b.append(QByteArray(4 * qMin(w, 64), char(0x40)));
    return b;
}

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
    // Besides the usual large pictures, icons whose directory says 16 x 16
    // and whose entry is a PNG far beyond the bound: 90 bytes (324 MB in one
    // block had the decode begun) and some 560 KB of a whole picture (549 MB);
    // a second entry beyond the bound after a small first; and a cursor whose
    // bitmap's own header is beyond it.
    QList<LargePicture> pictures = LargePictures();
    const QByteArray tiny = iconOfHugePng();
    EXPECT_EQ(tiny.size(), 90);
    const QByteArray whole = iconOfWholeHugePng();
    EXPECT_LT(whole.size(), 600 * 1024);
    pictures.append({"tiny.ico", tiny, {18000, 18000}});
    pictures.append({"whole.ico", whole, {12000, 12000}});
    pictures.append({"second.ico", iconHolding({smallPng(), pngAnnouncing(30001, 2)}), {30001, 2}});
    pictures.append({"bitmap.cur", iconHolding({bitmapEntry(20000, 2 * 20000)}, 32, true), {20000, 20000}});
    for (const LargePicture& large : pictures) {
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

// Pictures of every format the program opens, as members have them: each
// announced at the size it decodes to and read, though the program's own
// reader limit is 1 MB.
struct Ordinary {
    const char* name;
    QByteArray bytes;
    QSize size;
    bool fromMemory = true;  // false: an icon, which Qt knows only by its name
};

QByteArray jpegWithSegments(const QByteArray& jpeg)
{
    // A large metadata segment, a comment and fill bytes before the frame, as
    // cameras and editors write them.
    QByteArray app1("\xFF\xE1", 2);
    const int length = 60000;
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(QByteArray(length - 8, 'x'));
    const QByteArray comment = QByteArray("\xFF\xFF\xFE\x00\x07hello", 10);
    return jpeg.left(2) + app1 + comment + jpeg.mid(2);
}

QList<Ordinary> OrdinaryPictures()
{
    QImageWriter::supportedImageFormats();  // loads the plugins
    const QByteArray progressive = jpegOf(colours(200, 120, QImage::Format_RGB32), true);
    EXPECT_FALSE(progressive.isEmpty());
    const QByteArray photo = encoded(colours(320, 240, QImage::Format_RGB32), "JPEG", 90);
    return {
        {"photo.jpg", photo, {320, 240}},
        {"progressive.jpg", progressive, {200, 120}},
        {"camera.jpg", jpegWithSegments(photo), {320, 240}},
        {"rgba.png", encoded(colours(64, 48), "PNG"), {64, 48}},
        {"deep.png", encoded(colours(40, 30, QImage::Format_RGBA64), "PNG"), {40, 30}},
        {"palette.png", encoded(colours(50, 20).convertToFormat(QImage::Format_Indexed8), "PNG"), {50, 20}},
        {"grey.png", encoded(colours(33, 7).convertToFormat(QImage::Format_Grayscale8), "PNG"), {33, 7}},
        {"small.gif", gifAnnouncing(300, 200, 200), {300, 200}},
        {"screen.gif", gifScreenAnnouncing(300, 200, 60), {300, 200}},
        {"picture.bmp", encoded(colours(33, 17, QImage::Format_RGB32), "BMP"), {33, 17}},
        {"icon.ico", encoded(colours(32, 32), "ICO"), {32, 32}, false},
        {"png.ico", iconHolding({smallPng()}), {24, 16}, false},
        {"picture.ppm", encoded(colours(21, 13, QImage::Format_RGB32), "PPM"), {21, 13}},
        {"picture.xpm", encoded(colours(9, 5).convertToFormat(QImage::Format_Indexed8), "XPM"), {9, 5}},
    };
}

TEST_F(PictureBoundTest, OrdinaryPicturesOfEveryFormatAreAnnouncedAtTheirSizeAndRead)
{
    const QtReaderLimit limit(1);
    for (const Ordinary& o : OrdinaryPictures()) {
        const QString path = write(o.name, o.bytes);
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(AnnouncedPictureSize(reader), o.size) << o.name;
        EXPECT_EQ(RefusedPictureSize(path), QSize()) << o.name;
        for (const Road& road : kRoads) {
            if (!o.fromMemory && road.name == std::string("setPictureFileDeferred"))
                continue;
            SCOPED_TRACE(std::string(o.name) + " by " + road.name);
            image->setPicture({});
            QSize refused;
            EXPECT_TRUE(road.read(image, path, &refused));
            EXPECT_FALSE(refused.isValid());
            EXPECT_EQ(image->Picture().size(), o.size);
            EXPECT_EQ(QImageReader::allocationLimit(), 1);
        }
    }
    // Pixel for pixel where the format keeps them.
    const QImage source = colours(64, 48);
    EXPECT_EQ(ReadBoundedPicture(write("again.png", encoded(source, "PNG"))).convertToFormat(QImage::Format_ARGB32), source);
}

// A progressive JPEG as Qt writes it, its frame header then made to announce
// `size` with every component at full resolution (4:4:4), as a few hundred
// bytes can: the decoder keeps 128 bytes of coefficients for every 8 x 8
// block of each component, besides the picture.
QByteArray progressiveJpeg(QSize size)
{
    QByteArray bytes = jpegOf(colours(16, 16, QImage::Format_RGB32), true);
    EXPECT_FALSE(bytes.isEmpty());
    const qsizetype sof = bytes.indexOf("\xFF\xC2");
    EXPECT_GT(sof, 0);
    uchar* p = reinterpret_cast<uchar*>(bytes.data()) + sof;
    qToBigEndian<quint16>(quint16(size.height()), p + 5);
    qToBigEndian<quint16>(quint16(size.width()), p + 7);
    for (int c = 0; c < p[9]; ++c)
        p[10 + 3 * c + 1] = 0x11;
    return bytes;
}

// A GIF whose logical screen is 65535 x 1500 and whose first frame is one
// pixel: the graphic-control extension before it starts with an empty block,
// which the decoder reads as a block of no bytes and not as its end.
QByteArray wideScreenGif()
{
    QByteArray b("GIF89a", 6);
    b += QByteArray("\xFF\xFF\xDC\x05\x00\x00\x00", 7);  // 65535 x 1500, no colour table
    b += QByteArray("\x21\xF9\x00\x00", 4);              // an empty first block, then the end
    b += QByteArray("\x2C\0\0\0\0\x01\0\x01\0\0", 10);   // a frame of 1 x 1
    b += QByteArray("\x02\x02\x44\x01\x00", 5);          // its data
    b += ';';
    return b;
}

// What a decode takes is what was announced for it: a header that announces
// more than kMostDecodeBytes with the decoder's own buffers is refused before
// any is taken, and a picture within it is decoded in no more than announced.
TEST_F(PictureBoundTest, ADecodeTakesNoMoreMemoryThanItsHeaderAnnounced)
{
    const QtReaderLimit limit;
    constexpr qint64 kMegabyte = 1 << 20;
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool refused;
    } cases[] = {
        {"progressive 9999 x 9999", progressiveJpeg({9999, 9999}), {9999, 9999}, true},
        {"screen 65535 x 1500 after an empty block", wideScreenGif(), {65535, 1500}, true},
        {"progressive 4000 x 4000", progressiveJpeg({4000, 4000}), {4000, 4000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        EXPECT_EQ(AnnouncedPictureSize(reader), c.size);
        const qint64 announced = AnnouncedDecodeBytes(reader);
        const qint64 decodes = BoundedDecodesBegun();
        QSize refused;
        const PeakMemory peak;
        const QImage picture = ReadBoundedPicture(reader, &refused);
        const qint64 growth = peak.growth();
        if (c.refused) {
            EXPECT_TRUE(announced > kMostDecodeBytes || !PictureSizeAllowed(c.size.width(), c.size.height()));
            EXPECT_EQ(refused, c.size);
            EXPECT_TRUE(picture.isNull());
            EXPECT_EQ(BoundedDecodesBegun(), decodes) << "refused only once decoded";
            EXPECT_LT(growth, 32 * kMegabyte) << growth / kMegabyte;
        } else {
            EXPECT_EQ(picture.size(), c.size);
            EXPECT_LE(announced, kMostDecodeBytes);
            // Pages the allocator keeps and the sanitizers' shadow of them
            // (an eighth) are all the room there is.
            EXPECT_LE(growth, announced + announced / 8 + 8 * kMegabyte)
                << growth / kMegabyte << " MB against " << announced / kMegabyte << " MB announced";
        }
    }
}

// Whatever the bytes, the header readers stay within them and a picture
// decoded is never larger than announced: every cut of every file, and files
// with a few bytes changed (run under the sanitizers too).
TEST_F(PictureBoundTest, CutAndDamagedFilesAreNeverDecodedPastTheirAnnouncedSize)
{
    QList<QByteArray> files;
    for (const Ordinary& o : OrdinaryPictures())
        files.append(o.bytes);
    for (const LargePicture& large : LargePictures())
        files.append(large.bytes);
    files.append(iconOfHugePng());
    files.append(iconHolding({smallPng(), bitmapEntry(20000, 40000)}, 0, true));
    const int firstUndamaged = int(files.size());
    files.append(iconOfWholeHugePng());

    auto check = [](const QByteArray& bytes, const std::string& what) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize announced = AnnouncedPictureSize(reader);
        buffer.seek(0);
        QImageReader again(&buffer);
        QSize refused;
        const QImage picture = ReadBoundedPicture(again, &refused);
        if (refused.isValid()) {
            EXPECT_FALSE(PictureSizeAllowed(refused.width(), refused.height())) << what;
            EXPECT_TRUE(picture.isNull()) << what;
        }
        if (!picture.isNull()) {
            EXPECT_TRUE(PictureSizeAllowed(picture.width(), picture.height())) << what;
            if (announced.isValid())
                EXPECT_LE(qint64(picture.width()) * picture.height(), qint64(announced.width()) * announced.height())
                    << what;
        }
    };
    std::mt19937 random(20261214);
    for (int f = 0; f < files.size(); ++f) {
        const QByteArray& bytes = files.at(f);
        const qsizetype step = qMax<qsizetype>(1, bytes.size() / 400);
        for (qsizetype n = 0; n <= bytes.size(); n += step)
            check(bytes.left(n), "file " + std::to_string(f) + " cut at " + std::to_string(n));
        if (f >= firstUndamaged)
            continue;
        for (int m = 0; m < 200; ++m) {
            QByteArray damaged = bytes;
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c) {
                // Mostly in the headers, where the sizes are.
                const qsizetype span = random() % 2 ? qMin<qsizetype>(64, damaged.size()) : damaged.size();
                damaged[qsizetype(random() % span)] = char(random());
            }
            check(damaged, "file " + std::to_string(f) + " damaged, try " + std::to_string(m));
        }
    }
}

}  // namespace
