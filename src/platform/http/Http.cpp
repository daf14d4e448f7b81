#include "platform/http/Http.h"

#include <QUrl>

#include <curl/curl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Http {

namespace {

std::atomic<int> g_connectMs{Timeouts{}.connectMs};
std::atomic<int> g_stallMs{Timeouts{}.stallMs};
std::atomic<int> g_rateWindowMs{Timeouts{}.rateWindowMs};
std::atomic<int> g_rateMinBytes{Timeouts{}.rateMinBytes};
std::atomic<int> g_deadlineBaseMs{Timeouts{}.deadlineBaseMs};
std::atomic<int> g_deadlineBytesPerSecond{Timeouts{}.deadlineBytesPerSecond};
std::mutex g_ruleMutex;
std::shared_ptr<const TimeoutRule> g_rule;

// The time-outs `request` runs with: the rule's, where it names the request.
Timeouts timeoutsOf(const Request& request)
{
    std::shared_ptr<const TimeoutRule> rule;
    {
        std::lock_guard lock(g_ruleMutex);
        rule = g_rule;
    }
    if (rule && *rule)
        if (const std::optional<Timeouts> own = (*rule)(request))
            return *own;
    return timeouts();
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using SList = std::unique_ptr<curl_slist, ListDeleter>;

void append(SList& list, const QByteArray& line)
{
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (next) {
        (void)list.release();
        list.reset(next);
    }
}

struct Transfer {
    CURL* curl = nullptr;
    const BodySink* sink = nullptr;
    QByteArray* body = nullptr;
    bool skipRedirectBody = false;  // a redirect's body is not the answer's
    qint64 maxBytes = 0;
    qint64 received = 0;  // by all hops, redirect bodies included
    bool tooLarge = false;
    bool tooLargeInRedirect = false;  // the bound was passed by a redirect's own body
    qint64 stallMs = 0;
    curl_off_t moved = -1;  // bytes received and delivered when progress was last seen
    std::vector<curl_socket_t> sockets;  // open sockets of the transfer
    std::chrono::steady_clock::time_point lastMove;
    bool stalled = false;
    // The minimum rate: bytes moved at past moments, oldest first, one
    // sample per step at most so that the list stays short however often
    // libcurl reports.
    std::chrono::milliseconds rateWindow{0};
    curl_off_t rateMinBytes = 0;
    std::deque<std::pair<std::chrono::steady_clock::time_point, curl_off_t>> samples;
    bool tooSlow = false;
    // The deadline: from the start of the whole request, redirects included.
    std::chrono::steady_clock::time_point started;
    std::chrono::milliseconds deadlineBase{0};
    qint64 deadlineRate = 0;     // bytes a second; 0: no deadline
    qint64 movedBefore = 0;      // bytes moved by the earlier hops of the request
    qint64 movedMost = 0;        // the most bytes this hop has moved so far
    std::chrono::milliseconds allowed{0};  // the deadline last computed, for the report
    bool pastDeadline = false;
};

// False once the request has run longer than its base time plus the time the
// bytes that have moved need at the deadline's rate. Only bytes that moved
// count, never a length the server announces: a server that announces
// megabytes and then trickles them would otherwise hold the call for hours.
bool withinDeadline(Transfer& t, std::chrono::steady_clock::time_point now, curl_off_t moved)
{
    t.movedMost = std::max<qint64>(t.movedMost, moved);
    if (t.deadlineBase.count() <= 0 || t.deadlineRate <= 0)
        return true;
    // In whole milliseconds, without overflow for any size libcurl can report.
    const double needMs = double(t.movedBefore + t.movedMost) * 1000.0 / double(t.deadlineRate);
    t.allowed = t.deadlineBase + std::chrono::milliseconds(qint64(std::min(needMs, 1e15)));
    return now - t.started <= t.allowed;
}

// False when fewer than the minimum bytes moved within the last whole window.
// The measure runs from the latest sample at or before the window's start,
// so it may span a little more than the window, never less.
bool keepsMinimumRate(Transfer& t, std::chrono::steady_clock::time_point now, curl_off_t moved)
{
    if (t.rateWindow.count() <= 0 || t.rateMinBytes <= 0)
        return true;
    const auto step = std::max(t.rateWindow / 32, std::chrono::milliseconds(1));
    if (t.samples.empty() || now - t.samples.back().first >= step)
        t.samples.emplace_back(now, moved);
    const auto windowStart = now - t.rateWindow;
    while (t.samples.size() > 1 && t.samples[1].first <= windowStart)
        t.samples.pop_front();
    if (t.samples.front().first > windowStart)
        return true;  // not a whole window yet
    return moved - t.samples.front().second >= t.rateMinBytes;
}

bool isRedirectStatus(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl knows a redirect's target only once the transfer is done, so while
// the body comes the status alone tells.
bool answerIsRedirect(CURL* c)
{
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return isRedirectStatus(status);
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A redirect's body counts too, though nobody reads it: otherwise a
    // redirect that never ends its body would hold the call without a bound.
    t->received += qint64(n);
    if (t->received > t->maxBytes) {
        t->tooLarge = true;
        t->tooLargeInRedirect = t->skipRedirectBody && answerIsRedirect(t->curl);
        return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    }
    if (t->skipRedirectBody && answerIsRedirect(t->curl))
        return n;
    if (t->sink && *t->sink) {
        if (!(*t->sink)(data, n))
            return 0;
    } else {
        t->body->append(data, qsizetype(n));
    }
    return n;
}

// The sockets are tracked so that progress can be measured where it happens:
// the system takes a whole upload of a few megabytes into its send buffer at
// once, and only the acknowledgements show the line still moving after that.
curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    auto* t = static_cast<Transfer*>(user);
    const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD)
        t->sockets.push_back(s);
    return s;
}

int onCloseSocket(void* user, curl_socket_t s)
{
    auto* t = static_cast<Transfer*>(user);
    std::erase(t->sockets, s);
    return ::close(s);
}

// Bytes handed to the system but not yet acknowledged by the other end.
curl_off_t unacknowledged(const Transfer& t)
{
    curl_off_t n = 0;
    for (const curl_socket_t s : t.sockets) {
        int queued = 0;
        if (::ioctl(s, SIOCOUTQ, &queued) == 0 && queued > 0)
            n += queued;
    }
    return n;
}

// libcurl calls this while the transfer moves and about once a second while it
// waits, which bounds how late a stall is noticed.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    const curl_off_t moved = dlnow + ulnow - unacknowledged(*t);
    if (!withinDeadline(*t, now, moved)) {
        t->pastDeadline = true;
        return 1;  // CURLE_ABORTED_BY_CALLBACK
    }
    if (!keepsMinimumRate(*t, now, moved)) {
        t->tooSlow = true;
        return 1;  // CURLE_ABORTED_BY_CALLBACK
    }
    if (moved != t->moved) {
        t->moved = moved;
        t->lastMove = now;
        return 0;
    }
    if (t->stallMs > 0 && now - t->lastMove >= std::chrono::milliseconds(t->stallMs)) {
        t->stalled = true;
        return 1;  // CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

// Hosts below "localhost" are loopback by definition; pin them to 127.0.0.1 so
// that no resolver or hosts file is needed and the IPv4-only stand-in is found.
void pinLoopback(CURL* c, const QString& url, SList& resolve)
{
    const QUrl u(url);
    const QString host = u.host().toLower();
    if (host != QLatin1String("localhost") && !host.endsWith(QLatin1String(".localhost")))
        return;
    const int port = u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
    append(resolve, (host + QLatin1Char(':') + QString::number(port) + QStringLiteral(":127.0.0.1")).toUtf8());
    curl_easy_setopt(c, CURLOPT_RESOLVE, resolve.get());
}

// The system's proxy settings stay in force, but loopback never goes through a proxy.
QByteArray noProxyList()
{
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty())
        list = qgetenv("NO_PROXY");
    if (!list.isEmpty())
        list += ',';
    return list + "localhost,.localhost,127.0.0.1,::1";
}

}  // namespace

