#pragma once
// Faults the stand-in can be told to inject, so that tests see the client cope
// with a service that misbehaves. A fault applies to the requests whose
// subject matches its target (empty: every request it can apply to) and is used
// up after `times` requests (negative: until cleared). A fault with ordinals
// spoils only those requests of a run instead: the 3rd and 7th UploadFile03, say,
// each subject counted on its own from the last reset.
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>
#include <utility>

namespace httplib {
struct Response;
}

namespace localservice {

// What a request is about: a service description (subject: the service name),
// a method call (subject: the method name) or any other GET (subject: the path).
enum class RequestClass { Description, Call, Page };

struct Fault {
    enum class Kind {
        DescriptionNotFound,  // 404 for a description
        Delay,                // wait delayMs, then answer as usual
        Hold,                 // wait until let go (Faults::letGo), delayMs at most, then answer as usual
        HttpStatus,           // answer `status` with a short plain-text body
        TruncatedBody,        // announce the whole length, send half, close
        HtmlErrorPage,        // 200 with an HTML error page instead of the content
        Refusal,              // a call answers `answer` instead (such as "Error_0004")
        SoapFault,            // a call answers a SOAP fault with `answer` as its text
        LoseAnswer,           // a call is carried out, then its connection closes with no answer
        DropCall,             // a call's connection closes with no answer, nothing carried out
    };
    Fault() = default;
    Fault(Kind kind, QString target, int status = 500, int delayMs = 0, QString answer = {}, int times = -1,
          QList<int> ordinals = {})
        : kind(kind), target(std::move(target)), status(status), delayMs(delayMs), answer(std::move(answer)),
          times(times), ordinals(std::move(ordinals))
    {
    }

    Kind kind = Kind::HttpStatus;
    QString target;
    int status = 500;
    int delayMs = 0;
    QString answer;
    int times = -1;
    // When not empty: the requests it spoils, by their number (from 1) among the
    // requests of their own subject since the last reset; `times` is not used.
    QList<int> ordinals;
};

class Faults {
public:
    void add(const Fault& fault);
    // Removes every fault and starts the counts of every subject again.
    void clear();
    // Starts the counts of every subject again and keeps the faults.
    void resetCounts();
    // Counts the request among those of its subject and returns the first fault
    // that applies to it, counted as used. Called once for every request.
    std::optional<Fault> take(RequestClass cls, const QString& subject);
    // Lets every call a Hold holds, and every one it will hold, go on until
    // the faults are cleared: a test says when a held call lands rather than
    // guessing a time the machine may not keep.
    void letGo();
    bool lettingGo();

private:
    QMutex m_mutex;
    bool m_lettingGo = false;
    QList<Fault> m_faults;
    QHash<QString, int> m_counts;  // class and subject -> requests since the reset
};

// Whether the fault leaves the call's work undone (DropCall) or lets it be done
// and then takes its answer away (LoseAnswer); the client cannot tell them apart.
inline bool CarriesOut(const std::optional<Fault>& fault) { return !fault || fault->kind != Fault::Kind::DropCall; }
inline bool LosesAnswer(const std::optional<Fault>& fault)
{
    return fault && (fault->kind == Fault::Kind::LoseAnswer || fault->kind == Fault::Kind::DropCall);
}
// Makes the response one that never comes: the status line and headers of a
// 200 announcing a body, then the connection closed before a byte of it, as a
// service that failed after taking the request (or a proxy that lost it) does.
void LoseAnswer(httplib::Response& res);

}  // namespace localservice
