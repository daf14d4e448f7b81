// The shop-page editor on a real display, in the real web engine, against the
// stand-in service run in-process. Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_editor --benchmark_repetitions=5
// Without DISPLAY it reports that it needs one and runs nothing.
//
// BM_EditorEntry: from loading and showing the editor (what frmMain's editor
// tab does) until its page, the working page of a library template with its
// pictures, has loaded in webPage and painted. Goal: under 1 s.
//
// BM_LibraryOk: from the library's OK, with a template chosen in the gallery,
// until the template's record has been downloaded, the page regenerated and
// painted in webPage. Goal: under 1 s.
//
// The engine already runs when a repetition starts, as it does in the program
// once the main window's views are up. Painted means two animation frames
// have passed in the page after it finished loading.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

#include "BenchMain.h"
#include "EventLoopWait.h"
#include "localservice/Server.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "shell/EditorTitles.h"
#include "shell/ShellForms.h"
#include "shopeditor/PageGenerator.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/Settings.h"

namespace {

const QString kEditor = QStringLiteral("frm网店网页装修");
const QString kMark = QStringLiteral("店铺公告");  // text of template 10001's page

QString text(WebView* v) { return v->pageText().value_or(QString()); }

// True once the page that holds `mark` has finished loading, pictures
// included, and drawn two frames since. Should the page be replaced
// meanwhile, the new one is watched instead.
bool waitPainted(WebView* v, const QString& mark)
{
    const QString painted = QStringLiteral(
        "(function(){if(document.readyState!=='complete')return 0;"
        "if(window.__painted===undefined){window.__painted=0;requestAnimationFrame(function(){"
        "requestAnimationFrame(function(){window.__painted=1;});});}return window.__painted;})()");
    return spinUntil(
        [&] {
            return text(v).contains(mark) && v->evaluate(painted).value_or(QVariant()).toInt() == 1;
        },
        30000);
}

// A member logged in against the stand-in, with the editor's forms registered.
class Session {
public:
    Session() : server(serviceDir.path())
    {
        Paths::setDataRoot(home.path());
        ResetMemberContext();
        MsgBox::setTestMode(true);
        ok = server.start(0);
        ServiceDomain = server.serviceDomain();
        AppVersion = QStringLiteral("2.0");
        CurrentUser = QStringLiteral("demo");
        CreateAppFolders();
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
        CreateUserSettings();
        SetUserSetting(1, QStringLiteral("3"));  // no tutorial on its own
        SetUserSetting(6, QStringLiteral("1"));  // no first-use tip
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = QStringLiteral("wwwdemo");
        LoginInfo[11] = QStringLiteral("key11");
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        Forms::setModalHook([this](Form& f) { return onModal(f); });
    }
    ~Session()
    {
        Forms::resetForTests();
        server.stop();
        ResetDialogExchange();
        Paths::setDataRoot(QString());
    }

    frm网店网页装修* openEditor()
    {
        ReDimArgs(DialogArgs, 3);
        DialogArgs[0] = QStringLiteral("1");
        DialogArgs[1] = EditorTitlePrefix(QStringLiteral("1"));
        auto* f = dynamic_cast<frm网店网页装修*>(Forms::load(kEditor));
        if (f)
            f->show();
        return f;
    }

    // The library's OK on template 10001, timed from the OK until the
    // editor's page shows the template painted; < 0 on a failure.
    double chooseTemplate(frm网店网页装修* f)
    {
        okClock.invalidate();
        f->cmdTemplate->click();
        if (!okClock.isValid() || f->labOpenFlag->text() != QLatin1String("1") || !waitPainted(f->webPage, kMark)) {
            std::fprintf(stderr, "the template did not load: %s\n", qPrintable(MsgBox::last().text));
            return -1;
        }
        return okClock.nsecsElapsed() / 1e9;
    }

    bool ok = false;

private:
    int onModal(Form& form)
    {
        auto* lib = dynamic_cast<frm网店网页模板*>(&form);
        if (!lib)
            return 0;
        lib->show();
        WebView* web = lib->webMB;
        if (!spinUntil([&] { return text(web).contains(QStringLiteral("[[[]]]")) ||
                                    text(web).contains(QStringLiteral("{{{10001}}}")); },
                       30000))
            return 0;
        web->evaluate(QStringLiteral("document.querySelector('a.entry[data-id=\"10001\"]').click();"));
        if (!spinUntil([&] { return text(web).contains(QStringLiteral("{{{10001}}}")); }, 10000))
            return 0;
        okClock.start();
        lib->cmdOK->click();
        return 0;
    }

    QTemporaryDir home, serviceDir;
    localservice::Server server;
    QElapsedTimer okClock;
};

// One member's session for the whole program, as in the program itself: a
// new stand-in on another port for each repetition would measure the engine
// dropping its connections to the old one.
Session* session = nullptr;

void BM_EditorEntry(benchmark::State& state)
{
    if (!session) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    Session& s = *session;
    // A template chosen once, so the working page the editor opens holds it;
    // this also starts the engine.
    Forms::unload(kEditor);
    QFile::remove(WorkingPagePath());
    frm网店网页装修* first = s.ok ? s.openEditor() : nullptr;
    if (!first || s.chooseTemplate(first) < 0) {
        state.SkipWithError("could not prepare the working page");
        return;
    }
    Forms::unload(kEditor);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        frm网店网页装修* f = s.openEditor();
        if (!f || !waitPainted(f->webPage, kMark)) {
            state.SkipWithError("the editor's page was not shown");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        Forms::unload(kEditor);
        spinUntil([] { return false; }, 200);
    }
}

void BM_LibraryOk(benchmark::State& state)
{
    if (!session) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    Session& s = *session;
    if (!s.ok) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh editor each time, so its page does not already show the template.
        Forms::unload(kEditor);
        QFile::remove(WorkingPagePath());
        frm网店网页装修* f = s.openEditor();
        spinUntil([] { return false; }, 300);
        state.ResumeTiming();
        const double seconds = f ? s.chooseTemplate(f) : -1;
        if (seconds < 0) {
            state.SkipWithError("the library's template was not shown");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK(BM_EditorEntry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibraryOk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, session); }
