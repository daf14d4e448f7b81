#include "imaging/cDIBProcess.h"

#include "imaging/SystemColor.h"
#include "imaging/TurnLanes.h"
#include "imaging/TurnPath.h"
#include "platform/core/Numbers.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Nearest whole number, halves to the even neighbour, for |v| < 2^51: adding
// and taking away 1.5 x 2^52 leaves no fraction bits, and the default
// rounding mode breaks the tie. Unlike nearbyint() it needs no library call.
inline int roundEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return int((v + kShift) - kShift);
}

// n copies of the pixel. Streamed: written past the caches, for a picture
// too large to stay in them, where each line would otherwise be read first.
void fillPixels(uint32_t* out, ptrdiff_t n, uint32_t pixel, bool streamed = false)
{
    ptrdiff_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(int(pixel));
    if (streamed) {
        for (; i < n && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
            out[i] = pixel;
        for (; i + 4 <= n; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
#else
    Q_UNUSED(streamed);
#endif
    for (; i < n; ++i)
        out[i] = pixel;
}

struct Turn {
    float c = 1, s = 0;
    int minX = 0, minY = 0;  // turned corner box, (column, memory row) with y upward
    int width = 0, height = 0;
};

Turn turnFor(float radians, int w1, int h1)
{
    Turn t;
    t.c = float(std::cos(double(radians)));
    t.s = float(std::sin(double(radians)));
    const double c = t.c, s = t.s;
    auto r = [](double v) { return int(Numbers::roundHalfEven(v)); };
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

// Pictures larger than this are written past the caches.
constexpr int64_t kStreamedBytes = int64_t(16) << 20;

struct Planes {
    const uint32_t* src;
    int srcW, srcH;
    uint32_t* dst;
    int dstW, dstH;
    uint32_t background;
};

// Fills the new picture tile by tile, so that the source pixels one tile reads
// stay in cache; fill(dy, dx, n, out) writes n pixels of row dy from column
// dx. A tile's rows go four at a time through blocks(dy, dx, rows, n) first,
// which writes as many leading columns of those rows as it can and returns
// their count; fill does the rest. Progress is raised for each row once its
// band of tiles is done.
template <typename Fill, typename Blocks>
void byTiles(const Planes& p, cDIBProcess& events, Fill fill, Blocks blocks, int tileWidth = 64, int tileHeight = 64)
{
    const int kTile = tileHeight;
    for (int by = 0; by < p.dstH; by += kTile) {
        const int ey = std::min(p.dstH, by + kTile);
        for (int bx = 0; bx < p.dstW; bx += tileWidth) {
            const int n = std::min(p.dstW, bx + tileWidth) - bx;
            for (int dy = by; dy < ey; dy += 4) {
                const int rows = std::min(4, ey - dy);
                const int done = blocks(dy, bx, rows, n);
                for (int r = 0; r < rows; ++r)
                    if (done < n)
                        fill(dy + r, bx + done, n - done, p.dst + ptrdiff_t(dy + r) * p.dstW + bx + done);
            }
        }
        for (int dy = by; dy < ey; ++dy)
            Q_EMIT events.Progress(dy);
    }
}

template <typename Fill>
void byTiles(const Planes& p, cDIBProcess& events, Fill fill, int tileWidth = 64, int tileHeight = 64)
{
    byTiles(p, events, fill, [](int, int, int, int) { return 0; }, tileWidth, tileHeight);
}

// A turn whose sine and cosine are within rounding of -1, 0 or 1 maps every
// target pixel to the source pixel (ci*X + si*Y, ci*Y - si*X) exactly, where
// the general formula would round to the same place. Returns false when the
// angle is not such a turn or the map leaves the source anywhere.
bool quarterTurn(const Turn& t, const Planes& p, cDIBProcess& events)
{
    const int ci = int(std::lround(t.c)), si = int(std::lround(t.s));
    if ((ci == 0) == (si == 0))
        return false;
    const double slack = std::fabs(double(t.c) - ci) + std::fabs(double(t.s) - si);
    const double reach = std::max(std::abs(double(t.minX)), std::abs(double(t.minX + p.dstW - 1))) +
                         std::max(std::abs(double(t.minY)), std::abs(double(t.minY + p.dstH - 1)));
    if (slack * reach >= 0.25)
        return false;
    auto sourceX = [&](int dx, int dy) { return ci * (dx + t.minX) + si * (dy + t.minY); };
    auto sourceY = [&](int dx, int dy) { return ci * (dy + t.minY) - si * (dx + t.minX); };
    // The map is affine: when the four target corners land inside the source,
    // every target pixel does.
    for (const int dx : {0, p.dstW - 1})
        for (const int dy : {0, p.dstH - 1}) {
            const int sx = sourceX(dx, dy), sy = sourceY(dx, dy);
            if (sx < 0 || sx >= p.srcW || sy < 0 || sy >= p.srcH)
                return false;
        }
    auto sourceAt = [&](int dx, int dy) {
        return p.src + ptrdiff_t(sourceY(dx, dy)) * p.srcW + sourceX(dx, dy);
    };
    if (si == 0) {
        // A half turn or none: every target row is one source row, read
        // backwards or straight.
        for (int dy = 0; dy < p.dstH; ++dy) {
            const uint32_t* in = sourceAt(0, dy);
            uint32_t* out = p.dst + ptrdiff_t(dy) * p.dstW;
            if (ci > 0) {
                std::memcpy(out, in, size_t(p.dstW) * sizeof(uint32_t));
            } else {
                int i = 0;
#if defined(__SSE2__)
                for (; i + 4 <= p.dstW; i += 4) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in - i - 3));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi32(v, 0x1B));
                }
#endif
                for (; i < p.dstW; ++i)
                    out[i] = in[-i];
            }
            Q_EMIT events.Progress(dy);
        }
        return true;
    }
    // A quarter turn: target rows are source columns. Tile by tile, in blocks
    // of 4 x 4 pixels where the tile holds whole blocks: four 4-pixel runs
    // of source rows turned about their diagonal.
    const ptrdiff_t columnStep = -ptrdiff_t(si) * p.srcW;  // source offset per target column
    byTiles(p, events, [&](int dy, int dx, int n, uint32_t* out) {
        const uint32_t* in = sourceAt(dx, dy);
        for (int i = 0; i < n; ++i, in += columnStep)
            out[i] = *in;
    }, [&](int dy, int dx, int rows, int n) {
#if defined(__SSE2__)
        if (rows == 4) {
            int i = 0;
            for (; i + 4 <= n; i += 4) {
                // Target pixel (dx + i + c, dy + r) is source pixel
                // sourceAt(dx + i, dy) + c * columnStep + r * si.
                const uint32_t* in = sourceAt(dx + i, dy) - (si < 0 ? 3 : 0);
                __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + columnStep));
                __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * columnStep));
                __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * columnStep));
                const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
                const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
                r0 = _mm_unpacklo_epi64(t0, t1);  // lane 0 of each source run
                r1 = _mm_unpackhi_epi64(t0, t1);
                r2 = _mm_unpacklo_epi64(t2, t3);
                r3 = _mm_unpackhi_epi64(t2, t3);
                // Runs read backwards (si < 0) hold the target's rows in reverse.
                const __m128i rows4[4] = {r0, r1, r2, r3};
                for (int r = 0; r < 4; ++r)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.dst + ptrdiff_t(dy + r) * p.dstW + dx + i),
                                     rows4[si > 0 ? r : 3 - r]);
            }
            return i;
        }
