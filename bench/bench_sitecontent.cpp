// The music dialog's preview pane in the real web engine.
//
// BM_MusicArtTextChosen: another art-text entry chosen in the dialog, until
// the 280 x 210 pane has loaded the rewritten setpic.html (the handler, the
// page, the file write and the reload).
// BM_MusicBareReloadSameFile: a bare engine view of the same size writing and
// reloading its file with the same three pages the dialog writes, in the same
// order. Goal: the first within 1.3x of the second.
//
// BM_GoodsEditorOpen: from loading and showing frm商品设置 with twelve goods
// whose pictures lie on the stand-in (in this process, on loopback) until
// every preview in sight has loaded its page, picture included, and painted.
// BM_GoodsBareViews: the reference: one window with a bare engine view of the
// slot's size per slot in sight, loading the same preview pages, timed the
// same way. Goal: the first within 1.3x of the second.
//
// Runs on Qt's offscreen platform unless a display is set. Medians:
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QTemporaryDir>
#include <QWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QElapsedTimer>
#include <QImage>
#include <QBuffer>
#include <QMutexLocker>

#include <memory>
#include <optional>
#include <vector>

#include "BenchMain.h"
#include "DemoMemberApp.h"
#include "EventLoopWait.h"
#include "PagesPainted.h"
#include "PageLoadWait.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "site/SlotWindow.h"
#include "store/ServiceCall.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "sitecontent/SiteContentForms.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace {

// Each pair runs the same fixed number of iterations on both sides: left to
// itself, the library picks a count per benchmark from its first timings,
// and a ratio of one slow first step against ten warm ones swings from run
// to run.
constexpr int kArtSteps = 20;

struct World {
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    Form* dialog = nullptr;
    QComboBox* art = nullptr;
    QWebEnginePage* preview = nullptr;
    std::unique_ptr<QWebEngineView> bare;
    std::vector<QByteArray> pages;  // the preview's page after each step's choice
    QString barePath;               // the bare view's page
};

World* made = nullptr;

bool writeBarePage(const World& w, const QByteArray& bytes)
{
    QFile file(w.barePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

World& world()
{
    static World w;
    if (w.app)
        return w;
    made = &w;
    w.app = StartDemoMemberApp("bench_sitecontent", w.dir.path());
    SiteInfo = MakeTable(kSiteVersions, kSiteFields);
    QString lyrics;
    for (int i = 0; i < 20; ++i)
        lyrics += QStringLiteral("第%1句歌词<br>").arg(i);
    DialogParams = {QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                    QString(),           QStringLiteral("0"),  QStringLiteral("3000"), QStringLiteral("0"),
                    QStringLiteral("1"), QString(),            QStringLiteral("0"),   QStringLiteral("1"),
                    QStringLiteral("1"), lyrics,               QString()};

    WebView::setBackend(WebView::Backend::Engine);
    RegisterSiteContentForms();
    w.dialog = Forms::load(QStringLiteral("frm背景音乐设置"));
    w.dialog->show();
    w.art = w.dialog->findChild<QComboBox*>(QStringLiteral("cobTX1"));
    auto* engine = dynamic_cast<EngineWebView*>(w.dialog->findChild<WebView*>(QStringLiteral("webView")));
    w.preview = engine->engineView()->page();
    // The pages the three entries write, in the order the steps choose them,
    // for the reference to load the same pages.
    for (int entry : {1, 2, 0}) {
        w.art->setCurrentIndex(entry);
        w.art->activated(entry);
        waitLoaded(w.preview);
        QFile page(SitePagePath(QStringLiteral("setpic")));
        page.open(QIODevice::ReadOnly);
        w.pages.push_back(page.readAll());
    }

    // Beside the dialog's page, so that whatever it names by a relative
    // address resolves alike.
    w.barePath = QFileInfo(SitePagePath(QStringLiteral("setpic"))).dir().filePath(QStringLiteral("setpic_bare.html"));
    writeBarePage(w, w.pages.back());
    w.bare = std::make_unique<QWebEngineView>();
    w.bare->resize(284, 214);
    w.bare->show();
    w.bare->load(QUrl::fromLocalFile(w.barePath));
    waitLoaded(w.bare->page());
    return w;
}

void BM_MusicArtTextChosen(benchmark::State& state)
{
    World& w = world();
    int entry = 1;
    for (auto _ : state) {
        w.art->setCurrentIndex(entry);
        w.art->activated(entry);
        entry = (entry + 1) % 3;
        if (!waitLoaded(w.preview)) {
            state.SkipWithError("the preview did not load again");
            break;
        }
    }
}
BENCHMARK(BM_MusicArtTextChosen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kArtSteps);

void BM_MusicBareReloadSameFile(benchmark::State& state)
{
    World& w = world();
    size_t step = 0;
    for (auto _ : state) {
        // The page each step of the dialog writes, written and reloaded.
        if (!writeBarePage(w, w.pages[step++ % w.pages.size()])) {
            state.SkipWithError("the page could not be written");
            break;
        }
        w.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(w.bare->page())) {
            state.SkipWithError("the page did not load again");
            break;
        }
    }
}
BENCHMARK(BM_MusicBareReloadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kArtSteps);

// Twelve goods with pictures on the stand-in, the goods buffer filled as the
// builder fills it.
struct GoodsWorld {
    QTemporaryDir serviceDir;
    std::unique_ptr<localservice::Server> server;
    bool ok = false;
    int inSight = 0;
    QSize pageSize{160, 160};
};

GoodsWorld* goodsMade = nullptr;

GoodsWorld& goodsWorld()
{
    world();
    static GoodsWorld g;
    if (g.server)
        return g;
    goodsMade = &g;
    g.server = std::make_unique<localservice::Server>(g.serviceDir.path());
    if (!g.server->start(0))
        return g;
    ServiceDomain = g.server->serviceDomain();
    QStringList member;
    {
        QMutexLocker lock(&g.server->state().mutex());
        member = localservice::FindMember(g.server->state(), localservice::kDemoMember).value_or(QStringList());
    }
    GoodsArea = {QStringList(132), QStringList(132)};
    GoodsArea[0][0] = QStringLiteral("茶");
    CurrentGoodsType = 0;
    GoodsEditBuffer = MakeTable(13, 11);
    for (int i = 0; i < 12; ++i) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 30, 200, 220));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPG");
        QMutexLocker lock(&g.server->state().mutex());
        localservice::PictureStore store(g.server->state(), member);
        const auto stored = store.store(QStringLiteral("dadivir商品"), QStringLiteral("1"),
                                        QStringLiteral("bench%1").arg(i), QStringLiteral(".jpg"), QString(), bytes);
        if (!stored.refusal.isEmpty())
            return g;
        GoodsEditBuffer[i][0] = QStringLiteral("商品%1").arg(i);
        GoodsEditBuffer[i][1] = QStringLiteral("http://")
                                + ServiceHost(HostRole::Picture, member.value(localservice::MemberField::HostPrefix))
                                + QStringLiteral("/space/") + member.value(localservice::MemberField::PictureFolder)
                                + QLatin1Char('/') + stored.folder + QLatin1Char('/') + stored.fileName;
        GoodsEditBuffer[i][7] = QStringLiteral("茶");
    }
    g.ok = true;
    return g;
}

