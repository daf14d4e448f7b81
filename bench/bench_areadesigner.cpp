// The site colour dialog's new-colour preview in the real web engine.
//
// BM_ColourCharacterTyped: one character typed into the new-colour box that
// completes a colour code, until the preview has loaded the rewritten
// viewcolor.html (the handler, the page, the file write and the reload).
// BM_EngineReloadSameFile: a bare engine view reloading the same file, the
// least any preview can cost. Goal: the first within 1.2x of the second.
//
// Runs on Qt's offscreen platform unless a display is set. Medians:
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include "BenchMain.h"
#include "PageLoadWait.h"
#include "areadesigner/AreaDesignerForms.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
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
    QLineEdit* box = nullptr;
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
    static char name[] = "bench_areadesigner";
    static char* argv[] = {name, nullptr};
    w.app = std::make_unique<QApplication>(argc, argv);
    MsgBox::setTestMode(true);
    Paths::setDataRoot(w.dir.path());
    CurrentUser = QStringLiteral("demo");
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
    QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
    CreateUserSettings();
    SiteInfo = MakeTable(kSiteVersions, kSiteFields);
    SiteInfo[WorkingVersion][331] = QStringLiteral("#336699");
    CreateBackHtml(QStringLiteral("b1"), WorkingVersion);
    for (const char* preview : {"setpic", "viewcolor"})
        QFile::copy(SitePagePath(QStringLiteral("b1")), SitePagePath(QString::fromUtf8(preview)));
    DialogParams = {QStringLiteral("333"), QString(), QString(), QStringLiteral("设置分店边框颜色")};

    WebView::setBackend(WebView::Backend::Engine);
    RegisterAreaDesignerForms();
    w.dialog = Forms::load(QStringLiteral("frm颜色设置"));
    w.dialog->show();
    w.box = w.dialog->findChild<QLineEdit*>(QStringLiteral("txtNewColor"));
    auto* engine = dynamic_cast<EngineWebView*>(w.dialog->findChild<WebView*>(QStringLiteral("webNewColor")));
    w.preview = engine->engineView()->page();
    waitLoaded(w.preview);

    w.bare = std::make_unique<QWebEngineView>();
    w.bare->resize(198, 70);
    w.bare->show();
    w.bare->load(QUrl::fromLocalFile(SitePagePath(QStringLiteral("viewcolor"))));
    waitLoaded(w.bare->page());
    return w;
}

void BM_ColourCharacterTyped(benchmark::State& state)
{
    World& w = world();
    int digit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.box->setText(QStringLiteral("#12AB0"));  // not yet a code: nothing is written
        state.ResumeTiming();
        w.box->insert(QString(QChar(u'0' + digit)));
        digit = (digit + 1) % 10;
        if (!waitLoaded(w.preview))
            state.SkipWithError("the preview did not load again");
    }
}
BENCHMARK(BM_ColourCharacterTyped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineReloadSameFile(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        w.bare->page()->triggerAction(QWebEnginePage::Reload);
        if (!waitLoaded(w.bare->page()))
            state.SkipWithError("the page did not load again");
    }
}
BENCHMARK(BM_EngineReloadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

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
