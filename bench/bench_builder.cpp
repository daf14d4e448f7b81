// The website builder's opening, on a real display (run it under
// xvfb-run -a -s "-screen 0 1280x1024x24"; without DISPLAY it skips).
//
// BM_BuilderViews: the website builder opened on the demo site of an
// in-process stand-in (the download not timed), from Forms::showModal until
// every view it shows has painted, with the engine already running; against
// one window of the same size holding bare engine views on the same pages.
// Goals: time within 1.3 times the reference, RSS within 1.2 times, no gap
// over 100 ms.
//
// BM_BuilderScreen: the builder in a window of a screen's size, opened and
// then scrolled to the canvas's end, each until the views in sight have
// painted, beside bare views made two a turn in a scrolled canvas of the same
// size; the largest event-loop gap of both phases (goal: no gap over 100 ms).
//
// Each repetition runs in a fresh worker process (bench/WebViewWorker.h), so
// every figure starts from a process without the engine; the engine's
// warm-up, made there for every worker, starts it before the measured part,
// as the login window does.
// Medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>

#include "WebViewWorker.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScrollBar.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

namespace {

// The builder's screen-sized window in two phases, each until every view in
// sight has painted: its opening, then the canvas scrolled to its end; the
// largest event-loop gap of each.
struct ScreenPhases {
    int phase = 0;  // 0 opening, 1 scrolled, 2 done
    qint64 openGap = 0, scrollGap = 0;
    double openSeconds = 0;
};

// The worker of BM_BuilderViews: the builder opened on the demo site of an
// in-process stand-in (its download not timed) until every view it shows has
// painted, or (reference) one window of bare engine views on the same pages.
// The builder's window is made tall enough for the whole canvas, so that
// every area is on the screen; the view of "b.html" lies off the canvas by
// design and is never seen, so both count the 40 views that are.
//
// Screen: the window of a screen's size (1280 x 740) instead, timed until
// the views in sight have painted, then scrolled to the canvas's end until
// the views in sight there have painted too; the gap is the largest of both
// phases. Its reference makes its bare views in a scrolled canvas at the
// builder's pace, two on each turn of the event loop.
int workerBuilder(bool reference, bool screen)
{
    DemoSite site;
    if (!site.start())
        return 2;
    localservice::Server& server = *site.server;
    if (!DownloadSite())
        return 5;

    // Warm: the engine already runs, as it does once the main window is up.
    QWidget first;
    if (!warmEngine(first))
        return 4;

    constexpr int kShown = 40;
    const QSize windowSize = screen ? QSize(1280, 740) : QSize(1280, 2950);
    int painted = 0;
    ScreenPhases phases;
    GapMeter gaps;
    QElapsedTimer clock;
    // Both taken the moment the last view has painted, while every view and
    // its renderer still stand: after that the reference's window is gone and
    // its renderers with it, and the builder is being unloaded.
    double seconds = 0, rss = 0;
    qint64 largestGap = 0;
    auto measure = [&] {
        seconds = clock.nsecsElapsed() / 1e9;
        largestGap = gaps.largest();
        rss = treeRss();
    };
    if (reference) {
        const QStringList targets = builderPageTargets();
        // Timed from the making of the window and its views, as the builder is
        // timed from Forms::showModal, which makes its own: started after the
        // views, the clock let the reference's pages load before it ran.
        clock.start();
        // The builder's window size, so that both draw the same surface.
        QWidget window;
        window.resize(windowSize);
        if (screen) {
            // A canvas of the tall window's size in a scroll area; each slot
            // gets its view on a later turn, two a turn, as the builder's do.
            auto* area = new QScrollArea(&window);
            area->setGeometry(window.rect());
            auto* canvas = new QWidget;
            canvas->resize(1280 - area->verticalScrollBar()->sizeHint().width() - 4, 2950);
            auto* grid = new QGridLayout(canvas);
            grid->setSpacing(2);
            QList<QWidget*> slots;
            for (int i = 0; i < kShown; ++i) {
                auto* slot = new QWidget(canvas);
                (new QGridLayout(slot))->setContentsMargins(0, 0, 0, 0);
                grid->addWidget(slot, i / 7, i % 7);
                slots << slot;
            }
            area->setWidget(canvas);
            int made = 0;
            QTimer maker;
            maker.setInterval(0);
            QObject::connect(&maker, &QTimer::timeout, &window, [&] {
                for (int k = 0; k < 2 && made < kShown; ++k, ++made) {
                    auto* view = new QWebEngineView(slots[made]);
                    view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
                    static_cast<QGridLayout*>(slots[made]->layout())->addWidget(view, 0, 0);
                    countWhenPainted(view, slots[made], painted);
                    view->load(QUrl(targets[made]));
                }
                if (made == kShown)
                    maker.stop();
            });
            maker.start();
            window.show();
            const bool opened = spinUntil([&] { return paintedInSight(slots); }, 60000);
            phases.openSeconds = clock.nsecsElapsed() / 1e9;
            phases.openGap = gaps.largest();
            gaps.restart();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            if (!opened || !spinUntil([&] { return paintedInSight(slots); }, 60000)) {
                std::fprintf(stderr, "the bare views in sight did not paint\n");
                return 3;
            }
            phases.scrollGap = gaps.largest();
            rss = treeRss();
        } else {
            auto* grid = new QGridLayout(&window);
            grid->setSpacing(2);
            for (int i = 0; i < kShown; ++i) {
                auto* view = new QWebEngineView(&window);
                view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
                grid->addWidget(view, i / 7, i % 7);
                countWhenPainted(view, view, painted);
                view->load(QUrl(targets[i]));
            }
            window.show();
            if (!spinUntil([&] { return painted == kShown; }, 60000)) {
                std::fprintf(stderr, "only %d of %d pages painted\n", painted, kShown);
                return 3;
            }
            measure();
        }
    } else {
        RegisterShellForms();
        RegisterWebsiteForms();
        bool ok = false;
        Forms::setBeforeFirstShow([&](Form& form) {
            if (form.formName() != QStringLiteral("frm网店官网"))
                return;
            form.resize(windowSize);
            QList<WebView*> shownViews;
            for (WebView* view : form.findChildren<WebView*>()) {
                if (view->objectName() == QStringLiteral("webBack"))
                    continue;
                QObject::connect(view, &WebView::navigationComplete, view, [view, &painted] {
                    auto* engine = view->findChild<QWebEngineView*>();
                    if (engine && !view->property("watched").toBool()) {
                        view->setProperty("watched", true);
                        countWhenPainted(engine, view, painted);
                        engine->page()->runJavaScript(
                            QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                           "document.title='painted';});});"),
                            QWebEngineScript::ApplicationWorld);
                    }
                });
                shownViews << view;
            }
            auto* check = new QTimer(&form);
            QObject::connect(check, &QTimer::timeout, &form, [&, check, shownViews] {
                if (screen) {
                    if (!paintedInSight(shownViews))
                        return;
                    if (phases.phase == 0) {
                        phases.openSeconds = clock.nsecsElapsed() / 1e9;
                        phases.openGap = gaps.largest();
                        gaps.restart();
                        phases.phase = 1;
                        auto* builder = static_cast<frm网店官网*>(&form);
                        builder->vscWeb->setValue(builder->vscWeb->maximum());
                        return;
                    }
                    phases.scrollGap = gaps.largest();
                    phases.phase = 2;
                    ok = true;
                    check->stop();
                    rss = treeRss();
                    form.Unload();
                    return;
                }
                if (painted < kShown)
                    return;
                ok = true;
                check->stop();
                measure();
                form.Unload();
            });
            check->start(5);
            QTimer::singleShot(60000, &form, [&form, shownViews, &phases] {
                // Which views in sight never painted, for whoever reads the failure.
                for (QWidget* v : shownViews)
                    if (inSight(v) && !v->property("counted").toBool())
                        std::fprintf(stderr, "not painted in phase %d: %s at %d,%d %dx%d\n", phases.phase,
                                     qPrintable(v->objectName()), v->mapTo(&form, QPoint()).x(),
                                     v->mapTo(&form, QPoint()).y(), v->width(), v->height());
                form.Unload();
            });
        });
        clock.start();
        Forms::showModal(QStringLiteral("frm网店官网"));
        if (!ok) {
            std::fprintf(stderr, "only %d of %d builder views painted\n", painted, kShown);
            return 3;
        }
    }
    if (screen) {
        seconds = phases.openSeconds;
        largestGap = std::max(phases.openGap, phases.scrollGap);
        report("gap_open_ms", double(phases.openGap));
        report("gap_scroll_ms", double(phases.scrollGap));
    }
    report("seconds", seconds);
    report("rss", rss);
    report("gap_ms", double(largestGap));
    server.stop();
    return 0;
}

