// The template chooser over the website builder, on a real display (run it
// under xvfb-run -a -s "-screen 0 1280x1024x24"; without DISPLAY it skips).
//
// BM_TemplateChooserClose: beside the builder's opening, the template chooser
// opened from the builder on the demo site (maximised on a screen of at most
// 768 lines, as the program opens it there) and left once its gallery has
// loaded, timed from the click on its button until the builder's views have
// painted again: apply:0 closes it, apply:1 applies the first design (the
// publish, the area pages written again and every view of the site loaded
// again, the views whose page the apply left as it was counting as painted).
// The reference does the same with bare engine views: a window of 40 views on
// the same pages under a dialog with one view on the gallery, closed; for
// apply:1 every view of the site then reloads its page (what the builder did
// before it reloaded only the pages an apply changed, and the most an apply
// can cost). Goals: apply:0 within 1.3 times its reference; apply:1 under its
// reference and under the builder's opening (BM_BuilderViews, in
// bench_builder).
// VELMORA_TRACE_CLOSE=1 prints when the chooser has gone and how many views
// an apply left as they were.
//
// Each repetition runs in a fresh worker process (bench/WebViewWorker.h), so
// every figure starts from a process without the engine; the engine's
// warm-up, made there for every worker, starts it before the measured part,
// as the login window does.
// Medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "WebViewWorker.h"
#include "platform/forms/Form.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "store/ServiceCall.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

namespace {

// The worker of BM_TemplateChooserClose: the builder on the demo site of an
// in-process stand-in, its views painted; the template chooser opened over it
// from its button and left once its gallery has loaded. Timed from the click
// on the chooser's close button until every view of the builder has painted
// again. The reference does the same with the plain library: a window of 40
// bare engine views on the same pages under a dialog holding one bare view
// on the gallery page, deleted on its close as the chooser is.
int workerTemplateClose(bool reference, bool apply = false)
{
    DemoSite site;
    if (!site.start())
        return 2;
    localservice::Server& server = *site.server;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        SmallScreen = screen->size().height() <= 768 || screen->size().width() <= 1024;
    if (!DownloadSite())
        return 5;

    QWidget first;
    if (!warmEngine(first))
        return 4;

    constexpr int kShown = 40;
    const QString gallery = QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/mb01/mb001.aspx");
    QList<QWebEngineView*> engines;
    std::vector<std::pair<WebView*, QByteArray>> pagesBefore;
    int painted = 0;
    GapMeter* gaps = nullptr;
    QElapsedTimer clock;
    double seconds = 0;
    qint64 largestGap = 0;
    bool ok = false;
    // Every view draws one frame more; `then` runs once all have.
    const auto repaintAll = [&](std::function<void()> then) {
        auto* count = new int(0);
        for (QWebEngineView* e : engines) {
            QObject::connect(e->page(), &QWebEnginePage::titleChanged, e, [count, then, n = engines.size(), e](const QString& t) {
                if (t != QLatin1String("again") || e->property("again").toBool())
                    return;
                e->setProperty("again", true);
                if (++*count == n) {
                    delete count;
                    then();
                }
            });
            e->page()->runJavaScript(QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                                    "document.title='again';});});"),
                                     QWebEngineScript::ApplicationWorld);
        }
    };
    const auto finish = [&] {
        seconds = clock.nsecsElapsed() / 1e9;
        largestGap = gaps ? gaps->largest() : 0;
        ok = true;
    };

