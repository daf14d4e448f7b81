#include "platform/forms/PictureBound.h"

#include <QIODevice>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>
#include <QtNumeric>

#include <atomic>
#include <climits>
#include <cstring>
#include <limits>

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

// What a JPEG's decoder makes of it, from its headers: the picture's size
// and the bytes of the decoder's own coefficient buffer.
struct JpegFrame {
    QSize size;
    qint64 coefficientBytes = 0;
};

// The decoder keeps every coefficient of the whole picture (64 of 2 bytes a
// block, each component's blocks rounded up to its sampling factors) when the
// file has more than one scan: a progressive frame, or a first scan that
// leaves out a component. Then a few hundred bytes announce a gigabyte that
// Qt's allocation limit never sees, since it counts only the picture. A frame
// whose first scan is not found is counted as if it had more.
qint64 coefficientBytes(const QByteArray& sof, bool progressive, int firstScanComponents)
{
    const uchar* p = bytesOf(sof);
    const qint64 height = qFromBigEndian<quint16>(p + 1);
    const qint64 width = qFromBigEndian<quint16>(p + 3);
    const int components = p[5];
    if (!progressive && firstScanComponents >= components)
        return 0;
    int hMax = 1, vMax = 1;
    for (int c = 0; c < components; ++c) {
        hMax = qMax(hMax, p[6 + 3 * c + 1] >> 4);
        vMax = qMax(vMax, p[6 + 3 * c + 1] & 15);
    }
    auto up = [](qint64 n, qint64 d) { return (n + d - 1) / d; };
    qint64 bytes = 0;
    for (int c = 0; c < components; ++c) {
        const int h = qMax(1, p[6 + 3 * c + 1] >> 4), v = qMax(1, p[6 + 3 * c + 1] & 15);
        const qint64 across = up(up(width * h, hMax), 8), down = up(up(height * v, vMax), 8);
        bytes += up(across, h) * h * up(down, v) * v * 64 * 2;
    }
    return bytes;
}

// The first frame header (SOF0 to SOF15 but for the DHT, JPG and DAC markers)
// after the segments before it, and the first scan's header after it; a frame
// whose height comes later (in a DNL marker) tells no size. The walk stops at
// the first scan, at bytes that are no marker and after kMostMarkers markers,
// so a file of endless tiny segments costs no more than a few thousand reads;
// the decoder measures such a file itself.
JpegFrame jpegFrame(const DeviceBytes& file)
{
    constexpr int kMostMarkers = 4096;
    if (file.at(0, 2) != "\xFF\xD8")
        return {};
    qint64 pos = 2;
    QByteArray sof;
    bool progressive = false;
    auto frame = [&](int firstScanComponents) {
        const uchar* p = bytesOf(sof);
        return JpegFrame{sizeOf(qFromBigEndian<quint16>(p + 3), qFromBigEndian<quint16>(p + 1)),
                         coefficientBytes(sof, progressive, firstScanComponents)};
    };
    for (int markers = 0; markers < kMostMarkers; ++markers) {
        if (file.byteAt(pos) != 0xFF)
            break;
        const int marker = file.byteAt(pos + 1);
        if (marker == 0xFF) {  // fill byte
            pos += 1;
            continue;
        }
        if (marker < 0 || marker == 0xD9 || marker == 0x00)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            pos += 2;
            continue;
        }
        const QByteArray length = file.at(pos + 2, 2);
        if (length.isEmpty())
            break;
        const int segment = qFromBigEndian<quint16>(bytesOf(length));
        if (segment < 2)
            break;
        if (marker == 0xDA) {  // the first scan: its component count
            if (sof.isEmpty())
                return {};
            const int n = file.byteAt(pos + 4);
            return frame(n < 0 ? 0 : n);
        }
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame && sof.isEmpty()) {
            // precision, height, width, components, then 3 bytes a component
            const int components = file.byteAt(pos + 9);
            if (segment < 8 || components <= 0 || segment < 8 + 3 * components)
                return {};
            sof = file.at(pos + 4, 6 + 3 * components);
            if (sof.isEmpty())
                return {};
            // Baseline and extended sequential frames may decode scan by
            // scan; every other kind keeps its coefficients.
            progressive = marker != 0xC0 && marker != 0xC1;
        }
        pos += 2 + segment;
    }
    return sof.isEmpty() ? JpegFrame{} : frame(0);
}

