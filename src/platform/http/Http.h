#pragma once
// Plain HTTP requests over libcurl: the one road by which the program fetches
// files and talks to the service. Every request is synchronous, speaks only
// http and https, and reaches any "*.localhost" host on loopback without a
// hosts file. A connection that cannot be made in time, that moves no byte
// in either direction for the stall time, that moves fewer than the minimum
// bytes in any whole rate window, or that is not done by its deadline, ends
// the request as a time-out.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Http {

// Process-wide time-outs in milliseconds. Tests shorten them.
struct Timeouts {
    int connectMs = 15000;  // to open the connection
    int stallMs = 60000;    // without any byte sent or received; 0: no limit
    // A trickle that never stalls still ends: fewer than rateMinBytes moved
    // within the last rateWindowMs. Either 0: no minimum rate.
    int rateWindowMs = 60000;
    int rateMinBytes = 1024;
    // A trickle just above the minimum rate still ends: the whole request,
    // redirects included, must be done within deadlineBaseMs plus the time
    // the bytes that have moved so far (sent and acknowledged, and received)
    // need at deadlineBytesPerSecond. A length the server announces does not
    // count, so a slow server cannot buy itself time by announcing a large
    // answer; a line at that rate or faster always finishes. Either 0: no
    // deadline.
    //
    // Every request has a largest answer (Request::maxBodyBytes, never more
    // than kMostBodyBytes), which is what gives the deadline its end: a
    // server that streams for ever at the deadline's rate or faster is cut
    // off at the bound. With these values the longest a request can take is
    //   60 s + (6 x the body sent + the largest answer) / 2 KiB a second
    // (the body goes again on each of at most five redirects that keep it),
    // and about a second more, the time between two looks at the clock: a
    // SOAP call of a few kilobytes (8 MiB answer) 1 h 9 min, a download of
    // the largest file the service holds (48 MiB) 6 h 50 min, any request at
    // all without a body 9 h 7 min. A thumbnail the album window downloads is
    // held to the length the album listing gives it, 64 KiB when it gives
    // none: 1 min 32 s at most. One listed longer is held to that length as
    // long as the page's thumbnails together stay within 960 KiB (a single
    // thumbnail at most that: 9 min); a page of 15 thumbnails thus takes
    // 31 min at most.
    int deadlineBaseMs = 60000;
    int deadlineBytesPerSecond = 2048;
};

// The longest answer body any request accepts, and what a request that names
// none is held to: the largest the program asks for is a download of a file
// of the service (48 MiB).
inline constexpr qint64 kMostBodyBytes = qint64(64) << 20;
// The largest file one upload sends: what fits in one request to the service
// (held to kMostBodyBytes too) once written in base64, with room for the rest
// of the call.
inline constexpr qint64 kMostUploadFileBytes = (kMostBodyBytes - (qint64(64) << 10)) / 4 * 3;
// Why a file of `bytes` is not sent, for the member: "文件的大小是 48.0 MB，
// 超出了一次能上传的最大大小（47.9 MB）。"
QString uploadTooLarge(qint64 bytes);
// A request the program gave up on (a time-out, a connection that broke
// after the body went) may still be carried out: the server works on what
// reached it whether or not anyone waits for the answer, and a busy one may
// get to it late. For this long after giving up the program counts on that
// and keeps back anything that such a late landing would undo; after it the
// request is taken as never carried out. Ten times the longest the program
// itself waits for a silent server (Timeouts::stallMs).
inline constexpr qint64 kLateLandingMs = qint64(10) * 60 * 1000;
void setTimeouts(const Timeouts& t);
Timeouts timeouts();

// What went wrong with a request, from the caller's point of view.
enum class Failure {
    None,         // a complete answer arrived (whatever its status)
    NotOpened,    // no connection: bad address, unknown host, refused
    TimedOut,     // the connection could not be made in time, stalled, crawled or ran past its deadline
    Incomplete,   // the connection broke before the whole body arrived
    Aborted,      // the body sink refused a chunk (the local file could not be written)
    TooLarge,     // the body is longer than the request allows
    Other,        // anything else libcurl reports
};

// The failure class of a libcurl result code (CURLcode as int).
Failure classify(int curlCode);

// What a member reads about a failed request: a sentence in Chinese for the
// failure class. Response::errorText stays the library's words, for logs and
// tests; where a failure may reach a message box, it goes after the sentence
// (withDetail), never in front of it.
QString failureSentence(Failure failure);
// The sentence, then the technical detail in brackets (left out when empty).
QString withDetail(const QString& sentence, const QString& detail);

// True when the address names a host of the domain: one host label (letters,
// digits, "-") followed by the domain, which begins with "." and may carry a
// port (".velmora.localhost:8710"). A port is compared as written, with the
// scheme's default port standing for none.
bool isHostOf(const QUrl& url, const QString& domain);

struct Request {
    QString url;
    QByteArray method = "GET";  // "GET" or "POST"
    QByteArray body;            // sent with POST
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray userAgent = "Velmora/2.0";
    bool noCache = false;   // ask every cache on the way to fetch anew from the server
    int chunkSize = 0;      // largest piece handed to the sink at once; 0 = libcurl's default
    // Redirects are followed only to hosts of this domain (see isHostOf), at
    // most five; empty: none is followed and the redirect itself is the answer.
    QString redirectDomain;
    // Longest body accepted, counted over the whole request (the bodies of
    // redirects too); a longer one ends the transfer with TooLarge. Never
    // more than kMostBodyBytes; 0 or less stands for it.
    qint64 maxBodyBytes = kMostBodyBytes;
};

struct Response {
    Failure failure = Failure::None;
    long status = 0;     // HTTP status of the last answer, 0 when none came
    QByteArray body;     // the body, unless a sink took it
    QString errorText;   // why the request failed or a redirect was not followed; empty on success
    // The failure came in the body of a redirect that was to be followed,
    // not in the answer asked for (a TooLarge redirect body is no large file).
    bool inRedirect = false;
    bool complete() const { return failure == Failure::None; }
    // A complete answer with a 2xx status.
    bool succeeded() const { return complete() && status >= 200 && status < 300; }
};

// Receives the body piece by piece; returning false aborts the transfer.
using BodySink = std::function<bool(const char* data, size_t size)>;

// Tests that hold one request on purpose give it alone short time-outs: the
// rule gives the time-outs of each request it names, and the others keep the
// process-wide ones. An empty rule names none.
using TimeoutRule = std::function<std::optional<Timeouts>(const Request& request)>;
void setTimeoutRule(TimeoutRule rule);

// Runs the request. With a sink the body goes there and Response::body stays empty.
Response perform(const Request& request, const BodySink& sink = {});

// Shorthands (no redirects, an answer of at most kMostBodyBytes).
Response get(const QString& url);
Response post(const QString& url, const QByteArray& body,
              const QList<QPair<QByteArray, QByteArray>>& headers);

}  // namespace Http
