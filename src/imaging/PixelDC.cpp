#include "imaging/PixelDC.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

PixelDC::PixelDC(uint8_t* bits, int width, int height, int stride, int bytesPerPixel, bool bottomUp,
                 bool opaque)
    : m_bits(width > 0 && height > 0 ? bits : nullptr),
      m_width(m_bits ? width : 0),
      m_height(m_bits ? height : 0),
      m_stride(stride),
      m_bpp(bytesPerPixel == 3 ? 3 : 4),
      m_bottomUp(bottomUp),
      m_opaque(opaque)
{
}

static bool layoutOf(QImage::Format format, int* bpp)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        *bpp = 4;
        return true;
    case QImage::Format_BGR888:
        *bpp = 3;
        return true;
    default:
        return false;
    }
}

PixelDC PixelDC::forImage(QImage& image)
{
    int bpp = 0;
    if (image.isNull() || !layoutOf(image.format(), &bpp))
        return {};
    return PixelDC(image.bits(), image.width(), image.height(), int(image.bytesPerLine()), bpp, false,
                   true);
}

PixelDC PixelDC::forReading(const QImage& image)
{
    int bpp = 0;
    if (image.isNull() || !layoutOf(image.format(), &bpp))
        return {};
    // Only ever read through: the const_cast spares a detaching copy.
    return PixelDC(const_cast<uint8_t*>(image.constBits()), image.width(), image.height(),
                   int(image.bytesPerLine()), bpp, false, true);
}

int GetStretchBltMode(const PixelDC* dc) { return dc && !dc->isNull() ? dc->stretchMode() : 0; }