void BM_GoodsEditorOpen(benchmark::State& state)
{
    GoodsWorld& g = goodsWorld();
    if (!g.ok) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        DialogParams = {QStringLiteral("26"), QStringLiteral("160"), QStringLiteral("160")};
        QElapsedTimer clock;
        clock.start();
        auto* d = dynamic_cast<SlotWindow*>(Forms::load(QStringLiteral("frm商品设置")));
        if (!d) {
            state.SkipWithError("the dialog did not load");
            break;
        }
        d->show();
        QCoreApplication::processEvents();
        QList<EngineWebView*> inSight;
        for (WebView* v : d->webPic)
            if (!v->visibleRegion().isEmpty())
                inSight << dynamic_cast<EngineWebView*>(v);
        const bool made = spinUntil(
            [&] {
                for (EngineWebView* v : inSight)
                    if (!v->hasEngineView())
                        return false;
                return true;
            },
            30000);
        QList<QWebEngineView*> engines;
        for (EngineWebView* v : inSight)
            engines << v->findChild<QWebEngineView*>();
        if (!made || inSight.isEmpty() || !allPagesPainted(engines)) {
            state.SkipWithError("the previews were not shown");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        g.inSight = int(inSight.size());
        g.pageSize = inSight.first()->pageRect().size();
        Forms::unload(QStringLiteral("frm商品设置"));
        spinUntil([] { return false; }, 200);
    }
    state.counters["slots_in_sight"] = g.inSight;
}
BENCHMARK(BM_GoodsEditorOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GoodsBareViews(benchmark::State& state)
{
    GoodsWorld& g = goodsWorld();
    if (!g.ok) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    const int n = g.inSight > 0 ? g.inSight : 4;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<QWidget>();
        window->resize(780, 760);
        QList<QWebEngineView*> views;
        for (int i = 0; i < n; ++i) {
            auto* v = new QWebEngineView(window.get());
            v->setGeometry(QRect(QPoint(20, 20 + i * 185), g.pageSize));
            v->load(QUrl::fromLocalFile(
                Paths::resolve(UserDataPath, QStringLiteral("temp/goodspic%1.html").arg(i))));
            views << v;
        }
        window->show();
        if (!allPagesPainted(views)) {
            state.SkipWithError("the bare views were not shown");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        window.reset();
        spinUntil([] { return false; }, 200);
    }
    state.counters["views"] = n;
}
BENCHMARK(BM_GoodsBareViews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Ends the world while the application still stands.
void endWorld()
{
    if (goodsMade)
        goodsMade->server->stop();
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
