// Turning 32-bit pictures: sizes, exact quarter turns, the background of other
// angles and the progress events.
#include "PixelAccess.h"

#include "imaging/SystemColor.h"
#include "imaging/TurnPath.h"
#include "imaging/cDIBProcess.h"
#include "platform/core/Numbers.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

// By name in the tests' names and messages; found by GoogleTest beside the type.
void PrintTo(TurnPath path, std::ostream* out)
{
    *out << (path == TurnPath::Scalar ? "Scalar" : path == TurnPath::Baseline ? "Baseline" : "Avx2");
}

namespace {

// Every pixel different, all four bytes used: x, y and a marker byte.
std::shared_ptr<cDIBSection1> numbered(int w, int h)
{
    auto p = std::make_shared<cDIBSection1>();
    p->Create(w, h);
    // The value packs the low bytes of x and y, then x >> 8, then 0xA0 with y >> 8 in it. In a 300
    // x 200 picture the pixel at (299, 199) holds 0xA001C72B. Values stay distinct while x is
    // below 65536 and y below 8192; from there on y >> 8 reaches into the marker's own bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel32(*p, x, y, uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t(x >> 8) << 16 |
                                     uint32_t(0xA0 | (y >> 8)) << 24);
    return p;
}

std::shared_ptr<cDIBSection1> turned(const std::shared_ptr<cDIBSection1>& source, float angle,
                                     uint32_t back = 0)
{
    // RotateDIB replaces the pointer it is given with the turned picture, so it gets a copy and
    // the caller's source stays available for comparing. The angle is overwritten too, which here
    // only touches the by-value parameter.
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
    // With w = 300 and h = 200 the top left pixel (0, 0) goes to (199, 0) clockwise, the top right
    // of a picture now 200 wide, and to (0, 299) counter-clockwise, the bottom left.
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
        // Mismatches are counted and checked once, so a broken turn gives one message per angle
        // instead of up to 60,000.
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
    // By the clockwise rule (x, y) goes to (h - 1 - y, x); with h = 1 that sends (0, 0) to (0, 0)
    // and (1, 0) to (0, 1).
    const auto result = turned(source, 90);
    ASSERT_EQ(result->Width(), 1);
    ASSERT_EQ(result->Height(), 2);
    EXPECT_EQ(pixel32(*result, 0, 0), 0x111111u);
    EXPECT_EQ(pixel32(*result, 0, 1), 0x222222u);
}

TEST(Rotation, FortyFiveDegreesFillsTheCornersWithTheBackground)
{
    const auto source = numbered(100, 100);
    // The background argument has red in its low byte while a stored pixel has blue there, so the
    // corners are expected as 0x00112233, with a fourth byte of zero.
    const uint32_t back = 0x00332211;  // red 0x11, green 0x22, blue 0x33
    const auto result = turned(source, 45, back);
    // The far corners lie 99 pixels from the origin along each side, and 99 * 0.7071 rounds to 70.
    // Columns therefore run from 0 to 140 and rows from -70 to 70, 141 of each.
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
    // The high bit marks the value as a system colour number, not a red, green and blue triple;
    // the low byte 0x0F is the 15 asked of SystemColor above. The expected pixel is put together
    // from three channels because a QRgb from the palette also carries an opaque alpha, which the
    // background pixel does not.
    const auto result = turned(numbered(10, 10), 30, 0x8000000F);
    EXPECT_EQ(pixel32(*result, 0, 0), uint32_t(qBlue(face)) | uint32_t(qGreen(face)) << 8 |
                                          uint32_t(qRed(face)) << 16);
}

// The tests that check pixels run on every road a turn may take, each road
// limited to in turn; a road the processor lacks is skipped.
class TurnOnEveryPath : public testing::TestWithParam<TurnPath> {
protected:
    void SetUp() override
    {
        // The old limit is saved before the skip below, since GoogleTest runs TearDown for a
        // skipped test as well and would otherwise restore the member's default. The comparison
        // that follows relies on TurnPath's values being ordered from narrowest to widest.
        previous = limitTurnPath(GetParam());
        if (GetParam() > widestTurnPath())
            GTEST_SKIP() << "this processor has no such road";
        // Without this check a limit that did not take effect would let the whole suite pass on
        // some other road.
        ASSERT_EQ(activeTurnPath(), GetParam());
    }
    // The limit lives outside the fixture, so leaving it in place would carry it into the tests
    // that run next.
    void TearDown() override { limitTurnPath(previous); }

private:
    TurnPath previous = TurnPath::Avx2;
};

