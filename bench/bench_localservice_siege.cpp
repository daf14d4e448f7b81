// How long a member's ordinary call (GetDirInfo) waits at the stand-in while
// many hostile or careless clients hold it, and how much the stand-in grows
// meanwhile. Each run starts velmora-localservice in a process of its own
// (with a 2 MiB site for the demo member), optionally under a descriptor
// limit, sets the clients on it, and times calls made beside them, each on a
// new connection, from its connect to the last byte of its answer:
//
//   HalfHeaders/N     N clients sending half a request header and waiting,
//                     opened again as soon as the stand-in closes them
//   NeverReaders/N    N clients asking for the 2 MiB site and never reading,
//                     opened again as soon as the stand-in lets them go (or,
//                     with reconnect 0, never again); 30 calls from 3
//                     threads, counting those refused (503, or no answer),
//                     each sending its request gap_ms after connecting
//   HalfBodies/N      N clients sending a call's header and half its small
//                     body and waiting, opened again as soon as the stand-in
//                     closes them; 30 calls as for NeverReaders
//   EagerReaders/N    N clients asking for the 2 MiB site again and again and
//                     reading it as fast as they can; counts the connections
//                     that ended with no status line
//   UnframedFlood/M/N N clients sending a request of method M (0 PUT, 1 PATCH)
//                     with neither length nor coding, then bytes as fast as
//                     the line takes them
//   UnframedTrickle/M/N  the same, a byte every 1.5 s
//
// The bounded runs (HalfHeaders, NeverReaders, HalfBodies) run the stand-in
// under a limit of 256 descriptors: a bound of 128 connections. HalfHeaders
// and NeverReaders also run with limit 0: under this machine's own limit,
// which the stand-in raises to the hard one (its bound is half of that).
// The reference is the same call on an idle stand-in. The time reported is
// the slowest call's; the counters give the median, the calls answered, the
// stand-in's growth in resident memory (VmHWM) and the clients' connections.
//
//   cmake --build build --target bench_localservice_siege velmora-localservice
//   build/bench/bench_localservice_siege
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "localservice/State.h"
#include "store/PasswordDigests.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr qint64 kSiteBytes = 2 << 20;
// The descriptor limit of the bounded runs: a bound of 128 connections.
constexpr rlim_t kLowLimit = 256;

// The limit a run's argument names: 0 for the machine's own.
std::optional<rlim_t> limitOf(int64_t arg)
{
    return arg > 0 ? std::optional<rlim_t>(rlim_t(arg)) : std::nullopt;
}

