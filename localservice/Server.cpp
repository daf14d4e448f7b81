#include "localservice/Server.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "localservice/AnswerSender.h"
#include "localservice/BodyFraming.h"
#include "localservice/Catalogue.h"
#include "localservice/Seed.h"
#include "localservice/SoapMessages.h"
#include "localservice/Wsdl.h"
#include "store/RecordTable.h"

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

// The most of an answer handed to the socket at once.
constexpr size_t kAnswerPieceBytes = 64 * 1024;

using Clock = std::chrono::steady_clock;

// When the body's deadline began for the worker's current connection: the
// end of its header, moved on by the time the connection waited for a worker.
thread_local Clock::time_point t_bodyClock;
// Whether the worker's current connection was given it for coming at line speed.
thread_local bool t_bodyPaced = false;
// The worker's current connection, whose answer is held to its deadline.
thread_local int t_sock = -1;
// The sender the worker gives the rest of a large answer to, and whether it
// has given its current connection's; the answer's deadline.
thread_local AnswerSender* t_sender = nullptr;
thread_local bool t_handedOff = false;
thread_local Clock::time_point t_answerDeadline;
// The body of the answer the worker's handler has made, as the sender sends
// it; unset for an answer whose body only the library knows how to make.
thread_local std::optional<AnswerRest> t_answer;

// Gives the worker's answer, or what is left of it, to the sender, so that
// the worker is free however slowly the client reads; false when it cannot,
// and the library sends it itself. The library goes on to shut down and close the descriptor
// it was given: the connection is kept under a new one, and the one the
// library holds is turned into an unconnected socket, which is all its
// shutdown and close then reach.
bool handOff(AnswerRest rest)
{
    if (t_sock < 0 || !t_sender || t_handedOff)
        return false;
    const int kept = ::fcntl(t_sock, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return false;
    const int standIn = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (standIn < 0 || ::dup3(standIn, t_sock, O_CLOEXEC) < 0) {
        if (standIn >= 0)
            ::close(standIn);
        ::close(kept);
        return false;
    }
    ::close(standIn);
    if (!t_sender->take(kept, std::move(rest), t_answerDeadline)) {
        ::dup3(kept, t_sock, O_CLOEXEC);
        ::close(kept);
        return false;
    }
    t_handedOff = true;
    return true;
}

// The answer goes out of the buffer its handler made: the sender sends it
// from there (the answer hook hands it over), and the library, should the
// sender have stopped, a piece at a time, taking no copy of it (nor a
// compressed one), so a connection reading its answer holds it once.
void setBody(httplib::Response& res, int status, const QByteArray& type, const QByteArray& body)
{
    res.status = status;
    t_answer = AnswerRest{{}, body, nullptr, 0, body.size()};
    if (body.isEmpty()) {
        res.set_content(std::string(), type.toStdString());
        return;
    }
    res.set_content_provider(size_t(body.size()), type.toStdString(),
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (length > kAnswerPieceBytes
                                     && handOff({{}, body, nullptr, qint64(offset), qint64(offset + length)}))
                                     return false;
                                 return sink.write(body.constData() + offset, std::min(length, kAnswerPieceBytes));
                             });
}

