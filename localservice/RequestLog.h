#pragma once
// What the stand-in was asked, in the order the requests came: tests read it to
// see which calls and pages the client made, on which host and with which
// arguments. The server's threads write it while a test reads it.
//
// Bounded, because a service run by hand keeps it too: past kMaxEntries requests
// or kMaxBytes of kept arguments the oldest entries go.
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <utility>

#include "localservice/CallArguments.h"
#include "localservice/Faults.h"
#include "localservice/HostRoute.h"

namespace localservice {

struct LoggedRequest {
    RequestClass kind = RequestClass::Page;
    // The method called (calls), the service described (descriptions) or the
    // path asked for (pages); empty for a post that named no method it serves.
    QString subject;
    QString path;  // decoded, without the query
    HostInfo host;
    QList<QVariant> args;                      // a call's arguments in declared order: QString or QByteArray
    QList<std::pair<QString, QString>> query;  // a page's query, decoded, in the order sent
    bool spoiled = false;                      // a fault applied to it

    QString text(int i) const { return i < args.size() ? args.at(i).toString() : QString(); }
    // The first value of a query key, or an empty text.
    QString queryValue(const QString& key) const;
};

class RequestLog {
public:
    static constexpr qsizetype kMaxEntries = 4096;
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    void add(LoggedRequest request);
    // A call's entry with its arguments as the request carried them: they
    // are kept as they are, sharing the request's buffer, and made into
    // the entry's args when the log is read.
    void add(LoggedRequest request, const CallArguments& args);
    void clear();

    QList<LoggedRequest> entries() const;
    // The subjects in order: "GetDirInfo", "/vlmav2/shop.aspx", ...
    QStringList subjects() const;
    // The entries of one subject, in order.
    QList<LoggedRequest> of(const QString& subject) const;

private:
    mutable QMutex m_mutex;
    struct Entry {
        LoggedRequest request;
        CallArguments args;
        LoggedRequest read() const;
    };
    QList<Entry> m_entries;
    qsizetype m_bytes = 0;
};

// A query value's bytes, already percent-decoded, as text: UTF-8 when they are
// valid UTF-8 (the program's own calls), otherwise GB18030, which is what a
// browser sends from a page in the "gb2312" code page (the published sites and
// the builder's area pages).
QString QueryValueText(const QByteArray& bytes);

// The query of a request target ("/p.aspx?a=1&b=x%20y+z") as decoded pairs in
// their order, "+" read as a space; none when the target has no "?".
QList<std::pair<QString, QString>> QueryOfTarget(const QByteArray& target);

}  // namespace localservice