// The name generator takes its text from PrintTo, so what PrintTo writes must stay within letters,
// digits and underscores; GoogleTest refuses other characters in test names.
INSTANTIATE_TEST_SUITE_P(Rotation, TurnOnEveryPath,
                         testing::Values(TurnPath::Scalar, TurnPath::Baseline, TurnPath::Avx2),
                         testing::PrintToStringParamName());

// The turn written out plainly, pixel by pixel, as the reference.
uint32_t plainTurnPixel(const cDIBSection1& src, float radians, int minX, int minY, int dx, int dy,
                        uint32_t background)
{
    // Works backwards from a turned pixel to its source. The cosine and sine are cut to float
    // first and then used as doubles, and skipping that step would move some roundings. Both dy
    // and sy count rows from the bottom, hence the flip in the last line. For a 2 x 1 picture
    // turned by 90 degrees, s is -1 and minY is -1: the top row dy = 1 gives Y = 0 and source
    // column 0, and dy = 0 gives Y = -1 and column 1.
    const double c = float(std::cos(double(radians))), s = float(std::sin(double(radians)));
    const int X = dx + minX, Y = dy + minY;
    const auto sx = Numbers::roundHalfEven(c * X + s * Y);
    const auto sy = Numbers::roundHalfEven(c * Y - s * X);
    if (sx < 0 || sx >= src.Width() || sy < 0 || sy >= src.Height())
        return background;
    return pixel32(src, int(sx), src.Height() - 1 - int(sy));
}

