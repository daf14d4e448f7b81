/*
 * Runs the movie generator and the movie reader against the tutorial movies in the resources
 * folder and checks that both agree on pictures, frame tables and page numbers. The comparisons
 * rest on a page number stored as text inside each PNG: pageText reads it back, and
 * TutorialPageOfFrame says which number a frame should carry. runGenerator starts the real program
 * in a process of its own, while the tests of refused texts and damaged files call the library
 * directly. Files made on the way go to temporary directories, so the resources are only read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>
#include <vector>
#include <stdexcept>

#include "tutorial/MoviePlayer.h"
#include "tutorial/TutorialMovieMaker.h"

namespace {

const QString kResources = QStringLiteral(VELMORA_SOURCE_DIR "/resources/");
// Has no trailing slash, unlike kResources, so a caller must add one before the file name.
const QString kPages = QStringLiteral(VELMORA_SOURCE_DIR "/src/tutorial/moviegen/pages");

// Finds a movie's row by its exact file name and returns a reference into kMovieFiles. An unknown
// name throws, which ends the test instead of letting it go on with a wrong row.
const MovieFile& row(const char* name)
{
    for (const MovieFile& m : kMovieFiles)
        if (qstrcmp(m.name, name) == 0)
            return m;
    throw std::logic_error(name);
}

// Reads the page number the generator left in the picture's PNG text, such as "3", or "0" for the
// end card. A picture without that key gives an empty string, which equals no page number.
QString pageText(const Movie& movie, int picture)
{
    // QBuffer works on this array without copying it, so it has to be a named variable that
    // outlives the buffer and the reader.
    QByteArray bytes = movie.pictureBytes(picture);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.text(QString::fromLatin1(TutorialMovieMaker::kPageKey));
}

// Compares channel by channel and ignores alpha. A difference of 64 still matches and 65 does not,
// and one channel out of range is enough to fail.
bool near(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) <= 64 && std::abs(qGreen(p) - qGreen(q)) <= 64 &&
           std::abs(qBlue(p) - qBlue(q)) <= 64;
}

// The pixels of `a` that no pixel of `b` at most one pixel away matches: a
// rasteriser that puts an edge one pixel further or shades it otherwise
// leaves few of them, a changed character leaves dozens.
int unmatchedPixels(const QImage& a, const QImage& b)
{
    // With both images in one format, pixel values compare directly, whatever format the PNGs
    // decoded to.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int unmatched = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            bool matched = false;
            // Both loops stop at the first match. Neighbours outside the second image are skipped
            // by valid(), so a corner pixel has four candidates instead of nine, and a part of the
            // first image that reaches well beyond the second counts as unmatched.
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = y.valid(col + dx, row + dy) && near(p, y.pixel(col + dx, row + dy));
            unmatched += matched ? 0 : 1;
        }
    }
    return unmatched;
}

// An exit code of -1 means that the program did not start, crashed or ran out of time. The tests
// expect 0, 1 or 2, so such a run cannot pass for an expected refusal.
struct GeneratorRun {
    int exitCode = -1;
    QString out, err;
};

// Runs velmora-moviegen as scripts/make-movies does, with the page texts
// copied beside it.
GeneratorRun runGenerator(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VELMORA_MOVIEGEN), args);
    GeneratorRun run;
    // The limit is five minutes, as a full run draws every movie. A program that could not be
    // started also ends up here, because waitForFinished then returns false.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        run.err = QStringLiteral("velmora-moviegen did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(TutorialMovieMakerTest, GeneratorRefusesBadArgumentsAndMissingPages)
{
    QTemporaryDir out;
    // Wrong usage gives 2, here no argument at all and then two bare paths. A well-formed call
    // that fails in its work gives 1, as with the missing page folder below.
    EXPECT_EQ(runGenerator({}).exitCode, 2);
    EXPECT_EQ(runGenerator({out.path(), out.path()}).exitCode, 2);
    const GeneratorRun missing = runGenerator({"--pages", out.filePath("none"), out.filePath("movies")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none/MFC80CHS.txt")) << missing.err.toStdString();
    // Also holds when the folder was never created, since a QDir on a missing path counts as
    // empty.
    EXPECT_TRUE(QDir(out.filePath("movies")).isEmpty());
}

// A mark is the last frame of its page: 210 is still page 1 and 211 begins page 2. The frame after
// the last mark, 2169 here, belongs to page 0, the end card.
TEST(TutorialMovieMakerTest, FramesBelongToThePageOfTheirMark)
{
    const MovieFile& editor = row("divi.dll");
    const struct {
        int frame;
        int page;
    } cases[] = {{0, 1}, {60, 1}, {210, 1}, {211, 2}, {285, 2}, {286, 3}, {2000, 14}, {2168, 15}, {2169, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TutorialPageOfFrame(editor, c.frame), c.page) << c.frame;
}

// The installed movies are the generator's: the same frame tables, and
// pictures that differ at most where another font rasteriser may draw an
// edge otherwise.
TEST(TutorialMovieMakerTest, GeneratorRemakesTheInstalledMovies)
{
    QTemporaryDir out;
    const GeneratorRun run = runGenerator({out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList report = run.out.split('\n', Qt::SkipEmptyParts);
    // The generator prints one line for each movie, its name and its size in bytes. The count is
    // checked here and the content line by line below, without regard to order.
    ASSERT_EQ(report.size(), qsizetype(std::size(kMovieFiles)));
    for (const MovieFile& m : kMovieFiles) {
        SCOPED_TRACE(m.name);
        QString error;
        const QString made_path = out.filePath(QString::fromLatin1(m.name));
        EXPECT_TRUE(report.contains(QStringLiteral("%1 %2").arg(m.name).arg(QFileInfo(made_path).size())));
        const auto made = Movie::fromFile(made_path, &error);
        ASSERT_TRUE(made) << error.toStdString();
        const auto installed = Movie::fromFile(kResources + m.name, &error);
        ASSERT_TRUE(installed) << error.toStdString();
        // The counts must agree before the loops below, which use the numbers of the new movie to
        // index the installed one as well.
        ASSERT_EQ(made->frameCount(), installed->frameCount());
        ASSERT_EQ(made->pictureCount(), installed->pictureCount());
        EXPECT_EQ(made->framesPerSecond(), installed->framesPerSecond());
        for (int f = 0; f < made->frameCount(); ++f)
            ASSERT_EQ(made->pictureOf(f), installed->pictureOf(f)) << "frame " << f;
        // Where this machine draws as the one that made the installed movies
        // (most pictures are equal to the byte) every picture must be equal;
        // elsewhere edges may be shaded or placed a pixel otherwise.
        std::vector<int> differing;
        for (int p = 0; p < made->pictureCount(); ++p) {
            if (made->pictureBytes(p) != installed->pictureBytes(p))
                differing.push_back(p);
        }
        // With 100 pictures, 49 differing ones still count as the same rasteriser and each is
        // reported as a failure; from 50 on the tolerant comparison is used instead.
        const bool sameRasteriser = differing.size() * 2 < size_t(made->pictureCount());
        for (int p : differing) {
            SCOPED_TRACE(p);
            // The page text does not depend on how edges are drawn, so it must be equal under
            // either rasteriser.
            EXPECT_EQ(pageText(*made, p), pageText(*installed, p));
            if (sameRasteriser) {
                ADD_FAILURE() << "picture " << p << " differs from the installed one";
                continue;
            }
            const QImage a = made->decodePicture(p), b = installed->decodePicture(p);
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
            // Counted in both directions, because one alone can miss a change: where a thin stroke
            // is gone from one image, its background pixels still find background beside the
            // stroke in the other, but the stroke's own pixels find no match.
            EXPECT_LE(unmatchedPixels(a, b), 20);
            EXPECT_LE(unmatchedPixels(b, a), 20);
        }
    }
}

TEST(TutorialMovieMakerTest, InstalledMoviesShowEachPageBetweenItsMarks)
{
    for (const MovieFile& m : kMovieFiles) {
        SCOPED_TRACE(m.name);
        QString error;
        const auto movie = Movie::fromFile(kResources + m.name, &error);
        ASSERT_TRUE(movie) << error.toStdString();
        EXPECT_EQ(movie->width(), m.width);
        EXPECT_EQ(movie->height(), m.height);
        EXPECT_EQ(movie->frameCount(), m.totalFrames);
        // Exactly one frame follows the last mark, and it is the end card.
        EXPECT_EQ(m.totalFrames, m.pageMarks.back() + 2);

        // Keeps the text of each picture already read, as a picture may stay on screen for many
        // frames. A picture shared by two pages would fail the check below, since its one text
        // cannot equal both numbers.
        std::map<int, QString> pageOfPicture;
        // Gets one entry for each page and one for page 0, so a movie with 6 marks must end with
        // 7.
        std::map<int, std::set<int>> picturesOfPage;
        for (int f = 0; f < movie->frameCount(); ++f) {
            const int picture = movie->pictureOf(f);
            auto known = pageOfPicture.find(picture);
            if (known == pageOfPicture.end())
                known = pageOfPicture.emplace(picture, pageText(*movie, picture)).first;
            const int page = TutorialPageOfFrame(m, f);
            ASSERT_EQ(known->second, QString::number(page)) << "frame " << f;
            picturesOfPage[page].insert(picture);
        }
        // Every page is on screen, the end card too, each in a few dozen pictures.
        EXPECT_EQ(picturesOfPage.size(), m.pageMarks.size() + 1);
        // A page shows its heading alone and then at least two steps, one by one.
        for (const auto& [page, pictures] : picturesOfPage) {
            EXPECT_LE(pictures.size(), 40u) << "page " << page;
            // The end card has a single frame and so cannot have more than one picture.
            EXPECT_GE(pictures.size(), page == 0 ? 1u : 3u) << "page " << page;
        }
        EXPECT_LT(QFileInfo(kResources + m.name).size(), 2 * 1024 * 1024);
    }
}

TEST(TutorialMovieMakerTest, PagesThatDoNotFitTheMovieAreRefused)
{
    const MovieFile& writeText = row("matca.ocx");
    const auto read = ReadTutorialPages(kPages + "/" + TutorialPagesFileName(writeText));
    ASSERT_TRUE(read);
    // Each case spoils one thing in a valid text and names a part of the message it must cause.
    // Messages count pages from 1, so pages[2] is reported as "Page 3".
    struct Case {
        const char* name;
        std::function<void(TutorialPages&)> spoil;
        const char* mentions;
    } cases[] = {
        {"a page short", [](TutorialPages& p) { p.pages.pop_back(); }, "6 page marks, but its text has 5 pages"},
        {"no steps", [](TutorialPages& p) { p.pages[2].steps.clear(); }, "Page 3"},
        {"unknown tool", [](TutorialPages& p) { p.pages[1].steps[0].tool = 99; }, "Page 2"},
        {"no tools", [](TutorialPages& p) { p.tools.clear(); }, "tools"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damage of one does not carry over into the next.
        TutorialPages pages = *read;
        c.spoil(pages);
        QString error;
        EXPECT_FALSE(MakeTutorialMovie(writeText, pages, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.mentions)) << c.name << ": " << error.toStdString();
    }
}

// A copy of an installed movie, damaged in place, keeps its length: start-up
// lets it through, so the player must cope.
TEST(TutorialMovieMakerTest, DamagedInstalledMovieOfTheRightLength)
{
    QFile file(kResources + "divi.dll");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const auto movie = Movie::fromBytes(original);
    ASSERT_TRUE(movie);
    QTemporaryDir dir;
    // Writes to the same path each time, replacing the previous copy. The file is closed when the
    // lambda returns, so the bytes are on disk before the player opens it.
    const auto writeCopy = [&](const QByteArray& bytes) {
        QFile copy(dir.filePath("divi.dll"));
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        return copy.fileName();
    };

    // The frame table: a frame that shows a picture the movie lacks.
    QByteArray tables = original;
    // The frame table follows the header and 8 bytes for each picture, and has 2 bytes for each
    // frame. Setting both bytes of frame 100 to 0xff gives 65535 in either byte order.
    const int frameTable = MovieFormat::kHeaderSize + movie->pictureCount() * 8;
    tables[frameTable + 2 * 100] = char(0xff);
    tables[frameTable + 2 * 100 + 1] = char(0xff);
    MoviePlayer player;
    EXPECT_FALSE(player.setMovie(writeCopy(tables)));
    EXPECT_EQ(player.TotalFrames(), 0);
    EXPECT_EQ(player.FrameNum(), -1);

    // The picture of frame 0: its image data overwritten.
    QByteArray picture = original;
    const QByteArray png = movie->pictureBytes(movie->pictureOf(0));
    // The picture is located by searching for its bytes, and the assertion below stops the test if
    // they are not found.
    const qsizetype at = original.indexOf(png);
    ASSERT_GT(at, 0);
    // The first 60 bytes, which include the PNG signature and header chunk, and the closing
    // 12-byte IEND chunk stay intact. The data still starts and ends like a PNG and the movie's
    // tables are untouched, so setMovie accepts the file and the damage matters only when the
    // picture is drawn.
    for (qsizetype i = at + 60; i < at + png.size() - 12; ++i)
        picture[i] = char(0x5a);
    ASSERT_TRUE(player.setMovie(writeCopy(picture)));
    player.StopPlay();
    player.resize(300, 60);
    QImage shown(player.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so it is filled to give the pixels read below a
    // known value before the render.
    shown.fill(Qt::black);
    player.render(&shown);
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 13)
            ASSERT_EQ(shown.pixel(x, y), MoviePlayer::kBackground.rgb()) << x << "," << y;
}

}  // namespace
