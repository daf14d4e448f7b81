#include "localservice/Server.h"

#include <QDir>
#include <QMutexLocker>
#include <QRegularExpression>

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "localservice/Catalogue.h"
#include "localservice/Seed.h"
#include "localservice/SoapMessages.h"
#include "localservice/Wsdl.h"

namespace localservice {

namespace {

const QRegularExpression kServicePath(QStringLiteral("^/services/([^/]+)\\.asmx$"),
                                      QRegularExpression::CaseInsensitiveOption);

const char kXml[] = "text/xml; charset=utf-8";
const QByteArray kHtmlErrorPage =
    "<html><head><title>Server Error</title></head><body><h1>Server Error</h1>"
    "<p>The page cannot be shown.</p></body></html>";

bool asksForDescription(const httplib::Request& req)
{
    for (const auto& [key, value] : req.params)
        if (QString::fromStdString(key).compare(QLatin1String("wsdl"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void setBody(httplib::Response& res, int status, const QByteArray& type, const QByteArray& body)
{
    res.status = status;
    res.set_content(body.toStdString(), type.toStdString());
}

// Sends the body, or what the fault makes of it.
void send(httplib::Response& res, int status, const QByteArray& type, const QByteArray& body,
          const std::optional<Fault>& fault)
{
    if (!fault) {
        setBody(res, status, type, body);
        return;
    }
    switch (fault->kind) {
    case Fault::Kind::HttpStatus:
        setBody(res, fault->status, "text/plain; charset=utf-8", "the service failed on purpose");
        return;
    case Fault::Kind::HtmlErrorPage:
        setBody(res, 200, "text/html; charset=utf-8", kHtmlErrorPage);
        return;
    case Fault::Kind::TruncatedBody: {
        res.status = status;
        const auto whole = std::make_shared<std::string>(body.toStdString());
        res.set_content_provider(whole->size(), type.toStdString(),
                                 [whole](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(whole->data(), whole->size() / 2);
                                     return false;  // the connection closes short of the announced length
                                 });
        return;
    }
    default:
        setBody(res, status, type, body);
        return;
    }
}

QHash<QString, QString> queryOf(const httplib::Request& req)
{
    QHash<QString, QString> query;
    for (const auto& [key, value] : req.params) {
        const QString k = QString::fromStdString(key);
        if (!query.contains(k))
            query.insert(k, QString::fromStdString(value));
    }
    return query;
}

// The request log's entries.
LoggedRequest fetched(RequestClass cls, const QString& subject, const HostInfo& host, const httplib::Request& req,
                      bool spoiled)
{
    return {cls, subject, QString::fromStdString(req.path), host, {}, QueryOfTarget(QByteArray::fromStdString(req.target)),
            spoiled};
}

LoggedRequest posted(const QString& method, const HostInfo& host, const httplib::Request& req,
                     const QList<QVariant>& args, bool spoiled)
{
    return {RequestClass::Call, method, QString::fromStdString(req.path), host, args, {}, spoiled};
}

// The workers that serve connections: as many as there are connections at
// once, up to a bound, so that a few slow or idle connections (a browser
// keeps some open) cannot hold every worker while other requests wait.
class ConnectionPool : public httplib::TaskQueue {
public:
    explicit ConnectionPool(size_t most) : m_most(most) {}

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
        if (m_jobs.size() > m_idle && m_threads.size() < m_most)
            m_threads.emplace_back([this] { work(); });
        else
            m_wake.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_shutdown; });
            --m_idle;
            if (m_jobs.empty())
                return;  // shut down with nothing left to do
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_shutdown = false;
};

// Connections served at once. Past this, further connections wait their turn.
constexpr size_t kMostConnections = 64;
// A connection that sends nothing for this long, or stays idle between
// requests this long, is closed, so that trickling clients let their worker go.
constexpr time_t kReadTimeoutSeconds = 2;
constexpr time_t kKeepAliveSeconds = 2;

}  // namespace

Server::Server(const QString& dataDir) : m_state(dataDir), m_http(std::make_unique<httplib::Server>())
{
    QDir().mkpath(m_state.dataDir());
    SeedDataFolder(m_state);
    RegisterAllHandlers(m_handlers);
    install();
}

Server::~Server() { stop(); }

QString Server::serviceDomain() const { return QStringLiteral(".velmora.localhost:") + QString::number(m_port); }

void Server::install()
{
    // The library's own options let a second service bind the same port
    // (SO_REUSEPORT) and take half the requests; only quick rebinding after a
    // restart is wanted here.
    m_http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_http->new_task_queue = [] { return new ConnectionPool(kMostConnections); };
    m_http->set_payload_max_length(size_t(kMaxRequestBytes));
    m_http->set_read_timeout(kReadTimeoutSeconds, 0);
    m_http->set_keep_alive_timeout(kKeepAliveSeconds);

    // Waits as a delay fault says, but gives up when the server stops.
    auto delay = [this](const std::optional<Fault>& fault) {
        if (!fault || fault->kind != Fault::Kind::Delay)
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fault->delayMs);
        while (!m_stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };

    m_http->Get(".*", [this, delay](const httplib::Request& req, httplib::Response& res) {
        const HostInfo host = parseHost(QString::fromStdString(req.get_header_value("Host")));
        const QString path = QString::fromStdString(req.path);
        const QRegularExpressionMatch m = kServicePath.match(path);
        if (m.hasMatch() && asksForDescription(req)) {
            const std::optional<Fault> fault = m_faults.take(RequestClass::Description, m.captured(1));
            m_log.add(fetched(RequestClass::Description, m.captured(1), host, req, fault.has_value()));
            delay(fault);
            const Service* service = findService(m.captured(1));
            if ((fault && fault->kind == Fault::Kind::DescriptionNotFound) || !service || !servedOn(*service, host.kind)) {
                setBody(res, 404, "text/plain; charset=utf-8", "no such service on this host");
                return;
            }
            const QString endpoint = QStringLiteral("http://") + host.host + QStringLiteral("/services/") + service->name
                + QStringLiteral(".asmx");
            send(res, 200, kXml, serviceDescription(*service, endpoint), fault);
            return;
        }
        const std::optional<Fault> fault = m_faults.take(RequestClass::Page, path);
        m_log.add(fetched(RequestClass::Page, path, host, req, fault.has_value()));
        delay(fault);
        std::optional<PageReply> reply;
        try {
            QMutexLocker lock(&m_state.mutex());
            reply = m_handlers.page(m_state, {host, path, queryOf(req)});
        } catch (const std::exception& e) {
            reply = PageReply{500, "text/plain; charset=utf-8", QByteArray("the service failed: ") + e.what()};
        }
        if (!reply)
            reply = PageReply{404, "text/plain; charset=utf-8", "not found"};
        send(res, reply->status, reply->contentType, reply->body, fault);
    });

    m_http->Post(".*", [this, delay](const httplib::Request& req, httplib::Response& res) {
        const HostInfo host = parseHost(QString::fromStdString(req.get_header_value("Host")));
        const QRegularExpressionMatch m = kServicePath.match(QString::fromStdString(req.path));
        const Service* service = m.hasMatch() ? findService(m.captured(1)) : nullptr;
        if (!service || !servedOn(*service, host.kind)) {
            m_log.add(posted({}, host, req, {}, false));
            setBody(res, 404, "text/plain; charset=utf-8", "no such service on this host");
            return;
        }
        SoapRequest request;
        QString reason;
        if (!readRequest(*service, QByteArray::fromStdString(req.body), request, reason)) {
            m_log.add(posted({}, host, req, {}, false));
            setBody(res, 500, kXml, faultEnvelope(reason));
            return;
        }
        const std::optional<Fault> fault = m_faults.take(RequestClass::Call, request.method);
        m_log.add(posted(request.method, host, req, request.args, fault.has_value()));
        delay(fault);
        QString answer;
        if (fault && fault->kind == Fault::Kind::SoapFault) {
            setBody(res, 500, kXml, faultEnvelope(fault->answer));
            return;
        }
        if (fault && fault->kind == Fault::Kind::Refusal) {
            answer = fault->answer;
        } else if (const MethodHandler* handler = m_handlers.method(service->name, request.method)) {
            try {
                QMutexLocker lock(&m_state.mutex());
                answer = (*handler)(m_state, {host, service->name, request.method, request.args});
            } catch (const std::exception& e) {
                setBody(res, 500, kXml, faultEnvelope(QStringLiteral("the service failed: ") + QString::fromLocal8Bit(e.what())));
                return;
            }
        } else {
            setBody(res, 500, kXml, faultEnvelope(request.method + QStringLiteral(" is not answered by this service yet")));
            return;
        }
        send(res, 200, kXml, answerEnvelope(request.method, answer), fault);
    });
}

bool Server::bind(int port)
{
    if (port == 0) {
        m_port = m_http->bind_to_any_port("127.0.0.1");
        return m_port > 0;
    }
    m_port = port;
    return m_http->bind_to_port("127.0.0.1", port);
}

bool Server::start(int port)
{
    if (!bind(port))
        return false;
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        m_listenEnded = true;
    });
    // stop() only ends a loop that is running: wait until it is (or has ended).
    while (!m_http->is_running() && !m_listenEnded && !m_stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void Server::stop()
{
    m_stopping = true;
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace localservice
