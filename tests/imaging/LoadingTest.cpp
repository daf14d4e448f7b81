// Loading picture files into the 32-bit picture from small files made here.
#include "JpegFiles.h"
#include "LargeHeaders.h"
#include "PixelAccess.h"
#include "imaging/Picture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>


namespace {

const QRgb kPalette[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
// 3 x 2 cells of 16 x 16 pixels (so that JPEG keeps each colour in blocks of
// its own), as palette indexes, row by row from the top.
const uint8_t kCells[6] = {0, 1, 2, 3, 0, 1};
constexpr int kCell = 16, kWidth = 3 * kCell, kHeight = 2 * kCell;

uint8_t indexAt(int x, int y) { return kCells[(y / kCell) * 3 + x / kCell]; }

QImage sample()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, kPalette[indexAt(x, y)]);
    return image;
}

// Qt reads GIF but does not write it. This writes the LZW data so that the
// code table never outgrows 3-bit codes: a clear code before every second pixel.
QByteArray makeGif()
{
    QByteArray g("GIF89a");
    auto put16 = [&](int v) { g.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(kWidth);
    put16(kHeight);
    g.append(char(0x91)).append(char(0)).append(char(0));  // 4-colour table follows
    for (QRgb c : kPalette)
        g.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    g.append(char(0x2C));
    put16(0);
    put16(0);
    put16(kWidth);
    put16(kHeight);
    g.append(char(0)).append(char(2));  // no local table; minimum code size 2
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        acc |= uint32_t(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < kWidth * kHeight; ++i) {
        if (i % 2 == 0)
            code(4);  // clear
        code(indexAt(i % kWidth, i / kWidth));
    }
    code(5);  // end of information
    if (bits > 0)
        data.append(char(acc & 0xFF));
    for (int at = 0; at < data.size(); at += 255) {  // sub-blocks of up to 255 bytes
        const QByteArray block = data.mid(at, 255);
        g.append(char(block.size())).append(block);
    }
    g.append(char(0)).append(char(0x3B));
    return g;
}

class Loading : public DataRootTest {
protected:
    QString file(const QString& name) { return root() + QLatin1Char('/') + name; }
};

TEST_F(Loading, EveryBitmapFormatLoadsAtItsOwnSizeAndColours)
{
    struct Case {
        const char* name;
        const char* format;  // Qt writer, or null for the hand-made GIF
        int tolerance;
    };
    const Case cases[] = {{"p.bmp", "BMP", 0},
                          {"p.png", "PNG", 0},
                          {"p.gif", nullptr, 0},
                          {"p.jpg", "JPEG", 8},
                          {"png-named.jpg", "PNG", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        if (c.format)
            ASSERT_TRUE(sample().save(path, c.format, 100));
        else
            writeFileBytes(path, makeGif());
        cDIBSection1 picture;
        ASSERT_TRUE(picture.CreateFromFile(path)) << picture.LoadError().toStdString();
        ASSERT_EQ(picture.Width(), kWidth);
        ASSERT_EQ(picture.Height(), kHeight);
        // JPEG blurs colours across cell edges; its cells are compared inside.
        const int margin = c.tolerance > 0 ? 4 : 0;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int cx = x % kCell, cy = y % kCell;
                if (cx >= margin && cx < kCell - margin && cy >= margin && cy < kCell - margin)
                    wrong += !near(colorAt(picture, x, y), kPalette[indexAt(x, y)], c.tolerance);
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A picture asked for at a smaller size is read at that size, with its
// colours where they were; a size that is not smaller both ways is ignored.
TEST_F(Loading, APictureAskedForSmallerIsReadAtThatSize)
{
    QImage big(kWidth * 20, kHeight * 20, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, kPalette[indexAt(x / 20, y / 20)]);
    const struct {
        const char* name;
        const char* format;
        QSize asked, read;
    } cases[] = {{"big.jpg", "JPEG", {240, 160}, {240, 160}},
                 {"big.jpg", "JPEG", {300, 100}, {300, 100}},
                 {"big.png", "PNG", {240, 160}, {240, 160}},
                 {"big.bmp", "BMP", {96, 64}, {96, 64}},
                 {"big.jpg", "JPEG", {960, 100}, {960, 640}},
                 {"big.jpg", "JPEG", {2000, 2000}, {960, 640}},
                 {"big.jpg", "JPEG", {}, {960, 640}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.asked.width() << "x" << c.asked.height());
        const QString path = file(QString::fromLatin1(c.name));
        if (!QFile::exists(path))
            ASSERT_TRUE(big.save(path, c.format, 95));
        EXPECT_EQ(PictureFileSize(path), big.size());
        const QImage picture = LoadPicture(path, nullptr, false, false, c.asked);
        ASSERT_EQ(picture.size(), c.read);
        // The middle of every cell keeps its colour.
        for (int cy = 0; cy < 2; ++cy)
            for (int cx = 0; cx < 3; ++cx) {
                const QPoint middle((2 * cx + 1) * c.read.width() / 6, (2 * cy + 1) * c.read.height() / 4);
                EXPECT_TRUE(near(picture.pixel(middle), kPalette[kCells[cy * 3 + cx]], 12))
                    << middle.x() << "," << middle.y();
            }
    }
    EXPECT_FALSE(PictureFileSize(file(QStringLiteral("missing.jpg"))).isValid());
}

TEST_F(Loading, FilesThatAreNoBitmapFailAndKeepThePictureHeld)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(icon.save(file("p.ico"), "ICO"));
    writeFileBytes(file("garbage.jpg"), QByteArray("this is no picture at all"));
    writeFileBytes(file("empty.bmp"), QByteArray());
    QByteArray cut;  // a BMP whose pixel rows are missing
    {
        const QString whole = file("whole.bmp");
        ASSERT_TRUE(sample().save(whole, "BMP"));
        cut = readFileBytes(whole).left(40);
    }
    writeFileBytes(file("cut.bmp"), cut);
    QDir(root()).mkdir(QStringLiteral("folder.bmp"));

    const char* names[] = {"p.ico", "garbage.jpg", "empty.bmp", "cut.bmp", "folder.bmp", "missing.bmp"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        cDIBSection1 picture;
        ASSERT_TRUE(picture.Create(2, 2));
        setPixel32(picture, 0, 0, 0x00123456);
        const uint8_t* before = picture.DIBSectionBitsPtr();
        EXPECT_FALSE(picture.CreateFromFile(file(QString::fromLatin1(name))));
        EXPECT_FALSE(picture.LoadError().isEmpty());
        EXPECT_EQ(picture.DIBSectionBitsPtr(), before);
        EXPECT_EQ(picture.Width(), 2);
        EXPECT_EQ(pixel32(picture, 0, 0), 0x00123456u);
    }
}

TEST_F(Loading, ALoadedPictureReplacesTheOneHeld)
{
    ASSERT_TRUE(sample().save(file("p.png"), "PNG"));
    cDIBSection1 picture;
    ASSERT_TRUE(picture.Create(10, 10));
    ASSERT_TRUE(picture.CreateFromFile(file("p.png")));
    EXPECT_EQ(picture.Width(), kWidth);
    EXPECT_EQ(picture.Height(), kHeight);
    EXPECT_EQ(picture.hDC()->width(), kWidth);
    EXPECT_TRUE(picture.LoadError().isEmpty());
}

// A picture from Qt's writer: JPEG (baseline or progressive) or BMP.
QByteArray written(const QString& path, const char* format, bool progressive = false)
{
    QImageWriter writer(path, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(sample())) << writer.errorString().toStdString();
    return readFileBytes(path);
}

// The JPEG with an APP1 segment right after SOI that holds an end marker, as
// an embedded thumbnail does.
QByteArray withThumbnailEnd(const QByteArray& jpeg)
{
    const QByteArray app1("\xFF\xE1\x00\x08\xFF\xD8\xFF\xD9", 8);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

TEST_F(Loading, FilesCutShortAreDamagedAndWholeOnesLoad)
{
    const QByteArray baseline = written(file("b.jpg"), "JPEG");
    const QByteArray progressive = written(file("p.jpg"), "JPEG", true);
    const QByteArray bmp = written(file("b.bmp"), "BMP");
    cDIBSection own;
    own.CreateFromPicture(sample());
    ASSERT_TRUE(SaveBitmapFile(own, file("own.bmp")));
    const QByteArray ownBmp = readFileBytes(file("own.bmp"));
    ASSERT_GT(bmp.size(), 1000);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"baseline.jpg", baseline, true},
        {"progressive.jpg", progressive, true},
        {"trailing-bytes.jpg", baseline + QByteArray("extra data after the end"), true},
        {"thumbnail.jpg", withThumbnailEnd(baseline), true},
        {"baseline-half.jpg", baseline.left(baseline.size() / 2), false},
        {"baseline-no-end.jpg", baseline.chopped(2), false},
        {"progressive-half.jpg", progressive.left(progressive.size() / 2), false},
        // a cut file whose thumbnail holds an end marker is still cut
        {"thumbnail-half.jpg", withThumbnailEnd(baseline).left(baseline.size() / 2), false},
        {"frame.gif", makeGif(), true},
        {"frame-without-trailer.gif", makeGif().chopped(1), true},
        {"frame-half.gif", makeGif().left(makeGif().size() / 2), false},
        {"frame-without-terminator.gif", makeGif().chopped(2), false},
        {"rows.bmp", bmp, true},
        {"rows-half.bmp", bmp.left(bmp.size() / 2), false},
        {"rows-short-by-one.bmp", ownBmp.chopped(1), false},
        {"rows-and-more.bmp", ownBmp + QByteArray(7, '\0'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        writeFileBytes(path, c.bytes);
        cDIBSection1 picture;
        ASSERT_TRUE(picture.Create(2, 2));
        EXPECT_EQ(picture.CreateFromFile(path), c.loads) << picture.LoadError().toStdString();
        if (c.loads) {
            EXPECT_EQ(picture.Width(), kWidth);
            EXPECT_EQ(picture.Height(), kHeight);
        } else {
            EXPECT_TRUE(picture.LoadError().contains(QStringLiteral("damaged"))) << picture.LoadError().toStdString();
            EXPECT_EQ(picture.Width(), 2);
        }
    }
}

TEST_F(Loading, CameraSizedJpegsLoadAndSizesBeyondThePictureClassesAreRefusedFirst)
{
    // 45 megapixels, above the reader's own default allocation limit; written
    // a row at a time, in quarters of four colours.
    constexpr int w = 8256, h = 5504;
    const QString big = file("camera.jpg");
    ASSERT_TRUE(WriteJpegRows(big, w, h, 20, [](int x, int y) {
        const bool right = x >= w / 2, lower = y >= h / 2;
        return lower ? (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)) : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
    }));
    {
        cDIBSection1 picture;
        ASSERT_TRUE(picture.CreateFromFile(big)) << picture.LoadError().toStdString();
        EXPECT_EQ(picture.Width(), w);
        EXPECT_EQ(picture.Height(), h);
        EXPECT_TRUE(near(colorAt(picture, 100, 100), qRgb(255, 0, 0), 24));
        EXPECT_TRUE(near(colorAt(picture, w - 100, 100), qRgb(0, 255, 0), 24));
        EXPECT_TRUE(near(colorAt(picture, 100, h - 100), qRgb(0, 0, 255), 24));
        EXPECT_TRUE(near(colorAt(picture, w - 100, h - 100), qRgb(255, 255, 255), 24));
    }

    // Headers that promise more pixels than a picture can hold: refused with
    // the size, before any pixel memory is taken (the files are tiny).
    QByteArray jpeg = written(file("small.jpg"), "JPEG");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(0xEA);  // height 60000
    jpeg[sof + 6] = char(0x60);
    jpeg[sof + 7] = char(0xEA);  // width 60000
    jpeg[sof + 8] = char(0x60);
    writeFileBytes(file("huge.jpg"), jpeg);

    QByteArray bmp = written(file("small.bmp"), "BMP");
    auto put32 = [&](int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    put32(18, 40000);  // width
    put32(22, 20000);  // height
    writeFileBytes(file("huge.bmp"), bmp);

    for (const char* name : {"huge.jpg", "huge.bmp"}) {
        SCOPED_TRACE(name);
        cDIBSection1 picture;
        EXPECT_FALSE(picture.CreateFromFile(file(QString::fromLatin1(name))));
        const QString size = QLatin1String(name) == QLatin1String("huge.jpg") ? QStringLiteral("60000 x 60000")
                                                                              : QStringLiteral("40000 x 20000");
        EXPECT_TRUE(picture.LoadError().contains(QStringLiteral("too large: ") + size)) << picture.LoadError().toStdString();
        EXPECT_TRUE(picture.isEmpty());
    }
}

// Files that announce more pixels than the program opens, tiny on disk:
// refused from their headers, the member told the size and the bound.
TEST_F(Loading, PicturesLargerThanTheProgramOpensAreRefusedWithTheirSize)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* size;
    } cases[] = {
        {"tall.gif", gifAnnouncing(1025, 64513, 60), "1025×64513"},
        {"wide.gif", gifAnnouncing(11335, 11308, 129), "11335×11308"},
        {"huge.png", pngAnnouncing(20000, 20000), "20000×20000"},
        {"long.png", pngAnnouncing(30001, 2), "30001×2"},
        {"many.png", pngAnnouncing(10000, 10001), "10000×10001"},
    };
    ASSERT_EQ(cases[0].bytes.size(), 60);
    ASSERT_EQ(cases[1].bytes.size(), 129);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        writeFileBytes(path, c.bytes);
        QString message = QStringLiteral("untouched");
        EXPECT_TRUE(LoadMemberPicture(path, &message).isNull());
        EXPECT_EQ(message, QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”：图像的大小是 ") +
                               QString::fromUtf8(c.size) +
                               QStringLiteral(" 像素，超出了本程序能处理的大小（最多 1 亿像素，每边最多 30000 像素）。"));
        // Every road that loads a picture refuses it the same way.
        QString reason;
        EXPECT_TRUE(LoadPicture(path, &reason, true, true).isNull());
        EXPECT_TRUE(reason.contains(QStringLiteral("too large"))) << reason.toStdString();
        cDIBSection1 picture;
        EXPECT_FALSE(picture.CreateFromFile(path));
    }
    // Within the bound a picture opens, and a file that is none gets the
    // plain message.
    const QString small = file("small.gif");
    writeFileBytes(small, gifAnnouncing(300, 200, 200));
    QString message;
    EXPECT_EQ(LoadMemberPicture(small, &message).size(), QSize(300, 200));
    const QString text = file("text.png");
    writeFileBytes(text, "not a picture");
    EXPECT_TRUE(LoadMemberPicture(text, &message).isNull());
    EXPECT_EQ(message, QStringLiteral("无法打开图像文件“") + text + QStringLiteral("”，它不是可以读取的图像。"));
    // The bounds themselves.
    EXPECT_TRUE(PictureSizeAllowed(30000, 3333));
    EXPECT_TRUE(PictureSizeAllowed(10000, 10000));
    EXPECT_FALSE(PictureSizeAllowed(30001, 1));
    EXPECT_FALSE(PictureSizeAllowed(10000, 10001));
}

}  // namespace
