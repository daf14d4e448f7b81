#pragma once
// A strict reader of one XML 1.0 document with namespaces, for requests that
// may be as large as the service takes: it reads the document where it lies
// and writes the text of the elements its caller keeps, references expanded
// and line ends made line feeds, over the markup it has already read. A kept
// text is thus a piece of the same buffer, and a large request is held once.
//
// It refuses what a conforming reader refuses (malformed markup, undeclared
// prefixes, bad references and characters, a repeated attribute, content
// after the document element), and in addition any document type and
// processing instruction, which a SOAP message never carries. Nesting deeper
// than kMostDepth is refused too: the open elements are the reader's only
// memory besides the buffer.
#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

namespace localservice {

// A piece of the buffer: a kept element's text after reading.
struct TextSpan {
    qsizetype from = 0;
    qsizetype size = 0;
};

class StrictXml {
public:
    static constexpr int kMostDepth = 1 << 20;

    // Called at each element's start while no element is being kept, with
    // its depth (1 for the document element); returns whether to keep its
    // text (its descendants' included).
    using StartFn = std::function<bool(int depth, std::string_view nsUri, std::string_view localName)>;
    // Called at the end of each kept element with where its text now lies.
    using KeptFn = std::function<void(TextSpan text)>;

    // Reads the document, which must be UTF-8 (a byte order mark may lead);
    // the declaration's encoding name is not looked at, so a caller that
    // converted a document may pass it on. False with a reason (with line and
    // column) when it is not well-formed; the buffer then holds no kept text.
    static bool read(QByteArray& document, const StartFn& start, const KeptFn& kept, QString& reason);

    // Brings a document in another encoding (a UTF-16 byte order mark or
    // layout, or a declaration naming any encoding Qt decodes, such as
    // GB18030 or GBK) to UTF-8, so that read() takes it. False with a reason
    // for an encoding that is not known, a declaration that names another
    // encoding than a byte order mark shows, or bytes that are not in the
    // encoding. A UTF-8 document is left as it is.
    static bool toUtf8(QByteArray& document, QString& reason);
};

}  // namespace localservice
