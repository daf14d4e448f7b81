// The stand-in as members run it: its executable, in a process of its own,
// under low descriptor limits and beside clients that hold it.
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

class LocalServiceProgram : public ::testing::Test {
protected:
    static QString program() { return QStringLiteral(VELMORA_BINARY_DIR "/localservice/velmora-localservice"); }
    // Waits for the program to say that it listens, a whole line, for as long
    // as a busy machine may take to start it (it seeds its data folder
    // first); the port it names, 0 when it ended or never said so.
    static int listeningPort(QProcess& p)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!p.canReadLine()) {
            if (p.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > until)
                return 0;
            p.waitForReadyRead(1000);
        }
        const QRegularExpressionMatch m =
            QRegularExpression("listening on 127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(p.readLine()));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    // A plain SOAP request, as a client other than ours writes it, for the demo member's albums.
    static QByteArray getDirInfoEnvelope() { return demoDirInfoEnvelope(); }
    // The demo member's site, on the site host of the program on `port`.
    static QByteArray siteHost(int port) { return "web1001.velmora.localhost:" + QByteArray::number(port); }
    static QByteArray siteInfoEnvelope()
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               "<GetSiteInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
               "<password>" + PasswordDigest(kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>"
               "<version>1</version></GetSiteInfo></soap:Body></soap:Envelope>";
    }
    // A whole request of a call, as it goes on the wire.
    static QByteArray callRequest(const QByteArray& host, const char* service, const char* method,
                                  const QByteArray& envelope)
    {
        return "POST /services/" + QByteArray(service) + ".asmx HTTP/1.1\r\nHost: " + host
            + "\r\nContent-Type: text/xml; charset=utf-8\r\nSOAPAction: \"http://velmora.localhost/services/"
            + QByteArray(method) + "\"\r\nContent-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n"
            + envelope;
    }
    static QByteArray dirInfoRequest(int port)
    {
        return callRequest("img1001.velmora.localhost:" + QByteArray::number(port), "shopimgser001", "GetDirInfo",
                           getDirInfoEnvelope());
    }
    // Seeds the data folder with a site of the demo member whose GetSiteInfo
    // answer is larger than `bytes`.
    void seedLargeSite(qint64 bytes)
    {
        ServiceState state(dataFolder());
        SeedDataFolder(state);
        SetStoredSite(state, kDemoMember, QString(bytes, QLatin1Char('x')));
    }
    static QList<QPair<QByteArray, QByteArray>> soapHeaders(const char* method)
    {
        return {{"Content-Type", "text/xml; charset=utf-8"},
                {"SOAPAction", "\"http://velmora.localhost/services/" + QByteArray(method) + "\""}};
    }
    // Starts the program on a free port with a fresh data folder, under a
    // descriptor limit when one is given; its port, 0 when it did not start.
    // With `oneCore`, it runs on one processor only, as on a busy machine:
    // its threads (the gate, the workers, the sender) take turns there.
    int startProgram(std::optional<rlim_t> descriptors = std::nullopt, const QStringList& options = {},
                     bool oneCore = false)
    {
        m_program.setChildProcessModifier([descriptors, oneCore] {
            if (descriptors) {
                const rlimit low{*descriptors, *descriptors};
                ::setrlimit(RLIMIT_NOFILE, &low);
            }
            cpu_set_t allowed;
            if (oneCore && ::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
                for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_ZERO(&allowed);
                        CPU_SET(cpu, &allowed);
                        ::sched_setaffinity(0, sizeof allowed, &allowed);
                        break;
                    }
            }
        });
        m_program.start(program(), QStringList{"--port", "0", "--data", dataFolder()} + options);
        return listeningPort(m_program);
    }
    // The data folder startProgram gives the program; seeded when it is empty.
    QString dataFolder() const { return m_data.path() + "/fresh"; }
    // A field of the program's /proc status in KiB ("VmHWM": the most memory it has held).
    qint64 programMemoryKb(const char* field)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(field) + ":\\s*(\\d+) kB").match(QString::fromLatin1(status.readAll()));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    void TearDown() override
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        EXPECT_EQ(m_program.state(), QProcess::Running);
        m_program.terminate();
        m_program.waitForFinished(10000);
        EXPECT_EQ(m_program.exitCode(), 0);
    }

    QTemporaryDir m_data;
    QProcess m_program;
};

