#pragma once
// The stand-in service on loopback: serves the service descriptions of the
// catalogue, answers the method calls and pages that have handlers, routes by
// the Host header, and injects the faults a test asks for. Binds to 127.0.0.1
// only.
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

#include "localservice/Faults.h"
#include "localservice/Handlers.h"
#include "localservice/RequestLog.h"
#include "localservice/State.h"

namespace httplib {
class Server;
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

private:
    bool bind(int port);
    void install();

    ServiceState m_state;
    HandlerTable m_handlers;
    Faults m_faults;
    RequestLog m_log;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_listenEnded{false};
    int m_port = 0;
};

}  // namespace localservice
