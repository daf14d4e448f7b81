#pragma once
// Work begun on another thread when made and taken where it is needed, so
// that the thread that needs it does something else meanwhile. Where no
// thread can be had the work is done at once, here. Destroyed untaken, it
// waits for the work: nothing of it outlives its owner.
#include <future>
#include <optional>
#include <system_error>
#include <utility>

template <class T>
class Ahead {
public:
    template <class Work>
    explicit Ahead(Work work)
    {
        try {
            m_later = std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            m_now = work();
        }
    }
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;
    ~Ahead()
    {
        if (m_later.valid())
            m_later.wait();
    }

    // The work's result (its exception, rethrown); a value-made T when it
    // was taken before.
    T take()
    {
        if (m_later.valid())
            return m_later.get();
        return m_now ? *std::exchange(m_now, std::nullopt) : T{};
    }

private:
    std::future<T> m_later;
    std::optional<T> m_now;
};
