#include "imaging/cDIBProcess.h"

#include "imaging/SystemColor.h"
#include "platform/core/Numbers.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELMORA_X86_TURNS 1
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
// Source pictures larger than this have the rows a turn reaches next fetched ahead.
constexpr int64_t kFetchAheadBytes = int64_t(8) << 20;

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

#if VELMORA_X86_TURNS
// True when r0 + i * step (mod 2^32) is 0 for some i in 0 .. count - 1: the
// fraction of a coordinate lands on a half somewhere in a run.
bool hitsZero(uint32_t r0, uint32_t step, int count)
{
    if (r0 == 0)
        return true;
    if (step == 0)
        return false;
    // i * step = -r0 (mod 2^32) has solutions only where 2^z, the power of 2
    // in step, divides -r0; they are i0 + j * 2^(32 - z), i0 from the odd part's
    // inverse (Newton's iteration doubles the bits it gets right).
    const int z = __builtin_ctz(step);
    const uint32_t need = 0u - r0;
    if (need & ((1u << z) - 1))
        return false;
    const uint32_t odd = step >> z;
    uint32_t inverse = odd;
    for (int j = 0; j < 5; ++j)
        inverse *= 2u - odd * inverse;
    const uint32_t i0 = ((need >> z) * inverse) & (0xFFFFFFFFu >> z);
    return i0 < uint32_t(count);
}

// The run's pixels eight at a time while eight remain: returns how many it
// wrote. mx and my are the first pixel's N + 2^(k-1) for the column and the
// row, stepping by cx and cy per pixel; k <= 32. Each lane holds N + 2^(k-1)
// as a whole part q and the k fraction bits at the top of r, so the sums are
// exact in 32-bit lanes: N rounded is q, less 1 when the fraction is 0 and q
// is odd (a half rounded to even). Halves: the run may hold one. Neighbours:
// the turn is a few degrees off the upright, so eight pixels mostly come from
// eight neighbours in a source row, read with one load.
// The eight source pixels at the lanes' offsets. Eight plain loads: the
// processors this runs on take longer over one gather instruction than over
// the loads it stands for. A non-zero `ahead` (an offset into the source)
// also fetches the pixels that far from every other lane into cache: a steep
// line crosses a source row about every two pixels.
__attribute__((target("avx2"))) inline __m256i loadLanes(const int* src, __m256i at, ptrdiff_t ahead = 0)
{
    alignas(32) int32_t i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), at);
    // Kept from being folded back into a gather.
    asm("" : "+m"(i));
    if (ahead != 0) {  // a prefetch of a place outside the picture is harmless
        _mm_prefetch(reinterpret_cast<const char*>(src + i[0] + ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(src + i[2] + ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(src + i[4] + ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(src + i[6] + ahead), _MM_HINT_T0);
    }
    __m128i lo = _mm_cvtsi32_si128(src[i[0]]);
    __m128i hi = _mm_cvtsi32_si128(src[i[4]]);
    lo = _mm_insert_epi32(lo, src[i[1]], 1);
    hi = _mm_insert_epi32(hi, src[i[5]], 1);
    lo = _mm_insert_epi32(lo, src[i[2]], 2);
    hi = _mm_insert_epi32(hi, src[i[6]], 2);
    lo = _mm_insert_epi32(lo, src[i[3]], 3);
    hi = _mm_insert_epi32(hi, src[i[7]], 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

template <bool Halves, bool Neighbours>
__attribute__((target("avx2"))) int gatherLanes(const Planes& p, int k, int64_t mx, int64_t my, int64_t cx,
                                                int64_t cy, bool streamed, uint32_t* out, int count)
{
    const int up = 32 - k;
    auto whole = [&](int64_t m) { return int32_t(m >> k); };
    auto fraction = [&](int64_t m) { return int32_t(uint32_t(uint64_t(m) << up)); };
    alignas(32) int32_t qx[8], rx[8], qy[8], ry[8];
    for (int l = 0; l < 8; ++l) {
        qx[l] = whole(mx + l * cx);
        rx[l] = fraction(mx + l * cx);
        qy[l] = whole(my + l * cy);
        ry[l] = fraction(my + l * cy);
    }
    __m256i QX = _mm256_load_si256(reinterpret_cast<const __m256i*>(qx));
    __m256i RX = _mm256_load_si256(reinterpret_cast<const __m256i*>(rx));
    __m256i QY = _mm256_load_si256(reinterpret_cast<const __m256i*>(qy));
    __m256i RY = _mm256_load_si256(reinterpret_cast<const __m256i*>(ry));
    // Eight steps at once; a carry out of the fraction adds 1 to the whole
    // part, which the step's whole part holds already (+1) unless the sum did
    // not wrap (the mask, -1).
    const __m256i stepQX = _mm256_set1_epi32(whole(8 * cx) + 1), stepRX = _mm256_set1_epi32(fraction(8 * cx));
    const __m256i stepQY = _mm256_set1_epi32(whole(8 * cy) + 1), stepRY = _mm256_set1_epi32(fraction(8 * cy));
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i width = _mm256_set1_epi32(p.srcW);
    const __m256i ascending = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int* src = reinterpret_cast<const int*>(p.src);
    // The line kAhead target rows further down runs through the source rows
    // this one reaches next: fetched now, they are in cache when it comes.
    // Only the first touch of each source line misses, and without this
    // every one of them waits the whole way to memory.
    // A source that stays in cache gains nothing and pays for the fetches.
    constexpr int kAhead = 8;
    const ptrdiff_t ahead = int64_t(p.srcW) * p.srcH * 4 <= kFetchAheadBytes
                                ? 0
                                : ptrdiff_t(std::llround(std::ldexp(double(-kAhead * cy), -k))) +
                                      ptrdiff_t(std::llround(std::ldexp(double(kAhead * cx), -k))) * p.srcW;
// The lanes' rounded values, and one step of eight pixels.
#define VELMORA_ROUNDED(q, r) \
    (Halves ? _mm256_sub_epi32(q, _mm256_and_si256(_mm256_cmpeq_epi32(r, zero), _mm256_and_si256(q, one))) : q)
#define VELMORA_STEP(q, r, stepQ, stepR)                                                      \
    do {                                                                                      \
        r = _mm256_add_epi32(r, stepR);                                                       \
        q = _mm256_add_epi32(_mm256_add_epi32(q, stepQ),                                      \
                             _mm256_cmpeq_epi32(_mm256_max_epu32(r, stepR), r));             \
    } while (false)
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i at =
            _mm256_add_epi32(_mm256_mullo_epi32(VELMORA_ROUNDED(QY, RY), width), VELMORA_ROUNDED(QX, RX));
        __m256i pixels;
        if (Neighbours) {
            const int first = _mm256_cvtsi256_si32(at);
            const __m256i run = _mm256_add_epi32(_mm256_set1_epi32(first), ascending);
            pixels = _mm256_movemask_epi8(_mm256_cmpeq_epi32(at, run)) == -1
                         ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + first))
                         : loadLanes(src, at);
        } else {
            pixels = loadLanes(src, at, ahead);
        }
        if (streamed)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), pixels);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
        VELMORA_STEP(QX, RX, stepQX, stepRX);
        VELMORA_STEP(QY, RY, stepQY, stepRY);
    }
