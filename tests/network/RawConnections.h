#pragma once
// Raw connections to the stand-in, for requests and clients the program's own
// client never makes; shared by the tests that drive the service byte by byte.
#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "localservice/HostRoute.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "store/PasswordDigests.h"

namespace rawservice {

using namespace localservice;

inline QString hostOf(HostKind kind)
{
    switch (kind) {
    case HostKind::Service: return ServiceHost(HostRole::Service);
    case HostKind::Picture: return ServiceHost(HostRole::Picture);
    case HostKind::Frame: return ServiceHost(HostRole::Frame);
    case HostKind::Site: return ServiceHost(HostRole::Site);
    case HostKind::Account: return ServiceHost(FixedHost::Account);
    case HostKind::Pages: return ServiceHost(FixedHost::Pages);
    case HostKind::Static: return ServiceHost(FixedHost::Static);
    case HostKind::Unknown: break;
    }
    return {};
}

// A raw connection to the stand-in, for requests the client never makes.
inline int connectToService(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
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

// Sends `request` on a new connection, which stays open, and gives the first
// bytes of the answer: what came within a second, not after the read
// time-out of a body that never comes.
inline QByteArray answerBegun(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    timeval wait{1, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[256];
    const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    ::close(s);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// A plain SOAP request, as a client other than ours writes it, for the demo member's albums.
inline QByteArray demoDirInfoEnvelope()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<GetDirInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
           "<password>" + PasswordDigest(kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>"
           "</GetDirInfo></soap:Body></soap:Envelope>";
}

// Sends `request` on a new connection and reads until the service closes it,
// the client keeping its side open as one that means to send a body until it
// closes would; empty when nothing came within 10 s, so that a service that
// waits for more cannot hang the run.
inline QByteArray answerUntilServiceCloses(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, n);
    ::close(s);
    return n == 0 ? answer : QByteArray();
}

// Sends `request` whole on a new connection and reads the answer until the
// service closes it (30 s at most for each step, so that a fault cannot hang
// the run); empty when none came.
inline QByteArray exchange(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    timeval wait{30, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    for (qsizetype at = 0; at < request.size();) {
        const ssize_t n = ::send(s, request.constData() + at, size_t(request.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        at += n;
    }
    QByteArray answer;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(s);
    return answer;
}

// Connections that each send `start` and then one byte every 100 ms, for
// `steps` times (or until stopped), keeping what the service answers and
// noting when it closes them.
class TricklingConnections {
public:
    static constexpr int kUntilStopped = -1;

    TricklingConnections(int port, int count, const QByteArray& start, char byte, int steps = 40)
    {
        for (int i = 0; i < count; ++i) {
            const int s = connectToService(port);
            if (s < 0)
                continue;
            ::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL);
            m_socks.push_back(s);
        }
        m_answers.resize(m_socks.size());
        m_thread = std::thread([this, byte, steps] {
            std::vector<bool> gone(m_socks.size(), false);
            for (int step = 0; !m_done && m_closed < opened(); ++step) {
                for (size_t i = 0; i < m_socks.size(); ++i) {
                    if (gone[i])
                        continue;
                    char buffer[4096];
                    ssize_t r;
                    const bool before = !m_answers[i].isEmpty();
                    while ((r = ::recv(m_socks[i], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                        m_answers[i].append(buffer, r);
                    if (!before && !m_answers[i].isEmpty())
                        ++m_answered;
                    const bool trickling = steps == kUntilStopped || step < steps;
                    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                        || (trickling && ::send(m_socks[i], &byte, 1, MSG_NOSIGNAL) < 0)) {
                        gone[i] = true;
                        ++m_closed;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~TricklingConnections()
    {
        stop();
        for (int s : m_socks)
            ::close(s);
    }
    int opened() const { return int(m_socks.size()); }
    // So far: how many the service closed, how many it answered.
    int closed() const { return m_closed; }
    int answered() const { return m_answered; }
    // Waits until the service has closed every connection (a minute at most,
    // so that a fault cannot hang the run), then stops; gives how many it closed.
    int closedWhenAllAre()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_closed < opened() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop();
        return m_closed;
    }
    // After closedWhenAllAre: how many answers began with `prefix`.
    int answeredWith(const QByteArray& prefix) const
    {
        return int(std::count_if(m_answers.begin(), m_answers.end(), [&](const QByteArray& a) { return a.startsWith(prefix); }));
    }

private:
    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<int> m_socks;
    std::vector<QByteArray> m_answers;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_closed{0};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

}  // namespace rawservice
