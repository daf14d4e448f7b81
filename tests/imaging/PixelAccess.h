#pragma once
// Reading and writing single pixels of the picture classes by their position
// as shown (x to the right, y downward from the top-left corner).
#include "imaging/cDIBSection.h"
#include "imaging/cDIBSection1.h"

#include <QImage>
#include <QRgb>

#include <cstdlib>

// The four bytes of a 32-bit pixel (blue, green, red, fourth) as one value,
// blue in the lowest byte.
inline uint32_t pixel32(const cDIBSection1& p, int x, int y)
{
    const uint8_t* at = p.DIBSectionBitsPtr() + size_t(p.Height() - 1 - y) * p.BytesPerScanLine() + x * 4;
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline void setPixel32(cDIBSection1& p, int x, int y, uint32_t v)
{
    uint8_t* at = p.DIBSectionBitsPtr() + size_t(p.Height() - 1 - y) * p.BytesPerScanLine() + x * 4;
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

// The colour of a pixel of either picture class, as red, green and blue.
inline QRgb colorAt(const DibPicture& p, int x, int y)
{
    const int bpp = p.header().biBitCount / 8;
    const uint8_t* at = p.DIBSectionBitsPtr() + size_t(p.Height() - 1 - y) * p.BytesPerScanLine() + x * bpp;
    return qRgb(at[2], at[1], at[0]);
}

// True when every channel differs by at most `tolerance`.
inline bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A picture of four coloured quarters: red, green above; blue, white below.
inline QImage fourColours(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, lower = y >= h / 2;
            image.setPixel(x, y, lower ? (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255))
                                       : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    return image;
}
