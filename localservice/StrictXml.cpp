/*
 * Reads XML strictly in one forward pass and decodes the texts of the elements a caller picks, in
 * place in the caller's buffer. toUtf8 has to run first, since read takes UTF-8 only; read then
 * runs a Reader over the bytes. The start callback picks an element, and the kept callback gets
 * the span of its decoded text when it closes. Writing stays behind reading, so kept text does not
 * overrun what is still to be read. After a read the buffer is partly written over, and only the
 * spans in it have a meaning.
 */
#include "localservice/StrictXml.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>
#include <optional>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/soap/XmlText.h"

namespace localservice {

namespace {

const std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";
const std::string_view kXmlnsNs = "http://www.w3.org/2000/xmlns/";
const char kNoDeclarations[] = "a SOAP message carries no document type and no processing instruction";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The code point at p (valid UTF-8, checked beforehand) and its length.
char32_t codePoint(const unsigned char* p, int& len)
{
    if (p[0] < 0x80) {
        len = 1;
        return p[0];
    }
    if (p[0] < 0xE0) {
        len = 2;
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    }
    if (p[0] < 0xF0) {
        len = 3;
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    len = 4;
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

// Returns the number of bytes written, one to four, for which `out` must have room. U+00E9 takes
// two: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
int writeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The offset of the first byte that is not valid UTF-8 or not a character
// XML can carry, or -1.
qsizetype firstBadCharacter(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
                return i;
            ++i;
            continue;
        }
        int len;
        char32_t min;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII, and bytes
        // from F5 on because they would lead past U+10FFFF. Continuation bytes standing alone end
        // in the last branch as well.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            min = 0x10000;
        } else {
            return i;
        }
        // Comes before the continuation bytes are looked at, so a sequence cut off by the end of
        // the document is not read past it.
        if (n - i < len)
            return i;
        for (int k = 1; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        int got;
        const char32_t c = codePoint(p + i, got);
        // `min` catches overlong forms the lead byte lets through: E0 80 AF has the right shape
        // but decodes to U+002F, below 0x800. ED A0 80 decodes to the surrogate D800 and is
        // refused too.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !Soap::isXmlChar(c))
            return i;
        i += len;
    }
    return -1;
}

// Serves one document and one run. Open elements are kept as a stack in m_levels, their names in
// m_names and their namespace declarations in m_declared and m_ns. The callbacks are held by
// reference and the bytes by pointer, so both must outlive the reader, and the document must not
// be resized meanwhile.
class Reader {
public:
    Reader(QByteArray& doc, const StrictXml::StartFn& start, const StrictXml::KeptFn& kept)
        : m_p(doc.data()), m_n(doc.size()), m_start(start), m_kept(kept)
    {
        // The default prefix starts bound to no namespace, so looking up an unprefixed element
        // name finds a binding even when no xmlns was declared. The xml prefix is bound without a
        // declaration, as the namespace rules have it.
        m_ns[""].push_back("");
        m_ns["xml"].push_back(std::string(kXmlNs));
    }