// Recomputes the expected size and each expected pixel from the formula alone, so the result does
// not depend on which road made the turn.
TEST_P(TurnOnEveryPath, EveryAngleMatchesThePlainFormula)
{
    struct Case {
        int w, h;
        float degrees;
    };
    // With a cosine of 3/4 and Y = 0, X = 2 gives 1.5, which rounds to 2, and X = 6 gives 4.5,
    // which rounds to 4; rounding halves upward would give 5. With 1 - 2^-9, X = 256 gives 255.5
    // and X = 768 gives 766.5, again one half each way.
    const Case cases[] = {{37, 23, 45}, {37, 23, 30},  {37, 23, -17.5f}, {37, 23, 89.9f},
                          {37, 23, 135}, {37, 23, 1},  {37, 23, 90},     {37, 23, -90},
                          {37, 23, 180}, {37, 23, 200},
                          // Long pictures a hair off a quarter turn, where rounding decides.
                          {9000, 3, 90.0035f}, {9000, 3, -0.0035f}, {3, 9000, 179.9965f},
                          // Cosines of few bits put columns on halves all along the row
                          // through the corner: 3/4, and 1 - 2^-9 (a few degrees off
                          // the upright, where runs of neighbours are read at once).
                          {37, 23, 41.40962219238281f}, {800, 50, 3.581542491912842f}};
    for (const Case& k : cases) {
        const float degrees = k.degrees;
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h << " by " << degrees);
        const auto source = numbered(k.w, k.h);
        float angle = degrees;
        std::shared_ptr<cDIBSection1> result = source;
        cDIBProcess process;
        process.RotateDIB(result, angle, 0);
        // Positive degrees turn clockwise as shown, but the formula counts y upward, hence the
        // minus sign. The check below is for exact equality, so the product has to be formed in
        // double and cut to float once, as here.
        const float radians = float(double(degrees) * (4.0 * std::atan(1.0)) / -180.0);
        EXPECT_EQ(angle, radians);  // the angle comes back in radians

        // The corner box as documented: (0,0), (0,H1), (W1,H1), (W1,0) turned.
        const double c = float(std::cos(double(radians))), s = float(std::sin(double(radians)));
        const int w1 = k.w - 1, h1 = k.h - 1;
        const double xs[] = {0, -s * h1, c * w1 - s * h1, c * w1};
        const double ys[] = {0, c * h1, s * w1 + c * h1, s * w1};
        // Starting at 0 is right because the corner (0, 0) turns onto itself. For 37 x 23 by 90
        // degrees the rounded xs are 0, 22, 22, 0 and the ys 0, 0, -36, -36, giving 23 columns and
        // 37 rows with minY = -36.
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

// The turn as it was first written (tiles of 64 x 64, every pixel gathered one
// at a time), kept as the reference that quicker forms must equal pixel for
// pixel. Memory rows, y upward, as the pictures store them.
namespace before {

// The constant is 2^52 + 2^51, where neighbouring doubles are 1 apart, so the addition itself
// rounds to a whole number with ties to even: 2.5 gives 2 and 3.5 gives 4. It needs the default
// rounding mode and a compiler that does not cancel the two constants; the result must also fit an
// int.
int roundEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return int((v + kShift) - kShift);
}

// The turn is about the source's pixel (0, 0) in memory. Adding minX and minY to a column and row
// of the turned picture gives its coordinates around that point.
struct Turn {
    float c = 1, s = 0;
    int minX = 0, minY = 0;
    int width = 0, height = 0;
};

Turn turnFor(float radians, int w1, int h1)
{
    Turn t;
    t.c = float(std::cos(double(radians)));
    t.s = float(std::sin(double(radians)));
    const double c = t.c, s = t.s;
    auto r = [](double v) { return int(Numbers::roundHalfEven(v)); };
    // w1 and h1 are last indices, not sizes, so a single pixel has both at 0 and yields a 1 x 1
    // box. Each corner is rounded before the extremes are taken.
    const int xs[4] = {0, r(-s * h1), r(c * w1 - s * h1), r(c * w1)};
    const int ys[4] = {0, r(c * h1), r(s * w1 + c * h1), r(s * w1)};
    const auto [x0, x1] = std::minmax_element(xs, xs + 4);
    const auto [y0, y1] = std::minmax_element(ys, ys + 4);
    t.minX = *x0;
    t.minY = *y0;
    t.width = *x1 - *x0 + 1;
    t.height = *y1 - *y0 + 1;
    return t;
}

// Rows are packed without padding, so the widths serve as strides too. The struct only points at
// the pixels and owns none of them; background is a finished pixel value that is written as it is.
struct Planes {
    const uint32_t* src;
    int srcW, srcH;
    uint32_t* dst;
    int dstW, dstH;
    uint32_t background;
};

// Hands each row of each tile to fill as (row, first column, count, output), covering every turned
// pixel exactly once. The count shrinks at the right edge: a width of 141 gives 64, 64 and 13.
// Small tiles keep the source reads close together even when a turned row runs steeply across
// source rows.
template <typename Fill>
void byTiles(const Planes& p, Fill fill)
{
    constexpr int kTile = 64;
    for (int by = 0; by < p.dstH; by += kTile) {
        const int ey = std::min(p.dstH, by + kTile);
        for (int bx = 0; bx < p.dstW; bx += kTile) {
            const int n = std::min(p.dstW, bx + kTile) - bx;
            for (int dy = by; dy < ey; ++dy)
                fill(dy, bx, n, p.dst + ptrdiff_t(dy) * p.dstW + bx);
        }
    }
}

bool quarterTurn(const Turn& t, const Planes& p)
{
    // Exactly one of the rounded values may be zero. At 45 degrees both round to 1 in size and the
    // turn is refused; at 1 degree they pass as 1 and 0, and the slack test below decides.
    const int ci = int(std::lround(t.c)), si = int(std::lround(t.s));
    if ((ci == 0) == (si == 0))
        return false;
    // Slack times reach bounds how far any source position drifts from that of the exact quarter
    // turn. Below a quarter pixel, rounding still lands on the same pixel. For 37 x 23 by 1 degree
    // it is about 0.0176 * 58 = 1.02, so the shortcut is refused.
    const double slack = std::fabs(double(t.c) - ci) + std::fabs(double(t.s) - si);
    const double reach = std::max(std::abs(double(t.minX)), std::abs(double(t.minX + p.dstW - 1))) +
                         std::max(std::abs(double(t.minY)), std::abs(double(t.minY + p.dstH - 1)));
    if (slack * reach >= 0.25)
        return false;
    auto sourceX = [&](int dx, int dy) { return ci * (dx + t.minX) + si * (dy + t.minY); };
    auto sourceY = [&](int dx, int dy) { return ci * (dy + t.minY) - si * (dx + t.minX); };
    // Source positions change linearly over the turned picture, so four corners inside the source
    // prove all the rest inside, and the copy below needs neither bounds checks nor background.
    for (const int dx : {0, p.dstW - 1})
        for (const int dy : {0, p.dstH - 1}) {
            const int sx = sourceX(dx, dy), sy = sourceY(dx, dy);
            if (sx < 0 || sx >= p.srcW || sy < 0 || sy >= p.srcH)
                return false;
        }
    // One column to the right moves the source by ci in x and -si in y. At 90 degrees clockwise ci
    // = 0 and si = -1, so the step is a whole source row; at 180 degrees it is -1.
    const ptrdiff_t step = ptrdiff_t(ci) - ptrdiff_t(si) * p.srcW;
    byTiles(p, [&](int dy, int dx, int n, uint32_t* out) {
        const uint32_t* in = p.src + ptrdiff_t(sourceY(dx, dy)) * p.srcW + sourceX(dx, dy);
        for (int i = 0; i < n; ++i, in += step)
            out[i] = *in;
    });
    return true;
}

// Plain division cuts toward zero, while the ranges need rounding down: -7 over 2 gives -4 here. b
// must be positive.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Finds the half-open range of i for which n0 + i * step lies between low and high, both included.
// For n0 = -5, step = 3, low = 0 and high = 10 it is [2, 6), the values 1 to 10. A negative step
// is mirrored to a positive one; when nothing fits, the end is not above the start.
std::pair<int64_t, int64_t> linearRange(int64_t n0, int64_t step, int64_t low, int64_t high)
{
    constexpr int64_t kAll = int64_t(1) << 40;
    if (step == 0)
        return n0 >= low && n0 <= high ? std::pair{-kAll, kAll} : std::pair{int64_t(0), int64_t(0)};
    if (step < 0)
        return linearRange(-n0, -step, -high, -low);
    return {-floorDiv(n0 - low, step), floorDiv(high - n0, step) + 1};
}

bool fixedTurn(const Turn& t, const Planes& p)
{
    // A float has 24 significant bits, so scaling by 2^(24 - e) makes it whole. Taking the larger
    // k makes both c and s whole without losing a bit: 0.7071 needs k = 24, while 0.01745 needs k
    // = 29.
    int k = 0;
    for (const float v : {t.c, t.s})
        if (v != 0.0f) {
            int e = 0;
            std::frexp(v, &e);
            k = std::max(k, 24 - e);
        }
    const double reach = std::max({std::abs(double(t.minX)), std::abs(double(t.minX + p.dstW)),
                                   std::abs(double(t.minY)), std::abs(double(t.minY + p.dstH))});
    // Under this bound the sums of the double formula are exact as well, so the integer form must
    // agree with it. Larger products are left to anyTurn.
    if (k < 1 || std::ldexp(4.0 * reach, k) >= 0x1p52)
        return false;
    const auto C = int64_t(std::ldexp(double(t.c), k));
    const auto S = int64_t(std::ldexp(double(t.s), k));
    const int64_t half = int64_t(1) << (k - 1);
    // Divides by 2^k with halves going to even. With k = 1, n = 3 stands for 1.5 and gives 2, and
    // n = 5 stands for 2.5 and gives 2.
    auto rounded = [&](int64_t n) { return (n + half - 1 + ((n >> k) & 1)) >> k; };
    // The largest scaled value that still rounds to last. A half above an even number rounds down
    // to it and counts; above an odd number it rounds away, so one is taken off. The lower limit
    // is -half because -0.5 rounds to 0.
    auto highest = [&](int64_t last) { return (2 * last + 1) * half - (last & 1); };
    std::vector<std::pair<int, int>> runs(size_t(p.dstH));
    // Each row's columns with a source pixel form one run, the overlap of the x range, the y range
    // and the picture. Finding it beforehand spares the pixel loop its bounds checks.
    for (int dy = 0; dy < p.dstH; ++dy) {
        const int64_t X = t.minX, Y = dy + t.minY;
        const auto [xLo, xHi] = linearRange(C * X + S * Y, C, -half, highest(p.srcW - 1));
        const auto [yLo, yHi] = linearRange(C * Y - S * X, -S, -half, highest(p.srcH - 1));
        const int64_t lo = std::max<int64_t>({0, xLo, yLo});
        const int64_t hi = std::min<int64_t>({p.dstW, xHi, yHi});
        runs[size_t(dy)] = lo < hi ? std::pair{int(lo), int(hi)} : std::pair{0, 0};
    }
    byTiles(p, [&](int dy, int dx, int n, uint32_t* out) {
        const auto [lo, hi] = runs[size_t(dy)];
        // Cuts the row's run to this piece: a run [70, 100) in the piece starting at 64 gives a =
        // 6 and b = 36. An empty run gives a = b = 0, and the whole piece becomes background.
        const int a = std::clamp(lo - dx, 0, n), b = std::clamp(hi - dx, a, n);
        std::fill(out, out + a, p.background);
        const int64_t X = dx + a + t.minX, Y = dy + t.minY;
        int64_t nx = C * X + S * Y;
        int64_t ny = C * Y - S * X;
        for (int i = a; i < b; ++i, nx += C, ny -= S)
            out[i] = p.src[rounded(ny) * p.srcW + rounded(nx)];
        std::fill(out + b, out + n, p.background);
    });
    return true;
}

void anyTurn(const Turn& t, const Planes& p)
{
    const double c = t.c, s = t.s;
    // Compared as unsigned, a negative index turns into a huge number, so one comparison covers
    // both ends of the range.
    const auto w1 = unsigned(p.srcW - 1), h1 = unsigned(p.srcH - 1);
    byTiles(p, [&](int dy, int dx, int n, uint32_t* out) {
        const int Y = dy + t.minY;
        const double sY = s * Y, cY = c * Y;
        for (int i = 0; i < n; ++i) {
            const int X = dx + i + t.minX;
            const int sx = roundEven(c * X + sY);
            const int sy = roundEven(cY - s * X);
            out[i] = unsigned(sx) <= w1 && unsigned(sy) <= h1 ? p.src[ptrdiff_t(sy) * p.srcW + sx]
                                                              : p.background;
        }
    });
}

// The turned picture's memory rows, with its size.
std::vector<uint32_t> turn(const cDIBSection1& source, float degrees, uint32_t background, int* width,
                           int* height)
{
    const float radians = float(double(degrees) * (4.0 * std::atan(1.0)) / -180.0);
    const Turn t = turnFor(radians, source.Width() - 1, source.Height() - 1);
    std::vector<uint32_t> out(size_t(t.width) * size_t(t.height));
    const Planes planes{reinterpret_cast<const uint32_t*>(source.DIBSectionBitsPtr()),
                        source.Width(),
                        source.Height(),
                        out.data(),
                        t.width,
                        t.height,
                        background};
    // The two special forms refuse before writing any pixel, so the next one can start afresh on
    // the same output.
    if (!quarterTurn(t, planes) && !fixedTurn(t, planes))
        anyTurn(t, planes);
    *width = t.width;
    *height = t.height;
    return out;
}

}  // namespace before