// A stored file, from disk a piece at a time: its reader holds one piece,
// however large the file. False when it cannot be opened. A file replaced
// meanwhile goes on being read as it was opened; one cut short ends the
// connection short of the announced length.
bool setFileBody(httplib::Response& res, int status, const QByteArray& type, const QString& path)
{
    const auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    if (size <= 0) {
        setBody(res, status, type, {});
        return true;
    }
    res.status = status;
    t_answer = AnswerRest{{}, {}, file, 0, size};
    const auto piece = std::make_shared<QByteArray>();
    res.set_content_provider(size_t(size), type.toStdString(),
                             [file, piece](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (length > kAnswerPieceBytes
                                     && handOff({{}, {}, file, qint64(offset), qint64(offset + length)}))
                                     return false;
                                 piece->resize(qsizetype(std::min(length, kAnswerPieceBytes)));
                                 if (!file->seek(qint64(offset)))
                                     return false;
                                 const qint64 got = file->read(piece->data(), piece->size());
                                 return got > 0 && sink.write(piece->constData(), size_t(got));
                             });
    return true;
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
        // The connection closes short of the announced length.
        t_answer = AnswerRest{{}, body, nullptr, 0, body.size() / 2};
        res.set_content_provider(size_t(body.size()), type.toStdString(),
                                 [body](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(body.constData(), size_t(body.size()) / 2);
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
            query.insert(k, QueryValueText(QByteArray::fromStdString(value)));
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

// A call's entry; its arguments go to the log beside it.
LoggedRequest posted(const QString& method, const HostInfo& host, const httplib::Request& req, bool spoiled)
{
    return {RequestClass::Call, method, QString::fromStdString(req.path), host, {}, {}, spoiled};
}

// Connections served at once. Past this, further connections wait their turn.
constexpr size_t kMostConnections = 64;
// Beside them, connections whose request body is larger than the gate holds
// and still coming: a pool of their own, so that however many of them there
// are, requests that came whole keep being answered. Past this, they wait in
// the gate.
constexpr size_t kMostBulkConnections = 32;
// Beside both, connections whose request comes faster than the gate can hold
// it (the client waits on the full receive buffer): served at once, whatever
// their size, however many slow bodies wait for a bulk worker. One that stops
// keeping pace is answered 408 at its paced deadline.
constexpr size_t kMostStreamConnections = 32;
// Whole requests handed to the ordinary workers and not yet begun; more wait
// in the gate, unread, in the order they came. A connection carries one
// request: what its client sends after it is read, if at all, only by the
// worker that serves it.
constexpr size_t kMostWaitingRequests = 256;
// A connection that has sent nothing at all is closed (408) after this long;
// once its first byte has come, its header must be whole within the header
// deadline from then.
constexpr auto kSilentDeadline = std::chrono::seconds(30);
// A connection that sends nothing for this long, or stays idle between
// requests this long, is closed, so that trickling clients let their worker go.
constexpr time_t kReadTimeoutSeconds = 2;
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kWriteTimeoutSeconds = 5;
// The system's send buffer of a connection being served, fixed rather than
// grown by the system (to 4 MiB by default): what of an answer a client that
// does not read can make the system hold, and all that goes on being sent
// after the service has let the connection go. Loopback runs at hundreds of
// megabytes a second through it.
constexpr int kMostUnsentBytes = 256 * 1024;
// A header longer than this is answered 431 by the gate: the library bounds
// only each line, not their number.
constexpr qsizetype kMostHeaderBytes = 16 * 1024;
// The most of a request still coming that the gate lets wait unread before a
// bulk worker reads it: a whole ordinary call fits. It stays in the socket's
// receive buffer, so it is held to a part of that buffer, never so much that
// the client must stop sending. A request that has come whole goes to the
// ordinary workers however large it is.
constexpr qsizetype kMostHeldBytes = 32 * 1024;

// What the header of a request the library has read says of its body: the
// same rules the gate applied to the header as it came.
BodyFraming framingOf(const httplib::Request& req)
{
    HeaderFields fields;
    fields.reserve(req.headers.size());
    for (const auto& [name, value] : req.headers)
        fields.emplace_back(name, value);
    return FramingOf(req.method, req.version == "HTTP/1.0" || req.version == "HTTP/0.9", fields,
                     uint64_t(kMaxRequestBytes));
}

// The answer to a request whose framing is refused, given unread.
void setRefusal(httplib::Response& res, const BodyFraming& framing)
{
    if (framing.kind != BodyFraming::Kind::Refused)
        return setBody(res, 400, "text/plain; charset=utf-8", "the request body could not be read");
    if (!framing.allow().empty())
        res.set_header("Allow", std::string(framing.allow()));
    setBody(res, framing.statusCode(), "text/plain; charset=utf-8",
            QByteArray(framing.text.data(), qsizetype(framing.text.size())));
}

// The reason phrase of a status code (RFC 9110 section 15); a client reads
// the code alone, so any other code gets its class's.
const char* reasonPhrase(int code)
{
    switch (code) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    }
    return code < 300 ? "OK" : code < 400 ? "Redirection" : code < 500 ? "Client Error" : "Server Error";
}

// An answer's status line and header fields, as they go on the wire.
QByteArray answerHead(const httplib::Response& res)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(res.status) + ' ' + reasonPhrase(res.status) + "\r\n";
    for (const auto& [name, value] : res.headers)
        head += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    return head + "\r\n";
}

// Whether a header's fields ask for a 100 Continue before the body comes.
bool expectsContinue(const HeaderFields& fields)
{
    for (const auto& [name, value] : fields)
        if (QByteArrayView(name.data(), qsizetype(name.size())).compare("Expect", Qt::CaseInsensitive) == 0
            && QByteArrayView(value.data(), qsizetype(value.size())).contains("100-continue"))
            return true;
    return false;
}

bool holdsRecordMarker(QByteArrayView text)
{
    return text.contains("</F>") || text.contains("<//R>") || text.contains("<///T>");
}

// The refusal a method gives for a request it cannot store.
QString refusalForBadText(const QString& method)
{
    if (method == QLatin1String("LoginSoft2"))
        return QStringLiteral("__Login__Data_Error__");
    if (method == QLatin1String("Register2"))
        return QStringLiteral("__Reg__Data_Error__");
    return QStringLiteral("Error_0003");
}

// The gate reaches two of the library's internals, which it does not promise
// to keep: Server::process_and_close_socket serves one accepted socket (reads
// its requests, answers them, closes it), and Server::svr_sock_ is the
// listening socket, whose turning invalid ends a connection's requests. Both
// keep that shape from 0.11.4 (Debian's, which the stand-in is built and
// tested with) through the 0.x releases; the build accepts that range, named
// once in localservice/CMakeLists.txt, and the explicit instantiation below
// stops it should the function's signature change.
constexpr int compareVersions(std::string_view a, std::string_view b)
{
    while (!a.empty() || !b.empty()) {
        const auto part = [](std::string_view& v) {
            int n = 0;
            size_t i = 0;
            for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
                n = n * 10 + (v[i] - '0');
            v.remove_prefix(std::min(v.size(), i + 1));
            return n;
        };
        const int x = part(a), y = part(b);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
static_assert(compareVersions("0.11.4", "0.11.4") == 0 && compareVersions("0.11.4", "0.11") > 0
              && compareVersions("0.14.3", "0.11.4") > 0 && compareVersions("0.9.10", "0.11.4") < 0
              && compareVersions("0.54.0", "1.0") < 0 && compareVersions("1.0.1", "1.0") > 0);
static_assert(compareVersions(CPPHTTPLIB_VERSION, VELMORA_HTTPLIB_FLOOR) >= 0
                  && compareVersions(CPPHTTPLIB_VERSION, VELMORA_HTTPLIB_BELOW) < 0,
              "The stand-in's gate reaches cpp-httplib's Server::process_and_close_socket and Server::svr_sock_, "
              "whose shape is known for the versions localservice/CMakeLists.txt names; the header compiled "
              "against is not among them.");

// The library serves a connection only from its own accept loop; its function
// for one accepted socket is private. An explicit instantiation may name a
// private member, which gives the gate a pointer to it.
using ServeSocket = bool (httplib::Server::*)(socket_t);
struct ServeSocketTag {
    friend ServeSocket serveSocketMember(ServeSocketTag);
};
template <ServeSocket M>
struct ServeSocketAccess {
    friend ServeSocket serveSocketMember(ServeSocketTag) { return M; }
};
template struct ServeSocketAccess<&httplib::Server::process_and_close_socket>;

// The descriptor limit in force, its soft value first raised to the hard one:
// every connection the gate holds takes a descriptor.
size_t raisedDescriptorLimit()
{
    constexpr rlim_t kMost = rlim_t(1) << 20;
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 1024;
    if (r.rlim_cur != r.rlim_max) {
        rlimit raised = r;
        raised.rlim_cur = r.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            r = raised;
    }
    return size_t(r.rlim_cur == RLIM_INFINITY ? kMost : std::min(r.rlim_cur, kMost));
}

// An answer the gate gives by itself, after which the connection goes. What
// the client sent is read away first, so that closing sends no reset that
// could overtake the answer.
void answerAndEnd(int sock, std::string_view status, std::string_view text, std::string_view allow = {})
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

// Ends the connections whose answer is not taken in time. The library's own
// write time-out only asks for a byte now and then, so a client that reads a
// little every few seconds would hold its worker, and the answer, for as long
// as it liked. At its deadline a connection is reset (its unsent bytes go, in
// the service and in the system alike) and shut down, which fails the
// worker's write at once, wherever the library writes from.
class AnswerDeadlines {
public:
    AnswerDeadlines() : m_thread([this] { run(); }) {}
    ~AnswerDeadlines()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    AnswerDeadlines(const AnswerDeadlines&) = delete;
    AnswerDeadlines& operator=(const AnswerDeadlines&) = delete;

    // Watches the socket until release(id), which must come before the socket
    // is closed. The socket's inode is kept too, so that a descriptor number
    // that came to another connection is never shut down.
    uint64_t watch(int sock, Clock::time_point deadline)
    {
        struct stat st {};
        if (::fstat(sock, &st) != 0)
            return 0;
        std::lock_guard lock(m_mutex);
        const uint64_t id = ++m_last;
        m_watched[id] = {sock, st.st_ino, deadline};
        m_wake.notify_all();
        return id;
    }
    void release(uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        m_watched.erase(id);
    }

private:
    struct Watched {
        int sock = -1;
        ino_t inode = 0;
        Clock::time_point deadline;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            auto next = Clock::time_point::max();
            const auto now = Clock::now();
            for (auto it = m_watched.begin(); it != m_watched.end();) {
                if (it->second.deadline > now) {
                    next = std::min(next, it->second.deadline);
                    ++it;
                    continue;
                }
                // Under the lock, so that the worker cannot release and
                // close it meanwhile.
                struct stat st {};
                if (::fstat(it->second.sock, &st) == 0 && st.st_ino == it->second.inode) {
                    const linger reset{1, 0};
                    ::setsockopt(it->second.sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    ::shutdown(it->second.sock, SHUT_RDWR);
                }
                it = m_watched.erase(it);
            }
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<uint64_t, Watched> m_watched;
    uint64_t m_last = 0;
    bool m_stopping = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

// The library's server, fed with connections whose request header has come
// whole: the stand-in accepts them itself and holds each until then.
class GatedHttpServer : public httplib::Server {
public:
    // The library ends a connection's requests once this socket is invalid.
    void adoptListener(socket_t sock) { svr_sock_ = sock; }
    void serve(socket_t sock) { (this->*serveSocketMember(ServeSocketTag{}))(sock); }
};

Server::Server(const QString& dataDir)
    : m_state(dataDir), m_http(std::make_unique<GatedHttpServer>()), m_answerDeadlines(std::make_unique<AnswerDeadlines>())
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
    m_http->set_payload_max_length(size_t(kMaxRequestBytes));
    m_http->set_read_timeout(kReadTimeoutSeconds, 0);
    m_http->set_write_timeout(kWriteTimeoutSeconds, 0);
    m_http->set_keep_alive_timeout(kKeepAliveSeconds);
    // One request a connection: every request passes the header gate.
    m_http->set_keep_alive_max_count(1);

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
            reply = PageReply{500, "text/plain; charset=utf-8", ("the service failed: " + failureText(e)).toUtf8()};
        }
        if (reply && !reply->file.isEmpty()) {
            // Faults spoil bytes in memory; a test's files are small.
            if (fault) {
                QFile f(reply->file);
                reply->body = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            } else if (setFileBody(res, reply->status, reply->contentType, reply->file)) {
                return;
            } else {
                reply.reset();
            }
        }
        if (!reply)
            reply = PageReply{404, "text/plain; charset=utf-8", "not found"};
        send(res, reply->status, reply->contentType, reply->body, fault);
    });

    // Every request the library reads passes here before its body is read,
    // and before a 100 Continue: a request whose framing is refused (a method
    // the service does not take among them, which the library would otherwise
    // read a body for until its client closed) is answered unread, and the
    // connection closed after it, as it carries one request. The gate refuses
    // these before; this holds should the library read a header otherwise.
    m_http->set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
        const BodyFraming framing = framingOf(req);
        if (framing.kind != BodyFraming::Kind::Refused)
            return 100;
        setRefusal(res, framing);
        return res.status;
    });
    m_http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const BodyFraming framing = framingOf(req);
        if (framing.kind != BodyFraming::Kind::Refused)
            return httplib::Server::HandlerResponse::Unhandled;
        setRefusal(res, framing);
        return httplib::Server::HandlerResponse::Handled;
    });

    // Every answer, whatever made it (a handler, a refusal, the library's own
    // 400), passes here just before its head would go, complete: it goes from
    // here, head and body, to the sender, which sends it however the client
    // has left its side (a client that sent its request and closed its half
    // is answered too) and holds it to its deadline, while the worker goes
    // on at once. The library's own writes then reach a stand-in socket. Only
    // an answer whose body the library alone makes (a lost answer's) is left
    // to it, watched for its deadline.
    m_http->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (t_sock < 0)
            return;
        const qint64 bytes = qint64(res.body.size() + res.content_length_);
        t_answerDeadline = Clock::now() + answerDeadline(bytes);
        if (!res.content_provider_ || t_answer) {
            AnswerRest answer = res.content_provider_ ? *t_answer : AnswerRest{};
            if (!res.content_provider_ && !res.body.empty()) {
                answer.bytes = QByteArray::fromStdString(res.body);
                answer.end = answer.bytes.size();
            }
            if (req.method == "HEAD")
                answer.end = answer.offset;
            answer.head = answerHead(res);
            if (handOff(std::move(answer))) {
                // Nothing is left for the library to write.
                res.body.clear();
                res.content_provider_ = nullptr;
                res.content_length_ = 0;
                return;
            }
        }
        const uint64_t id = m_answerDeadlines->watch(t_sock, t_answerDeadline);
        if (id == 0)
            return;
        // Called when the answer is let go, before the library closes the socket.
        res.content_provider_resource_releaser_ = [this, id, next = std::move(res.content_provider_resource_releaser_)](
                                                      bool success) {
            m_answerDeadlines->release(id);
            if (next)
                next(success);
        };
    });

    m_http->Post(".*", [this, delay](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& content) {
        // Read here rather than by the library: straight into the one buffer
        // the parser reads, and against a deadline for the whole body, so
        // that a connection that trickles it cannot hold its worker.
        // Only the length the header gives is read; a request framed any
        // other way was refused before it came here.
        const BodyFraming framing = framingOf(req);
        if (framing.kind != BodyFraming::Kind::Length) {
            setRefusal(res, framing);
            return;
        }
        const uint64_t announced = framing.length;
        QByteArray body;
        // Room grows with what comes, not with what is announced, doubling up
        // to the announced length, so that a body that comes whole is held in
        // a buffer of its own size.
        const auto makeRoom = [&](qsizetype more) {
            const qsizetype needed = body.size() + more;
            if (needed <= body.capacity())
                return;
            const qsizetype doubled = std::max<qsizetype>({needed, 2 * body.capacity(), kMostHeldBytes});
            body.reserve(std::max<qsizetype>(needed, qsizetype(std::min<uint64_t>(announced, uint64_t(doubled)))));
        };
        bool late = false;
        const bool read = content([&](const char* data, size_t size) {
            // The deadline grows with the bytes that have come, never with
            // the announced length: a body announced large and trickled is
            // answered 408 as soon as a small one trickled as slowly would be.
            if (Clock::now() > t_bodyClock + bodyDeadline(body.size() + qint64(size), t_bodyPaced)) {
                late = true;
                return false;
            }
            makeRoom(qsizetype(size));
            body.append(data, qsizetype(size));
            return true;
        });
        if (!read) {
            // The library has set 413 for a chunked body above the bound.
            if (late)
                setBody(res, 408, "text/plain; charset=utf-8", "the request body did not come whole in time");
            else if (res.status < 400)
                setBody(res, 400, "text/plain; charset=utf-8", "the request body could not be read");
            return;
        }
        const HostInfo host = parseHost(QString::fromStdString(req.get_header_value("Host")));
        const QRegularExpressionMatch m = kServicePath.match(QString::fromStdString(req.path));
        const Service* service = m.hasMatch() ? findService(m.captured(1)) : nullptr;
        if (!service || !servedOn(*service, host.kind)) {
            m_log.add(posted({}, host, req, false));
            setBody(res, 404, "text/plain; charset=utf-8", "no such service on this host");
            return;
        }
        SoapRequest request;
        QString reason;
        if (!readRequest(*service, std::move(body), request, reason)) {
            m_log.add(posted({}, host, req, false));
            setBody(res, 500, kXml, faultEnvelope(reason));
            return;
        }
        const std::optional<Fault> fault = m_faults.take(RequestClass::Call, request.method);
        m_log.add(posted(request.method, host, req, fault.has_value()), request.args);
        delay(fault);
        QString answer;
        if (fault && fault->kind == Fault::Kind::SoapFault) {
            setBody(res, 500, kXml, faultEnvelope(fault->answer));
            return;
        }
        if (!CarriesOut(fault))
            return LoseAnswer(res);
        bool markedText = false;
        for (qsizetype i = 0; i < request.args.size(); ++i)
            markedText = markedText || (!request.args.isBytes(i) && holdsRecordMarker(request.args.utf8(i)));
        if (fault && fault->kind == Fault::Kind::Refusal) {
            answer = fault->answer;
        } else if (markedText) {
            // Checked before anything is stored: a marker would split the
            // service's own records.
            answer = refusalForBadText(request.method);
        } else if (const MethodHandler* handler = m_handlers.method(service->name, request.method)) {
            try {
                // Only what the answer needs is taken under the lock (stored
                // texts are shared, not copied); its envelope is made outside.
                QMutexLocker lock(&m_state.mutex());
                answer = (*handler)(m_state, {host, service->name, request.method, request.args});
            } catch (const std::exception& e) {
                setBody(res, 500, kXml, faultEnvelope(QStringLiteral("the service failed: ") + failureText(e)));
                return;
            }
        } else {
            setBody(res, 500, kXml, faultEnvelope(request.method + QStringLiteral(" is not answered by this service yet")));
            return;
        }
        if (LosesAnswer(fault))
            return LoseAnswer(res);
        send(res, 200, kXml, envelopeOf(request.method, answer), fault);
    });
}