    bool run()
    {
        // The whole document is checked before anything else, because codePoint reads the bytes of
        // a sequence without testing for bounds or shape.
        const qsizetype bad = firstBadCharacter(reinterpret_cast<const unsigned char*>(m_p), m_n);
        if (bad >= 0)
            return fail("a byte that is not UTF-8 or a character XML cannot carry", bad);
        if (m_n >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_r = 3;
        // Only a declaration at the very start is taken. White space must follow the five
        // characters: "<?xml-stylesheet" falls through to the loop and is refused there as a
        // processing instruction, as is a declaration that comes after a blank.
        if (startsWith("<?xml") && m_r + 5 < m_n && isSpace(m_p[m_r + 5]) && !declaration())
            return false;
        bool rootSeen = false;
        while (m_r < m_n) {
            const char c = m_p[m_r];
            if (isSpace(c)) {
                ++m_r;
                continue;
            }
            if (c != '<')
                return fail("text outside the document element", m_r);
            if (startsWith("<!--")) {
                if (!comment())
                    return false;
            } else if (startsWith("<?") || (!rootSeen && startsWith("<!DOCTYPE"))) {
                return fail(kNoDeclarations, m_r);
            } else if (rootSeen) {
                return fail("content after the document element", m_r);
            } else {
                rootSeen = true;
                // Reads the document element to its end tag, so what the loop sees afterwards may
                // only be white space and comments.
                if (!element())
                    return false;
            }
        }
        if (!rootSeen)
            return fail("no document element", m_r);
        return true;
    }

    QString reason() const
    {
        // Lines counted before the kept texts were written over them, and the rest now.
        qsizetype line = m_lines + 1;
        qsizetype lineStart = m_lineStart;
        for (qsizetype i = m_counted; i < m_errorAt && i < m_n; ++i)
            if (m_p[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return QStringLiteral("line %1, column %2: %3").arg(line).arg(m_errorAt - lineStart + 1).arg(QString::fromLatin1(m_error));
    }

private:
    // What endElement needs to undo one element: how far to cut m_names, and how many declarations
    // to take back.
    struct Level {
        quint32 nameEnd;   // the end of its name in m_names
        quint32 declared;  // m_declared's size before its own declarations
    };

    // Returns false so that callers can return the failure in one statement. Only the pointer to
    // the text is stored, so `what` must live as long as the reader; a literal does.
    bool fail(const char* what, qsizetype at)
    {
        m_error = what;
        m_errorAt = at;
        return false;
    }

    bool startsWith(std::string_view s) const
    {
        return m_n - m_r >= qsizetype(s.size()) && std::memcmp(m_p + m_r, s.data(), s.size()) == 0;
    }

    void skipSpace()
    {
        while (m_r < m_n && isSpace(m_p[m_r]))
            ++m_r;
    }

    // Counts the line feeds before `upTo`, which may be written over afterwards.
    void countLines(qsizetype upTo)
    {
        // m_counted only moves forward, so a call for a place already passed does nothing. Lone
        // carriage returns are not counted as lines.
        while (m_counted < upTo) {
            const void* nl = std::memchr(m_p + m_counted, '\n', size_t(upTo - m_counted));
            if (!nl) {
                m_counted = upTo;
                break;
            }
            ++m_lines;
            m_counted = static_cast<const char*>(nl) - m_p + 1;
            m_lineStart = m_counted;
        }
    }

    // The length of the XML name at `at` (colons included), 0 when none stands there.
    qsizetype nameAt(qsizetype at) const
    {
        qsizetype i = at;
        while (i < m_n) {
            int len;
            const char32_t c = codePoint(reinterpret_cast<const unsigned char*>(m_p + i), len);
            // Colons pass at any place here, the first included; splitName decides whether they
            // are allowed. The length is in bytes, so a name with two-byte letters is longer than
            // its count of characters.
            const bool ok = c == ':' || (i == at ? Soap::isNameStartChar(c) : Soap::isNameChar(c));
            if (!ok)
                break;
            i += len;
        }
        return i - at;
    }

    // Splits a qualified name; false when it has more than one colon or an empty part.
    bool splitName(std::string_view name, std::string_view& prefix, std::string_view& local, qsizetype at)
    {
        const size_t colon = name.find(':');
        if (colon == std::string_view::npos) {
            prefix = {};
            local = name;
            return true;
        }
        prefix = name.substr(0, colon);
        local = name.substr(colon + 1);
        if (prefix.empty() || local.empty() || local.find(':') != std::string_view::npos)
            return fail("a name with an empty part or more than one colon", at);
        int len;
        // nameAt saw this character in the middle of a name, where more is allowed than at its
        // start: "a:1b" passes there and is refused here.
        if (!Soap::isNameStartChar(codePoint(reinterpret_cast<const unsigned char*>(local.data()), len)))
            return fail("a name whose part after the colon does not begin as a name", at);
        return true;
    }

    // What follows a name in a tag or the declaration: white space, "=",
    // white space and a value in quotes, whose bounds it gives; m_r then
    // stands after the closing quote.
    bool assignment(qsizetype at, const char* what, qsizetype& from, qsizetype& to)
    {
        skipSpace();
        if (m_r >= m_n || m_p[m_r] != '=')
            return fail(what, at);
        ++m_r;
        skipSpace();
        if (m_r >= m_n || (m_p[m_r] != '"' && m_p[m_r] != '\''))
            return fail(what, at);
        // The value ends at the next quote of the same kind, so the other kind may stand inside
        // it. What the value holds is left to the caller to check.
        const char quote = m_p[m_r++];
        const char* end = static_cast<const char*>(std::memchr(m_p + m_r, quote, size_t(m_n - m_r)));
        if (!end)
            return fail(what, at);
        from = m_r;
        to = end - m_p;
        m_r = to + 1;
        return true;
    }

    bool declaration()
    {
        // <?xml version="1.x" (encoding="...")? (standalone="yes"|"no")? ?>
        const qsizetype at = m_r;
        m_r += 5;
        const std::string_view names[] = {"version", "encoding", "standalone"};
        // `next` is the first of the three names that may still come. After the version it is 1,
        // so the encoding may be skipped for standalone, which makes it 3; a name that repeats or
        // comes out of order is then not found and `which` ends at 3.
        int next = 0;
        for (;;) {
            const qsizetype before = m_r;
            skipSpace();
            if (startsWith("?>")) {
                m_r += 2;
                return next > 0 || fail("a declaration without a version", at);
            }
            // No white space was skipped, so the name would touch what stands before it, as in
            // version="1.0"encoding="UTF-8".
            if (m_r == before)
                return fail("a malformed declaration", m_r);
            const qsizetype len = nameAt(m_r);
            const std::string_view name(m_p + m_r, size_t(len));
            int which = next;
            while (which < 3 && name != names[which])
                ++which;
            if (which == 3 || (next == 0 && which != 0))
                return fail("a malformed declaration", m_r);
            next = which;
            m_r += len;
            qsizetype from, to;
            if (!assignment(m_r, "a malformed declaration", from, to))
                return false;
            const std::string_view value(m_p + from, size_t(to - from));
            bool ok = !value.empty();
            if (next == 0) {
                // "1." and at least one digit: 1.0 and 1.1 pass, 2.0 and "1." do not.
                ok = value.size() >= 3 && value.substr(0, 2) == "1.";
                for (size_t i = 2; ok && i < value.size(); ++i)
                    ok = value[i] >= '0' && value[i] <= '9';
            } else if (next == 1) {
                for (size_t i = 0; ok && i < value.size(); ++i) {
                    const char c = value[i];
                    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                    // Only the form of the name is checked. After toUtf8 the document is in UTF-8
                    // but its declaration may still name the encoding it came in, so comparing the
                    // two here would refuse converted requests.
                    ok = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'));
                }
            } else {
                ok = value == "yes" || value == "no";
            }
            if (!ok)
                return fail("a malformed declaration", from);
            ++next;
        }
    }

    bool comment()
    {
        const qsizetype at = m_r;
        m_r += 4;
        for (;;) {
            // Two dashes may only stand in a comment as part of its end, so a comment ending in
            // "--->" is refused: the third character is a dash and not ">". The search begins
            // after the four opening characters, whose dashes therefore cannot help to close it.
            const char* dash = static_cast<const char*>(std::memchr(m_p + m_r, '-', size_t(m_n - m_r)));
            if (!dash || dash + 1 >= m_p + m_n)
                return fail("a comment left open", at);
            m_r = dash - m_p;
            if (m_p[m_r + 1] != '-') {
                ++m_r;
                continue;
            }
            if (m_r + 2 >= m_n || m_p[m_r + 2] != '>')
                return fail("\"--\" inside a comment", m_r);
            m_r += 3;
            return true;
        }
    }

    // The value of a reference at m_r ("&...;"), m_r moved past it. A
    // character reference may carry any number of leading zeros, so it is
    // read as far as its digits go rather than to a length.
    bool reference(char32_t& c)
    {
        const qsizetype at = m_r;
        qsizetype end = m_r + 1;
        const auto within = [&](auto test) {
            while (end < m_n && test(m_p[end]))
                ++end;
        };
        if (end < m_n && m_p[end] == '#') {
            ++end;
            if (end < m_n && m_p[end] == 'x')
                ++end;
            // Hexadecimal digits are taken after "#" alone too; whether they suit the base and
            // name a character is left to Soap::referenceChar. An upper-case X is no digit, so it
            // ends the run and the reference fails for want of a semicolon.
            within([](char d) { return (d >= '0' && d <= '9') || (d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F'); });
        } else {
            within([](char l) { return (l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z'); });
        }
        if (end >= m_n || m_p[end] != ';' ||
            !Soap::referenceChar(std::string_view(m_p + at + 1, size_t(end - at - 1)), c))
            return fail("a reference that stands for no character XML knows", at);
        m_r = end + 1;
        return true;
    }

    // Writes raw text [from, to) at m_w with line ends made line feeds.
    void keepRaw(qsizetype from, qsizetype to)
    {
        // Line feeds have to be counted first, as the moves below may write over them and reason()
        // could no longer find them.
        countLines(to);
        while (from < to) {
            const char* cr = static_cast<const char*>(std::memchr(m_p + from, '\r', size_t(to - from)));
            const qsizetype end = cr ? cr - m_p : to;
            // The target lies at or before the source and the two may overlap, hence memmove. The
            // six bytes of "a\r\nb\rc" become the five of "a\nb\nc": each carriage return is
            // written as a line feed, and a line feed right after it is skipped.
            std::memmove(m_p + m_w, m_p + from, size_t(end - from));
            m_w += end - from;
            if (!cr)
                break;
            m_p[m_w++] = '\n';
            from = end + 1;
            if (from < to && m_p[from] == '\n')
                ++from;
        }
    }

    // Character data up to the next "<" or "&".
    bool text()
    {
        const qsizetype from = m_r;
        while (m_r < m_n && m_p[m_r] != '<' && m_p[m_r] != '&')
            ++m_r;
        // Looked for in the raw bytes and before keepRaw, which may shift them. Since the run ends
        // at "&", "]]&gt;" is allowed.
        for (qsizetype i = from + 2; i < m_r; ++i)
            if (m_p[i] == '>' && m_p[i - 1] == ']' && m_p[i - 2] == ']')
                return fail("\"]]>\" in text", i - 2);
        if (m_keepDepth)
            keepRaw(from, m_r);
        return true;
    }

    bool cdata()
    {
        const qsizetype at = m_r;
        m_r += 9;
        const qsizetype from = m_r;
        for (;;) {
            // A bracket that does not begin the end mark moves the search on by one byte only, so
            // "]]]>" ends the section with one bracket as content.
            const char* b = static_cast<const char*>(std::memchr(m_p + m_r, ']', size_t(m_n - m_r)));
            if (!b || b + 2 >= m_p + m_n)
                return fail("a CDATA section left open", at);
            m_r = b - m_p;
            if (m_p[m_r + 1] == ']' && m_p[m_r + 2] == '>')
                break;
            ++m_r;
        }
        // References are not expanded in a section, but line ends are still made line feeds.
        if (m_keepDepth)
            keepRaw(from, m_r);
        m_r += 3;
        return true;
    }

    // The namespace a prefix stands for here, or nullptr when none is declared.
    const std::string* lookup(std::string_view prefix)
    {
        // A prefix stays in the map after its last binding is taken back, so an empty list means
        // undeclared just as a missing entry does. The pointer holds only until the bindings of
        // that prefix change.
        auto it = m_ns.find(std::string(prefix));
        if (it == m_ns.end() || it->second.empty())
            return nullptr;
        return &it->second.back();
    }

    // An attribute value's characters with references expanded and blanks made spaces.
    bool attributeValue(qsizetype from, qsizetype to, std::string& out)
    {
        out.clear();
        for (qsizetype i = from; i < to;) {
            const char c = m_p[i];
            if (c == '<')
                return fail("\"<\" in an attribute value", i);
            if (c == '&') {
                // reference() reads at m_r, so m_r is borrowed here and left inside the tag;
                // element() puts it back from afterTag. A reference cannot run past the closing
                // quote, because a quote is neither a letter, a digit nor a semicolon.
                m_r = i;
                char32_t ch;
                if (!reference(ch))
                    return false;
                char utf8[4];
                out.append(utf8, size_t(writeUtf8(ch, utf8)));
                i = m_r;
                continue;
            }
            // A carriage return and line feed together give one space. A line feed written as a
            // reference was appended above and stays a line feed.
            if (c == '\r' && i + 1 < to && m_p[i + 1] == '\n')
                ++i;
            out += isSpace(c) ? ' ' : c;
            ++i;
        }
        return true;
    }

    struct Attribute {
        std::string_view name;
        qsizetype at;
        qsizetype from;
        qsizetype to;
    };

    // The start tag at m_r: name, attributes, namespaces; then the content
    // and end tags of the element and all inside it, without recursion.
    bool element()
    {
        // Each turn of the outer loop reads one start tag and the content after it up to the next
        // one. The containers stand outside so that their memory serves again for the next tag.
        std::vector<Attribute> attributes;
        std::unordered_set<std::string_view> seenNames;
        std::unordered_set<std::string> seenExpanded;
        std::string value;
        for (;;) {
            // m_r stands on "<" of a start tag.
            const qsizetype tagAt = m_r;
            ++m_r;
            const qsizetype nameLen = nameAt(m_r);
            if (nameLen == 0)
                return fail("a tag without a name", tagAt);
            const std::string_view qname(m_p + m_r, size_t(nameLen));
            m_r += nameLen;
            attributes.clear();
            bool empty = false;
            for (;;) {
                const qsizetype before = m_r;
                skipSpace();
                if (m_r >= m_n)
                    return fail("the document ends inside a tag", tagAt);
                if (m_p[m_r] == '>') {
                    ++m_r;
                    break;
                }
                if (m_p[m_r] == '/') {
                    if (m_r + 1 < m_n && m_p[m_r + 1] == '>') {
                        m_r += 2;
                        empty = true;
                        break;
                    }
                    return fail("a malformed tag", m_r);
                }
                // Tested after the tag's end, so white space is needed before an attribute but not
                // before ">" or "/>".
                if (m_r == before)
                    return fail("attributes not parted by white space", m_r);
                const qsizetype attrAt = m_r;
                const qsizetype len = nameAt(m_r);
                if (len == 0)
                    return fail("a malformed attribute", m_r);
                const std::string_view name(m_p + m_r, size_t(len));
                m_r += len;
                qsizetype from, to;
                if (!assignment(attrAt, "a malformed attribute", from, to))
                    return false;
                attributes.push_back({name, attrAt, from, to});
            }
            // m_depth still counts the enclosing elements only, so exactly kMostDepth elements may
            // be open at once.
            if (m_depth >= StrictXml::kMostDepth)
                return fail("elements nested too deep", tagAt);
            const qsizetype afterTag = m_r;

            // Namespace declarations first: they hold for the element's own names.
            const quint32 declaredBefore = quint32(m_declared.size());
            seenNames.clear();
            for (const Attribute& a : attributes) {
                // Compares names as written, which also catches a prefix declared twice in one
                // tag.
                if (!seenNames.insert(a.name).second)
                    return fail("an attribute given twice", a.at);
                std::string_view prefix, local;
                if (!splitName(a.name, prefix, local, a.at))
                    return false;
                const bool isDefault = prefix.empty() && local == "xmlns";
                if (!isDefault && prefix != "xmlns")
                    continue;
                if (!attributeValue(a.from, a.to, value))
                    return false;
                const std::string declared = isDefault ? std::string() : std::string(local);
                // The prefix xmlns may not be declared, nor may anything be bound to its
                // namespace. The prefix xml and its namespace go only with each other, and an
                // empty value may take away the default namespace but not a prefix.
                if (declared == "xmlns" || value == kXmlnsNs || (declared == "xml") != (value == kXmlNs)
                    || (!isDefault && value.empty()))
                    return fail("a namespace declaration XML does not allow", a.at);
                // Pushed over an outer binding of the same prefix, which comes back when
                // endElement pops this one.
                m_ns[declared].push_back(value);
                m_declared.push_back(declared);
            }
            seenExpanded.clear();
            for (const Attribute& a : attributes) {
                std::string_view prefix, local;
                // The result needs no test: the loop above has already split each of these names
                // with success.
                splitName(a.name, prefix, local, a.at);
                if ((prefix.empty() && local == "xmlns") || prefix == "xmlns")
                    continue;
                if (!attributeValue(a.from, a.to, value))
                    return false;
                // The default namespace does not apply to attributes, so one without a prefix is
                // in none, and its repetition was caught by name above.
                if (prefix.empty())
                    continue;
                const std::string* ns = lookup(prefix);
                if (!ns)
                    return fail("a namespace prefix that is not declared", a.at);
                // Finds a:x beside b:x when both prefixes stand for the same namespace. A local
                // name cannot hold a line feed, so two different pairs cannot give the same key.
                if (!seenExpanded.insert(*ns + '\n' + std::string(local)).second)
                    return fail("an attribute given twice", a.at);
            }
            std::string_view prefix, local;
            if (!splitName(qname, prefix, local, tagAt))
                return false;
            if (prefix == "xmlns")
                return fail("an element named with the prefix xmlns", tagAt);
            const std::string* ns = lookup(prefix);
            if (!ns)
                return fail("a namespace prefix that is not declared", tagAt);

            ++m_depth;
            pushLevel(qname, declaredBefore);
            // While an element is kept, start is not asked about those inside it; their text joins
            // the kept one and their tags drop out. Kept texts lie one after the other from the
            // buffer's start: "x&amp;y" in a first element gives offset 0 and size 3, then "z" in
            // a second gives offset 3 and size 1.
            if (!m_keepDepth && m_start(m_depth, *ns, local)) {
                m_keepDepth = m_depth;
                m_keepFrom = m_w;
            }
            m_r = afterTag;
            // An element closed in its own start tag ends at once; when it was picked, kept gets a
            // span of size 0.
            if (empty && !endElement())
                return false;

            // Content up to the next start tag, or to the end of the document element.
            for (;;) {
                if (m_depth == 0)
                    return true;
                if (m_r >= m_n)
                    return fail("the document ends inside an element", m_r);
                const char c = m_p[m_r];
                if (c == '&') {
                    char32_t ch;
                    if (!reference(ch))
                        return false;
                    if (m_keepDepth) {
                        countLines(m_r);
                        // Cannot overtake the reading: a reference takes at least four bytes, as
                        // "&#9;" does, and a character in UTF-8 at most four.
                        m_w += writeUtf8(ch, m_p + m_w);
                    }
                } else if (c != '<') {
                    if (!text())
                        return false;
                } else if (startsWith("</")) {
                    const qsizetype at = m_r;
                    m_r += 2;
                    const std::string_view open = topName();
                    // The bytes are compared first and the length of the whole name after, since
                    // "ab" begins with "a" but must not close it.
                    if (m_n - m_r < qsizetype(open.size()) || std::memcmp(m_p + m_r, open.data(), open.size()) != 0
                        || nameAt(m_r) != qsizetype(open.size()))
                        return fail("an end tag that does not match its start tag", at);
                    m_r += qsizetype(open.size());
                    skipSpace();
                    if (m_r >= m_n || m_p[m_r] != '>')
                        return fail("a malformed end tag", at);
                    ++m_r;
                    if (!endElement())
                        return false;
                } else if (startsWith("<!--")) {
                    if (!comment())
                        return false;
                } else if (startsWith("<![CDATA[")) {
                    if (!cdata())
                        return false;
                } else if (startsWith("<?")) {
                    return fail(kNoDeclarations, m_r);
                } else if (startsWith("<!")) {
                    return fail("markup that may not stand in an element", m_r);
                } else {
                    break;  // a start tag
                }
            }
        }
    }

    void pushLevel(std::string_view qname, quint32 declaredBefore)
    {
        // Copied, not viewed, because kept text may be written over the start tag in the buffer
        // before the end tag is compared with it.
        m_names.append(qname.data(), qname.size());
        m_levels.push_back({quint32(m_names.size()), declaredBefore});
    }

    std::string_view topName() const
    {
        const Level& top = m_levels.back();
        const quint32 start = m_levels.size() > 1 ? m_levels[m_levels.size() - 2].nameEnd : 0;
        return std::string_view(m_names.data() + start, top.nameEnd - start);
    }

    bool endElement()
    {
        // m_depth is at least 1 here, so the 0 that stands for keeping nothing never matches.
        // Elements inside the kept one are deeper and pass by.
        if (m_keepDepth == m_depth) {
            m_kept({m_keepFrom, m_w - m_keepFrom});
            m_keepDepth = 0;
        }
        const Level top = m_levels.back();
        m_levels.pop_back();
        m_names.resize(m_levels.empty() ? 0 : m_levels.back().nameEnd);
        // Taken back from the newest to the oldest down to the size noted at the start tag, so the
        // bindings of the enclosing elements are in force again.
        while (m_declared.size() > top.declared) {
            m_ns[m_declared.back()].pop_back();
            m_declared.pop_back();
        }
        --m_depth;
        return true;
    }

    char* m_p;
    qsizetype m_n;
    const StrictXml::StartFn& m_start;
    const StrictXml::KeptFn& m_kept;
    qsizetype m_r = 0;  // where reading stands
    qsizetype m_w = 0;  // where the next kept character goes: never after m_r
    int m_depth = 0;
    int m_keepDepth = 0;  // the depth of the element being kept, 0 when none
    qsizetype m_keepFrom = 0;
    std::string m_names;  // the open elements' names, one after the other
    std::vector<Level> m_levels;
    std::unordered_map<std::string, std::vector<std::string>> m_ns;  // prefix ("" the default): bindings in scope
    std::vector<std::string> m_declared;                             // prefixes declared by the open elements
    const char* m_error = "";
    qsizetype m_errorAt = 0;
    qsizetype m_counted = 0;  // line feeds before this offset are counted
    qsizetype m_lines = 0;
    qsizetype m_lineStart = 0;
};

// The encoding the declaration of a document in UTF-8 or an ASCII-based
// encoding names (after a UTF-8 byte order mark, when one leads), or an
// empty name.
QByteArray declaredEncoding(const QByteArray& doc)
{
    const qsizetype start = doc.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (QByteArrayView(doc).sliced(start).first(std::min<qsizetype>(5, doc.size() - start)) != "<?xml")
        return {};
    const qsizetype end = doc.indexOf("?>", start);
    // A declaration that does not end within 1024 bytes counts as none, and toUtf8 then leaves the
    // bytes as they are.
    if (end < 0 || end > start + 1024)
        return {};
    const QByteArray decl = doc.sliced(start, end - start);
    // A plain search, not a check of form: where it finds no quoted value the name is empty, and
    // the declaration is judged later by Reader::declaration.
    const qsizetype at = decl.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    while (i < decl.size() && (isSpace(decl[i]) || decl[i] == '='))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return {};
    const qsizetype close = decl.indexOf(decl[i], i + 1);
    return close < 0 ? QByteArray() : decl.mid(i + 1, close - i - 1);
}

}  // namespace

// On failure kept may already have been called for elements that closed before the error, so what
// it gathered counts only when this returns true.
bool StrictXml::read(QByteArray& document, const StartFn& start, const KeptFn& kept, QString& reason)
{
    Reader reader(document, start, kept);
    if (reader.run())
        return true;
    reason = reader.reason();
    return false;
}

bool StrictXml::toUtf8(QByteArray& document, QString& reason)
{
    // What the first bytes say: a byte order mark, or the layout of "<?" in UTF-16.
    enum class Marked { None, Utf8, Utf16LE, Utf16BE } marked = Marked::None;
    // The length is given because the UTF-16 patterns hold zero bytes, at which a string
    // comparison would stop.
    const auto starts = [&](const char* bytes, qsizetype n) { return document.size() >= n && std::memcmp(document.constData(), bytes, size_t(n)) == 0; };
    if (starts("\xEF\xBB\xBF", 3))
        marked = Marked::Utf8;
    else if (starts("\xFE\xFF", 2) || starts("\0<\0?", 4))
        marked = Marked::Utf16BE;
    else if (starts("\xFF\xFE", 2) || starts("<\0?\0", 4))
        marked = Marked::Utf16LE;
    const auto notInEncoding = [&] {
        reason = QStringLiteral("the request holds bytes that are not in its encoding");
        return false;
    };
    if (marked == Marked::Utf16LE || marked == Marked::Utf16BE) {
        // Stateless makes a character cut off at the end an error instead of something to wait
        // for.
        QStringDecoder decode(marked == Marked::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                              QStringConverter::Flag::Stateless);
        const QString text = decode(document);
        if (decode.hasError())
            return notInEncoding();
        // Done before the declaration is looked for, as declaredEncoding searches for single-byte
        // text.
        document = text.toUtf8();
    }
    const QByteArray name = declaredEncoding(document);
    // Without a declared name the bytes are taken as UTF-8; whether they are is found out by the
    // check at the start of Reader::run.
    if (name.isEmpty())
        return true;
    // Every encoding Qt can decode, looked up by name as a conforming reader does.
    QStringDecoder declared(name.constData(), QStringConverter::Flag::Stateless);
    if (!declared.isValid()) {
        reason = QStringLiteral("the request's encoding %1 is not supported").arg(QString::fromLatin1(name));
        return false;
    }
    if (marked != Marked::None) {
        // The mark has decided the encoding; a declaration naming another is an error.
        const std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForName(name.constData());
        // Plain UTF-16 names no byte order and so agrees with both, while UTF-16LE on a big-endian
        // document is refused.
        const bool agrees = e
            && (marked == Marked::Utf8 ? *e == QStringConverter::Utf8
                : marked == Marked::Utf16LE ? (*e == QStringConverter::Utf16 || *e == QStringConverter::Utf16LE)
                                            : (*e == QStringConverter::Utf16 || *e == QStringConverter::Utf16BE));
        if (!agrees) {
            reason = QStringLiteral("the request's declared encoding %1 is not the one its first bytes show")
                         .arg(QString::fromLatin1(name));
            return false;
        }
        return true;
    }
    // Nothing to convert; bytes that are not UTF-8 are left for Reader::run to find.
    if (QStringConverter::encodingForName(name.constData()) == QStringConverter::Utf8)
        return true;
    // The text may grow: the byte E9 of an ISO-8859-1 request becomes the two bytes C3 A9.
    const QString text = declared(document);
    if (declared.hasError())
        return notInEncoding();
    document = text.toUtf8();
    return true;
}

}  // namespace localservice
