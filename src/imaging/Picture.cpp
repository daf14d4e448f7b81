#include "imaging/Picture.h"

#include "store/FileReplace.h"
#include "imaging/SpareBlocks.h"
#include "imaging/cDIBSection.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>


#include <condition_variable>
#include <cstdlib>

#include <climits>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

QImage CreateBitmapPicture(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    QImage picture;
    if (bitmap.hasAlphaChannel()) {
        picture = QImage(bitmap.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, bitmap);
    } else {
        picture = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    picture.setDevicePixelRatio(1.0);
    return picture;
}

namespace {

uint32_t le32(const uchar* p) { return qFromLittleEndian<quint32>(p); }
uint16_t le16(const uchar* p) { return qFromLittleEndian<quint16>(p); }

// A JPEG file ends with its EOI marker after the last scan; a file cut short
// lacks it, and the decoder would fill the rest with grey and only warn. The
// walk follows the segments by their lengths (so that a thumbnail inside an
// APP segment does not count) and passes over the scans' data, where 0xFF is
// always followed by a stuffed 0 or a restart marker.
bool jpegHasItsEnd(const uchar* p, qint64 n)
{
    qint64 i = 2;  // after SOI
    while (i < n) {
        const void* ff = std::memchr(p + i, 0xFF, size_t(n - i));
        if (!ff)
            return false;
        qint64 j = static_cast<const uchar*>(ff) - p;
        while (j < n && p[j] == 0xFF)  // fill bytes
            ++j;
        if (j >= n)
            return false;
        const uchar m = p[j];
        if (m == 0xD9)
            return true;
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length follows
            i = j + 1;
            continue;
        }
        if (j + 2 >= n)
            return false;
        const qint64 length = (qint64(p[j + 1]) << 8) | p[j + 2];
        if (length < 2)
            return false;
        i = j + 1 + length;
    }
    return false;
}

// Qt reads the first frame of a GIF and fills what a file cut short lacks
// with the background. The frame is whole when its chain of data sub-blocks
// reaches its terminator; the blocks before it (extensions) are passed over by
// their lengths. Layouts this walk does not know are left to the reader.
bool gifHasItsFirstFrame(const uchar* p, qint64 n)
{
    if (n < 13)
        return true;
    auto colourTable = [](uchar flags) { return flags & 0x80 ? 3 * (qint64(1) << ((flags & 7) + 1)) : 0; };
    // Past a chain of sub-blocks; -1 when the file ends inside it.
    auto pastSubBlocks = [&](qint64 i) -> qint64 {
        while (i < n) {
            const uchar size = p[i++];
            if (size == 0)
                return i;
            i += size;
        }
        return -1;
    };
    qint64 i = 13 + colourTable(p[10]);
    while (i < n) {
        switch (p[i]) {
        case 0x21:  // extension: introducer, label, sub-blocks
            i = pastSubBlocks(i + 2);
            if (i < 0)
                return false;
            break;
        case 0x2C:  // image descriptor, its colour table, the code size, the data
            if (i + 10 > n)
                return false;
            i += 10 + colourTable(p[i + 9]) + 1;
            return pastSubBlocks(i) >= 0;
        default:  // the trailer before any frame, or what this walk does not know
            return true;
        }
    }
    return false;
}

// What a BMP header says of the pixels that follow it.
struct BmpHeader {
    bool known = false;  // a header this code reads (core or info and later)
    qint64 offset = 0, width = 0, height = 0, bits = 0;
    uint32_t compression = 0;
    qint64 dataSize = 0;
};

BmpHeader bmpHeader(const uchar* p, qint64 n)
{
    BmpHeader h;
    if (n < 14 + 16)
        return h;
    h.offset = le32(p + 10);
    const uint32_t headerSize = le32(p + 14);
    if (headerSize == 12) {
        h.width = le16(p + 18);
        h.height = le16(p + 20);
        h.bits = le16(p + 24);
    } else if (headerSize >= 40 && n >= 14 + 40) {
        h.width = qint32(le32(p + 18));
        h.height = qAbs(qint64(qint32(le32(p + 22))));  // negative: rows top-down
        h.bits = le16(p + 28);
        h.compression = le32(p + 30);
        h.dataSize = le32(p + 34);
    } else {
        return h;
    }
    h.known = true;
    return h;
}

// An uncompressed BMP needs its rows in full after the pixel-data offset; a
// compressed one the bytes its header counts. Qt's reader would take a file
// with missing rows and leave them black. A header this code does not read
// is left to the reader.
bool bmpHasItsRows(const BmpHeader& h, qint64 n)
{
    if (!h.known)
        return true;
    const qint64 available = n - h.offset;
    if (available < 0)
        return false;
    const bool rows = h.compression == 0 || h.compression == 3 || h.compression == 6;  // RGB and bit fields
    if (!rows)
        return h.dataSize <= available;
    if (h.width <= 0 || h.bits <= 0)
        return true;  // the reader judges such a header itself
    const qint64 stride = (h.width * h.bits + 31) / 32 * 4;
    return h.height <= available / stride;
}

}  // namespace