    if (reference) {
        const QStringList targets = builderPageTargets();
        QWidget window;
        window.resize(1280, 720);
        auto* grid = new QGridLayout(&window);
        grid->setSpacing(2);
        for (int i = 0; i < kShown; ++i) {
            auto* view = new QWebEngineView(&window);
            view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
            grid->addWidget(view, i / 7, i % 7);
            countWhenPainted(view, view, painted);
            view->load(QUrl(targets[i]));
            engines << view;
        }
        window.show();
        if (SmallScreen)
            window.showMaximized();
        if (!spinUntil([&] { return painted == kShown; }, 60000))
            return 3;
        auto* dialog = new QDialog(&window);
        dialog->resize(960, 600);
        auto* view = new QWebEngineView(dialog);
        view->resize(794, 416);
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, [&loaded] { loaded = true; });
        view->load(QUrl(gallery));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QTimer::singleShot(0, dialog, [&, dialog] {
            if (!spinUntil([&] { return loaded; }, 30000))
                return;
            spinUntil([] { return false; }, 300);
            GapMeter* meter = new GapMeter;
            gaps = meter;
            clock.start();
            dialog->close();
        });
        if (SmallScreen)
            dialog->setWindowState(Qt::WindowMaximized);
        dialog->exec();
        if (apply) {
            // The site's views load their pages again, as after an apply.
            engines.removeIf([](QWebEngineView* e) { return !e->url().isLocalFile(); });
            painted = 0;
            for (QWebEngineView* e : engines) {
                e->setProperty("counted", false);
                e->page()->triggerAction(QWebEnginePage::Reload);
            }
            if (spinUntil([&] { return painted >= int(engines.size()); }, 60000))
                finish();
        } else {
            repaintAll(finish);
            spinUntil([&] { return ok; }, 60000);
        }
    } else {
        RegisterShellForms();
        RegisterWebsiteForms();
        // The chooser (maximised on a small screen, so made before it is
        // shown) is closed once its gallery has loaded.
        QTimer closer;
        bool galleryWatched = false;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            Form* chooser = Forms::loaded(QStringLiteral("frm网站模板"));
            WebView* galleryView = chooser ? chooser->findChild<WebView*>(QStringLiteral("webMB")) : nullptr;
            if (!galleryView || galleryWatched)
                return;
            galleryWatched = true;
            closer.stop();
            QObject::connect(galleryView, &WebView::navigationComplete, chooser, [&, chooser, galleryView] {
                QTimer::singleShot(300, chooser, [&, chooser, galleryView] {
                    if (apply) {
                        galleryView->evaluate(QStringLiteral("document.querySelector('a.entry').click()"));
                        // Every view is timed until it shows the applied site.
                        // (the adverts are not the site's and are left as they are).
                        engines.removeIf([](QWebEngineView* e) { return !e->url().isLocalFile(); });
                        painted = 0;
                        for (QWebEngineView* e : engines)
                            e->parentWidget()->setProperty("counted", false);
                        if (auto* b = dynamic_cast<frm网店官网*>(Forms::loaded(QStringLiteral("frm网店官网"))))
                            pagesBefore = b->shownPages();
                    }
                    gaps = new GapMeter;
                    clock.start();
                    if (auto* button = chooser->findChild<QPushButton*>(apply ? QStringLiteral("cmdOK")
                                                                               : QStringLiteral("cmdCancel")))
                        button->click();
                });
            });
        });
        // The builder's views are watched as they come (a maximised builder
        // has its window made before it is shown); the views on the screen
        // paint, those beyond the window's edge may wait until they are
        // scrolled to. Once no more paint for a second, the chooser opens
        // from the builder's own button, and the views that painted are
        // timed painting again after it has closed.
        QTimer check;
        QElapsedTimer still;
        still.start();
        int last = -1;
        QObject::connect(&check, &QTimer::timeout, [&] {
            auto* builder = dynamic_cast<frm网店官网*>(Forms::loaded(QStringLiteral("frm网店官网")));
            if (!builder)
                return;
            for (WebView* view : builder->findChildren<WebView*>()) {
                auto* engine = view->findChild<QWebEngineView*>();
                if (!engine || view->objectName() == QStringLiteral("webBack") || view->property("watched").toBool())
                    continue;
                view->setProperty("watched", true);
                engines << engine;
                countWhenPainted(engine, view, painted);
                engine->page()->runJavaScript(QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame("
                                                             "function(){document.title='painted';});});"),
                                              QWebEngineScript::ApplicationWorld);
            }
            if (painted != last) {
                last = painted;
                still.restart();
            }
            if (painted < kShown && (painted == 0 || still.elapsed() < 1000))
                return;
            check.stop();
            engines.removeIf([](QWebEngineView* e) {
                return !e->parentWidget() || !e->parentWidget()->property("counted").toBool();
            });
            if (std::getenv("VELMORA_TRACE_CLOSE"))
                std::fprintf(stderr, "%lld views painted\n", qlonglong(engines.size()));
            closer.start(1);
            builder->cmdTemplate_Click();
            if (std::getenv("VELMORA_TRACE_CLOSE"))
                std::fprintf(stderr, "chooser gone after %.3f s\n", clock.nsecsElapsed() / 1e9);
            if (apply) {
                // A view whose page the apply left as it was shows it already.
                for (const auto& [view, bytes] : builder->shownPages())
                    for (const auto& [was, old] : pagesBefore)
                        if (was == view && old == bytes && !view->property("counted").toBool() &&
                            engines.contains(view->findChild<QWebEngineView*>())) {
                            view->setProperty("counted", true);
                            ++painted;
                        }
                if (std::getenv("VELMORA_TRACE_CLOSE"))
                    std::fprintf(stderr, "%d of %lld views left as they were\n", painted, qlonglong(engines.size()));
                spinUntil([&] { return painted >= int(engines.size()); }, 60000);
                finish();
                builder->Unload();
                return;
            }
            repaintAll([&, builder] {
                finish();
                builder->Unload();
            });
        });
        check.start(5);
        QTimer::singleShot(90000, [] {
            if (Form* f = Forms::loaded(QStringLiteral("frm网店官网")))
                f->Unload();
        });
        Forms::showModal(QStringLiteral("frm网店官网"));
    }
    delete gaps;
    if (!ok) {
        std::fprintf(stderr, "the views did not paint again\n");
        return 3;
    }
    report("seconds", seconds);
    report("gap_ms", double(largestGap));
    server.stop();
    return 0;
}

// Arg 0: apply (0 close, 1 apply the first design); arg 1: reference.
void BM_TemplateChooserClose(benchmark::State& state)
{
    const bool apply = state.range(0) != 0, reference = state.range(1) != 0;
    timeWorker(state,
               apply ? (reference ? "template-apply-reference" : "template-apply")
                     : (reference ? "template-close-reference" : "template-close"),
               {"gap_ms"});
}

}  // namespace

BENCHMARK(BM_TemplateChooserClose)
    ->ArgNames({"apply", "reference"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return RunWorkerBenchmarks(argc, argv, [](const QByteArray& what) {
        if (what == "template-close" || what == "template-close-reference")
            return workerTemplateClose(what == "template-close-reference");
        if (what == "template-apply" || what == "template-apply-reference")
            return workerTemplateClose(what == "template-apply-reference", true);
        return 2;
    });
}
