// Where the SOAP client sends a call and how much it takes in: no redirect is
// followed, only the service's hosts are posted to, and an overlong
// description or answer is refused as unreadable.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>

#include "ScriptedHttpServer.h"
#include "SoapFixtures.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapClient.h"
#include "platform/soap/SoapLimits.h"

namespace {

using Connection = ScriptedHttpServer::Connection;

// One server plays every host: the service's own ("*.velmora.localhost") and
// a stranger ("other.localhost"). Each path of the description names the
// endpoint the test wants.
class SoapTransportTest : public ::testing::Test {
protected:
    SoapTransportTest()
        : server([this](const ScriptedHttpServer::Request& r, Connection& c) { serve(r, c); })
    {
    }

    // Tests that shorten the time-outs leave the program's own behind.
    void TearDown() override { Http::setTimeouts({}); }

    QByteArray hostPort(const char* host) const { return QByteArray(host) + ':' + QByteArray::number(server.port()); }
    QString wsdlUrl(const char* path) const
    {
        return QStringLiteral("http://%1%2?WSDL").arg(QString::fromLatin1(hostPort("web1.velmora.localhost")), QLatin1String(path));
    }
    QString domain() const { return QStringLiteral(".velmora.localhost:%1").arg(server.port()); }

    QList<QByteArray> hostsAsked() const
    {
        QList<QByteArray> hosts;
        for (const auto& r : server.requests())
            hosts.append(r.host.left(r.host.indexOf(':')));
        return hosts;
    }
    bool postReached(const char* host) const
    {
        for (const auto& r : server.requests())
            if (r.method == "POST" && r.host.startsWith(host))
                return true;
        return false;
    }

    // Throws the client's error, or gives the answer.
    QString call(const char* path)
    {
        SoapClient client(domain());
        client.init(wsdlUrl(path));
        return client.call(QStringLiteral("Ping"), {QStringLiteral("demo")});
    }

    ScriptedHttpServer server;
    // What "/changing" describes: the endpoint "/ok", the endpoint "/second",
    // or no description at all.
    std::atomic<int> changing{0};

private:
    void serve(const ScriptedHttpServer::Request& r, Connection& c)
    {
        const QByteArray http = "http://";
        if (r.method == "GET") {
            if (r.path == "/own?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("img1.velmora.localhost") + "/ok"));
            else if (r.path == "/stranger?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("other.localhost") + "/ok"));
            else if (r.path == "/nested?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost.other.localhost") + "/ok"));
            else if (r.path == "/moved?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost") + "/moved"));
            else if (r.path == "/huge-answer?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost") + "/huge"));
            else if (r.path == "/redirected?WSDL")
                c.reply(302, "", "Location: " + http + hostPort("other.localhost") + "/own?WSDL\r\n");
            else if (r.path == "/cut?WSDL" || r.path == "/nothing?WSDL" || r.path == "/status?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost") + r.path.chopped(5)));
            else if (r.path == "/announced?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost") + "/announced"));
            else if (r.path == "/trickle?WSDL")
                c.reply(200, SoapFixtures::description(http + hostPort("web1.velmora.localhost") + "/trickle"));
            else if (r.path == "/changing?WSDL")
                c.reply(200, changing == 2 ? QByteArray("<definitions/>")
                                           : SoapFixtures::description(http + hostPort("web1.velmora.localhost") +
                                                                       (changing == 0 ? "/ok" : "/second")));
            else if (r.path == "/huge?WSDL")
                c.reply(200, "<!--" + QByteArray(Soap::kMaxDocumentBytes, ' ') + "-->" + SoapFixtures::description("x"));
            else
                c.reply(404, "");
            return;
        }
        if (r.path == "/ok")
            c.reply(200, SoapFixtures::answer("OK_0001"));
        else if (r.path == "/second")
            c.reply(200, SoapFixtures::answer("OK_0002"));
        else if (r.path == "/moved")
            c.reply(307, "", "Location: " + http + hostPort("other.localhost") + "/ok\r\n");
        else if (r.path == "/huge")
            c.reply(200, SoapFixtures::answer(QByteArray(Soap::kMaxDocumentBytes, 'a')));
        else if (r.path == "/trickle") {
            // A whole answer at 20 bytes a second, never pausing long enough to stall.
            const QByteArray body = SoapFixtures::answer(QByteArray(400, 'a'));
            if (!c.send(Connection::head(200, "Content-Length: " + QByteArray::number(body.size()) + "\r\n") + "\r\n"))
                return;
            for (char b : body)
                if (!c.pause(50) || !c.send(QByteArray(1, b)))
                    return;
        }
        else if (r.path == "/cut")
            c.send(Connection::head(200, "Content-Length: 400\r\n") + "\r\n<?xml");
        else if (r.path == "/nothing")
            return;
        else if (r.path == "/status")
            c.reply(502, "Bad Gateway");
        else if (r.path == "/announced") {
            // 8 MB announced, 200 bytes a second sent, for at most 10 s.
            if (!c.send(Connection::head(200, "Content-Length: 8000000\r\n") + "\r\n"))
                return;
            for (int i = 0; i < 100; ++i)
                if (!c.pause(100) || !c.send(QByteArray(20, ' ')))
                    return;
        }
        else
            c.reply(404, "");
    }
};

TEST_F(SoapTransportTest, AnEndpointOnAnotherHostOfTheServiceIsCalled)
{
    EXPECT_EQ(call("/own"), "OK_0001");
    EXPECT_TRUE(postReached("img1.velmora.localhost"));
}