int SetStretchBltMode(PixelDC* dc, int mode)
{
    if (!dc || dc->isNull() || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = dc->stretchMode();
    dc->setStretchMode(mode);
    return previous;
}

namespace {

uint8_t fourthByte(const PixelDC& dc) { return dc.opaque() ? 0xFF : 0; }

void copyPixels(uint8_t* d, const PixelDC& dst, const uint8_t* s, const PixelDC& src, int n)
{
    const int dbpp = dst.bytesPerPixel();
    const int sbpp = src.bytesPerPixel();
    if (dbpp == sbpp && (dbpp == 3 || !dst.opaque())) {
        std::memcpy(d, s, size_t(n) * size_t(dbpp));
        return;
    }
    const uint8_t x = fourthByte(dst);
    if (dbpp == 4 && sbpp == 4) {
        // Into an opaque surface: each pixel as it is with its fourth byte
        // set, a word at a time rather than byte by byte.
        uint32_t fourth = 0;
        std::memcpy(reinterpret_cast<uint8_t*>(&fourth) + 3, &x, 1);
        for (int i = 0; i < n; ++i) {
            uint32_t pixel;
            std::memcpy(&pixel, s + size_t(i) * 4, 4);
            pixel |= fourth;
            std::memcpy(d + size_t(i) * 4, &pixel, 4);
        }
        return;
    }
    for (int i = 0; i < n; ++i, d += dbpp, s += sbpp) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        if (dbpp == 4)
            d[3] = sbpp == 4 && !dst.opaque() ? s[3] : x;
    }
}

// A source that is also the target is read from a copy, so that overlapping
// rectangles copy what was there before.
struct SafeSource {
    std::vector<uint8_t> copy;
    PixelDC dc;
    SafeSource(const PixelDC& dst, const PixelDC& src) : dc(src)
    {
        if (dst.bits() != src.bits())
            return;
        const size_t bytes = size_t(src.stride()) * size_t(src.height());
        copy.assign(src.bits(), src.bits() + bytes);
        dc = PixelDC(copy.data(), src.width(), src.height(), src.stride(), src.bytesPerPixel(),
                     src.bottomUp(), src.opaque());
    }
};

bool usable(const PixelDC* dst, const PixelDC* src, int w, int h, uint32_t rop)
{
    return dst && src && !dst->isNull() && !src->isNull() && w >= 0 && h >= 0 && rop == SRCCOPY;
}

// Which source pixels one target pixel covers along one axis, and how much of
// it each: weights in 1/16384 that add up to 16384.
constexpr int kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

struct Taps {
    std::vector<int> first;  // per target index: offset into index/weight
    std::vector<int> count;  // 0 when the target pixel covers no source pixel
    std::vector<int> index;
    std::vector<uint32_t> weight;
    int maxCount = 0;
};

// Target positions 0..n-1 over the source span [s0, s0 + sn), clipped to [0, limit).
Taps areaTaps(int n, int s0, int sn, int limit)
{
    Taps t;
    t.first.resize(size_t(n));
    t.count.resize(size_t(n));
    const double scale = double(sn) / double(n);
    std::vector<double> cover;
    for (int i = 0; i < n; ++i) {
        const double a = std::max(0.0, s0 + i * scale);
        const double b = std::min(double(limit), s0 + (i + 1) * scale);
        t.first[size_t(i)] = int(t.index.size());
        if (b <= a)
            continue;
        const int k0 = int(std::floor(a));
        const int k1 = int(std::ceil(b));
        cover.clear();
        for (int k = k0; k < k1; ++k)
            cover.push_back(std::min(b, double(k + 1)) - std::max(a, double(k)));
        const double total = b - a;
        uint32_t sum = 0;
        ptrdiff_t largest = -1;
        for (int k = k0; k < k1; ++k) {
            const auto w = uint32_t(std::lround(cover[size_t(k - k0)] / total * kWeightOne));
            if (w == 0)
                continue;
            if (largest < 0 || w > t.weight[size_t(largest)])
                largest = ptrdiff_t(t.index.size());
            t.index.push_back(k);
            t.weight.push_back(w);
            sum += w;
        }
        if (largest < 0) {  // every share rounded to nothing: take the middle pixel
            t.index.push_back(std::clamp(int((a + b) / 2), k0, k1 - 1));
            t.weight.push_back(kWeightOne);
        } else {
            // The rounding error goes to the largest share; the sum is exact.
            t.weight[size_t(largest)] = t.weight[size_t(largest)] + kWeightOne - sum;
        }
        t.count[size_t(i)] = int(t.index.size()) - t.first[size_t(i)];
        t.maxCount = std::max(t.maxCount, t.count[size_t(i)]);
    }
    return t;
}

// One stretching transfer: the target rectangle (x, y, w, h), the source
// rectangle (sx, sy, sw, sh), and the target columns [c0, c1) and rows
// [r0, r1) of the rectangle that lie on the target.
struct Stretch {
    PixelDC* dst;
    int x, y, w, h;
    const PixelDC& src;
    int sx, sy, sw, sh;
    int c0, c1, r0, r1;
};

void halftone(const Stretch& st)
{
    // Plain names rather than a structured binding: the row filter below
    // captures some of them, which clang accepts for bindings only from 16 on.
    PixelDC* const dst = st.dst;
    const PixelDC& src = st.src;
    const int x = st.x, y = st.y, w = st.w, h = st.h;
    const int sx = st.sx, sy = st.sy, sw = st.sw, sh = st.sh;
    const int c0 = st.c0, c1 = st.c1, r0 = st.r0, r1 = st.r1;
    const Taps across = areaTaps(w, sx, sw, src.width());
    const Taps down = areaTaps(h, sy, sh, src.height());
    const int cols = c1 - c0;
    const int sbpp = src.bytesPerPixel();

    // Each source row filtered across is kept in a ring until no later target
    // row needs it; the rows a target row needs only move downward.
    const int ringSize = down.maxCount + 1;
    std::vector<uint16_t> ring(size_t(ringSize) * size_t(cols) * 3);
    std::vector<int> ringRow(size_t(ringSize), -1);
    auto filtered = [&](int row) -> const uint16_t* {
        const size_t slot = size_t(row % ringSize);
        uint16_t* out = ring.data() + slot * size_t(cols) * 3;
        if (ringRow[slot] == row)
            return out;
        ringRow[slot] = row;
        const uint8_t* line = src.scanLine(row);
        for (int c = c0; c < c1; ++c, out += 3) {
            uint32_t b = 0, g = 0, r = 0;
            const int f = across.first[size_t(c)];
            for (int k = 0; k < across.count[size_t(c)]; ++k) {
                const uint8_t* p = line + size_t(across.index[size_t(f + k)]) * size_t(sbpp);
                const uint32_t wt = across.weight[size_t(f + k)];
                b += wt * p[0];
                g += wt * p[1];
                r += wt * p[2];
            }
            out[0] = uint16_t((b + 32) >> 6);
            out[1] = uint16_t((g + 32) >> 6);
            out[2] = uint16_t((r + 32) >> 6);
        }
        return ring.data() + slot * size_t(cols) * 3;
    };

    std::vector<uint32_t> acc(size_t(cols) * 3);
    const int dbpp = dst->bytesPerPixel();
    const uint8_t fourth = fourthByte(*dst);
    for (int j = r0; j < r1; ++j) {
        const int n = down.count[size_t(j)];
        if (n == 0)
            continue;
        std::fill(acc.begin(), acc.end(), 0u);
        for (int k = 0; k < n; ++k) {
            const int f = down.first[size_t(j)] + k;
            const uint16_t* row = filtered(down.index[size_t(f)]);
            const uint32_t wt = down.weight[size_t(f)];
            for (size_t i = 0; i < acc.size(); ++i)
                acc[i] += wt * row[i];
        }
        uint8_t* out = dst->scanLine(y + j) + size_t(x + c0) * size_t(dbpp);
        for (int c = 0; c < cols; ++c, out += dbpp) {
            if (across.count[size_t(c0 + c)] == 0)
                continue;
            const uint32_t* a = acc.data() + size_t(c) * 3;
            out[0] = uint8_t((a[0] + (1u << 21)) >> 22);
            out[1] = uint8_t((a[1] + (1u << 21)) >> 22);
            out[2] = uint8_t((a[2] + (1u << 21)) >> 22);
            if (dbpp == 4)
                out[3] = fourth;
        }
    }
}

// The source index nearest to the centre of target index i, or -1 outside.
int nearestIndex(int i, int n, int s0, int sn, int limit)
{
    const int k = s0 + int((int64_t(2 * i + 1) * sn) / (2 * int64_t(n)));
    return k >= 0 && k < limit ? k : -1;
}

void nearest(const Stretch& st)
{
    auto [dst, x, y, w, h, src, sx, sy, sw, sh, c0, c1, r0, r1] = st;
    std::vector<int> column(size_t(c1 - c0));
    for (int c = c0; c < c1; ++c)
        column[size_t(c - c0)] = nearestIndex(c, w, sx, sw, src.width());
    const int dbpp = dst->bytesPerPixel();
    const int sbpp = src.bytesPerPixel();
    for (int j = r0; j < r1; ++j) {
        const int row = nearestIndex(j, h, sy, sh, src.height());
        if (row < 0)
            continue;
        const uint8_t* in = src.scanLine(row);
        uint8_t* out = dst->scanLine(y + j) + size_t(x + c0) * size_t(dbpp);
        for (size_t c = 0; c < column.size(); ++c, out += dbpp)
            if (column[c] >= 0)
                copyPixels(out, *dst, in + size_t(column[c]) * size_t(sbpp), src, 1);
    }
}

}  // namespace

