#pragma once
// Sends the rest of answers on connections it has been given, from one thread
// that waits on all of them at once, so that a client that reads its answer
// slowly, or not at all, holds no worker: the workers go on to the next
// request as soon as an answer is made. Each answer must be taken by its
// deadline; a connection that has not taken it by then is reset. When the
// service wants room for a new connection, the answer whose client has taken
// nothing for longest (and nothing for kStalledFor at least) may be reset.
#include <QByteArray>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace localservice {

// What is left of an answer: bytes in memory (held once, shared with whoever
// else holds them), or a stored file read a piece at a time from `offset`.
struct AnswerRest {
    QByteArray head;  // sent first, whole: the status line and the header fields
    QByteArray bytes;
    std::shared_ptr<QFile> file;
    qint64 offset = 0;
    qint64 end = 0;  // the offset the answer ends at
};

class AnswerSender {
public:
    using Clock = std::chrono::steady_clock;
    // `closed` is called, from the sender's thread, for every connection it
    // has closed.
    explicit AnswerSender(std::function<void()> closed);
    ~AnswerSender();
    AnswerSender(const AnswerSender&) = delete;
    AnswerSender& operator=(const AnswerSender&) = delete;

    // Takes `sock` (it is made non-blocking) and sends `rest` on it, then
    // closes it; at `deadline` it is reset however much has gone. False, with
    // the socket left as it was, when the sender has stopped.
    bool take(int sock, AnswerRest rest, Clock::time_point deadline);
    struct Yield {
        bool reset = false;  // an answer was reset (and `closed` called for it)
        // When none was: when the one stalled longest will have stalled for
        // kStalledFor; none when no answer is held up by its client.
        std::optional<Clock::time_point> next;
    };
    // Asks for room, from another thread, waiting for the answer: the answer
    // whose client has taken nothing for longest is reset if it last took
    // something before `before` and kStalledFor ago at least. What a client
    // has taken is what the system has had acknowledged, so a client that
    // reads a little now and then is never taken for one that does not.
    Yield giveWay(Clock::time_point before);
    // No answer held here has had its client take anything since before
    // this (as of the sender's last turn; answers given it since are newer):
    // one that stalled earlier goes without asking.
    Clock::time_point stalledNoEarlierThan() const
    {
        return Clock::time_point(Clock::duration(m_stalledNoEarlierThan.load()));
    }
    // Closes every connection it holds, then stops.
    void stop();

    // An answer whose client has taken nothing for this long is stalled. A
    // program reading its answer on a busy desktop may pause a good part of
    // a second between two reads (its thread waits for a turn); one that
    // takes something within this long is reading.
    static constexpr std::chrono::milliseconds kStalledFor{1000};

private:
    struct Sending {
        AnswerRest rest;
        Clock::time_point deadline;
        QByteArray piece;  // of a file, read and not yet sent
        qint64 pieceSent = 0;
        Clock::time_point progressAt;  // when its client last took something
        bool blocked = false;          // the socket took no more at the last try
        // The most its client's system could take, when last looked at,
        // without its client reading any more.
        uint64_t takenUnread = 0;
    };
    void run();
    // Sends what the socket takes now; true when the answer has gone whole
    // or cannot go on.
    bool sendSome(int sock, Sending& s);
    void end(int sock, bool reset);
    // Whether the client of a blocked answer has taken more since it was
    // last looked at (then it has moved now).
    bool tookMore(int sock, Sending& s, Clock::time_point now);
    // Answers a request for room on the sender's thread.
    Yield yieldStalled(Clock::time_point before);
    void wake();

    std::function<void()> m_closed;
    int m_poll = -1;
    int m_wake = -1;
    std::mutex m_mutex;  // guards m_incoming, m_stopped and the requests for room
    std::condition_variable m_answered;
    std::map<int, Sending> m_incoming;
    bool m_stopped = false;
    uint64_t m_asked = 0;     // requests for room made
    uint64_t m_answeredTo = 0;  // requests for room answered
    Clock::time_point m_askedBefore;
    Yield m_yield;
    std::atomic<Clock::rep> m_stalledNoEarlierThan{Clock::time_point::max().time_since_epoch().count()};
    std::map<int, Sending> m_sending;  // the thread's own
    std::thread m_thread;
};

}  // namespace localservice
