// Writing pictures as JPEG and BMP files: round trips, replacing a file, and
// failures that must leave an existing file as it was.
#include "JpegFiles.h"
#include "PixelAccess.h"
#include "TestSupport.h"

#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"

#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test gets its paths from root(), the folder DataRootTest provides, builds its pictures in
// memory and reads the written files back. The tests that count files rely on nothing else being
// written into that folder, so a helper that drops a file there would break them.
class SavingPictures : public DataRootTest {
protected:
    QString file(const QString& name) { return root() + QLatin1Char('/') + name; }

    // Goes through a QImage so that the same source picture can also be handed to SaveJPG or
    // SavePicture directly.
    static cDIBSection picture(const QImage& image)
    {
        cDIBSection dib;
        dib.CreateFromPicture(image);
        return dib;
    }

    // Hidden files are listed too, so a temporary file whose name begins with a dot is still
    // counted. Folders are left out.
    QStringList filesInRoot() const { return QDir(root()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(SavingPictures, JpegRoundTripKeepsSizeAndColours)
{
    struct Case {
        const char* name;
        int w, h;
    };
    // Odd widths have pad bytes at the end of each row.
    for (const Case& c : {Case{"four.jpg", 64, 48}, Case{"odd.jpg", 61, 47}, Case{"招牌 1.jpg", 33, 17}}) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromUtf8(c.name));
        JpegError error;
        ASSERT_TRUE(SaveJPG(picture(fourColours(c.w, c.h)), path, 95, &error)) << error.Reason.toStdString();
        EXPECT_TRUE(readFileBytes(path).startsWith("\xFF\xD8\xFF"));
        cDIBSection1 back;
        ASSERT_TRUE(back.CreateFromFile(path));
        ASSERT_EQ(back.Width(), c.w);
        ASSERT_EQ(back.Height(), c.h);
        // The samples sit in the middle of each quadrant, away from the seams where JPEG blurs
        // colours together. For 61x47, qx is 15 and qy is 11, so the points lie at x 15 and 45, y
        // 11 and 35.
        const int qx = c.w / 4, qy = c.h / 4;
        EXPECT_TRUE(near(colorAt(back, qx, qy), qRgb(255, 0, 0), 8));
        EXPECT_TRUE(near(colorAt(back, c.w - 1 - qx, qy), qRgb(0, 255, 0), 8));
        EXPECT_TRUE(near(colorAt(back, qx, c.h - 1 - qy), qRgb(0, 0, 255), 8));
        EXPECT_TRUE(near(colorAt(back, c.w - 1 - qx, c.h - 1 - qy), qRgb(255, 255, 255), 8));
    }
    EXPECT_EQ(filesInRoot().size(), 3);  // no temporary file left behind
}

TEST_F(SavingPictures, APictureInMemoryGivesTheSameFileAsItsCopyInA24BitPicture)
{
    const struct {
        int w, h;
    } cases[] = {{1, 1}, {33, 17}, {64, 48}};
    for (const auto& c : cases) {
        const QImage image = fourColours(c.w, c.h);
        // The two names are reused for each size, so from the second round on both saves also
        // replace an existing file.
        const QString fromDib = file(QStringLiteral("dib.jpg"));
        const QString fromImage = file(QStringLiteral("image.jpg"));
        ASSERT_TRUE(SaveJPG(picture(image), fromDib, 95));
        JpegError error;
        ASSERT_TRUE(SaveJPG(image, fromImage, 95, &error)) << error.Reason.toStdString();
        // Whole files are compared, headers included, so both calls must ask for the same quality.
        EXPECT_EQ(readFileBytes(fromImage), readFileBytes(fromDib)) << c.w << "x" << c.h;
        // A picture with see-through pixels is written on white.
        QImage clear(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
        // A transparent premultiplied pixel is zero in every channel. Dropping the alpha without
        // blending would give black here, not white.
        clear.fill(Qt::transparent);
        ASSERT_TRUE(SaveJPG(clear, fromImage, 95));
        EXPECT_TRUE(near(QImage(fromImage).pixel(0, 0), qRgb(255, 255, 255), 4));
    }
    // A null image has no pixels to encode and must be refused by the return value alone, as no
    // error object is passed.
    EXPECT_FALSE(SaveJPG(QImage(), file(QStringLiteral("none.jpg")), 95));
}

TEST_F(SavingPictures, TheQualityAskedForReachesTheFile)
{
    // libjpeg reads the quantisation tables back; they must be the ones its
    // own writer sets for that quality, 95 being what the program writes.
    ASSERT_NE(QuantTablesForQuality(95), QuantTablesForQuality(75));
    const cDIBSection dib = picture(fourColours(40, 24));
    for (int quality : {95, 75, 30}) {
        SCOPED_TRACE(quality);
        const QString path = file(QStringLiteral("q%1.jpg").arg(quality));
        ASSERT_TRUE(SaveJPG(dib, path, quality));
        const std::optional<QuantTables> tables = QuantTablesOf(readFileBytes(path));
        // Stops here when no tables could be read, since the next line dereferences the optional.
        ASSERT_TRUE(tables.has_value());
        EXPECT_TRUE(*tables == QuantTablesForQuality(quality));
    }
}

TEST_F(SavingPictures, ReplacedJpegKeepsTheOldFilesTimesAndPermissions)
{
    const QString path = file("sign.jpg");
    writeFileBytes(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // utimensat takes the access time first and the modification time second. The 500 nanoseconds
    // show whether the fraction survives as well as the whole seconds.
    const struct timespec times[2] = {{1577836800, 0}, {1577923200, 500}};  // 2020-01-01, 2020-01-02
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    // Under the common umask of 022 a new file would get 0644, so finding 0640 afterwards shows
    // that the mode came from the replaced file.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    ASSERT_TRUE(SaveJPG(picture(fourColours(8, 8)), path, 95));
    struct stat now {};
    // Taken before the file is read back, because reading may move the access time that is checked
    // below.
    ASSERT_EQ(::stat(name.constData(), &now), 0);
    EXPECT_EQ(now.st_size, readFileBytes(path).size());
    EXPECT_TRUE(readFileBytes(path).startsWith("\xFF\xD8"));
    EXPECT_EQ(now.st_mtim.tv_sec, 1577923200);
    EXPECT_EQ(now.st_mtim.tv_nsec, 500);
    EXPECT_EQ(now.st_atim.tv_sec, 1577836800);
    // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(now.st_mode & 07777, 0640u);
}

// Runs `body` with files limited to `bytes`, as on a full disk.
void withFileSizeLimit(rlim_t bytes, const std::function<void()>& body)
{
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again afterwards.
    tight.rlim_cur = bytes;
    // By default SIGXFSZ ends the process at the first write past the limit. When it is ignored,
    // the write fails with EFBIG and the code under test can report it. It must therefore be
    // ignored before the limit drops and restored after the limit is lifted.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit holds for the whole process, so the body should do no more than the one save.
    body();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

TEST_F(SavingPictures, AFailedWriteLeavesTheOldFileAndIsReported)
{
    QImage noisy(200, 200, QImage::Format_RGB32);  // far larger as JPEG than the limit below
    // Neighbouring pixels differ strongly, which leaves JPEG little to compress.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    const QByteArray old("the old picture");

    struct Case {
        const char* what;
        cDIBSection picture;
        QString path;
        bool diskFull;
        // The number that ends the description: -2 gives "Failed to save to JPG -2".
        int code;  // in the description
    };
    Case cases[] = {
        {"empty picture", cDIBSection(), file("a.jpg"), false, -2},
        {"disk full", picture(noisy), file("b.jpg"), true, JpgWriteFailed},
        {"missing folder", picture(noisy), file("no/such/folder/c.jpg"), false, JpgCannotCreate},
        {"target is a folder", picture(noisy), file("d.jpg"), false, JpgCannotCreate},
    };
    // Has to exist before the loop, so that the last case finds a folder where its file should go.
    QDir(root()).mkdir(QStringLiteral("d.jpg"));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // True for a.jpg and b.jpg only: the folder of c.jpg is missing and d.jpg is itself a
        // folder. Just those two have old contents to preserve.
        const bool isFile = QFileInfo(c.path).dir().exists() && !QFileInfo(c.path).isDir();
        if (isFile)
            writeFileBytes(c.path, old);
        JpegError error;
        // Starts as true so that a size-limit helper that returned early, without running the
        // save, would fail the check below.
        bool written = true;
        if (c.diskFull)
            withFileSizeLimit(1000, [&] { written = SaveJPG(c.picture, c.path, 95, &error); });
        else
            written = SaveJPG(c.picture, c.path, 95, &error);
        EXPECT_FALSE(written);
        EXPECT_EQ(error.Number, 26001);
        EXPECT_EQ(error.Description, QStringLiteral("Failed to save to JPG %1").arg(c.code));
        EXPECT_FALSE(error.Reason.isEmpty());
        EXPECT_TRUE(error.Source.endsWith(QStringLiteral(".mIntelJPEGLibrary")));
        if (isFile) {
            EXPECT_EQ(readFileBytes(c.path), old);
        }
    }
    // QDir sorts by name by default, so the order is fixed. The folder d.jpg does not appear
    // because only files are listed.
    EXPECT_EQ(filesInRoot(), QStringList({"a.jpg", "b.jpg"}));  // no temporary file left behind
}

TEST_F(SavingPictures, BmpFileHoldsThePaddedRowsBottomUp)
{
    const QImage image = fourColours(5, 3);
    const QString path = file("scratch.bmp");
    ASSERT_TRUE(SavePicture(image, path));
    const QByteArray bytes = readFileBytes(path);
    // 14 bytes of file header and 40 of picture header make 54. A row of 5 pixels takes 15 bytes,
    // padded to 16, and 3 rows make 48, so the file has 102 bytes.
    ASSERT_EQ(bytes.size(), 54 + 16 * 3);
    auto u32 = [&](int at) { return qFromLittleEndian<uint32_t>(bytes.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<uint16_t>(bytes.constData() + at); };
    EXPECT_TRUE(bytes.startsWith("BM"));
    // The BMP header fields by offset: file size at 2, start of the pixels at 10, header size at
    // 14, width at 18, height at 22, bits per pixel at 28 and size of the pixel data at 34.
    EXPECT_EQ(u32(2), 102u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 5u);
    // A positive height marks the rows as stored bottom up; a top-down file would hold -3.
    EXPECT_EQ(u32(22), 3u);
    EXPECT_EQ(u16(28), 24);
    EXPECT_EQ(u32(34), 48u);
    // The first row in the file is the bottom row: blue, then white.
    EXPECT_EQ(QByteArray(bytes.constData() + 54, 3), QByteArray("\xFF\x00\x00", 3));
    // The last pixel of the bottom row starts at 54 + 12 = 66. Bytes run blue, green, red, which
    // is why the blue pixel before it begins with FF.
    EXPECT_EQ(QByteArray(bytes.constData() + 54 + 4 * 3, 3), QByteArray("\xFF\xFF\xFF", 3));

    cDIBSection1 back;
    ASSERT_TRUE(back.CreateFromFile(path));
    // BMP loses nothing, so the pixels must match exactly, with no tolerance as for JPEG.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(colorAt(back, x, y), image.pixel(x, y));

    EXPECT_FALSE(SavePicture(QImage(), file("none.bmp")));
    // The refusal must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(file("none.bmp")));
}

}  // namespace
