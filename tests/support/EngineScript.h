#pragma once
// Runs a script in a view's page with the real browser engine and waits for
// its result. Only for test programs that link the engine layer.
#include <algorithm>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QWidget>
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

// Whether `v` is a shown view whose engine has been made (a view made only
// when scrolled into sight stays unmade).
inline bool ShownEngine(const EngineWebView* v) { return v->isVisible() && v->hasEngineView(); }

// Waits until every shown engine view in `w`'s window has drawn a frame since
// this call; false when one does not within `ms`.
inline bool ViewsPainted(QWidget* w, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (EngineWebView* v : w->window()->findChildren<EngineWebView*>()) {
        if (ShownEngine(v) && !FramePainted(*v, int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return true;
}

// Waits until `ready` holds, looking again each time the shown engine views in
// `w`'s window have drawn anew (grabbing back to back keeps them from
// drawing). False when it does not hold within `ms`.
template <class F>
bool HoldsOncePainted(QWidget* w, F ready, int ms)
{
    const QDeadlineTimer deadline(ms);
    const auto views = w->window()->findChildren<EngineWebView*>();
    const bool anyShown = std::any_of(views.begin(), views.end(), ShownEngine);
    if (!anyShown)
        return QTest::qWaitFor(ready, ms);
    while (!ready()) {
        if (deadline.hasExpired() || !ViewsPainted(w, int(qMax<qint64>(1, deadline.remainingTime()))))
            return ready();
    }
    return true;
}