TEST_F(LocalServiceProgram, HelpExplainsTheOptions)
{
    QProcess p;
    p.start(program(), {"--help"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0);
    for (const char* word : {"--port", "--data", "127.0.0.1", "demo"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

TEST_F(LocalServiceProgram, APlainSoapRequestGetsTheDemoMembersAlbums)
{
    QTemporaryDir data;
    QProcess p;
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    const int port = listeningPort(p);
    ASSERT_GT(port, 0);

    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + QString::number(port) + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    p.terminate();
    p.waitForFinished(10000);
    ASSERT_TRUE(r.succeeded()) << r.errorText.toStdString();
    const QString body = QString::fromUtf8(r.body);
    EXPECT_TRUE(body.contains("<GetDirInfoResult>OK_0001_")) << body.toStdString();
    EXPECT_TRUE(body.contains("wwwshop{/F}"));
    EXPECT_TRUE(body.contains("DirInfo{///T}"));
    EXPECT_EQ(p.exitCode(), 0);
}

// The program runs without the client's application object: every picture it
// draws, text included, must come out of it and leave it running.
TEST_F(LocalServiceProgram, ServesThePicturesItDrawsAndKeepsRunning)
{
    QTemporaryDir data;
    QProcess p;
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    const int port = listeningPort(p);
    ASSERT_GT(port, 0);
    const QString domain = ".velmora.localhost:" + QString::number(port);
    for (const char* page : {"/shop/sc01/bj0.aspx", "/shop/sc01/bj1.aspx", "/shop/sc01/qj1.aspx"}) {
        const Http::Response r = Http::get("http://home" + domain + page);
        ASSERT_TRUE(r.succeeded()) << page;
        const QRegularExpressionMatch src =
            QRegularExpression("src=\"(http://static[^\"]+)\"").match(QString::fromUtf8(r.body));
        ASSERT_TRUE(src.hasMatch()) << page;
        const Http::Response picture = Http::get(src.captured(1));
        ASSERT_TRUE(picture.succeeded()) << src.captured(1).toStdString() << " " << picture.errorText.toStdString();
        EXPECT_FALSE(QImage::fromData(picture.body).isNull()) << src.captured(1).toStdString();
    }
    const Http::Response sign = Http::get("http://static" + domain + "/shop00000000/shopb0_0.jpg");
    ASSERT_TRUE(sign.succeeded());
    EXPECT_EQ(QImage::fromData(sign.body).size(), QSize(950, 150));
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 0);
}

// Under a low descriptor limit the program holds no more slow connections
// than it has room for: the oldest go first, and calls are still answered.
TEST_F(LocalServiceProgram, ManyPartialRequestsUnderALowDescriptorLimitLeaveCallsAnswered)
{
    QTemporaryDir data;
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit low{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &low);
    });
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    const int port = listeningPort(p);
    ASSERT_GT(port, 0);
    std::vector<int> partial;
    for (int i = 0; i < 300; ++i) {
        const int s = connectToService(port);
        ASSERT_GE(s, 0) << i;
        partial.push_back(s);
        const QByteArray start = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n";
        ASSERT_EQ(::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL), start.size());
    }
    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + QString::number(port) + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    EXPECT_TRUE(r.succeeded()) << r.errorText.toStdString();
    EXPECT_TRUE(r.body.contains("<GetDirInfoResult>OK_0001_")) << r.body.toStdString();
    // Answered at once, not when the header deadline freed descriptors: the
    // oldest partial requests were closed to make room, the newest are all
    // still held.
    const auto open = [](int s) {
        char byte;
        return ::recv(s, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
    };
    EXPECT_FALSE(open(partial.front()));
    EXPECT_EQ(std::count_if(partial.end() - 100, partial.end(), open), 100);
    for (int s : partial)
        ::close(s);
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 0);
}

