// The envelopes between the client and the stand-in as a conforming XML
// reader sees them, and the stand-in's listening socket under misuse: a port
// already taken, an oversize upload, connections that stall.
#include <gtest/gtest.h>

#include <QProcess>
#include <QXmlStreamReader>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServiceFixture.h"
#include "localservice/SoapMessages.h"
#include "platform/http/Http.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/SoapClient.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

// What Qt's conforming reader makes of a SOAP envelope: the error, if any, and
// the text of the first element inside the body's first element (a result or
// a faultstring).
struct Reading {
    QString error;
    QString firstChild;  // local name of the body's first element
    QString text;
};

Reading readConforming(const QByteArray& document)
{
    Reading out;
    QXmlStreamReader xml(document);
    int depth = 0;
    bool inText = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 3 && out.firstChild.isEmpty())
                out.firstChild = xml.name().toString();
            inText = depth == 4 && (out.text.isEmpty() && (xml.name() != u"faultcode"));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            inText = inText && depth >= 4;
            break;
        case QXmlStreamReader::Characters:
            if (inText)
                out.text += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError())
        out.error = xml.errorString();
    return out;
}

class SoapExchangeTest : public ServiceTest {
protected:
    QString endpoint() const { return QStringLiteral("http://") + ServiceHost(HostRole::Picture) + "/services/shopimgser001.asmx"; }

    Http::Response post(const QByteArray& envelope) const
    {
        return Http::post(endpoint(), envelope,
                          {{"Content-Type", "text/xml; charset=utf-8"},
                           {"SOAPAction", "\"http://velmora.localhost/services/GetDirInfo\""}});
    }

    // The client's own request for a method of the picture service.
    QByteArray clientRequest(const QString& method, const QList<QVariant>& args)
    {
        SoapClient client;
        client.init(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"));
        QByteArray envelope;
        QString reason;
        EXPECT_TRUE(Soap::buildRequest(client.description().operations.value(method), args, envelope, reason));
        return envelope;
    }

    QList<QVariant> member() const { return {CurrentUser, LoginField(5), LoginField(6)}; }
};

const QByteArray kStart =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<GetDirInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>";
const QByteArray kEnd = "</GetDirInfo></soap:Body></soap:Envelope>";

TEST_F(SoapExchangeTest, RequestsThatAreNotWellFormedGetAFault)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    const QByteArray cases[] = {
        declaration + declaration + kStart + kEnd,  // two declarations
        kStart + "<password>x" + kEnd,              // an element left open
        kStart + "<password>a&#0;b</password>" + kEnd,
        kStart + "<password>a\x01" "b</password>" + kEnd,
        kStart + "<password>a &nbsp; b</password>" + kEnd,
        "<!DOCTYPE x [<!ENTITY e \"demo\">]>" + kStart + kEnd,
        kStart + "<?pi here?>" + kEnd,
        kStart + "<x:password>a</x:password>" + kEnd,  // an undeclared prefix
        kStart + kEnd + "<after/>",
        QByteArray(),
    };
    for (const QByteArray& envelope : cases) {
        const Http::Response r = post(envelope);
        ASSERT_TRUE(r.complete()) << r.errorText.toStdString();
        EXPECT_EQ(r.status, 500) << envelope.toStdString() << "\n" << r.body.toStdString();
        const Reading read = readConforming(r.body);
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        EXPECT_EQ(read.firstChild, "Fault") << envelope.toStdString();
        EXPECT_FALSE(read.text.isEmpty());
        EXPECT_EQ(Soap::readAnswer(r.body).kind, Soap::Answer::Kind::Fault);
    }
    // The same request, well-formed, is answered.
    const Http::Response ok = post(declaration + kStart + kEnd);
    EXPECT_EQ(ok.status, 200) << ok.body.toStdString();
}

TEST_F(SoapExchangeTest, TheClientsRequestAndTheAnswerReadWithAConformingReader)
{
    const QString memo = QStringLiteral("first\rsecond & <third> \"4\"\x01");
    const CallOutcome upload = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "UploadFile01",
                                           member() + QList<QVariant>{"wwwshop", "1", "fixed", ".swf", memo, kBytes});
    ASSERT_TRUE(IsDataSuccess(upload.answer)) << upload.answer.toStdString() << upload.error.toStdString();

    const QByteArray request = clientRequest("GetDirFileInfo", member() + QList<QVariant>{"wwwshop"});
    EXPECT_TRUE(readConforming(request).error.isEmpty());
    const Http::Response r = post(request);
    ASSERT_TRUE(r.succeeded()) << r.body.toStdString();
    const Reading read = readConforming(r.body);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.firstChild, "GetDirFileInfoResponse");
    // The carriage return arrived as one and came back as one; the control character never travelled.
    EXPECT_TRUE(read.text.contains("first\rsecond &amp;x_;third&amp;d_; \"4\"") || read.text.contains("first\rsecond & &x_;third&d_; \"4\""))
        << read.text.toStdString();
    EXPECT_FALSE(read.text.contains(QChar(1)));
    EXPECT_EQ(Soap::readAnswer(r.body).text, read.text);
}

