// The shop-sign designer's live preview in the real web engine.
//
// BM_SignCharacterTyped: one character typed into the sign's text box, until
// the preview has loaded the rewritten Sign.html again (the handler, the page
// builders, the file write and the engine's reload).
// BM_EngineReloadSameFile: a bare engine view reloading the same Sign.html,
// the least any preview can cost. Goal: the first within 1.2x of the second.
//
// Runs on Qt's offscreen platform unless a display is set. Medians:
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include "BenchMain.h"
#include "DemoMemberApp.h"
#include "PageLoadWait.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "widgets/WidgetsForms.h"
#include "widgets/frm店招图片设置.h"

namespace {

// Each pair runs the same fixed number of iterations on both sides: left to
// itself, the library picks a count per benchmark from its first timings,
// and a ratio of one slow first step against ten warm ones swings from run
// to run.
constexpr int kSteps = 20;

struct World {
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    frm店招图片设置* designer = nullptr;
    QWebEnginePage* preview = nullptr;
    std::unique_ptr<QWebEngineView> bare;
};

World* made = nullptr;  // the world, once a benchmark has asked for it

World& world()
{
    static World w;
    if (w.app)
        return w;
    made = &w;
    w.app = StartDemoMemberApp("bench_sign", w.dir.path());
    SetUserSetting(14, QStringLiteral("1"));
    // A local background keeps the network out of the figures.
    QImage ground(950, 150, QImage::Format_RGB32);
    ground.fill(QColor(30, 140, 60));
    const QString background = w.dir.filePath(QStringLiteral("ground.jpg"));
    ground.save(background, "JPG", 95);
    SetUserSetting(12, background);
    WebView::setBackend(WebView::Backend::Engine);
    RegisterWidgetsForms();
    w.designer = dynamic_cast<frm店招图片设置*>(Forms::load(QStringLiteral("frm店招图片设置")));
    w.designer->show();
    auto* engine = dynamic_cast<EngineWebView*>(w.designer->webView);
    w.preview = engine->engineView()->page();
    w.designer->cmdViewTxt_Click();
    waitLoaded(w.preview);

    w.bare = std::make_unique<QWebEngineView>();
    w.bare->resize(1016, 217);
    w.bare->show();
    w.bare->load(QUrl::fromLocalFile(frm店招图片设置::signPagePath()));
    waitLoaded(w.bare->page());
    return w;
}

void BM_SignCharacterTyped(benchmark::State& state)
{
    World& w = world();
    QPlainTextEdit* box = w.designer->txtTxt;
    int typed = 0;
    for (auto _ : state) {
        if (++typed > 200) {
            state.PauseTiming();
            box->setPlainText(QStringLiteral("店招"));
            waitLoaded(w.preview);
            typed = 0;
            state.ResumeTiming();
        }
        box->insertPlainText(QStringLiteral("A"));
        if (!waitLoaded(w.preview)) {
            state.SkipWithError("the preview did not load again");
            break;
        }
    }
}
BENCHMARK(BM_SignCharacterTyped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kSteps);

void BM_EngineReloadSameFile(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        w.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(w.bare->page())) {
            state.SkipWithError("the page did not load again");
            break;
        }
    }
}
BENCHMARK(BM_EngineReloadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kSteps);

// Ends the world while the application still stands: views and forms left
// for the static destructors outlived the engine and crashed at exit.
void endWorld()
{
    if (!made)
        return;
    World& w = *made;
    w.bare.reset();
    Forms::resetForTests();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.app.reset();
}

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    const int rc = RunBenchmarks(argc, argv);
    endWorld();
    return rc;
}
