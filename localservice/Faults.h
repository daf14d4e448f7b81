#pragma once
// Faults the stand-in can be told to inject, so that tests see the client cope
// with a service that misbehaves. A fault applies to the requests whose
// subject matches its target (empty: every request it can apply to) and is used
// up after `times` requests (negative: until cleared).
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace localservice {

// What a request is about: a service description (subject: the service name),
// a method call (subject: the method name) or any other GET (subject: the path).
enum class RequestClass { Description, Call, Page };

struct Fault {
    enum class Kind {
        DescriptionNotFound,  // 404 for a description
        Delay,                // wait delayMs, then answer as usual
        HttpStatus,           // answer `status` with a short plain-text body
        TruncatedBody,        // announce the whole length, send half, close
        HtmlErrorPage,        // 200 with an HTML error page instead of the content
        Refusal,              // a call answers `answer` instead (such as "Error_0004")
        SoapFault,            // a call answers a SOAP fault with `answer` as its text
    };
    Kind kind = Kind::HttpStatus;
    QString target;
    int status = 500;
    int delayMs = 0;
    QString answer;
    int times = -1;
};

class Faults {
public:
    void add(const Fault& fault);
    void clear();
    // The first fault that applies to this request, counted as used.
    std::optional<Fault> take(RequestClass cls, const QString& subject);

private:
    QMutex m_mutex;
    QList<Fault> m_faults;
};

}  // namespace localservice