void Server::wakeGate()
{
    if (m_wake >= 0) {
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
    }
}

void Server::connectionClosed()
{
    --m_open;
    // The gate may be waiting for room.
    wakeGate();
}

QByteArray Server::envelopeOf(const QString& method, const QString& answer)
{
    // A large answer a handler gives again unchanged (the same shared text)
    // gets the envelope made before: however many clients read it at once,
    // it is held once.
    constexpr qsizetype kKeptFromChars = 64 * 1024;
    if (answer.size() < kKeptFromChars)
        return answerEnvelope(method, answer);
    return m_envelopes.get(
        {method, answer},
        [](const auto& a, const auto& b) { return a.second.isSharedWith(b.second) && a.first == b.first; },
        [](const auto& made) { return answerEnvelope(made.first, made.second); });
}

std::chrono::milliseconds Server::bodyDeadline(qint64 arrivedBytes, bool paced) const
{
    const int base = paced ? std::min(m_bodyDeadlineMs.load(), kPacedBaseMs) : m_bodyDeadlineMs.load();
    return std::chrono::milliseconds(base + arrivedBytes * 1000 / m_bodyBytesPerSecond.load());
}

std::chrono::milliseconds Server::answerDeadline(qint64 bytes) const
{
    return std::chrono::milliseconds(m_answerDeadlineMs.load() + bytes * 1000 / m_answerBytesPerSecond.load());
}

