#pragma once
// Waiting for a web page to load, for the benchmarks that time a preview
// against a bare engine view.
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWebEnginePage>

// Waits for the page's next loadFinished; false after 10 s.
inline bool waitLoaded(QWebEnginePage* page)
{
    QEventLoop loop;
    bool done = false;
    const auto c = QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return done;
}
