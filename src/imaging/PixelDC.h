#pragma once
// A drawing surface over pixel rows that someone else owns: what the picture
// classes hand each other, and what a picture box lends them, where the old
// graphics interface passed a device context. Rows may be stored top-down or
// bottom-up; every coordinate here counts from the top-left corner as shown.
#include <cstdint>

class QImage;

// Stretch modes a surface can be set to. Halftone averages every source pixel
// that a target pixel covers; the others keep the nearest source pixel.
enum StretchBltMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// The one raster operation the program uses: a plain copy.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;

class PixelDC {
public:
    PixelDC() = default;
    // bytesPerPixel is 3 (blue, green, red) or 4 (blue, green, red, one more
    // byte). With `opaque` every pixel written gets 0xFF in its fourth byte
    // (what Qt's 32-bit image formats expect); otherwise 0.
    PixelDC(uint8_t* bits, int width, int height, int stride, int bytesPerPixel, bool bottomUp,
            bool opaque = false);

    // A surface over a Qt image of 32-bit or 24-bit BGR layout (RGB32, ARGB32,
    // ARGB32_Premultiplied, BGR888); a null surface for any other format.
    static PixelDC forImage(QImage& image);
    // The same for an image that is only read from.
    static PixelDC forReading(const QImage& image);

    bool isNull() const { return m_bits == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    int bytesPerPixel() const { return m_bpp; }
    bool bottomUp() const { return m_bottomUp; }
    bool opaque() const { return m_opaque; }
    const uint8_t* bits() const { return m_bits; }

    // Row y counted from the top as shown.
    uint8_t* scanLine(int y) const
    {
        return m_bits + int64_t(m_bottomUp ? m_height - 1 - y : y) * m_stride;
    }

    int stretchMode() const { return m_stretchMode; }
    void setStretchMode(int mode) { m_stretchMode = mode; }

private:
    uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_bpp = 4;
    bool m_bottomUp = false;
    bool m_opaque = false;
    int m_stretchMode = BLACKONWHITE;
};

// The stretch mode of a surface; setting returns the previous one, or 0 (and
// changes nothing) for a surface without pixels or a mode other than 1 to 4.
int GetStretchBltMode(const PixelDC* dc);
int SetStretchBltMode(PixelDC* dc, int mode);

// Copies w x h pixels from (sx, sy) of src to (x, y) of dst, clipped to both
// surfaces. False (nothing drawn) for a null surface, a negative size or a
// raster operation other than SRCCOPY.
bool BitBlt(PixelDC* dst, int x, int y, int w, int h, const PixelDC* src, int sx, int sy,
            uint32_t rop);

// Stretches the sw x sh rectangle at (sx, sy) of src onto the w x h rectangle
// at (x, y) of dst in dst's stretch mode. Target pixels whose source falls
// outside src are left alone. Same failures as BitBlt.
bool StretchBlt(PixelDC* dst, int x, int y, int w, int h, const PixelDC* src, int sx, int sy,
                int sw, int sh, uint32_t rop);