void setTimeouts(const Timeouts& t)
{
    g_connectMs = t.connectMs;
    g_stallMs = t.stallMs;
    g_rateWindowMs = t.rateWindowMs;
    g_rateMinBytes = t.rateMinBytes;
    g_deadlineBaseMs = t.deadlineBaseMs;
    g_deadlineBytesPerSecond = t.deadlineBytesPerSecond;
}

void setTimeoutRule(TimeoutRule rule)
{
    auto kept = rule ? std::make_shared<const TimeoutRule>(std::move(rule)) : nullptr;
    std::lock_guard lock(g_ruleMutex);
    g_rule = std::move(kept);
}

Timeouts timeouts()
{
    return {g_connectMs.load(),    g_stallMs.load(),        g_rateWindowMs.load(),
            g_rateMinBytes.load(), g_deadlineBaseMs.load(), g_deadlineBytesPerSecond.load()};
}

Failure classify(int code)
{
    switch (static_cast<CURLcode>(code)) {
    case CURLE_OK:
        return Failure::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_TOO_MANY_REDIRECTS:
        return Failure::NotOpened;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2_STREAM:
        return Failure::Incomplete;
    case CURLE_WRITE_ERROR:
        return Failure::Aborted;
    case CURLE_FILESIZE_EXCEEDED:
        return Failure::TooLarge;
    default:
        return Failure::Other;
    }
}

