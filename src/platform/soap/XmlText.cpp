#include "platform/soap/XmlText.h"

#include <QStringDecoder>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Soap {

namespace {

// What escaping does with a character below 0x80: 0 copies it, 1 leaves it
// out (a control XML cannot carry), 2 writes an entity. Attribute values also
// escape what attribute reading changes.
constexpr unsigned char kAsciiKind(char16_t c, bool attribute)
{
    if (c == u'&' || c == u'<' || c == u'>' || c == u'\r')
        return 2;
    if (c == u'"' || c == u'\n' || c == u'\t')
        return attribute ? 2 : 0;
    return c < 0x20 ? 1 : 0;
}

template <bool attribute>
struct AsciiKinds {
    unsigned char kind[0x80];
    constexpr AsciiKinds() : kind{}
    {
        for (char16_t c = 0; c < 0x80; ++c)
            kind[c] = kAsciiKind(c, attribute);
    }
};

template <bool attribute>
inline constexpr AsciiKinds<attribute> kKinds{};

constexpr const char* entityOf(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\r': return "&#13;";
    case u'"': return "&quot;";
    case u'\n': return "&#10;";
    default: return "&#9;";
    }
}

// The most bytes one UTF-16 unit becomes: "&quot;".
constexpr qsizetype kMaxBytesPerUnit = 6;

// The one walk of escaping: each character of c[0, n) as element content (or
// an attribute value) in UTF-8, written from `o` when `Write`, and the number
// of bytes it takes. Kept characters are UTF-8 as they are, the few XML gives
// a meaning to become entities, and what XML cannot carry (controls, U+FFFE,
// U+FFFF, unpaired surrogates) is left out. A high surrogate at c[n - 1] is
// taken as unpaired: callers never cut a text between the halves of a pair.
#if defined(__SSE2__)
// How many of the eight units at c, from the first, go out as they are, one
// byte each (printable ASCII other than what escaping writes as an entity).
// When `Write`, all eight are written from `o` as bytes: those past the count
// are written over by what follows, and the caller has room for them.
template <bool attribute, bool Write>
inline int plainUnits(const char16_t* c, char* o)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    // 0x20 <= u < 0x80: u - 0x20, taken unsigned, is at most 0x5F.
    const __m128i over = _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(0x5F));
    __m128i plain = _mm_cmpeq_epi16(over, _mm_setzero_si128());
    plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')), plain);
    plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')), plain);
    plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('>')), plain);
    if constexpr (attribute)
        plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), plain);
    const unsigned mask = unsigned(_mm_movemask_epi8(plain));
    if constexpr (Write)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
    return mask == 0xFFFF ? 8 : __builtin_ctz(~mask) / 2;
}
#endif

template <bool attribute, bool Write>
qsizetype escapeUnits(const char16_t* c, qsizetype n, char* o)
{
    qsizetype bytes = 0;
    const auto put = [&](char b) {
        if constexpr (Write)
            o[bytes] = b;
        ++bytes;
    };
    // The character at i, and i past it.
    const auto step = [&](qsizetype& i) {
        const char16_t u = c[i++];
        if (u < 0x80) {
            const unsigned char kind = kKinds<attribute>.kind[u];
            if (kind == 0) {
                put(char(u));
            } else if (kind == 2) {
                for (const char* e = entityOf(u); *e; ++e)
                    put(*e);
            }
        } else if (u < 0x800) {
            put(char(0xC0 | (u >> 6)));
            put(char(0x80 | (u & 0x3F)));
        } else if (u < 0xD800 || (u >= 0xE000 && u <= 0xFFFD)) {
            put(char(0xE0 | (u >> 12)));
            put(char(0x80 | ((u >> 6) & 0x3F)));
            put(char(0x80 | (u & 0x3F)));
        } else if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(c[i])) {
            const char32_t v = QChar::surrogateToUcs4(u, c[i++]);
            put(char(0xF0 | (v >> 18)));
            put(char(0x80 | ((v >> 12) & 0x3F)));
            put(char(0x80 | ((v >> 6) & 0x3F)));
            put(char(0x80 | (v & 0x3F)));
        }
        // Anything else (a surrogate without its other half, U+FFFE, U+FFFF) is left out.
    };
    for (qsizetype i = 0; i < n;) {
#if defined(__SSE2__)
        // Plain ASCII eight units at a time, up to the first that is not.
        if (i + 8 <= n) {
            const int plain = plainUnits<attribute, Write>(c + i, Write ? o + bytes : nullptr);
            i += plain;
            bytes += plain;
            if (plain == 8)
                continue;
        }
#endif
        // That one, and the rest of a run beyond ASCII (such as Chinese text).
        do
            step(i);
        while (i < n && c[i] >= 0x80);
    }
    return bytes;
}