#undef VELMORA_ROUNDED
#undef VELMORA_STEP
    return i;
}

// As gatherLanes; streamed asks for stores past the caches, out then on a
// 32-byte boundary.
int gatherRunAvx2(const Planes& p, int k, int64_t mx, int64_t my, int64_t cx, int64_t cy, bool neighbours,
                  bool streamed, uint32_t* out, int count)
{
    count &= ~7;
    if (count == 0)
        return 0;
    const int up = 32 - k;
    auto fraction = [&](int64_t m) { return uint32_t(uint64_t(m) << up); };
    const bool halves = hitsZero(fraction(mx), fraction(cx), count) || hitsZero(fraction(my), fraction(cy), count);
    if (halves)
        return neighbours ? gatherLanes<true, true>(p, k, mx, my, cx, cy, streamed, out, count)
                          : gatherLanes<true, false>(p, k, mx, my, cx, cy, streamed, out, count);
    return neighbours ? gatherLanes<false, true>(p, k, mx, my, cx, cy, streamed, out, count)
                      : gatherLanes<false, false>(p, k, mx, my, cx, cy, streamed, out, count);
}

bool hasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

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
#if VELMORA_X86_TURNS
    const bool vector = k <= 32 && hasAvx2();
#endif
    const bool streamed = p.dstW * int64_t(p.dstH) * 4 > kStreamedBytes;
#if VELMORA_X86_TURNS
    // Whole rows, in one tile each: eight-pixel steps want long runs, and
    // smaller tiles measured no quicker here, the source's rows being read
    // along a line that moves on by at most one row per pixel.
    // Within 1/16 of the upright: at most one row change in eight pixels.
    const bool neighbours = C > 0 && 16 * std::abs(S) < (int64_t(1) << k);
#endif
    byTiles(p, events, [&](int dy, int dx, int n, uint32_t* out) {
        const auto [lo, hi] = runs[size_t(dy)];
        const int a = std::clamp(lo - dx, 0, n), b = std::clamp(hi - dx, a, n);
        fillPixels(out, a, p.background, streamed);
        const int64_t X = dx + a + t.minX, Y = dy + t.minY;
        int64_t nx = C * X + S * Y;
        int64_t ny = C * Y - S * X;
        int i = a;
#if VELMORA_X86_TURNS
        if (vector) {
            // Up to the first 32-byte boundary one by one, for streamed stores.
            const int head = streamed ? std::min(b - a, int((32 - (reinterpret_cast<uintptr_t>(out + a) & 31)) & 31) / 4) : 0;
            for (; i < a + head; ++i, nx += C, ny -= S)
                out[i] = p.src[rounded(ny) * p.srcW + rounded(nx)];
            const int done = gatherRunAvx2(p, k, nx + half, ny + half, C, -S, neighbours, streamed, out + i, b - i);
            i += done;
            nx += done * C;
            ny -= done * S;
        }
#endif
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
