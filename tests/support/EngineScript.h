#pragma once
// Runs a script in a view's page with the real browser engine and waits for
// its result. Only for test programs that link the engine layer.
#include <QEventLoop>
#include <QTest>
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

// Waits until the page has been drawn anew since this call: two animation
// frames, the second of which begins only once the first was drawn. A page
// that replaces the one there (a load still on its way) is waited for in the
// same way. False when the page does not get there within `ms`.
inline bool FramePainted(EngineWebView& view, int ms)
{
    const QString arm = QStringLiteral("window.velmoraPainted = false; requestAnimationFrame(() => "
                                       "requestAnimationFrame(() => { window.velmoraPainted = true; }));");
    runScript(view, arm + QStringLiteral(" 0"));
    return QTest::qWaitFor(
        [&] {
            return runScript(view, QStringLiteral("(function () { if (window.velmoraPainted === undefined) { ") + arm +
                                       QStringLiteral(" } return window.velmoraPainted === true; })()"))
                .toBool();
        },
        ms);
}