#else
        Q_UNUSED(dy);
        Q_UNUSED(dx);
        Q_UNUSED(rows);
        Q_UNUSED(n);
#endif
        return 0;
    });
    return true;
}

int64_t floorDiv(int64_t a, int64_t b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The half-open range of i for which low <= n0 + i * step <= high.
std::pair<int64_t, int64_t> linearRange(int64_t n0, int64_t step, int64_t low, int64_t high)
{
    constexpr int64_t kAll = int64_t(1) << 40;
    if (step == 0)
        return n0 >= low && n0 <= high ? std::pair{-kAll, kAll} : std::pair{int64_t(0), int64_t(0)};
    if (step < 0)  // the same question about -n0 - i * step
        return linearRange(-n0, -step, -high, -low);
    return {-floorDiv(n0 - low, step), floorDiv(high - n0, step) + 1};
}

// Any other angle, in whole numbers. Sine and cosine are single-precision
// values, so c*X + s*Y is a multiple of 2^-k (k fraction bits) and, while it
// needs fewer than 53 bits, the double sum of the formula is exact: holding
// it as the integer N = (c*X + s*Y) * 2^k and rounding N / 2^k halves to even
// gives the very same pixel, with one integer step per target column.
bool fixedTurn(const Turn& t, const Planes& p, cDIBProcess& events)
{
    int k = 0;
    for (const float v : {t.c, t.s})
        if (v != 0.0f) {
            int e = 0;
            std::frexp(v, &e);
            k = std::max(k, 24 - e);  // a float has 24 significant bits
        }
    const double reach = std::max({std::abs(double(t.minX)), std::abs(double(t.minX + p.dstW)),
                                   std::abs(double(t.minY)), std::abs(double(t.minY + p.dstH))});
    if (k < 1 || std::ldexp(4.0 * reach, k) >= 0x1p52)
        return false;
    const auto C = int64_t(std::ldexp(double(t.c), k));
    const auto S = int64_t(std::ldexp(double(t.s), k));
    const int64_t half = int64_t(1) << (k - 1);
    auto rounded = [&](int64_t n) { return (n + half - 1 + ((n >> k) & 1)) >> k; };
    // The N that round into 0 .. last: from -1/2 (to even 0) up to last + 1/2,
    // which rounds down only when last is even.
    auto highest = [&](int64_t last) { return (2 * last + 1) * half - (last & 1); };

    // Each row's run of columns that fall inside the source; the rest is
    // background and needs no rounding.
    std::vector<std::pair<int, int>> runs(size_t(p.dstH));
    for (int dy = 0; dy < p.dstH; ++dy) {
        const int64_t X = t.minX, Y = dy + t.minY;
        const auto [xLo, xHi] = linearRange(C * X + S * Y, C, -half, highest(p.srcW - 1));
        const auto [yLo, yHi] = linearRange(C * Y - S * X, -S, -half, highest(p.srcH - 1));
        const int64_t lo = std::max<int64_t>({0, xLo, yLo});
        const int64_t hi = std::min<int64_t>({p.dstW, xHi, yHi});
        runs[size_t(dy)] = lo < hi ? std::pair{int(lo), int(hi)} : std::pair{0, 0};
    }
    // The lanes gather while the whole and the fraction parts of a
    // coordinate each fit 32 bits.
    const TurnPath path = k <= 32 ? activeTurnPath() : TurnPath::Scalar;
    const auto gatherRun = path == TurnPath::Avx2 ? turnlanes::gatherRunAvx2 : turnlanes::gatherRunBaseline;
    const int vectorBytes = path == TurnPath::Avx2 ? 32 : 16;
    const bool streamed = p.dstW * int64_t(p.dstH) * 4 > kStreamedBytes;
    // Whole rows, in one tile each: vector steps want long runs, and
    // smaller tiles measured no quicker here, the source's rows being read
    // along a line that moves on by at most one row per pixel.
    // Within 1/16 of the upright: at most one row change in eight pixels.
    const bool neighbours = C > 0 && 16 * std::abs(S) < (int64_t(1) << k);
    // The line kAhead target rows further down runs through the source rows
    // this one reaches next: fetched now, they are in cache when it comes.
    // Only the first touch of each source line misses, and without this
    // every one of them waits for the next cache level or memory. Even a
    // source that fits the last level gains (a screen-sized one by a third),
    // and a small one loses nothing.
    constexpr int kAhead = 8;
    const ptrdiff_t ahead = ptrdiff_t(std::llround(std::ldexp(double(kAhead * S), -k))) +
                            ptrdiff_t(std::llround(std::ldexp(double(kAhead * C), -k))) * p.srcW;
    byTiles(p, events, [&](int dy, int dx, int n, uint32_t* out) {
        const auto [lo, hi] = runs[size_t(dy)];
        const int a = std::clamp(lo - dx, 0, n), b = std::clamp(hi - dx, a, n);
        fillPixels(out, a, p.background, streamed);
        const int64_t X = dx + a + t.minX, Y = dy + t.minY;
        int64_t nx = C * X + S * Y;
        int64_t ny = C * Y - S * X;
        int i = a;
        if (path != TurnPath::Scalar) {
            // Up to the first vector boundary one by one, for streamed stores.
            const uintptr_t misaligned = reinterpret_cast<uintptr_t>(out + a) & uintptr_t(vectorBytes - 1);
            const int head = streamed && misaligned != 0 ? std::min(b - a, int(vectorBytes - misaligned) / 4) : 0;
            for (; i < a + head; ++i, nx += C, ny -= S)
                out[i] = p.src[rounded(ny) * p.srcW + rounded(nx)];
            const int done = gatherRun(
                {p.src, p.srcW, k, nx + half, ny + half, C, -S, ahead, neighbours, streamed, out + i, b - i});
            i += done;
            nx += done * C;
            ny -= done * S;
        }
        for (; i < b; ++i, nx += C, ny -= S)
            out[i] = p.src[rounded(ny) * p.srcW + rounded(nx)];
        fillPixels(out + b, n - b, p.background, streamed);
    }, p.dstW, 1);
    return true;
}

// The formula as written, in doubles, for what the integer form cannot hold.
void anyTurn(const Turn& t, const Planes& p, cDIBProcess& events)
{
    const double c = t.c, s = t.s;
    const auto w1 = unsigned(p.srcW - 1), h1 = unsigned(p.srcH - 1);
    byTiles(p, events, [&](int dy, int dx, int n, uint32_t* out) {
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

}  // namespace

void cDIBProcess::RotateDIB(std::shared_ptr<cDIBSection1>& DIB, float& Angle, uint32_t BackClr)
{
    QElapsedTimer clock;
    clock.start();
    const std::shared_ptr<cDIBSection1> source = std::move(DIB);
    DIB = std::make_shared<cDIBSection1>();

    Angle = float(double(Angle) * (4.0 * std::atan(1.0)) / -180.0);
    const float radians = std::isfinite(Angle) ? Angle : 0.0f;
    if (!source || source->isEmpty()) {
        Q_EMIT InitProgress(-1);
        Q_EMIT Complete(int(clock.elapsed()));
        return;
    }
    const int srcW = source->Width(), srcH = source->Height();
    const Turn t = turnFor(radians, srcW - 1, srcH - 1);
    Q_EMIT InitProgress(t.height - 1);
    // Every pixel of the new picture is written below, background included.
    if (!DIB->CreateForOverwrite(t.width, t.height)) {
        Q_EMIT Complete(int(clock.elapsed()));
        return;
    }

    const QRgb back = ColorFromValue(BackClr);
    // Blue, green, red and 0 in memory order.
    const uint32_t background =
        qToLittleEndian<uint32_t>(uint32_t(qBlue(back)) | uint32_t(qGreen(back)) << 8 |
                                    uint32_t(qRed(back)) << 16);
    const Planes planes{reinterpret_cast<const uint32_t*>(source->DIBSectionBitsPtr()),
                        srcW,
                        srcH,
                        reinterpret_cast<uint32_t*>(DIB->DIBSectionBitsPtr()),
                        t.width,
                        t.height,
                        background};
    if (!quarterTurn(t, planes, *this) && !fixedTurn(t, planes, *this))
        anyTurn(t, planes, *this);
#if defined(__SSE2__)
    _mm_sfence();  // streamed stores are seen by every thread from here on
#endif
    Q_EMIT Complete(int(clock.elapsed()));
}
