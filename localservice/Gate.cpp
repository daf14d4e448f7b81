#include "localservice/Gate.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>

#include "localservice/AnswerSender.h"
#include "localservice/SoapMessages.h"

namespace localservice {

namespace {

using Clock = Gate::Clock;

// Whole requests handed to the ordinary workers and not yet begun; more wait
// in the gate, unread, in the order they came. A connection carries one
// request: what its client sends after it is read, if at all, only by the
// worker that serves it.
constexpr size_t kMostWaitingRequests = 256;
// A connection that has sent nothing at all is closed (408) after this long;
// once its first byte has come, its header must be whole within the header
// deadline from then.
constexpr auto kSilentDeadline = std::chrono::seconds(30);
// How long the listener rests after the system refused an accept.
constexpr auto kRestAfterRefusal = std::chrono::milliseconds(100);

// Whether a header's fields ask for a 100 Continue before the body comes.
// An HTTP/1.0 client is never sent one, so it expects none.
bool expectsContinue(const RawHeader& header)
{
    if (header.http10)
        return false;
    for (const auto& [name, value] : header.fields)
        if (QByteArrayView(name.data(), qsizetype(name.size())).compare("Expect", Qt::CaseInsensitive) == 0
            && QByteArrayView(value.data(), qsizetype(value.size())).contains("100-continue"))
            return true;
    return false;
}

// When bytes last came on a connection, its handshake counting as the first:
// the system knows, also of what came before the connection was accepted. It
// counts whole ticks of its clock since the tick they came in; counted back
// from the tick it is in now (the coarse clock moves with those ticks), every
// connection whose bytes came in one tick is given the same moment, the
// tick's beginning, whenever the gate looks, and their order is the order the
// gate saw them in.
Clock::time_point lastArrival(int sock, Clock::time_point now)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len) != 0)
        return now;
    timespec tick{};
    const Clock::time_point tickNow = ::clock_gettime(CLOCK_MONOTONIC_COARSE, &tick) == 0
        ? Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(tick.tv_sec)
                                                                          + std::chrono::nanoseconds(tick.tv_nsec)))
        : now;
    return std::min(now, tickNow) - std::chrono::milliseconds(info.tcpi_last_data_recv);
}

// Where a stamp of the system's wall clock falls on the gate's clock. The two
// clocks are read back to back (again, when the gate was interrupted between
// them), so that the stamps of two connections keep their order whenever the
// gate looks at them.
Clock::time_point onGateClock(const timespec& stamp)
{
    Clock::time_point at;
    timespec wall{};
    for (int tries = 0; tries < 4; ++tries) {
        const auto before = Clock::now();
        ::clock_gettime(CLOCK_REALTIME, &wall);
        at = Clock::now();
        if (at - before < std::chrono::microseconds(50))
            break;
    }
    const auto ago = std::chrono::seconds(wall.tv_sec - stamp.tv_sec) + std::chrono::nanoseconds(wall.tv_nsec - stamp.tv_nsec);
    return at - std::max<Clock::duration>(std::chrono::duration_cast<Clock::duration>(ago), {});
}

// Peeks at up to `most` bytes waiting on `sock`; `arrived` is when the last
// of them came, by the stamp the system gave its packet as it arrived, when it
// gave one. The system's count of the time since a connection's last byte
// (`lastArrival`) moves in ticks of a few milliseconds: too coarse to tell
// which of two connections a moment apart stalled first.
ssize_t peekStamped(int sock, char* into, size_t most, std::optional<Clock::time_point>& arrived)
{
    iovec part{into, most};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr m{};
    m.msg_iov = &part;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(sock, &m, MSG_PEEK | MSG_DONTWAIT);
    if (got <= 0 || (m.msg_flags & MSG_CTRUNC))
        return got;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec stamp{};
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        arrived = onGateClock(stamp);
    }
    return got;
}

// Asks the system to stamp what comes on `sock` as it arrives.
void stampArrivals(int sock)
{
    const int on = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
}

