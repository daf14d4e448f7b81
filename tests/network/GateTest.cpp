// The gate on its own, at a bound of a few connections: which connection
// gives way when a new one needs room. Every kind of client that is making
// progress, beside every kind that has stalled: the stalled ones go, the one
// making progress is answered (or keeps reading), and so is every newcomer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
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
// it does not read can wait in the system for it (or with the system's own,
// grown as answers come, with `receiveBuffer` 0).
int connectTo(int port, int receiveBuffer = 4096)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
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

// A client that writes its request a few bytes at a time, each write leaving
// at once. Left to Nagle's algorithm its system would hold a write back until
// the service acknowledged the one before, and the service, which only peeks
// at a request until it is whole, acknowledges every 40 ms once the first
// dozen segments are past: bytes written 10 ms apart would reach the gate up
// to 50 ms apart, and the client's measure of its pauses would not be what
// the gate sees.
int connectWritingAtOnce(int port)
{
    const int s = connectTo(port);
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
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

// The longest of the pauses a client measured between its own steps: the
// gate promises a client only what its pauses, as the client measured them,
// left within the grace of its kind (on a loaded machine a client's thread
// may itself stall, and then it may go). A pause runs from the beginning of
// one step to the end of the next: the system stamps a write's bytes at some
// moment while it is being made.
class Pauses {
public:
    // A step that began at `begun` is done.
    void step(Clock::time_point begun = Clock::now())
    {
        const auto now = Clock::now();
        if (m_last)
            m_longest = std::max(m_longest, now - *m_last);
        m_last = begun;
    }
    // Writes `bytes` as a step.
    bool send(int s, const QByteArray& bytes)
    {
        const auto begun = Clock::now();
        const bool sent = sendAll(s, bytes);
        step(begun);
        return sent;
    }
    Clock::duration longest() const { return m_longest; }

private:
    std::optional<Clock::time_point> m_last;
    Clock::duration m_longest{};
};

// How a client fared: what came, and whether the gate promised it an answer
// (its pauses stayed within its grace, less a margin for the system's
// clocks, which count in ticks of a few milliseconds).
struct Outcome {
    bool well = false;
    bool promised = true;
    std::string got;  // the beginning of what came, for a failure's message
};
constexpr auto kClockMargin = std::chrono::milliseconds(20);
// What the gate promises, by kind: a client sending its request may pause
// 50 ms, one that has sent nothing yet a second, and so may a reader.
constexpr auto kSendingGrace = std::chrono::milliseconds(50);
constexpr auto kSilentGrace = std::chrono::milliseconds(1000);
constexpr auto kReadingGrace = std::chrono::milliseconds(1000);
bool answeredWhole(const QByteArray& answer, qint64 bodyBytes)
{
    return answer.startsWith("HTTP/1.1 200")
        && answer.endsWith(bodyBytes == kLargeAnswer ? QByteArray(64, 'x') : QByteArray("answered"))
        && answer.size() > bodyBytes;
}

// Sends a header a byte every 10 ms, from its first line until `until` is
// set, then ends it and reads the answer.
Outcome sendKeepingOn(int port, const std::atomic<bool>& until)
{
    Outcome o;
    Pauses pauses;
    const int s = connectWritingAtOnce(port);
    bool sent = pauses.send(s, "GET /small HTTP/1.1\r\nHost: here\r\nX-Padding: ");
    while (sent && !until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sent = pauses.send(s, "x");
    }
    o.promised = pauses.longest() < kSendingGrace - kClockMargin;
    const QByteArray answer = sent && sendAll(s, "\r\n\r\n") ? readToEnd(s) : QByteArray();
    ::close(s);
    o.well = answeredWhole(answer, 8);
    o.got = answer.left(60).toStdString();
    return o;
}

// A client making progress while the newcomers come: it runs on a thread of
// its own until `done`, sets `begun` once it has sent what it sends before
// the newcomers come, and says how it fared.
struct Progressing {
    const char* name;
    std::function<Outcome(int port, const std::atomic<bool>& done, std::atomic<bool>& begun)> run;
};

// Reads a large answer 4 KiB every 10 ms until `done` (and something came);
// whether it was never cut off, and whether it read within its grace.
Outcome readSteadily(int s, const std::atomic<bool>& done)
{
    Outcome o;
    Pauses pauses;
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
    o.well = !reset && read > 0;
    o.promised = pauses.longest() < kReadingGrace - kClockMargin;
    o.got = std::to_string(read) + " bytes read";
    return o;
}

// A round in which a client paused past its grace itself is no verdict on
// the gate (it may go, as it would have stalled): it is played again, this
// many times at most, and a row fails when none was a verdict. On an idle
// machine the first round is one; beside two busy threads a core, a client
// writing every 10 ms was seen to miss its 50 ms five rounds running.
constexpr int kMostRounds = 20;

// The sockets of a round's clients, closed when it ends, after the stand.
struct Sockets : std::vector<int> {
    ~Sockets()
    {
        for (int s : *this)
            ::close(s);
    }
};

// One round of `p` beside the bound less one of clients `stalled` and as many
// newcomers, each of which is answered; how many of the stalled ones the
// service ended.
void roundBeside(const Stalled& stalled, const Progressing& p, Outcome& outcome, long& stalledEnded)
{
    Sockets stalledSocks;
    GateStand stand;
    ASSERT_GT(stand.port(), 0);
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
    std::thread client([&] { outcome = p.run(stand.port(), newcomersIn, begun); });
    const bool full = waitFor([&] { return begun && stand.open() == kBound; });
    EXPECT_TRUE(full) << "open " << stand.open();
    if (full) {
        // As many newcomers as there are stalled clients, all at once, each
        // needing room.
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
    }
    newcomersIn = true;
    client.join();
    stalledEnded = std::count_if(stalledSocks.begin(), stalledSocks.end(), endedByService);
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
        {"a request sent a moment after connecting, beside newcomers",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             const auto connected = Clock::now();
             std::this_thread::sleep_for(std::chrono::milliseconds(5));
             const bool silentWithinGrace = Clock::now() - connected < kSilentGrace - kClockMargin;
             sendAll(s, kLarge);
             begun = true;
             Outcome o = readSteadily(s, done);
             ::close(s);
             o.promised = o.promised && silentWithinGrace;
             return o;
         }},
        {"a header coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             Pauses pauses;
             const int s = connectWritingAtOnce(port);
             pauses.send(s, "GET /small HTTP/1.1\r\nHost: here\r\nX-Padding: ");
             begun = true;
             for (int sent = 0; !done || sent < 5; ++sent) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 pauses.send(s, "x");
             }
             sendAll(s, "\r\n\r\n");
             const QByteArray answer = readToEnd(s);
             ::close(s);
             return Outcome{answeredWhole(answer, 8), pauses.longest() < kSendingGrace - kClockMargin,
                            answer.left(60).toStdString()};
         }},
        {"a body coming a byte every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             Pauses pauses;
             const int s = connectWritingAtOnce(port);
             pauses.send(s, kPostHead);
             begun = true;
             int sent = 0;
             for (; sent < 999 && (!done || sent < 5); ++sent) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 pauses.send(s, "<");
             }
             sendAll(s, QByteArray(1000 - sent, '<'));
             const QByteArray answer = readToEnd(s);
             ::close(s);
             return Outcome{answeredWhole(answer, 8), pauses.longest() < kSendingGrace - kClockMargin,
                            answer.left(60).toStdString()};
         }},
        {"a large answer read 4 KiB every 10 ms",
         [](int port, const std::atomic<bool>& done, std::atomic<bool>& begun) {
             const int s = connectTo(port);
             sendAll(s, kLarge);
             begun = true;
             const Outcome o = readSteadily(s, done);
             ::close(s);
             return o;
         }},
    };
    for (const Stalled& stalled : stalledKinds) {
        for (const Progressing& p : progressing) {
            SCOPED_TRACE(std::string(p.name) + " beside clients " + stalled.name);
            bool judged = false;
            for (int round = 0; round < kMostRounds && !judged; ++round) {
                Outcome outcome;
                long ended = 0;
                roundBeside(stalled, p, outcome, ended);
                if (HasFatalFailure())
                    return;
                if (!outcome.promised)
                    continue;
                judged = true;
                EXPECT_TRUE(outcome.well) << outcome.got;
                // Room was made: stalled clients gave way.
                EXPECT_GE(ended, 1);
            }
            EXPECT_TRUE(judged) << "in no round did the client keep within its grace";
        }
    }
}

