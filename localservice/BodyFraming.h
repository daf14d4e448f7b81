#pragma once
// How long a request's body is, by HTTP/1.1's message-length rules, decided
// once from its header: the gate, which holds a connection until its request
// has come whole, and the call handler, which reads the body, both ask here,
// so that neither reads a body by a length the other did not see.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace localservice {

struct BodyFraming {
    enum class Kind {
        None,     // no body: nothing is read after the header
        Length,   // exactly `length` bytes follow the header
        Refused,  // answered with `status` unread, and the connection closed
    };
    Kind kind = Kind::None;
    uint64_t length = 0;
    std::string_view status;  // "411 Length Required": the code and its reason
    std::string_view text;    // what the answer tells the client

    int statusCode() const;
    // The methods the service takes, for the Allow field of a 405 (empty for
    // any other answer): a client learns from it what it may send instead.
    std::string_view allow() const;
};

using HeaderFields = std::vector<std::pair<std::string_view, std::string_view>>;

// The one decision of what follows a request's header, whoever reads it. The
// service takes GET, HEAD and POST; any other method is refused before
// anything after its header is read, whatever its framing says (405 for a
// method HTTP defines, with the methods taken in Allow; 501 for one it does
// not), and its connection closed, so that nothing the client sends after it
// is ever read, as a body or as a request. A GET or a HEAD has no body: one
// that announces a body is refused 400. Only a POST carries a body, and only
// one of at most `mostBytes` that says its length: a POST without any length
// is refused 411 rather than read until the client closes; one that frames its
// body by a transfer coding is refused too (411 for chunked, 501 for a coding
// the service does not know, 400 for one that does not end in chunked, comes
// with a Content-Length too or comes in a request below HTTP/1.1); differing
// or malformed lengths are 400, a length above `mostBytes` 413. `http10` is
// the request's version being HTTP/1.0 (or lower). Methods are matched with
// their case, field names without; the values are as they came, without the
// blanks around them.
BodyFraming FramingOf(std::string_view method, bool http10, const HeaderFields& fields, uint64_t mostBytes);

// A request's header as it came on the wire, from the request line up to the
// blank line (excluded): the method, whether the version is below HTTP/1.1,
// and its fields. False when a line is not "name: value" (a blank before the
// colon, a folded line, a name with characters a name cannot have): such a
// header is refused 400, as it might be read otherwise by someone else.
struct RawHeader {
    std::string_view method;
    bool http10 = false;
    HeaderFields fields;
};
bool ParseRawHeader(std::string_view header, RawHeader& out);

}  // namespace localservice
