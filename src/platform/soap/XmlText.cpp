#include "platform/soap/XmlText.h"

#include <QStringDecoder>

#include <cstring>

namespace Soap {

namespace {

// Walks one piece of text as escaping writes it: runs of characters that go
// out as they are to out.plain(), entities to out.entity(); characters XML
// cannot carry go nowhere. `attribute` also escapes what attribute reading
// changes.
template <typename Out>
void escapeInto(QStringView text, bool attribute, Out& out)
{
    const qsizetype n = text.size();
    qsizetype plain = 0;  // start of the run of characters copied as they are
    auto flush = [&](qsizetype end) {
        if (end > plain)
            out.plain(text.mid(plain, end - plain));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const char* entity = nullptr;
        bool drop = false;
        qsizetype width = 1;
        switch (c) {
        case u'&': entity = "&amp;"; break;
        case u'<': entity = "&lt;"; break;
        case u'>': entity = "&gt;"; break;
        case u'\r': entity = "&#13;"; break;
        case u'"': entity = attribute ? "&quot;" : nullptr; break;
        case u'\n': entity = attribute ? "&#10;" : nullptr; break;
        case u'\t': entity = attribute ? "&#9;" : nullptr; break;
        default:
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
                    width = 2;  // a pair: one character, kept
                else
                    drop = true;
            } else {
                drop = !isXmlChar(c);  // also a low surrogate without its high half
            }
        }
        if (!entity && !drop) {
            i += width - 1;
            continue;
        }
        flush(i);
        if (entity)
            out.entity(entity);
        plain = i + 1;
    }
    flush(n);
}

QByteArray escape(QStringView text, bool attribute)
{
    struct Writer {
        QByteArray bytes;
        // UTF-8 written in place: a run holds only characters that are kept,
        // surrogates in pairs, and a temporary array per run cost more than
        // the writing on a site's worth of short values.
        void plain(QStringView run)
        {
            const qsizetype at = bytes.size();
            bytes.resize(at + 3 * run.size());
            char* o = bytes.data() + at;
            const char16_t* c = run.utf16();
            const qsizetype n = run.size();
            for (qsizetype i = 0; i < n; ++i) {
                const char32_t u = c[i];
                if (u < 0x80) {
                    *o++ = char(u);
                } else if (u < 0x800) {
                    *o++ = char(0xC0 | (u >> 6));
                    *o++ = char(0x80 | (u & 0x3F));
                } else if (QChar::isHighSurrogate(u) && i + 1 < n) {
                    const char32_t v = QChar::surrogateToUcs4(char16_t(u), c[++i]);
                    *o++ = char(0xF0 | (v >> 18));
                    *o++ = char(0x80 | ((v >> 12) & 0x3F));
                    *o++ = char(0x80 | ((v >> 6) & 0x3F));
                    *o++ = char(0x80 | (v & 0x3F));
                } else {
                    *o++ = char(0xE0 | (u >> 12));
                    *o++ = char(0x80 | ((u >> 6) & 0x3F));
                    *o++ = char(0x80 | (u & 0x3F));
                }
            }
            bytes.resize(o - bytes.constData());
        }
        void entity(const char* e) { bytes += e; }
    } out;
    out.bytes.reserve(text.size() + text.size() / 8 + 16);
    escapeInto(text, attribute, out);
    return std::move(out.bytes);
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
    // A run holds only characters that are kept, surrogates in pairs.
    struct Counter {
        qsizetype bytes = 0;
        void plain(QStringView run)
        {
            for (const QChar c : run) {
                const char16_t u = c.unicode();
                bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;  // a pair: 4 in all
            }
        }
        void entity(const char* e) { bytes += qsizetype(std::strlen(e)); }
    } out;
    escapeInto(text, false, out);
    return out.bytes;
}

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
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Valid UTF-8 holds only paired surrogates: step over the pair.
        if (QChar::isHighSurrogate(c)) {
            ++i;
            continue;
        }
        if (!isXmlChar(c))
            return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace Soap
