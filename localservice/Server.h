#pragma once
// The stand-in service on loopback: serves the service descriptions of the
// catalogue, answers the method calls and pages that have handlers, routes by
// the Host header, and injects the faults a test asks for. Binds to 127.0.0.1
// only.
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "localservice/Faults.h"
#include "localservice/Handlers.h"
#include "localservice/KeptMade.h"
#include "localservice/RequestLog.h"
#include "localservice/State.h"

namespace localservice {
class Gate;
enum class Lane;
class GatedHttpServer;
class ConnectionPool;
class AnswerDeadlines;
class AnswerSender;
}

namespace localservice {

class Server {
public:
    // Creates and seeds the data folder when it is new or empty.
    explicit Server(const QString& dataDir);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Starts listening in a thread of its own; port 0 picks a free port.
    // False when the port cannot be bound.
    bool start(int port = 0);
    void stop();

    int port() const { return m_port; }
    // The ServiceDomain under which this server is reached: ".velmora.localhost:<port>".
    QString serviceDomain() const;

    Faults& faults() { return m_faults; }
    RequestLog& requestLog() { return m_log; }
    ServiceState& state() { return m_state; }
    HandlerTable& handlers() { return m_handlers; }

    // The most time a connection may take to send a whole request header,
    // from its first byte; one that trickles it is answered 408 and closed,
    // so that slow clients cannot hold the workers. Tests shorten it; it
    // counts for connections made afterwards.
    void setHeaderDeadlineMs(int ms) { m_headerDeadlineMs = ms; }
    // The most time a request body may take, from the end of its header,
    // not counting the time it waited for a worker: baseMs plus the time the
    // bytes that have come need at bytesPerSecond (never its announced
    // length, which would let a client that announces a large body and
    // trickles it hold on for over a minute). One that trickles is answered
    // 408 and closed. Tests shorten it.
    void setBodyDeadline(int baseMs, qint64 bytesPerSecond)
    {
        m_bodyDeadlineMs = baseMs;
        m_bodyBytesPerSecond = std::max<qint64>(bytesPerSecond, 1);
    }

    // The most time a connection may take to read its answer, from when it
    // begins to go: baseMs plus its bytes at bytesPerSecond. One that reads
    // slower is reset and lets its worker go. Tests shorten it.
    void setAnswerDeadline(int baseMs, qint64 bytesPerSecond)
    {
        m_answerDeadlineMs = baseMs;
        m_answerBytesPerSecond = std::max<qint64>(bytesPerSecond, 1);
    }

private:
    bool bind(int port);
    void install();
    // Serves a connection the gate lets through, on a worker of its lane.
    void serve(int sock, Lane lane, std::chrono::steady_clock::duration bodyRan);
    // A text for a SOAP fault or an error page: what went wrong, never a
    // path of the data folder.
    QString failureText(const std::exception& e) const;
    // With `paced`, for a body that came at line speed and was given a
    // worker of its own for that: it must keep coming, so its base is short.
    std::chrono::milliseconds bodyDeadline(qint64 arrivedBytes, bool paced = false) const;
    std::chrono::milliseconds answerDeadline(qint64 bytes) const;
    // A call's answer in its envelope.
    QByteArray envelopeOf(const QString& method, const QString& answer);

    ServiceState m_state;
    HandlerTable m_handlers;
    Faults m_faults;
    RequestLog m_log;
    std::unique_ptr<GatedHttpServer> m_http;
    std::unique_ptr<AnswerDeadlines> m_answerDeadlines;
    std::unique_ptr<AnswerSender> m_sender;  // the rest of answers larger than a piece
    KeptMade<std::pair<QString, QString>, QByteArray> m_envelopes{4};
    std::unique_ptr<ConnectionPool> m_pool;      // requests that came whole
    std::unique_ptr<ConnectionPool> m_bulkPool;  // bodies larger than the gate holds, still coming
    std::unique_ptr<ConnectionPool> m_streamPool;  // bodies coming faster than the gate could hold them
    std::unique_ptr<Gate> m_gate;  // accepts connections and holds them until their request has come
    std::thread m_thread;  // the gate's
    std::atomic<bool> m_stopping{false};
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_headerDeadlineMs{5000};
    // Ten seconds and a megabyte a second: a whole upload at the request
    // bound in a good minute, far slower than loopback ever is.
    std::atomic<int> m_bodyDeadlineMs{10000};
    std::atomic<qint64> m_bodyBytesPerSecond{1024 * 1024};
    // Ten seconds and a megabyte a second, as for a body: the largest call
    // answer (8 MiB) in 18 s, a stored file at the request bound in 74 s.
    // The program reads its answers on loopback at tens of megabytes a
    // second, a download included (2 KiB pieces into a file), so it never
    // comes near; a reader that takes a byte now and then is reset.
    std::atomic<int> m_answerDeadlineMs{10000};
    std::atomic<qint64> m_answerBytesPerSecond{1024 * 1024};
    // The base of a paced body's deadline: a client that sends at line speed
    // never pauses this long.
    static constexpr int kPacedBaseMs = 2000;
};

}  // namespace localservice
