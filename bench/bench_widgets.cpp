// The hot-picture dialog's opening on a real display, in the real web engine.
// Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_widgets --benchmark_repetitions=5
// Without DISPLAY it reports that it needs one and runs nothing.
//
// BM_HotDialogOpen: from loading and showing frmHot图片设置 (fifteen slots)
// until the preview of every slot in sight has loaded its page, picture
// included, and painted. The slots out of sight make no engine view.
//
// BM_PlainViews: the reference: one window with one plain QWebEngineView per
// slot in sight, showing a page of the size the dialog's slots show, loading
// the same preview pages, timed the same way. Goal: the dialog within 1.3
// times the reference. The dialog's counter made_ms tells where its time
// goes: until then its views were still being made (the program's views make
// their engine views when first painted, a few on each turn of the event
// loop), after it the pages load and paint as in the plain views.
//
// The engine already runs when a repetition starts, as it does in the program
// once the main window's views are up. Painted means two animation frames
// have passed in the page after it finished loading; both sides ask every
// page the same way, without waiting for one answer before asking the next.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "BenchMain.h"
#include "EventLoopWait.h"
#include "PagesPainted.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "widgets/PicWidgetDialog.h"
#include "widgets/WidgetsForms.h"

namespace {

const QString kHot = QStringLiteral("frmHot图片设置");

// Waits until every view of the program has made its engine view (which the
// views do themselves when painted); their engine views.
std::optional<QList<QWebEngineView*>> engineViews(const QList<EngineWebView*>& views)
{
    if (!spinUntil(
            [&] {
                for (EngineWebView* v : views)
                    if (!v->hasEngineView())
                        return false;
                return true;
            },
            30000))
        return std::nullopt;
    QList<QWebEngineView*> engines;
    for (EngineWebView* v : views)
        engines << v->findChild<QWebEngineView*>();
    return engines;
}

class Session {
public:
    Session()
    {
        Paths::setDataRoot(home.path());
        ResetMemberContext();
        MsgBox::setTestMode(true);
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("temp")));
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterWidgetsForms();
        // Fifteen pictures of the slots, each a local JPEG of its own colour.
        for (int i = 0; i < 15; ++i) {
            QImage img(120, 160, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 24, 200, 220));
            const QString pic = Paths::resolve(UserDataPath, QStringLiteral("temp/slot%1.jpg").arg(i));
            img.save(pic, "JPG");
            pictures << QUrl::fromLocalFile(pic).toString();
        }
        // The engine runs before the first repetition.
        starter = std::make_unique<QWidget>();
        starter->resize(100, 100);
        auto* v = dynamic_cast<EngineWebView*>(WebView::create(starter.get(), QStringLiteral("starter")));
        v->resize(100, 100);
        v->navigate(QStringLiteral("about:blank"));
        starter->show();
        const auto engines = engineViews({v});
        ok = engines && allPagesPainted(*engines);
    }
    ~Session()
    {
        Forms::resetForTests();
        ResetDialogExchange();
        Paths::setDataRoot(QString());
    }

    // The preview pages as the editor writes them before it opens the dialog.
    void writePages()
    {
        for (int i = 0; i < 15; ++i)
            CreatePicViewHtml(pictures.at(i), "50", "50", "37", "50", kSlotBackground, PicWidgetDialog::previewPage(i));
    }
    void fillArgs()
    {
        ReDimArgs(DialogArgs, 6);
        DialogArgs[0] = QStringLiteral("x,120,160");
        DialogArgs[1] = pictures.join(QStringLiteral("{,}")) + QStringLiteral("{,}");
        DialogArgs[2] = QString(QStringLiteral("{,}")).repeated(15);
        DialogArgs[3] = DialogArgs[2];
    }

    bool ok = false;
    int visibleSlots = 0;
    // The size of the page each slot shows.
    QSize pageSize{50, 50};
    QStringList pictures;

private:
    QTemporaryDir home;
    std::unique_ptr<QWidget> starter;
};

Session* session = nullptr;

void BM_HotDialogOpen(benchmark::State& state)
{
    if (!session || !session->ok) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    Session& s = *session;
    s.writePages();
    int unmade = 0;
    double made = 0;
    for (auto _ : state) {
        s.fillArgs();
        QElapsedTimer clock;
        clock.start();
        auto* d = dynamic_cast<PicWidgetDialog*>(Forms::load(kHot));
        if (!d) {
            state.SkipWithError("the dialog did not load");
            break;
        }
        d->show();
        QCoreApplication::processEvents();
        QList<EngineWebView*> inSight;
        for (int i = 0; i < d->webPic.size(); ++i)
            if (!d->webPic.at(i)->visibleRegion().isEmpty())
                inSight << dynamic_cast<EngineWebView*>(d->webPic.at(i));
        const auto engines = inSight.isEmpty() ? std::nullopt : engineViews(inSight);
        made = clock.nsecsElapsed() / 1e6;
        if (!engines || !allPagesPainted(*engines)) {
            state.SkipWithError("the previews were not shown");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        s.visibleSlots = int(inSight.size());
        s.pageSize = inSight.first()->pageRect().size();
        unmade = 0;
        for (WebView* v : d->webPic)
            unmade += dynamic_cast<EngineWebView*>(v)->hasEngineView() ? 0 : 1;
        Forms::unload(kHot);
        spinUntil([] { return false; }, 200);
    }
    state.counters["slots_in_sight"] = s.visibleSlots;
    state.counters["views_not_made"] = unmade;
    state.counters["made_ms"] = made;
}

void BM_PlainViews(benchmark::State& state)
{
    if (!session || !session->ok) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    Session& s = *session;
    s.writePages();
    // As many as the dialog shows (six of the fifteen at its size).
    const int n = s.visibleSlots > 0 ? s.visibleSlots : 6;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<QWidget>();
        window->resize(640, 760);
        QList<QWebEngineView*> views;
        for (int i = 0; i < n; ++i) {
            auto* v = new QWebEngineView(window.get());
            v->setGeometry(QRect(QPoint(40, 20 + i * 112), s.pageSize));
            v->load(QUrl::fromLocalFile(PicWidgetDialog::previewPage(i)));
            views << v;
        }
        window->show();
        if (!allPagesPainted(views)) {
            state.SkipWithError("the plain views were not shown");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        window.reset();
        spinUntil([] { return false; }, 200);
    }
    state.counters["views"] = n;
}

}  // namespace

BENCHMARK(BM_HotDialogOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainViews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, session); }
