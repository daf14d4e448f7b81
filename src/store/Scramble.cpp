#include "store/Scramble.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "code units are copied as their UTF-16LE bytes");

namespace {

constexpr quint8 reverseBits(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= quint8(1u << (7 - i));
    return r;
}

#if defined(__SSE2__)
inline void reverseXor16(const quint8* in, quint8* out, __m128i cc)
{
    const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 1), m1), _mm_slli_epi64(_mm_and_si128(x, m1), 1));
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 2), m2), _mm_slli_epi64(_mm_and_si128(x, m2), 2));
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi64(x, 4), m4), _mm_slli_epi64(_mm_and_si128(x, m4), 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(x, cc));
}
#endif

inline void reverseXor8(const quint8* in, quint8* out, uint64_t cc)
{
    const uint64_t k1 = 0x5555555555555555u, k2 = 0x3333333333333333u, k4 = 0x0F0F0F0F0F0F0F0Fu;
    uint64_t x;
    std::memcpy(&x, in, 8);
    x = ((x >> 1) & k1) | ((x & k1) << 1);
    x = ((x >> 2) & k2) | ((x & k2) << 2);
    x = ((x >> 4) & k4) | ((x & k4) << 4);
    x ^= cc;
    std::memcpy(out, &x, 8);
}

// out[i] = reverse(in[i]) ^ c for n bytes. Files are megabytes, so the bits
// are swapped in halves, pairs and nibbles across whole registers instead of
// looked up a byte at a time. Fields are short, so a run's last bytes are
// done as one more register that overlaps the bytes before (the input is read
// again, so `in` and `out` must not overlap); `table` (reverse(b) ^ c) does
// runs shorter than a register.
void reverseXor(const quint8* in, qsizetype n, quint8* out, quint8 c, const std::array<quint8, 256>& table)
{
    const uint64_t c8 = 0x0101010101010101u * c;
    qsizetype i = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i cc = _mm_set1_epi8(char(c));
        for (; i + 16 <= n; i += 16)
            reverseXor16(in + i, out + i, cc);
        if (i < n)
            reverseXor16(in + n - 16, out + n - 16, cc);
        return;
    }
#endif
    if (n >= 8) {
        for (; i + 8 <= n; i += 8)
            reverseXor8(in + i, out + i, c8);
        if (i < n)
            reverseXor8(in + n - 8, out + n - 8, c8);
        return;
    }
    for (; i < n; ++i)
        out[i] = table[in[i]];
}

}  // namespace

quint8 KeyChecksum(const QString& key)
{
    unsigned sum = 0;
    for (const QChar c : key)
        sum += (c.unicode() & 0xFFu) + (c.unicode() >> 8);
    return quint8(sum & 0xFFu);
}

// Two 256-entry tables per key, for single code units and the odd bytes at
// the ends of a run; runs themselves are reversed a register at a time.
ByteScrambler::ByteScrambler(const QString& key)
{
    const quint8 k = KeyChecksum(key);
    m_key = k;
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
    s.m_plain = true;
    return s;
}

// Decoding reverse(e ^ k) is reverse(e) ^ reverse(k): the same loop as
// encoding with another constant.
void ByteScrambler::encode(QStringView text, char* out) const
{
    const qsizetype n = 2 * text.size();
    if (m_plain)
        std::memcpy(out, text.utf16(), size_t(n));
    else
        reverseXor(reinterpret_cast<const quint8*>(text.utf16()), n, reinterpret_cast<quint8*>(out), m_key, m_encode);
}

void ByteScrambler::decode(const char* in, qsizetype units, char16_t* out) const
{
    const qsizetype n = 2 * units;
    if (m_plain)
        std::memcpy(out, in, size_t(n));
    else
        reverseXor(reinterpret_cast<const quint8*>(in), n, reinterpret_cast<quint8*>(out), m_decode[0], m_decode);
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
