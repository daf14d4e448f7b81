// The gate on its own, at a bound of a few connections: which connection
// gives way when a new one needs room. Every kind of client that is making
// progress, beside every kind that has stalled: the stalled ones go, the one
// making progress is answered (or keeps reading), and so is every newcomer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "localservice/AnswerSender.h"
#include "localservice/Gate.h"

using namespace localservice;

// A namespace of its own: the files of a test program are compiled in batches.
namespace gatetest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 kLargeAnswer = 2 << 20;
constexpr size_t kBound = 6;

// A gate on a loopback port of its own, whose one worker (the gate's own
// thread) answers at once through a real sender: "GET /large" with 2 MiB,
// anything else with a few bytes.
class GateStand {
public:
    GateStand()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, SOMAXCONN) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_sender = std::make_unique<AnswerSender>([this] { m_gate->connectionClosed(); });
        Gate::Settings settings;
        settings.mostOpen = kBound;
        settings.headerDeadline = [] { return std::chrono::milliseconds(60000); };
        settings.bodyDeadline = [](qint64) { return std::chrono::milliseconds(60000); };
        m_gate = std::make_unique<Gate>(m_listen, settings, m_sender.get(),
                                        [this](int sock, Lane lane, Clock::duration) { serve(sock, lane); });
        m_thread = std::thread([this] { m_gate->run(); });
    }
    ~GateStand()
    {
        if (m_gate) {
            m_gate->stop();
            m_thread.join();
            m_sender->stop();
        }
        ::close(m_listen);
    }
    int port() const { return m_port; }
    size_t open() const { return m_gate->open(); }

private:
    void serve(int sock, Lane lane)
    {
        m_gate->began(lane);
        char request[4096];
        const ssize_t n = ::recv(sock, request, sizeof request, MSG_DONTWAIT);
        const bool large = n > 0 && std::string(request, size_t(n)).starts_with("GET /large ");
        const QByteArray body = large ? QByteArray(kLargeAnswer, 'x') : QByteArray("answered");
        const int unsent = 256 * 1024;
        ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &unsent, sizeof unsent);
        AnswerRest answer{"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\n\r\n",
                          body, nullptr, 0, body.size()};
        const bool taken = m_sender->take(sock, std::move(answer), Clock::now() + std::chrono::minutes(5));
        if (!taken)
            ::close(sock);
        m_gate->ended(lane, taken);
    }

    int m_listen = -1;
    int m_port = 0;
    std::unique_ptr<AnswerSender> m_sender;
    std::unique_ptr<Gate> m_gate;
    std::thread m_thread;
};