// How many connections wait in a listening socket's backlog (1 when the
// system does not say).
uint32_t waitingToBeAccepted(int listening)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(listening, IPPROTO_TCP, TCP_INFO, &info, &len) != 0 || info.tcpi_state != TCP_LISTEN)
        return 1;
    return info.tcpi_unacked;
}

// An answer the gate gives by itself, after which the connection goes. What
// the client sent is read away first, so that closing sends no reset that
// could overtake the answer.
void answerAndEnd(int sock, std::string_view status, std::string_view text, std::string_view allow)
{
    const std::string answer = "HTTP/1.1 " + std::string(status)
        + (allow.empty() ? std::string() : "\r\nAllow: " + std::string(allow))
        + "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
        + std::to_string(text.size()) + "\r\n\r\n" + std::string(text);
    (void)!::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
}

}  // namespace

Gate::Gate(int listen, Settings settings, AnswerSender* sender, Serve serve)
    : m_listen(listen), m_settings(std::move(settings)), m_sender(sender), m_serve(std::move(serve)),
      m_peek(size_t(kMostHeldBytes))
{
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

Gate::~Gate()
{
    if (m_wake >= 0)
        ::close(m_wake);
}

void Gate::wake()
{
    if (m_wake >= 0) {
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
    }
}

void Gate::stop()
{
    m_stopping = true;
    wake();
}

void Gate::began(Lane lane)
{
    if (lane != Lane::Ordinary)
        return;
    --m_ordinaryWaiting;
    // A request waiting in the gate may have this place now.
    wake();
}

void Gate::ended(Lane lane, bool handedOff)
{
    if (lane == Lane::Bulk)
        --m_bulkBusy;
    else if (lane == Lane::Stream)
        --m_streamBusy;
    if (!handedOff)
        connectionClosed();
    else
        // A request waiting in the gate may have this worker now.
        wake();
}

void Gate::connectionClosed()
{
    --m_open;
    // The gate may be waiting for room.
    wake();
}

Clock::duration Gate::graceOf(const Waiting& w) const
{
    if (w.seen > 0)
        return kGrace;
    return std::max<Clock::duration>(kGrace, std::min<Clock::duration>(kSilentGrace, m_settings.headerDeadline()));
}

void Gate::rank(int sock, Waiting& w, Tier tier)
{
    if (w.rank)
        m_evictable.erase(*w.rank);
    w.rank = Rank{tier, w.progressAt, ++m_ticks};
    m_evictable[*w.rank] = sock;
}

void Gate::drop(int sock)
{
    ::epoll_ctl(m_poll, EPOLL_CTL_DEL, sock, nullptr);
    if (const auto it = m_waiting.find(sock); it != m_waiting.end()) {
        if (it->second.rank)
            m_evictable.erase(*it->second.rank);
        m_waiting.erase(it);
    }
}

void Gate::end(int sock)
{
    drop(sock);
    ::close(sock);
    --m_open;
    ++m_closedHere;
}

void Gate::refuse(int sock, std::string_view status, std::string_view text, std::string_view allow)
{
    drop(sock);
    answerAndEnd(sock, status, text, allow);
    end(sock);
}

void Gate::handOver(int sock, Lane lane)
{
    // How long the body's deadline has run: from the end of its header, less
    // the time it waited for a bulk worker. A paced body's runs from now.
    Clock::duration ran{};
    const auto now = Clock::now();
    if (const auto it = m_waiting.find(sock); it != m_waiting.end() && it->second.headerDone && lane != Lane::Stream)
        ran = (now - it->second.headerDoneAt) - (it->second.queued ? now - it->second.queuedAt : Clock::duration{});
    drop(sock);
    // An ordinary request counts until a worker begins it; a bulk or a
    // stream body holds its worker until it is answered.
    ++(lane == Lane::Bulk ? m_bulkBusy : lane == Lane::Stream ? m_streamBusy : m_ordinaryWaiting);
    m_serve(sock, lane, ran);
}

void Gate::queue(int sock, Waiting& w, Lane lane)
{
    if (w.queued == lane)
        return;
    if (!w.queued)
        w.queuedAt = Clock::now();
    w.queued = lane;
    w.deadline = Clock::time_point::max();
    (lane == Lane::Stream ? m_streamQueue : lane == Lane::Bulk ? m_bulkQueue : m_ordinaryQueue).emplace_back(sock, w.order);
    if (lane == Lane::Stream)
        rank(sock, w, WaitsToStream);
    // A request that came whole is never closed to make room.
    if (lane == Lane::Ordinary && w.rank) {
        m_evictable.erase(*w.rank);
        w.rank.reset();
    }
}

void Gate::examine(int fd, bool ended)
{
    Waiting& w = m_waiting.at(fd);
    std::optional<Clock::time_point> lastCame;
    const ssize_t got = peekStamped(fd, m_peek.data(), size_t(w.hold), lastCame);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        end(fd);
        return;
    }
    // A whole request waiting for a worker: what comes after it is the
    // library's to read.
    if (got < 0 || w.queued == Lane::Ordinary)
        return;
    // All that is waiting on the socket, also beyond what is peeked at.
    int waitingBytes = 0;
    const qint64 unread = ::ioctl(fd, FIONREAD, &waitingBytes) == 0 ? std::max<qint64>(waitingBytes, got) : got;
    const bool progressed = unread > w.seen;
    const auto now = Clock::now();
    // The header's deadline runs from its first byte.
    if (progressed && w.seen == 0 && !w.headerDone)
        w.deadline = now + m_settings.headerDeadline();
    w.seen = std::max(w.seen, unread);
    if (progressed) {
        // When its last byte came, by the system's clock: what came before
        // the connection was accepted is no progress of now. The stamp is of
        // the last byte peeked at, which is the last that came when all of
        // it was peeked at.
        w.progressAt = lastCame && unread == got ? std::min(*lastCame, now)
                                                 : std::max(w.progressAt, lastArrival(fd, now));
        if (w.rank)
            rank(fd, w, w.rank->tier);
    }
    const std::string_view seen(m_peek.data(), size_t(got));
    if (!w.headerDone) {
        const size_t end = seen.find("\r\n\r\n");
        if (end != std::string_view::npos && qsizetype(end) + 4 <= kMostHeaderBytes) {
            w.headerDone = true;
            w.headerDoneAt = now;
            w.headerBytes = qsizetype(end) + 4;
            RawHeader header;
            if (!ParseRawHeader(seen.substr(0, end), header)) {
                refuse(fd, "400 Bad Request", "the request header is not well-formed");
                return;
            }
            w.framing = FramingOf(header.method, header.http10, header.fields, uint64_t(kMaxRequestBytes));
            w.expectsContinue = expectsContinue(header);
        } else if (end != std::string_view::npos || qsizetype(got) >= kMostHeaderBytes) {
            refuse(fd, "431 Request Header Fields Too Large", "the request header is too long");
            return;
        } else {
            if (ended)
                refuse(fd, "400 Bad Request", "the request header did not come whole");
            return;
        }
    }
    if (w.framing.kind == BodyFraming::Kind::Refused) {
        refuse(fd, w.framing.status, w.framing.text, w.framing.allow());
        return;
    }
    const qint64 arrived = unread - w.headerBytes;
    const bool whole = w.framing.kind == BodyFraming::Kind::None || uint64_t(arrived) >= w.framing.length;
    if (whole || ended) {
        if (m_ordinaryWaiting < kMostWaitingRequests)
            handOver(fd, Lane::Ordinary);
        else
            queue(fd, w, Lane::Ordinary);
        return;
    }
    if (unread >= w.streamAt) {
        if (m_streamBusy < kMostStreamWorkers)
            handOver(fd, Lane::Stream);
        else
            queue(fd, w, Lane::Stream);
        return;
    }
    if (w.queued)
        return;
    if (unread >= w.hold || w.expectsContinue) {
        queue(fd, w, Lane::Bulk);
        return;
    }
    w.deadline = w.headerDoneAt + m_settings.bodyDeadline(arrived);
}

