// Transfers against a scripted loopback server: slow lines, stalls, bodies
// above a limit and redirects.
#include <gtest/gtest.h>

#include <QUrl>

#include "ScriptedHttpServer.h"
#include "platform/http/Http.h"

namespace {

using Connection = ScriptedHttpServer::Connection;

// Short time-outs for one test, restored afterwards.
class HttpTransferTest : public ::testing::Test {
protected:
    void SetUp() override { Http::setTimeouts({2000, 400}); }
    void TearDown() override { Http::setTimeouts({}); }

    static QString url(const ScriptedHttpServer& s, const char* host, const char* path)
    {
        return QStringLiteral("http://%1:%2%3").arg(QLatin1String(host)).arg(s.port()).arg(QLatin1String(path));
    }
    static QString domain(const ScriptedHttpServer& s) { return QStringLiteral(".velmora.localhost:%1").arg(s.port()); }
};

TEST_F(HttpTransferTest, ASlowTransferThatKeepsMovingIsNeverCutOff)
{
    // Well past the stall time in all, but never a pause as long as it.
    const QByteArray body(24, 'p');
    ScriptedHttpServer server([&](const auto&, Connection& c) {
        if (!c.send(Connection::head(200, "Content-Length: 24\r\n") + "\r\n"))
            return;
        for (char b : body)
            if (!c.pause(60) || !c.send(QByteArray(1, b)))
                return;
    });
    ASSERT_NE(server.port(), 0);
    const Http::Response r = Http::get(url(server, "img1.velmora.localhost", "/slow"));
    EXPECT_TRUE(r.succeeded()) << r.errorText.toStdString();
    EXPECT_EQ(r.body, body);

}

TEST_F(HttpTransferTest, ASlowUploadIsNeverCutOff)
{
    // The line takes 4 KiB every 10 ms: the whole body needs well over the stall time.
    ScriptedHttpServer server([](const auto&, Connection& c) { c.reply(200, "OK_0001"); }, 10);
    Http::Request post;
    post.url = url(server, "img1.velmora.localhost", "/up");
    post.method = "POST";
    post.body = QByteArray(512 * 1024, 'u');
    const auto started = std::chrono::steady_clock::now();
    const Http::Response up = Http::perform(post);
    EXPECT_TRUE(up.succeeded()) << up.errorText.toStdString();
    EXPECT_EQ(up.body, "OK_0001");
    EXPECT_EQ(server.requests().value(0).body, post.body);
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(800));
}

TEST_F(HttpTransferTest, AnUploadTheLineNoLongerTakesEndsAsATimeOut)
{
    // Far more than the system's buffers take at once, and the line stops.
    ScriptedHttpServer server([](const auto&, Connection& c) { c.reply(200, "OK_0001"); }, 1500);
    Http::Request post;
    post.url = url(server, "img1.velmora.localhost", "/up");
    post.method = "POST";
    post.body = QByteArray(16 * 1024 * 1024, 'u');
    const Http::Response up = Http::perform(post);
    EXPECT_EQ(up.failure, Http::Failure::TimedOut) << up.errorText.toStdString();
}

TEST_F(HttpTransferTest, AStalledTransferEndsAsATimeOut)
{
    struct Case {
        const char* name;
        QByteArray before;  // sent before the server falls silent
    };
    const Case cases[] = {
        {"no answer at all", {}},
        {"headers only", Connection::head(200, "Content-Length: 100\r\n") + "\r\n"},
        {"half the body", Connection::head(200, "Content-Length: 100\r\n") + "\r\n" + QByteArray(50, 'h')},
    };
    for (const Case& c : cases) {
        ScriptedHttpServer server([&](const auto&, Connection& conn) {
            if (!c.before.isEmpty())
                conn.send(c.before);
            conn.pause(5000);
        });
        const auto started = std::chrono::steady_clock::now();
        const Http::Response r = Http::get(url(server, "img1.velmora.localhost", "/stall"));
        EXPECT_EQ(r.failure, Http::Failure::TimedOut) << c.name;
        EXPECT_FALSE(r.errorText.isEmpty()) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000)) << c.name;
    }
}

