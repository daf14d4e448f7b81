#pragma once
// Small picture files whose headers announce large pictures, made byte by
// byte: what a picture loader must refuse before it takes the memory.
#include <QByteArray>
#include <QImageReader>
#include <QList>
#include <QSize>
#include <QString>

#include <cstdint>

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

// A PNG whose header announces w x h pixels of 8-bit RGB, followed by the
// compressed data of one row only.
inline QByteArray pngAnnouncing(int w, int h)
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
    auto chunk = [&](const char* type, const QByteArray& body) {
        const QByteArray typed = QByteArray(type) + body;
        return be32(uint32_t(body.size())) + typed + be32(crc32(typed));
    };
    QByteArray header = be32(uint32_t(w)) + be32(uint32_t(h));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    const QByteArray row(1 + 3 * w, 0);                 // filter byte and black pixels
    const QByteArray zlib = qCompress(row).mid(4);       // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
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
// too long on one side though tiny in pixels, and a BMP beyond what Qt's own
// BMP reader measures.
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