TEST_F(SoapTransportTest, TheEnvelopeNeverLeavesTheServiceHosts)
{
    struct Case {
        const char* path;
        SoapError::Kind kind;
    };
    const Case cases[] = {
        {"/stranger", SoapError::Kind::Other},         // the description names another host
        {"/nested", SoapError::Kind::Other},           // a service host's name inside another's
        {"/moved", SoapError::Kind::Other},            // the call answered with 307
        {"/redirected", SoapError::Kind::WsdlNotLoadable},  // the description moved elsewhere
    };
    for (const Case& c : cases) {
        try {
            call(c.path);
            ADD_FAILURE() << c.path << " was answered";
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.path << ": " << e.what();
        }
    }
    EXPECT_FALSE(hostsAsked().contains("other.localhost"));
    EXPECT_FALSE(hostsAsked().contains("web1.velmora.localhost.other.localhost"));

    // Without a domain, only the description's own host is posted to.
    SoapClient plain;
    plain.init(wsdlUrl("/own"));
    EXPECT_THROW(plain.call(QStringLiteral("Ping"), {QStringLiteral("demo")}), SoapError);
    EXPECT_FALSE(postReached("img1"));
}

TEST_F(SoapTransportTest, ADescriptionChangedBetweenTwoCallsIsObeyed)
{
    // The same address, call after call, as the service describes itself at
    // the time: a text read before is not read again, a changed one is.
    const struct {
        int describes;
        const char* answer;  // none: the description cannot be read
    } calls[] = {{0, "OK_0001"}, {0, "OK_0001"}, {1, "OK_0002"}, {2, nullptr}, {0, "OK_0001"}, {1, "OK_0002"}};
    int gets = 0;
    for (const auto& step : calls) {
        SCOPED_TRACE(step.describes);
        changing = step.describes;
        if (step.answer) {
            EXPECT_EQ(call("/changing"), QLatin1String(step.answer));
        } else {
            try {
                call("/changing");
                ADD_FAILURE() << "a broken description was read";
            } catch (const SoapError& e) {
                EXPECT_EQ(e.kind(), SoapError::Kind::WsdlNotLoadable);
                EXPECT_TRUE(e.description().contains("not a service description")) << e.description().toStdString();
            }
        }
        // Every call fetches the description afresh.
        int now = 0;
        for (const auto& r : server.requests())
            now += r.method == "GET" && r.path == "/changing?WSDL";
        EXPECT_EQ(now, ++gets);
    }
}

TEST_F(SoapTransportTest, AnOverlongDescriptionOrAnswerIsRefusedAsUnreadable)
{
    try {
        call("/huge");
        ADD_FAILURE() << "an overlong description was read";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::WsdlNotLoadable);
        EXPECT_TRUE(e.description().contains("WSDLReader"));
    }
    try {
        call("/huge-answer");
        ADD_FAILURE() << "an overlong answer was read";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Other);
        EXPECT_FALSE(e.description().toLower().contains("connection time out"));
    }
}

TEST_F(SoapTransportTest, ATricklingAnswerEndsAsATimeOut)
{
    // A minute and a kilobyte in the program; a second and a kilobyte here.
    Http::setTimeouts({2000, 400, 1000, 1024});
    try {
        call("/trickle");
        ADD_FAILURE() << "a trickling answer was waited for to its end";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::TimeOut) << e.what();
        EXPECT_TRUE(e.description().toLower().contains("connection time out")) << e.what();
    }
}

TEST_F(SoapTransportTest, AnAnswerThatKeepsTheMinimumRateEndsAtItsDeadline)
{
    // The rate rule as in the program, which 20 bytes a second passes; the
    // deadline shortened to half a second plus a kilobyte a second.
    Http::setTimeouts({2000, 400, 60000, 1024, 500, 1024});
    const auto started = std::chrono::steady_clock::now();
    try {
        call("/trickle");
        ADD_FAILURE() << "a trickling answer was waited for to its end";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::TimeOut) << e.what();
        EXPECT_TRUE(e.description().toLower().contains("connection time out")) << e.what();
        EXPECT_TRUE(e.description().contains("deadline")) << e.what();
    }
    // The answer's 700 bytes or so at a kilobyte a second, not its 35 s at 20 bytes a second.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000));
}

TEST_F(SoapTransportTest, AnAnnouncedAnswerLengthDoesNotHoldTheCall)
{
    // The program's rules with the deadline's base shortened to 300 ms: the
    // 8 MB the server announces would allow over an hour, the bytes that
    // came a third of a second. The server gives up after 10 s, which a call
    // that waited for the announced length would report as a broken answer.
    Http::setTimeouts({2000, 60000, 60000, 1024, 300, 2048});
    try {
        call("/announced");
        ADD_FAILURE() << "a trickling answer was taken";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::TimeOut) << e.what();
        EXPECT_TRUE(e.description().contains("deadline")) << e.what();
    }
}

TEST_F(SoapTransportTest, AFailedCallIsDescribedInChineseFirst)
{
    // Descriptions reach the member's message boxes: a sentence in Chinese,
    // then the transport's own words in brackets.
    const char* const paths[] = {"/cut", "/nothing", "/status", "/huge-answer", "/stranger"};
    for (const char* path : paths) {
        try {
            call(path);
            ADD_FAILURE() << path << " was answered";
        } catch (const SoapError& e) {
            const QString sentence = e.description().section(QStringLiteral("（"), 0, 0);
            EXPECT_FALSE(sentence.isEmpty()) << path << ": " << e.what();
            EXPECT_FALSE(sentence.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << path << ": " << e.what();
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("）"))) << path << ": " << e.what();
            EXPECT_EQ(e.kind(), SoapError::Kind::Other) << path << ": " << e.what();
        }
    }
}

}  // namespace
