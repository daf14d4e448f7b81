#pragma once
// Plain HTTP requests over libcurl: the one road by which the program fetches
// files and talks to the service. Every request is synchronous, bounded by a
// connect and a total time-out, follows redirects, speaks only http and https,
// and reaches any "*.localhost" host on loopback without a hosts file.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace Http {

// Process-wide time-outs in milliseconds. Tests shorten them.
struct Timeouts {
    int connectMs = 15000;
    int totalMs = 60000;
};
void setTimeouts(const Timeouts& t);
Timeouts timeouts();

// What went wrong with a request, from the caller's point of view.
enum class Failure {
    None,         // a complete answer arrived (whatever its status)
    NotOpened,    // no connection: bad address, unknown host, refused
    TimedOut,     // the connect or the total time-out ran out
    Incomplete,   // the connection broke before the whole body arrived
    Aborted,      // the body sink refused a chunk (the local file could not be written)
    Other,        // anything else libcurl reports
};

// The failure class of a libcurl result code (CURLcode as int).
Failure classify(int curlCode);

struct Request {
    QString url;
    QByteArray method = "GET";  // "GET" or "POST"
    QByteArray body;            // sent with POST
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray userAgent = "Velmora/2.0";
    bool noCache = false;   // ask every cache on the way to fetch anew from the server
    int chunkSize = 0;      // largest piece handed to the sink at once; 0 = libcurl's default
};

struct Response {
    Failure failure = Failure::None;
    long status = 0;     // HTTP status of the last answer, 0 when none came
    QByteArray body;     // the body, unless a sink took it
    QString errorText;   // libcurl's reason, empty on success
    bool complete() const { return failure == Failure::None; }
    // A complete answer with a 2xx status.
    bool succeeded() const { return complete() && status >= 200 && status < 300; }
};

// Receives the body piece by piece; returning false aborts the transfer.
using BodySink = std::function<bool(const char* data, size_t size)>;

// Runs the request. With a sink the body goes there and Response::body stays empty.
Response perform(const Request& request, const BodySink& sink = {});

// Shorthands.
Response get(const QString& url);
Response post(const QString& url, const QByteArray& body,
              const QList<QPair<QByteArray, QByteArray>>& headers);

}  // namespace Http
