#pragma once
// Where the movie player takes the time from. The player asks now() on each
// tick and derives the frame from it, so frames keep the movie's rate however
// late the ticks come; tests put a clock of their own in its place.
#include <QElapsedTimer>
#include <QtGlobal>

class MovieClock {
public:
    virtual ~MovieClock() = default;
    // Milliseconds from any fixed start; never goes back.
    virtual qint64 now() const = 0;
};

// The monotonic clock of the system.
class SteadyMovieClock : public MovieClock {
public:
    SteadyMovieClock() { m_timer.start(); }
    qint64 now() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};
