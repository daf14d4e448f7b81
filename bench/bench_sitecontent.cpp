// The music dialog's preview pane in the real web engine.
//
// BM_MusicArtTextChosen: another art-text entry chosen in the dialog, until
// the 280 x 210 pane has loaded the rewritten setpic.html (the handler, the
// page, the file write and the reload).
// BM_MusicBareReloadSameFile: a bare engine view of the same size reloading
// the same file. Goal: the first within 1.3x of the second.
//
// Runs on Qt's offscreen platform unless a display is set. Medians:
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include "BenchMain.h"
#include "PageLoadWait.h"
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

struct World {
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    Form* dialog = nullptr;
    QComboBox* art = nullptr;
    QWebEnginePage* preview = nullptr;
    std::unique_ptr<QWebEngineView> bare;
};

World* made = nullptr;

World& world()
{
    static World w;
    if (w.app)
        return w;
    made = &w;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    static int argc = 1;
    static char name[] = "bench_sitecontent";
    static char* argv[] = {name, nullptr};
    w.app = std::make_unique<QApplication>(argc, argv);
    MsgBox::setTestMode(true);
    Paths::setDataRoot(w.dir.path());
    CurrentUser = QStringLiteral("demo");
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
    QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
    CreateUserSettings();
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
    w.art->activated(0);  // the first page
    waitLoaded(w.preview);

    w.bare = std::make_unique<QWebEngineView>();
    w.bare->resize(284, 214);
    w.bare->show();
    w.bare->load(QUrl::fromLocalFile(SitePagePath(QStringLiteral("setpic"))));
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
        if (!waitLoaded(w.preview))
            state.SkipWithError("the preview did not load again");
    }
}
BENCHMARK(BM_MusicArtTextChosen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MusicBareReloadSameFile(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        w.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(w.bare->page()))
            state.SkipWithError("the page did not load again");
    }
}
BENCHMARK(BM_MusicBareReloadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ends the world while the application still stands.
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
