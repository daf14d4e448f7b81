// Turning 32-bit pictures: sizes, exact quarter turns, the background of other
// angles and the progress events.
#include "PixelAccess.h"

#include "imaging/SystemColor.h"
#include "imaging/cDIBProcess.h"
#include "platform/core/Numbers.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Every pixel different, all four bytes used: x, y and a marker byte.
std::shared_ptr<cDIBSection1> numbered(int w, int h)
{
    auto p = std::make_shared<cDIBSection1>();
    p->Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel32(*p, x, y, uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t(x >> 8) << 16 |
                                     uint32_t(0xA0 | (y >> 8)) << 24);
    return p;
}

std::shared_ptr<cDIBSection1> turned(const std::shared_ptr<cDIBSection1>& source, float angle,
                                     uint32_t back = 0)
{
    std::shared_ptr<cDIBSection1> dib = source;
    cDIBProcess process;
    process.RotateDIB(dib, angle, back);
    return dib;
}

struct QuarterCase {
    float angle;
    bool swapsSides;
    // Where the source pixel shown at (x, y) of a w x h picture ends, as shown.
    std::function<QPoint(int x, int y, int w, int h)> to;
};

TEST(Rotation, QuarterTurnsMoveEveryPixelExactlyOnce)
{
    const auto clockwise = [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); };
    const auto counter = [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); };
    const auto half = [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); };
    const QuarterCase cases[] = {{90, true, clockwise},  {-270, true, clockwise}, {-90, true, counter},
                                 {270, true, counter},   {180, false, half},      {-180, false, half},
                                 {360, false, [](int x, int y, int, int) { return QPoint(x, y); }}};
    const int w = 300, h = 200;
    const auto source = numbered(w, h);
    for (const QuarterCase& c : cases) {
        SCOPED_TRACE(c.angle);
        const auto result = turned(source, c.angle);
        ASSERT_EQ(result->Width(), c.swapsSides ? h : w);
        ASSERT_EQ(result->Height(), c.swapsSides ? w : h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QPoint at = c.to(x, y, w, h);
                wrong += pixel32(*result, at.x(), at.y()) != pixel32(*source, x, y);
            }
        // A permutation: as many pixels as before, each found where it belongs.
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(pixel32(*source, 0, 0), 0xA0000000u);  // the picture passed in is unchanged
}

TEST(Rotation, TwoPixelsTurnedClockwiseStandWithTheLeftOneOnTop)
{
    auto source = std::make_shared<cDIBSection1>();
    ASSERT_TRUE(source->Create(2, 1));
    setPixel32(*source, 0, 0, 0x111111);
    setPixel32(*source, 1, 0, 0x222222);
    const auto result = turned(source, 90);
    ASSERT_EQ(result->Width(), 1);
    ASSERT_EQ(result->Height(), 2);
    EXPECT_EQ(pixel32(*result, 0, 0), 0x111111u);
    EXPECT_EQ(pixel32(*result, 0, 1), 0x222222u);
}

TEST(Rotation, FortyFiveDegreesFillsTheCornersWithTheBackground)
{
    const auto source = numbered(100, 100);
    const uint32_t back = 0x00332211;  // red 0x11, green 0x22, blue 0x33
    const auto result = turned(source, 45, back);
    ASSERT_EQ(result->Width(), 141);
    ASSERT_EQ(result->Height(), 141);
    for (const QPoint corner : {QPoint(0, 0), QPoint(140, 0), QPoint(0, 140), QPoint(140, 140),
                                QPoint(20, 5), QPoint(135, 120)})
        EXPECT_EQ(pixel32(*result, corner.x(), corner.y()), 0x00112233u) << corner.x() << "," << corner.y();
    // The middle comes from the picture, with its fourth byte.
    EXPECT_EQ(pixel32(*result, 70, 70) >> 24, 0xA0u);
    // The top corner of the picture as shown now points straight up.
    EXPECT_EQ(pixel32(*result, 70, 0), pixel32(*source, 0, 0));
}

TEST(Rotation, ASystemColourValueGivesThatColourAsBackground)
{
    const QRgb face = SystemColor(15);
    EXPECT_EQ(face, QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb());
    const auto result = turned(numbered(10, 10), 30, 0x8000000F);
    EXPECT_EQ(pixel32(*result, 0, 0), uint32_t(qBlue(face)) | uint32_t(qGreen(face)) << 8 |
                                          uint32_t(qRed(face)) << 16);
}

