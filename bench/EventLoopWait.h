#pragma once
// What the benchmarks on a real display share: whether there is one, and
// running the event loop until something has happened.
#include <QCoreApplication>
#include <QElapsedTimer>

inline bool haveDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

// Runs the event loop until `done` or `ms` pass; false on the time-out.
template <class Done>
bool spinUntil(Done done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
