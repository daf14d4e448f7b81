#include "imaging/DibPicture.h"

#include <limits>

static int64_t strideFor(int64_t width, int bitCount)
{
    return width > 0 ? ((width * bitCount + 31) / 32) * 4 : 0;
}

DibPicture::DibPicture(DibPicture&& other) noexcept
    : m_bitCount(other.m_bitCount),
      m_header(other.m_header),
      m_bits(std::move(other.m_bits)),
      m_dc(other.m_dc)
{
    other.m_dc = PixelDC();
}

DibPicture& DibPicture::operator=(DibPicture&& other) noexcept
{
    if (this != &other) {
        m_bitCount = other.m_bitCount;
        m_header = other.m_header;
        m_bits = std::move(other.m_bits);
        m_dc = other.m_dc;
        other.m_dc = PixelDC();
    }
    return *this;
}

int DibPicture::BytesPerScanLine() const
{
    const int64_t stride = strideFor(m_header.biWidth, m_bitCount);
    return stride <= std::numeric_limits<int32_t>::max() ? int(stride) : 0;
}

bool DibPicture::Create(int lWidth, int lHeight)
{
    ClearUp();
    return CreateDIB(lWidth, lHeight);
}

bool DibPicture::CreateDIB(int lWidth, int lHeight)
{
    m_header = BitmapInfoHeader();
    m_header.biSize = 40;
    m_header.biWidth = lWidth;
    m_header.biHeight = lHeight;
    m_header.biPlanes = 1;
    m_header.biBitCount = uint16_t(m_bitCount);
    m_header.biCompression = 0;
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    // A size the 32-bit header cannot describe is refused, not wrapped.
    const int64_t stride = strideFor(lWidth, m_bitCount);
    const int64_t bytes = stride * lHeight;
    if (stride > std::numeric_limits<int32_t>::max() || bytes > std::numeric_limits<int32_t>::max())
        return false;
    m_header.biSizeImage = uint32_t(bytes);
    // calloc: a new picture is black, and large blocks come zeroed from the
    // system without a pass over them.
    m_bits.reset(static_cast<uint8_t*>(std::calloc(size_t(bytes), 1)));
    if (!m_bits)
        return false;
    m_dc = PixelDC(m_bits.get(), lWidth, lHeight, int(stride), m_bitCount / 8, true);
    return true;
}

void DibPicture::ClearUp()
{
    m_bits.reset();
    m_dc = PixelDC();
}
