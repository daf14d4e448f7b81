#include "imaging/Picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The memory of a picture that is still held, through any copy, is never
// handed to another picture.
TEST(RecycledPicture, HeldPicturesNeverShareMemory)
{
    QImage first = RecycledPicture(300, 200);
    ASSERT_FALSE(first.isNull());
    first.fill(0xff112233);
    const QImage copy = first;
    first = QImage();
    QImage second = RecycledPicture(300, 200);
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second.constBits(), copy.constBits());
    second.fill(0xff445566);
    EXPECT_EQ(copy.pixel(0, 0), 0xff112233u);
    EXPECT_EQ(copy.pixel(299, 199), 0xff112233u);
}

// Memory given back serves the next picture, whatever the size asked, with
// the stride and format of a picture of that size.
TEST(RecycledPicture, GivenBackMemoryServesPicturesOfEverySize)
{
    const struct {
        int width, height;
        QImage::Format format;
    } cases[] = {{640, 480, QImage::Format_RGB32},
                 {600, 500, QImage::Format_ARGB32_Premultiplied},
                 {1, 1, QImage::Format_RGB32},
                 {641, 480, QImage::Format_RGB32}};
    for (const auto& c : cases) {
        QImage picture = RecycledPicture(c.width, c.height, c.format);
        ASSERT_FALSE(picture.isNull()) << c.width << " x " << c.height;
        EXPECT_EQ(picture.size(), QSize(c.width, c.height));
        EXPECT_EQ(picture.format(), c.format);
        EXPECT_EQ(picture.bytesPerLine(), c.width * 4);
        picture.fill(0xff808080);
        EXPECT_EQ(picture.pixel(c.width - 1, c.height - 1), 0xff808080u);
    }
}

TEST(RecycledPicture, ImpossibleSizesGiveNoPicture)
{
    const QSize sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {INT_MAX, 2}, {INT_MAX / 4, INT_MAX / 4}, {40000, 40000}};
    for (const QSize& s : sizes)
        EXPECT_TRUE(RecycledPicture(s.width(), s.height()).isNull()) << s.width() << " x " << s.height();
}

}  // namespace

namespace {

// Where and when a picture's memory was let go.
struct Released {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::thread::id> threads;
};

QImage watchedPicture(int width, int height, Released& released)
{
    auto* bits = new uchar[size_t(width) * size_t(height) * 4];
    return QImage(
        bits, width, height, QImage::Format_RGB32,
        [](void* info) {
            auto* r = static_cast<std::pair<Released*, uchar*>*>(info);
            delete[] r->second;
            {
                const std::lock_guard lock(r->first->mutex);
                r->first->threads.push_back(std::this_thread::get_id());
            }
            r->first->done.notify_all();
            delete r;
        },
        new std::pair<Released*, uchar*>(&released, bits));
}

// A large picture handed over is let go on another thread, the same one
// every time, which stands once captures are prepared; a small one is let go
// at once where it was handed over.
TEST(ReleaseInBackground, LargePicturesGoOnOneThreadOfTheirOwnAndSmallOnesAtOnce)
{
    PrepareRecycledPicture(16, 16);
    Released released;
    ReleaseInBackground(watchedPicture(20, 20, released));
    ASSERT_EQ(released.threads.size(), 1u);
    EXPECT_EQ(released.threads[0], std::this_thread::get_id());
    for (int n = 0; n < 3; ++n)
        ReleaseInBackground(watchedPicture(2000, 1200, released));
    std::unique_lock lock(released.mutex);
    ASSERT_TRUE(released.done.wait_for(lock, std::chrono::seconds(10), [&] { return released.threads.size() == 4; }));
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NE(released.threads[i], std::this_thread::get_id());
        EXPECT_EQ(released.threads[i], released.threads[1]);
    }
}

}  // namespace
