#pragma once
// Runs a script in a view's page with the real browser engine and waits for
// its result. Only for test programs that link the engine layer.
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/web/EngineWebView.h"

// The script's result, or an invalid value when the page does not answer in time.
inline QVariant runScript(EngineWebView& view, const QString& script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    view.engineView()->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}
