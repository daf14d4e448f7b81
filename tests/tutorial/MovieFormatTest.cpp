/*
 * Checks the movie format from both sides: content is encoded and read back, and damaged copies of
 * a good file must be refused. Most tests start from the same movie of six frames over three
 * pictures, so offsets can be worked out by hand. Files are spoiled by overwriting single
 * little-endian fields at known places or by cutting bytes off. Refusals are expected to come with
 * an error text wherever a test passes a string for it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "tutorial/MovieFormat.h"

namespace {

// Offsets of the header's fields.
constexpr int kVersionAt = 8, kFpsAt = 10, kWidthAt = 12, kHeightAt = 14, kFramesAt = 16, kPicturesAt = 20;
// The picture table starts here with 8 bytes for each picture, a 32-bit offset and a 32-bit
// length, followed by the frame table with a 16-bit picture number for each frame. Three pictures
// and six frames put the frame table at 24 + 24 = 48 and the first picture at 48 + 12 = 60.
constexpr int kTablesAt = 24;

MovieContent threeColours()
{
    // Six frames over three pictures: red twice, green, blue twice, red.
    return colourMovie({Qt::red, Qt::green, Qt::blue}, {0, 0, 1, 2, 2, 0});
}

// The CRC of a PNG chunk, so that a changed header still reads as sound.
quint32 pngCrc(const QByteArray& bytes)
{
    // This is the bitwise CRC-32 that PNG uses, lowest bit first. In the inner loop, 0 minus the
    // low bit is either 0 or all ones, so the polynomial is mixed in only when the bit shifted out
    // is 1.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The non-const data() detaches a shared array, so writing into a copy leaves the original as it
// was. The caller must keep the whole field inside the array.
void setU16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void setU32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

TEST(MovieFormatTest, WrittenMovieReadsBackWithSharedPictures)
{
    const MovieContent content = threeColours();
    QString error;
    const QByteArray bytes = EncodeMovie(content, &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
    EXPECT_EQ(bytes.left(8), QByteArray("VLMMOVIE"));

    // Each distinct picture is stored once, after the two tables.
    qint64 pictures = 0;
    for (const QByteArray& p : content.pictures)
        pictures += p.size();
    // Four of the six frames reuse pictures or neighbours' pictures, yet the size is 24 + 24 + 12
    // bytes plus three pictures, not six.
    EXPECT_EQ(bytes.size(), kTablesAt + 3 * 8 + 6 * 2 + pictures);

    const auto movie = Movie::fromBytes(bytes, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    EXPECT_EQ(movie->framesPerSecond(), 12);
    EXPECT_EQ(movie->width(), 4);
    EXPECT_EQ(movie->height(), 2);
    EXPECT_EQ(movie->frameCount(), 6);
    EXPECT_EQ(movie->pictureCount(), 3);
    const int expected[] = {0, 0, 1, 2, 2, 0};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(movie->pictureOf(f), expected[f]) << "frame " << f;
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(movie->pictureBytes(p), content.pictures[size_t(p)]);
        const QImage image = movie->decodePicture(p);
        // This is an ASSERT because the next line asks for pixel (3, 1), which exists only in a
        // picture of this size. The mask there drops the alpha byte, so only the colour counts.
        ASSERT_EQ(image.size(), QSize(4, 2));
        EXPECT_EQ(image.pixel(3, 1) & 0xFFFFFF, colours[p] & 0xFFFFFF) << "picture " << p;
    }
}

TEST(MovieFormatTest, FileRoundTripAndMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("divi.dll");
    QString error;
    ASSERT_TRUE(WriteMovieFile(path, threeColours(), &error)) << error.toStdString();
    const auto movie = Movie::fromFile(path, &error);
    ASSERT_TRUE(movie) << error.toStdString();
    EXPECT_EQ(movie->frameCount(), 6);

    EXPECT_FALSE(Movie::fromFile(dir.filePath("none.dll"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MovieFormatTest, WriterRefusesWhatTheReaderWouldRefuse)
{
    struct Case {
        const char* what;
        MovieContent content;
    };
    std::vector<Case> cases;
    // Each entry differs from a movie that could be written; with the single picture in "picture
    // number out of range", 0 is valid and 1 is not.
    cases.push_back({"no frames", colourMovie({Qt::red}, {})});
    cases.push_back({"one frame", colourMovie({Qt::red}, {0})});
    cases.push_back({"no pictures", colourMovie({}, {0, 0})});
    cases.push_back({"picture number out of range", colourMovie({Qt::red}, {0, 1})});
    cases.push_back({"no width", colourMovie({Qt::red}, {0, 0}, 0, 2)});
    MovieContent noRate = colourMovie({Qt::red}, {0, 0});
    noRate.framesPerSecond = 0;
    cases.push_back({"no frame rate", noRate});
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(EncodeMovie(c.content, &error).isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("m.dll");
    // cases[1] is the one-frame movie. A refused write must leave the file already at the path
    // untouched, so the content has to be checked before the old file is replaced.
    writeFileBytes(path, "old movie");
    EXPECT_FALSE(WriteMovieFile(path, cases[1].content));
    EXPECT_EQ(readFileBytes(path), QByteArray("old movie"));
}

TEST(MovieFormatTest, MalformedFilesGiveNoMovie)
{
    const QByteArray good = EncodeMovie(threeColours());
    ASSERT_FALSE(good.isEmpty());
    const int firstPicture = kTablesAt + 3 * 8 + 6 * 2;
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> spoil;
    };
    // The spoilt places follow from the table layout. The last frame's number is at 48 + 5 * 2 =
    // 58, and 3 is one more than the highest picture number. In the wrap-around case 0xFFFFFFF0 +
    // 0x20 is 0x10 in 32 bits, so an end computed in 32 bits would seem to lie inside the file. A
    // 16-bit number can name 65536 pictures at most, hence 65537.
    const Case cases[] = {
        {"bad magic", [](QByteArray& b) { b[0] = 'X'; }},
        {"version 2", [](QByteArray& b) { setU16(b, kVersionAt, 2); }},
        {"version 0", [](QByteArray& b) { setU16(b, kVersionAt, 0); }},
        {"no frame rate", [](QByteArray& b) { setU16(b, kFpsAt, 0); }},
        {"no width", [](QByteArray& b) { setU16(b, kWidthAt, 0); }},
        {"no height", [](QByteArray& b) { setU16(b, kHeightAt, 0); }},
        {"huge picture size", [](QByteArray& b) { setU16(b, kWidthAt, 65535), setU16(b, kHeightAt, 65535); }},
        {"0 frames", [](QByteArray& b) { setU32(b, kFramesAt, 0); }},
        {"1 frame", [](QByteArray& b) { setU32(b, kFramesAt, 1); }},
        {"huge frame count", [](QByteArray& b) { setU32(b, kFramesAt, 0xFFFFFFFFu); }},
        {"huge picture count", [](QByteArray& b) { setU32(b, kPicturesAt, 0xFFFFFFFFu); }},
        {"picture count past the numbers", [](QByteArray& b) { setU32(b, kPicturesAt, 65537); }},
        {"no pictures", [](QByteArray& b) { setU32(b, kPicturesAt, 0); }},
        {"offset past the end", [](QByteArray& b) { setU32(b, kTablesAt + 8, quint32(b.size()) + 1); }},
        {"length past the end", [](QByteArray& b) { setU32(b, kTablesAt + 8 * 2 + 4, quint32(b.size())); }},
        {"offset and length wrap around",
         [](QByteArray& b) { setU32(b, kTablesAt, 0xFFFFFFF0u), setU32(b, kTablesAt + 4, 0x20); }},
        {"picture inside the tables", [](QByteArray& b) { setU32(b, kTablesAt, 0); }},
        {"picture number out of range", [](QByteArray& b) { setU16(b, kTablesAt + 3 * 8 + 5 * 2, 3); }},
        {"picture number at its maximum", [](QByteArray& b) { setU16(b, kTablesAt + 3 * 8, 0xFFFF); }},
        {"cut inside the pictures", [&](QByteArray& b) { b.truncate(b.size() - 1); }},
        {"cut inside the frame table", [&](QByteArray& b) { b.truncate(firstPicture - 1); }},
        {"empty", [](QByteArray& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so that one kind of damage does not hide another.
        QByteArray bytes = good;
        c.spoil(bytes);
        QString error;
        EXPECT_FALSE(Movie::fromBytes(bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(MovieFormatTest, EveryShortenedFileGivesNoMovie)
{
    const QByteArray good = EncodeMovie(threeColours());
    // The full length is left out because that file is good. Every shorter one, the empty one
    // included, lacks at least the last byte of the last picture.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Movie::fromBytes(good.left(n))) << "first " << n << " bytes";
}

TEST(MovieFormatTest, OversizedFileIsRefusedUnread)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("big.dll"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins with a sound movie, so its header and tables give no cause for refusal; the
    // limit is passed by a single byte.
    file.write(EncodeMovie(threeColours()));
    ASSERT_TRUE(file.resize(MovieFormat::kMaxMovieFileSize + 1));  // sparse: costs no disk
    file.close();
    QString error;
    EXPECT_FALSE(Movie::fromFile(file.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MovieFormatTest, DamagedPictureDecodesToNothingButTheMovieStands)
{
    // The movie must load although two pictures are bad: their bytes are only judged when
    // decodePicture is called, and picture 0 still has to decode.
    MovieContent content = threeColours();
    content.pictures[1] = QByteArray("not a picture at all");
    content.pictures[2] = solidPng(Qt::blue, 5, 2);  // not the movie's size
    const auto movie = Movie::fromBytes(EncodeMovie(content));
    ASSERT_TRUE(movie);
    EXPECT_FALSE(movie->decodePicture(0).isNull());
    EXPECT_TRUE(movie->decodePicture(1).isNull());
    EXPECT_TRUE(movie->decodePicture(2).isNull());

    // A PNG that claims a huge size is refused from its header.
    QByteArray huge = solidPng(Qt::red, 4, 2);
    // A PNG has 8 signature bytes, then the IHDR chunk's length at 8, type at 12, width at 16 and
    // height at 20, all numbers big-endian. The CRC at 29 covers the 4 type bytes and 13 data
    // bytes from 12 to 28, so it is computed after both sizes are changed.
    qToBigEndian<quint32>(60000, huge.data() + 16);
    qToBigEndian<quint32>(60000, huge.data() + 20);
    qToBigEndian<quint32>(pngCrc(huge.mid(12, 17)), huge.data() + 29);  // IHDR's type and data
    content.pictures[0] = huge;
    const auto claimed = Movie::fromBytes(EncodeMovie(content));
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(claimed->decodePicture(0).isNull());
}

}  // namespace