bool Gate::makeRoom(std::optional<Clock::time_point>& next)
{
    const uint64_t closedBefore = m_closedHere;
    // Those that have sent something are looked at first, so that a request
    // that has come whole is handed over rather than counted as stalled.
    for (int round = 0; round < 8; ++round) {
        epoll_event ready[64];
        const int n = ::epoll_wait(m_poll, ready, 64, 0);
        for (int i = 0; i < n; ++i)
            if (m_waiting.count(ready[i].data.fd))
                examine(ready[i].data.fd, ready[i].events & (EPOLLRDHUP | EPOLLHUP));
        if (n < 64)
            break;
    }
    if (m_closedHere > closedBefore)
        return true;
    const auto later = [&](Clock::time_point at) { next = std::min(next.value_or(at), at); };
    // The one held here chosen to go is looked at itself once more, whatever
    // epoll says (its readiness may lie past the rounds above, and an edge
    // already reported is not reported again): one that has sent something
    // new meanwhile is passed over. Each is looked at once, so that clients
    // that keep sending cannot keep the gate here.
    std::unordered_set<uint64_t> looked;
    for (;;) {
        const auto now = Clock::now();
        int mine = -1, streaming = -1;
        bool mineSoon = false;
        // The longest stalled are looked through, as far as one past its
        // grace: beyond a few hundred within theirs, the gate waits for one
        // of them.
        constexpr int kMostLookedThrough = 256;
        int through = 0;
        for (const auto& [key, sock] : m_evictable) {
            if (++through > kMostLookedThrough)
                break;
            const Waiting& w = m_waiting.at(sock);
            if (looked.count(w.order))
                continue;
            const auto stalledAt = w.progressAt + graceOf(w);
            if (stalledAt > now) {
                later(stalledAt);
                mineSoon = mineSoon || key.tier == Stalled;
                continue;
            }
            if (key.tier == Stalled) {
                mine = sock;
                break;
            }
            if (streaming < 0)
                streaming = sock;
        }
        if (mine >= 0) {
            const Waiting& w = m_waiting.at(mine);
            const uint64_t order = w.order;
            const auto progressAt = w.progressAt;
            looked.insert(order);
            examine(mine, false);
            if (m_closedHere > closedBefore)
                return true;
            const auto it = m_waiting.find(mine);
            if (it == m_waiting.end() || it->second.order != order || !it->second.rank
                || it->second.rank->tier != Stalled || it->second.progressAt != progressAt)
                continue;
        }
        // An answer whose client has taken nothing for longer, and for its
        // own grace, gives way rather than this one. The sender is asked
        // only when one of its answers may be such: a turn of its thread for
        // every connection let in would slow the gate down where only
        // connections held here stall.
        const auto mineSince = mine >= 0 ? m_waiting.at(mine).progressAt : now;
        const auto senderSince = m_sender ? m_sender->stalledNoEarlierThan() : Clock::time_point::max();
        const bool ask = senderSince < std::min(mineSince, now - AnswerSender::kStalledFor);
        AnswerSender::Yield yielded = ask ? m_sender->giveWay(mineSince) : AnswerSender::Yield{};
        if (!ask && senderSince != Clock::time_point::max())
            yielded.next = senderSince + AnswerSender::kStalledFor;
        if (yielded.reset)
            return true;
        if (mine >= 0) {
            // Told why, as a client whose request was on its way expects.
            refuse(mine, "503 Service Unavailable", "the service has too many slow requests; try again later");
            return true;
        }
        if (yielded.next)
            later(*yielded.next);
        // A body waiting for a stream worker goes only when nothing else has
        // stalled or will have soon: its client waits on the service.
        if (streaming >= 0 && !mineSoon && !yielded.next) {
            refuse(streaming, "503 Service Unavailable", "the service has too many slow requests; try again later");
            return true;
        }
        return false;
    }
}