// The bound filled by clients that keep moving bytes within their grace, one
// of them the client a row is about, and one newcomer needing room: none has
// stalled, so none gives way, and the newcomer waits until one is done.
TEST(Gate, AtTheBoundNoneWithinItsGraceGivesWay)
{
    struct Row {
        const char* name;
        // The client the row is about, connected first; until it is done the
        // others keep sending.
        std::function<Outcome(int port, const std::atomic<bool>& newcomerWaits)> run;
    };
    const Row rows[] = {
        {"a client that keeps sending, beside others that do",
         [](int port, const std::atomic<bool>& newcomerWaits) {
             std::atomic<bool> until{false};
             std::thread stop([&] {
                 waitFor([&] { return newcomerWaits.load(); });
                 // Long enough for the gate to have looked for room.
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
                 until = true;
             });
             Outcome o = sendKeepingOn(port, until);
             stop.join();
             return o;
         }},
        {"a client that sends its request 300 ms after connecting",
         [](int port, const std::atomic<bool>&) {
             Outcome o;
             const int s = connectTo(port);
             const auto connected = Clock::now();
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             o.promised = Clock::now() - connected < kSilentGrace - kClockMargin;
             const QByteArray answer = sendAll(s, kSmall) ? readToEnd(s) : QByteArray();
             ::close(s);
             o.well = answeredWhole(answer, 8);
             o.got = answer.left(60).toStdString();
             return o;
         }},
        {"a reader of a large answer that pauses 200 ms between reads",
         [](int port, const std::atomic<bool>&) {
             Outcome o;
             Pauses pauses;
             // Room for a good part of the answer, so that it is read in a few
             // pauses.
             const int s = connectTo(port, 256 * 1024);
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
             o.well = answeredWhole(answer, kLargeAnswer);
             o.promised = pauses.longest() < kReadingGrace - kClockMargin;
             o.got = answer.left(40).toStdString() + " (" + std::to_string(answer.size()) + " bytes)";
             return o;
         }},
    };
    // One round of a row: how its client and the others fared.
    const auto playRound = [](const Row& row, Outcome& first, std::vector<Outcome>& others) {
        GateStand stand;
        ASSERT_GT(stand.port(), 0);
        std::atomic<bool> newcomerWaits{false}, firstDone{false};
        std::thread firstClient([&] {
            first = row.run(stand.port(), newcomerWaits);
            firstDone = true;
        });
        ASSERT_TRUE(waitFor([&] { return stand.open() == 1; }));
        others.assign(kBound - 1, Outcome{});
        std::vector<std::thread> senders;
        for (Outcome& o : others)
            senders.emplace_back([&, out = &o] { *out = sendKeepingOn(stand.port(), firstDone); });
        ASSERT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
        const int newcomer = connectTo(stand.port());
        sendAll(newcomer, kSmall);
        newcomerWaits = true;
        firstClient.join();
        for (std::thread& t : senders)
            t.join();
        const QByteArray answer = readToEnd(newcomer);
        ::close(newcomer);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).toStdString();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool judged = false;
        for (int r = 0; r < kMostRounds && !judged; ++r) {
            Outcome first;
            std::vector<Outcome> others;
            playRound(row, first, others);
            if (HasFatalFailure())
                return;
            judged = first.promised
                && std::all_of(others.begin(), others.end(), [](const Outcome& o) { return o.promised; });
            if (!judged)
                continue;
            EXPECT_TRUE(first.well) << first.got;
            for (const Outcome& o : others)
                EXPECT_TRUE(o.well) << o.got;
        }
        EXPECT_TRUE(judged) << "in no round did every client keep within its grace";
    }
}