// The size Qt's decoder makes a GIF's picture: the logical screen, a side of
// 0 (or one over ten times the first frame's side and over 163,840, which 16
// bits cannot hold) taken from the first frame's edge instead. The
// frame is found as the decoder finds it: after the colour table and the
// extensions, where a graphic-control or application extension's first
// block is read by its length even when that is 0 (and so is never its
// terminator); any other extension is its chain of sub-blocks. Invalid when a
// side needs a frame and there is none: nothing is decoded then.
QSize gifSize(const DeviceBytes& file)
{
    const QByteArray head = file.at(0, 13);
    if (head.isEmpty() || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const uchar* p = bytesOf(head);
    const qint64 screenWidth = qFromLittleEndian<quint16>(p + 6);
    const qint64 screenHeight = qFromLittleEndian<quint16>(p + 8);
    if (screenWidth > 0 && screenHeight > 0)
        return sizeOf(screenWidth, screenHeight);
    auto colourTable = [](uchar flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    auto pastSubBlocks = [&](qint64 pos) {
        for (int length = file.byteAt(pos); length > 0; length = file.byteAt(pos))
            pos += 1 + length;
        return file.byteAt(pos) == 0 ? pos + 1 : qint64(-1);
    };
    qint64 pos = 13 + colourTable(p[10]);
    while (pos >= 0 && pos < file.size()) {
        const int introducer = file.byteAt(pos);
        if (introducer == 0x21) {  // extension: introducer, label, blocks
            const int label = file.byteAt(pos + 1);
            pos += 2;
            if (label == 0xF9 || label == 0xFF) {
                const int first = file.byteAt(pos);
                if (first < 0)
                    break;
                pos += 1 + first;
            }
            pos = pastSubBlocks(pos);
        } else if (introducer == 0x2C) {  // image descriptor: left, top, width, height
            const QByteArray frame = file.at(pos + 1, 8);
            if (frame.isEmpty())
                break;
            const uchar* f = bytesOf(frame);
            const qint64 left = qFromLittleEndian<quint16>(f), top = qFromLittleEndian<quint16>(f + 2);
            const qint64 width = qFromLittleEndian<quint16>(f + 4), height = qFromLittleEndian<quint16>(f + 6);
            const bool keepWidth = screenWidth > 0 && screenWidth / 10 <= qMax<qint64>(width, 16384);
            const bool keepHeight = screenHeight > 0 && screenHeight / 10 <= qMax<qint64>(height, 16384);
            return sizeOf(keepWidth ? screenWidth : left + width, keepHeight ? screenHeight : top + height);
        } else {
            break;  // the trailer, or what the decoder stops at
        }
    }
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

// The size the decoder will make of the bytes, read from them, and what its
// decode takes beyond the picture: by what the bytes are, not by the name or
// the format the reader was given, for the formats the program opens. An
// invalid size for any other and for bytes too damaged to tell.
struct FromBytes {
    QSize size;
    qint64 decoderBytes = 0;
};

FromBytes readFromBytes(QIODevice* device)
{
    const DeviceBytes file(device);
    if (!file.usable())
        return {};
    const QByteArray magic = file.at(0, 4);
    if (magic.startsWith("\x89PNG"))
        return {pngSize(file, 0)};
    if (magic.startsWith("\xFF\xD8")) {
        const JpegFrame frame = jpegFrame(file);
        return {frame.size, frame.coefficientBytes};
    }
    if (magic.startsWith("GIF8"))
        return {gifSize(file)};
    if (magic.startsWith("BM"))
        return {bmpSize(file)};
    if (magic.startsWith(QByteArray("\0\0", 2)))
        return {iconSize(file)};
    return {};
}

struct Announced {
    QSize size;
    qint64 decodeBytes = 0;  // the picture at its widest and the decoder's own buffers
};

constexpr qint64 kMostBytes = std::numeric_limits<qint64>::max();

// The bytes of a picture of `size` at `perPixel` bytes a pixel, or kMostBytes
// when they are more than a qint64 holds: a header may announce any size, and
// 2147483647 x 2147483647 pixels (a PNG of 57 bytes) at 8 bytes a pixel is.
qint64 pictureBytes(QSize size, qint64 perPixel)
{
    const qint64 pixels = qint64(size.width()) * size.height();  // two sides of 31 bits fit
    qint64 bytes = 0;
    return qMulOverflow(pixels, perPixel, &bytes) ? kMostBytes : bytes;
}

// Qt decodes into at most 8 bytes a pixel (a 16-bit PNG; a GIF's first frame
// may keep a second copy of what it covers); a JPEG into 4, beside its
// coefficients.
qint64 decodeBytesOf(QSize size, qint64 decoderBytes)
{
    if (decoderBytes <= 0)
        return pictureBytes(size, 8);
    qint64 bytes = 0;
    return qAddOverflow(pictureBytes(size, 4), decoderBytes, &bytes) ? kMostBytes : bytes;
}

Announced announced(QImageReader& reader)
{
    // The reader first: it finds its handler and reads its header, and the
    // bytes are read after it without moving it.
    const QSize told = reader.size();
    if (const FromBytes read = readFromBytes(reader.device()); read.size.isValid())
        return {read.size, decodeBytesOf(read.size, read.decoderBytes)};
    // The other formats Qt reads (PBM, PGM, PPM, XBM, XPM) are single pictures
    // whose header the reader reads as it decodes them.
    if (told.isValid() && !told.isEmpty())
        return {told, decodeBytesOf(told, 0)};
    return {};
}

// Qt's readers refuse a picture past their own allocation limit (in
// megabytes of the decoded picture, 256 by default), and it is one setting
// for the program; pictures are read on the window's thread only. A read is
// held to the size announced, at 8 bytes a pixel, so that a decode larger
// than announced fails instead of taking the memory. A picture that announces
// no size is not decoded at all.
class ReaderLimit {
public:
    explicit ReaderLimit(const Announced& a) : m_before(QImageReader::allocationLimit())
    {
        constexpr qint64 kMegabyte = 1 << 20;
        const qint64 bytes = pictureBytes(a.size, 8);
        const qint64 megabytes = bytes / kMegabyte + (bytes % kMegabyte != 0) + 1;
        QImageReader::setAllocationLimit(int(qMin<qint64>(megabytes, INT_MAX)));
    }
    ~ReaderLimit() { QImageReader::setAllocationLimit(m_before); }
    ReaderLimit(const ReaderLimit&) = delete;
    ReaderLimit& operator=(const ReaderLimit&) = delete;

private:
    int m_before;
};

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
// their lengths, as the decoder passes them. Layouts this walk does not know
// are left to the reader.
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
        case 0x21:  // extension: introducer, label, blocks (see gifSize)
            if (i + 2 >= n)
                return false;
            if (p[i + 1] == 0xF9 || p[i + 1] == 0xFF)
                i += 1 + p[i + 2];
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

bool PictureBytesAreWhole(const uchar* bytes, qint64 n)
{
    if (!bytes || n < 4)
        return n > 0;
    if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        return jpegHasItsEnd(bytes, n);
    if (bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F')
        return gifHasItsFirstFrame(bytes, n);
    if (bytes[0] == 'B' && bytes[1] == 'M')
        return bmpHasItsRows(bmpHeader(bytes, n), n);
    return true;
}

QSize AnnouncedPictureSize(QImageReader& reader) { return announced(reader).size; }

qint64 AnnouncedDecodeBytes(QImageReader& reader) { return announced(reader).decodeBytes; }

namespace {

QSize refused(const Announced& a)
{
    if (!a.size.isValid() ||
        (PictureSizeAllowed(a.size.width(), a.size.height()) && a.decodeBytes <= kMostDecodeBytes))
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
    if (!size.size.isValid())
        return {};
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
    static_assert(kMostDecodeBytes == 800'000'000, "the message says 800 MB");
    const QString head = QStringLiteral("无法打开图像文件“") + path + QStringLiteral("”：图像的大小是 %1×%2 像素，")
                                                                       .arg(size.width())
                                                                       .arg(size.height());
    if (PictureSizeAllowed(size.width(), size.height()))
        return head + QStringLiteral("读取它所需的内存超出了本程序能处理的大小（最多 800 MB）。");
    return head + QStringLiteral("超出了本程序能处理的大小（最多 1 亿像素，每边最多 %1 像素）。").arg(kLongestPictureSide);
}
