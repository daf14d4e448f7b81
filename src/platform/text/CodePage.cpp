#include "platform/text/CodePage.h"

#include <iconv.h>

#include <array>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// Appends the converted bytes to `out`. With replaceInvalid, an invalid or
// truncated sequence in the input is skipped one unit (`unit` bytes) at a time
// and marked with `replacement`; without it the conversion stops there.
void convertInto(iconv_t cd, const char* data, size_t len, size_t unit, QByteArrayView replacement,
                 bool replaceInvalid, QByteArray& out)
{
    qsizetype used = out.size();
    out.resize(used + static_cast<qsizetype>(len * 2 + 16));
    char* in = const_cast<char*>(data);
    size_t inLeft = len;
    char* outPtr = out.data() + used;
    size_t outLeft = static_cast<size_t>(out.size() - used);
    auto grow = [&](qsizetype to) {
        used = outPtr - out.data();
        out.resize(to);
        outPtr = out.data() + used;
        outLeft = static_cast<size_t>(out.size() - used);
    };
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            grow(out.size() * 2);
            continue;
        }
        if (!replaceInvalid)
            break;
        const size_t skip = std::min(unit, inLeft);
        in += skip;
        inLeft -= skip;
        if (outLeft < static_cast<size_t>(replacement.size()) + 8)
            grow(out.size() * 2 + 16);
        memcpy(outPtr, replacement.data(), static_cast<size_t>(replacement.size()));
        outPtr += replacement.size();
        outLeft -= static_cast<size_t>(replacement.size());
    }
    // Flush any shift state.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.resize(outPtr - out.data());
}

QByteArray convert(const char* to, const char* from, const char* data, size_t len, bool replaceInvalid)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv_open failed: ") + from + " -> " + to);
    const bool toUtf16 = std::string_view(to) == "UTF-16LE";
    QByteArray out;
    convertInto(cd, data, len, std::string_view(from) == "UTF-16LE" ? 2 : 1,
                toUtf16 ? QByteArrayView("\xFD\xFF", 2) : QByteArrayView("?", 1), replaceInvalid, out);
    iconv_close(cd);
    return out;
}

// ANSI code of every UTF-16 code unit, built once: 0 marks "not in the code page".
struct AnsiTable {
    std::array<int16_t, 65536> code{};
    std::array<uint8_t, 65536> width{};
    AnsiTable()
    {
        iconv_t cd = iconv_open("GBK", "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv_open GBK failed");
        for (uint32_t u = 0; u < 65536; ++u) {
            if (u < 0x80) {
                code[u] = static_cast<int16_t>(u);
                width[u] = 1;
                continue;
            }
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;  // a lone surrogate half has no ANSI form
            char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
            char out[8];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1))
                continue;
            const auto n = op - out;
            if (n == 1) {
                code[u] = static_cast<int16_t>(static_cast<uint8_t>(out[0]));
                width[u] = 1;
            } else if (n == 2) {
                const uint16_t v = static_cast<uint16_t>((static_cast<uint8_t>(out[0]) << 8) | static_cast<uint8_t>(out[1]));
                code[u] = static_cast<int16_t>(v);
                width[u] = 2;
            }
        }
        iconv_close(cd);
        // Code page 936 has the euro sign as the single byte 0x80; not every
        // iconv's GBK table agrees, and the digests the service checks depend on it.
        code[0x20AC] = 0x80;
        width[0x20AC] = 1;
        fillPageBytes();
    }

    // The page bytes of every double-byte character, as GB18030 writes it.
    // Converted all at once: one iconv call instead of one per character.
    void fillPageBytes()
    {
        std::vector<char16_t> units;
        for (uint32_t u = 0x80; u < 65536; ++u)
            if (width[u] == 2)
                units.push_back(char16_t(u));
        iconv_t cd = iconv_open("GB18030", "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv_open GB18030 failed");
        QByteArray bytes;
        convertInto(cd, reinterpret_cast<const char*>(units.data()), units.size() * 2, 2, QByteArrayView("?", 1), true,
                    bytes);
        iconv_close(cd);
        // A character GB18030 writes in other than two bytes (or not at all)
        // keeps no entry and goes through the converter on its own.
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
        const qsizetype n = bytes.size();
        qsizetype at = 0;
        for (const char16_t u : units) {
            if (at >= n)
                break;
            qsizetype len = 1;
            if (b[at] >= 0x80)
                len = at + 1 < n && b[at + 1] >= 0x30 && b[at + 1] <= 0x39 ? 4 : 2;
            if (len == 2 && at + 1 < n)
                pageBytes[u] = uint16_t((b[at] << 8) | b[at + 1]);
            at += len;
        }
    }

    std::array<uint16_t, 65536> pageBytes{};  // lead * 256 + trail; 0: none
};

const AnsiTable& ansiTable()
{
    static const AnsiTable table;
    return table;
}

}  // namespace

