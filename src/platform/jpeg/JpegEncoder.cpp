/*
 * Compresses pixel rows to JPEG through one TurboJPEG handle and one output buffer, both kept for
 * the life of the object. An encode checks the handle, then the pixels, then has the buffer grown
 * to the worst case before compressing into it. Reserving beforehand takes the same growth path,
 * so a later encode of that size allocates nothing.
 */
#include "platform/jpeg/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

namespace Jpeg {

Encoder::Encoder() : m_handle(tjInitCompress()) {}

Encoder::~Encoder()
{
    if (m_buffer)
        tjFree(m_buffer);
    if (m_handle)
        tjDestroy(m_handle);
}

int Encoder::initStatus() const { return m_handle ? Ok : InitFailed; }

int Encoder::grow(int width, int height, bool touch)
{
    const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
    // tjBufSize reports failure as -1 in an unsigned type; the upper bound keeps the cast to int
    // for tjAlloc from overflowing.
    if (needed == static_cast<unsigned long>(-1) || needed > 0x7fffffffUL) {
        m_error = QStringLiteral("picture too large");
        return EncodeFailed;
    }
    if (needed <= m_capacity)
        return Ok;
    if (m_buffer)
        tjFree(m_buffer);
    m_buffer = tjAlloc(int(needed));
    // A failed allocation leaves capacity 0, so the next call tries again instead of trusting a
    // null buffer.
    m_capacity = m_buffer ? needed : 0;
    if (!m_buffer) {
        m_error = QStringLiteral("out of memory");
        return EncodeFailed;
    }
    if (touch)
        std::memset(m_buffer, 0xFF, needed);
    return Ok;
}

bool Encoder::reserve(int width, int height)
{
    return m_handle && width > 0 && height > 0 && grow(width, height, true) == Ok;
}

int Encoder::encode(const Pixels& pixels, int quality)
{
    m_size = 0;
    m_error.clear();
    if (!m_handle) {
        m_error = QString::fromUtf8(tjGetErrorStr2(nullptr));
        return InitFailed;
    }
    // A Bgr row 5 pixels wide needs 15 bytes: stride 16 passes, 14 is BadPixels. The product is
    // 64-bit so that a huge width cannot wrap.
    const int pixelSize = pixels.order == PixelOrder::Bgr ? 3 : 4;
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0 ||
        int64_t(pixels.stride) < int64_t(pixels.width) * pixelSize) {
        m_error = QStringLiteral("no picture to encode");
        return BadPixels;
    }

    // A buffer of the worst-case size, kept between calls, so that the
    // library never grows it while it writes.
    const int grown = grow(pixels.width, pixels.height, false);
    if (grown != Ok)
        return grown;

    unsigned long size = m_capacity;
    const int format = pixels.order == PixelOrder::Bgr ? TJPF_BGR : TJPF_BGRX;
    const int flags = TJFLAG_NOREALLOC | (pixels.bottomUp ? TJFLAG_BOTTOMUP : 0);
    const int result = tjCompress2(m_handle, pixels.bits, pixels.width, pixels.stride, pixels.height,
                                   format, &m_buffer, &size, TJSAMP_420,
                                   std::clamp(quality, 1, 100), flags);
    if (result != 0) {
        m_error = QString::fromUtf8(tjGetErrorStr2(m_handle));
        return EncodeFailed;
    }
    // Set only on success; after a failure size() stays 0.
    m_size = size;
    return Ok;
}

}  // namespace Jpeg
