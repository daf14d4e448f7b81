// Reading service descriptions and the request and answer envelopes.
#include <gtest/gtest.h>

#include <QVariant>
#include <QXmlStreamReader>

#include <pugixml.hpp>

#include "platform/soap/Envelope.h"
#include "platform/soap/SoapLimits.h"
#include "platform/soap/SoapNames.h"
#include "platform/soap/Wsdl.h"
#include "platform/soap/XmlText.h"

namespace {

// A description written the way other toolkits write them: other prefixes, the
// WSDL namespace as default, a SOAP 1.2 port listed before the SOAP 1.1 one.
const char kDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:w="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:w12="http://schemas.xmlsoap.org/wsdl/soap12/" xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:me="urn:example:pics" targetNamespace="urn:example:pics">
  <types>
    <xs:schema elementFormDefault="qualified" targetNamespace="urn:example:pics">
      <xs:element name="Upload"><xs:complexType><xs:sequence>
        <xs:element name="user" type="xs:string"/>
        <xs:element name="data" type="xs:base64Binary"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="UploadResponse"><xs:complexType><xs:sequence>
        <xs:element name="UploadResult" type="xs:string"/>
      </xs:sequence></xs:complexType></xs:element>
      <xs:element name="Ping"><xs:complexType/></xs:element>
      <xs:element name="PingResponse"><xs:complexType/></xs:element>
    </xs:schema>
  </types>
  <message name="UploadIn"><part name="parameters" element="me:Upload"/></message>
  <message name="UploadOut"><part name="parameters" element="me:UploadResponse"/></message>
  <message name="PingIn"><part name="parameters" element="me:Ping"/></message>
  <message name="PingOut"><part name="parameters" element="me:PingResponse"/></message>
  <portType name="PicsPort">
    <operation name="Upload"><input message="me:UploadIn"/><output message="me:UploadOut"/></operation>
    <operation name="Ping"><input message="me:PingIn"/><output message="me:PingOut"/></operation>
  </portType>
  <binding name="Pics12" type="me:PicsPort"><w12:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Upload"><w12:operation soapAction="urn:wrong"/></operation>
  </binding>
  <binding name="Pics11" type="me:PicsPort"><w:binding transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Upload"><w:operation soapAction="urn:example:pics/Upload"/>
      <input><w:body use="literal"/></input><output><w:body use="literal"/></output></operation>
    <operation name="Ping"><w:operation soapAction="urn:example:pics/Ping"/></operation>
  </binding>
  <service name="Pics">
    <port name="Pics12" binding="me:Pics12"><w12:address location="http://wrong.example/12"/></port>
    <port name="Pics11" binding="me:Pics11"><w:address location="http://img1.velmora.localhost:8710/services/pics.asmx"/></port>
  </service>
</definitions>)";

// Gives the tests a good description to start from. It uses EXPECT because the ASSERT macros
// return without a value and so do not compile in a function that returns one; after a failed
// parse the caller still gets `d`.
Soap::Description parsed()
{
    Soap::Description d;
    QString reason;
    EXPECT_TRUE(Soap::parseWsdl(kDescription, d, reason)) << reason.toStdString();
    return d;
}

// The SOAP 1.2 port comes first in kDescription, with another address and the action urn:wrong.
// Taking the first port, or relying on the usual prefixes, would therefore fail here; the port has
// to be chosen by the namespace of its address and binding elements.
TEST(Wsdl, ReadsTheSoap11PortAndTheParametersInOrder)
{
    const Soap::Description d = parsed();
    EXPECT_EQ(d.endpoint, "http://img1.velmora.localhost:8710/services/pics.asmx");
    ASSERT_TRUE(d.operations.contains("Upload"));
    // value() returns a copy, and binding it to a const reference keeps that temporary alive until
    // the end of the test.
    const Soap::Operation& up = d.operations.value("Upload");
    EXPECT_EQ(up.soapAction, "urn:example:pics/Upload");
    EXPECT_EQ(up.requestElement, "Upload");
    EXPECT_EQ(up.namespaceUri, "urn:example:pics");
    ASSERT_EQ(up.parameters.size(), 2);
    EXPECT_EQ(up.parameters[0].name, "user");
    EXPECT_FALSE(up.parameters[0].bytes);
    EXPECT_EQ(up.parameters[1].name, "data");
    // The flag follows the schema type: xs:string gives false and xs:base64Binary gives true. It
    // tells which arguments travel as base64.
    EXPECT_TRUE(up.parameters[1].bytes);
    EXPECT_TRUE(d.operations.value("Ping").parameters.isEmpty());
}