void Gate::rest(Clock::time_point until, bool forRoom)
{
    epoll_event off{};
    off.data.fd = m_listen;
    ::epoll_ctl(m_poll, EPOLL_CTL_MOD, m_listen, &off);
    m_listenerRestsUntil = until;
    m_restsForRoom = forRoom;
}

void Gate::acceptAll()
{
    // A bounded round, so that a flood of connections cannot keep the gate
    // from the ones it holds.
    for (int round = 0; round < 64; ++round) {
        // At the bound the next connection waits in the backlog, and the
        // listener rests until one is closed or one will have stalled past
        // its grace (or a while, as the sender does not tell when an answer
        // stalls).
        std::optional<Clock::time_point> next;
        // Room is made only for a connection that is there to take it.
        if (m_open >= m_settings.mostOpen && waitingToBeAccepted(m_listen) == 0)
            return;
        if (m_open >= m_settings.mostOpen && !makeRoom(next)) {
            rest(std::min(next.value_or(Clock::time_point::max()), Clock::now() + kGrace), true);
            return;
        }
        const int sock = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (sock < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Out of descriptors below the bound (data files hold the rest):
            // a stalled connection makes room. Without one the listener rests
            // a moment; waiting on it at once would wake the gate again and
            // again for nothing.
            if ((errno == EMFILE || errno == ENFILE) && makeRoom(next))
                continue;
            rest(Clock::now() + kRestAfterRefusal, false);
            return;
        }
        accepted(sock);
    }
}

