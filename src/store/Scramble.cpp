#include "store/Scramble.h"

#include <array>

namespace {

constexpr quint8 reverseBits(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= quint8(1u << (7 - i));
    return r;
}

// One table per call: 256 entries cost nothing beside a file's worth of bytes,
// and the inner loops become a single lookup per byte.
std::array<quint8, 256> encodeTable(quint8 k)
{
    std::array<quint8, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = reverseBits(quint8(b)) ^ k;
    return t;
}

std::array<quint8, 256> decodeTable(quint8 k)
{
    std::array<quint8, 256> t{};
    for (int e = 0; e < 256; ++e)
        t[e] = reverseBits(quint8(e ^ k));
    return t;
}

}  // namespace

quint8 KeyChecksum(const QString& key)
{
    unsigned sum = 0;
    for (const QChar c : key)
        sum += (c.unicode() & 0xFFu) + (c.unicode() >> 8);
    return quint8(sum & 0xFFu);
}

QByteArray EncodeText(const QString& text, const QString& key)
{
    const auto t = encodeTable(KeyChecksum(key));
    const qsizetype n = text.size();
    QByteArray out(2 * n, Qt::Uninitialized);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    auto* o = reinterpret_cast<quint8*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        o[2 * i] = t[u & 0xFFu];
        o[2 * i + 1] = t[u >> 8];
    }
    return out;
}

QString DecodeBytes(const QByteArray& bytes, const QString& key)
{
    const auto t = decodeTable(KeyChecksum(key));
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const quint8*>(bytes.constData());
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        o[i] = char16_t(t[in[2 * i]] | (t[in[2 * i + 1]] << 8));
    return out;
}
