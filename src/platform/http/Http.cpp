#include "platform/http/Http.h"

#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace Http {

namespace {

std::atomic<int> g_connectMs{Timeouts{}.connectMs};
std::atomic<int> g_totalMs{Timeouts{}.totalMs};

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
    const BodySink* sink = nullptr;
    QByteArray* body = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->sink && *t->sink) {
        if (!(*t->sink)(data, n))
            return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
    } else {
        t->body->append(data, qsizetype(n));
    }
    return n;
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
    g_totalMs = t.totalMs;
}

Timeouts timeouts() { return {g_connectMs.load(), g_totalMs.load()}; }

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
    default:
        return Failure::Other;
    }
}

Response perform(const Request& request, const BodySink& sink)
{
    globalInit();
    Response r;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        r.failure = Failure::Other;
        r.errorText = QStringLiteral("the HTTP library could not be initialised");
        return r;
    }
    CURL* c = easy.get();
    const QByteArray url = request.url.toUtf8();
    const QByteArray noProxy = noProxyList();
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Transfer transfer{&sink, &r.body};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(g_connectMs.load()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(g_totalMs.load()));
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    if (request.chunkSize > 0)
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, long(request.chunkSize));

    SList headers;
    for (const auto& [name, value] : request.headers)
        append(headers, name + ": " + value);
    if (request.noCache) {
        append(headers, "Cache-Control: no-cache");
        append(headers, "Pragma: no-cache");
    }
    if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        append(headers, "Expect:");  // no 100-continue round trip
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    SList resolve;
    pinLoopback(c, request.url, resolve);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.failure = classify(code);
    if (code != CURLE_OK)
        r.errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    return r;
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

}  // namespace Http