void Gate::accepted(int sock)
{
    // Edge-triggered: a request that stays incomplete wakes the gate again
    // only when more of it comes.
    epoll_event c{};
    c.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    c.data.fd = sock;
    if (::epoll_ctl(m_poll, EPOLL_CTL_ADD, sock, &c) != 0) {
        ::close(sock);
        return;
    }
    ++m_open;
    Waiting w;
    w.order = m_ticks + 1;
    stampArrivals(sock);
    const auto now = Clock::now();
    // Its last progress is when its last byte came, or its handshake: a
    // connection that waited in the backlog without sending more has stalled
    // since then.
    w.progressAt = lastArrival(sock, now);
    // A client sends its request as soon as it has connected, but on a busy
    // machine it may be a while about it; a connection that has sent nothing
    // holds only a descriptor, and gives way at the bound once stalled, so it
    // is let wait longer.
    w.deadline = now + std::max<std::chrono::milliseconds>(kSilentDeadline, m_settings.headerDeadline());
    int buffer = 0;
    socklen_t len = sizeof buffer;
    // Held to a part of the receive buffer, never so much that the client
    // must stop sending before the gate hands it over. A client that has
    // filled more than a third of it sends faster than the gate reads
    // (whatever share of the buffer the system gives the window, it is above
    // that).
    if (::getsockopt(sock, SOL_SOCKET, SO_RCVBUF, &buffer, &len) == 0 && buffer > 0) {
        w.hold = std::clamp<qsizetype>(buffer / 4, kMostHeaderBytes, kMostHeldBytes);
        w.streamAt = std::max<qint64>(buffer / 3, w.hold + kMostHeaderBytes);
    }
    auto& held = m_waiting[sock] = w;
    rank(sock, held, Stalled);
    // Looked at at once: a request sent whole before it was accepted raises
    // no edge of its own.
    examine(sock, false);
}

bool Gate::stillQueued(const std::pair<int, uint64_t>& entry, Lane lane) const
{
    const auto it = m_waiting.find(entry.first);
    return it != m_waiting.end() && it->second.order == entry.second && it->second.queued == lane;
}

void Gate::serveQueue(Queue& q, Lane lane, std::atomic<size_t>& busy, size_t most)
{
    while (busy < most && !q.empty()) {
        const auto entry = q.front();
        q.pop_front();
        if (stillQueued(entry, lane))
            handOver(entry.first, lane);
    }
    // Entries of connections gone since are let go while the workers stay
    // busy, so that the queue stays as small as the gate.
    if (q.size() > 2 * m_waiting.size() + 64)
        std::erase_if(q, [&](const auto& entry) { return !stillQueued(entry, lane); });
}