TEST_F(HttpTransferTest, ATransferBelowTheMinimumRateEndsAsATimeOutOneAboveItCompletes)
{
    // The program's 1,024 bytes a minute, scaled to 1,024 bytes a second.
    // Every case moves a byte long before the stall time runs out.
    Http::setTimeouts({2000, 400, 1000, 1024});
    struct Case {
        const char* name;
        int piece;    // bytes sent at once
        int everyMs;  // pause before each piece
        int pieces;
        bool completes;
    };
    const Case cases[] = {
        {"a byte every 100 ms", 1, 100, 60, false},
        {"2 KiB a second for 3 s", 256, 125, 24, true},
    };
    for (const Case& c : cases) {
        const qsizetype length = qsizetype(c.piece) * c.pieces;
        ScriptedHttpServer server([&](const auto&, Connection& conn) {
            if (!conn.send(Connection::head(200, "Content-Length: " + QByteArray::number(length) + "\r\n") + "\r\n"))
                return;
            for (int i = 0; i < c.pieces; ++i)
                if (!conn.pause(c.everyMs) || !conn.send(QByteArray(c.piece, 't')))
                    return;
        });
        const auto started = std::chrono::steady_clock::now();
        const Http::Response r = Http::get(url(server, "img1.velmora.localhost", "/trickle"));
        const auto took = std::chrono::steady_clock::now() - started;
        if (c.completes) {
            EXPECT_TRUE(r.succeeded()) << c.name << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.body.size(), length) << c.name;
        } else {
            EXPECT_EQ(r.failure, Http::Failure::TimedOut) << c.name;
            EXPECT_FALSE(r.errorText.isEmpty()) << c.name;
            // One window and the callback's own pace, not the whole trickle.
            EXPECT_LT(took, std::chrono::milliseconds(3500)) << c.name;
        }
    }

    // An upload the line keeps taking (4 KiB every 10 ms) is measured by
    // what the other end acknowledged and goes through.
    ScriptedHttpServer slowLine([](const auto&, Connection& c) { c.reply(200, "OK_0001"); }, 10);
    Http::Request post;
    post.url = url(slowLine, "img1.velmora.localhost", "/up");
    post.method = "POST";
    post.body = QByteArray(512 * 1024, 'u');
    const Http::Response up = Http::perform(post);
    EXPECT_TRUE(up.succeeded()) << up.errorText.toStdString();
    EXPECT_EQ(slowLine.requests().value(0).body, post.body);
}

TEST_F(HttpTransferTest, ATrickleThatKeepsTheMinimumRateEndsAtTheDeadline)
{
    // The rate rule as in the program (1,024 bytes a minute), which 20 bytes
    // a second passes for ever; the deadline shortened to half a second plus
    // the time the answer needs at a kilobyte a second.
    Http::setTimeouts({2000, 400, 60000, 1024, 500, 1024});
    struct Case {
        const char* name;
        bool announced;  // Content-Length sent; otherwise the body ends with the connection
        int piece;       // bytes sent at once
        int everyMs;     // pause before each piece
        int pieces;
        bool completes;
    };
    const Case cases[] = {
        {"20 bytes a second, length announced", true, 1, 50, 400, false},
        {"20 bytes a second, length unannounced", false, 1, 50, 400, false},
        // Twice the deadline's rate: 1 s in all, twice the base time.
        {"2 KiB a second, length announced", true, 256, 125, 8, true},
        {"2 KiB a second, length unannounced", false, 256, 125, 8, true},
    };
    for (const Case& c : cases) {
        const qsizetype length = qsizetype(c.piece) * c.pieces;
        ScriptedHttpServer server([&](const auto&, Connection& conn) {
            const QByteArray header = c.announced ? "Content-Length: " + QByteArray::number(length) + "\r\n" : "";
            if (!conn.send(Connection::head(200, header) + "\r\n"))
                return;
            for (int i = 0; i < c.pieces; ++i)
                if (!conn.pause(c.everyMs) || !conn.send(QByteArray(c.piece, 't')))
                    return;
        });
        const auto started = std::chrono::steady_clock::now();
        const Http::Response r = Http::get(url(server, "img1.velmora.localhost", "/drip"));
        const auto took = std::chrono::steady_clock::now() - started;
        if (c.completes) {
            EXPECT_TRUE(r.succeeded()) << c.name << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.body.size(), length) << c.name;
        } else {
            EXPECT_EQ(r.failure, Http::Failure::TimedOut) << c.name;
            EXPECT_TRUE(r.errorText.contains(QLatin1String("deadline"))) << c.name << ": " << r.errorText.toStdString();
            // About a second, not the trickle's 20 s.
            EXPECT_LT(took, std::chrono::milliseconds(3000)) << c.name;
        }
    }

    // The body sent counts: an upload of 64 KiB has 64 s beyond the base
    // time, and a server that answers after a second is waited for.
    ScriptedHttpServer late([](const auto&, Connection& c) {
        if (c.pause(1000))
            c.reply(200, "OK_0001");
    });
    Http::Request post;
    post.url = url(late, "img1.velmora.localhost", "/up");
    post.method = "POST";
    post.body = QByteArray(64 * 1024, 'u');
    Http::setTimeouts({2000, 4000, 60000, 1024, 500, 1024});
    const Http::Response up = Http::perform(post);
    EXPECT_TRUE(up.succeeded()) << up.errorText.toStdString();
}