QString failureSentence(Failure failure)
{
    switch (failure) {
    case Failure::None: return {};
    case Failure::NotOpened: return QStringLiteral("无法连接到服务器。");
    case Failure::TimedOut: return QStringLiteral("服务器没有及时回答。");
    case Failure::Incomplete: return QStringLiteral("与服务器的连接中断，数据没有收全。");
    case Failure::Aborted: return QStringLiteral("收到的数据无法保存。");
    case Failure::TooLarge: return QStringLiteral("服务器送来的数据超过了允许的大小。");
    case Failure::Other: break;
    }
    return QStringLiteral("网络传输出错。");
}

QString withDetail(const QString& sentence, const QString& detail)
{
    return detail.isEmpty() ? sentence : sentence + QStringLiteral("（") + detail + QStringLiteral("）");
}

bool isHostOf(const QUrl& url, const QString& domain)
{
    if (!url.isValid() || !domain.startsWith(QLatin1Char('.')))
        return false;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    QString authority = url.host().toLower();
    if (port != defaultPort)
        authority += QLatin1Char(':') + QString::number(port);
    QString wanted = domain.toLower();
    const QString defaultSuffix = QLatin1Char(':') + QString::number(defaultPort);
    if (wanted.endsWith(defaultSuffix))
        wanted.chop(defaultSuffix.size());
    if (!authority.endsWith(wanted) || authority.size() == wanted.size())
        return false;
    for (const QChar c : QStringView(authority).first(authority.size() - wanted.size())) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'))
            return false;
    }
    return true;
}

