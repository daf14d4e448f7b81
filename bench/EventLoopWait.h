#pragma once
// What the benchmarks on a real display share: whether there is one,
// running the event loop until something has happened, and the program's
// application set up around a session of the benchmark's own.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

#include "BenchMain.h"
#include "platform/core/Memory.h"
#include "platform/web/WebView.h"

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

// Runs the benchmarks with `session` made once the application stands, as
// the velmora program sets up its application; without a display they run
// with no session and report that they need one.
template <class Session>
int RunDisplayBenchmarks(int argc, char** argv, Session*& session)
{
    TuneAllocator();
    if (!haveDisplay()) {
        QCoreApplication app(argc, argv);
        return RunBenchmarks(argc, argv);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::configureEngine();
    QApplication app(argc, argv);
    return RunSessionBenchmarks(argc, argv, session);
}