// The stand-in in a process of its own, on a fresh data folder holding a
// 2 MiB site; its port is 0 when it did not start.
class StandIn {
public:
    explicit StandIn(std::optional<rlim_t> descriptors)
    {
        {
            localservice::ServiceState state(m_dir.path());
            localservice::SeedDataFolder(state);
            localservice::SetStoredSite(state, localservice::kDemoMember, QString(kSiteBytes, QLatin1Char('x')));
        }
        if (descriptors)
            m_process.setChildProcessModifier([most = *descriptors] {
                const rlimit low{most, most};
                ::setrlimit(RLIMIT_NOFILE, &low);
            });
        m_process.start(QStringLiteral(VELMORA_LOCALSERVICE_BIN), {"--port", "0", "--data", m_dir.path()});
        if (!m_process.waitForReadyRead(10000))
            return;
        const QRegularExpressionMatch m =
            QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(m_process.readLine()));
        m_port = m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    ~StandIn()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
    int port() const { return m_port; }
    // Its peak resident memory in bytes.
    qint64 peak()
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m = QRegularExpression("VmHWM:\\s*(\\d+) kB").match(QString::fromLatin1(status.readAll()));
        return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

QByteArray callRequest(int port, const char* host, const char* service, const char* method, const QByteArray& inner)
{
    const QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><"
        + QByteArray(method) + " xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName><password>"
        + PasswordDigest(localservice::kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>" + inner
        + "</" + QByteArray(method) + "></soap:Body></soap:Envelope>";
    return "POST /services/" + QByteArray(service) + ".asmx HTTP/1.1\r\nHost: " + QByteArray(host)
        + ".velmora.localhost:" + QByteArray::number(port) + "\r\nContent-Type: text/xml; charset=utf-8\r\nSOAPAction: "
          "\"http://velmora.localhost/services/" + QByteArray(method) + "\"\r\nContent-Length: "
        + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
}
QByteArray dirInfoRequest(int port) { return callRequest(port, "img1001", "shopimgser001", "GetDirInfo", {}); }
QByteArray siteInfoRequest(int port)
{
    return callRequest(port, "web1001", "shopwebser001", "GetSiteInfo", "<version>1</version>");
}

int connectBlocking(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Sends `request` on a new connection, `gap` after it is made, and reads
// until the stand-in closes it (two minutes at most for a step); the answer,
// empty when none came.
QByteArray exchange(int port, const QByteArray& request, std::chrono::milliseconds gap = {})
{
    const int s = connectBlocking(port);
    if (s < 0)
        return {};
    if (gap.count() > 0)
        std::this_thread::sleep_for(gap);
    timeval wait{120, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    QByteArray answer;
    if (::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[65536];
        for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
    }
    ::close(s);
    return answer;
}

// Clients that connect, send `start` and then hold the connection without
// reading (`read` false) or reading and dropping what comes (`read` true),
// each opened again as soon as the stand-in ends it (unless not `reconnect`);
// on a thread of their own.
class Holders {
public:
    Holders(int port, int count, QByteArray start, bool read, bool reconnect = true)
        : m_port(port), m_count(count), m_start(std::move(start)), m_read(read), m_reconnect(reconnect),
          m_thread([this] { run(); })
    {
    }
    ~Holders()
    {
        m_done = true;
        m_thread.join();
    }
    // Connections that have sent their start so far.
    int started() const { return m_started; }

private:
    struct Slot {
        int fd = -1;
        bool sent = false;
    };
    void open(int poll, Slot& slot, uint32_t index)
    {
        slot.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        slot.sent = false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(m_port));
        if (::connect(slot.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
            ::close(slot.fd);
            slot.fd = -1;
            return;
        }
        epoll_event e{};
        e.events = EPOLLOUT | EPOLLRDHUP;
        e.data.u32 = index;
        ::epoll_ctl(poll, EPOLL_CTL_ADD, slot.fd, &e);
    }
    void run()
    {
        const int poll = ::epoll_create1(EPOLL_CLOEXEC);
        std::vector<Slot> slots(static_cast<size_t>(m_count));
        for (uint32_t i = 0; i < slots.size(); ++i)
            open(poll, slots[i], i);
        std::vector<char> sink(65536);
        while (!m_done) {
            epoll_event ready[256];
            const int n = ::epoll_wait(poll, ready, 256, 50);
            for (int k = 0; k < n; ++k) {
                Slot& slot = slots[ready[k].data.u32];
                if (slot.fd < 0)
                    continue;
                bool gone = ready[k].events & (EPOLLERR | EPOLLHUP | EPOLLRDHUP);
                if (!gone && !slot.sent && (ready[k].events & EPOLLOUT)) {
                    if (::send(slot.fd, m_start.constData(), size_t(m_start.size()), MSG_NOSIGNAL) == m_start.size()) {
                        slot.sent = true;
                        ++m_started;
                        epoll_event e{};
                        e.events = (m_read ? EPOLLIN : 0u) | EPOLLRDHUP;
                        e.data.u32 = ready[k].data.u32;
                        ::epoll_ctl(poll, EPOLL_CTL_MOD, slot.fd, &e);
                    } else {
                        gone = true;
                    }
                }
                if (!gone && m_read && (ready[k].events & EPOLLIN)) {
                    ssize_t r;
                    while ((r = ::recv(slot.fd, sink.data(), sink.size(), MSG_DONTWAIT)) > 0) {
                    }
                    gone = r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                }
                if (gone) {
                    ::close(slot.fd);
                    slot.fd = -1;
                    if (m_reconnect)
                        open(poll, slot, ready[k].data.u32);
                }
            }
        }
        for (const Slot& slot : slots)
            if (slot.fd >= 0)
                ::close(slot.fd);
        ::close(poll);
    }

    const int m_port;
    const int m_count;
    const QByteArray m_start;
    const bool m_read;
    const bool m_reconnect;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_started{0};
    std::thread m_thread;  // last: it starts once the rest is made
};

// Calls GetDirInfo `calls` times, from `streams` threads each calling one
// after the other, and reports the slowest as the iteration's time, the
// median, how many were answered and how many refused (503, or ended with no
// answer at all). With `gap`, each call's request goes that long after its
// connection is made, as from a client on a busy machine.
void probe(benchmark::State& state, int port, int calls, std::chrono::milliseconds gap = {}, int streams = 1)
{
    std::vector<double> seconds(size_t(calls), 0.0);
    std::atomic<int> answered{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < streams; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < calls; i += streams) {
                const auto start = Clock::now();
                const QByteArray answer = exchange(port, dirInfoRequest(port), gap);
                seconds[size_t(i)] = std::chrono::duration<double>(Clock::now() - start).count();
                answered += answer.contains("<GetDirInfoResult>OK_0001_") ? 1 : 0;
                refused += answer.startsWith("HTTP/1.1 503") || answer.isEmpty() ? 1 : 0;
            }
        });
    for (std::thread& t : threads)
        t.join();
    std::sort(seconds.begin(), seconds.end());
    state.SetIterationTime(seconds.back());
    state.counters["probe_median_s"] = seconds[seconds.size() / 2];
    state.counters["probe_max_s"] = seconds.back();
    state.counters["probes_answered"] = answered.load();
    state.counters["probes_refused"] = refused.load();
    state.counters["probes"] = calls;
}

// The bench's own descriptors: thousands of clients.
void raiseOwnLimit()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
}

// Waits until most of `holders` have sent their start (a minute at most).
void waitForHolders(const Holders& holders, int count)
{
    const auto until = Clock::now() + std::chrono::minutes(1);
    while (holders.started() < count * 9 / 10 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void BM_IdleStandIn(benchmark::State& state)
{
    for (auto _ : state) {
        StandIn standIn(kLowLimit);
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        probe(state, standIn.port(), 5);
    }
}
BENCHMARK(BM_IdleStandIn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HalfHeaders(benchmark::State& state)
{
    raiseOwnLimit();
    const int count = int(state.range(0));
    for (auto _ : state) {
        StandIn standIn(limitOf(state.range(1)));
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        Holders holders(port, count,
                        "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\nHost: img1001.velmora.localhost:"
                            + QByteArray::number(port) + "\r\n",
                        true);
        waitForHolders(holders, count);
        probe(state, port, 5);
        state.counters["clients_started"] = holders.started();
    }
}
BENCHMARK(BM_HalfHeaders)
    ->ArgNames({"clients", "limit"})
    ->Args({2000, int64_t(kLowLimit)})
    ->Args({4000, int64_t(kLowLimit)})
    ->Args({2000, 0})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NeverReaders(benchmark::State& state)
{
    raiseOwnLimit();
    const int count = int(state.range(0));
    for (auto _ : state) {
        StandIn standIn(limitOf(state.range(3)));
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        Holders holders(port, count, siteInfoRequest(port), false, state.range(2) != 0);
        waitForHolders(holders, count);
        probe(state, port, 30, std::chrono::milliseconds(state.range(1)), 3);
        state.counters["clients_started"] = holders.started();
        state.counters["peak_MiB"] = double(standIn.peak()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_NeverReaders)
    ->ArgNames({"clients", "gap_ms", "reconnect", "limit"})
    ->Args({300, 0, 1, int64_t(kLowLimit)})
    ->Args({1000, 0, 1, int64_t(kLowLimit)})
    ->Args({1000, 5, 1, int64_t(kLowLimit)})
    ->Args({300, 5, 0, int64_t(kLowLimit)})
    ->Args({1000, 0, 1, 0})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HalfBodies(benchmark::State& state)
{
    raiseOwnLimit();
    const int count = int(state.range(0));
    for (auto _ : state) {
        StandIn standIn(kLowLimit);
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        Holders holders(port, count,
                        "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: img1001.velmora.localhost:"
                            + QByteArray::number(port) + "\r\nContent-Length: 1000\r\n\r\n" + QByteArray(500, '<'),
                        true);
        waitForHolders(holders, count);
        probe(state, port, 30, std::chrono::milliseconds(state.range(1)), 3);
        state.counters["clients_started"] = holders.started();
    }
}
BENCHMARK(BM_HalfBodies)->ArgNames({"clients", "gap_ms"})->Args({300, 0})->Args({300, 5})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EagerReaders(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        StandIn standIn(std::nullopt);
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        const QByteArray request = siteInfoRequest(port);
        std::atomic<bool> done{false};
        std::atomic<int> connections{0}, withoutStatus{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < count; ++i)
            readers.emplace_back([&] {
                while (!done) {
                    const QByteArray answer = exchange(port, request);
                    ++connections;
                    if (!answer.startsWith("HTTP/1.1 "))
                        ++withoutStatus;
                }
            });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        probe(state, port, 5);
        std::this_thread::sleep_for(std::chrono::seconds(20));
        done = true;
        for (std::thread& t : readers)
            t.join();
        state.counters["connections"] = connections.load();
        state.counters["without_status"] = withoutStatus.load();
    }
}
BENCHMARK(BM_EagerReaders)->Arg(150)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

const char* const kUnframedMethods[] = {"PUT", "PATCH"};

QByteArray unframedStart(int port, int method)
{
    return QByteArray(kUnframedMethods[method]) + " /services/shopimgser001.asmx HTTP/1.1\r\nHost: img1001.velmora.localhost:"
        + QByteArray::number(port) + "\r\n\r\n";
}

void BM_UnframedFlood(benchmark::State& state)
{
    const int method = int(state.range(0));
    const int count = int(state.range(1));
    for (auto _ : state) {
        StandIn standIn(std::nullopt);
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        exchange(port, dirInfoRequest(port));
        const qint64 before = standIn.peak();
        std::atomic<bool> done{false};
        std::atomic<qint64> sent{0};
        std::vector<std::thread> flooders;
        for (int i = 0; i < count; ++i)
            flooders.emplace_back([&] {
                const QByteArray block(64 * 1024, 'x');
                while (!done) {
                    const int s = connectBlocking(port);
                    if (s < 0)
                        continue;
                    timeval wait{1, 0};
                    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                    const QByteArray start = unframedStart(port, method);
                    ::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL);
                    for (ssize_t n; !done && (n = ::send(s, block.constData(), size_t(block.size()), MSG_NOSIGNAL)) > 0;)
                        sent += n;
                    ::close(s);
                }
            });
        const auto until = Clock::now() + std::chrono::seconds(15);
        probe(state, port, 5);
        while (Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done = true;
        for (std::thread& t : flooders)
            t.join();
        state.counters["growth_MiB"] = double(standIn.peak() - before) / (1024.0 * 1024.0);
        state.counters["sent_MiB"] = double(sent) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_UnframedFlood)
    ->ArgNames({"method", "clients"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UnframedTrickle(benchmark::State& state)
{
    raiseOwnLimit();
    const int method = int(state.range(0));
    const int count = int(state.range(1));
    for (auto _ : state) {
        StandIn standIn(std::nullopt);
        if (!standIn.port()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const int port = standIn.port();
        exchange(port, dirInfoRequest(port));
        const qint64 before = standIn.peak();
        std::atomic<bool> done{false};
        std::atomic<int> refused{0};
        std::thread trickler([&] {
            std::vector<int> socks;
            for (int i = 0; i < count; ++i) {
                const int s = connectBlocking(port);
                const QByteArray start = unframedStart(port, method);
                if (s >= 0 && ::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL) == start.size())
                    socks.push_back(s);
            }
            while (!done) {
                for (int& s : socks) {
                    if (s < 0)
                        continue;
                    char answer[16];
                    const ssize_t r = ::recv(s, answer, sizeof answer, MSG_DONTWAIT);
                    if (r > 0 && std::string_view(answer, size_t(r)).substr(0, 9) == "HTTP/1.1 ")
                        ++refused;
                    if (r >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ::send(s, "x", 1, MSG_NOSIGNAL) < 0) {
                        ::close(s);
                        s = -1;
                    }
                }
                for (int i = 0; i < 15 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (int s : socks)
                if (s >= 0)
                    ::close(s);
        });
        std::this_thread::sleep_for(std::chrono::seconds(2));
        probe(state, port, 5);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        done = true;
        trickler.join();
        state.counters["growth_MiB"] = double(standIn.peak() - before) / (1024.0 * 1024.0);
        state.counters["refused_with_status"] = refused.load();
    }
}
BENCHMARK(BM_UnframedTrickle)
    ->ArgNames({"method", "clients"})
    ->Args({0, 4})
    ->Args({0, 300})
    ->Args({1, 4})
    ->Args({1, 300})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

VELMORA_BENCHMARK_MAIN()