QString Server::failureText(const std::exception& e) const
{
    const auto* file = dynamic_cast<const FileError*>(&e);
    QString text = file ? file->reason() : QString::fromLocal8Bit(e.what());
    for (const QString& dir : {m_state.dataDir(), QDir(m_state.dataDir()).absolutePath(),
                               QDir(m_state.dataDir()).canonicalPath(), QDir::toNativeSeparators(m_state.dataDir())})
        if (!dir.isEmpty())
            text.replace(dir, QStringLiteral("<data>"));
    return text;
}

bool Server::bind(int port)
{
    // Non-blocking: the gate accepts until the queue is empty.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0)
        return false;
    // Quick rebinding after a restart, but never a second service on the
    // same port taking half the requests (no SO_REUSEPORT).
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    socklen_t len = sizeof a;
    // A long backlog: at the bound of open connections new ones wait there,
    // in the order they came, rather than have their handshake dropped and
    // retried ever later. It costs no descriptor until accepted.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, SOMAXCONN) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(a.sin_port);
    return true;
}

bool Server::start(int port)
{
    if (m_listen >= 0 || !bind(port))
        return false;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_mostOpen = std::max<size_t>(raisedDescriptorLimit() / 2, 8);
    m_sender = std::make_unique<AnswerSender>([this] { connectionClosed(); },
                                              [this] { return m_wantsRoom && m_open >= m_mostOpen; });
    m_http->adoptListener(m_listen);
    m_pool = std::make_unique<ConnectionPool>(kMostConnections);
    m_bulkPool = std::make_unique<ConnectionPool>(kMostBulkConnections);
    m_streamPool = std::make_unique<ConnectionPool>(kMostStreamConnections);
    m_thread = std::thread([this] { gate(); });
    return true;
}

