// The stand-in's gate and framing, driven byte by byte in-process: headers
// and bodies that trickle, never end or frame a body otherwise than by one
// length, and clients that close their sending half after a request.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "RawConnections.h"
#include "ServiceFixture.h"
#include "localservice/Catalogue.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "localservice/SoapMessages.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapClient.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace localservice;
using namespace rawservice;

namespace {

class RequestFramingTest : public ServiceTest {};

// A plain request for a description, failing the test when none comes.
void fetchDescription()
{
    const Http::Response r = Http::get(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"));
    EXPECT_TRUE(r.succeeded()) << r.errorText.toStdString();
}

TEST_F(RequestFramingTest, ConnectionsThatTrickleTheirHeaderHoldNoWorkerAndAreClosedAtTheDeadline)
{
    constexpr int kDeadlineMs = 3000;
    service().setHeaderDeadlineMs(kDeadlineMs);
    // No connection's deadline can have passed before this moment plus the deadline.
    const auto opening = std::chrono::steady_clock::now();
    // More trickling connections than the service has workers.
    TricklingConnections trickle(service().port(), 70, "GET /x HTTP/1.1\r\n", 'X');
    ASSERT_EQ(trickle.opened(), 70);
    fetchDescription();
    const int closedWhenAnswered = trickle.closed();
    // Answered while every one of them was still open. Only what happened
    // before any deadline can have passed tells: a machine slow enough to
    // answer later has let the deadline close some, as it should.
    if (std::chrono::steady_clock::now() - opening < std::chrono::milliseconds(kDeadlineMs))
        EXPECT_EQ(closedWhenAnswered, 0);
    EXPECT_EQ(trickle.closedWhenAllAre(), 70);
}

// A client that connects and sends its request only after a while, as one
// on a busy machine may: its header's deadline runs from its first byte, so a
// request that then comes whole in time is answered, not closed unread.
TEST_F(RequestFramingTest, AConnectionThatSendsItsRequestLateIsStillAnswered)
{
    service().setHeaderDeadlineMs(300);
    const int late = connectToService(service().port());
    ASSERT_GE(late, 0);
    // A header begun after the late client connected, and never ended: once
    // it is closed, the late client has waited past the header deadline.
    const int trickler = connectToService(service().port());
    ASSERT_GE(trickler, 0);
    const QByteArray begun = "GET /x HTTP/1.1\r\n";
    ASSERT_EQ(::send(trickler, begun.constData(), size_t(begun.size()), MSG_NOSIGNAL), begun.size());
    timeval wait{30, 0};
    ::setsockopt(trickler, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray closing;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(trickler, buffer, sizeof buffer, 0)) > 0;)
        closing.append(buffer, n);
    ::close(trickler);
    EXPECT_TRUE(closing.startsWith("HTTP/1.1 408")) << closing.toStdString();

    const QByteArray request = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\nHost: "
        + ServiceHost(HostRole::Picture).toUtf8() + "\r\n\r\n";
    ::send(late, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    ::setsockopt(late, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray answer;
    for (ssize_t n; (n = ::recv(late, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(late);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
}

// A request line and `bytes` of header lines, not yet ended.
QByteArray longHeader(qsizetype bytes)
{
    QByteArray header = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\nHost: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray line = "X-Padding: 0123456789abcdef\r\n";
    while (header.size() < bytes)
        header += line;
    return header;
}

TEST_F(RequestFramingTest, HeadersPastTheBoundAreAnswered431AndHoldNoWorker)
{
    // More connections than the service has workers, each past the header
    // bound and still sending lines, none of them too long for the library.
    Http::setTimeouts({2000, 5000});
    TricklingConnections trickle(service().port(), 70, longHeader(17 * 1024), 'X', TricklingConnections::kUntilStopped);
    ASSERT_EQ(trickle.opened(), 70);
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo",
                                      {CurrentUser, LoginField(5), LoginField(6)});
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
    EXPECT_EQ(trickle.closedWhenAllAre(), 70);
    EXPECT_EQ(trickle.answeredWith("HTTP/1.1 431"), 70);
}

// A call's header announcing a body of `length` bytes.
QByteArray callHeader(qint64 length)
{
    return "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: " + ServiceHost(HostRole::Picture).toUtf8()
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

TEST_F(RequestFramingTest, ConnectionsThatTrickleTheirBodyAreAnsweredAtTheBodyDeadline)
{
    // Half a second plus the time what has come needs at a megabyte a second;
    // the announced length buys nothing. Each case has more connections than
    // the service has workers, each with its header whole and its body coming
    // a byte at a time, never pausing long enough for a read to time out. For
    // 4 s they trickle; a body announced at the bound would have over a minute.
    service().setBodyDeadline(500, 1024 * 1024);
    Http::setTimeouts({2000, 3000});
    struct Case {
        const char* name;
        qint64 announced;
        qsizetype first;  // body bytes sent at once before the trickle
    };
    const Case cases[] = {
        {"a thousand bytes announced", 1000, 0},
        {"the bound announced", kMaxRequestBytes, 0},
        {"the bound announced, more than the gate holds sent at once", kMaxRequestBytes, 40 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TricklingConnections trickle(service().port(), 70, callHeader(c.announced) + QByteArray(c.first, '<'), '<');
        ASSERT_EQ(trickle.opened(), 70);
        fetchDescription();
        EXPECT_EQ(trickle.closedWhenAllAre(), 70);
        EXPECT_EQ(trickle.answeredWith("HTTP/1.1 408"), 70);
    }
}

TEST_F(RequestFramingTest, BodiesAnnouncedLargeAndTrickledHoldUpNoOrdinaryCall)
{
    // Their deadline lies past the test: they stay open while the call is made.
    service().setBodyDeadline(120000, 1024 * 1024);
    Http::setTimeouts({2000, 5000});
    // More connections than the service has workers, their bodies announced
    // at the bound and trickled; beside them several times as many as it has
    // bulk workers that sent more than the gate holds first.
    TricklingConnections held(service().port(), 70, callHeader(kMaxRequestBytes) + "<", '<', TricklingConnections::kUntilStopped);
    TricklingConnections bulk(service().port(), 150, callHeader(kMaxRequestBytes) + QByteArray(40 * 1024, '<'), '<',
                              TricklingConnections::kUntilStopped);
    ASSERT_EQ(held.opened(), 70);
    ASSERT_EQ(bulk.opened(), 150);
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo",
                                      {CurrentUser, LoginField(5), LoginField(6)});
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
    // A call larger than the gate holds that comes at line speed needs no
    // bulk worker, whether it fits the socket's receive buffer or not: a site
    // upload, refused for its token, but answered.
    for (const qsizetype size : {100 * 1024, 200 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(size);
        const QString page(size, QLatin1Char('p'));
        const CallOutcome upload =
            CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site), "shopwwwser002"), "UploadWebsite",
                        {CurrentUser, QStringLiteral("K2"), LoginField(5), QStringLiteral("token"), LoginField(6),
                         LoginField(12), LoginField(15), QStringLiteral("0"), QString(), page, QString(), AppVersion});
        EXPECT_TRUE(upload.ok) << upload.error.toStdString();
        EXPECT_EQ(upload.answer, "Error_0002");
    }
    // Answered while every slow connection was still open and unanswered.
    EXPECT_EQ(held.closed(), 0);
    EXPECT_EQ(held.answered(), 0);
    EXPECT_EQ(bulk.closed(), 0);
    EXPECT_EQ(bulk.answered(), 0);
}

// Each request's body is read by the length its header gives, and only then:
// every other framing is answered at once, unread, the connection left open
// by the client as one that means to send a body until it closes would.
TEST_F(RequestFramingTest, ABodyIsReadOnlyForAPostAndOnlyUpToTheBound)
{
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray status;
    };
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray length = "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n";
    const auto call = [&](const char* version, const QByteArray& fields) {
        return "POST /services/shopimgser001.asmx " + QByteArray(version) + "\r\n" + host
            + "Content-Type: text/xml; charset=utf-8\r\n" + fields + "\r\n" + envelope;
    };
    const Case cases[] = {
        {"a POST without any length", call("HTTP/1.1", {}), "HTTP/1.1 411"},
        {"an HTTP/1.0 POST without any length", call("HTTP/1.0", {}), "HTTP/1.1 411"},
        {"a POST with its length", call("HTTP/1.1", length), "HTTP/1.1 200"},
        {"an HTTP/1.0 POST with its length", call("HTTP/1.0", length), "HTTP/1.1 200"},
        // An HTTP/1.0 client is never sent a 100 Continue: it ignores the expectation.
        {"an HTTP/1.0 POST that expects 100-continue", call("HTTP/1.0", length + "Expect: 100-continue\r\n"),
         "HTTP/1.1 200"},
        {"a POST with its length twice", call("HTTP/1.1", length + length), "HTTP/1.1 200"},
        {"a POST with two lengths in one field",
         call("HTTP/1.1", "Content-Length: " + QByteArray::number(envelope.size()) + ", "
                              + QByteArray::number(envelope.size()) + "\r\n"), "HTTP/1.1 200"},
        {"a POST with two different lengths", call("HTTP/1.1", "Content-Length: 5\r\n" + length), "HTTP/1.1 400"},
        {"a POST with a length that is not a number", call("HTTP/1.1", "Content-Length: +5\r\n"), "HTTP/1.1 400"},
        {"a POST with a chunked body and a length", call("HTTP/1.1", "Transfer-Encoding: chunked\r\n" + length),
         "HTTP/1.1 400"},
        {"a POST with an unknown transfer coding", call("HTTP/1.1", "Transfer-Encoding: x-squeeze, chunked\r\n"),
         "HTTP/1.1 501"},
        {"a POST whose transfer coding does not end in chunked", call("HTTP/1.1", "Transfer-Encoding: chunked, gzip\r\n"),
         "HTTP/1.1 400"},
        {"an HTTP/1.0 POST with a chunked body", call("HTTP/1.0", "Transfer-Encoding: chunked\r\n"), "HTTP/1.1 400"},
        {"a blank before a field's colon", call("HTTP/1.1", "Content-Length : 5\r\n" + length), "HTTP/1.1 400"},
        {"a folded field", call("HTTP/1.1", length + "X-Note: one\r\n two\r\n"), "HTTP/1.1 400"},
        {"a GET with a body", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host + "Content-Length: 1000\r\n\r\nx",
         "HTTP/1.1 400"},
        {"a GET with a chunked body", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host
             + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n", "HTTP/1.1 400"},
        {"a POST above the bound", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Content-Length: "
             + QByteArray::number(localservice::kMaxRequestBytes + 1) + "\r\n\r\nx", "HTTP/1.1 413"},
        {"a POST with a chunked body", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
             + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n", "HTTP/1.1 411"},
    };
    for (const Case& c : cases) {
        const QByteArray answer = answerBegun(service().port(), c.request);
        EXPECT_TRUE(answer.startsWith(c.status)) << c.name << ": " << answer.toStdString();
    }
}

// Sends `request` on a new connection, closes the client's sending half, and
// reads until the service closes the connection; empty when nothing came
// within 10 s, so that a service that waits for more cannot hang the run.
QByteArray answerHalfClosed(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    for (qsizetype at = 0; at < request.size();) {
        const ssize_t n = ::send(s, request.constData() + at, size_t(request.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        at += n;
    }
    ::shutdown(s, SHUT_WR);
    QByteArray answer;
    char buffer[65536];
    ssize_t n;
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, n);
    ::close(s);
    return n == 0 ? answer : QByteArray();
}

// Every method by every framing: one decision, made from the header alone,
// which the gate and the library both obey. Only a POST's body is read, by
// its length; a GET has none; every other method is refused unread, however
// it frames a body, and the connection closed at once.
TEST_F(RequestFramingTest, EveryMethodIsAnsweredByItsFramingAndClosedWithoutReadingMore)
{
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray length = "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n";
    struct Framing {
        const char* name;
        QByteArray fields;
        QByteArray body;
    };
    const Framing framings[] = {
        {"no length", {}, envelope},
        {"its length", length, envelope},
        {"a length of 0", "Content-Length: 0\r\n", {}},
        {"a chunked body", "Transfer-Encoding: chunked\r\n", "1\r\nx\r\n"},
        {"two different lengths", "Content-Length: 5\r\n" + length, envelope},
    };
    // The status for each framing, in the order above.
    struct Method {
        const char* method;
        std::array<const char*, 5> statuses;
    };
    const char* kNotAllowed = "405";
    const Method methods[] = {
        {"POST", {"411", "200", "500", "411", "400"}},
        {"PUT", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"PATCH", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"DELETE", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"OPTIONS", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"PRI", {"501", "501", "501", "501", "501"}},
        {"GET", {"200", "400", "200", "400", "400"}},
    };
    for (const Method& m : methods) {
        for (size_t f = 0; f < std::size(framings); ++f) {
            const Framing& framing = framings[f];
            SCOPED_TRACE(std::string(m.method) + " with " + framing.name);
            const QByteArray target = QByteArray(m.method) == "GET" ? "/services/shopimgser001.asmx?WSDL"
                                                                   : "/services/shopimgser001.asmx";
            const QByteArray request = QByteArray(m.method) + " " + target + " HTTP/1.1\r\n" + host
                + "Content-Type: text/xml; charset=utf-8\r\n" + framing.fields + "\r\n" + framing.body;
            const QByteArray answer = answerUntilServiceCloses(service().port(), request);
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray(m.statuses[f]))) << answer.left(300).toStdString();
            if (QByteArray(m.statuses[f]) == kNotAllowed)
                EXPECT_TRUE(answer.contains("\r\nAllow: GET, HEAD, POST\r\n")) << answer.left(300).toStdString();
        }
    }
    // Clients that close their sending half once the request has gone: each
    // is answered whole, its status line and its whole body, small or large,
    // as one that keeps its half open is.
    QByteArray large = envelope;
    large.insert(large.indexOf("<soap:Body>"), QByteArray(1 << 20, ' '));
    const QByteArray post = "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
        + "Content-Type: text/xml; charset=utf-8\r\nContent-Length: ";
    const std::tuple<const char*, QByteArray, QByteArray> halfClosed[] = {
        {"a small GET", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host + "\r\n", "</wsdl:definitions>"},
        {"a small POST", post + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope, "<GetDirInfoResult>OK_0001_"},
        {"a POST of 1 MiB", post + QByteArray::number(large.size()) + "\r\n\r\n" + large, "<GetDirInfoResult>OK_0001_"},
    };
    for (const auto& [name, request, result] : halfClosed) {
        SCOPED_TRACE(std::string(name) + ", the client's half closed after it");
        const QByteArray answer = answerHalfClosed(service().port(), request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(300).toStdString();
        const qsizetype bodyAt = answer.indexOf("\r\n\r\n") + 4;
        const QRegularExpressionMatch m =
            QRegularExpression("\r\nContent-Length: (\\d+)\r\n", QRegularExpression::CaseInsensitiveOption)
                .match(QString::fromLatin1(answer.left(bodyAt)));
        ASSERT_TRUE(bodyAt >= 4 && m.hasMatch()) << answer.left(300).toStdString();
        EXPECT_EQ(answer.size() - bodyAt, m.captured(1).toLongLong());
        EXPECT_TRUE(answer.contains(result)) << answer.left(300).toStdString();
    }
}

// A request that says no length, followed at once on the same connection by
// a whole call: the call is never taken for the first one's body, nor
// answered as a request of its own, whatever the first one's method.
TEST_F(RequestFramingTest, ARequestWithoutALengthNeverTakesTheNextOneAsItsBody)
{
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray call = "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
        + "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(envelope.size())
        + "\r\n\r\n" + envelope;
    const std::pair<const char*, const char*> firsts[] = {
        {"POST", "411"}, {"PUT", "405"}, {"PATCH", "405"}, {"DELETE", "405"}, {"PRI", "501"}, {"OPTIONS", "405"},
        {"GET", "200"},
    };
    for (const auto& [method, status] : firsts) {
        SCOPED_TRACE(method);
        const QByteArray target = QByteArray(method) == "GET" ? "/services/shopimgser001.asmx?WSDL"
                                                             : "/services/shopimgser001.asmx";
        const QByteArray answer =
            answerUntilServiceCloses(service().port(), QByteArray(method) + " " + target + " HTTP/1.1\r\n" + host + "\r\n" + call);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray(status))) << answer.left(300).toStdString();
        EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << answer.left(300).toStdString();
        EXPECT_FALSE(answer.contains("<GetDirInfoResult>"));
    }
}

// Every service the stand-in serves, on every host that serves it: a call
// without any length, or with two, is refused unread.
TEST_F(RequestFramingTest, EveryServiceReadsACallByItsLengthOnly)
{
    const QByteArray body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"/>";
    for (const Service& s : Catalogue()) {
        for (const HostKind kind : s.hosts) {
            const QByteArray start = "POST /services/" + s.name.toUtf8() + ".asmx HTTP/1.1\r\nHost: "
                + hostOf(kind).toUtf8() + "\r\nContent-Type: text/xml; charset=utf-8\r\n";
            const QByteArray withoutLength = answerBegun(service().port(), start + "\r\n" + body);
            EXPECT_TRUE(withoutLength.startsWith("HTTP/1.1 411")) << s.name.toStdString() << ": " << withoutLength.toStdString();
            const QByteArray twoLengths =
                answerBegun(service().port(), start + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n" + body);
            EXPECT_TRUE(twoLengths.startsWith("HTTP/1.1 400")) << s.name.toStdString() << ": " << twoLengths.toStdString();
        }
    }
}

// A body that stops coming, wherever it waits when it stops: held by the gate
// (less than the gate holds), read by a bulk worker (more than the gate holds,
// come slowly) or by a stream worker (come faster than the gate could hold
// it). Each is answered 408, with its reason, the client still there.
TEST_F(RequestFramingTest, ABodyThatStopsComingIsAnswered408WhereverItWaits)
{
    service().setBodyDeadline(500, 1024 * 1024);
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const auto stopped = [&](qint64 announced, qint64 sent) {
        return "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Content-Length: "
            + QByteArray::number(announced) + "\r\n\r\n" + QByteArray(sent, '<');
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"in the gate", stopped(1000, 500)},
        {"at a bulk worker", stopped(200 * 1024, 40 * 1024)},
        {"at a stream worker", stopped(8 << 20, 2 << 20)},
    };
    std::vector<std::thread> clients;
    std::vector<QByteArray> answers(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        clients.emplace_back([&, i] { answers[i] = answerUntilServiceCloses(service().port(), cases[i].second); });
    for (std::thread& t : clients)
        t.join();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_TRUE(answers[i].startsWith("HTTP/1.1 408")) << answers[i].left(300).toStdString();
        EXPECT_TRUE(answers[i].endsWith("the request body did not come whole in time")) << answers[i].left(300).toStdString();
    }
}

}  // namespace