TEST_F(HttpTransferTest, AnAnnouncedLengthBuysASlowServerNoTime)
{
    // A server announces 8 MB and sends 200 bytes a second, which the
    // announced length would let run for over an hour at the deadline's
    // rate. The deadline here: 300 ms plus the time the bytes that came need
    // at 2 KiB a second; no stall or rate rule to end it first. The server
    // gives up after 10 s of trickling, so a client that waits for the
    // announced length sees the connection end short instead of a time-out.
    Http::setTimeouts({2000, 60000, 0, 0, 300, 2048});
    constexpr qint64 kAnnounced = 8000000;
    struct Case {
        const char* name;
        qint64 maxBodyBytes;  // the request's body limit
    };
    const Case cases[] = {
        {"within a SOAP answer's limit", 8 * 1024 * 1024},
        {"the largest any request takes", 0},
    };
    for (const Case& c : cases) {
        ScriptedHttpServer server([&](const auto&, Connection& conn) {
            if (!conn.send(Connection::head(200, "Content-Length: " + QByteArray::number(kAnnounced) + "\r\n") + "\r\n"))
                return;
            for (int i = 0; i < 100; ++i)
                if (!conn.pause(100) || !conn.send(QByteArray(20, 's')))
                    return;
        });
        Http::Request q;
        q.url = url(server, "web1.velmora.localhost", "/announced");
        q.maxBodyBytes = c.maxBodyBytes;
        const Http::Response r = Http::perform(q);
        EXPECT_EQ(r.failure, Http::Failure::TimedOut) << c.name << ": " << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains(QLatin1String("deadline"))) << c.name << ": " << r.errorText.toStdString();
    }
}

TEST_F(HttpTransferTest, ABodyAboveTheLimitEndsTheTransfer)
{
    constexpr qint64 kLimit = 64 * 1024;
    struct Case {
        const char* name;
        qint64 size;
        bool announced;  // Content-Length sent; otherwise the body ends with the connection
        bool accepted;
    };
    const Case cases[] = {
        {"announced, above", kLimit + 1, true, false},
        {"unannounced, above", 4 * kLimit, false, false},
        {"announced, at the limit", kLimit, true, true},
        {"unannounced, at the limit", kLimit, false, true},
    };
    for (const Case& c : cases) {
        ScriptedHttpServer server([&](const auto&, Connection& conn) {
            const QByteArray length = c.announced ? "Content-Length: " + QByteArray::number(c.size) + "\r\n" : "";
            conn.send(Connection::head(200, length) + "\r\n");
            for (qint64 sent = 0; sent < c.size; sent += 4096)
                if (!conn.send(QByteArray(int(std::min<qint64>(4096, c.size - sent)), 'b')))
                    return;
        });
        Http::Request q;
        q.url = url(server, "img1.velmora.localhost", "/big");
        q.maxBodyBytes = kLimit;
        const Http::Response r = Http::perform(q);
        if (c.accepted) {
            EXPECT_TRUE(r.succeeded()) << c.name << ": " << r.errorText.toStdString();
            EXPECT_EQ(r.body.size(), c.size) << c.name;
        } else {
            EXPECT_EQ(r.failure, Http::Failure::TooLarge) << c.name;
            EXPECT_LE(r.body.size(), kLimit) << c.name;
            EXPECT_FALSE(r.errorText.isEmpty()) << c.name;
        }

        // A sink is held to the same limit.
        qint64 sunk = 0;
        const Http::Response s = Http::perform(q, [&](const char*, size_t n) {
            sunk += qint64(n);
            return true;
        });
        EXPECT_EQ(s.failure, c.accepted ? Http::Failure::None : Http::Failure::TooLarge) << c.name;
        EXPECT_LE(sunk, kLimit) << c.name;
    }
}

// Every request has a largest answer, so that the deadline, which grows with
// the bytes that come, has an end: one that names none, or more than the
// transport takes, is held to kMostBodyBytes.
TEST_F(HttpTransferTest, EveryRequestIsHeldToTheLargestAnswer)
{
    ScriptedHttpServer endless([](const auto&, Connection& c) {
        if (!c.send(Connection::head(200) + "\r\n"))
            return;
        const QByteArray piece(64 * 1024, 'e');
        for (qint64 sent = 0; sent < Http::kMostBodyBytes + (8 << 20); sent += piece.size())
            if (!c.send(piece))
                return;
    });
    const qint64 bounds[] = {0, Http::kMostBodyBytes * 4, Http::Request{}.maxBodyBytes};
    for (const qint64 bound : bounds) {
        Http::Request q;
        q.url = url(endless, "img1.velmora.localhost", "/endless");
        q.maxBodyBytes = bound;
        qint64 sunk = 0;
        const Http::Response r = Http::perform(q, [&](const char*, size_t n) {
            sunk += qint64(n);
            return true;
        });
        EXPECT_EQ(r.failure, Http::Failure::TooLarge) << bound;
        EXPECT_LE(sunk, Http::kMostBodyBytes) << bound;
        EXPECT_GT(sunk, Http::kMostBodyBytes - 64 * 1024) << bound;
    }
}