TEST(Wsdl, RefusesWhatIsNotADescription)
{
    const char* bad[] = {
        "",
        "<html><body>Server Error</body></html>",
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><service name=\"x\"/></definitions>",  // no port
        "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"",  // cut short
    };
    for (const char* text : bad) {
        // Fresh for each text, so a reason left by an earlier refusal cannot satisfy the check
        // below.
        Soap::Description d;
        QString reason;
        EXPECT_FALSE(Soap::parseWsdl(text, d, reason)) << text;
        EXPECT_FALSE(reason.isEmpty());
    }
}

TEST(Envelope, RequestNamesTheParametersAndCarriesBytesAsBase64)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    QByteArray envelope;
    QString reason;
    // The length is given because the data starts with a NUL, at which a plain C string would end.
    // The six bytes are 00, 01, FF and the three markup characters.
    const QByteArray bytes("\x00\x01\xff<&>", 6);
    ASSERT_TRUE(Soap::buildRequest(up, {QStringLiteral("张三 <a&b>\rx"), bytes}, envelope, reason));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(envelope.constData(), size_t(envelope.size()), Soap::kParseFlags));
    pugi::xml_node body = Soap::child(doc.document_element(), Soap::kEnvelopeNs, "Body");
    pugi::xml_node call = body.first_child();
    ASSERT_TRUE(Soap::isElement(call, "urn:example:pics", "Upload"));
    // pugixml compares the name as written, prefix included, so child("user") finds the parameter
    // only if it is written without a prefix. isElement then checks that it still lies in the
    // service's namespace.
    ASSERT_TRUE(Soap::isElement(call.child("user"), "urn:example:pics", "user"));
    EXPECT_EQ(Soap::textOf(call.child("user")), QStringLiteral("张三 <a&b>\rx"));  // CR survives the round trip
    EXPECT_EQ(QByteArray::fromBase64(call.child("data").child_value()), bytes);
}

TEST(Envelope, TooManyArgumentsAreRefused)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    QByteArray envelope;
    QString reason;
    // Three arguments for an operation with two parameters. The refusal must name the operation,
    // so that the caller can tell which call was wrong.
    EXPECT_FALSE(Soap::buildRequest(up, {QString("a"), QByteArray("b"), QString("c")}, envelope, reason));
    EXPECT_TRUE(reason.contains("Upload"));
}

TEST(Envelope, AnswersResultsFaultsAndUnreadableTexts)
{
    struct Case {
        const char* body;
        Soap::Answer::Kind kind;
        QString text;
    };
    const QString env = QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>%1</s:Body></s:Envelope>");
    // The CR stands raw in this answer and is expected back as CR, so readAnswer must not turn
    // line ends into LF as a conforming XML reader does. The byte arrays are named variables
    // because the cases below keep only pointers into them.
    const QByteArray ok = env.arg("<R xmlns=\"urn:x\"><RResult>OK_0001_a{/F}&amp;x_;\r</RResult></R>").toUtf8();
    // A response element without a result child counts as a result with empty text, not as an
    // unreadable answer.
    const QByteArray empty = env.arg("<R xmlns=\"urn:x\"/>").toUtf8();
    const QByteArray fault =
        env.arg("<s:Fault><faultcode>s:Server</faultcode><faultstring>disk full</faultstring></s:Fault>").toUtf8();
    const Case cases[] = {
        {ok.constData(), Soap::Answer::Kind::Result, QStringLiteral("OK_0001_a{/F}&x_;\r")},
        {empty.constData(), Soap::Answer::Kind::Result, QString()},
        {fault.constData(), Soap::Answer::Kind::Fault, QStringLiteral("disk full")},
        {"<html><body>Error</body></html>", Soap::Answer::Kind::Unreadable, {}},
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Bo", Soap::Answer::Kind::Unreadable, {}},
        {"", Soap::Answer::Kind::Unreadable, {}},
    };
    for (const Case& c : cases) {
        const Soap::Answer a = Soap::readAnswer(c.body);
        EXPECT_EQ(a.kind, c.kind) << c.body;
        // For an unreadable answer the text can hold a message instead of a result, as the size
        // limit test further down shows, so it is not compared.
        if (c.kind != Soap::Answer::Kind::Unreadable) {
            EXPECT_EQ(a.text, c.text) << c.body;
        }
    }
}

}  // namespace

