#pragma once
// A tiny HTTP server on a loopback port, for tests that need an answer the
// stand-in service does not give: bytes trickled slowly, a redirect, a body of
// a given size. It serves one connection at a time on a thread of its own,
// records every request, hands it to the test's handler, and closes the
// connection after the answer. Any "*.localhost" name reaches it, so one
// server can play several hosts (the Host header tells them apart).
#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

class ScriptedHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray host;
        QByteArray body;
    };

    class Connection {
    public:
        Connection(int fd, const std::atomic<bool>& stopping) : m_fd(fd), m_stopping(stopping) {}
        // False once the client has gone.
        bool send(const QByteArray& bytes)
        {
            qsizetype done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                done += n;
            }
            return true;
        }
        // Waits, but no longer than the server runs; false when it stops.
        bool pause(int ms)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (std::chrono::steady_clock::now() < until) {
                if (m_stopping)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return !m_stopping;
        }
        // A whole answer with its length announced.
        bool reply(int status, const QByteArray& body, const QByteArray& extraHeaders = {})
        {
            return send(head(status, extraHeaders) + "Content-Length: " + QByteArray::number(body.size()) +
                        "\r\n\r\n" + body);
        }
        static QByteArray head(int status, const QByteArray& extraHeaders = {})
        {
            return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n" + extraHeaders;
        }

    private:
        int m_fd;
        const std::atomic<bool>& m_stopping;
    };

    using Handler = std::function<void(const Request&, Connection&)>;

    // With slowReadMs, the server reads a request's body in pieces of 4 KiB,
    // one per slowReadMs, through a receive buffer kept small: a slow line.
    explicit ScriptedHttpServer(Handler handler, int slowReadMs = 0)
        : m_handler(std::move(handler)), m_slowReadMs(slowReadMs)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_slowReadMs > 0) {
            const int small = 4096;
            ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~ScriptedHttpServer()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // 0 when the server could not start.
    int port() const { return m_port; }
    QList<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void run()
    {
        while (!m_stopping) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            Request r;
            if (read(fd, r)) {
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.append(r);
                }
                Connection c(fd, m_stopping);
                m_handler(r, c);
            }
            ::close(fd);
        }
    }

    // The request line, the headers and a body of the announced length.
    bool read(int fd, Request& r)
    {
        QByteArray in;
        qsizetype headEnd = -1;
        qsizetype bodyLength = 0;
        char buf[65536];
        for (;;) {
            if (headEnd < 0) {
                headEnd = in.indexOf("\r\n\r\n");
                if (headEnd >= 0) {
                    const QList<QByteArray> lines = in.left(headEnd).split('\n');
                    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                    r.method = first.value(0);
                    r.path = first.value(1);
                    for (const QByteArray& line : lines.mid(1)) {
                        const qsizetype colon = line.indexOf(':');
                        const QByteArray name = line.left(colon).trimmed().toLower();
                        const QByteArray value = line.mid(colon + 1).trimmed();
                        if (name == "host")
                            r.host = value;
                        else if (name == "content-length")
                            bodyLength = value.toLongLong();
                    }
                    headEnd += 4;
                }
            }
            if (headEnd >= 0 && in.size() - headEnd >= bodyLength) {
                r.body = in.mid(headEnd, bodyLength);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (m_stopping || ::poll(&p, 1, 2000) <= 0)
                return false;
            size_t want = sizeof buf;
            if (m_slowReadMs > 0 && headEnd >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(m_slowReadMs));
                want = 4096;
            }
            const ssize_t n = ::recv(fd, buf, want, 0);
            if (n <= 0)
                return false;
            in.append(buf, n);
        }
    }

    Handler m_handler;
    int m_slowReadMs = 0;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<Request> m_requests;
};