// The builder window on the demo site until its views have painted (arg 0),
// against one window of bare engine views on the same pages (arg 1).
void BM_BuilderViews(benchmark::State& state)
{
    timeWorker(state, state.range(0) ? "builder-reference" : "builder", {"rss", "gap_ms"});
}

// The builder in a window of a screen's size, opened and then scrolled to
// the canvas's end, each until the views in sight have painted (arg 0),
// against bare views made two a turn in a scrolled canvas of the same size
// (arg 1). The time is the opening's; gap_ms is the largest event-loop gap of
// both phases, gap_open_ms and gap_scroll_ms each phase's.
void BM_BuilderScreen(benchmark::State& state)
{
    timeWorker(state, state.range(0) ? "builder-screen-reference" : "builder-screen",
               {"rss", "gap_ms", "gap_open_ms", "gap_scroll_ms"});
}

}  // namespace

BENCHMARK(BM_BuilderViews)->ArgName("reference")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuilderScreen)->ArgName("reference")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunWorkerBenchmarks(argc, argv, [](const QByteArray& what) {
        if (what == "builder" || what == "builder-reference")
            return workerBuilder(what == "builder-reference", false);
        if (what == "builder-screen" || what == "builder-screen-reference")
            return workerBuilder(what == "builder-screen-reference", true);
        return 2;
    });
}
