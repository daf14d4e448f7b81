#pragma once
// The program's JPEG encoder: a thin layer over libjpeg-turbo that takes the
// pixel rows where they are (bottom-up or top-down, padded or not) and gives
// the bytes of a baseline JPEG file. Writing the file is the caller's affair.
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Jpeg {

// Byte order of one pixel in memory.
enum class PixelOrder {
    Bgr,   // three bytes: blue, green, red
    Bgrx,  // four bytes: blue, green, red, and one byte without colour
};

// A view of pixel rows owned by someone else.
struct Pixels {
    const uint8_t* bits = nullptr;  // first row in memory
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row in memory to the next, pad bytes included
    PixelOrder order = PixelOrder::Bgr;
    bool bottomUp = false;  // the first row in memory is the bottom row of the picture
};

// Status codes: 0 is success, each failure has a negative number of its own
// that callers may show in their messages.
enum Status : int {
    Ok = 0,
    InitFailed = -1,    // the encoder could not be set up
    BadPixels = -2,     // no pixels, a size of 0 or a stride too short for the width
    EncodeFailed = -3,  // the library refused the picture
};

class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Ok when the encoder is ready, InitFailed otherwise.
    int initStatus() const;

    // Encodes the pixels at the quality (clamped to 1..100, 4:2:0 chroma).
    // On Ok, data() and size() hold the JPEG file until the next encode().
    int encode(const Pixels& pixels, int quality);

    // Makes the output buffer ready for a picture of this size, its pages
    // touched, so that the encode that follows does not wait for fresh
    // memory. False when the buffer cannot be had.
    bool reserve(int width, int height);

    const uint8_t* data() const { return m_buffer; }
    size_t size() const { return m_size; }
    // The library's explanation of the last failure (empty after success).
    QString errorText() const { return m_error; }

private:
    int grow(int width, int height, bool touch);

    void* m_handle = nullptr;
    uint8_t* m_buffer = nullptr;
    unsigned long m_capacity = 0;
    size_t m_size = 0;
    QString m_error;
};

}  // namespace Jpeg
