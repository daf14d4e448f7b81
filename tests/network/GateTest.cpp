// The gate on its own, at a bound of a few connections: which connection
// gives way when a new one needs room. Every kind of client that is making
// progress, beside every kind that has stalled: the stalled ones go, the one
// making progress is answered (or keeps reading), and so is every newcomer.
// A client is held to what the gate promises it only while its own pauses,
// as it measured them, stayed within the grace the gate gives its kind: on a
// loaded machine a client's thread may itself stall, and then it may go.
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
#include <optional>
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
    // Connections waiting in the listen backlog, not yet accepted.
    uint32_t waiting() const
    {
        tcp_info info{};
        socklen_t len = sizeof info;
        return ::getsockopt(m_listen, IPPROTO_TCP, TCP_INFO, &info, &len) == 0 ? info.tcpi_unacked : 0;
    }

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
// it does not read can wait in the system for it (or the system's own, for a
// client that reads all it is given at once).
int connectTo(int port, bool smallBuffer = true)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int small = 4096;
    if (smallBuffer)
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

bool sendAll(int s, const QByteArray& bytes)
{
    return ::send(s, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// How long a client may pause and still be held to what the gate promises
// (50 ms while it sends its request, a second before its first byte, a
// second while it reads its answer), less a margin for the system's clocks
// and its delivery of what the client sent, which on a loaded machine lags
// now and then by tens of milliseconds.
constexpr auto kSendingPause = std::chrono::milliseconds(50 - 25);
constexpr auto kSilentPause = std::chrono::milliseconds(1000 - 150);
constexpr auto kReadingPause = std::chrono::milliseconds(1000 - 150);

// The longest of the pauses a client measures between its own steps.
class Pauses {
public:
    // The first step begins the count.
    void step()
    {
        const auto now = Clock::now();
        if (m_last)
            m_longest = std::max(m_longest, now - *m_last);
        m_last = now;
    }
    bool within(Clock::duration most) const { return m_longest < most; }

private:
    std::optional<Clock::time_point> m_last;
    Clock::duration m_longest{};
};

// How a client that made progress fared: whether it went as it should, and
// whether the gate promised it that (its pauses stayed within its grace).
struct Outcome {
    bool wentWell = false;
    bool promised = true;
    std::string got;  // the beginning of what came, for a failure's message
};
bool answeredWell(const QByteArray& answer, qint64 bodyBytes = 8)
{
    return answer.startsWith("HTTP/1.1 200") && answer.size() >= bodyBytes
        && (bodyBytes > 8 ? answer.endsWith(QByteArray(64, 'x')) : answer.endsWith("answered"));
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
// its own until `done`, and says how it fared.
struct Progressing {
    const char* name;
    std::function<Outcome(int port, const std::atomic<bool>& done)> run;
    // It keeps its place until the newcomers are in, so that room is made
    // for them only by the stalled giving way.
    bool holdsItsPlace = true;
};

// A client that connects and sends its request `after` that, then reads
// the answer.
Outcome sendLate(int port, std::chrono::milliseconds after)
{
    Outcome o;
    const int s = connectTo(port);
    const auto connected = Clock::now();
    std::this_thread::sleep_for(after);
    o.promised = Clock::now() - connected < kSilentPause;
    o.wentWell = sendAll(s, kSmall) && answeredWell(readToEnd(s));
    ::close(s);
    return o;
}

// A client that sends its header a byte every 10 ms, from its connect until
// `until` is set and `after` more have gone, then ends it and reads the
// answer.
Outcome sendKeepingOn(int s, const std::atomic<bool>& until, int after = 5)
{
    Outcome o;
    Pauses pauses;
    bool sent = sendAll(s, "GET /small HTTP/1.1\r\nHost: here\r\nX-Padding: ");
    pauses.step();
    for (int more = after; sent && more > 0; more -= until ? 1 : 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sent = sendAll(s, "x");
        pauses.step();
    }
    sent = sent && sendAll(s, "\r\n\r\n");
    const QByteArray answer = sent ? readToEnd(s) : QByteArray("(sending failed)");
    o.wentWell = answeredWell(answer);
    o.got = answer.left(40).toStdString();
    o.promised = pauses.within(kSendingPause);
    return o;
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
        {"a request sent a moment after connecting, as the newcomers come",
         [](int port, const std::atomic<bool>&) { return sendLate(port, std::chrono::milliseconds(100)); },
         false},
        {"a header coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done) {
             const int s = connectTo(port);
             const Outcome o = sendKeepingOn(s, done);
             ::close(s);
             return o;
         }},
        {"a body coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done) {
             Outcome o;
             Pauses pauses;
             const int s = connectTo(port);
             bool sent = sendAll(s, kPostHead);
             pauses.step();
             int n = 0;
             for (; sent && n < 999 && (!done || n < 5); ++n) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 sent = sendAll(s, "<");
                 pauses.step();
             }
             o.wentWell = sent && sendAll(s, QByteArray(1000 - n, '<')) && answeredWell(readToEnd(s));
             o.promised = pauses.within(kSendingPause);
             ::close(s);
             return o;
         }},
        {"a large answer read 4 KiB every 10 ms",
         [](int port, const std::atomic<bool>& done) {
             Outcome o;
             Pauses pauses;
             const int s = connectTo(port);
             sendAll(s, kLarge);
             qint64 read = 0;
             char buffer[4096];
             bool reset = false;
             while ((!done || read == 0) && !reset) {
                 const ssize_t n = ::recv(s, buffer, sizeof buffer, MSG_DONTWAIT);
                 reset = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                 read += std::max<ssize_t>(n, 0);
                 if (n > 0)
                     pauses.step();
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
             ::close(s);
             o.wentWell = !reset && read > 0;
             o.promised = pauses.within(kReadingPause);
             return o;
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
            Outcome outcome;
            std::thread client([&] { outcome = p.run(stand.port(), newcomersIn); });
            ASSERT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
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
            EXPECT_TRUE(outcome.wentWell || !outcome.promised);
            // Room was made: stalled clients gave way (unless the client
            // making progress itself paused past its grace, and went).
            if (p.holdsItsPlace && outcome.promised)
                EXPECT_GE(std::count_if(stalledSocks.begin(), stalledSocks.end(), endedByService), 1);
            for (int s : stalledSocks)
                ::close(s);
        }
    }
}

// The bound filled by clients that keep moving bytes, one of them the
// client a row is about, and one newcomer needing room: none of them has
// stalled, so none gives way; the newcomer waits until one is done, and all
// are answered.
TEST(Gate, AtTheBoundNoneThatMovesBytesWithinItsGraceGivesWay)
{
    struct Row {
        const char* name;
        // The client the row is about, connected first; the others keep
        // sending until it is done, or, when it keeps sending itself, until
        // the newcomer waits.
        std::function<Outcome(int port, const std::atomic<bool>& done)> first;
        bool keepsSending;
    };
    const Row rows[] = {
        {"a client that keeps sending",
         [](int port, const std::atomic<bool>& done) {
             const int s = connectTo(port);
             const Outcome o = sendKeepingOn(s, done, 30);
             ::close(s);
             return o;
         },
         true},
        {"a client that sends its request 300 ms after connecting",
         [](int port, const std::atomic<bool>&) { return sendLate(port, std::chrono::milliseconds(300)); },
         false},
        {"a reader of a large answer that pauses 200 ms between reads",
         [](int port, const std::atomic<bool>&) {
             Outcome o;
             Pauses pauses;
             const int s = connectTo(port, false);
             sendAll(s, kLarge);
             QByteArray answer;
             char buffer[65536];
             for (;;) {
                 ssize_t n;
                 while ((n = ::recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                     answer.append(buffer, n);
                 if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                     break;
                 if (!answer.isEmpty())
                     pauses.step();
                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
             }
             ::close(s);
             o.wentWell = answeredWell(answer, kLargeAnswer);
             o.promised = pauses.within(kReadingPause);
             return o;
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GateStand stand;
        ASSERT_GT(stand.port(), 0);
        std::atomic<bool> firstDone{false}, othersMayEnd{false};
        Outcome first;
        std::thread firstClient([&] {
            first = row.first(stand.port(), othersMayEnd);
            firstDone = true;
        });
        EXPECT_TRUE(waitFor([&] { return stand.open() == 1; }));
        // The rest of the bound keeps sending until the first is done.
        std::vector<Outcome> others(kBound - 1);
        std::vector<std::thread> senders;
        for (Outcome& o : others)
            senders.emplace_back([&stand, &othersMayEnd, &out = o] {
                const int s = connectTo(stand.port());
                out = sendKeepingOn(s, othersMayEnd, 30);
                ::close(s);
            });
        EXPECT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
        const int newcomer = connectTo(stand.port());
        sendAll(newcomer, kSmall);
        // Each goes on 300 ms after this at least, the newcomer waiting.
        if (!row.keepsSending)
            EXPECT_TRUE(waitFor([&] { return firstDone.load(); }));
        othersMayEnd = true;
        firstClient.join();
        for (std::thread& t : senders)
            t.join();
        EXPECT_TRUE(answeredWell(readToEnd(newcomer)));
        ::close(newcomer);
        EXPECT_TRUE(first.wentWell || !first.promised) << first.got;
        for (const Outcome& o : others)
            EXPECT_TRUE(o.wentWell || !o.promised) << o.got;
    }
}

// Of two stalled connections, the one whose last bytes came first gives way,
// whatever the order the gate took them in: here the one accepted first
// sent its last bytes later, while both waited in the backlog.
TEST(Gate, AtTheBoundTheOneStalledLongestGivesWayFirst)
{
    GateStand stand;
    ASSERT_GT(stand.port(), 0);
    // The bound filled by clients that have sent nothing: for a second none
    // of them has stalled.
    std::vector<int> silent;
    const auto filled = Clock::now();
    for (size_t i = 0; i < kBound; ++i)
        silent.push_back(connectTo(stand.port()));
    EXPECT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
    // Two wait in the backlog: the one that came first sends its last bytes
    // after the other, and room is made for both at once.
    const QByteArray half = "GET /small HTTP/1.1\r\nHost: he";
    const int cameFirst = connectTo(stand.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int cameSecond = connectTo(stand.port());
    sendAll(cameSecond, half);
    const auto secondSent = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    sendAll(cameFirst, half);
    const auto firstSent = Clock::now();
    for (int i = 0; i < 2; ++i) {
        ::close(silent.back());
        silent.pop_back();
    }
    // Both taken, neither gone (on a slow machine the first may have
    // stalled before the second was taken, and gone to make room for it).
    const bool taken = waitFor([&] { return stand.open() <= kBound && stand.waiting() == 0; })
        && stand.open() == kBound;
    // Both past their grace, the silent ones not yet, a newcomer needs room.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool silentWithinGrace = Clock::now() - filled < std::chrono::milliseconds(750);
    const int newcomer = connectTo(stand.port());
    sendAll(newcomer, kSmall);
    EXPECT_TRUE(waitFor([&] { return endedByService(cameSecond) || endedByService(cameFirst); }));
    // Judged where both were taken in time and came far enough apart for
    // the system's stamps.
    if (taken && silentWithinGrace && firstSent - secondSent > std::chrono::milliseconds(20)) {
        EXPECT_TRUE(endedByService(cameSecond));
        EXPECT_FALSE(endedByService(cameFirst));
    }
    for (int s : silent)
        ::close(s);
    EXPECT_TRUE(answeredWell(readToEnd(newcomer)));
    for (int s : {cameFirst, cameSecond, newcomer})
        ::close(s);
}

}  // namespace gatetest
