// The web views' start-up cost and memory, on a real display (run it under
// xvfb-run -a -s "-screen 0 1280x1024x24"; without DISPLAY it skips).
//
// BM_FortyOneLocalViews: one window with 41 views of local pages, as the
// website builder shows them. Time from showing the window until every page
// has painted (goal: under 2 s); the summed RSS of the process tree (this
// process and the engine's helper processes) at that moment (goal: under
// 1 GiB); the largest gap seen by a 10 ms repeating timer meanwhile (goal: no
// gap over 100 ms). warm:1 opens it while another view already runs the
// engine, as every such window opens in the program: the login window's own
// page starts the engine before any other window can be opened, so the goals
// are those of warm:1. warm:0 starts the engine with this window and shows
// what that one-time start costs (one turn of about 300 ms inside the engine).
// VELMORA_TRACE_GAPS=1 prints each gap over 100 ms as it happens, its end also
// on the monotonic clock, to line up with `perf record -k CLOCK_MONOTONIC`.
//
// Each repetition runs in a fresh worker process (bench/WebViewWorker.h), so
// every figure starts from a process without the engine; the engine's
// warm-up, made there for every worker, starts it before the measured part,
// as the login window does.
// Medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>

#include "WebViewWorker.h"
#include "platform/web/WebView.h"

namespace {

constexpr int kViews = 41;

// A page that sets its title once its first frame has been drawn.
QByteArray localPage(int i)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>page</title>"
                          "<style>body{margin:0;background:#%1;font:14px sans-serif}</style></head>"
                          "<body><h3>页面 %2</h3><p>%3</p>"
                          "<script>requestAnimationFrame(function(){requestAnimationFrame(function(){"
                          "document.title='painted';});});</script></body></html>")
        .arg(QString::number(0x203040 + i * 0x030201, 16))
        .arg(i)
        .arg(QString(QStringLiteral("装修 ")).repeated(40))
        .toUtf8();
}

int workerViews(bool warm)
{
    QTemporaryDir dir;
    // Warm: the engine already runs, as it does once the main window is up.
    QWidget first;
    if (warm && !warmEngine(first))
        return 4;
    QStringList files;
    for (int i = 0; i < kViews; ++i) {
        QFile f(dir.filePath(QStringLiteral("p%1.html").arg(i)));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(localPage(i));
        files << f.fileName();
    }
    QWidget window;
    window.resize(1260, 1000);
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(2);
    int painted = 0;
    for (int i = 0; i < kViews; ++i) {
        WebView* view = WebView::create(&window, QStringLiteral("web%1").arg(i));
        grid->addWidget(view, i / 7, i % 7);
        view->navigate(files[i]);
        QObject::connect(view, &WebView::navigationComplete, view, [view, &painted] {
            auto* engine = view->findChild<QWebEngineView*>();
            if (!engine || view->property("counted").toBool())
                return;
            auto count = [view, &painted] {
                if (!view->property("counted").toBool()) {
                    view->setProperty("counted", true);
                    ++painted;
                }
            };
            if (engine->page()->title() == QLatin1String("painted"))
                count();
            else
                QObject::connect(engine->page(), &QWebEnginePage::titleChanged, view, [count](const QString& t) {
                    if (t == QLatin1String("painted"))
                        count();
                });
        });
    }
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    window.show();
    if (!spinUntil([&] { return painted == kViews; }, 60000)) {
        std::fprintf(stderr, "only %d of %d pages painted\n", painted, kViews);
        return 3;
    }
    report("seconds", clock.nsecsElapsed() / 1e9);
    report("rss", treeRss());
    report("gap_ms", double(gaps.largest()));
    return 0;
}

void BM_FortyOneLocalViews(benchmark::State& state)
{
    timeWorker(state, state.range(0) ? "views-warm" : "views", {"rss", "gap_ms"});
}

}  // namespace

BENCHMARK(BM_FortyOneLocalViews)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunWorkerBenchmarks(argc, argv, [](const QByteArray& what) {
        if (what == "views" || what == "views-warm")
            return workerViews(what == "views-warm");
        return 2;
    });
}
