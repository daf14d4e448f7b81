#pragma once
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace localservice {

// Ends the connections whose answer is not taken in time. The library's own
// write time-out only asks for a byte now and then, so a client that reads a
// little every few seconds would hold its worker, and the answer, for as long
// as it liked. At its deadline a connection is reset (its unsent bytes go, in
// the service and in the system alike) and shut down, which fails the
// worker's write at once, wherever the library writes from.
class AnswerDeadlines {
public:
    AnswerDeadlines() : m_thread([this] { run(); }) {}
    ~AnswerDeadlines()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    AnswerDeadlines(const AnswerDeadlines&) = delete;
    AnswerDeadlines& operator=(const AnswerDeadlines&) = delete;

    // Watches the socket until release(id), which must come before the socket
    // is closed. The socket's inode is kept too, so that a descriptor number
    // that came to another connection is never shut down.
    uint64_t watch(int sock, std::chrono::steady_clock::time_point deadline)
    {
        struct stat st {};
        if (::fstat(sock, &st) != 0)
            return 0;
        std::lock_guard lock(m_mutex);
        const uint64_t id = ++m_last;
        m_watched[id] = {sock, st.st_ino, deadline};
        m_wake.notify_all();
        return id;
    }
    void release(uint64_t id)
    {
        std::lock_guard lock(m_mutex);
        m_watched.erase(id);
    }

private:
    struct Watched {
        int sock = -1;
        ino_t inode = 0;
        std::chrono::steady_clock::time_point deadline;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            auto next = std::chrono::steady_clock::time_point::max();
            const auto now = std::chrono::steady_clock::now();
            for (auto it = m_watched.begin(); it != m_watched.end();) {
                if (it->second.deadline > now) {
                    next = std::min(next, it->second.deadline);
                    ++it;
                    continue;
                }
                // Under the lock, so that the worker cannot release and
                // close it meanwhile.
                struct stat st {};
                if (::fstat(it->second.sock, &st) == 0 && st.st_ino == it->second.inode) {
                    const linger reset{1, 0};
                    ::setsockopt(it->second.sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    ::shutdown(it->second.sock, SHUT_RDWR);
                }
                it = m_watched.erase(it);
            }
            if (next == std::chrono::steady_clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<uint64_t, Watched> m_watched;
    uint64_t m_last = 0;
    bool m_stopping = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

}  // namespace localservice
