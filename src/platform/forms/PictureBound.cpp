#include "platform/forms/PictureBound.h"

#include <QIODevice>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>

#include <atomic>
#include <climits>

bool PictureSizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kLongestPictureSide && height <= kLongestPictureSide &&
           width * height <= kMostPicturePixels;
}

namespace {

// Qt's BMP reader tells no size for a header past its own limits; the sizes
// sit in the first 26 bytes (a core header of 16-bit sizes, or an info header
// and its later versions with 32-bit ones, a negative height meaning rows
// top-down). The device is put back where the reader left it.
QSize bmpHeaderSize(QIODevice* device)
{
    if (!device || !device->isOpen() || device->isSequential())
        return {};
    const qint64 at = device->pos();
    if (!device->seek(0))
        return {};
    const QByteArray head = device->read(26);
    device->seek(at);
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    qint64 width = 0, height = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(p + 18);
        height = qFromLittleEndian<quint16>(p + 20);
    } else if (headerSize >= 40) {
        width = qFromLittleEndian<qint32>(p + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
    } else {
        return {};
    }
    return QSize(int(qMin<qint64>(width, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
}

// The size a GIF's decoder makes its picture, from the descriptors before any
// pixel: the logical screen and the first frame's right and bottom edges,
// whichever is larger; invalid for a file without a whole first descriptor. Qt's reader tells the frame's size when the screen is
// ten times larger than the frame, yet decodes onto the whole screen: a few
// bytes announcing a tall screen and a one-pixel frame take hundreds of
// megabytes. The walk skips the colour tables and each extension's
// sub-blocks, one length byte at a time; the device is put back where the
// reader left it.
QSize gifHeaderSize(QIODevice* device)
{
    if (!device || !device->isOpen() || device->isSequential())
        return {};
    const qint64 at = device->pos();
    const auto back = qScopeGuard([&] { device->seek(at); });
    if (!device->seek(0))
        return {};
    const QByteArray head = device->read(13);
    if (head.size() < 13 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    qint64 width = qFromLittleEndian<quint16>(p + 6);
    qint64 height = qFromLittleEndian<quint16>(p + 8);
    auto colourTable = [](uchar flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    qint64 pos = 13 + colourTable(p[10]);
    auto byteAt = [&](qint64 i) -> int {
        char c = 0;
        return device->seek(i) && device->getChar(&c) ? int(uchar(c)) : -1;
    };
    const qint64 end = device->size();
    while (pos < end) {
        const int introducer = byteAt(pos);
        if (introducer == 0x21) {  // extension: introducer, label, sub-blocks
            pos += 2;
            for (int length = byteAt(pos); length > 0; length = byteAt(pos))
                pos += 1 + length;
            if (byteAt(pos) != 0)
                break;  // cut short
            pos += 1;
        } else if (introducer == 0x2C) {  // image descriptor: left, top, width, height
            if (!device->seek(pos + 1))
                break;
            const QByteArray frame = device->read(8);
            if (frame.size() < 8)
                break;
            const auto* f = reinterpret_cast<const uchar*>(frame.constData());
            width = qMax<qint64>(width, qint64(qFromLittleEndian<quint16>(f)) + qFromLittleEndian<quint16>(f + 4));
            height = qMax<qint64>(height, qint64(qFromLittleEndian<quint16>(f + 2)) + qFromLittleEndian<quint16>(f + 6));
            if (width <= 0 || height <= 0)
                return {};
            return QSize(int(width), int(height));
        } else {
            break;  // the trailer, or what this walk does not know
        }
    }
    // No frame: nothing to decode, and the screen of a damaged file tells
    // nothing; the reader judges it.
    return {};
}

// Qt's readers refuse a picture past their own allocation limit (256 MB by
// default), far below the bound, and may decode in up to 8 bytes a pixel
// before converting. The limit is raised for one read whose header is known
// to fit; it is one setting for the program, and pictures are read on the
// window's thread only.
class ReaderLimitRaised {
public:
    ReaderLimitRaised() : m_before(QImageReader::allocationLimit())
    {
        constexpr int megabytes = int((kMostPicturePixels * 8) >> 20) + 1;
        QImageReader::setAllocationLimit(qMax(megabytes, m_before));
    }
    ~ReaderLimitRaised() { QImageReader::setAllocationLimit(m_before); }
    ReaderLimitRaised(const ReaderLimitRaised&) = delete;
    ReaderLimitRaised& operator=(const ReaderLimitRaised&) = delete;

private:
    int m_before;
};

}  // namespace

QSize AnnouncedPictureSize(QImageReader& reader)
{
    // The format first: once the reader has failed on a header it names none.
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    if (format == "gif") {
        const QSize gif = gifHeaderSize(reader.device());
        return gif.isValid() ? gif : size;
    }
    if (size.isValid() || format != "bmp")
        return size;
    return bmpHeaderSize(reader.device());
}

QSize RefusedPictureSize(QImageReader& reader)
{
    const QSize size = AnnouncedPictureSize(reader);
    if (!size.isValid() || PictureSizeAllowed(size.width(), size.height()))
        return {};
    return size;
}

QSize RefusedPictureSize(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return RefusedPictureSize(reader);
}

namespace {
std::atomic<qint64> decodesBegun{0};
}  // namespace

qint64 BoundedDecodesBegun() { return decodesBegun.load(); }

QImage ReadBoundedPicture(QImageReader& reader, QSize* refusedSize)
{
    const QSize refused = RefusedPictureSize(reader);
    if (refused.isValid()) {
        if (refusedSize)
            *refusedSize = refused;
        return {};
    }
    ++decodesBegun;
    QImage image;
    {
        const ReaderLimitRaised limit;
        image = reader.read();
    }
    if (!image.isNull() && !PictureSizeAllowed(image.width(), image.height())) {
        if (refusedSize)
            *refusedSize = image.size();
        return {};
    }
    return image;
}

QImage ReadBoundedPicture(const QString& path, QSize* refusedSize)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return ReadBoundedPicture(reader, refusedSize);
}

QString PictureTooLargeMessage(const QString& path, QSize size)
{
    static_assert(kMostPicturePixels == 100'000'000, "the message says 1 亿");
    return QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”：图像的大小是 %1×%2 像素，超出了本程序能处理的大小"
                                                                   "（最多 1 亿像素，每边最多 %3 像素）。")
                                                        .arg(size.width())
                                                        .arg(size.height())
                                                        .arg(kLongestPictureSide);
}
