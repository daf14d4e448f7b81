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

QImage PictureObject(const QImage& decoded, bool transparent)
{
    if (transparent && decoded.hasAlphaChannel())
        return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return CreateBitmapPicture(decoded);
}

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

    if (bytes && !PictureBytesAreWhole(bytes, n))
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
    return PictureObject(image, transparent);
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