namespace CodePage {

namespace {


// The converter for the few characters the table lacks, opened on first need:
// most pages never need it.
iconv_t pageConverter(void*& cd)
{
    if (!cd) {
        iconv_t opened = iconv_open("GB18030", "UTF-16LE");
        if (opened == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv_open failed: UTF-16LE -> GB18030");
        cd = opened;
    }
    return static_cast<iconv_t>(cd);
}

void closeConverter(void* cd)
{
    if (cd)
        iconv_close(static_cast<iconv_t>(cd));
}

bool isC1Control(QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; }

void appendReference(char32_t code, QByteArray& out)
{
    out += "&#x";
    out += QByteArray::number(uint(code), 16).toUpper();
    out += ';';
}

// Appends the page bytes of `text`, a surrogate pair cut at its end excepted
// (the caller keeps it): runs of GBK characters as their bytes, every other
// character as a numeric character reference, a lone surrogate half as "?",
// and the control characters U+0080 to U+009F as nothing: HTML reads their
// references as the windows-1252 characters of those codes ("&#x80;" is the
// euro sign), so no reference writes them, and they show nothing anyway.
void appendPageBytes(void*& cd, QStringView text, QByteArray& out)
{
    // ASCII and the double-byte characters of GBK go in as the code page's own
    // bytes: every reader of a gb2312 page maps those alike (GBK, GB18030 of
    // any year, the web's decoder, an engine's older tables). Some others it
    // maps differently or not at all: the private-use characters whose codes
    // GB18030 gave to new characters, the codes GBK left to private use, and
    // GB18030's four-byte codes, which an older engine cannot read.
    // Pages are mostly ASCII with runs of Chinese: both are copied from the
    // table here, and only what the table lacks reaches the converter.
    const AnsiTable& table = ansiTable();
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    // At most two bytes per unit for what is copied; a reference grows it on its own.
    const qsizetype start = out.size();
    out.resize(start + 2 * n + 16);
    char* dst = out.data() + start;
    const auto used = [&] { return qsizetype(dst - out.data()); };
    // Appends through QByteArray, then points dst past the new end.
    const auto viaArray = [&](auto append) {
        out.resize(used());
        append();
        const qsizetype at = out.size();
        out.resize(at + 2 * n + 16);
        dst = out.data() + at;
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t u = c[i];
        if (u < 0x80) {
            *dst++ = char(u);
            ++i;
            continue;
        }
        if (const uint16_t pair = table.pageBytes[u]) {
            *dst++ = char(pair >> 8);
            *dst++ = char(pair & 0xFF);
            ++i;
            continue;
        }
        if (table.width[u] == 2) {
            viaArray([&] {
                convertInto(pageConverter(cd), reinterpret_cast<const char*>(c + i), 2, 2, QByteArrayView("?", 1), true, out);
            });
            ++i;
            continue;
        }
        const QChar q(u);
        if (q.isHighSurrogate() && i + 1 < n && QChar::isLowSurrogate(c[i + 1])) {
            viaArray([&] { appendReference(QChar::surrogateToUcs4(u, c[i + 1]), out); });
            i += 2;
        } else {
            if (q.isSurrogate())
                *dst++ = '?';
            else if (!isC1Control(q))
                viaArray([&] { appendReference(u, out); });
            ++i;
        }
    }
    out.resize(used());
}

}  // namespace

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    void* cd = nullptr;
    QByteArray out;
    try {
        appendPageBytes(cd, text, out);
    } catch (...) {
        closeConverter(cd);
        throw;
    }
    closeConverter(cd);
    return out;
}

Encoder::Encoder() : m_cd(nullptr) {}

Encoder::~Encoder() { closeConverter(m_cd); }

QByteArrayView Encoder::encode(QStringView part)
{
    m_buffer.resize(0);
    // With an empty part a high surrogate held over keeps waiting.
    if (m_pending && !part.isEmpty()) {
        if (part.front().isLowSurrogate()) {
            appendReference(QChar::surrogateToUcs4(m_pending, part.front().unicode()), m_buffer);
            part = part.sliced(1);
        } else {
            m_buffer += '?';
        }
        m_pending = 0;
    }
    if (!part.isEmpty() && part.back().isHighSurrogate()) {
        m_pending = part.back().unicode();
        part.chop(1);
    }
    appendPageBytes(m_cd, part, m_buffer);
    return m_buffer;
}

QByteArrayView Encoder::finish()
{
    m_buffer.resize(0);
    if (m_pending) {
        m_pending = 0;
        m_buffer += '?';
    }
    return m_buffer;
}

QByteArray queryBytes(const QString& text)
{
    if (text.isEmpty())
        return {};
    // ASCII is itself in GB18030: most values (addresses, numbers) need no converter.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    return convert("GB18030", "UTF-16LE", reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2, true);
}

QString decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const QByteArray u16 = convert("UTF-16LE", "GB18030", bytes.constData(), static_cast<size_t>(bytes.size()), true);
    return QString(reinterpret_cast<const QChar*>(u16.constData()), u16.size() / 2);
}

qsizetype ansiByteLength(const QString& text)
{
    qsizetype n = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            ++n;
            continue;
        }
        n += ansiTable().width[c.unicode()] == 2 ? 2 : 1;
    }
    return n;
}

int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    const auto& t = ansiTable();
    return t.width[u] ? t.code[u] : 63;
}

const int16_t* ansiCodes()
{
    static const std::array<int16_t, 65536> codes = [] {
        std::array<int16_t, 65536> a{};
        for (uint32_t u = 0; u < 65536; ++u)
            a[u] = static_cast<int16_t>(ansiCode(QChar(static_cast<char16_t>(u))));
        return a;
    }();
    return codes.data();
}

bool isDoubleByte(QChar c)
{
    return c.unicode() >= 0x80 && ansiTable().width[c.unicode()] == 2;
}

}  // namespace CodePage