TEST_F(SoapExchangeTest, ATextBeginningWithUFeffKeepsItOnTheWayInAndOut)
{
    // U+FEFF at the start of a text is a character of it; only a document
    // may begin with a byte order mark.
    const QString memo = QChar(0xFEFF) + QStringLiteral("备注");
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const CallOutcome upload =
        CallService(url, "UploadFile01", member() + QList<QVariant>{"wwwshop", "1", "fixed", ".swf", memo, kBytes});
    ASSERT_TRUE(IsDataSuccess(upload.answer)) << upload.answer.toStdString() << upload.error.toStdString();
    EXPECT_EQ(service().requestLog().of("UploadFile01").value(0).text(7), memo);
    const CallOutcome files = CallService(url, "GetDirFileInfo", member() + QList<QVariant>{"wwwshop"});
    ASSERT_TRUE(IsDataSuccess(files.answer)) << files.answer.toStdString() << files.error.toStdString();
    EXPECT_TRUE(files.answer.contains("{/F}" + memo + "{/F}")) << files.answer.toStdString();

    // An answer that begins with it reaches the caller whole.
    const QString answer = QChar(0xFEFF) + QStringLiteral("Error_0004");
    addFault({Fault::Kind::Refusal, "GetDirInfo", 500, 0, answer, 1});
    const CallOutcome refused = CallService(url, "GetDirInfo", member());
    ASSERT_TRUE(refused.ok) << refused.error.toStdString();
    EXPECT_EQ(refused.answer, answer);
}

TEST_F(SoapExchangeTest, RequestsInEveryEncodingQtDecodesAreAnsweredUnknownOnesGetAFault)
{
    // The demo member's name in a request declared as GB18030 or GBK; a
    // character reference longer than 31 bytes; an unknown encoding after a
    // byte order mark.
    const QByteArray call = kStart.sliced(0, kStart.indexOf("<userName>")) + "<userName>demo</userName><password>"
        + LoginField(5).toUtf8() + "</password><hostPrefix>" + LoginField(6).toUtf8() + "</hostPrefix>" + kEnd;
    struct Case {
        const char* what;
        QByteArray envelope;
        bool answered;
    };
    const Case cases[] = {
        {"GB18030", "<?xml version=\"1.0\" encoding=\"GB18030\"?>" + call, true},
        {"GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?>" + call, true},
        {"a long character reference",
         QByteArray(call).replace("<userName>demo", "<userName>&#" + QByteArray(40, '0') + "100;emo"), true},
        {"a byte order mark and an unknown encoding", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"bogus\"?>" + call, false},
    };
    for (const Case& c : cases) {
        const Http::Response r = post(c.envelope);
        ASSERT_TRUE(r.complete()) << c.what << ": " << r.errorText.toStdString();
        const Soap::Answer a = Soap::readAnswer(r.body);
        if (c.answered) {
            EXPECT_EQ(r.status, 200) << c.what << ": " << r.body.toStdString();
            EXPECT_TRUE(IsDataSuccess(a.text)) << c.what << ": " << a.text.toStdString();
        } else {
            EXPECT_EQ(r.status, 500) << c.what;
            EXPECT_EQ(a.kind, Soap::Answer::Kind::Fault) << c.what;
        }
    }
}

TEST_F(SoapExchangeTest, AnswersAndFaultsCarryEveryTextAConformingReaderCanRead)
{
    struct Case {
        QString text;
        QString read;
    };
    const Case cases[] = {
        {QStringLiteral("OK_0001_a\rb\r\nc"), QStringLiteral("OK_0001_a\rb\r\nc")},
        {QStringLiteral("<&>]]>\""), QStringLiteral("<&>]]>\"")},
        {QStringLiteral("x\x02y\x1Fz") + QChar(char16_t(0xFFFF)) + QChar(char16_t(0xDC00)), QStringLiteral("xyz")},
    };
    for (const Case& c : cases) {
        for (const QByteArray& body : {answerEnvelope("GetDirInfo", c.text), faultEnvelope(c.text)}) {
            const Reading read = readConforming(body);
            EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString() << body.toStdString();
            EXPECT_EQ(read.text, c.read) << body.toStdString();
        }
    }
}