// Appends the escaped text to `out`, a block at a time, so that room is made
// for the worst case of one block and never of the whole text.
template <bool attribute>
void appendEscaped(QStringView text, QByteArray& out)
{
    constexpr qsizetype kBlock = 4096;
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    qsizetype at = out.size();
    out.reserve(at + n + n / 8 + std::min(n, kBlock) * kMaxBytesPerUnit);
    for (qsizetype from = 0; from < n;) {
        qsizetype to = std::min(n, from + kBlock);
        while (to < n && QChar::isHighSurrogate(c[to - 1]))
            ++to;  // a pair stays in one block
        out.resize(at + (to - from) * kMaxBytesPerUnit);
        at += escapeUnits<attribute, true>(c + from, to - from, out.data() + at);
        out.resize(at);
        from = to;
    }
}

QByteArray escape(QStringView text, bool attribute)
{
    QByteArray out;
    if (attribute)
        appendEscaped<true>(text, out);
    else
        appendEscaped<false>(text, out);
    return out;
}

}  // namespace

bool isNameStartChar(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

namespace {

void appendUtf8(char32_t c, QByteArray& out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Reads the reference between "&" and ";" (both left out); false when it is not one XML knows.
bool appendReference(std::string_view ref, QByteArray& out)
{
    char32_t c = 0;
    if (!referenceChar(ref, c))
        return false;
    appendUtf8(c, out);
    return true;
}

}  // namespace

namespace {

// The length of the XML character at i (2 for a surrogate pair), or 0 when
// the character there is none XML can carry.
qsizetype xmlCharWidth(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()) ? 2 : 0;
    return isXmlChar(c) ? 1 : 0;  // a low surrogate without its high half is no character
}

}  // namespace

bool isXmlFitText(QStringView text)
{
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
#if defined(__SSE2__)
        // Eight at a time while all are printable and below the surrogates:
        // u - 0x20, taken unsigned, below 0xD7E0.
        if (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            const __m128i over =
                _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(short(0xD7E0 - 1)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xFFFF) {
                i += 8;
                continue;
            }
        }
#endif
        // Most text is printable and below the surrogates: one compare each.
        if (c[i] >= 0x20 && c[i] < 0xD800) {
            ++i;
            continue;
        }
        const qsizetype width = xmlCharWidth(text, i);
        if (width == 0)
            return false;
        i += width;
    }
    return true;
}

QString xmlFitText(const QString& text, QStringView lineBreak)
{
    if (isXmlFitText(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = xmlCharWidth(text, i);
        if (width > 0) {
            out.append(QStringView(text).mid(i, width));
            i += width;
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c == 0x0B || c == 0x0C)
            out.append(lineBreak);
        ++i;
    }
    return out;
}

QByteArray escapeText(QStringView text) { return escape(text, false); }

qsizetype escapedTextBytes(QStringView text)
{
    return escapeUnits<false, false>(text.utf16(), text.size(), nullptr);
}

void appendEscapedText(QStringView text, QByteArray& out) { appendEscaped<false>(text, out); }

QByteArray escapeAttribute(QStringView text) { return escape(text, true); }

bool isXmlName(QStringView name)
{
    if (name.isEmpty())
        return false;
    bool first = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(name[i].unicode(), name[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c))
            return false;
        if (first ? !isNameStartChar(c) : !isNameChar(c))
            return false;
        first = false;
    }
    return true;
}

bool referenceChar(std::string_view ref, char32_t& c)
{
    if (ref == "amp")
        c = '&';
    else if (ref == "lt")
        c = '<';
    else if (ref == "gt")
        c = '>';
    else if (ref == "quot")
        c = '"';
    else if (ref == "apos")
        c = '\'';
    else if (ref.size() >= 2 && ref[0] == '#') {
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty())
            return false;
        c = 0;
        for (const char d : digits) {
            int v;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                return false;
            c = c * (hex ? 16 : 10) + char32_t(v);
            if (c > 0x10FFFF)  // leading zeros may be many, the value no larger than the last character
                return false;
        }
        if (!isXmlChar(c))
            return false;
    } else {
        return false;
    }
    return true;
}

bool appendDecoded(std::string_view raw, QByteArray& out)
{
    for (;;) {
        const size_t amp = raw.find('&');
        if (amp == std::string_view::npos) {
            out.append(raw.data(), qsizetype(raw.size()));
            return true;
        }
        out.append(raw.data(), qsizetype(amp));
        const size_t semi = raw.find(';', amp + 1);
        if (semi == std::string_view::npos || !appendReference(raw.substr(amp + 1, semi - amp - 1), out))
            return false;
        raw.remove_prefix(semi + 1);
    }
}

namespace {

// QString::fromUtf8 and a plain decoder take a leading U+FEFF for a byte
// order mark and drop it.
QStringDecoder keepingInitialFeff()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

}  // namespace

QString textFromUtf8(QByteArrayView utf8)
{
    QStringDecoder decode = keepingInitialFeff();
    return decode(utf8);
}

bool xmlTextFromUtf8(const QByteArray& utf8, QString& out)
{
    QStringDecoder decode = keepingInitialFeff();
    QString text = decode(utf8);
    if (decode.hasError())
        return false;
    // Valid UTF-8 holds only paired surrogates: what is left to see is a
    // character XML cannot carry.
    if (!isXmlFitText(text))
        return false;
    out = std::move(text);
    return true;
}

}  // namespace Soap
