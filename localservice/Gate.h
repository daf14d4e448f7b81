#pragma once
// The gate in front of the stand-in's workers: accepts connections and holds
// each, without a worker, until its request has come whole (or comes faster
// than it can hold, or has more unread than it holds), then gives it to the
// workers of one lane. It keeps the connections open at once, wherever they
// are, to a bound; at the bound the connection that has stalled longest (no
// bytes in either direction for longest) gives way, wherever it is, and never
// one that has moved bytes within the grace of its kind.
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "localservice/AnswerSender.h"
#include "localservice/BodyFraming.h"

namespace localservice {

// The workers a connection is given to: ordinary ones for requests that came
// whole, bulk ones for bodies larger than the gate holds and still coming
// slowly, stream ones for bodies coming faster than the gate can hold them.
enum class Lane { Ordinary, Bulk, Stream };

// Connections served at once by ordinary workers; past this they wait.
inline constexpr size_t kMostOrdinaryWorkers = 64;
// Beside them, connections whose body is larger than the gate holds and still
// coming: a pool of their own, so that however many of them there are,
// requests that came whole keep being answered. Past this, they wait in the
// gate.
inline constexpr size_t kMostBulkWorkers = 32;
// Beside both, connections whose request comes faster than the gate can hold
// it (the client waits on the full receive buffer): served at once, whatever
// their size, however many slow bodies wait for a bulk worker.
inline constexpr size_t kMostStreamWorkers = 32;
// The most of a request still coming that the gate lets wait unread before a
// bulk worker reads it: a whole ordinary call fits. It stays in the socket's
// receive buffer, never so much that the client must stop sending.
inline constexpr qsizetype kMostHeldBytes = 32 * 1024;
// A header longer than this is answered 431 by the gate.
inline constexpr qsizetype kMostHeaderBytes = 16 * 1024;

class Gate {
public:
    using Clock = std::chrono::steady_clock;
    // A connection whose request has begun to come, and whose last bytes
    // came within this long, never gives way at the bound: a client sends the
    // parts of a request one right after the other.
    static constexpr std::chrono::milliseconds kGrace{50};
    // One that has sent nothing since its handshake is let be silent this
    // long (or the header deadline, when that is shorter): a program on a
    // busy desktop may be a while between connecting and sending. An
    // answer's grace is the sender's (AnswerSender::kStalledFor).
    static constexpr std::chrono::milliseconds kSilentGrace{1000};

    struct Settings {
        size_t mostOpen = 512;  // connections open at once, wherever they are
        // The header's deadline, from its first byte.
        std::function<std::chrono::milliseconds()> headerDeadline;
        // The body's deadline for the bytes that have come, from the end of its header.
        std::function<std::chrono::milliseconds(qint64 arrived)> bodyDeadline;
    };
    // Given, on the gate's thread, every connection the gate lets through
    // (blocking again, no longer watched by the gate), with its lane and how
    // long its body's deadline has run (not counting the time it waited for
    // a worker). It must call began() and ended() from the worker.
    using Serve = std::function<void(int sock, Lane lane, Clock::duration bodyRan)>;

    // `listen` is a non-blocking listening socket, which stays the caller's;
    // `sender` holds the answers being sent, which give way at the bound too.
    Gate(int listen, Settings settings, AnswerSender* sender, Serve serve);
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Runs on the calling thread until stop(); false when it could not begin.
    bool run();
    void stop();  // from any thread

    // From the workers: one of `lane` began its connection; one ended it,
    // the connection closed unless the sender took it (`handedOff`).
    void began(Lane lane);
    void ended(Lane lane, bool handedOff);
    // A connection the gate accepted has been closed elsewhere (the sender).
    void connectionClosed();
    size_t open() const { return m_open; }
    size_t mostOpen() const { return m_settings.mostOpen; }

private:
    // The order in which connections held here give way at the bound: those
    // still sending their request before those waiting for a stream worker,
    // whose clients wait on the service; in each, the one whose last bytes
    // came first by the system's clock (the one stalled longest), among those
    // past their grace.
    enum Tier { Stalled, WaitsToStream };
    struct Rank {
        Tier tier;
        Clock::time_point since;  // its last progress
        uint64_t tick;            // ties broken in the order the gate saw them
        auto operator<=>(const Rank&) const = default;
    };
    struct Waiting {
        uint64_t order = 0;  // when it was accepted, in accept order
        Clock::time_point deadline;
        qsizetype hold = kMostHeldBytes;  // the most bytes peeked at
        qint64 streamAt = 2 * kMostHeldBytes;  // unread bytes that show a full receive buffer
        qint64 seen = 0;  // unread bytes at the last look
        bool headerDone = false;
        Clock::time_point headerDoneAt;
        qsizetype headerBytes = 0;
        BodyFraming framing;
        bool expectsContinue = false;
        std::optional<Lane> queued;  // waits for a worker of that lane, with no deadline
        Clock::time_point queuedAt;
        // When bytes last came, or its handshake: by the system's clock at its
        // accept (it may have waited in the backlog), then when the gate saw more.
        Clock::time_point progressAt;
        std::optional<Rank> rank;  // its key in m_evictable; none for a whole request
    };
    using Queue = std::deque<std::pair<int, uint64_t>>;

    void wake();
    // How long `w` may move nothing before it has stalled.
    Clock::duration graceOf(const Waiting& w) const;
    void rank(int sock, Waiting& w, Tier tier);
    void drop(int sock);
    void end(int sock);
    void refuse(int sock, std::string_view status, std::string_view text, std::string_view allow = {});
    void handOver(int sock, Lane lane);
    void queue(int sock, Waiting& w, Lane lane);
    void examine(int fd, bool ended);
    // Closes the connection that has stalled longest to make room; false
    // when none has stalled past its grace, with when one may have.
    bool makeRoom(std::optional<Clock::time_point>& next);
    void rest(Clock::time_point until, bool forRoom);
    void acceptAll();
    void accepted(int sock);
    bool stillQueued(const std::pair<int, uint64_t>& entry, Lane lane) const;
    void serveQueue(Queue& q, Lane lane, std::atomic<size_t>& busy, size_t most);
    void closeLate();

    const int m_listen;
    const Settings m_settings;
    AnswerSender* const m_sender;
    const Serve m_serve;
    int m_poll = -1;
    int m_wake = -1;  // an eventfd that ends the gate's wait
    std::atomic<bool> m_stopping{false};
    std::atomic<size_t> m_open{0};
    std::atomic<size_t> m_ordinaryWaiting{0};  // whole requests handed over, not yet begun
    std::atomic<size_t> m_bulkBusy{0};
    std::atomic<size_t> m_streamBusy{0};

    // The gate's own, on its thread.
    std::map<int, Waiting> m_waiting;
    std::map<Rank, int> m_evictable;
    Queue m_ordinaryQueue, m_bulkQueue, m_streamQueue;
    uint64_t m_ticks = 0;
    uint64_t m_closedHere = 0;
    // Set while the listener rests: after the system refused an accept, or at
    // the bound (`m_restsForRoom`) with none stalled past its grace.
    std::optional<Clock::time_point> m_listenerRestsUntil;
    bool m_restsForRoom = false;
    std::vector<char> m_peek;
};

}  // namespace localservice
