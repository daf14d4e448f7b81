// The stand-in's reading of request envelopes: in place, in the request's own
// buffer, and as strictly as a conforming reader. Qt's conforming reader,
// walked the way the service used to walk it, is the reference.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QHash>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include "localservice/Catalogue.h"
#include "localservice/SoapMessages.h"
#include "localservice/StrictXml.h"

using namespace localservice;

namespace {

// The common shape in which both readers report a document, so that they can be compared field by
// field. When `ok` is false, `method` and `args` may hold whatever was read before the refusal and
// mean nothing.
struct RequestReading {
    bool ok = false;
    QString method;
    // One entry for each declared parameter, in the method's order. A parameter the request lacks
    // gives an empty text, and QString compares null and empty as equal, so a missing element and
    // `<userName/>` look the same here.
    QStringList args;  // the declared parameters' texts
};

// Reads up to the next element start or end; false at the end or on an error.
bool nextQtTag(QXmlStreamReader& xml)
{
    // An error raised by Qt or by raiseError() also makes atEnd() true, so a broken document ends
    // this loop, and the callers' loops, instead of spinning.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement: return true;
        // Qt's reader accepts a document type and processing instructions by itself. Raising an
        // error here turns both into refusals, which the service's reading is then held to.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction: xml.raiseError(QStringLiteral("no DTD or PI")); return false;
        default: break;
        }
    }
    return false;
}

// Must be called with the reader on a start element; it leaves the reader on the matching end
// element, so the caller's next nextQtTag() sees the sibling or the parent's end. Text of nested
// elements is joined in document order: `<password>a<b>b<c/></b>c</password>` gives "abc".
QString qtElementText(QXmlStreamReader& xml)
{
    QString text;
    // Depth starts at 1 for the element already open. For `a<b>b<c/></b>c` it goes 1, 2, 3, 2, 1
    // and reaches 0 at the outer end tag; counting is what keeps an inner end tag from stopping
    // the loop early.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        // Qt reports CDATA sections as Characters too, so they join the plain text around them
        // without a case of their own.
        case QXmlStreamReader::Characters: text += xml.text(); break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction: xml.raiseError(QStringLiteral("no DTD or PI")); return text;
        default: break;
        }
    }
    // After an error this is only the part read so far. The caller does not test for it here,
    // because the error stays in the reader and readWithQt() looks at it once at the end.
    return text;
}

// The request as Qt's reader gives it: the envelope, its first body, the
// body's first element and the first child of each name in the service's
// namespace, with all the text inside it.
RequestReading readWithQt(const Method& method, const QByteArray& document)
{
    RequestReading out;
    QXmlStreamReader xml(document);
    const QLatin1String envNs("http://schemas.xmlsoap.org/soap/envelope/");
    QHash<QString, QString> values;
    QString methodNs;
    // Each flag is set at the first element of its kind and stays set. They make later siblings be
    // skipped, and they show at the end that all three levels were really there.
    bool envelope = false, body = false, call = false;
    if (nextQtTag(xml) && xml.isStartElement() && xml.namespaceUri() == envNs && xml.name() == u"Envelope") {
        envelope = true;
        // Every child is consumed up to its own end tag, so the next end element nextQtTag() stops
        // at belongs to the envelope and ends the loop. The two inner loops rely on the same
        // balance.
        while (nextQtTag(xml) && xml.isStartElement()) {
            // A header, a second body or an element of another namespace is passed over whole.
            // Without consuming its content, its children would be taken for children of the
            // envelope.
            if (body || xml.namespaceUri() != envNs || xml.name() != u"Body") {
                qtElementText(xml);
                continue;
            }
            body = true;
            while (nextQtTag(xml) && xml.isStartElement()) {
                // Only the body's first element is the call. Later ones are still read through, so
                // a fault inside them is found.
                if (call) {
                    qtElementText(xml);
                    continue;
                }
                call = true;
                out.method = xml.name().toString();
                methodNs = xml.namespaceUri().toString();
                while (nextQtTag(xml) && xml.isStartElement()) {
                    // The namespace and the name are taken before qtElementText(), which moves the
                    // reader on to the end of the element and its text.
                    const bool inNs = xml.namespaceUri() == kServiceNamespace;
                    const QString name = xml.name().toString();
                    const QString text = qtElementText(xml);
                    // The first child of a name in the service's namespace wins. With `<password
                    // xmlns="urn:other">x</password><password>y</password>` the first is ignored
                    // and "y" is kept; with two userName elements "one" and "two", "one" is kept.
                    if (inNs && !values.contains(name))
                        values.insert(name, text);
                }
            }
        }
    }
    // Reads whatever is left, since a fault after the call counts as well: `<after/>` or a stray
    // "x" behind the envelope is met only here. A document that was no envelope at all is also
    // read to its end.
    while (!xml.hasError() && nextQtTag(xml)) {
    }
    // Being well-formed is not enough: the call must also carry the service's namespace and the
    // name of the expected method.
    out.ok = !xml.hasError() && envelope && body && call && methodNs == kServiceNamespace && out.method == method.name;
    // Follows the declared order, not the order in the document, and drops children that are no
    // parameters.
    for (const Param& p : method.params)
        out.args.append(values.value(p.name));
    return out;
}

