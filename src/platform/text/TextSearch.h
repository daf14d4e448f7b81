#pragma once
// Finding a short text inside a long one. Qt looks for a text of two to five
// characters with a rolling hash, one character after the other; looking for
// its first character with the vectorised search of a single character and
// comparing the rest only there is many times faster on page code, where the
// first characters of the texts looked for ("<!--", "-->", "{,}") are rare.
#include <QStringView>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where part first begins in text at or after from; -1 when nowhere.
qsizetype FindText(QStringView text, QStringView part, qsizetype from = 0);

// Where the first unit that is a, b or c stands in text at or after from
// (name one twice for two); text.size() when nowhere. Eight units at a time:
// the site's texts are scanned this way for their few marker characters.
// Inline: it is asked of every value of a site, most of them short.
inline qsizetype FindAnyUnit(QStringView text, qsizetype from, char16_t a, char16_t b, char16_t c)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b)), vc = _mm_set1_epi16(short(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)), _mm_cmpeq_epi16(v, vc));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == a || p[i] == b || p[i] == c)
            return i;
    return n;
}