// A client socket with a small receive buffer, so that little of an answer
// it does not read can wait in the system for it.
int connectTo(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    timeval wait{30, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return s;
}

void sendAll(int s, const QByteArray& bytes)
{
    ::send(s, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

// Reads until the service closes the connection; what came.
QByteArray readToEnd(int s)
{
    QByteArray answer;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    return answer;
}

// Whether the service has ended the connection (closed or reset it), as far
// as the client can tell without reading what waits for it.
bool endedByService(int s)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    return ::getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &len) == 0 && info.tcpi_state != TCP_ESTABLISHED;
}

bool waitFor(const std::function<bool()>& condition)
{
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

const QByteArray kSmall = "GET /small HTTP/1.1\r\nHost: here\r\n\r\n";
const QByteArray kLarge = "GET /large HTTP/1.1\r\nHost: here\r\n\r\n";
const QByteArray kPostHead = "POST /small HTTP/1.1\r\nHost: here\r\nContent-Length: 1000\r\n\r\n";

// A client that has stalled: it opens its connection, sends what it sends at
// once and no more.
struct Stalled {
    const char* name;
    QByteArray sent;
    bool heldBySender;  // its answer goes, and waits for it to read
};

// A client making progress while the newcomers come: it runs on a thread of
// its own until `done`, sets `begun` once it has sent what it sends before
// the newcomers come, and says whether it went as it should.
struct Progressing {
    const char* name;
    std::function<bool(int port, const std::atomic<bool>& done, std::atomic<bool>& begun)> run;
};

// Reads a large answer 4 KiB every 10 ms until `done` (and something came);
// whether it was never cut off.
bool readSteadily(int s, const std::atomic<bool>& done)
{
    qint64 read = 0;
    char buffer[4096];
    bool reset = false;
    while ((!done || read == 0) && !reset) {
        const ssize_t n = ::recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
        reset = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        read += std::max<ssize_t>(n, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !reset && read > 0;
}

}  // namespace

TEST(Gate, AtTheBoundTheStalledGiveWayAndNeverOneMakingProgress)
{
    const Stalled stalledKinds[] = {
        {"idle since connecting", {}, false},
        {"half a header", "GET /small HTTP/1.1\r\nHost: he", false},
        {"half a body", kPostHead + QByteArray(500, '<'), false},
        {"never reading a large answer", kLarge, true},
    };
    const Progressing progressing[] = {
        // The service has the connection before its request, which comes
        // whole before the newcomers do, and its answer is read as they come.
        // (A connection silent while they come has stalled, by the gate's
        // rule, however briefly: that is no row of this table.)
        {"a request sent a moment after connecting, beside newcomers",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             std::this_thread::sleep_for(std::chrono::milliseconds(5));
             sendAll(s, kLarge);
             begun = true;
             const bool read = readSteadily(s, done);
             ::close(s);
             return read;
         }},
        {"a header coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             sendAll(s, "GET /small HTTP/1.1\r\nHost: here\r\nX-Padding: ");
             begun = true;
             for (int sent = 0; !done || sent < 5; ++sent) {
                 sendAll(s, "x");
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
             sendAll(s, "\r\n\r\n");
             const QByteArray answer = readToEnd(s);
             ::close(s);
             return answer.startsWith("HTTP/1.1 200") && answer.endsWith("answered");
         }},
        {"a body coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             sendAll(s, kPostHead);
             begun = true;
             int sent = 0;
             for (; sent < 999 && (!done || sent < 5); ++sent) {
                 sendAll(s, "<");
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
             sendAll(s, QByteArray(1000 - sent, '<'));
             const QByteArray answer = readToEnd(s);
             ::close(s);
             return answer.startsWith("HTTP/1.1 200") && answer.endsWith("answered");
         }},
        {"a large answer read 4 KiB every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             sendAll(s, kLarge);
             begun = true;
             const bool read = readSteadily(s, done);
             ::close(s);
             return read;
         }},
    };
    for (const Stalled& stalled : stalledKinds) {
        for (const Progressing& p : progressing) {
            SCOPED_TRACE(std::string(p.name) + " beside clients " + stalled.name);
            GateStand stand;
            ASSERT_GT(stand.port(), 0);
            // The bound less one, all stalled.
            std::vector<int> stalledSocks;
            for (size_t i = 0; i + 1 < kBound; ++i) {
                const int s = connectTo(stand.port());
                ASSERT_GE(s, 0);
                sendAll(s, stalled.sent);
                stalledSocks.push_back(s);
            }
            ASSERT_TRUE(waitFor([&] { return stand.open() == kBound - 1; }));
            if (stalled.heldBySender) {
                // Each has had the beginning of its answer: the sender holds it.
                ASSERT_TRUE(waitFor([&] {
                    return std::all_of(stalledSocks.begin(), stalledSocks.end(), [](int s) {
                        char c;
                        return ::recv(s, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
                    });
                }));
            }
            std::atomic<bool> newcomersIn{false};
            std::atomic<bool> begun{false};
            bool wentWell = false;
            std::thread client([&] { wentWell = p.run(stand.port(), newcomersIn, begun); });
            ASSERT_TRUE(waitFor([&] { return begun && stand.open() == kBound; })) << "open " << stand.open();
            // As many newcomers as there are stalled clients, all at once,
            // each needing room.
            std::vector<int> newcomers;
            for (size_t i = 0; i < stalledSocks.size(); ++i) {
                newcomers.push_back(connectTo(stand.port()));
                sendAll(newcomers.back(), kSmall);
            }
            for (int s : newcomers) {
                const QByteArray answer = readToEnd(s);
                EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).toStdString();
                ::close(s);
            }
            newcomersIn = true;
            client.join();
            EXPECT_TRUE(wentWell);
            // Room was made: stalled clients gave way.
            EXPECT_GE(std::count_if(stalledSocks.begin(), stalledSocks.end(), endedByService), 1);
            for (int s : stalledSocks)
                ::close(s);
        }
    }
}

}  // namespace gatetest