// Accepts connections and holds each, without a worker, until its request
// has come whole; one whose header has not come within the header deadline is
// closed, one whose header passes kMostHeaderBytes is answered 431 and one
// whose body does not come within the body deadline (which grows with what
// has come) is answered 408. The library is handed only whole headers, so
// that the header's bound and deadline hold whoever reads it; a request whose
// body is framed otherwise than by one length (FramingOf) is answered at once,
// unread, so that none is read until its client closes. The request is only
// peeked at, so the library reads it as sent. A request that came
// whole goes to the workers, whatever its size. One whose client sends faster
// than the receive buffer takes goes to a stream worker at once, paced from
// then on. One that has more unread than the gate holds (kMostHeldBytes) and
// is still coming slowly needs a bulk worker: it waits in the gate for one to
// be free, its deadline stopped meanwhile, so that bodies still coming never
// hold up requests that are already here. Whole requests wait in the gate,
// unread, while kMostWaitingRequests are already waiting for an ordinary
// worker. At most m_mostOpen connections are open at once, wherever they are;
// at the bound the gate first looks at the connections that have sent
// something, then at once answers 503 and closes the one whose last progress
// is oldest (those waiting for a stream worker last); when it holds none, the
// sender resets a stalled answer. When there is neither, it accepts no more
// until there is room: new connections wait in the listen backlog. A request
// that came whole is never closed, nor one the gate has not looked at; a
// connection the gate closes is always told why with a status.
void Server::gate()
{
    const int poll = ::epoll_create1(EPOLL_CLOEXEC);
    if (poll < 0)
        return;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = m_listen;
    ::epoll_ctl(poll, EPOLL_CTL_ADD, m_listen, &e);
    e.data.fd = m_wake;
    ::epoll_ctl(poll, EPOLL_CTL_ADD, m_wake, &e);
    enum class Lane { Ordinary, Bulk, Stream };
    // The order in which the gate closes connections when it must make
    // room: those still sending their request (`Held`) before those waiting
    // for a stream worker, whose clients wait on the service, not the other
    // way round; in each, the one whose last progress (accept or new bytes)
    // is oldest first. A client sends its request as soon as it has
    // connected, so one just accepted is among the last to go.
    enum Progress { Held, WaitsToStream };
    struct Waiting {
        uint64_t order = 0;  // when it was accepted, in accept order
        Clock::time_point deadline;
        qsizetype hold = kMostHeldBytes;  // the most bytes peeked at
        qint64 streamAt = 2 * kMostHeldBytes;  // unread bytes that show a full receive buffer
        qint64 seen = 0;                        // unread bytes at the last look
        bool headerDone = false;
        Clock::time_point headerDoneAt;
        qsizetype headerBytes = 0;
        BodyFraming framing;
        bool expectsContinue = false;
        std::optional<Lane> queued;  // waits for a worker of that lane, with no deadline
        Clock::time_point queuedAt;
        Clock::time_point progressAt;  // when it was accepted or last sent something new
        std::pair<Progress, uint64_t> rank;  // its key in `evictable`
    };
    std::map<int, Waiting> waiting;
    std::map<std::pair<Progress, uint64_t>, int> evictable;
    // Connections waiting for a bulk or a stream worker, first come first
    // served; an entry whose connection has gone or moved since is passed over.
    std::deque<std::pair<int, uint64_t>> ordinaryQueue, bulkQueue, streamQueue;
    uint64_t ticks = 0;  // accepts and progress, in the order they happened
    uint64_t closedHere = 0;  // connections the gate has closed
    // Set while the listener rests: after the system refused an accept, or at
    // the bound of open connections (`restsForRoom`) with none to close.
    std::optional<Clock::time_point> listenerRestsUntil;
    bool restsForRoom = false;
    const auto rank = [&](int sock, Waiting& w, Progress p) {
        evictable.erase(w.rank);
        w.rank = {p, ++ticks};
        evictable[w.rank] = sock;
    };
    const auto drop = [&](int sock) {
        ::epoll_ctl(poll, EPOLL_CTL_DEL, sock, nullptr);
        if (const auto it = waiting.find(sock); it != waiting.end()) {
            evictable.erase(it->second.rank);
            waiting.erase(it);
        }
    };
    const auto end = [&](int sock) {
        drop(sock);
        ::close(sock);
        --m_open;
        ++closedHere;
    };
    const auto refuse = [&](int sock, std::string_view status, std::string_view text, std::string_view allow = {}) {
        drop(sock);
        answerAndEnd(sock, status, text, allow);
        end(sock);
    };
    const auto handOver = [&](int sock, Lane lane) {
        // How long the body's deadline has run: from the end of its header,
        // less the time it waited for a bulk worker. A paced body's runs
        // from now.
        Clock::duration ran{};
        const auto now = Clock::now();
        if (const auto it = waiting.find(sock); it != waiting.end() && it->second.headerDone && lane != Lane::Stream)
            ran = (now - it->second.headerDoneAt) - (it->second.queued ? now - it->second.queuedAt : Clock::duration{});
        drop(sock);
        // The library reads with waits of its own.
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) & ~O_NONBLOCK);
        timeval rcv{kReadTimeoutSeconds, 0}, snd{kWriteTimeoutSeconds, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
        ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
        ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kMostUnsentBytes, sizeof kMostUnsentBytes);
        // An ordinary request counts until a worker begins it; a bulk or a
        // stream body holds its worker until it is answered.
        std::atomic<size_t>* busy =
            lane == Lane::Bulk ? &m_bulkBusy : lane == Lane::Stream ? &m_streamBusy : &m_ordinaryWaiting;
        ++*busy;
        ConnectionPool& pool = lane == Lane::Bulk ? *m_bulkPool : lane == Lane::Stream ? *m_streamPool : *m_pool;
        pool.enqueue([this, sock, busy, ran, paced = lane == Lane::Stream, ordinary = lane == Lane::Ordinary] {
            if (ordinary) {
                --*busy;
                wakeGate();
            }
            t_bodyClock = Clock::now() - ran;
            t_bodyPaced = paced;
            t_sock = sock;
            t_sender = m_sender.get();
            t_handedOff = false;
            t_answer.reset();
            m_http->serve(sock);
            t_sock = -1;
            if (!ordinary)
                --*busy;
            // Closed by the library, unless the sender has it now.
            if (!t_handedOff)
                connectionClosed();
            else
                // A request waiting in the gate may have this worker now.
                wakeGate();
        });
    };
    const auto queue = [&](int sock, Waiting& w, Lane lane) {
        if (w.queued == lane)
            return;
        if (!w.queued)
            w.queuedAt = Clock::now();
        w.queued = lane;
        w.deadline = Clock::time_point::max();
        (lane == Lane::Stream ? streamQueue : lane == Lane::Bulk ? bulkQueue : ordinaryQueue).emplace_back(sock, w.order);
        if (lane == Lane::Stream)
            rank(sock, w, WaitsToStream);
        // A request that came whole is never closed to make room.
        if (lane == Lane::Ordinary)
            evictable.erase(w.rank);
    };
    std::vector<char> peek(kMostHeldBytes);
    const auto examine = [&](int fd, bool ended) {
        Waiting& w = waiting.at(fd);
        const ssize_t got = ::recv(fd, peek.data(), size_t(w.hold), MSG_PEEK | MSG_DONTWAIT);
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
        // The header's deadline runs from its first byte.
        if (progressed && w.seen == 0 && !w.headerDone)
            w.deadline = Clock::now() + std::chrono::milliseconds(m_headerDeadlineMs);
        w.seen = std::max(w.seen, unread);
        if (progressed)
            w.progressAt = Clock::now();
        const std::string_view seen(peek.data(), size_t(got));
        if (progressed && w.rank.first == Held)
            rank(fd, w, Held);
        if (!w.headerDone) {
            const size_t end = seen.find("\r\n\r\n");
            if (end != std::string_view::npos && qsizetype(end) + 4 <= kMostHeaderBytes) {
                w.headerDone = true;
                w.headerDoneAt = Clock::now();
                w.headerBytes = qsizetype(end) + 4;
                RawHeader header;
                if (!ParseRawHeader(seen.substr(0, end), header)) {
                    refuse(fd, "400 Bad Request", "the request header is not well-formed");
                    return;
                }
                w.framing = FramingOf(header.method, header.http10, header.fields, uint64_t(kMaxRequestBytes));
                w.expectsContinue = expectsContinue(header.fields);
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
            if (m_streamBusy < kMostStreamConnections)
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
        w.deadline = w.headerDoneAt + bodyDeadline(arrived);
    };
    // Room for one more connection, made by closing one: the ones that have
    // sent something are looked at first, so that a request that has come
    // whole is handed over rather than counted as waiting. True when one
    // was closed.
    const auto makeRoom = [&] {
        const uint64_t closedBefore = closedHere;
        for (int round = 0; round < 8; ++round) {
            epoll_event ready[64];
            const int n = ::epoll_wait(poll, ready, 64, 0);
            for (int i = 0; i < n; ++i)
                if (waiting.count(ready[i].data.fd))
                    examine(ready[i].data.fd, ready[i].events & (EPOLLRDHUP | EPOLLHUP));
            if (n < 64)
                break;
        }
        // The one with least progress goes at once: however many clients
        // hold a slot without moving, a new connection waits for no more
        // than that. It is looked at itself first, whatever epoll says: its
        // readiness may lie past the rounds above, and an edge already
        // reported is not reported again; one that has sent something new
        // meanwhile is passed over. Each is looked at once, so that clients
        // that keep sending cannot keep the gate here.
        std::unordered_set<uint64_t> looked;
        while (closedHere == closedBefore) {
            int sock = -1;
            for (const auto& [key, candidate] : evictable) {
                if (!looked.count(waiting.at(candidate).order)) {
                    sock = candidate;
                    break;
                }
            }
            if (sock < 0)
                break;
            const uint64_t order = waiting.at(sock).order;
            const auto progressAt = waiting.at(sock).progressAt;
            looked.insert(order);
            examine(sock, false);
            const auto it = waiting.find(sock);
            if (it == waiting.end() || it->second.order != order || !evictable.count(it->second.rank)
                || it->second.progressAt > progressAt)
                continue;
            // Told why, as a client whose request was on its way expects.
            refuse(sock, "503 Service Unavailable", "the service has too many slow requests; try again later");
        }
        // None held here: an answer its client does not take gives way,
        // from the sender's thread, which wakes the gate when it has.
        if (closedHere == closedBefore)
            m_sender->giveWay();
        return closedHere > closedBefore;
    };
    const auto rest = [&](bool forRoom) {
        epoll_event off{};
        off.data.fd = m_listen;
        ::epoll_ctl(poll, EPOLL_CTL_MOD, m_listen, &off);
        listenerRestsUntil = Clock::now() + std::chrono::milliseconds(100);
        restsForRoom = forRoom;
        m_wantsRoom = forRoom;
    };
    const auto acceptAll = [&] {
        // A bounded round, so that a flood of connections cannot keep the
        // gate from the ones it holds.
        for (int round = 0; round < 64; ++round) {
            // At the bound the next connection waits in the backlog, and the
            // listener rests until one is closed or one becomes idle enough
            // to be closed.
            if (m_open >= m_mostOpen && !makeRoom()) {
                rest(true);
                return;
            }
            const int sock = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (sock < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                // Out of descriptors below the bound (data files hold the
                // rest): an idle held connection makes room. Without one the
                // listener rests a moment; waiting on it at once would wake
                // the gate again and again for nothing.
                if ((errno == EMFILE || errno == ENFILE) && makeRoom())
                    continue;
                rest(false);
                return;
            }
            // Edge-triggered: a request that stays incomplete wakes the gate
            // again only when more of it comes.
            epoll_event c{};
            c.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
            c.data.fd = sock;
            if (::epoll_ctl(poll, EPOLL_CTL_ADD, sock, &c) != 0) {
                ::close(sock);
                continue;
            }
            ++m_open;
            Waiting w;
            w.order = ++ticks;
            w.progressAt = Clock::now();
            // A client sends its request as soon as it has connected, but on
            // a busy machine it may be a while about it; a connection that
            // has sent nothing holds only a descriptor, and gives way at the
            // bound before any other, so it is let wait longer.
            w.deadline = w.progressAt + std::max<std::chrono::milliseconds>(kSilentDeadline,
                                                                            std::chrono::milliseconds(m_headerDeadlineMs));
            int buffer = 0;
            socklen_t len = sizeof buffer;
            // Held to a part of the receive buffer, never so much that the
            // client must stop sending before the gate hands it over. A
            // client that has filled more than a third of it sends faster
            // than the gate reads (whatever share of the buffer the system
            // gives the window, it is above that).
            if (::getsockopt(sock, SOL_SOCKET, SO_RCVBUF, &buffer, &len) == 0 && buffer > 0) {
                w.hold = std::clamp<qsizetype>(buffer / 4, kMostHeaderBytes, kMostHeldBytes);
                w.streamAt = std::max<qint64>(buffer / 3, w.hold + kMostHeaderBytes);
            }
            auto& held = waiting[sock] = w;
            held.rank = {Held, held.order};
            evictable[held.rank] = sock;
            // Looked at at once: a request sent whole before it was accepted
            // raises no edge of its own.
            examine(sock, false);
        }
    };
    const auto stillQueued = [&](const std::pair<int, uint64_t>& entry, Lane lane) {
        const auto it = waiting.find(entry.first);
        return it != waiting.end() && it->second.order == entry.second && it->second.queued == lane;
    };
    const auto serveQueue = [&](std::deque<std::pair<int, uint64_t>>& q, Lane lane, std::atomic<size_t>& busy,
                                size_t most) {
        while (busy < most && !q.empty()) {
            const auto entry = q.front();
            q.pop_front();
            if (stillQueued(entry, lane))
                handOver(entry.first, lane);
        }
        // Entries of connections gone since are let go while the workers
        // stay busy, so that the queue stays as small as the gate.
        if (q.size() > 2 * waiting.size() + 64)
            std::erase_if(q, [&](const auto& entry) { return !stillQueued(entry, lane); });
    };
    while (!m_stopping) {
        std::optional<Clock::time_point> next = listenerRestsUntil;
        for (const auto& [sock, w] : waiting)
            if (!w.queued && (!next || w.deadline < *next))
                next = w.deadline;
        const int waitMs =
            next ? int(std::clamp<long long>(
                       std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count(), 0, 60000))
                 : -1;
        epoll_event ready[32];
        const int n = ::epoll_wait(poll, ready, 32, waitMs);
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
            } else if (waiting.count(fd)) {
                // The client sends no more: whatever came is all there is,
                // and the library tells the client what it makes of it.
                examine(fd, ready[i].events & (EPOLLRDHUP | EPOLLHUP));
            }
        }
        if (listenerReady && !m_stopping)
            acceptAll();
        serveQueue(ordinaryQueue, Lane::Ordinary, m_ordinaryWaiting, kMostWaitingRequests);
        serveQueue(streamQueue, Lane::Stream, m_streamBusy, kMostStreamConnections);
        serveQueue(bulkQueue, Lane::Bulk, m_bulkBusy, kMostBulkConnections);
        const auto now = Clock::now();
        if (listenerRestsUntil && (*listenerRestsUntil <= now || (restsForRoom && m_open < m_mostOpen))) {
            listenerRestsUntil.reset();
            m_wantsRoom = false;
            epoll_event on{};
            on.events = EPOLLIN;
            on.data.fd = m_listen;
            ::epoll_ctl(poll, EPOLL_CTL_MOD, m_listen, &on);
        }
        std::vector<std::pair<int, uint64_t>> late;
        for (const auto& [sock, w] : waiting)
            if (!w.queued && w.deadline <= now)
                late.emplace_back(sock, w.order);
        for (const auto& [sock, order] : late) {
            // Looked at once more first: what came may not have been reported
            // yet (a batch of readiness holds only so many), and a request
            // that came whole is served, never closed for being late.
            if (const auto it = waiting.find(sock); it == waiting.end() || it->second.order != order)
                continue;
            examine(sock, false);
            const auto it = waiting.find(sock);
            if (it == waiting.end() || it->second.order != order || it->second.queued || it->second.deadline > now)
                continue;
            // A status even when nothing came: a client whose request was
            // on its way learns that it was not taken, and may send it again.
            refuse(sock, "408 Request Timeout", it->second.headerDone ? "the request body did not come whole in time"
                                                                      : "the request did not come whole in time");
        }
    }
    for (const auto& [sock, w] : waiting) {
        ::close(sock);
        --m_open;
    }
    ::close(poll);
}

void Server::stop()
{
    if (m_stopping.exchange(true))
        return;
    if (m_wake >= 0) {
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
    // Connections being served end after their request.
    m_http->adoptListener(INVALID_SOCKET);
    for (const auto& pool : {m_pool.get(), m_bulkPool.get(), m_streamPool.get()})
        if (pool)
            pool->shutdown();
    // Answers still going are cut off.
    if (m_sender)
        m_sender->stop();
    for (int* fd : {&m_listen, &m_wake})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

}  // namespace localservice