// The turn written out plainly, pixel by pixel, as the reference.
uint32_t plainTurnPixel(const cDIBSection1& src, float radians, int minX, int minY, int dx, int dy,
                        uint32_t background)
{
    const double c = float(std::cos(double(radians))), s = float(std::sin(double(radians)));
    const int X = dx + minX, Y = dy + minY;
    const auto sx = Numbers::roundHalfEven(c * X + s * Y);
    const auto sy = Numbers::roundHalfEven(c * Y - s * X);
    if (sx < 0 || sx >= src.Width() || sy < 0 || sy >= src.Height())
        return background;
    return pixel32(src, int(sx), src.Height() - 1 - int(sy));
}

TEST(Rotation, EveryAngleMatchesThePlainFormula)
{
    struct Case {
        int w, h;
        float degrees;
    };
    const Case cases[] = {{37, 23, 45}, {37, 23, 30},  {37, 23, -17.5f}, {37, 23, 89.9f},
                          {37, 23, 135}, {37, 23, 1},  {37, 23, 90},     {37, 23, -90},
                          {37, 23, 180}, {37, 23, 200},
                          // Long pictures a hair off a quarter turn, where rounding decides.
                          {9000, 3, 90.0035f}, {9000, 3, -0.0035f}, {3, 9000, 179.9965f}};
    for (const Case& k : cases) {
        const float degrees = k.degrees;
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " by " << degrees);
        const auto source = numbered(k.w, k.h);
        float angle = degrees;
        std::shared_ptr<cDIBSection1> result = source;
        cDIBProcess process;
        process.RotateDIB(result, angle, 0);
        const float radians = float(double(degrees) * (4.0 * std::atan(1.0)) / -180.0);
        EXPECT_EQ(angle, radians);  // the angle comes back in radians

        // The corner box as documented: (0,0), (0,H1), (W1,H1), (W1,0) turned.
        const double c = float(std::cos(double(radians))), s = float(std::sin(double(radians)));
        const int w1 = k.w - 1, h1 = k.h - 1;
        const double xs[] = {0, -s * h1, c * w1 - s * h1, c * w1};
        const double ys[] = {0, c * h1, s * w1 + c * h1, s * w1};
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, int(Numbers::roundHalfEven(xs[i])));
            maxX = std::max(maxX, int(Numbers::roundHalfEven(xs[i])));
            minY = std::min(minY, int(Numbers::roundHalfEven(ys[i])));
            maxY = std::max(maxY, int(Numbers::roundHalfEven(ys[i])));
        }
        ASSERT_EQ(result->Width(), maxX - minX + 1);
        ASSERT_EQ(result->Height(), maxY - minY + 1);
        int wrong = 0;
        for (int dy = 0; dy < result->Height(); ++dy)
            for (int dx = 0; dx < result->Width(); ++dx)
                wrong += pixel32(*result, dx, result->Height() - 1 - dy) !=
                         plainTurnPixel(*source, radians, minX, minY, dx, dy, 0);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Rotation, ProgressEventsCountTheRowsInOrder)
{
    for (const float degrees : {90.0f, 45.0f}) {
        SCOPED_TRACE(degrees);
        cDIBProcess process;
        QStringList events;
        QObject::connect(&process, &cDIBProcess::InitProgress,
                         [&](int max) { events << QStringLiteral("init %1").arg(max); });
        QObject::connect(&process, &cDIBProcess::Progress,
                         [&](int row) { events << QStringLiteral("%1").arg(row); });
        QObject::connect(&process, &cDIBProcess::Complete, [&](int ms) {
            events << QStringLiteral("complete");
            EXPECT_GE(ms, 0);
        });
        std::shared_ptr<cDIBSection1> dib = numbered(150, 100);
        float angle = degrees;
        process.RotateDIB(dib, angle, 0);
        QStringList expected{QStringLiteral("init %1").arg(dib->Height() - 1)};
        for (int row = 0; row < dib->Height(); ++row)
            expected << QString::number(row);
        expected << QStringLiteral("complete");
        EXPECT_EQ(events, expected);
    }
}

TEST(Rotation, NoPictureGivesAnEmptyPicture)
{
    for (auto source : {std::shared_ptr<cDIBSection1>(), std::make_shared<cDIBSection1>()}) {
        float angle = 90;
        cDIBProcess process;
        process.RotateDIB(source, angle, 0);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->DIBSectionBitsPtr(), nullptr);
    }
}

}  // namespace