// Puts the service's reading into the same shape as Qt's. The reason for a refusal is dropped
// here, as the comparison needs only whether there was one.
RequestReading readWithService(const Service& service, const QByteArray& document)
{
    RequestReading out;
    SoapRequest request;
    QString reason;
    // The temporary shares the bytes of `document` by Qt's implicit sharing. A write through
    // QByteArray's own non-const access detaches it first, so the case's document stays as it was
    // written.
    out.ok = readRequest(service, QByteArray(document), request, reason);
    out.method = request.method;
    for (qsizetype i = 0; i < request.args.size(); ++i)
        out.args.append(request.args.text(i));
    return out;
}

// Kept apart from kCallOpen so that a case can leave the declaration out, put something before it
// or declare another encoding.
const QByteArray kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// The service's namespace is the default one from the method's element on, so children written
// without a prefix in the cases belong to it unless they declare otherwise.
const QByteArray kCallOpen = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                         "<GetDirInfo xmlns=\"http://velmora.localhost/services/\">";
const QByteArray kCallClose = "</GetDirInfo></soap:Body></soap:Envelope>";

// `inside` goes in as raw bytes without escaping, which is how the cases bring in broken markup
// and invalid sequences.
QByteArray callOf(const QByteArray& inside) { return kXmlDeclaration + kCallOpen + inside + kCallClose; }

// `what` is the label shown when a case fails. There is no field for an expected outcome, because
// Qt's reading supplies it.
struct Case {
    const char* what;
    QByteArray document;
};

// A call in UTF-16 with a byte order mark, declared as `encoding`.
QByteArray utf16Of(const char* encoding)
{
    // The bytes are little-endian UTF-16 whatever `encoding` says, so the declaration can be made
    // to contradict the byte order mark, as with "UTF-8" or "bogus".
    return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>" + kCallOpen + "<userName>x</userName>" + kCallClose));
}

