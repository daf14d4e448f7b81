#include "localservice/AnswerSender.h"

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace localservice {

namespace {

// The most handed to the socket at once, and the size of a file's piece.
constexpr qint64 kPieceBytes = 64 * 1024;
// How often blocked answers are looked at for what their clients took.
constexpr auto kLookEvery = std::chrono::milliseconds(50);

// What the other side of a connection has acknowledged, and the most its
// system may take without its program reading any more: what is on the wire
// for it, or up to the edge of the window it last offered, whichever is
// further (all 0 when the system does not say).
struct Acknowledged {
    uint64_t acked = 0;
    uint64_t takenUnread = 0;
};
Acknowledged acknowledged(int sock)
{
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len) != 0
        || len < offsetof(tcp_info, tcpi_bytes_sent) + sizeof info.tcpi_bytes_sent)
        return {};
    uint64_t edge = 0;
    if (len >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd)
        edge = info.tcpi_bytes_acked + info.tcpi_snd_wnd;
    return {info.tcpi_bytes_acked, std::max<uint64_t>(info.tcpi_bytes_sent - info.tcpi_bytes_retrans, edge)};
}

}  // namespace

AnswerSender::AnswerSender(std::function<void()> closed) : m_closed(std::move(closed))
{
    m_poll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_poll < 0 || m_wake < 0) {
        m_stopped = true;
        return;
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = m_wake;
    ::epoll_ctl(m_poll, EPOLL_CTL_ADD, m_wake, &e);
    m_thread = std::thread([this] { run(); });
}

AnswerSender::~AnswerSender()
{
    stop();
    for (int fd : {m_poll, m_wake})
        if (fd >= 0)
            ::close(fd);
}

bool AnswerSender::take(int sock, AnswerRest rest, Clock::time_point deadline)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return false;
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        m_incoming[sock] = Sending{std::move(rest), deadline, {}, 0, Clock::now(), false, 0};
    }
    wake();
    return true;
}

void AnswerSender::wake()
{
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
}

AnswerSender::Yield AnswerSender::giveWay(Clock::time_point before)
{
    std::unique_lock lock(m_mutex);
    if (m_stopped)
        return {};
    const uint64_t ask = ++m_asked;
    m_askedBefore = before;
    wake();
    m_answered.wait(lock, [&] { return m_answeredTo >= ask || m_stopped; });
    return m_answeredTo >= ask ? m_yield : Yield{};
}

bool AnswerSender::tookMore(int sock, Sending& s, Clock::time_point now)
{
    // Its client has taken something when the other side has acknowledged
    // more than its system could take, when last looked at, without its
    // client reading (what was on its way, and what the window it offered
    // let the system send after, it takes into its buffer whether its client
    // reads or not).
    const Acknowledged seen = acknowledged(sock);
    if (seen.acked <= s.takenUnread)
        return false;
    s.takenUnread = seen.takenUnread;
    s.progressAt = now;
    return true;
}

AnswerSender::Yield AnswerSender::yieldStalled(Clock::time_point before)
{
    const auto now = Clock::now();
    before = std::min(before, now - kStalledFor);
    for (;;) {
        auto least = m_sending.end();
        for (auto it = m_sending.begin(); it != m_sending.end(); ++it)
            if (it->second.blocked && (least == m_sending.end() || it->second.progressAt < least->second.progressAt))
                least = it;
        if (least == m_sending.end())
            return {};
        // One whose client has taken something since it was last looked at
        // is looked at again, and another may be the least.
        Sending& s = least->second;
        if (tookMore(least->first, s, now))
            continue;
        if (s.progressAt >= before)
            return {false, s.progressAt + kStalledFor};
        end(least->first, true);
        m_sending.erase(least);
        return {true, std::nullopt};
    }
}

void AnswerSender::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped && !m_thread.joinable())
            return;
        m_stopped = true;
    }
    m_answered.notify_all();
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

