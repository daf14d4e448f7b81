#include "localservice/Server.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localservice/AnswerDeadlines.h"
#include "localservice/AnswerSender.h"
#include "localservice/BodyFraming.h"
#include "localservice/Catalogue.h"
#include "localservice/ConnectionPool.h"
#include "localservice/Gate.h"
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
// Keeps the connection on `sock` under a new descriptor and puts an
// unconnected socket where the library holds it, so that what the library
// then writes or closes there reaches nothing. The new descriptor, or -1 (the
// connection left as it was).
int setAside(int sock)
{
    const int kept = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return -1;
    const int standIn = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (standIn < 0 || ::dup3(standIn, sock, O_CLOEXEC) < 0) {
        if (standIn >= 0)
            ::close(standIn);
        ::close(kept);
        return -1;
    }
    ::close(standIn);
    return kept;
}

bool handOff(AnswerRest rest)
{
    if (t_sock < 0 || !t_sender || t_handedOff)
        return false;
    const int kept = setAside(t_sock);
    if (kept < 0)
        return false;
    if (!t_sender->take(kept, std::move(rest), t_answerDeadline)) {
        ::dup3(kept, t_sock, O_CLOEXEC);
        ::close(kept);
        return false;
    }
    t_handedOff = true;
    return true;
}

// An HTTP/1.0 client is never sent a 100 Continue, whatever it asks (it
// ignores the expectation): the library sends one for every request that asks,
// so while it would, the connection is kept under a new descriptor and the one
// the library holds is an unconnected socket, which its write fails on; before
// routing, the connection is put back.
thread_local int t_muted = -1;

bool mute()
{
    if (t_sock < 0 || t_muted >= 0)
        return false;
    const int kept = setAside(t_sock);
    if (kept < 0)
        return false;
    t_muted = kept;
    return true;
}

void unmute()
{
    if (t_muted < 0)
        return;
    ::dup3(t_muted, t_sock, O_CLOEXEC);
    ::close(t_muted);
    t_muted = -1;
}

