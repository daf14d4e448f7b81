#include "localservice/DemoPictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include "store/ServiceCall.h"

namespace localservice {

namespace {

// Counted in UTF-16 units over the whole path, folder included.
constexpr qsizetype kMaxPathLength = 256;

// Every code after a clear code adds a table entry in the reader, and the reader
// widens its codes when the table fills the present width. Sending a clear code
// well before that keeps every code 9 bits wide, so each pixel can go as its own
// code and no string table is needed.
constexpr int kLiteralsPerClear = 128;

// Packs codes into bytes lowest bit first, as GIF wants them. Code 256 in 9 bits gives byte 0x00
// and leaves one set bit; code 5 then goes in above it, giving 0x0b with two bits left over.
class GifBits {
public:
    void put(int code, int width)
    {
        // At most 7 bits wait between calls, so a 9-bit code needs 16 of the 32. A code must fit
        // its width, or its extra bits would spill into the next one.
        m_acc |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        // The last bits go out in a byte padded with zeros.
        if (m_count > 0)
            m_bytes.append(char(m_acc & 0xff));
        m_acc = 0;
        m_count = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_count = 0;
};

// Low byte first, as GIF stores its sizes: 320 goes out as 0x40, 0x01.
void putWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

QColor colourOf(const QString& path)
{
    // The hash only spreads paths over colours. Each channel lands in 60 to 219: a byte of 200
    // gives 60 + 40 = 100.
    const QByteArray d = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5);
    // Mid-tone colours, so the darker band below stays visible.
    return QColor(60 + quint8(d[0]) % 160, 60 + quint8(d[1]) % 160, 60 + quint8(d[2]) % 160);
}

QImage demoImage(const QString& path)
{
    QImage image(kDemoPictureWidth, kDemoPictureHeight, QImage::Format_RGB32);
    const QColor colour = colourOf(path);
    image.fill(colour);
    QPainter painter(&image);
    // The height is what the rounded-down start leaves, so the band reaches the bottom edge
    // whatever the picture's height.
    painter.fillRect(0, kDemoPictureHeight * 2 / 3, kDemoPictureWidth, kDemoPictureHeight - kDemoPictureHeight * 2 / 3,
                     colour.darker(140));
    return image;
}

QByteArray saved(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, qstrcmp(format, "JPG") == 0 ? 90 : -1);
    return bytes;
}

// Refusing empty segments also refuses doubled and trailing slashes.
bool plainSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
        return false;
    for (QChar c : segment) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                           u == '-' || u == '.';
        if (!plain)
            return false;
    }
    return true;
}

}  // namespace

// Gives an empty array for a null image, a side over 65535 or more than 256 colours; colours are
// not reduced to fit.
QByteArray EncodeGif(const QImage& source)
{
    if (source.isNull() || source.width() > 0xffff || source.height() > 0xffff)
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> index;
    QList<quint8> pixels;
    pixels.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte is made opaque so that equal colours share one palette entry.
            const QRgb rgb = line[x] | 0xff000000u;
            auto it = index.constFind(rgb);
            if (it == index.constEnd()) {
                if (palette.size() == 256)
                    return {};
                it = index.insert(rgb, int(palette.size()));
                palette.append(rgb);
            }
            pixels.append(quint8(it.value()));
        }
    }
    // Starts at 1 because the smallest GIF table has two entries; 5 colours take 3 bits, a table
    // of 8.
    int tableBits = 1;  // the colour table holds 2^tableBits entries
    while ((1 << tableBits) < palette.size())
        ++tableBits;

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0x80 | 0x70 | (tableBits - 1)));  // global table, 8-bit colour resolution
    out.append('\0');                                 // background colour index
    out.append('\0');                                 // square pixels
    // Unused entries are filled with black, since the reader expects the full size announced
    // above.
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb rgb = i < palette.size() ? palette.at(i) : 0;
        out.append(char(qRed(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qBlue(rgb)));
    }
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append('\0');  // no local table, not interlaced

    // The code size stays 8 even for a small palette, which fixes the clear code at 256, the end
    // code at 257 and the first width at 9 bits.
    constexpr int kMinCodeSize = 8, kClear = 256, kEnd = 257, kWidth = 9;
    GifBits bits;
    for (qsizetype i = 0; i < pixels.size(); ++i) {
        // True at pixel 0 too, so the stream opens with a clear code.
        if (i % kLiteralsPerClear == 0)
            bits.put(kClear, kWidth);
        bits.put(pixels.at(i), kWidth);
    }
    bits.put(kEnd, kWidth);
    const QByteArray data = bits.finish();
    out.append(char(kMinCodeSize));
    // Each block's length must fit one byte: 600 bytes go as 255, 255 and 90. The zero after the
    // loop ends the data.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(';');
    return out;
}

std::optional<DemoPicture> MakeDemoPicture(const QString& path)
{
    if (path.size() > kMaxPathLength || !path.startsWith(kDemoPictureFolder))
        return std::nullopt;
    // Splitting an empty rest still gives one empty segment, which is refused, so last() below has
    // an element.
    const QStringList segments = path.mid(kDemoPictureFolder.size()).split(QLatin1Char('/'));
    for (const QString& s : segments)
        if (!plainSegment(s))
            return std::nullopt;
    const QString name = segments.last().toLower();
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg")))
        return DemoPicture{"image/jpeg", saved(demoImage(path), "JPG")};
    if (name.endsWith(QLatin1String(".png")))
        return DemoPicture{"image/png", saved(demoImage(path), "PNG")};
    if (name.endsWith(QLatin1String(".gif")))
        return DemoPicture{"image/gif", EncodeGif(demoImage(path))};
    return std::nullopt;
}

QString StaticHostLike(const HostInfo& like)
{
    const qsizetype dot = like.host.indexOf(QLatin1Char('.'));
    // Swaps the first label for the static prefix and keeps the rest from its dot on; a host
    // without a dot is kept whole after the prefix.
    return FixedHostPrefix(FixedHost::Static) + (dot < 0 ? QLatin1Char('.') + like.host : like.host.mid(dot));
}

QString RewriteDemoPictures(const QString& text, const QString& staticHost)
{
    // The lookahead keeps a longer name from being cut short: one ending in .png.bak is left
    // alone.
    static const QRegularExpression address(
        QStringLiteral("http://(?:[a-z0-9-]+\\.)*example\\.com/([a-z0-9_./-]*\\.(?:jpe?g|gif|png))(?![a-z0-9_./-])"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(done, m.capturedStart() - done);
        out += QStringLiteral("http://") + staticHost + kDemoPictureFolder + m.captured(1);
        done = m.capturedEnd();
    }
    // Copies what follows the last match, or the whole text when there was none.
    out += QStringView(text).mid(done);
    return out;
}

}  // namespace localservice