TEST_F(HttpTransferTest, RedirectsAreFollowedOnlyWithinTheServiceHosts)
{
    ScriptedHttpServer server([](const ScriptedHttpServer::Request& r, Connection& c) {
        const QByteArray hostName = r.host.left(r.host.indexOf(':'));
        const QByteArray port = r.host.mid(r.host.indexOf(':'));
        auto to = [&](const QByteArray& host, const QByteArray& path) {
            c.reply(302, "moved", "Location: http://" + host + port + path + "\r\n");
        };
        if (r.path == "/pic")
            c.reply(200, "picture of " + hostName);
        else if (r.path == "/to-img2")
            to("img2.velmora.localhost", "/pic");
        else if (r.path == "/to-other")
            to("other.localhost", "/pic");
        else if (r.path == "/to-dotted")
            to("evil.other.velmora.localhost", "/pic");
        else if (r.path == "/relative")
            c.reply(301, "", "Location: /pic\r\n");
        else if (r.path == "/loop")
            c.reply(302, "", "Location: /loop\r\n");
        else if (r.path == "/post")
            c.reply(307, "", "Location: http://other.localhost" + port + "/pic\r\n");
        else
            c.reply(404, "");
    });
    struct Case {
        const char* path;
        bool withinDomain;  // the request allows redirects within the service's hosts
        long status;
        QByteArray body;
        Http::Failure failure;
    };
    const Case cases[] = {
        {"/to-img2", true, 200, "picture of img2.velmora.localhost", Http::Failure::None},
        {"/relative", true, 200, "picture of img1.velmora.localhost", Http::Failure::None},
        {"/to-other", true, 302, "", Http::Failure::None},
        {"/to-dotted", true, 302, "", Http::Failure::None},
        {"/loop", true, 302, "", Http::Failure::NotOpened},
        {"/to-img2", false, 302, "moved", Http::Failure::None},
    };
    for (const Case& c : cases) {
        Http::Request q;
        q.url = url(server, "img1.velmora.localhost", c.path);
        if (c.withinDomain)
            q.redirectDomain = domain(server);
        const Http::Response r = Http::perform(q);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.failure, c.failure) << c.path;
        EXPECT_FALSE(r.succeeded() && c.status != 200) << c.path;
        if (c.status != 200) {
            EXPECT_FALSE(r.errorText.isEmpty()) << c.path;
        }
    }

    // A POST answered with 307 is not sent on.
    const Http::Response p = Http::post(url(server, "web1.velmora.localhost", "/post"), "secret", {});
    EXPECT_EQ(p.status, 307);
    EXPECT_FALSE(p.succeeded());

    for (const auto& r : server.requests()) {
        EXPECT_FALSE(r.host.startsWith("other.")) << r.path.constData();
        EXPECT_FALSE(r.host.startsWith("evil.")) << r.path.constData();
    }
}

TEST(HttpHosts, AHostOfTheDomainIsOneLabelBeforeIt)
{
    const QString d = QStringLiteral(".velmora.localhost:8710");
    struct Case {
        const char* url;
        const char* domain;
        bool own;
    };
    const Case cases[] = {
        {"http://img1.velmora.localhost:8710/a.jpg", ".velmora.localhost:8710", true},
        {"http://WEB-2.Velmora.Localhost:8710/x", ".velmora.localhost:8710", true},
        {"http://velmora.localhost:8710/x", ".velmora.localhost:8710", false},           // no label
        {"http://a.b.velmora.localhost:8710/x", ".velmora.localhost:8710", false},       // two labels
        {"http://img1.velmora.localhost:8711/x", ".velmora.localhost:8710", false},      // another port
        {"http://img1.velmora.localhost/x", ".velmora.localhost:8710", false},
        {"http://img1.other.localhost:8710/x", ".velmora.localhost:8710", false},
        {"http://img1xvelmora.localhost:8710/x", ".velmora.localhost:8710", false},
        {"http://img1.velmora.com/x", ".velmora.com", true},
        {"http://img1.velmora.com:80/x", ".velmora.com", true},                          // the default port
        {"http://img1.velmora.com/x", ".velmora.com:80", true},
        {"http://img1.velmora.com:8080/x", ".velmora.com", false},
        {"http://user@img1.velmora.com.evil.example/x", ".velmora.com", false},
        {"http://img1.velmora.com/x", "velmora.com", false},                             // not a domain
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::isHostOf(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.domain)), c.own) << c.url;
    EXPECT_TRUE(Http::isHostOf(QUrl(QStringLiteral("http://www7.velmora.localhost:8710/")), d));
}

}  // namespace