TEST_F(SoapExchangeTest, ADeeplyNestedRequestIsAnsweredAndTheServiceGoesOn)
{
    // 1.4 MB of nesting inside one argument: a reader that recursed once per
    // level ran out of stack on far less.
    constexpr int kDepth = 200000;
    QByteArray nested;
    nested.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i)
        nested += "<a>";
    for (int i = 0; i < kDepth; ++i)
        nested += "</a>";
    const Http::Response deep = post(kStart + "<password>" + nested + "</password>" + kEnd);
    ASSERT_TRUE(deep.complete()) << deep.errorText.toStdString();
    EXPECT_TRUE(readConforming(deep.body).error.isEmpty());
    EXPECT_EQ(Soap::readAnswer(deep.body).text, "Error_0001");  // read, and refused as a wrong password

    EXPECT_TRUE(CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo", member()).ok);
}

TEST_F(SoapExchangeTest, ADescriptionNamingAParameterOutsideXmlIsOneThatCannotBeRead)
{
    // The stand-in's own description of the picture service, with a
    // parameter renamed to something no element can be called.
    const Http::Response real = Http::get(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"));
    ASSERT_TRUE(real.succeeded());
    QByteArray broken = real.body;
    ASSERT_TRUE(broken.contains("name=\"hostPrefix\""));
    broken.replace("name=\"hostPrefix\"", "name=\"host&lt;Prefix\"");
    service().handlers().addPages({HostKind::Picture}, QStringLiteral("/broken/"),
                                  [broken](ServiceState&, const PageRequest&) -> std::optional<PageReply> {
                                      return PageReply{200, "text/xml; charset=utf-8", broken};
                                  });
    const CallOutcome o = CallService("http://" + ServiceHost(HostRole::Picture) + "/broken/shopimgser001.asmx?WSDL",
                                      "GetDirInfo", member());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failure, CallOutcome::WsdlNotLoadable) << o.error.toStdString();
    EXPECT_EQ(ClassifyFailure(o.error), CallOutcome::WsdlNotLoadable);
}

// A raw connection to the stand-in, for what a well-behaved client never does.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~RawConnection() { ::close(m_fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }
    bool send(const QByteArray& bytes) { return ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size(); }
    // The head of the answer: what arrives up to its first empty line, or
    // until the other side closes or ten seconds pass without a byte.
    QByteArray receiveHead()
    {
        QByteArray all;
        char buffer[4096];
        for (ssize_t n; !all.contains("\r\n\r\n") && (n = ::recv(m_fd, buffer, sizeof(buffer), 0)) > 0;)
            all.append(buffer, n);
        return all;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

TEST_F(SoapExchangeTest, ASecondServiceCannotListenOnATakenPort)
{
    QTemporaryDir data;
    Server second(data.path());
    EXPECT_FALSE(second.start(service().port()));
    // The first one still answers every call.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo", member()).ok);
}

TEST_F(SoapExchangeTest, TheServiceProgramRefusesToStartOnATakenPort)
{
    QTemporaryDir data;
    QProcess p;
    p.start(QStringLiteral(VELMORA_BINARY_DIR "/localservice/velmora-localservice"),
            {"--port", QString::number(service().port()), "--data", data.path() + "/second"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("cannot listen on 127.0.0.1:" + QString::number(service().port())));
}

TEST_F(SoapExchangeTest, AnUploadAboveTheLimitIsRefusedBeforeItIsRead)
{
    RawConnection c(service().port());
    ASSERT_TRUE(c.connected());
    const QByteArray head = "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: " + ServiceHost(HostRole::Picture).toUtf8()
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(550 * 1024 * 1024)
        + "\r\n\r\n";
    ASSERT_TRUE(c.send(head + kStart));
    const QByteArray answer = c.receiveHead();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();

    // An upload within the limit is still read and answered (stored, or refused for the member's space).
    const QByteArray big(12 * 1024 * 1024, 'x');
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "UploadFile01",
                                      member() + QList<QVariant>{"wwwshop", "1", "big", ".swf", "m", big});
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(IsDataSuccess(o.answer) || o.answer == "Error_0004") << o.answer.toStdString();
}

TEST_F(SoapExchangeTest, SlowConnectionsDoNotHoldUpOtherCalls)
{
    // More connections than the library's own pool has workers, each inside
    // its request head and sending a byte now and then, never enough to be
    // dropped for silence.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 24; ++i) {
        slow.push_back(std::make_unique<RawConnection>(service().port()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send("POST /services/shopimgser001.asmx HTTP/1.1\r\nHo"));
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            for (auto& c : slow)
                c->send("s");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    Http::setTimeouts({5000, 8000});
    const CallOutcome o =
        CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo", member());
    done = true;
    trickle.join();
    EXPECT_TRUE(o.ok) << o.error.toStdString();
}

}  // namespace
