#include "imaging/DibPicture.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include <sys/mman.h>

#include "imaging/SpareBlocks.h"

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

bool DibPicture::SizeFits(int64_t width, int64_t height, int bitCount)
{
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (width <= 0 || height <= 0 || width > kMax || height > kMax || bitCount <= 0)
        return false;
    const int64_t stride = strideFor(width, bitCount);
    return stride <= kMax && height <= kMax / stride;
}

QImage DibPicture::NewImageForOverwrite(int width, int height, QImage::Format format)
{
    if (!SizeFits(width, height, 32) || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    const size_t stride = size_t(width) * 4;
    Pixels pixels = allocate(stride * size_t(height), false);
    if (!pixels)
        return {};
    // The image gives the memory back as a picture would, when its last copy
    // goes; the cleanup function learns the block and how from `info`.
    using Owned = std::pair<uint8_t*, Release>;
    auto* owned = new Owned(pixels.get(), pixels.get_deleter());
    const QImageCleanupFunction cleanup = [](void* info) {
        auto* o = static_cast<Owned*>(info);
        o->second(o->first);
        delete o;
    };
    QImage image(pixels.release(), width, height, qsizetype(stride), format, cleanup, owned);
    if (image.isNull())
        cleanup(owned);  // refused: Qt took nothing
    return image;
}

bool DibPicture::Create(int lWidth, int lHeight)
{
    ClearUp();
    return CreateDIB(lWidth, lHeight);
}

bool DibPicture::CreateForOverwrite(int lWidth, int lHeight)
{
    ClearUp();
    return CreateDIB(lWidth, lHeight, false);
}

bool DibPicture::CreateDIB(int lWidth, int lHeight, bool cleared)
{
    m_header = BitmapInfoHeader();
    m_header.biSize = 40;
    m_header.biWidth = lWidth;
    m_header.biHeight = lHeight;
    m_header.biPlanes = 1;
    m_header.biBitCount = uint16_t(m_bitCount);
    m_header.biCompression = 0;
    // A size the 32-bit header cannot describe is refused, not wrapped.
    if (!SizeFits(lWidth, lHeight, m_bitCount))
        return false;
    const int64_t stride = strideFor(lWidth, m_bitCount);
    const int64_t bytes = stride * lHeight;
    m_header.biSizeImage = uint32_t(bytes);
    m_bits = allocate(size_t(bytes), cleared);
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

// Large blocks let go of, kept for the next picture made for overwriting of
// about their size: a turn or a resize of a camera picture makes one such
// picture after another, and a block mapped afresh costs the system a page
// fault and a zeroing pass over every page, a third of a large turn. A
// picture that must start black still gets fresh, zeroed memory. At most two
// blocks and 192 MiB stay mapped. Never destroyed: pictures held by static
// objects give their memory back while the program ends.
static SpareBlocks& spareMappings()
{
    static auto* spares = new SpareBlocks(size_t(192) << 20, 2, [](void* p, size_t length) { ::munmap(p, length); });
    return *spares;
}

// A new picture is black, and large blocks come zeroed from the system without
// a pass over them. Touching fresh memory costs one page fault per 4 KiB page;
// a picture of some megabytes mapped in 2 MiB pages costs a few hundred times
// fewer, which makes a new large picture several times quicker to fill.
DibPicture::Pixels DibPicture::allocate(size_t bytes, bool cleared)
{
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes < 2 * kHuge)
        return Pixels(static_cast<uint8_t*>(cleared ? std::calloc(bytes, 1) : std::malloc(bytes)), Release{0});
    const size_t length = (bytes + kHuge - 1) / kHuge * kHuge;
    if (!cleared) {
        size_t taken = 0;
        if (void* spare = spareMappings().take(length, taken))
            return Pixels(static_cast<uint8_t*>(spare), Release{taken});
    }
    // Map one huge page more, so that the block can start on a 2 MiB boundary.
    void* mapped = ::mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return Pixels(nullptr, Release{0});
    auto* base = static_cast<uint8_t*>(mapped);
    auto* start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHuge - 1) & ~(kHuge - 1));
    if (start > base)
        ::munmap(base, size_t(start - base));
    if (start + length < base + length + kHuge)
        ::munmap(start + length, size_t(base + length + kHuge - (start + length)));
#ifdef MADV_HUGEPAGE
    ::madvise(start, length, MADV_HUGEPAGE);
#endif
    return Pixels(start, Release{length});
}

void DibPicture::Release::operator()(uint8_t* p) const
{
    if (mapped)
        spareMappings().give(p, mapped);
    else
        std::free(p);
}
