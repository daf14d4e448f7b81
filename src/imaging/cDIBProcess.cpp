#include "imaging/cDIBProcess.h"

#include "imaging/SystemColor.h"
#include "platform/core/Numbers.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Nearest whole number, halves to the even neighbour, for |v| < 2^51: adding
// and taking away 1.5 x 2^52 leaves no fraction bits, and the default
// rounding mode breaks the tie. Unlike nearbyint() it needs no library call.
inline int roundEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return int((v + kShift) - kShift);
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

struct Planes {
    const uint32_t* src;
    int srcW, srcH;
    uint32_t* dst;
    int dstW, dstH;
    uint32_t background;
};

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

    // Tiles keep the source rows that one band of target rows reads in cache.
    constexpr int kTile = 64;
    const ptrdiff_t stepX = ptrdiff_t(ci) - ptrdiff_t(si) * p.srcW;  // source offset per target column
    for (int by = 0; by < p.dstH; by += kTile) {
        const int ey = std::min(p.dstH, by + kTile);
        for (int bx = 0; bx < p.dstW; bx += kTile) {
            const int n = std::min(p.dstW, bx + kTile) - bx;
            for (int dy = by; dy < ey; ++dy) {
                const uint32_t* in = p.src + ptrdiff_t(sourceY(bx, dy)) * p.srcW + sourceX(bx, dy);
                uint32_t* out = p.dst + ptrdiff_t(dy) * p.dstW + bx;
                for (int i = 0; i < n; ++i, in += stepX)
                    out[i] = *in;
            }
        }
        for (int dy = by; dy < ey; ++dy)
            Q_EMIT events.Progress(dy);
    }
    return true;
}

void anyTurn(const Turn& t, const Planes& p, cDIBProcess& events)
{
    const double c = t.c, s = t.s;
    const auto w1 = unsigned(p.srcW - 1), h1 = unsigned(p.srcH - 1);
    for (int dy = 0; dy < p.dstH; ++dy) {
        const int Y = dy + t.minY;
        const double sY = s * Y, cY = c * Y;
        uint32_t* out = p.dst + ptrdiff_t(dy) * p.dstW;
        for (int dx = 0; dx < p.dstW; ++dx) {
            const int X = dx + t.minX;
            const int sx = roundEven(c * X + sY);
            const int sy = roundEven(cY - s * X);
            out[dx] = unsigned(sx) <= w1 && unsigned(sy) <= h1 ? p.src[ptrdiff_t(sy) * p.srcW + sx]
                                                               : p.background;
        }
        Q_EMIT events.Progress(dy);
    }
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
    if (!DIB->Create(t.width, t.height)) {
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
    if (!quarterTurn(t, planes, *this))
        anyTurn(t, planes, *this);
    Q_EMIT Complete(int(clock.elapsed()));
}