// Sends `start`, then `unit` again and again until `total` bytes have gone or
// the service ends the connection; gives the bytes sent.
qint64 flood(int port, const QByteArray& start, const QByteArray& unit, qint64 total)
{
    const int s = connectToService(port);
    if (s < 0)
        return 0;
    // A bound on a send the service never takes, so that a fault cannot hang the run.
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    qint64 sent = 0;
    for (const QByteArray* piece = &start; sent < total; piece = &unit) {
        const ssize_t n = ::send(s, piece->constData(), size_t(piece->size()), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::close(s);
    return sent;
}

// A header that never ends, a body that says no length and so would end only
// when its client closed, and a chunked body whose framing never ends, each
// sent as fast as the line takes it: the service ends them and holds no more
// than it takes to see that, whatever comes.
TEST_F(LocalServiceProgram, AHeaderOrABodysFramingThatNeverEndsIsRefusedWithinBoundedMemory)
{
    const int port = startProgram();
    ASSERT_GT(port, 0);
    const QByteArray host = "Host: img1001.velmora.localhost:" + QByteArray::number(port) + "\r\n";
    struct Case {
        const char* name;
        QByteArray start;
        QByteArray line;  // sent again and again
    };
    const Case cases[] = {
        {"header lines", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host, "X-Padding: 0123456789abcdef\r\n"},
        {"a POST without any length", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "\r\n", "<"},
        {"an HTTP/1.0 POST without any length", "POST /services/shopimgser001.asmx HTTP/1.0\r\n" + host + "\r\n", "<"},
        {"a chunk-size line of zeros after a first chunk above what the gate holds",
         "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n9c40\r\n"
             + QByteArray(0x9c40, '<') + "\r\n",
         "0"},
    };
    // Far more than the service may hold for one connection.
    constexpr qint64 kFlood = qint64(48) << 20;
    constexpr qint64 kMostGrowthKb = 16 * 1024;
    ASSERT_TRUE(Http::get("http://img1001.velmora.localhost:" + QString::number(port)
                          + "/services/shopimgser001.asmx?WSDL").succeeded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = programMemoryKb("VmHWM");
        ASSERT_GT(before, 0);
        const QByteArray block = c.line.repeated(64 * 1024 / c.line.size());
        flood(port, c.start, block, kFlood);
        EXPECT_LT(programMemoryKb("VmHWM") - before, kMostGrowthKb);
    }
}

// Under a low descriptor limit, a request that has come whole is never the
// connection closed to make room, however long it has waited: an upload of
// 600 KiB sent at once while slow bodies hold every bulk worker, then more
// idle connections than the service holds.
TEST_F(LocalServiceProgram, ARequestThatCameWholeIsNotClosedToMakeRoom)
{
    const int port = startProgram(256);
    ASSERT_GT(port, 0);
    const QByteArray host = "Host: img1001.velmora.localhost:" + QByteArray::number(port) + "\r\n";
    TricklingConnections slow(port, 40,
                              "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Content-Length: 10000000\r\n\r\n"
                                  + QByteArray(40 * 1024, '<'),
                              '<', TricklingConnections::kUntilStopped);
    ASSERT_EQ(slow.opened(), 40);
    // The envelope with 600 KiB of blanks between its elements.
    QByteArray envelope = getDirInfoEnvelope();
    envelope.insert(envelope.indexOf("<soap:Body>"), QByteArray(600 * 1024, ' '));
    const QByteArray request = "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
        + "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"http://velmora.localhost/services/GetDirInfo\"\r\n"
          "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    const int upload = connectToService(port);
    ASSERT_GE(upload, 0);
    timeval wait{30, 0};
    ::setsockopt(upload, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(upload, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    std::atomic<qint64> sent{0};
    std::atomic<bool> sending{true};
    QByteArray answer;
    std::thread sender([&] {
        for (qsizetype at = 0; at < request.size();) {
            const ssize_t n = ::send(upload, request.constData() + at, size_t(std::min<qsizetype>(request.size() - at, 16384)),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                break;
            at += n;
            sent = at;
        }
        sending = false;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(upload, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
    });
    // Once more of it has gone than the service's receive buffer takes, the
    // service has seen it, whole or waiting.
    while (sent < 256 * 1024 && sending)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int> idle;
    for (int i = 0; i < 140; ++i)
        if (const int s = connectToService(port); s >= 0)
            idle.push_back(s);
    sender.join();
    ::close(upload);
    for (int s : idle)
        ::close(s);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_"));
}

// Clients that ask for an answer and then take it 512 bytes every 20 ms, far
// slower than any program reads on loopback, each with a small receive
// buffer so that little of the answer can wait in the system for them; they
// note when the service ends their connection.
class SlowReaders {
public:
    SlowReaders(int port, int count, const QByteArray& request)
    {
        for (int i = 0; i < count; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            const int small = 4096;
            ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(port));
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
                || ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
                ::close(s);
                continue;
            }
            m_socks.push_back(s);
        }
        m_read = std::vector<std::atomic<qint64>>(m_socks.size());
        m_thread = std::thread([this] {
            std::vector<bool> ended(m_socks.size(), false);
            while (!m_done && m_ended < opened()) {
                for (size_t i = 0; i < m_socks.size(); ++i) {
                    if (ended[i])
                        continue;
                    char buffer[512];
                    const ssize_t r = ::recv(m_socks[i], buffer, sizeof buffer, MSG_DONTWAIT);
                    if (r > 0 && m_read[i].fetch_add(r) == 0)
                        ++m_begun;
                    // Reset, or shut down with bytes still unsent: either
                    // way the connection is no longer established.
                    tcp_info info{};
                    socklen_t len = sizeof info;
                    const bool gone = r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                        || (::getsockopt(m_socks[i], IPPROTO_TCP, TCP_INFO, &info, &len) == 0
                            && info.tcpi_state != TCP_ESTABLISHED);
                    if (gone) {
                        ended[i] = true;
                        ++m_ended;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~SlowReaders()
    {
        m_done = true;
        m_thread.join();
        for (int s : m_socks)
            ::close(s);
    }
    int opened() const { return int(m_socks.size()); }
    // How many have had the first bytes of their answer.
    int begun() const { return m_begun; }
    // Waits until the service has ended every connection (a minute at most,
    // so that a fault cannot hang the run); gives how many it ended.
    int endedWhenAllAre() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_ended < opened() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return m_ended;
    }
    qint64 mostRead() const
    {
        qint64 most = 0;
        for (const auto& r : m_read)
            most = std::max<qint64>(most, r);
        return most;
    }

private:
    std::vector<int> m_socks;
    std::vector<std::atomic<qint64>> m_read;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_begun{0};
    std::atomic<int> m_ended{0};
    std::thread m_thread;
};

// More clients than the service has workers ask for a large answer and read
// it a byte now and then: each holds its answer once, not the copies it was
// made from, an ordinary call is still answered, and every one is reset at
// its answer's deadline (shortened here) short of the whole answer.
TEST_F(LocalServiceProgram, SlowReadersOfALargeAnswerHoldItOnceUntilTheirDeadline)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kReaders = 70;
    seedLargeSite(kAnswerBytes);
    // What the program holds, not what the address sanitizer keeps of what
    // it freed (256 MiB by default) to catch a late use.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=8");
    m_program.setProcessEnvironment(env);
    const int port = startProgram(std::nullopt, {"--answer-deadline", "2000:8388608"});
    ASSERT_GT(port, 0);
    const QByteArray envelope = siteInfoEnvelope();
    const QByteArray host = siteHost(port);
    const QByteArray request = callRequest(host, "shopwebser001", "GetSiteInfo", envelope);
    // Once read whole, so that what the service keeps of its first answer is
    // counted before the readers come.
    const Http::Response whole = Http::post("http://" + host + "/services/shopwebser001.asmx", envelope,
                                            soapHeaders("GetSiteInfo"));
    ASSERT_TRUE(whole.succeeded()) << whole.errorText.toStdString();
    ASSERT_GT(whole.body.size(), kAnswerBytes);
    const qint64 before = programMemoryKb("VmHWM");
    ASSERT_GT(before, 0);

    SlowReaders readers(port, kReaders, request);
    ASSERT_EQ(readers.opened(), kReaders);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readers.begun() < 32 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + QString::number(port)
                                            + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    EXPECT_TRUE(r.body.contains("<GetDirInfoResult>OK_0001_")) << r.errorText.toStdString();
    EXPECT_EQ(readers.endedWhenAllAre(), kReaders);
    EXPECT_LT(readers.mostRead(), whole.body.size());
    // The 64 workers' answers once each, and room to make one at a time from
    // the copies of its text; a copy or two more for each reader is far past it.
    constexpr qint64 kMostGrowthKb = 96 * kAnswerBytes / 1024;
    EXPECT_LT(programMemoryKb("VmHWM") - before, kMostGrowthKb);
}

// Clients that ask for a large answer beside an ordinary call, whether they
// never read it or read it again and again as fast as they can: the call is
// answered at once, not when their answers have gone or reached their
// deadline (ten seconds and more).
TEST_F(LocalServiceProgram, AnOrdinaryCallIsNotKeptBehindLargeAnswers)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kClients = 70;
    constexpr auto kMostWait = std::chrono::seconds(3);
    seedLargeSite(kAnswerBytes);
    const int port = startProgram();
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    ASSERT_GT(exchange(port, request).size(), kAnswerBytes);
    const auto timedCall = [&] {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray answer = exchange(port, dirInfoRequest(port));
        EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_")) << answer.left(200).toStdString();
        return std::chrono::steady_clock::now() - start;
    };
    {
        SCOPED_TRACE("clients that never read");
        std::vector<int> socks;
        for (int i = 0; i < kClients; ++i) {
            const int s = connectToService(port);
            ASSERT_GE(s, 0);
            ASSERT_EQ(::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
            socks.push_back(s);
        }
        // Most have had the beginning of their answer: the service is at them.
        const auto begun = [&] {
            return std::count_if(socks.begin(), socks.end(), [](int s) {
                int waiting = 0;
                return ::ioctl(s, FIONREAD, &waiting) == 0 && waiting > 0;
            });
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (begun() < kClients - 10 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(begun(), kClients - 10);
        EXPECT_LT(timedCall(), kMostWait);
        for (int s : socks)
            ::close(s);
    }
    {
        SCOPED_TRACE("clients that read at full speed");
        std::atomic<bool> done{false};
        std::atomic<int> answered{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < kClients; ++i)
            readers.emplace_back([&] {
                while (!done)
                    if (exchange(port, request).size() > kAnswerBytes)
                        ++answered;
            });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (answered < kClients && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LT(timedCall(), kMostWait);
        done = true;
        for (std::thread& t : readers)
            t.join();
        EXPECT_GE(answered, kClients);
    }
}

// Clients that each ask for a large answer again and again, on a new
// connection each time, reading every answer as fast as they can, with the
// service on one processor as on a busy machine: every request that went
// whole gets at least a status line, however many wait beside it.
TEST_F(LocalServiceProgram, EveryWholeRequestOfManyEagerReadersGetsAStatus)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kReaders = 150;
    constexpr int kRounds = 2;
    seedLargeSite(kAnswerBytes);
    const int port = startProgram(std::nullopt, {}, true);
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    std::atomic<int> whole{0}, withoutStatus{0}, cut{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                const int s = connectToService(port);
                if (s < 0) {
                    ++withoutStatus;
                    continue;
                }
                // A bound on a wait, so that a fault cannot hang the run.
                timeval wait{60, 0};
                ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                if (::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
                    ::close(s);
                    ++withoutStatus;
                    continue;
                }
                char first[16];
                qint64 got = 0;
                bool status = false;
                char buffer[65536];
                for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) {
                    if (got < qint64(sizeof first))
                        std::memcpy(first + got, buffer, size_t(std::min<qint64>(n, qint64(sizeof first) - got)));
                    got += n;
                    status = status || (got >= 12 && std::string_view(first, 9) == "HTTP/1.1 ");
                }
                ::close(s);
                if (!status)
                    ++withoutStatus;
                else if (got > kAnswerBytes)
                    ++whole;
                else
                    ++cut;
            }
        });
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(withoutStatus, 0);
    // Read as fast as they come, none reaches a deadline: all are whole.
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(whole, kReaders * kRounds);
}

// Connections that each send a call's header and half its body and no more,
// all opened at once (without waiting for the service to accept them); with
// `reconnect`, one the service closes is opened again at once.
class HalfSentRequests {
public:
    HalfSentRequests(int port, int count, bool reconnect)
        : m_thread([this, port, count, reconnect] { run(port, count, reconnect); })
    {
        // Most have sent their line: the rest wait for room in the service.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_sent < count - 50 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HalfSentRequests()
    {
        m_done = true;
        m_thread.join();
    }
    int sent() const { return m_sent; }

private:
    void run(int port, int count, bool reconnect)
    {
        const QByteArray line = "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: img1001.velmora.localhost:"
            + QByteArray::number(port) + "\r\nContent-Length: 1000\r\n\r\n" + QByteArray(500, '<');
        std::vector<int> socks(size_t(count), -1);
        std::vector<bool> sent(size_t(count), false);
        for (bool first = true; !m_done; first = false) {
            for (size_t i = 0; i < socks.size(); ++i) {
                int& s = socks[i];
                if (s < 0) {
                    if (!first && !reconnect)
                        continue;
                    s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(uint16_t(port));
                    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
                        ::close(s);
                        s = -1;
                    }
                    sent[i] = false;
                    continue;
                }
                if (!sent[i]) {
                    if (::send(s, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size()) {
                        sent[i] = true;
                        ++m_sent;
                    } else if (errno != EAGAIN && errno != ENOTCONN && errno != EALREADY) {
                        ::close(s);
                        s = -1;
                    }
                    continue;
                }
                char byte;
                const ssize_t r = ::recv(s, &byte, 1, MSG_DONTWAIT);
                if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(s);
                    s = -1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int s : socks)
            if (s >= 0)
                ::close(s);
    }

    std::atomic<bool> m_done{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;  // last: it starts once the rest is made
};

// Under a low descriptor limit, more half-sent requests than the service
// has room for, left alone or opened again as soon as they are closed: whole
// requests sent at once beside them, small and large, are all answered, none
// closed unread.
TEST_F(LocalServiceProgram, WholeRequestsAtTheConnectionBoundAreAllAnswered)
{
    constexpr int kHalfSent = 300;
    constexpr int kWhole = 25;
    const int port = startProgram(256);
    ASSERT_GT(port, 0);
    // A call of 1 MiB: the envelope with blanks between its elements.
    QByteArray large = getDirInfoEnvelope();
    large.insert(large.indexOf("<soap:Body>"), QByteArray(1 << 20, ' '));
    const QByteArray requests[] = {
        dirInfoRequest(port),
        callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope()),
        callRequest("img1001.velmora.localhost:" + QByteArray::number(port), "shopimgser001", "GetDirInfo", large),
    };
    const QByteArray results[] = {"<GetDirInfoResult>OK_0001_", "<GetSiteInfoResult>OK_0001_",
                                  "<GetDirInfoResult>OK_0001_"};
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "reconnecting" : "left alone");
        HalfSentRequests half(port, kHalfSent, reconnect);
        ASSERT_GE(half.sent(), kHalfSent - 50);
        std::vector<QByteArray> answers(kWhole);
        std::vector<std::thread> callers;
        for (int i = 0; i < kWhole; ++i)
            callers.emplace_back([&, i] { answers[size_t(i)] = exchange(port, requests[i % 3]); });
        for (std::thread& t : callers)
            t.join();
        for (int i = 0; i < kWhole; ++i)
            EXPECT_TRUE(answers[size_t(i)].contains(results[i % 3])) << i << ": " << answers[size_t(i)].left(200).toStdString();
    }
}

// Under a low descriptor limit, more clients than the service has room for
// ask for a large answer and never read it, with an answer deadline far past
// the test: ordinary calls, several at once, are all answered, as the stalled
// answers give way to new connections instead of holding their slots until
// then, and never one of the calls.
TEST_F(LocalServiceProgram, StalledAnswersGiveWayAtTheConnectionBound)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kNeverReading = 160;  // the bound is 128
    seedLargeSite(kAnswerBytes);
    const int port = startProgram(256, {"--answer-deadline", "600000"});
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    std::vector<int> socks;
    for (int i = 0; i < kNeverReading; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << i;
        ASSERT_EQ(::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size()) << i;
        socks.push_back(s);
    }
    // Ordinary calls beside them, several at once: none is refused while
    // only stalled clients fill the bound.
    constexpr int kCallers = 8;
    constexpr int kCallsEach = 3;
    std::vector<QByteArray> answers(kCallers * kCallsEach);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int i = 0; i < kCallsEach; ++i)
                answers[size_t(c * kCallsEach + i)] = exchange(port, dirInfoRequest(port));
        });
    for (std::thread& t : callers)
        t.join();
    for (const QByteArray& answer : answers)
        EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_")) << answer.left(200).toStdString();
    // Those that gave way had the beginning of their answer, status first.
    for (int s : socks) {
        char first[9];
        const ssize_t n = ::recv(s, first, sizeof first, MSG_DONTWAIT);
        if (n > 0)
            EXPECT_EQ(QByteArray(first, n), QByteArray("HTTP/1.1 ").left(n));
        ::close(s);
    }
}

}  // namespace
