#include "localservice/BodyFraming.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace localservice {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// Calls fn with each element of a comma-separated list, blanks taken off,
// empty elements included (a list value may not have them here).
template <typename Fn>
void forEachElement(std::string_view value, Fn fn)
{
    for (;;) {
        const size_t comma = value.find(',');
        fn(trimmed(value.substr(0, comma)));
        if (comma == std::string_view::npos)
            return;
        value.remove_prefix(comma + 1);
    }
}

// A token's characters (RFC 9110 section 5.6.2).
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

BodyFraming refused(std::string_view status, std::string_view text)
{
    return {BodyFraming::Kind::Refused, 0, status, text};
}

constexpr std::string_view kBadRequest = "400 Bad Request";
constexpr std::string_view kOnlyPostText = "only a POST carries a body";
constexpr std::string_view kMethodNotAllowed = "405 Method Not Allowed";
constexpr std::string_view kTakenMethods = "GET, HEAD, POST";

// The methods HTTP/1.1 defines (RFC 9110 section 9, and PATCH), which the
// service knows and does not take; any other is one it does not know.
bool isDefinedMethod(std::string_view method)
{
    for (const std::string_view defined : {"PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"})
        if (method == defined)
            return true;
    return false;
}

}  // namespace

std::string_view BodyFraming::allow() const
{
    return kind == Kind::Refused && status == kMethodNotAllowed ? kTakenMethods : std::string_view();
}

int BodyFraming::statusCode() const
{
    int code = 0;
    std::from_chars(status.data(), status.data() + std::min<size_t>(status.size(), 3), code);
    return code;
}

BodyFraming FramingOf(std::string_view method, bool http10, const HeaderFields& fields, uint64_t mostBytes)
{
    const bool post = method == "POST";
    if (!post && method != "GET" && method != "HEAD") {
        // Decided before the framing: a body the service would never use is
        // never read, so neither its length nor its end matters.
        if (isDefinedMethod(method))
            return refused(kMethodNotAllowed, "the service takes GET, HEAD and POST only");
        return refused("501 Not Implemented", "the request's method is not one the service knows");
    }
    bool anyCoding = false, lastIsChunked = false, unknownCoding = false, emptyCoding = false;
    bool anyLength = false, badLength = false, differentLengths = false;
    uint64_t length = 0;
    bool tooLarge = false;
    for (const auto& [name, value] : fields) {
        if (sameName(name, "Transfer-Encoding")) {
            forEachElement(value, [&](std::string_view coding) {
                anyCoding = true;
                // A coding may carry parameters; only its name counts.
                const std::string_view codingName = trimmed(coding.substr(0, coding.find(';')));
                lastIsChunked = sameName(codingName, "chunked");
                emptyCoding = emptyCoding || codingName.empty();
                unknownCoding = unknownCoding || !lastIsChunked;
            });
        } else if (sameName(name, "Content-Length")) {
            forEachElement(value, [&](std::string_view digits) {
                uint64_t n = 0;
                bool over = false;
                for (const char c : digits) {
                    if (c < '0' || c > '9') {
                        badLength = true;
                        return;
                    }
                    // Past the bound the exact number no longer matters, but
                    // two lengths past it must still be told apart.
                    if (n > (UINT64_MAX - 9) / 10)
                        over = true;
                    else
                        n = n * 10 + uint64_t(c - '0');
                }
                if (digits.empty() || over) {
                    badLength = badLength || digits.empty();
                    tooLarge = tooLarge || over;
                    return;
                }
                if (anyLength && n != length)
                    differentLengths = true;
                anyLength = true;
                length = n;
            });
        }
    }
    if (anyCoding) {
        // A body framed by a coding cannot be told from the next request by
        // anyone who reads the length instead, nor in a version that has no
        // codings; one whose last coding is not chunked ends only when the
        // connection does.
        if (http10 || anyLength || badLength || tooLarge)
            return refused(kBadRequest, "a request body must be framed by its length alone");
        if (!lastIsChunked || emptyCoding)
            return refused(kBadRequest, "the request's transfer coding does not end in chunked");
        if (unknownCoding)
            return refused("501 Not Implemented", "the request's transfer coding is not supported");
        if (!post)
            return refused(kBadRequest, kOnlyPostText);
        return refused("411 Length Required", "a request body must come with its length");
    }
    if (badLength)
        return refused(kBadRequest, "the request's Content-Length is not a number");
    if (differentLengths)
        return refused(kBadRequest, "the request gives different lengths for its body");
    if (!anyLength && !tooLarge) {
        // Read as the rules read it, such a request has no body; a POST here
        // always carries one, so its client means one that ends only when it
        // closes, which is never read.
        if (post)
            return refused("411 Length Required", "a request body must come with its length");
        return {};
    }
    if (!post)
        return tooLarge || length > 0 ? refused(kBadRequest, kOnlyPostText) : BodyFraming{};
    if (tooLarge || length > mostBytes)
        return refused("413 Content Too Large", "the request body is too large");
    return {BodyFraming::Kind::Length, length, {}, {}};
}

bool ParseRawHeader(std::string_view header, RawHeader& out)
{
    out = {};
    const size_t lineEnd = header.find("\r\n");
    const std::string_view requestLine = header.substr(0, lineEnd);
    out.method = requestLine.substr(0, requestLine.find(' '));
    const size_t lastSpace = requestLine.rfind(' ');
    const std::string_view version = lastSpace == std::string_view::npos ? std::string_view() : requestLine.substr(lastSpace + 1);
    out.http10 = version == "HTTP/1.0" || version == "HTTP/0.9";
    if (lineEnd == std::string_view::npos)
        return true;
    std::string_view rest = header.substr(lineEnd + 2);
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos)
            return false;
        const std::string_view name = line.substr(0, colon);
        for (const char c : name)
            if (!isTokenChar(c))
                return false;
        const std::string_view value = trimmed(line.substr(colon + 1));
        for (const char c : value)
            // Control characters other than a tab, and a bare CR or LF.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return false;
        out.fields.emplace_back(name, value);
    }
    return true;
}

}  // namespace localservice