TEST_P(TurnOnEveryPath, RandomPicturesAndAnglesTurnAsBefore)
{
    // Sizes from a pixel to a few hundred, odd and even, angles anywhere,
    // quarter turns and hairs off them among them; the background a colour
    // that no source pixel has.
    std::mt19937 random(1212);
    std::uniform_real_distribution<float> anyAngle(-400.0f, 400.0f);
    const float special[] = {0, 1, 30, 45, 90, 180, 270, -90, 60, 90.0001f, 179.999f, 0.01f, 360};
    const uint32_t back = 0x00ABCDEF;  // red 0xEF, green 0xCD, blue 0xAB
    // RotateDIB takes the colour with red lowest, while the reference writes its argument straight
    // into the pixels and so needs the bytes in pixel order.
    const uint32_t backPixel = 0x00EFCDAB;
    for (int round = 0; round < 120; ++round) {
        // Every fourth round is at most 5 wide and every third at most 7 high, so thin strips and
        // tiny pictures come up often.
        const int w = 1 + int(random() % (round % 4 == 0 ? 5 : 400));
        const int h = 1 + int(random() % (round % 3 == 0 ? 7 : 300));
        const float degrees = round < int(std::size(special)) ? special[round] : anyAngle(random);
        SCOPED_TRACE(testing::Message() << w << " x " << h << " by " << degrees);
        auto source = std::make_shared<cDIBSection1>();
        ASSERT_TRUE(source->Create(w, h));
        auto* bits = reinterpret_cast<uint32_t*>(source->DIBSectionBitsPtr());
        for (int i = 0; i < w * h; ++i)
            bits[i] = uint32_t(random()) | 0x01000000u;  // never the background
        int width = 0, height = 0;
        const std::vector<uint32_t> expected = before::turn(*source, degrees, backPixel, &width, &height);
        const auto result = turned(source, degrees, back);
        ASSERT_EQ(result->Width(), width);
        ASSERT_EQ(result->Height(), height);
        // Both sides are memory rows from the bottom up, so they compare index by index without a
        // flip.
        const auto* got = reinterpret_cast<const uint32_t*>(result->DIBSectionBitsPtr());
        int wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            wrong += got[i] != expected[i];
        EXPECT_EQ(wrong, 0);
    }
}

