#include "store/Scramble.h"

namespace {

constexpr quint8 reverseBits(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= quint8(1u << (7 - i));
    return r;
}

}  // namespace

quint8 KeyChecksum(const QString& key)
{
    unsigned sum = 0;
    for (const QChar c : key)
        sum += (c.unicode() & 0xFFu) + (c.unicode() >> 8);
    return quint8(sum & 0xFFu);
}

// Two 256-entry tables per key: building them costs nothing beside a file's
// worth of bytes, and the loops become one lookup per byte.
ByteScrambler::ByteScrambler(const QString& key)
{
    const quint8 k = KeyChecksum(key);
    for (int b = 0; b < 256; ++b) {
        m_encode[b] = reverseBits(quint8(b)) ^ k;
        m_decode[b] = reverseBits(quint8(b ^ k));
    }
}

ByteScrambler ByteScrambler::plain()
{
    ByteScrambler s;
    for (int b = 0; b < 256; ++b)
        s.m_encode[b] = s.m_decode[b] = quint8(b);
    return s;
}

void ByteScrambler::encode(QStringView text, char* out) const
{
    const char16_t* in = text.utf16();
    auto* o = reinterpret_cast<quint8*>(out);
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t u = in[i];
        o[2 * i] = m_encode[u & 0xFFu];
        o[2 * i + 1] = m_encode[u >> 8];
    }
}

void ByteScrambler::decode(const char* in, qsizetype units, char16_t* out) const
{
    const auto* b = reinterpret_cast<const quint8*>(in);
    for (qsizetype i = 0; i < units; ++i)
        out[i] = char16_t(m_decode[b[2 * i]] | (m_decode[b[2 * i + 1]] << 8));
}

QByteArray EncodeText(const QString& text, const QString& key)
{
    QByteArray out(2 * text.size(), Qt::Uninitialized);
    ByteScrambler(key).encode(text, out.data());
    return out;
}

QString DecodeBytes(const QByteArray& bytes, const QString& key)
{
    const qsizetype units = bytes.size() / 2;
    QString out(units, Qt::Uninitialized);
    ByteScrambler(key).decode(bytes.constData(), units, reinterpret_cast<char16_t*>(out.data()));
    return out;
}
