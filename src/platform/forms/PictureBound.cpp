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

// The bytes of a picture file as its reader's device holds them, read at any
// offset; the device is put back where the reader left it. Nothing is read
// from a device that cannot seek: its bytes are the reader's alone.
class DeviceBytes {
public:
    explicit DeviceBytes(QIODevice* device)
        : m_device(device && device->isOpen() && !device->isSequential() ? device : nullptr),
          m_at(m_device ? m_device->pos() : 0), m_size(m_device ? m_device->size() : 0)
    {
    }
    ~DeviceBytes()
    {
        if (m_device)
            m_device->seek(m_at);
    }
    DeviceBytes(const DeviceBytes&) = delete;
    DeviceBytes& operator=(const DeviceBytes&) = delete;

    bool usable() const { return m_device != nullptr; }
    qint64 size() const { return m_size; }
    // Exactly n bytes at the offset, or an empty array where the file holds fewer.
    QByteArray at(qint64 offset, qint64 n) const
    {
        if (!m_device || offset < 0 || n <= 0 || offset > m_size - n || !m_device->seek(offset))
            return {};
        QByteArray bytes = m_device->read(n);
        return bytes.size() == n ? bytes : QByteArray();
    }
    // The byte at the offset, or -1 past the end.
    int byteAt(qint64 offset) const
    {
        const QByteArray b = at(offset, 1);
        return b.isEmpty() ? -1 : int(uchar(b[0]));
    }

private:
    QIODevice* m_device;
    qint64 m_at;
    qint64 m_size;
};

const uchar* bytesOf(const QByteArray& a) { return reinterpret_cast<const uchar*>(a.constData()); }