QSize PictureFileSize(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return reader.size();
}

namespace {

// LoadPicture, telling also the size of a picture refused for it.
QImage loadPicture(const QString& path, QString* error, bool icons, bool transparent, QSize* refusedSize,
                   QSize scaledTo = {})
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("file not found: %1").arg(path));

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format().toLower();
    static const QList<QByteArray> bitmaps = {"bmp", "gif", "jpeg", "jpg", "png"};
    if (!bitmaps.contains(format) && !(icons && format == "ico"))
        return fail(QStringLiteral("not a BMP, GIF, JPEG or PNG picture: %1").arg(path));

    const bool jpeg = format == "jpeg" || format == "jpg";
    const bool bmp = format == "bmp";
    const bool gif = format == "gif";
    QFile file(path);
    const uchar* bytes = nullptr;
    qint64 n = 0;
    if (jpeg || bmp || gif) {
        // Mapped, not read: only the pages looked at are loaded.
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        n = file.size();
        bytes = n > 0 ? file.map(0, n) : nullptr;
        if (!bytes)
            return fail(QStringLiteral("%1: damaged picture: %2").arg(path, n > 0 ? file.errorString() : QStringLiteral("empty file")));
    }
    const BmpHeader bmpHead = bmp ? bmpHeader(bytes, n) : BmpHeader();

    // The size from the header decides before any pixel memory is taken.
    const QSize size = AnnouncedPictureSize(reader);
    auto tooLarge = [&](QSize refused) {
        if (refusedSize)
            *refusedSize = refused;
        return fail(QStringLiteral("%1: picture too large: %2 x %3 pixels").arg(path).arg(refused.width()).arg(refused.height()));
    };
    if (size.isValid() && (!DibPicture::SizeFits(size.width(), size.height(), 32) ||
                           !PictureSizeAllowed(size.width(), size.height())))
        return tooLarge(size);

    if ((jpeg && !jpegHasItsEnd(bytes, n)) || (bmp && !bmpHasItsRows(bmpHead, n)) || (gif && !gifHasItsFirstFrame(bytes, n)))
        return fail(QStringLiteral("%1: damaged picture: the file ends before its last pixels").arg(path));
    if (bytes)
        file.unmap(const_cast<uchar*>(bytes));

    QSize refused;
    if (scaledTo.isValid() && size.isValid() && scaledTo.width() < size.width() &&
        scaledTo.height() < size.height())
        reader.setScaledSize(scaledTo);
    const QImage image = ReadBoundedPicture(reader, &refused);
    if (refused.isValid())
        return tooLarge(refused);
    if (image.isNull())
        return fail(QStringLiteral("%1: %2").arg(path, reader.errorString()));
    if (transparent && image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return CreateBitmapPicture(image);
}

}  // namespace

QImage LoadPicture(const QString& path, QString* error, bool icons, bool transparent, QSize scaledTo)
{
    return loadPicture(path, error, icons, transparent, nullptr, scaledTo);
}

QImage LoadMemberPicture(const QString& path, QString* message, bool icons, bool transparent)
{
    QSize refused;
    QImage picture = loadPicture(path, nullptr, icons, transparent, &refused);
    if (picture.isNull() && message) {
        if (refused.isValid())
            *message = PictureTooLargeMessage(path, refused);
        else
            *message = QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”，它不是可以读取的图像。");
    }
    return picture;
}

