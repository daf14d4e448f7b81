#pragma once
// What the 24-bit and the 32-bit picture share: a bitmap header, pixel rows
// owned by the picture and stored bottom-up (the first row in memory is the
// bottom row as shown), each row padded to a multiple of 4 bytes, and a
// drawing surface over them.
#include "imaging/PixelDC.h"

#include <QImage>

#include <cstdint>
#include <cstddef>
#include <memory>

// The bitmap information header, field for field.
struct BitmapInfoHeader {
    int32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows bottom-up
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;  // 0: uncompressed RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

class DibPicture {
public:
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;
    DibPicture(DibPicture&& other) noexcept;
    DibPicture& operator=(DibPicture&& other) noexcept;
    ~DibPicture() = default;

    // True when a picture of that size and bit count can be held: both sides
    // above 0 and its bytes, rows padded to 4, within 32 bits, as the header
    // counts them.
    static bool SizeFits(int64_t width, int64_t height, int bitCount);

    // A Qt image of 32 bits a pixel (RGB32 or an ARGB32 format) whose pixel
    // memory is got as a picture's is, for a caller that writes every pixel
    // straight away: its contents are undefined. A null image for a size
    // SizeFits refuses or when memory runs out.
    static QImage NewImageForOverwrite(int width, int height, QImage::Format format);

    // Releases the old picture and makes an empty (black) one of the size.
    // False, leaving the object empty, for a size of 0 or less, a size whose
    // bytes do not fit in 32 bits, or when memory runs out.
    bool Create(int lWidth, int lHeight);
    // As Create, for a caller that writes every pixel straight away: the
    // pixel memory is not cleared first, so its contents are undefined.
    bool CreateForOverwrite(int lWidth, int lHeight);
    // Releases the picture; Width and Height keep reporting its size.
    void ClearUp();

    // Bytes per row in memory, pad bytes included.
    int BytesPerScanLine() const;
    int Width() const { return m_header.biWidth; }
    int Height() const { return m_header.biHeight; }
    // First byte of the bottom row; null when the object holds no picture.
    uint8_t* DIBSectionBitsPtr() const { return m_bits.get(); }
    // The picture's own drawing surface; null when it holds no picture.
    PixelDC* hDC() { return m_bits ? &m_dc : nullptr; }
    const PixelDC* hDC() const { return m_bits ? &m_dc : nullptr; }

    bool isEmpty() const { return !m_bits; }
    const BitmapInfoHeader& header() const { return m_header; }

protected:
    explicit DibPicture(int bitCount) : m_bitCount(bitCount) {}

    // Fills the header for the size and makes the pixel memory.
    bool CreateDIB(int lWidth, int lHeight, bool cleared = true);

private:
    // Pixel memory, zero-filled unless asked otherwise; large blocks are
    // mapped in huge pages.
    struct Release {
        size_t mapped;  // bytes mapped, 0 for memory from calloc
        void operator()(uint8_t* p) const;
    };
    using Pixels = std::unique_ptr<uint8_t, Release>;
    static Pixels allocate(size_t bytes, bool cleared);

    int m_bitCount;
    BitmapInfoHeader m_header;
    Pixels m_bits;
    PixelDC m_dc;
};