namespace {

// Reads a document with Qt's conforming reader: the text of every element
// whose local name is `name`, in order; fails the test on any XML error.
struct ConformingRead {
    // One entry for each outermost matching element, an empty string included, so the size also
    // tells how many such elements there were.
    QStringList texts;
    QString error;
    // Counts document starts that carry a version. 1 means that the document opens with an XML
    // declaration, 0 that it has none.
    int declarations = 0;
};

// An XML error ends the loop, because atEnd() is then true, and comes back in `error`. Callers
// have to check that field before they rely on the texts.
ConformingRead readConforming(const QByteArray& document, const QString& name)
{
    ConformingRead out;
    QXmlStreamReader xml(document);
    QString current;
    int depth = 0;  // >0 while inside a `name` element
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument: out.declarations += !xml.documentVersion().isEmpty(); break;
        case QXmlStreamReader::StartElement:
            // Elements inside a match are counted as well, whatever their name, so that only the
            // end of the outermost one closes the text. For `user` holding "a", a child with "c"
            // and nothing more, depth goes 1, 2, 1, 0 and the entry is "ac".
            if (depth > 0 || xml.name() == name)
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            // The first test keeps depth from going below zero at the end of elements outside a
            // match.
            if (depth > 0 && --depth == 0) {
                out.texts << current;
                current.clear();
            }
            break;
        case QXmlStreamReader::Characters:
            // One text may arrive in several tokens, so the pieces are appended and stored only at
            // the end of the element.
            if (depth > 0)
                current += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

// A refusal is reported as a test failure but does not stop the caller, which gets the envelope as
// buildRequest left it.
QByteArray request(const Soap::Operation& op, const QList<QVariant>& args)
{
    QByteArray envelope;
    QString reason;
    EXPECT_TRUE(Soap::buildRequest(op, args, envelope, reason)) << reason.toStdString();
    return envelope;
}

TEST(Envelope, AConformingReaderGetsEveryTextBackUnchanged)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    // A raw CR would be read back as LF, and "]]>" may not stand unescaped in XML text, so both
    // must be escaped to survive. The repeated text is 31 UTF-16 units long; as 31 is odd, its
    // copies put each character at every offset within a run of eight. In the last text the
    // emoji's halves lie at indexes 4095 and 4096, on both sides of a 4096-unit edge.
    const QString texts[] = {
        QStringLiteral("memo\rline two\r\nthree\n"),  // CR alone breaks the program's lines
        QStringLiteral("a < b && c > d ]]> \"q\" 'a'"),
        QStringLiteral("张三 \U0001F600 tab\there"),
        QStringLiteral("  leading and trailing  "),
        QString(),
        // Long texts, written in blocks and in runs of plain ASCII: every
        // kind of character at every offset of a run, a pair across the
        // edge of a block.
        QStringLiteral("plain ascii run&<>\"'\r\n\t张三\U0001F600 é~\x7F").repeated(700),
        QString(4095, u'a') + QStringLiteral("\U0001F600 and on"),
    };
    for (const QString& text : texts) {
        const QByteArray envelope = request(up, {text, QByteArray("\x00\x01", 2)});
        const ConformingRead read = readConforming(envelope, "user");
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString() << "\n" << envelope.toStdString();
        EXPECT_EQ(read.declarations, 1);
        // Holds for the empty text too: an empty argument must still be written as an element. The
        // check is fatal because texts[0] is read next.
        ASSERT_EQ(read.texts.size(), 1) << envelope.toStdString();
        EXPECT_EQ(read.texts[0], text) << envelope.toStdString();
    }
}

TEST(Envelope, CharactersXmlCannotCarryAreLeftOutOfTheRequest)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    struct Case {
        QString sent;
        QString read;
    };
    // The two halves of one surrogate pair: D83D followed by DE00 is U+1F600, from 0x10000 + (0x3D
    // << 10) + 0x200.
    const QString high(QChar(char16_t(0xD83D))), low(QChar(char16_t(0xDE00)));
    // Literals are split after an escape such as \x01 because a following "b" or "c" would be read
    // as another hex digit. In the last case the lone high half is at index 4095, and only the
    // unit at 4096, here "b", tells that it has no partner.
    const Case cases[] = {
        {QStringLiteral("a\x01" "b\x08" "c\x0B" "d\x0C" "e\x0E" "f\x1F" "g"), QStringLiteral("abcdefg")},
        {QStringView(u"x\uFFFEy\uFFFFz").toString(), QStringLiteral("xyz")},
        {QString(QChar(0)) + "nul", QStringLiteral("nul")},
        {QStringLiteral("lone ") + high + QStringLiteral(" high"), QStringLiteral("lone  high")},
        {QStringLiteral("lone ") + low + QStringLiteral(" low"), QStringLiteral("lone  low")},
        {low + high, QString()},  // the wrong order is no pair
        {high + low, high + low},  // a pair is one character and stays
        {QStringLiteral("abcdefgh\x01ijklmnopq<rstuvwxyz"), QStringLiteral("abcdefghijklmnopq<rstuvwxyz")},
        {QString(4095, u'a') + high + QStringLiteral("b"), QString(4095, u'a') + QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        // One argument for two parameters is accepted; having fewer is no reason to refuse, unlike
        // having more.
        const QByteArray envelope = request(up, {c.sent});
        const ConformingRead read = readConforming(envelope, "user");
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        ASSERT_EQ(read.texts.size(), 1);
        EXPECT_EQ(read.texts[0], c.read);
    }
}

// A text made fit before it is sent is what a conforming reader gets back, so
// that a value computed from it (a length, a digest) holds at both ends.
TEST(Envelope, AFitTextTravelsUnchanged)
{
    const Soap::Operation up = parsed().operations.value("Upload");
    struct Case {
        QString text;
        QString fit;  // with "<br>" for a line break, to see where it went
    };
    const QString high(QChar(char16_t(0xD83D))), low(QChar(char16_t(0xDE00)));
    // The text marked "kept" holds characters at the edges of what is allowed: D7FF and E000
    // enclose the surrogates, and FFFD comes just before the forbidden FFFE. U+0085 and U+2028
    // also break lines but are legal in XML, so they are not replaced. In the long run the bad
    // units stand at indexes 13, 23 and 41, which are offsets 5, 7 and 1 within groups of eight.
    const Case cases[] = {
        {QStringLiteral("line\x0B" "break"), QStringLiteral("line<br>break")},  // a word processor's line break
        {QStringLiteral("page\x0C" "break"), QStringLiteral("page<br>break")},
        {QStringLiteral("a\x01" "b\x08" "c\x0E" "d\x1F" "e") + QChar(0), QStringLiteral("abcde")},
        {QStringView(u"x\uFFFEy\uFFFFz").toString(), QStringLiteral("xyz")},
        {QStringLiteral("lone ") + high + QStringLiteral("|") + low + QStringLiteral("|") + low + high,
         QStringLiteral("lone ||")},
        {QStringLiteral("pair ") + high + low, QStringLiteral("pair ") + high + low},
        {QStringView(u"kept: tab\there\r\n\u0085\u2028\uD7FF\uE000\uFFFD").toString(),
         QStringView(u"kept: tab\there\r\n\u0085\u2028\uD7FF\uE000\uFFFD").toString()},
        // Long runs of printable text, read eight at a time, with what is not
        // at every offset of a run.
        {QString(13, u'a') + QChar(0x01) + QString(9, u'b') + QChar(0xFFFF) + QString(17, u'c') + low + QString(8, u'd'),
         QString(13, u'a') + QString(9, u'b') + QString(17, u'c') + QString(8, u'd')},
        {QString(15, u'x') + high + low + QString(16, u'y'), QString(15, u'x') + high + low + QString(16, u'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The second argument replaces vertical tab and form feed only; the other characters XML
        // cannot carry vanish without a substitute.
        const QString fit = Soap::xmlFitText(c.text, u"<br>");
        EXPECT_EQ(fit, c.fit);
        EXPECT_TRUE(Soap::isXmlFitText(fit));
        // The original counts as fit just when fitting changed nothing, so the check and the
        // conversion must agree on every character.
        EXPECT_EQ(Soap::isXmlFitText(c.text), c.text == c.fit);
        const ConformingRead read = readConforming(request(up, {fit}), "user");
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        ASSERT_EQ(read.texts.size(), 1);
        EXPECT_EQ(read.texts[0], fit);
    }
}

TEST(Envelope, TheLengthOfEscapedTextIsKnownWithoutWritingIt)
{
    const QString high(QChar(char16_t(0xD83D))), low(QChar(char16_t(0xDE00)));
    // In the sixth text only the "x" and the final high and low half are usable; the four other
    // halves have no partner. The last text puts a pair across index 4096 and a lone high half
    // right after it.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain ascii"),
        QStringLiteral("a < b && c > d \"q\" 'a' \r\n\t"),
        QStringLiteral("é ß 张三 \U0001F600"),
        QStringLiteral("a\x01" "b\x1F") + QString(QChar(0)) + QStringView(u"\uFFFE\uFFFF").toString(),
        high + QStringLiteral("x") + low + low + high + high + low,
        QStringLiteral("plain ascii run&<>\"'\r\n\t张三\U0001F600 é~\x01").repeated(700),
        QString(4095, u'a') + high + low + high + QStringLiteral("z"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(Soap::escapedTextBytes(text), Soap::escapeText(text).size()) << text.toStdString();
}

TEST(Envelope, UnqualifiedParametersAreOutsideTheCallsNamespace)
{
    Soap::Operation op = parsed().operations.value("Upload");
    op.qualifiedParameters = false;
    // Holds an ampersand and a quote, both of which must be escaped in the namespace declaration
    // for the document to stay well formed and the name to read back unchanged.
    op.namespaceUri = QStringLiteral("urn:a&b\"c");
    QXmlStreamReader xml(request(op, {QStringLiteral("x")}));
    QStringList seen;
    while (!xml.atEnd()) {
        // Stored as local name, bar, namespace; nothing after the bar means that the element is in
        // no namespace.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            seen << xml.name().toString() + "|" + xml.namespaceUri().toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(seen.contains("Upload|urn:a&b\"c"));
    // A default namespace declared on the call element would be inherited by its children, and
    // `user` would then not be in the empty namespace expected here.
    EXPECT_TRUE(seen.contains("user|"));
}

TEST(Envelope, NamesThatCannotBeElementNamesAreRefused)
{
    struct Case {
        const char* name;
        bool ok;
    };
    // Digits, dots and hyphens may follow the first character but not lead. The colon is refused
    // although XML allows it in names, because it would split the name into a prefix and a local
    // part.
    const Case cases[] = {
        {"userName", true}, {"_x-1.2", true}, {"用户", true}, {"é", true},
        {"", false}, {"1abc", false}, {"-a", false}, {"a b", false}, {"a:b", false},
        {"a<b", false}, {"a&b", false}, {"a\"b", false}, {"a/b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Soap::isXmlName(QString::fromUtf8(c.name)), c.ok) << c.name;

    // A description whose parameter or request element has such a name cannot be driven.
    const QByteArray good(kDescription);
    const QByteArray badParameter = QByteArray(good).replace("name=\"user\"", "name=\"user name\"");
    // Both the reference in the message and the schema declaration are renamed, so the element is
    // still found and its name is the only thing wrong. The closing quotes in the patterns keep
    // UploadResponse from being changed.
    const QByteArray badElement = QByteArray(good)
                                      .replace("element=\"me:Upload\"", "element=\"me:1Upload\"")
                                      .replace("<xs:element name=\"Upload\">", "<xs:element name=\"1Upload\">");
    for (const QByteArray& text : {badParameter, badElement}) {
        Soap::Description d;
        QString reason;
        EXPECT_FALSE(Soap::parseWsdl(text, d, reason));
        EXPECT_TRUE(reason.contains("Upload")) << reason.toStdString();
    }
    Soap::Operation op = parsed().operations.value("Upload");
    // buildRequest has to check names itself, since an operation can be changed or filled in
    // without going through the parser.
    op.parameters[0].name = QStringLiteral("x y");
    QByteArray envelope;
    QString reason;
    EXPECT_FALSE(Soap::buildRequest(op, {QStringLiteral("a")}, envelope, reason));
}

// The placeholder is filled by replacing bytes in the UTF-8 form, not with arg(), so that a case
// can also insert bytes that are not valid UTF-8.
const QString kAnswer = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<s:Body><R xmlns=\"urn:x\"><RResult>%1</RResult></R></s:Body></s:Envelope>");

TEST(Envelope, AnswerReferencesAreReadStrictly)
{
    struct Case {
        QByteArray text;
        bool readable;
        QString result;
    };
    // Accepted are numeric references to characters XML allows and the five predefined names;
    // 24352 is 0x5F20, the character 张. A surrogate such as D800, or 110000, one past the last
    // code point 10FFFF, makes the whole answer unreadable instead of being dropped. Inside CDATA
    // "&#0;" is plain text and no reference, so it stays.
    const Case cases[] = {
        {"OK&#13;x&#xD;y&#10;", true, QStringLiteral("OK\rx\ry\n")},
        {"&lt;&gt;&amp;&quot;&apos;", true, QStringLiteral("<>&\"'")},
        {"&#x1F600;&#24352;", true, QStringLiteral("\U0001F600张")},
        {"<![CDATA[&#0; stays text]]>", true, QStringLiteral("&#0; stays text")},
        {"OK_0001_ab&#0;cd", false, {}},  // would cut the answer at the reference
        {"&#1;", false, {}},
        {"&#x1F;", false, {}},
        {"&#xFFFE;", false, {}},
        {"&#xD800;", false, {}},
        {"&#x110000;", false, {}},
        {"&#;", false, {}},
        {"&#x;", false, {}},
        {"&#12a;", false, {}},
        {"&nbsp;", false, {}},
        {"a & b", false, {}},
        {"raw\x01" "control", false, {}},
        {"bad \xff\xfe utf-8", false, {}},
    };
    for (const Case& c : cases) {
        const Soap::Answer a = Soap::readAnswer(kAnswer.toUtf8().replace("%1", c.text));
        EXPECT_EQ(a.kind, c.readable ? Soap::Answer::Kind::Result : Soap::Answer::Kind::Unreadable) << c.text.toStdString();
        if (c.readable) {
            EXPECT_EQ(a.text, c.result) << c.text.toStdString();
        }
    }
    // The same strictness holds for the text of a fault: a bad reference makes the answer
    // unreadable, not a fault with a shortened message.
    const QByteArray fault = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                             "<faultcode>s:Server</faultcode><faultstring>disk&#0;full</faultstring></s:Fault></s:Body></s:Envelope>";
    EXPECT_EQ(Soap::readAnswer(fault).kind, Soap::Answer::Kind::Unreadable);
}

TEST(Envelope, DeeplyNestedDocumentsAreReadWithoutRecursion)
{
    // A walk that recursed once per level ran out of stack at 60,000 levels.
    constexpr int kDepth = 300000;
    QByteArray nested;
    // A level takes 3 bytes to open and 4 to close, so 300,000 levels and "deep" need 2,100,004
    // bytes and fit without growing the buffer. kMaxDocumentBytes has to stay above that size plus
    // the envelope, or the answer below would be refused for its length.
    nested.reserve(kDepth * 8 + 16);
    for (int i = 0; i < kDepth; ++i)
        nested += "<a>";
    nested += "deep";
    for (int i = 0; i < kDepth; ++i)
        nested += "</a>";
    const Soap::Answer a = Soap::readAnswer(kAnswer.toUtf8().replace("%1", "x" + nested + "y"));
    EXPECT_EQ(a.kind, Soap::Answer::Kind::Result);
    // Text before, inside and after the nested elements is joined in document order.
    EXPECT_EQ(a.text, "xdeepy");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(nested.constData(), size_t(nested.size())));
    // textOf is also called directly on the document node, so its own walk has to manage this
    // depth and not just the one behind readAnswer.
    EXPECT_EQ(Soap::textOf(doc), "deep");

    Soap::Description d;
    QString reason;
    // The nested elements hold no port, so a refusal is the right outcome; what counts is that the
    // parser gets there without running out of stack.
    EXPECT_FALSE(Soap::parseWsdl("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\">" + nested + "</definitions>",
                                 d, reason));
}

TEST(Envelope, DocumentsAboveTheLimitAreRefusedUnread)
{
    // The padding alone is as long as the limit, so together with any document it goes over.
    // Spaces after the root element are legal XML, which leaves the size as the only reason to
    // refuse.
    const QByteArray padding(Soap::kMaxDocumentBytes, ' ');
    const Soap::Answer a = Soap::readAnswer(kAnswer.toUtf8().replace("%1", "OK_0001") + padding);
    EXPECT_EQ(a.kind, Soap::Answer::Kind::Unreadable);
    EXPECT_TRUE(a.text.contains(QString::number(Soap::kMaxDocumentBytes))) << a.text.toStdString();
    // Just within the limit still reads.
    const QByteArray fits = kAnswer.toUtf8().replace("%1", "OK_0001");
    // Pads to exactly kMaxDocumentBytes, so the limit itself is still allowed.
    EXPECT_EQ(Soap::readAnswer(fits + QByteArray(Soap::kMaxDocumentBytes - fits.size(), ' ')).text, "OK_0001");

    Soap::Description d;
    QString reason;
    EXPECT_FALSE(Soap::parseWsdl(QByteArray(kDescription) + padding, d, reason));
    EXPECT_TRUE(reason.contains(QString::number(Soap::kMaxDocumentBytes))) << reason.toStdString();
}

}  // namespace

namespace {

// A description of `count` operations, Op<i> taking parameters p<i>a (text)
// and p<i>b (bytes), with its messages and schema elements declared in the
// reverse order of the operations and a foreign element of a message's name
// ahead of each real message.
QByteArray reorderedDescription(int count)
{
    QByteArray types, messages, portType, binding;
    // Counts down while the loop for the operations counts up: with 40 operations the schema
    // starts with Op39 and the port type with Op0, so pairing the parts by position would mix them
    // up.
    for (int i = count - 1; i >= 0; --i) {
        const QByteArray op = "Op" + QByteArray::number(i);
        const QByteArray p = "p" + QByteArray::number(i);
        types += "<s:element name=\"" + op + "\"><s:complexType><s:sequence><s:element name=\"" + p
            + "a\" type=\"s:string\"/><s:element name=\"" + p + "b\" type=\"s:base64Binary\"/>"
              "</s:sequence></s:complexType></s:element>";
        // The foreign element has the same local name and name attribute as the real message but
        // points to an element that is not declared. A search that ignores the namespace meets it
        // first and finds no parameters.
        messages += "<f:message xmlns:f=\"urn:foreign\" name=\"" + op + "In\"><f:part element=\"tns:Nothing\"/></f:message>"
                    "<message name=\"" + op + "In\"><part name=\"parameters\" element=\"tns:" + op + "\"/></message>";
    }
    for (int i = 0; i < count; ++i) {
        const QByteArray op = "Op" + QByteArray::number(i);
        portType += "<operation name=\"" + op + "\"><input message=\"tns:" + op + "In\"/></operation>";
        binding += "<operation name=\"" + op + "\"><soap:operation soapAction=\"urn:r/" + op + "\"/></operation>";
    }
    return "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
           " xmlns:tns=\"urn:r\"><types><s:schema xmlns:s=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:r\""
           " elementFormDefault=\"qualified\">" + types + "</s:schema></types>" + messages
           + "<portType name=\"P\">" + portType + "</portType><binding name=\"B\" type=\"tns:P\">" + binding
           + "</binding><service name=\"S\"><port name=\"B\" binding=\"tns:B\"><soap:address location=\"http://r/\"/>"
             "</port></service></definitions>";
}

TEST(Wsdl, PartsAreFoundByNameInWhateverOrderTheyAreDeclared)
{
    constexpr int kCount = 40;
    const QByteArray text = reorderedDescription(kCount);
    Soap::Description d;
    QString reason;
    ASSERT_TRUE(Soap::parseWsdl(text, d, reason)) << reason.toStdString();
    ASSERT_EQ(d.operations.size(), kCount);
    for (int i = 0; i < kCount; ++i) {
        const Soap::Operation op = d.operations.value(QStringLiteral("Op%1").arg(i));
        EXPECT_EQ(op.requestElement, QStringLiteral("Op%1").arg(i));
        EXPECT_EQ(op.soapAction, QStringLiteral("urn:r/Op%1").arg(i));
        EXPECT_EQ(op.namespaceUri, "urn:r");
        // Fatal because both parameters are indexed below.
        ASSERT_EQ(op.parameters.size(), 2) << i;
        EXPECT_EQ(op.parameters[0].name, QStringLiteral("p%1a").arg(i));
        EXPECT_FALSE(op.parameters[0].bytes);
        EXPECT_EQ(op.parameters[1].name, QStringLiteral("p%1b").arg(i));
        EXPECT_TRUE(op.parameters[1].bytes);
    }

    // A call reads just its own operation, wherever it stands.
    for (const int i : {kCount - 1, 0, kCount / 2, 0}) {
        // Loaded anew for each index, so each lookup is the first on its document and cannot lean
        // on an earlier one. With 40 operations the order is 39, 0, 20, 0.
        Soap::DescriptionDocument document;
        ASSERT_TRUE(document.load(text, reason)) << reason.toStdString();
        EXPECT_EQ(document.endpoint(), "http://r/");
        Soap::Operation op;
        ASSERT_EQ(document.operation(QStringLiteral("Op%1").arg(i), op, reason), Soap::DescriptionDocument::Lookup::Found);
        // value(0) gives an empty parameter if the list is empty, so a failed read shows up as a
        // wrong name and not as an access out of range.
        EXPECT_EQ(op.parameters.value(0).name, QStringLiteral("p%1a").arg(i));
        // An unknown name is reported as Missing, which callers can tell apart from Unusable, an
        // operation that is declared but cannot be called.
        EXPECT_EQ(document.operation("Op999", op, reason), Soap::DescriptionDocument::Lookup::Missing);
    }
}

TEST(Wsdl, AnOperationWithAnUnusableNameIsUnusableOnlyForItsCall)
{
    // Each pair is a replacement made in kDescription. The first two spoil a parameter name and
    // the others the SOAP action: the references &#13;&#10; decode to CR and LF inside the
    // attribute, and &quot; decodes to a quote.
    const std::pair<const char*, const char*> changes[] = {
        {"name=\"user\"", "name=\"user name\""},
        {"name=\"data\"", "name=\"&#1;data\""},
        // A SOAP action that would end its header line and start another.
        {"soapAction=\"urn:example:pics/Upload\"", "soapAction=\"urn:x&#13;&#10;X-Injected: 1\""},
        {"soapAction=\"urn:example:pics/Upload\"", "soapAction=\"urn:x&quot; more\""},
    };
    for (const auto& [from, to] : changes) {
        QByteArray text(kDescription);
        // If kDescription is edited and a pattern no longer occurs in it, this fails at once
        // instead of letting the test run on an unchanged description.
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        Soap::DescriptionDocument document;
        QString reason;
        // Loading succeeds because names and actions are judged per operation when it is looked
        // up. parseWsdl, in contrast, refuses the whole description for the same bad parameter
        // name.
        ASSERT_TRUE(document.load(text, reason)) << reason.toStdString();
        Soap::Operation op;
        EXPECT_EQ(document.operation("Upload", op, reason), Soap::DescriptionDocument::Lookup::Unusable) << to;
        EXPECT_TRUE(reason.contains("Upload")) << reason.toStdString();
        // Asked of the same document after the failed lookup, so one unusable operation must
        // neither spoil the others nor leave the document in a bad state.
        EXPECT_EQ(document.operation("Ping", op, reason), Soap::DescriptionDocument::Lookup::Found);
    }
}

}  // namespace