// A newcomer at the bound is answered; where `judged`, room was made for it
// by `goes` and not by `stays`.
void newcomerTakesTheRoomOf(int port, int goes, int stays, bool judged)
{
    const int newcomer = connectTo(port);
    sendAll(newcomer, kSmall);
    EXPECT_TRUE(readToEnd(newcomer).startsWith("HTTP/1.1 200"));
    ::close(newcomer);
    if (judged) {
        EXPECT_TRUE(endedByService(goes));
        EXPECT_FALSE(endedByService(stays));
    }
}

// Of the connections past their grace, the one whose last bytes came first
// gives way, wherever it is held and in whatever order the gate took them.
TEST(Gate, AtTheBoundTheOneStalledLongestGivesWayFirst)
{
    const QByteArray half = "GET /small HTTP/1.1\r\nHost: he";
    // How the last round came out, for a failure's message.
    std::string lastRound;
    const auto ms = [](Clock::duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + " ms";
    };
    const auto backlog = [&](bool& judged) {
        GateStand stand;
        ASSERT_GT(stand.port(), 0);
        // The bound filled by clients that have sent nothing: for a second
        // none of them has stalled.
        const auto filled = Clock::now();
        Sockets silent;
        for (size_t i = 0; i < kBound; ++i)
            silent.push_back(connectTo(stand.port()));
        ASSERT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
        const int cameFirst = connectTo(stand.port());
        const int cameSecond = connectTo(stand.port());
        const Sockets pair{{cameFirst, cameSecond}};
        sendAll(cameSecond, half);
        const auto secondSent = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        sendAll(cameFirst, half);
        const auto firstSent = Clock::now();
        for (int i = 0; i < 2; ++i) {
            ::close(silent.back());
            silent.pop_back();
        }
        // Both taken and past their grace; a newcomer needs room.
        ASSERT_TRUE(waitFor([&] { return stand.waiting() == 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        judged = stand.open() == kBound && firstSent - secondSent >= kClockMargin
            && Clock::now() - filled < kSilentGrace - kClockMargin;
        lastRound = "open " + std::to_string(stand.open()) + ", sent " + ms(firstSent - secondSent)
            + " apart, the silent connected " + ms(Clock::now() - filled) + " before";
        // Judged where both were taken before either had stalled, the silent
        // ones were still within their grace, and the two came far enough
        // apart for the system's stamps.
        newcomerTakesTheRoomOf(stand.port(), cameSecond, cameFirst, judged);
    };
    const auto answerBesideHeader = [&](bool& judged) {
        GateStand stand;
        ASSERT_GT(stand.port(), 0);
        // Its client's system takes what the window it offers lets come,
        // then nothing more.
        const int neverReads = connectTo(stand.port(), 0);
        Sockets held{{neverReads}};
        sendAll(neverReads, kLarge);
        // When its system last took something, as far as the client sees.
        int took = 0;
        auto lastTook = Clock::now();
        const auto watch = [&](Clock::duration howLong) {
            for (const auto until = Clock::now() + howLong; Clock::now() < until;) {
                int now = 0;
                if (::ioctl(neverReads, FIONREAD, &now) == 0 && now > took) {
                    took = now;
                    lastTook = Clock::now();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        // Its system takes the window at once and a little more when a probe
        // of the sender's finds room, a few hundred milliseconds later (later
        // still on a busy machine): half a header comes only once it has
        // taken nothing for a while, so that it stalled first by far.
        watch(std::chrono::milliseconds(300));
        for (const auto giveUp = Clock::now() + std::chrono::seconds(5);
             Clock::now() - lastTook < std::chrono::milliseconds(300) && Clock::now() < giveUp;)
            watch(std::chrono::milliseconds(50));
        const int halfHeader = connectTo(stand.port());
        held.push_back(halfHeader);
        sendAll(halfHeader, half);
        const auto halfSent = Clock::now();
        // The rest of the bound: silent, so past their grace only after both.
        Sockets silent;
        for (size_t i = 2; i < kBound; ++i)
            silent.push_back(connectTo(stand.port()));
        ASSERT_TRUE(waitFor([&] { return stand.open() == kBound; })) << "open " << stand.open();
        // Both past their grace; a newcomer needs room.
        watch(lastTook + AnswerSender::kStalledFor + std::chrono::milliseconds(100) - Clock::now());
        judged = took > 0 && halfSent - lastTook > kClockMargin
            && Clock::now() - halfSent < kSilentGrace - kClockMargin;
        lastRound = "took " + std::to_string(took) + " bytes, the last " + ms(halfSent - lastTook)
            + " before half a header, sent " + ms(Clock::now() - halfSent) + " before";
        newcomerTakesTheRoomOf(stand.port(), neverReads, halfHeader, judged);
    };
    const std::pair<const char*, std::function<void(bool&)>> rows[] = {
        {"two taken from the backlog at once, the one taken first having sent last", backlog},
        {"an answer never read beside half a header that came later", answerBesideHeader},
    };
    for (const auto& [name, playRound] : rows) {
        SCOPED_TRACE(name);
        bool judged = false;
        lastRound.clear();
        for (int r = 0; r < kMostRounds && !judged; ++r) {
            playRound(judged);
            if (HasFatalFailure())
                return;
        }
        EXPECT_TRUE(judged) << "in no round did the clients come far enough apart, within the others' grace;"
                            << " the last: " << lastRound;
    }
}

}  // namespace gatetest