namespace {

void put16(QByteArray& out, uint16_t v)
{
    const uint16_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, uint32_t v)
{
    const uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

}  // namespace

bool SaveBitmapFile(const cDIBSection& picture, const QString& path, QString* error)
{
    if (picture.isEmpty()) {
        if (error)
            *error = QStringLiteral("no picture to save");
        return false;
    }
    const BitmapInfoHeader& h = picture.header();
    const uint32_t offset = 14 + 40;
    QByteArray head;
    head.append("BM", 2);
    put32(head, offset + h.biSizeImage);
    put32(head, 0);  // two reserved words
    put32(head, offset);
    put32(head, uint32_t(h.biSize));
    put32(head, uint32_t(h.biWidth));
    put32(head, uint32_t(h.biHeight));
    put16(head, h.biPlanes);
    put16(head, h.biBitCount);
    put32(head, h.biCompression);
    put32(head, h.biSizeImage);
    put32(head, uint32_t(h.biXPelsPerMeter));
    put32(head, uint32_t(h.biYPelsPerMeter));
    put32(head, h.biClrUsed);
    put32(head, h.biClrImportant);
    // The rows in memory are already the file's rows: bottom-up, padded to 4.
    return ReplaceFileContents(
        path,
        [&](QIODevice& out) {
            return out.write(head) == head.size() &&
                   out.write(reinterpret_cast<const char*>(picture.DIBSectionBitsPtr()),
                             qint64(h.biSizeImage)) == qint64(h.biSizeImage);
        },
        error);
}

bool SavePicture(const QImage& picture, const QString& path, QString* error)
{
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    return SaveBitmapFile(dib, path, error);
}

namespace {

// One thread for the whole program that lets go of the large pictures handed
// to it. Handing one over costs the window's thread a lock and a wake-up; a
// pool thread made anew for it cost milliseconds on a busy machine, as much
// as the merge that replaced the picture.
class PictureReleaser {
public:
    // Never destroyed: the thread waits for pictures until the program ends.
    static PictureReleaser& instance()
    {
        static auto* releaser = new PictureReleaser;
        return *releaser;
    }

    void hand(QImage picture)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pictures.push_back(std::move(picture));
        }
        m_ready.notify_one();
    }

private:
    PictureReleaser()
    {
        std::thread([this] {
            for (;;) {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_pictures.empty(); });
                std::vector<QImage> pictures = std::move(m_pictures);
                m_pictures.clear();
                lock.unlock();
                pictures.clear();
            }
        }).detach();
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<QImage> m_pictures;
};

}  // namespace

void ReleaseInBackground(QImage picture)
{
    constexpr qsizetype kLarge = qsizetype(8) << 20;
    if (picture.isNull() || picture.sizeInBytes() < kLarge)
        return;
    PictureReleaser::instance().hand(std::move(picture));
}

namespace {

struct RecycledBlock {
    void* memory;
    qsizetype bytes;
};

// Never destroyed: pictures held by other static objects give their memory
// back while the program ends.
SpareBlocks& pictureMemory()
{
    static auto* store = new SpareBlocks(size_t(64) << 20, 4, [](void* memory, size_t) { std::free(memory); });
    return *store;
}

void giveBackPictureMemory(void* info)
{
    const auto* block = static_cast<RecycledBlock*>(info);
    pictureMemory().give(block->memory, size_t(block->bytes));
    delete block;
}

}  // namespace

QImage RecycledPicture(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || width > (INT_MAX - 3) / 4)
        return {};
    // Far beyond any picture the program composes; a size past it is a fault
    // in the caller, refused before anything is asked of the allocator.
    constexpr qsizetype kLargestBytes = qsizetype(1) << 30;
    const qsizetype stride = qsizetype(width) * 4;
    if (height > kLargestBytes / stride)
        return {};
    const qsizetype bytes = stride * height;
    size_t taken = 0;
    void* memory = pictureMemory().take(size_t(bytes), taken);
    if (!memory) {
        memory = std::malloc(size_t(bytes));
        if (!memory)
            return {};
        taken = size_t(bytes);
    }
    auto* block = new RecycledBlock{memory, qsizetype(taken)};
    QImage picture(static_cast<uchar*>(block->memory), width, height, stride, format, giveBackPictureMemory, block);
    if (picture.isNull()) {
        std::free(block->memory);
        delete block;
    }
    return picture;
}

void PrepareRecycledPicture(int width, int height)
{
    // The thread that lets go of replaced pictures stands before the first one comes.
    PictureReleaser::instance();
    constexpr qsizetype kLargestPrepared = qsizetype(16) << 20;
    if (width <= 0 || height <= 0 || qsizetype(width) * height > kLargestPrepared / 4)
        return;
    const qsizetype bytes = qsizetype(width) * height * 4;
    SpareBlocks& store = pictureMemory();
    if (store.holds(size_t(bytes)))
        return;
    void* memory = std::malloc(size_t(bytes));
    if (!memory)
        return;
    // Not zero: a compiler may turn malloc and a zero fill into calloc, whose
    // fresh pages are only touched when first written.
    std::memset(memory, 0xFF, size_t(bytes));
    store.give(memory, size_t(bytes));
}
