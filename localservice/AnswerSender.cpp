#include "localservice/AnswerSender.h"

#include <fcntl.h>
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

}  // namespace

AnswerSender::AnswerSender(std::function<void()> closed, std::function<bool()> roomWanted)
    : m_closed(std::move(closed)), m_roomWanted(std::move(roomWanted))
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
        m_incoming[sock] = Sending{std::move(rest), deadline, {}, 0, Clock::now(), false};
    }
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
    return true;
}

void AnswerSender::giveWay()
{
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
}

std::optional<AnswerSender::Clock::time_point> AnswerSender::giveWayIfWanted()
{
    if (!m_roomWanted || !m_roomWanted())
        return std::nullopt;
    const auto stalledSince = Clock::now() - kStalledFor;
    auto least = m_sending.end();
    std::optional<Clock::time_point> next;
    for (auto it = m_sending.begin(); it != m_sending.end(); ++it) {
        if (!it->second.blocked)
            continue;
        if (it->second.progressAt > stalledSince) {
            next = std::min(next.value_or(Clock::time_point::max()), it->second.progressAt + kStalledFor);
            continue;
        }
        if (least == m_sending.end() || it->second.progressAt < least->second.progressAt)
            least = it;
    }
    if (least == m_sending.end())
        return next;
    end(least->first, true);
    m_sending.erase(least);
    // Wanted again at once, should the service want more.
    return Clock::now();
}

void AnswerSender::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped && !m_thread.joinable())
            return;
        m_stopped = true;
    }
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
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
            s.blocked = errno == EAGAIN || errno == EWOULDBLOCK;
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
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
    for (;;) {
        std::map<int, Sending> incoming;
        bool stopped = false;
        {
            std::lock_guard lock(m_mutex);
            incoming.swap(m_incoming);
            stopped = m_stopped;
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
        auto next = giveWayIfWanted().value_or(Clock::time_point::max());
        const auto now = Clock::now();
        for (auto it = m_sending.begin(); it != m_sending.end();) {
            if (it->second.deadline <= now) {
                end(it->first, true);
                it = m_sending.erase(it);
            } else {
                next = std::min(next, it->second.deadline);
                ++it;
            }
        }
        const int waitMs = next == Clock::time_point::max()
            ? -1
            : int(std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0, 60000));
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