bool AnswerSender::sendSome(int sock, Sending& s)
{
    AnswerRest& r = s.rest;
    for (;;) {
        const char* data = nullptr;
        qint64 size = 0;
        if (!r.head.isEmpty()) {
            data = r.head.constData();
            size = r.head.size();
        } else if (r.file) {
            if (s.pieceSent >= s.piece.size()) {
                if (r.offset >= r.end)
                    return true;
                s.piece.resize(qsizetype(std::min(kPieceBytes, r.end - r.offset)));
                // A file cut short since ends the answer short of its length.
                if (!r.file->seek(r.offset))
                    return true;
                const qint64 got = r.file->read(s.piece.data(), s.piece.size());
                if (got <= 0)
                    return true;
                s.piece.resize(qsizetype(got));
                s.pieceSent = 0;
            }
            data = s.piece.constData() + s.pieceSent;
            size = s.piece.size() - s.pieceSent;
        } else {
            if (r.offset >= r.end)
                return true;
            data = r.bytes.constData() + r.offset;
            size = std::min(kPieceBytes, r.end - r.offset);
        }
        const ssize_t n = ::send(sock, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            const int error = errno;
            s.blocked = error == EAGAIN || error == EWOULDBLOCK;
            // What the other side holds of it by now, to tell later whether
            // its client takes any more.
            if (s.blocked)
                s.takenUnread = acknowledged(sock).takenUnread;
            return error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
        }
        s.blocked = false;
        s.progressAt = Clock::now();
        if (!r.head.isEmpty()) {
            r.head.remove(0, qsizetype(n));
            continue;
        }
        if (r.file)
            s.pieceSent += n;
        r.offset += n;
    }
}

void AnswerSender::end(int sock, bool reset)
{
    ::epoll_ctl(m_poll, EPOLL_CTL_DEL, sock, nullptr);
    if (reset) {
        // Its unsent bytes go, in the service and in the system alike.
        const linger now{1, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    if (m_closed)
        m_closed();
}

void AnswerSender::run()
{
    auto nextLook = Clock::now();
    for (;;) {
        std::map<int, Sending> incoming;
        bool stopped = false;
        std::optional<std::pair<uint64_t, Clock::time_point>> asked;
        {
            std::lock_guard lock(m_mutex);
            incoming.swap(m_incoming);
            stopped = m_stopped;
            if (m_asked > m_answeredTo)
                asked = {m_asked, m_askedBefore};
        }
        for (auto& [sock, s] : incoming) {
            if (sendSome(sock, s)) {
                end(sock, false);
                continue;
            }
            epoll_event e{};
            e.events = EPOLLOUT;
            e.data.fd = sock;
            if (::epoll_ctl(m_poll, EPOLL_CTL_ADD, sock, &e) != 0) {
                end(sock, true);
                continue;
            }
            m_sending[sock] = std::move(s);
        }
        if (stopped) {
            for (const auto& [sock, s] : m_sending)
                end(sock, true);
            m_sending.clear();
            return;
        }
        if (asked) {
            const Yield yield = yieldStalled(asked->second);
            {
                std::lock_guard lock(m_mutex);
                m_yield = yield;
                m_answeredTo = asked->first;
            }
            m_answered.notify_all();
        }
        auto next = Clock::time_point::max();
        const auto now = Clock::now();
        // Blocked answers are looked at now and then, so that what their
        // clients take is dated within kLookEvery, however seldom the gate
        // asks: a window that grew a moment after an answer blocked is not
        // taken, a second later, for a client reading then.
        bool anyBlocked = false;
        if (now >= nextLook) {
            for (auto& [sock, s] : m_sending)
                if (s.blocked)
                    tookMore(sock, s, now);
            nextLook = now + kLookEvery;
        }
        for (auto it = m_sending.begin(); it != m_sending.end();) {
            anyBlocked = anyBlocked || it->second.blocked;
            if (it->second.deadline <= now) {
                end(it->first, true);
                it = m_sending.erase(it);
            } else {
                next = std::min(next, it->second.deadline);
                ++it;
            }
        }
        if (anyBlocked)
            next = std::min(next, nextLook);
        const int waitMs = next == Clock::time_point::max()
            ? -1
            : int(std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0, 60000));
        auto earliest = Clock::time_point::max();
        for (const auto& [sock, s] : m_sending)
            earliest = std::min(earliest, s.progressAt);
        m_stalledNoEarlierThan = earliest.time_since_epoch().count();
        epoll_event ready[64];
        const int n = ::epoll_wait(m_poll, ready, 64, waitMs);
        for (int i = 0; i < n; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == m_wake) {
                uint64_t count = 0;
                (void)!::read(m_wake, &count, sizeof count);
                continue;
            }
            const auto it = m_sending.find(fd);
            if (it == m_sending.end())
                continue;
            if ((ready[i].events & (EPOLLERR | EPOLLHUP)) || sendSome(fd, it->second)) {
                end(fd, ready[i].events & (EPOLLERR | EPOLLHUP));
                m_sending.erase(it);
            }
        }
    }
}

}  // namespace localservice