TEST_P(TurnOnEveryPath, LargePicturesTurnAsBefore)
{
    // Turned pictures beyond the caches are written another way.
    std::mt19937 random(4000);
    auto source = std::make_shared<cDIBSection1>();
    ASSERT_TRUE(source->Create(2600, 1800));
    auto* bits = reinterpret_cast<uint32_t*>(source->DIBSectionBitsPtr());
    for (int i = 0; i < source->Width() * source->Height(); ++i)
        bits[i] = uint32_t(random()) | 0x01000000u;
    for (const float degrees : {30.0f, -1.0f}) {
        SCOPED_TRACE(degrees);
        int width = 0, height = 0;
        const std::vector<uint32_t> expected = before::turn(*source, degrees, 0x00332211, &width, &height);
        // Makes sure the turned picture really exceeds 16 MiB. The source alone takes 18,720,000
        // bytes against 16,777,216, so cutting its size could make this fail.
        ASSERT_GT(expected.size() * 4, size_t(16) << 20);
        const auto result = turned(source, degrees, 0x00112233);
        ASSERT_EQ(result->Width(), width);
        ASSERT_EQ(result->Height(), height);
        EXPECT_EQ(std::memcmp(result->DIBSectionBitsPtr(), expected.data(), expected.size() * 4), 0);
    }
}

TEST(Rotation, ProgressEventsCountTheRowsInOrder)
{
    // One exact quarter turn and one general angle, as both must report the same way.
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
        // dib is already the turned picture here, so the rows counted are those of the result: 150
        // by 100 turned by 90 degrees gives "init 149" and then 0 to 149.
        QStringList expected{QStringLiteral("init %1").arg(dib->Height() - 1)};
        for (int row = 0; row < dib->Height(); ++row)
            expected << QString::number(row);
        expected << QStringLiteral("complete");
        EXPECT_EQ(events, expected);
    }
}

TEST(Rotation, NoPictureGivesAnEmptyPicture)
{
    // Covers a null pointer and a picture that was never created. Both must come back as a real
    // object without pixels, so callers can use the result without a null check.
    for (auto source : {std::shared_ptr<cDIBSection1>(), std::make_shared<cDIBSection1>()}) {
        float angle = 90;
        cDIBProcess process;
        process.RotateDIB(source, angle, 0);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->DIBSectionBitsPtr(), nullptr);
    }
}

}  // namespace