void Gate::closeLate()
{
    const auto now = Clock::now();
    std::vector<std::pair<int, uint64_t>> late;
    for (const auto& [sock, w] : m_waiting)
        if (!w.queued && w.deadline <= now)
            late.emplace_back(sock, w.order);
    for (const auto& [sock, order] : late) {
        // Looked at once more first: what came may not have been reported
        // yet (a batch of readiness holds only so many), and a request that
        // came whole is served, never closed for being late.
        if (const auto it = m_waiting.find(sock); it == m_waiting.end() || it->second.order != order)
            continue;
        examine(sock, false);
        const auto it = m_waiting.find(sock);
        if (it == m_waiting.end() || it->second.order != order || it->second.queued || it->second.deadline > now)
            continue;
        // A status even when nothing came: a client whose request was on its
        // way learns that it was not taken, and may send it again.
        refuse(sock, "408 Request Timeout", it->second.headerDone ? "the request body did not come whole in time"
                                                                  : "the request did not come whole in time");
    }
}

bool Gate::run()
{
    m_poll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_poll < 0 || m_wake < 0)
        return false;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = m_listen;
    ::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_listen, &e);
    // Connections waiting in the backlog have what they send stamped too.
    stampArrivals(m_listen);
    e.data.fd = m_wake;
    ::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_wake, &e);
    while (!m_stopping) {
        std::optional<Clock::time_point> next = m_listenerRestsUntil;
        for (const auto& [sock, w] : m_waiting)
            if (!w.queued && (!next || w.deadline < *next))
                next = w.deadline;
        const int waitMs =
            next ? int(std::clamp<long long>(
                       std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count(), 0, 60000))
                 : -1;
        epoll_event ready[32];
        const int n = ::epoll_wait(m_poll, ready, 32, waitMs);
        // New connections are accepted after every connection of this batch
        // is examined: accepting may close held ones to make room, and a
        // connection whose readiness sits unexamined in this batch would be
        // judged by what it had sent before (a request that came whole taken
        // for one whose header never came), while the event itself, left for
        // later, would fall on whichever new connection took its descriptor.
        bool listenerReady = false;
        for (int i = 0; i < n && !m_stopping; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == m_wake) {
                uint64_t count = 0;
                (void)!::read(m_wake, &count, sizeof count);
            } else if (fd == m_listen) {
                listenerReady = true;
            } else if (m_waiting.count(fd)) {
                // The client sends no more: whatever came is all there is,
                // and the library tells the client what it makes of it.
                examine(fd, ready[i].events & (EPOLLRDHUP | EPOLLHUP));
            }
        }
        const auto now = Clock::now();
        if (m_listenerRestsUntil && (*m_listenerRestsUntil <= now || (m_restsForRoom && m_open < m_settings.mostOpen))) {
            m_listenerRestsUntil.reset();
            epoll_event on{};
            on.events = EPOLLIN;
            on.data.fd = m_listen;
            ::epoll_ctl(m_poll, EPOLL_CTL_MOD, m_listen, &on);
            // What came meanwhile raised no edge the gate has seen.
            listenerReady = true;
        }
        if (listenerReady && !m_stopping)
            acceptAll();
        serveQueue(m_ordinaryQueue, Lane::Ordinary, m_ordinaryWaiting, kMostWaitingRequests);
        serveQueue(m_streamQueue, Lane::Stream, m_streamBusy, kMostStreamWorkers);
        serveQueue(m_bulkQueue, Lane::Bulk, m_bulkBusy, kMostBulkWorkers);
        closeLate();
    }
    for (const auto& [sock, w] : m_waiting) {
        ::close(sock);
        --m_open;
    }
    m_waiting.clear();
    m_evictable.clear();
    ::close(m_poll);
    m_poll = -1;
    return true;
}

}  // namespace localservice
