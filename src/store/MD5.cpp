#include "store/MD5.h"

#include <cstdint>
#include <cstring>

#include "platform/text/CodePage.h"

// The message is not the text's bytes in any code page: every character takes
// one byte place, and its ANSI code, a signed 16-bit number widened with its
// sign, is OR-ed into its 32-bit word at that place. A double-byte character
// therefore spills its lead byte and its sign bits over the following places of
// the same word. For ASCII text this is plain MD5 of the bytes.

namespace {

constexpr uint32_t rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// Each step adds the message word, the constant and any part of the round
// function that does not depend on b before b is known, so that the chain from
// one step to the next is only b's part of the function, one addition, the
// rotation and the addition of b. Compilers otherwise reassociate the sum and
// add the constant after the function, one more addition on the chain of all
// 64 steps; `settle` keeps the early sum as it is written.
#if defined(__GNUC__) || defined(__clang__)
inline void settle(uint32_t& v) { asm("" : "+r"(v)); }
#else
inline void settle(uint32_t&) {}
#endif

// F: d ^ (b & (c ^ d)); c ^ d is ready before b.
#define MD5_F(a, b, c, d, x, t, s) \
    a += (x) + (t);                \
    settle(a);                     \
    a += d ^ (b & (c ^ d));        \
    a = rotl(a, s) + b
// G: (b & d) | (c & ~d), whose two halves share no bit, so they are added
// apart and c & ~d goes in before b is known.
#define MD5_G(a, b, c, d, x, t, s) \
    a += (x) + (t) + (c & ~d);     \
    settle(a);                     \
    a += b & d;                    \
    a = rotl(a, s) + b
// H: b ^ (c ^ d).
#define MD5_H(a, b, c, d, x, t, s) \
    a += (x) + (t);                \
    settle(a);                     \
    a += b ^ (c ^ d);              \
    a = rotl(a, s) + b
// I: c ^ (b | ~d).
#define MD5_I(a, b, c, d, x, t, s) \
    a += (x) + (t);                \
    settle(a);                     \
    a += c ^ (b | ~d);             \
    a = rotl(a, s) + b

// The code of one character, sign-extended to the full word.
inline uint32_t code(const int16_t* codes, char16_t u) { return uint32_t(int32_t(codes[u])); }

// One message word from four characters through the code table. Each
// character's code is OR-ed in at its byte place, so a double-byte code's
// lead byte and sign spill over the places after it in the same word and no
// further.
inline uint32_t codedWord(const char16_t* p, const int16_t* codes)
{
    return code(codes, p[0]) | code(codes, p[1]) << 8 | code(codes, p[2]) << 16 | code(codes, p[3]) << 24;
}

// The chain of steps leaves most of the processor idle, so the table lookups
// of the next block (`next`, into `out`), when it has any, are made in
// between, one word every four steps; `next` null: none.
void compress(uint32_t st[4], const uint32_t* __restrict x, const char16_t* __restrict next,
              const int16_t* __restrict codes, uint32_t* __restrict out)
{
    uint32_t a = st[0], b = st[1], c = st[2], d = st[3];
#define PACK(i)                                   \
    if (next)                                     \
    out[i] = codedWord(next + 4 * (i), codes)

    MD5_F(a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_F(d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_F(c, d, a, b, x[2], 0x242070db, 17);
    MD5_F(b, c, d, a, x[3], 0xc1bdceee, 22);
    PACK(0);
    MD5_F(a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_F(d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_F(c, d, a, b, x[6], 0xa8304613, 17);
    MD5_F(b, c, d, a, x[7], 0xfd469501, 22);
    PACK(1);
    MD5_F(a, b, c, d, x[8], 0x698098d8, 7);
    MD5_F(d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_F(c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_F(b, c, d, a, x[11], 0x895cd7be, 22);
    PACK(2);
    MD5_F(a, b, c, d, x[12], 0x6b901122, 7);
    MD5_F(d, a, b, c, x[13], 0xfd987193, 12);
    MD5_F(c, d, a, b, x[14], 0xa679438e, 17);
    MD5_F(b, c, d, a, x[15], 0x49b40821, 22);
    PACK(3);

    MD5_G(a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_G(d, a, b, c, x[6], 0xc040b340, 9);
    MD5_G(c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_G(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    PACK(4);
    MD5_G(a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_G(d, a, b, c, x[10], 0x02441453, 9);
    MD5_G(c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_G(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    PACK(5);
    MD5_G(a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_G(d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_G(c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_G(b, c, d, a, x[8], 0x455a14ed, 20);
    PACK(6);
    MD5_G(a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_G(d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_G(c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_G(b, c, d, a, x[12], 0x8d2a4c8a, 20);
    PACK(7);

    MD5_H(a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_H(d, a, b, c, x[8], 0x8771f681, 11);
    MD5_H(c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_H(b, c, d, a, x[14], 0xfde5380c, 23);
    PACK(8);
    MD5_H(a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_H(d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_H(c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_H(b, c, d, a, x[10], 0xbebfbc70, 23);
    PACK(9);
    MD5_H(a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_H(d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_H(c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_H(b, c, d, a, x[6], 0x04881d05, 23);
    PACK(10);
    MD5_H(a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_H(d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_H(c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_H(b, c, d, a, x[2], 0xc4ac5665, 23);
    PACK(11);

    MD5_I(a, b, c, d, x[0], 0xf4292244, 6);
    MD5_I(d, a, b, c, x[7], 0x432aff97, 10);
    MD5_I(c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_I(b, c, d, a, x[5], 0xfc93a039, 21);
    PACK(12);
    MD5_I(a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_I(d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_I(c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_I(b, c, d, a, x[1], 0x85845dd1, 21);
    PACK(13);
    MD5_I(a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_I(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_I(c, d, a, b, x[6], 0xa3014314, 15);
    MD5_I(b, c, d, a, x[13], 0x4e0811a1, 21);
    PACK(14);
    MD5_I(a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_I(d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_I(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_I(b, c, d, a, x[9], 0xeb86d391, 21);
    PACK(15);

    st[0] += a;
    st[1] += b;
    st[2] += c;
    st[3] += d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I
#undef PACK

// Whether the 64 characters at `p` are all plain ASCII, the common case, whose
// codes are the units themselves: such a block skips the table.
inline bool plainAscii(const char16_t* p)
{
    char16_t any = 0;
    for (int i = 0; i < 64; ++i)
        any |= p[i];
    return any < 0x80;
}

// The 16 words of a block of plain ASCII.
inline void packAscii(const char16_t* p, uint32_t w[16])
{
    for (int i = 0; i < 16; ++i, p += 4)
        w[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The same for the n < 64 characters of the last block, into zeroed words.
void packTail(const char16_t* p, qsizetype n, const int16_t* codes, uint32_t* w)
{
    for (qsizetype i = 0; i < n; ++i)
        w[i >> 2] |= code(codes, p[i]) << (8 * (i & 3));
}

}  // namespace

QString MD5(const QString& text, int length)
{
    uint32_t st[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    const qsizetype full = n / 64;

    // Fetched once: the per-character call would cost more than the hashing.
    const int16_t* codes = CodePage::ansiCodes();
    // Two blocks' words: the one being compressed and the next.
    uint32_t blocks[2][16];
    if (full > 0) {
        if (plainAscii(p))
            packAscii(p, blocks[0]);
        else
            for (int i = 0; i < 16; ++i)
                blocks[0][i] = codedWord(p + 4 * i, codes);
    }
    for (qsizetype b = 0; b < full; ++b, p += 64) {
        const uint32_t* words = blocks[b & 1];
        uint32_t* next = blocks[(b + 1) & 1];
        const char16_t* after = p + 64;
        const bool coded = b + 1 < full && !plainAscii(after);
        if (b + 1 < full && !coded)
            packAscii(after, next);
        compress(st, words, coded ? after : nullptr, codes, next);
    }

    // The tail: the remaining characters, the 0x80 end byte and the length in
    // bits, in one block or, when they do not fit, two.
    uint32_t w[32];
    const qsizetype rest = n - full * 64;
    std::memset(w, 0, sizeof w);
    packTail(p, rest, codes, w);
    w[rest >> 2] |= 0x80u << (8 * (rest & 3));
    const int words = rest >= 56 ? 32 : 16;
    const uint64_t bits = uint64_t(n) * 8;
    w[words - 2] = uint32_t(bits);
    w[words - 1] = uint32_t(bits >> 32);
    compress(st, w, nullptr, codes, nullptr);
    if (words == 32)
        compress(st, w + 16, nullptr, codes, nullptr);

    static const char hex[] = "0123456789abcdef";
    char out[32];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            const uint8_t byte = uint8_t(st[i] >> (8 * k));
            out[8 * i + 2 * k] = hex[byte >> 4];
            out[8 * i + 2 * k + 1] = hex[byte & 15];
        }
    if (length == 32)
        return QString::fromLatin1(out, 32);
    return QString::fromLatin1(out + 8, 16);
}