// Whether the worker's connection is open with nothing to read: a read that
// failed there timed out, the client still waiting for an answer.
bool silentButOpen()
{
    char byte;
    return t_sock >= 0 && ::recv(t_sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0
        && (errno == EAGAIN || errno == EWOULDBLOCK);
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

// A worker reading a connection that sends nothing for this long, or stays
// idle between requests this long, gives up on it, so that trickling clients
// let their worker go; the body is answered 408.
constexpr time_t kReadTimeoutSeconds = 2;
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kWriteTimeoutSeconds = 5;
// The system's send buffer of a connection being served, fixed rather than
// grown by the system (to 4 MiB by default): what of an answer a client that
// does not read can make the system hold, and all that goes on being sent
// after the service has let the connection go. Loopback runs at hundreds of
// megabytes a second through it.
constexpr int kMostUnsentBytes = 256 * 1024;

// A call's entry; its arguments go to the log beside it.
LoggedRequest posted(const QString& method, const HostInfo& host, const httplib::Request& req, bool spoiled)
{
    return {RequestClass::Call, method, QString::fromStdString(req.path), host, {}, {}, spoiled};
}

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

// The service reaches into the library further than its documented use:
// Server::process_and_close_socket (private: serves one accepted socket) and
// Server::svr_sock_ (its turning invalid ends a connection's requests), the
// response's content_provider_, content_length_ and
// content_provider_resource_releaser_ (the answer hook hands every answer to
// the sender), the order of its hooks (the 100 Continue hook, its interim
// answer, then the pre-routing hook) and TaskQueue. Their shape is known only
// for the releases the stand-in is built and tested with, named once in
// localservice/CMakeLists.txt, which refuses any other at configure time; this
// holds should another header be compiled against all the same.
constexpr bool listedVersion(std::string_view list, std::string_view version)
{
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (list.substr(0, comma) == version)
            return true;
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return false;
}
static_assert(listedVersion("0.11.4", "0.11.4") && listedVersion("0.11.3,0.11.4", "0.11.4")
              && !listedVersion("0.11.4", "0.11") && !listedVersion("0.11.4", "0.11.40"));
static_assert(listedVersion(VELMORA_HTTPLIB_TESTED, CPPHTTPLIB_VERSION),
              "The stand-in reaches into cpp-httplib as only the releases localservice/CMakeLists.txt names "
              "are known to allow; the header compiled against is not among them.");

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

}  // namespace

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

    // Waits as a delay or a hold says, but gives up when the server stops.
    auto delay = [this](const std::optional<Fault>& fault) {
        if (!fault || (fault->kind != Fault::Kind::Delay && fault->kind != Fault::Kind::Hold))
            return;
        const bool held = fault->kind == Fault::Kind::Hold;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(fault->delayMs);
        while (!m_stopping && std::chrono::steady_clock::now() < until && !(held && m_faults.lettingGo()))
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
        if (framing.kind == BodyFraming::Kind::Refused) {
            setRefusal(res, framing);
            return res.status;
        }
        if (req.version != "HTTP/1.0" && req.version != "HTTP/0.9")
            return 100;
        if (!mute()) {
            setBody(res, 503, "text/plain; charset=utf-8", "the service is out of descriptors; try again later");
            return res.status;
        }
        return 100;
    });
    m_http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        unmute();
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
            // The library gives up on a body that stops coming for the read
            // time-out (and sets 400): its client, still there, is told that
            // it was too slow.
            if (late || silentButOpen())
                setBody(res, 408, "text/plain; charset=utf-8", "the request body did not come whole in time");
            else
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
    Gate::Settings settings;
    settings.mostOpen = std::max<size_t>(raisedDescriptorLimit() / 2, 8);
    settings.headerDeadline = [this] { return std::chrono::milliseconds(m_headerDeadlineMs.load()); };
    settings.bodyDeadline = [this](qint64 arrived) { return bodyDeadline(arrived); };
    m_sender = std::make_unique<AnswerSender>([this] { m_gate->connectionClosed(); });
    m_gate = std::make_unique<Gate>(m_listen, std::move(settings), m_sender.get(),
                                    [this](int sock, Lane lane, Clock::duration ran) { serve(sock, lane, ran); });
    m_http->adoptListener(m_listen);
    m_pool = std::make_unique<ConnectionPool>(kMostOrdinaryWorkers);
    m_bulkPool = std::make_unique<ConnectionPool>(kMostBulkWorkers);
    m_streamPool = std::make_unique<ConnectionPool>(kMostStreamWorkers);
    m_thread = std::thread([this] { m_gate->run(); });
    return true;
}

void Server::serve(int sock, Lane lane, std::chrono::steady_clock::duration bodyRan)
{
    // The library reads with waits of its own.
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) & ~O_NONBLOCK);
    timeval rcv{kReadTimeoutSeconds, 0}, snd{kWriteTimeoutSeconds, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &rcv, sizeof rcv);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &snd, sizeof snd);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kMostUnsentBytes, sizeof kMostUnsentBytes);
    ConnectionPool& pool = lane == Lane::Bulk ? *m_bulkPool : lane == Lane::Stream ? *m_streamPool : *m_pool;
    pool.enqueue([this, sock, lane, bodyRan] {
        m_gate->began(lane);
        t_bodyClock = Clock::now() - bodyRan;
        t_bodyPaced = lane == Lane::Stream;
        t_sock = sock;
        t_sender = m_sender.get();
        t_handedOff = false;
        t_answer.reset();
        m_http->serve(sock);
        // Not put back (the library ended without routing): the library has
        // closed its descriptor, and the connection kept under the other goes.
        if (t_muted >= 0) {
            ::close(t_muted);
            t_muted = -1;
        }
        t_sock = -1;
        // Closed by the library, unless the sender has it now.
        m_gate->ended(lane, t_handedOff);
    });
}

void Server::stop()
{
    if (m_stopping.exchange(true))
        return;
    if (m_gate)
        m_gate->stop();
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
    if (m_listen >= 0) {
        ::close(m_listen);
        m_listen = -1;
    }
}

}  // namespace localservice