// Gives each document to both readers and demands the same verdict and, where both accept, the
// same method and arguments. The group headings in the table are labels only: what is checked is
// agreement with Qt, not that a case under "Taken" is accepted.
TEST(RequestReader, ReadsAndRefusesWhatAConformingReaderDoes)
{
    const Service* service = findService(QStringLiteral("shopimgser001"));
    ASSERT_TRUE(service);
    const Method* method = findMethod(*service, QStringLiteral("GetDirInfo"));
    QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
        QString::fromUtf8(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + kCallOpen
                          + "<userName>演示 é</userName>" + kCallClose));
    // To add a case, a label and the raw document are enough. Line ends follow the XML rule:
    // "a\r\nb\rc" must read as a, b and c parted by single line feeds, while `&#13;` keeps its
    // carriage return. Literals such as "\x01" "b" are split on purpose: a hex escape takes every
    // hex digit that follows, so "\x01b" would be one character.
    const Case cases[] = {
        // Taken.
        {"plain", callOf("<userName>demo</userName><password>a1</password><hostPrefix>www1001</hostPrefix>")},
        {"no declaration", kCallOpen + "<userName>demo</userName>" + kCallClose},
        {"a byte order mark", "\xEF\xBB\xBF" + callOf("<userName>demo</userName>")},
        {"line ends", callOf("<userName>a\r\nb\rc\n\r\nd</userName>")},
        {"a carriage return as a reference", callOf("<userName>a&#13;&#xd;b&#10;c&#9;</userName>")},
        {"references", callOf("<userName>&lt;&gt;&amp;&quot;&apos;&#65;&#x4E2D;&#x1F600;&#0000065;</userName>")},
        {"CDATA", callOf("<userName>x<![CDATA[<&>]]]]>\r\n]]>y</userName>")},
        {"comments", callOf("<!-- before --><userName>a<!-- in - it -->b</userName><!---->")},
        {"nested", callOf("<password>a<x:b xmlns:x='urn:x'>b<c/></x:b>c</password>")},
        {"a prefix for the service", callOf("<s:password xmlns:s=\"http://velmora.localhost/services/\">p</s:password>")},
        {"another namespace", callOf("<password xmlns=\"urn:other\">x</password><password>y</password>")},
        {"the first of a name", callOf("<userName>one</userName><userName>two</userName>")},
        {"empty", callOf("<userName/><password></password>")},
        {"attributes", callOf("<userName a = 'x&amp;y' b=\"&#9;\r\n\" xml:lang='zh'>t</userName>")},
        {"Chinese and four-byte characters", callOf("<userName>演示𝄞</userName><名字>x</名字>")},
        {"white space in tags", callOf("<userName\n>a</userName\t><password >b</password >")},
        {"standalone", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>" + kCallOpen + kCallClose},
        {"white space around the document", kXmlDeclaration + "\n\n" + kCallOpen + kCallClose + "\n<!-- end -->\n"},
        {"a header", kXmlDeclaration + "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                         "<soap:Header><h>1</h></soap:Header><soap:Body>"
                         "<GetDirInfo xmlns=\"http://velmora.localhost/services/\"><userName>u</userName>"
                     + kCallClose},
        {"a default namespace taken back", callOf("<a xmlns=''><userName>no</userName></a><userName>yes</userName>")},
        {"UTF-16", utf16},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kCallOpen + "<userName>caf\xE9</userName>" + kCallClose},
        {"GB18030", "<?xml version=\"1.0\" encoding=\"GB18030\"?>" + kCallOpen + "<userName>\xD1\xDD\xCA\xBE\x81\x30\x81\x30</userName>"
             + kCallClose},
        {"GBK", "<?xml version='1.0' encoding='gbk'?>" + kCallOpen + "<userName>\xD1\xDD\xCA\xBE</userName>" + kCallClose},
        {"a text beginning with U+FEFF", callOf("<userName>\xEF\xBB\xBF" "demo</userName><password>&#xFEFF;p</password>")},
        {"U+FEFF alone in a text", "\xEF\xBB\xBF" + callOf("<userName>\xEF\xBB\xBF</userName>")},
        {"a character reference with many leading zeros",
         callOf("<userName>&#" + QByteArray(40, '0') + "65;&#x" + QByteArray(64, '0') + "4e2d;</userName>"
                "<password a='&#" + QByteArray(33, '0') + "66;'>p</password>")},
        {"a byte order mark and a declaration of UTF-8", "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>" + kCallOpen + kCallClose},
        // Not a call of the method: refused after reading.
        {"another method", kXmlDeclaration + QByteArray(kCallOpen).replace("GetDirInfo", "Nothing") + "</Nothing></soap:Body></soap:Envelope>"},
        {"not an envelope", "<Envelope><Body/></Envelope>"},
        // Not well-formed.
        {"two declarations", kXmlDeclaration + callOf("")},
        {"a declaration after white space", " " + callOf("")},
        {"an element left open", callOf("<password>x")},
        {"a mismatched end tag", callOf("<password>x</passwor>")},
        {"a reference to nothing", callOf("<password>a&#0;b</password>")},
        {"a control character", callOf("<password>a\x01" "b</password>")},
        {"an unknown entity", callOf("<password>a &nbsp; b</password>")},
        {"an ampersand alone", callOf("<password>a & b</password>")},
        {"a reference without its end", callOf("<password>a &amp b</password>")},
        {"a document type", "<!DOCTYPE x [<!ENTITY e \"demo\">]>" + kCallOpen + kCallClose},
        {"a processing instruction", callOf("<?pi here?>")},
        {"an undeclared element prefix", callOf("<x:password>a</x:password>")},
        {"an undeclared attribute prefix", callOf("<password x:a='1'>a</password>")},
        {"content after the document", callOf("") + "<after/>"},
        {"text after the document", callOf("") + "x"},
        {"text before the document", "x" + callOf("")},
        {"nothing", QByteArray()},
        {"an attribute twice", callOf("<password a='1' a='2'>a</password>")},
        {"an expanded attribute twice", callOf("<password xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'>a</password>")},
        {"< in an attribute", callOf("<password a='<'>a</password>")},
        {"]]> in text", callOf("<password>a]]>b</password>")},
        {"-- in a comment", callOf("<!-- a -- b -->")},
        {"a comment ending in a dash", callOf("<!-- a --->")},
        {"a name with two colons", callOf("<a:b:c xmlns:a='urn:a'/>")},
        {"an empty prefix declaration", callOf("<a:b xmlns:a=''/>")},
        {"the xmlns prefix declared", callOf("<b xmlns:xmlns='urn:x'/>")},
        {"invalid UTF-8", callOf("<password>\xC3\x28</password>")},
        {"an overlong sequence", callOf("<password>\xC0\xAF</password>")},
        {"an encoded surrogate", callOf("<password>\xED\xA0\x80</password>")},
        {"U+FFFE", callOf("<password>\xEF\xBF\xBE</password>")},
        {"a name beginning with a digit", callOf("<1a/>")},
        {"an attribute without quotes", callOf("<a b=1/>")},
        {"an attribute without a value", callOf("<a b/>")},
        {"attributes without space between", callOf("<a b='1'c='2'/>")},
        {"a comment left open", callOf("<!-- x")},
        {"a CDATA section left open", callOf("<![CDATA[ x")},
        {"CDATA outside the document", kCallOpen + kCallClose + "<![CDATA[x]]>"},
        {"the document ended twice", callOf("") + "</soap:Envelope>"},
        {"a tag without a name", callOf("< a/>")},
        {"a declaration without a version", "<?xml encoding='utf-8'?>" + kCallOpen + kCallClose},
        // Encodings that are not known or not the ones the first bytes show.
        {"an unknown encoding", "<?xml version='1.0' encoding='bogus'?>" + kCallOpen + kCallClose},
        {"a byte order mark and an unknown encoding", "\xEF\xBB\xBF<?xml version='1.0' encoding='bogus'?>" + kCallOpen + kCallClose},
        {"a UTF-16 byte order mark and an unknown encoding", utf16Of("bogus")},
        {"a UTF-8 byte order mark and a declaration of UTF-16",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-16'?>" + kCallOpen + kCallClose},
        {"a UTF-8 byte order mark and a declaration of ISO-8859-1",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?>" + kCallOpen + kCallClose},
        {"UTF-16 declared as UTF-8", utf16Of("UTF-8")},
        {"a reference cut short by the end", kXmlDeclaration + kCallOpen + "<userName>&#0000000000000000000000000000000000065"},
    };
    for (const Case& c : cases) {
        // Both readings run under the case's label; the checks below do not stop the test, so one
        // run shows every case that differs.
        SCOPED_TRACE(c.what);
        const RequestReading qt = readWithQt(*method, c.document);
        const RequestReading ours = readWithService(*service, c.document);
        EXPECT_EQ(ours.ok, qt.ok);
        // Names and texts are compared only when both readers accepted, since what a refused
        // request leaves behind may differ between them.
        if (ours.ok && qt.ok) {
            EXPECT_EQ(ours.method, qt.method);
            EXPECT_EQ(ours.args, qt.args);
        }
    }
}

// Checks that arguments are views into the buffer handed over, even where references and line ends
// had to be resolved. That works in place because the resolved text is never longer here than its
// source: `a&amp;b` shrinks from 7 bytes to 3, `&lt;` from 4 to 1 and "\r\n" from 2 to 1.
TEST(RequestReader, ArgumentsArePiecesOfTheRequestsOwnBuffer)
{
    const Service* service = findService(QStringLiteral("shopimgser001"));
    ASSERT_TRUE(service);
    // 1 << 20 is 1,048,576 bytes, so the password makes up nearly the whole request.
    const QByteArray large(1 << 20, 's');
    QByteArray document = callOf("<userName>a&amp;b</userName><password>" + large + "&lt;</password><hostPrefix>\r\n</hostPrefix>");
    // Address and size must be taken before the move, which leaves `document` without its content.
    // Moving a QByteArray hands over its allocation, so `begin` still points at the same bytes
    // while the request holds them. constData() is used because it never detaches.
    const char* const begin = document.constData();
    const qsizetype size = document.size();
    SoapRequest request;
    QString reason;
    ASSERT_TRUE(readRequest(*service, std::move(document), request, reason)) << reason.toStdString();
    // No copy of the request was made: every argument lies in the very bytes it came in.
    for (qsizetype i = 0; i < request.args.size(); ++i) {
        const QByteArrayView text = request.args.utf8(i);
        EXPECT_GE(text.data(), begin);
        // The end of a view is one past its last byte, so it may equal the end of the buffer;
        // hence "less or equal".
        EXPECT_LE(text.data() + text.size(), begin + size);
    }
    EXPECT_EQ(request.args.utf8(0), "a&b");
    EXPECT_EQ(request.args.utf8(1), large + "<");
    // A text of white space alone is kept, with its line end reduced to one line feed.
    EXPECT_EQ(request.args.utf8(2), "\n");
    // The held size is that of the whole request, not the sum of the three texts, because the
    // views keep the entire buffer alive.
    EXPECT_EQ(request.args.heldBytes(), size);
}

TEST(RequestReader, ReasonsNameTheLineAndColumnAndNestingIsBounded)
{
    const Service* service = findService(QStringLiteral("shopimgser001"));
    SoapRequest request;
    QString reason;
    EXPECT_FALSE(readRequest(*service, QByteArray(kXmlDeclaration + "\n" + kCallOpen + "\n<userName>a\n &bad; </userName>" + kCallClose),
                             request, reason));
    EXPECT_TRUE(reason.contains(QLatin1String("line 4, column 2"))) << reason.toStdString();

    QByteArray deep;
    // Together with the envelope, the body, the method and the password, these would make
    // kMostDepth + 4 open elements, which is past the bound.
    for (int i = 0; i < StrictXml::kMostDepth; ++i)
        deep += "<a>";
    EXPECT_FALSE(readRequest(*service, callOf("<password>" + deep + "</password>"), request, reason));
    // The reason has to be checked as well as the refusal: the inner elements are never closed, so
    // `</password>` would make the document fail even without a bound on depth.
    EXPECT_TRUE(reason.contains(QLatin1String("nested too deep"))) << reason.toStdString();
}

}  // namespace