// A size with two sides of at least a pixel, beyond int clamped to it; invalid
// otherwise: a decoder makes nothing of a side of 0.
QSize sizeOf(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return {};
    return QSize(int(qMin<qint64>(width, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
}

// The sizes sit in the first 26 bytes (a core header of 16-bit sizes, or an
// info header and its later versions with 32-bit ones, a negative height
// meaning rows top-down).
QSize bmpSize(const DeviceBytes& file)
{
    const QByteArray head = file.at(0, 26);
    if (head.isEmpty() || !head.startsWith("BM"))
        return {};
    const uchar* p = bytesOf(head);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    if (headerSize == 12)
        return sizeOf(qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20));
    if (headerSize >= 40)
        return sizeOf(qFromLittleEndian<qint32>(p + 18), qAbs(qint64(qFromLittleEndian<qint32>(p + 22))));
    return {};
}

// The header chunk comes first, right after the signature: its width and
// height are the picture's.
QSize pngSize(const DeviceBytes& file, qint64 start)
{
    const QByteArray head = file.at(start, 24);
    if (head.isEmpty() || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    return sizeOf(qFromBigEndian<quint32>(bytesOf(head) + 16), qFromBigEndian<quint32>(bytesOf(head) + 20));
}

// The first frame header (SOF0 to SOF15 but for the DHT, JPG and DAC markers)
// after the segments before it; a frame whose height comes later (in a DNL
// marker) tells none. The walk stops at the first scan, at bytes that are no
// marker and after kMostMarkers markers, so a file of endless tiny segments
// costs no more than a few thousand reads; the decoder measures such a file
// itself.
QSize jpegSize(const DeviceBytes& file)
{
    constexpr int kMostMarkers = 4096;
    if (file.at(0, 2) != "\xFF\xD8")
        return {};
    qint64 pos = 2;
    for (int markers = 0; markers < kMostMarkers; ++markers) {
        if (file.byteAt(pos) != 0xFF)
            return {};
        const int marker = file.byteAt(pos + 1);
        if (marker == 0xFF) {  // fill byte
            pos += 1;
            continue;
        }
        if (marker < 0 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return {};  // the end, or the first scan, before any frame
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            pos += 2;
            continue;
        }
        const QByteArray length = file.at(pos + 2, 2);
        if (length.isEmpty())
            return {};
        const int segment = qFromBigEndian<quint16>(bytesOf(length));
        if (segment < 2)
            return {};
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const QByteArray sof = file.at(pos + 4, 5);  // precision, height, width
            if (sof.isEmpty() || segment < 7)
                return {};
            return sizeOf(qFromBigEndian<quint16>(bytesOf(sof) + 3), qFromBigEndian<quint16>(bytesOf(sof) + 1));
        }
        pos += 2 + segment;
    }
    return {};
}

// The size a GIF's decoder makes its picture, from the descriptors before any
// pixel: the logical screen and the first frame's right and bottom edges,
// whichever is larger; invalid for a file without a whole first descriptor.
// Qt's reader tells the frame's size when the screen is ten times larger than
// the frame, yet decodes onto the whole screen: a few bytes announcing a tall
// screen and a one-pixel frame take hundreds of megabytes. The walk skips the
// colour tables and each extension's sub-blocks, one length byte at a time.
QSize gifSize(const DeviceBytes& file)
{
    const QByteArray head = file.at(0, 13);
    if (head.isEmpty() || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const uchar* p = bytesOf(head);
    qint64 width = qFromLittleEndian<quint16>(p + 6);
    qint64 height = qFromLittleEndian<quint16>(p + 8);
    auto colourTable = [](uchar flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    qint64 pos = 13 + colourTable(p[10]);
    while (pos < file.size()) {
        const int introducer = file.byteAt(pos);
        if (introducer == 0x21) {  // extension: introducer, label, sub-blocks
            pos += 2;
            for (int length = file.byteAt(pos); length > 0; length = file.byteAt(pos))
                pos += 1 + length;
            if (file.byteAt(pos) != 0)
                break;  // cut short
            pos += 1;
        } else if (introducer == 0x2C) {  // image descriptor: left, top, width, height
            const QByteArray frame = file.at(pos + 1, 8);
            if (frame.isEmpty())
                break;
            const uchar* f = bytesOf(frame);
            width = qMax<qint64>(width, qint64(qFromLittleEndian<quint16>(f)) + qFromLittleEndian<quint16>(f + 4));
            height = qMax<qint64>(height, qint64(qFromLittleEndian<quint16>(f + 2)) + qFromLittleEndian<quint16>(f + 6));
            return sizeOf(width, height);
        } else {
            break;  // the trailer, or what this walk does not know
        }
    }
    // No frame: nothing to decode, and the screen of a damaged file tells
    // nothing; the reader judges it.
    return {};
}

// An icon or cursor file: a directory of entries, each pointing at a PNG or
// at a bitmap's info header (without the file header, its height counting the
// mask below the picture). The directory gives each entry's size in a byte a
// side, which says nothing of a PNG's own: a directory of 16 x 16 may point at
// a PNG of 12000 x 12000, and a PNG is decoded at its own size. A bitmap may
// be decoded by either size, so each side is the larger of the two. The first
// entry beyond the bound is the file's size, otherwise the entry with the most
// pixels, so that whichever entry the decoder takes is within it.
QSize iconSize(const DeviceBytes& file)
{
    const QByteArray head = file.at(0, 6);
    if (head.isEmpty())
        return {};
    const uchar* p = bytesOf(head);
    const quint16 type = qFromLittleEndian<quint16>(p + 2);
    if (qFromLittleEndian<quint16>(p) != 0 || (type != 1 && type != 2))
        return {};
    const qint64 count = qMin<qint64>(qFromLittleEndian<quint16>(p + 4), (file.size() - 6) / 16);
    QSize largest;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray entry = file.at(6 + 16 * i, 16);
        const uchar* e = bytesOf(entry);
        const qint64 offset = qFromLittleEndian<quint32>(e + 12);
        QSize size = pngSize(file, offset);
        if (!size.isValid()) {
            size = sizeOf(e[0] ? e[0] : 256, e[1] ? e[1] : 256);
            const QByteArray info = file.at(offset, 12);  // header size, width, height
            if (!info.isEmpty())
                size = size.expandedTo(sizeOf(qFromLittleEndian<qint32>(bytesOf(info) + 4),
                                              (qAbs(qint64(qFromLittleEndian<qint32>(bytesOf(info) + 8))) + 1) / 2));
        }
        if (!PictureSizeAllowed(size.width(), size.height()))
            return size;
        if (!largest.isValid() || qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

// The size the decoder will make of the bytes, read from them: by what the
// bytes are, not by the name or the format the reader was given, for the
// formats the program opens. Invalid for any other and for bytes too damaged
// to tell.
QSize sizeFromBytes(QIODevice* device)
{
    const DeviceBytes file(device);
    if (!file.usable())
        return {};
    const QByteArray magic = file.at(0, 4);
    if (magic.startsWith("\x89PNG"))
        return pngSize(file, 0);
    if (magic.startsWith("\xFF\xD8"))
        return jpegSize(file);
    if (magic.startsWith("GIF8"))
        return gifSize(file);
    if (magic.startsWith("BM"))
        return bmpSize(file);
    if (magic.startsWith(QByteArray("\0\0", 2)))
        return iconSize(file);
    return {};
}

struct Announced {
    QSize size;
    bool fromBytes = false;  // read here, not told by the reader
};

Announced announced(QImageReader& reader)
{
    // The reader first: it finds its handler and reads its header, and the
    // bytes are read after it without moving it.
    const QSize told = reader.size();
    if (const QSize read = sizeFromBytes(reader.device()); read.isValid())
        return {read, true};
    return {told, false};
}

// Qt's readers refuse a picture past their own allocation limit (in
// megabytes of the decoded picture, 256 by default), and it is one setting
// for the program; pictures are read on the window's thread only. A read is
// held to the size the bytes announce, at up to 8 bytes a pixel (a decoder
// may take that before converting), so that a decode larger than announced
// fails instead of taking the memory; a picture whose size was told only by
// the reader, or not at all, is held to the bound at 4 bytes a pixel.
class ReaderLimit {
public:
    explicit ReaderLimit(const Announced& a) : m_before(QImageReader::allocationLimit())
    {
        constexpr qint64 kMegabyte = 1 << 20;
        qint64 bytes = kMostPicturePixels * 4;
        if (a.fromBytes && a.size.isValid())
            bytes = qint64(a.size.width()) * a.size.height() * 8;
        QImageReader::setAllocationLimit(int((bytes + kMegabyte - 1) / kMegabyte) + 1);
    }
    ~ReaderLimit() { QImageReader::setAllocationLimit(m_before); }
    ReaderLimit(const ReaderLimit&) = delete;
    ReaderLimit& operator=(const ReaderLimit&) = delete;

private:
    int m_before;
};

}  // namespace

QSize AnnouncedPictureSize(QImageReader& reader) { return announced(reader).size; }

namespace {

QSize refused(const Announced& a)
{
    if (!a.size.isValid() || PictureSizeAllowed(a.size.width(), a.size.height()))
        return {};
    return a.size;
}

}  // namespace

QSize RefusedPictureSize(QImageReader& reader) { return refused(announced(reader)); }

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
    const Announced size = announced(reader);
    if (const QSize tooLarge = refused(size); tooLarge.isValid()) {
        if (refusedSize)
            *refusedSize = tooLarge;
        return {};
    }
    ++decodesBegun;
    QImage image;
    {
        const ReaderLimit limit(size);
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