namespace {

// One request to one address, without following any redirect.
Response performOnce(const Request& request, const QString& url, const QByteArray& method, const BodySink& sink,
                     std::chrono::steady_clock::time_point started, qint64& movedBefore, qint64& received,
                     QString& redirectUrl)
{
    Response r;
    // Declared before the handle: its clean-up closes the sockets through the transfer.
    Transfer transfer;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        r.failure = Failure::Other;
        r.errorText = QStringLiteral("the HTTP library could not be initialised");
        return r;
    }
    CURL* c = easy.get();
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray noProxy = noProxyList();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    transfer.curl = c;
    transfer.sink = &sink;
    transfer.body = &r.body;
    transfer.skipRedirectBody = !request.redirectDomain.isEmpty();
    transfer.maxBytes = request.maxBodyBytes > 0 ? std::min(request.maxBodyBytes, kMostBodyBytes) : kMostBodyBytes;
    transfer.received = received;
    const Timeouts limits = timeoutsOf(request);
    transfer.stallMs = limits.stallMs;
    transfer.lastMove = std::chrono::steady_clock::now();
    transfer.rateWindow = std::chrono::milliseconds(limits.rateWindowMs);
    transfer.rateMinBytes = limits.rateMinBytes;
    transfer.samples.emplace_back(transfer.lastMove, 0);
    transfer.started = started;
    transfer.deadlineBase = std::chrono::milliseconds(limits.deadlineBaseMs);
    transfer.deadlineRate = limits.deadlineBytesPerSecond;
    transfer.movedBefore = movedBefore;

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectMs));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &onCloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    if (request.chunkSize > 0)
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, long(request.chunkSize));
    // An announced length above what is left of the limit is refused before
    // the body comes (0 would stand for no limit).
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::max<qint64>(transfer.maxBytes - received, 1)));

    SList headers;
    for (const auto& [name, value] : request.headers)
        append(headers, name + ": " + value);
    if (request.noCache) {
        append(headers, "Cache-Control: no-cache");
        append(headers, "Pragma: no-cache");
    }
    if (method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        append(headers, "Expect:");  // no 100-continue round trip
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    SList resolve;
    pinLoopback(c, url, resolve);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.failure = classify(code);
    if (transfer.tooLarge) {
        r.failure = Failure::TooLarge;
        r.inRedirect = transfer.tooLargeInRedirect;
        r.errorText = (r.inRedirect ? QStringLiteral("the body of a redirect passes the answer's bound of %1 bytes")
                                    : QStringLiteral("the answer is longer than %1 bytes"))
                          .arg(transfer.maxBytes);
    } else if (transfer.stalled) {
        r.failure = Failure::TimedOut;
        r.errorText = QStringLiteral("no data moved for %1 ms").arg(transfer.stallMs);
    } else if (transfer.pastDeadline) {
        r.failure = Failure::TimedOut;
        r.errorText = QStringLiteral("the request was not done within its deadline of %1 ms")
                          .arg(qint64(transfer.allowed.count()));
    } else if (transfer.tooSlow) {
        r.failure = Failure::TimedOut;
        r.errorText = QStringLiteral("fewer than %1 bytes moved in %2 ms")
                          .arg(qint64(transfer.rateMinBytes))
                          .arg(transfer.rateWindow.count());
    } else if (code != CURLE_OK) {
        r.errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    }
    movedBefore += transfer.movedMost;
    received = transfer.received;
    char* location = nullptr;
    if (r.complete() && isRedirectStatus(r.status) && curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location)
        redirectUrl = QString::fromUtf8(location);
    return r;
}

}  // namespace

Response perform(const Request& request, const BodySink& sink)
{
    globalInit();
    constexpr int kMaxRedirects = 5;
    QString url = request.url;
    QByteArray method = request.method;
    const auto started = std::chrono::steady_clock::now();
    qint64 moved = 0;     // by all hops, for the one deadline of the whole request
    qint64 received = 0;  // by all hops, for the one bound on the answer
    for (int hop = 0;; ++hop) {
        QString next;
        Response r = performOnce(request, url, method, sink, started, moved, received, next);
        if (next.isEmpty())
            return r;
        if (request.redirectDomain.isEmpty()) {
            r.errorText = QStringLiteral("a redirect to %1 is not followed").arg(next);
            return r;
        }
        if (!isHostOf(QUrl(next), request.redirectDomain)) {
            r.errorText = QStringLiteral("a redirect to %1 leaves the service's hosts").arg(next);
            return r;
        }
        if (hop == kMaxRedirects) {
            r.failure = Failure::NotOpened;
            r.errorText = QStringLiteral("too many redirects");
            return r;
        }
        // As browsers do: only 307 and 308 repeat a POST.
        if (r.status != 307 && r.status != 308)
            method = "GET";
        url = next;
    }
}

Response get(const QString& url)
{
    Request q;
    q.url = url;
    return perform(q);
}

Response post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    Request q;
    q.url = url;
    q.method = "POST";
    q.body = body;
    q.headers = headers;
    return perform(q);
}

QString uploadTooLarge(qint64 bytes)
{
    // Megabytes to a tenth, rounded up for the file and down for the bound:
    // a file over the bound never reads as equal to it.
    const auto megabytes = [](qint64 n, bool up) {
        const qint64 tenths = up ? (n * 10 + (1 << 20) - 1) >> 20 : (n * 10) >> 20;
        return QString::number(double(tenths) / 10, 'f', 1) + QStringLiteral(" MB");
    };
    return QStringLiteral("文件的大小是 %1，超出了一次能上传的最大大小（%2）。")
        .arg(megabytes(bytes, true), megabytes(kMostUploadFileBytes, false));
}

}  // namespace Http
