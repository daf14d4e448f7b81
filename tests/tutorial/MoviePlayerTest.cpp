/*
 * Drives the movie player with a clock set by hand and compares its frame number, playing state
 * and painted pixels. Each test writes a small movie to a temporary folder, loads it by path, and
 * then moves time on through at(), which sets the clock and calls tick(). No test runs the event
 * loop, so the player's real timer does not fire and is only asked whether it is active. Painting
 * is checked by rendering the widget into an image, without showing it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "tutorial/MoviePlayer.h"

namespace {

// Time moves only when a test changes ms. It starts at 1000 rather than 0, so a player that
// measured from the clock's zero instead of from the start of play would show wrong frames.
class FakeClock : public MovieClock {
public:
    qint64 now() const override { return ms; }
    qint64 ms = 1000;
};

// Six frames at 12 a second: red, red, green, blue, blue, red.
class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player.setClock(&clock);
        player.resize(40, 40);
    }

    QString write(const MovieContent& content, const char* name = "divi.dll")
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteMovieFile(path, content));
        return path;
    }
    QString sixFrames() { return write(colourMovie({Qt::red, Qt::green, Qt::blue}, {0, 0, 1, 2, 2, 0})); }

    // Moves the clock on and ticks, as the player's timer would.
    void at(qint64 ms)
    {
        // Times in the tests count from the clock's first reading: at(84) makes it read 1084.
        clock.ms = 1000 + ms;
        player.tick();
    }

    QImage shown()
    {
        QImage image(player.size(), QImage::Format_RGB32);
        // The black ground tells pixels the player has painted white from pixels it has left
        // alone.
        image.fill(Qt::black);
        player.render(&image);
        return image;
    }

    QTimer* timer() { return player.findChild<QTimer*>(); }

    QTemporaryDir dir;
    // The player is given a pointer to this clock. Members are destroyed in reverse order, so the
    // clock declared first outlives the player.
    FakeClock clock;
    MoviePlayer player;
};

// qRgb sets the alpha to 255, as pixel() does for an RGB32 image, so whole values can be compared.
const QRgb kWhite = qRgb(255, 255, 255), kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);

TEST_F(MoviePlayerTest, WithoutAMovieNothingPlaysAndBackgroundShows)
{
    EXPECT_EQ(player.FrameNum(), -1);
    EXPECT_EQ(player.TotalFrames(), 0);
    player.Play();
    player.GotoFrame(3);
    player.setFrameNum(2);
    at(500);
    EXPECT_EQ(player.FrameNum(), -1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(shown().pixel(20, 20), kWhite);
}

TEST_F(MoviePlayerTest, MovieLoadsAndPlaysFromFrameZeroAtItsRate)
{
    ASSERT_TRUE(player.setMovie(sixFrames()));
    EXPECT_EQ(player.TotalFrames(), 6);
    EXPECT_EQ(player.FrameNum(), 0);
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_NE(timer(), nullptr);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(player.Loop());

    // 12 frames a second: frame n begins at n * 1000 / 12 ms.
    const struct {
        qint64 ms;
        int frame;
    } steps[] = {{0, 0}, {83, 0}, {84, 1}, {166, 1}, {167, 2}, {250, 3}, {416, 4}, {417, 5}};
    // The frame is the elapsed time * 12 / 1000, rounded down: 83 ms gives 0.996 and frame 0, 84
    // ms gives 1.008 and frame 1, and 417 ms gives 5.004 and frame 5.
    for (const auto& s : steps) {
        at(s.ms);
        EXPECT_EQ(player.FrameNum(), s.frame) << "at " << s.ms << " ms";
    }
    // A late tick jumps to where the clock says, skipping none of the time.
    at(84);
    at(400);
    EXPECT_EQ(player.FrameNum(), 4);
}

TEST_F(MoviePlayerTest, LoopWrapsAndWithoutLoopTheMovieStopsAtItsLastFrame)
{
    ASSERT_TRUE(player.setMovie(sixFrames()));
    at(500);  // frame 6: one past the end
    EXPECT_EQ(player.FrameNum(), 0);
    // 1084 ms * 12 / 1000 is 13 rounded down, and 13 modulo 6 frames is frame 1.
    at(1000 + 84);  // 13 frames on
    EXPECT_EQ(player.FrameNum(), 1);
    EXPECT_TRUE(player.IsPlaying());

    player.setLoop(false);
    ASSERT_TRUE(player.setMovie(player.Movie()));
    // The movie was set again at 1084 ms, so 2000 ms later frame 24 would be due; without the loop
    // it is held at 5, the last one.
    at(1000 + 84 + 2000);
    EXPECT_EQ(player.FrameNum(), 5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(timer()->isActive());
    at(1000 + 84 + 9000);
    EXPECT_EQ(player.FrameNum(), 5);

    // Play at the end of a movie that does not loop stays at the end.
    player.Play();
    at(1000 + 84 + 9500);
    EXPECT_EQ(player.FrameNum(), 5);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MoviePlayerTest, GotoFrameKeepsPlayingOrStopped)
{
    ASSERT_TRUE(player.setMovie(sixFrames()));
    at(100);
    // The jump at 100 ms gives frame 3 its full 83.3 ms from that moment, so frame 4 is due after
    // 183.3 ms: not at 183, but at 184.
    player.GotoFrame(3);
    EXPECT_EQ(player.FrameNum(), 3);
    at(100 + 83);
    EXPECT_EQ(player.FrameNum(), 3);
    at(100 + 84);
    EXPECT_EQ(player.FrameNum(), 4);

    player.StopPlay();
    player.GotoFrame(1);
    // Frame 1 was chosen while stopped, so the time that passes here must not move it.
    at(2000);
    EXPECT_EQ(player.FrameNum(), 1);
    EXPECT_FALSE(player.IsPlaying());

    // Frames outside the movie are brought to its ends.
    player.GotoFrame(-4);
    EXPECT_EQ(player.FrameNum(), 0);
    player.setFrameNum(999);
    EXPECT_EQ(player.FrameNum(), 5);
}

TEST_F(MoviePlayerTest, StopPlayHoldsTheFrameAndPlayGoesOnFromIt)
{
    ASSERT_TRUE(player.setMovie(sixFrames()));
    at(170);
    ASSERT_EQ(player.FrameNum(), 2);
    player.StopPlay();
    EXPECT_FALSE(timer()->isActive());
    at(3000);
    EXPECT_EQ(player.FrameNum(), 2);

    player.Play();  // the clock reads 3000 ms now
    EXPECT_TRUE(timer()->isActive());
    // Frame 2 had already been shown since 166.7 ms when play stopped at 170. Those 3.3 ms are not
    // carried over: frame 3 is due at 3083.3 ms, not at 3080.
    at(3083);
    EXPECT_EQ(player.FrameNum(), 2);
    at(3084);
    EXPECT_EQ(player.FrameNum(), 3);
}

TEST_F(MoviePlayerTest, FileThatIsNoMovieLeavesNoMovie)
{
    // A good movie is loaded first, so the failed load has to clear its frames, stop the timer and
    // show the background again.
    ASSERT_TRUE(player.setMovie(sixFrames()));
    const QString junk = dir.filePath("matca.ocx");
    writeFileBytes(junk, "VELMORA-TUTORIAL 1\n");
    EXPECT_FALSE(player.setMovie(junk));
    EXPECT_FALSE(player.MovieError().isEmpty());
    EXPECT_EQ(player.FrameNum(), -1);
    EXPECT_EQ(player.TotalFrames(), 0);
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(shown().pixel(20, 20), kWhite);

    EXPECT_FALSE(player.setMovie(dir.filePath("missing.dll")));
    EXPECT_EQ(player.FrameNum(), -1);
}

TEST_F(MoviePlayerTest, BackslashPathsLoad)
{
    const QString path = sixFrames();
    // The path is copied first because replace() changes the string in place.
    ASSERT_TRUE(player.setMovie(QString(path).replace('/', '\\')));
    EXPECT_EQ(player.TotalFrames(), 6);
}

TEST_F(MoviePlayerTest, PictureIsScaledKeepingItsProportionsAndCentred)
{
    // 4 x 2 pictures in a 40 x 40 control: 40 x 20, from row 10 to row 29.
    ASSERT_TRUE(player.setMovie(sixFrames()));
    QImage image = shown();
    // Rows 9 and 10, and 29 and 30, lie on either side of the picture's edges. The exact
    // comparison means that scaling must not blend the picture with the background there.
    for (int x : {0, 20, 39}) {
        EXPECT_EQ(image.pixel(x, 0), kWhite);
        EXPECT_EQ(image.pixel(x, 9), kWhite);
        EXPECT_EQ(image.pixel(x, 10), kRed);
        EXPECT_EQ(image.pixel(x, 20), kRed);
        EXPECT_EQ(image.pixel(x, 29), kRed);
        EXPECT_EQ(image.pixel(x, 30), kWhite);
        EXPECT_EQ(image.pixel(x, 39), kWhite);
    }

    // A wide control: 4 x 2 becomes 16 x 8, from column 12 to column 27.
    player.resize(40, 8);
    // Frame 2 shows picture 1, the green one, and frame 3 below shows picture 2, the blue one.
    player.GotoFrame(2);
    image = shown();
    for (int y : {0, 7}) {
        EXPECT_EQ(image.pixel(11, y), kWhite);
        EXPECT_EQ(image.pixel(12, y), kGreen);
        EXPECT_EQ(image.pixel(27, y), kGreen);
        EXPECT_EQ(image.pixel(28, y), kWhite);
    }

    // At the movie's own size the picture fills the control exactly.
    player.resize(4, 2);
    player.GotoFrame(3);
    image = shown();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), kBlue) << x << "," << y;
}

TEST_F(MoviePlayerTest, DamagedPictureDrawsAsBackground)
{
    MovieContent content = colourMovie({Qt::red, Qt::green}, {0, 1, 0});
    // Half a PNG still begins like a sound one. Rows 15 and 20 below lie where the picture would
    // be, so no part of it may be drawn.
    content.pictures[1] = content.pictures[1].left(content.pictures[1].size() / 2);
    ASSERT_TRUE(player.setMovie(write(content)));
    EXPECT_EQ(shown().pixel(20, 20), kRed);
    player.GotoFrame(1);
    const QImage image = shown();
    for (int y : {0, 15, 20, 39})
        EXPECT_EQ(image.pixel(20, y), kWhite) << y;
    // A good frame after the damaged one must draw as usual.
    player.GotoFrame(2);
    EXPECT_EQ(shown().pixel(20, 20), kRed);
}

}  // namespace
