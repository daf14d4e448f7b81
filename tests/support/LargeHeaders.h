#pragma once
// Small picture files whose headers announce large pictures, made byte by
// byte: what a picture loader must refuse before it takes the memory. And
// the JPEGs they are made from.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>

// `image` as Qt writes a JPEG: at `quality` (-1 for the writer's own), in
// several scans when `progressive`.
inline QByteArray jpegOf(const QImage& image, bool progressive, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A GIF of exactly `bytes` bytes whose screen and only frame announce w x h
// pixels: a 2-colour table and as much picture data (3-bit codes, a clear code
// before every pixel) as fills the file; the decoder fills the rest.
inline QByteArray gifAnnouncing(int w, int h, int bytes)
{
    QByteArray g("GIF89a");
    auto put16 = [&](int v) { g.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(w);
    put16(h);
    g.append(char(0x80)).append(char(0)).append(char(0));  // 2-colour table follows
    g.append("\x00\x00\x00\xFF\xFF\xFF", 6);
    g.append(char(0x2C));
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    g.append(char(0)).append(char(2));  // no local table; minimum code size 2
    const int data = bytes - int(g.size()) - 3;  // the block's size byte, its terminator, the trailer
    QByteArray block;
    uint32_t acc = 0;
    int bits = 0;
    for (int i = 0; block.size() < data; ++i) {
        acc |= uint32_t(i % 2 == 0 ? 4 : 1) << bits;  // clear, then pixel 1
        bits += 3;
        while (bits >= 8 && block.size() < data) {
            block.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    g.append(char(block.size())).append(block).append(char(0)).append(char(0x3B));
    return g;
}

// A GIF of exactly `bytes` bytes whose logical screen is w x h pixels and
// whose only frame is one pixel in its corner. Qt's reader tells the frame's
// size for such a file (the screen being ten times larger), yet decodes onto
// the whole screen.
inline QByteArray gifScreenAnnouncing(int w, int h, int bytes)
{
    QByteArray g = gifAnnouncing(1, 1, bytes);
    g[6] = char(w & 0xFF);
    g[7] = char(w >> 8);
    g[8] = char(h & 0xFF);
    g[9] = char(h >> 8);
    return g;
}

// A PNG chunk: its length, type, body and check sum.
inline QByteArray pngChunk(const char* type, const QByteArray& body)
{
    auto crc32 = [](const QByteArray& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (char b : bytes) {
            c ^= uint8_t(b);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    const QByteArray typed = QByteArray(type) + body;
    return be32(uint32_t(body.size())) + typed + be32(crc32(typed));
}

// A PNG whose header announces w x h pixels of 8 bits a sample in the colour
// type given (0 grey, 2 RGB, 6 RGBA), with `zlib` as its compressed data.
inline QByteArray pngWith(int w, int h, int colourType, const QByteArray& zlib)
{
    QByteArray header;
    for (uint32_t v : {uint32_t(w), uint32_t(h)})
        for (int i = 0; i < 4; ++i)
            header.append(char((v >> (24 - 8 * i)) & 0xFF));
    header.append(char(8)).append(char(colourType)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
           pngChunk("IEND", {});
}

// A PNG whose header announces w x h pixels of 8-bit RGB, followed by the
// compressed data of one row only.
inline QByteArray pngAnnouncing(int w, int h)
{
    const QByteArray row(1 + 3 * w, 0);  // filter byte and black pixels
    return pngWith(w, h, 2, qCompress(row).mid(4));  // without Qt's length prefix
}

// The zlib stream of n zero bytes (n > 0) at deflate's best ratio, some 1,030
// to 1: one block with its own codes, in which a zero is 2 bits and a copy of
// the 258 bytes before is 2 bits (1 for the length, 1 for the distance).
inline QByteArray zlibOfZeros(qint64 n)
{
    QByteArray out("\x78\x01", 2);
    uint32_t acc = 0;
    int used = 0;
    auto bits = [&](uint32_t v, int count) {  // least significant first
        for (int i = 0; i < count; ++i) {
            acc |= ((v >> i) & 1u) << used;
            if (++used == 8) {
                out.append(char(acc));
                acc = 0;
                used = 0;
            }
        }
    };
    auto code = [&](uint32_t c, int length) {  // a code goes most significant first
        for (int i = length - 1; i >= 0; --i)
            bits((c >> i) & 1u, 1);
    };
    bits(1, 1);   // the last block
    bits(2, 2);   // with codes of its own
    bits(29, 5);  // 286 literal and length codes
    bits(0, 5);   // one distance code
    bits(14, 4);  // 18 code-length codes, in their order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    const int codeLengthLengths[18] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (int l : codeLengthLengths)
        bits(uint32_t(l), 3);
    // The code-length codes: 18 (a run of zeros) "0", 1 "10", 2 "11".
    auto run = [&](int zeros) {
        code(0, 1);
        bits(uint32_t(zeros - 11), 7);
    };
    // Literal 0 and the end take 2 bits, length 258 (code 285) 1 bit; the
    // one distance (1) 1 bit.
    code(3, 2);  // literal 0: 2
    run(138);
    run(117);    // literals 1 to 255: none
    code(3, 2);  // the end: 2
    run(28);     // lengths 257 to 284: none
    code(2, 2);  // length 258: 1
    code(2, 2);  // distance 1: 1
    code(2, 2);  // a zero
    const qint64 copies = (n - 1) / 258;
    for (qint64 i = 0; i < copies; ++i)
        code(0, 2);  // length 258, distance 1
    for (qint64 i = 0; i < (n - 1) % 258; ++i)
        code(2, 2);
    code(3, 2);  // the end
    if (used)
        out.append(char(acc));
    const uint32_t adler = (uint32_t(n % 65521) << 16) | 1u;  // of zeros
    for (int i = 0; i < 4; ++i)
        out.append(char((adler >> (24 - 8 * i)) & 0xFF));
    return out;
}

// An icon (or cursor) file of one entry each for the pictures given (PNG
// files, or bitmaps' info headers with their pixels), its directory
// announcing `side` x `side` for every entry whatever the entry holds.
inline QByteArray iconHolding(const QList<QByteArray>& entries, int side = 16, bool cursor = false)
{
    QByteArray f;
    auto put16 = [&](uint16_t v) { f.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f.append(char((v >> (8 * i)) & 0xFF));
    };
    put16(0);
    put16(cursor ? 2 : 1);
    put16(uint16_t(entries.size()));
    uint32_t offset = 6 + 16 * uint32_t(entries.size());
    for (const QByteArray& e : entries) {
        f.append(char(side & 0xFF)).append(char(side & 0xFF)).append(char(0)).append(char(0));
        put16(cursor ? 0 : 1);
        put16(cursor ? 0 : 32);
        put32(uint32_t(e.size()));
        put32(offset);
        offset += uint32_t(e.size());
    }
    for (const QByteArray& e : entries)
        f.append(e);
    return f;
}

// The 90-byte icon: its directory announces 16 x 16, its PNG 18000 x 18000
// grey pixels (324 MB in one block as Qt decodes them) with the compressed
// data of three bytes.
inline QByteArray iconOfHugePng() { return iconHolding({pngWith(18000, 18000, 0, qCompress(QByteArray(3, 0)).mid(4))}); }

// Some 560 KB: an icon of 16 x 16 by its directory whose PNG is 12000 x 12000
// transparent pixels (549 MB decoded), whole and decodable.
inline QByteArray iconOfWholeHugePng()
{
    return iconHolding({pngWith(12000, 12000, 6, zlibOfZeros(qint64(12000) * (1 + 4 * 12000)))});
}

// A BMP whose info header announces w x h pixels of 24 bits, followed by the
// first row only.
inline QByteArray bmpAnnouncing(int w, int h)
{
    QByteArray b("BM");
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    const uint32_t stride = (uint32_t(w) * 3 + 3) / 4 * 4;
    put32(54 + stride);  // the file's size
    put32(0);
    put32(54);  // where the pixels begin
    put32(40);
    put32(uint32_t(w));
    put32(uint32_t(h));
    put16(1);
    put16(24);
    put32(0);  // no compression
    put32(stride * uint32_t(h));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    b.append(QByteArray(int(stride), char(0x7F)));
    return b;
}

// Small files that announce more than the program opens, each beyond one
// side of the bound: the two GIFs and the PNG members sent in (60 and 129
// bytes for 66 and 128 million pixels, 431 KB for 400 million), a GIF whose
// screen alone is that large, a picture
// too long on one side though tiny in pixels, a BMP beyond what Qt's own
// BMP reader measures, and a PNG of 57 bytes with the largest sides a PNG's
// header holds as a signed number, whose bytes in memory overflow 64 bits.
struct LargePicture {
    const char* name;
    QByteArray bytes;
    QSize size;
    // How the member is told the size.
    QString sizeText() const { return QStringLiteral("%1×%2 像素").arg(size.width()).arg(size.height()); }
};

inline QList<LargePicture> LargePictures()
{
    return {
        {"tall.gif", gifAnnouncing(1025, 64513, 60), {1025, 64513}},
        {"wide.gif", gifAnnouncing(11335, 11308, 129), {11335, 11308}},
        {"screen.gif", gifScreenAnnouncing(1025, 64513, 60), {1025, 64513}},
        {"huge.png", pngAnnouncing(20000, 20000), {20000, 20000}},
        {"long.png", pngAnnouncing(30001, 2), {30001, 2}},
        {"huge.bmp", bmpAnnouncing(40000, 20000), {40000, 20000}},
        {"overflow.png", pngWith(2147483647, 2147483647, 2, {}), {2147483647, 2147483647}},
    };
}

// Qt's own limit on what its readers take, set for a test's length: raised,
// the program's bound must hold without it (a picture loader raises it while
// it reads, and it is one setting for the whole program); lowered, a picture
// within the bound must still be read.
class QtReaderLimit {
public:
    explicit QtReaderLimit(int megabytes = 1024) : m_before(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~QtReaderLimit() { QImageReader::setAllocationLimit(m_before); }
    QtReaderLimit(const QtReaderLimit&) = delete;
    QtReaderLimit& operator=(const QtReaderLimit&) = delete;

private:
    int m_before;
};