bool BitBlt(PixelDC* dst, int x, int y, int w, int h, const PixelDC* src, int sx, int sy, uint32_t rop)
{
    if (!usable(dst, src, w, h, rop))
        return false;
    const int c0 = std::max({0, -x, -sx});
    const int c1 = std::min({w, dst->width() - x, src->width() - sx});
    const int r0 = std::max({0, -y, -sy});
    const int r1 = std::min({h, dst->height() - y, src->height() - sy});
    if (c0 >= c1 || r0 >= r1)
        return true;
    const SafeSource from(*dst, *src);
    const int dbpp = dst->bytesPerPixel();
    const int sbpp = src->bytesPerPixel();
    for (int j = r0; j < r1; ++j)
        copyPixels(dst->scanLine(y + j) + size_t(x + c0) * size_t(dbpp), *dst,
                   from.dc.scanLine(sy + j) + size_t(sx + c0) * size_t(sbpp), from.dc, c1 - c0);
    return true;
}

bool StretchBlt(PixelDC* dst, int x, int y, int w, int h, const PixelDC* src, int sx, int sy, int sw,
                int sh, uint32_t rop)
{
    if (!usable(dst, src, w, h, rop) || sw < 0 || sh < 0)
        return false;
    if (w == sw && h == sh)  // every mode copies pixel for pixel at the same size
        return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return true;
    const SafeSource from(*dst, *src);
    const Stretch st{dst, x, y, w, h, from.dc, sx, sy, sw, sh,
                     std::max(0, -x), std::min(w, dst->width() - x),
                     std::max(0, -y), std::min(h, dst->height() - y)};
    if (st.c0 >= st.c1 || st.r0 >= st.r1)
        return true;
    if (dst->stretchMode() == HALFTONE)
        halftone(st);
    else
        nearest(st);
    return true;
}
