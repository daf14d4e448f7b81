// Plain-text pastes into the description editor's page, in the real web
// engine on a real display, against the bare engine's own paste of the same
// text into a page in design mode. Run it under
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_paste
// Without DISPLAY it reports that it needs one and runs nothing.
//
// Each case pastes with Ctrl+V at the end of a plain paragraph, then types a
// key: the time is until that key has reached the page (the page answers the
// member again). Goal for the editor: under 2 s for every paste it takes.
// Cases: lines of "12345678" and empty lines (2,000 to 15,000), one line of
// 150,000 characters, a tab-separated table of 150,000 characters; and
// 15,000 lines by Ctrl+V and by the engine menu's 粘贴, with the time until
// the busy pointer shows (busy_s; goal: at once, well under the answer).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

#include "BenchMain.h"
#include "EventLoopWait.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "shopeditor/ShopeditorForms.h"
#include "store/DialogExchange.h"

namespace {

const QString kPage = QStringLiteral("<p>纯棉面料</p>");

enum Kind { TextLines, EmptyLines, LongLine, Table };

QString offer(int kind, int lines)
{
    switch (kind) {
    case TextLines:
        return QStringList(lines, QStringLiteral("12345678")).join(QLatin1Char('\n'));
    case EmptyLines:
        return QString(QLatin1Char('\n')).repeated(lines);
    case LongLine:
        return QStringLiteral("长文字abc").repeated(150000 / 6);
    default: {
        const QString row = QStringLiteral("纯棉T恤\t59.00\t120\t白色\t热卖商品\n");
        return row.repeated(150000 / row.size());
    }
    }
}

// Runs `script` in `page` and gives its answer (nothing after `ms`).
QVariant ask(QWebEnginePage* page, const QString& script, int ms = 120000)
{
    QVariant answer;
    bool got = false;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        answer = v;
        got = true;
    });
    spinUntil([&] { return got; }, ms);
    return answer;
}

const QString kCaret = QStringLiteral(
    "(function () { var p = document.querySelector('p'); var s = window.getSelection();"
    " var r = document.createRange(); r.selectNodeContents(p); r.collapse(false);"
    " s.removeAllRanges(); s.addRange(r); return true; })()");

// A key pressed and let go on `target`, as the keyboard sends it.
void key(QWidget* target, int k, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(target, &release);
}

enum Road { CtrlV, Menu };

// How long until the busy pointer showed after the paste was asked for
// (negative when it never did), from the last pasteAndAnswer().
double g_busyAfter = -1;

// Pastes `text` by `road` (Ctrl+V, or the engine menu's 粘贴) into `view`'s
// page (body set to kPage, caret at the end of its paragraph), types a key
// and gives the seconds until that key is in the page.
double pasteAndAnswer(QWebEngineView* view, const QString& text, Road road = CtrlV)
{
    QWebEnginePage* page = view->page();
    ask(page, QStringLiteral("document.body.innerHTML = '%1'; true").arg(kPage));
    view->window()->activateWindow();
    view->setFocus();
    spinUntil([&] { return QApplication::focusWidget() == view->focusProxy(); }, 5000);
    ask(page, QStringLiteral("window.focus(); true"));
    ask(page, kCaret);
    // The typed key is seen by a listener: asking for the whole markup at
    // every turn would load the page with the wait itself.
    ask(page, QStringLiteral("window.__typed = false; if (!window.__typedSeen) { window.__typedSeen = true;"
                             " document.addEventListener('input', function (e) {"
                             " if (e.data === 'z') window.__typed = true; }); } true"));
    auto* mime = new QMimeData;
    mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
    QElapsedTimer clock;
    if (qEnvironmentVariableIsSet("BENCH_PASTE_TRACE"))
        fprintf(stderr, "pasting %lld characters, page ready: %d\n", (long long)text.size(),
                ask(page, QStringLiteral("document.designMode === 'on'")).toBool());
    g_busyAfter = -1;
    const auto busy = [&] {
        if (g_busyAfter < 0 && QApplication::overrideCursor())
            g_busyAfter = clock.nsecsElapsed() / 1e9;
    };
    clock.start();
    if (road == Menu)
        page->action(QWebEnginePage::Paste)->trigger();
    else
        key(view->focusProxy(), Qt::Key_V, Qt::ControlModifier, QString());
    busy();
    key(view->focusProxy(), Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    spinUntil(
        [&] {
            busy();
            return ask(page, QStringLiteral("window.__typed === true")).toBool();
        },
        300000);
    const double answered = clock.nsecsElapsed() / 1e9;
    // The pointer goes back once the page has said so.
    spinUntil([] { return !QApplication::overrideCursor(); }, 60000);
    return answered;
}

class Session {
public:
    Session()
    {
        Paths::setDataRoot(home.path());
        MsgBox::setTestMode(true);
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterShopeditorForms();
        const QString file = home.filePath(QStringLiteral("description.html"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write((QStringLiteral("<html><body>") + kPage + QStringLiteral("</body></html>")).toUtf8());
        f.close();
        DialogArgs = {QStringLiteral("1"), file, kPage};
        editor = Forms::load(QStringLiteral("frm编辑网页"));
        editor->show();
        auto* web = dynamic_cast<EngineWebView*>(editor->findChild<WebView*>(QStringLiteral("webPage")));
        web->setReadTimeout(300000);
        editorView = web->engineView();
        spinUntil([&] { return ask(editorView->page(), QStringLiteral("document.designMode === 'on' && !!window.__pasteDoor")).toBool(); },
                  30000);

        // The bare engine: a page in design mode, nothing of ours.
        bare = std::make_unique<QWebEngineView>();
        bare->resize(700, 440);
        bare->show();
        bool loaded = false;
        QObject::connect(bare->page(), &QWebEnginePage::loadFinished, [&] { loaded = true; });
        bare->setHtml(QStringLiteral("<html><body>") + kPage + QStringLiteral("</body></html>"));
        spinUntil([&] { return loaded; }, 30000);
        ask(bare->page(), QStringLiteral("document.designMode = 'on'; true"));
    }
    ~Session()
    {
        bare.reset();
        Forms::resetForTests();
        ResetDialogExchange();
        Paths::setDataRoot(QString());
    }

    QTemporaryDir home;
    QPointer<Form> editor;
    QWebEngineView* editorView = nullptr;
    std::unique_ptr<QWebEngineView> bare;
};

Session* session = nullptr;

void run(benchmark::State& state, bool ours)
{
    if (!session) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    const QString text = offer(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        MsgBox::clear();
        state.SetIterationTime(pasteAndAnswer(ours ? session->editorView : session->bare.get(), text));
        if (ours && !MsgBox::shown().isEmpty())
            state.SetLabel(("refused: " + MsgBox::last().text).toStdString());
    }
}

void BM_DescriptionPaste(benchmark::State& state) { run(state, true); }

// 15,000 short lines by Ctrl+V and by the engine menu's 粘贴: the time until
// the page answers, and (busy_s) until the busy pointer showed.
void BM_DescriptionPasteRoad(benchmark::State& state)
{
    if (!session) {
        state.SkipWithError("needs a display (DISPLAY)");
        return;
    }
    const Road road = Road(state.range(0));
    const QString text = offer(TextLines, 15000);
    double busy = 0;
    for (auto _ : state) {
        MsgBox::clear();
        state.SetIterationTime(pasteAndAnswer(session->editorView, text, road));
        busy = g_busyAfter;
        if (!MsgBox::shown().isEmpty())
            state.SetLabel(("refused: " + MsgBox::last().text).toStdString());
    }
    state.counters["busy_s"] = busy;
    if (busy < 0)
        state.SetLabel("the busy pointer never showed");
}
void BM_BareEnginePaste(benchmark::State& state) { run(state, false); }

void cases(benchmark::internal::Benchmark* b)
{
    for (const int kind : {TextLines, EmptyLines})
        for (const int lines : {2000, 5000, 10000, 15000})
            b->Args({kind, lines});
    b->Args({LongLine, 1});
    b->Args({Table, 1});
}

}  // namespace

BENCHMARK(BM_DescriptionPaste)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DescriptionPasteRoad)
    ->ArgName("road(0=Ctrl+V,1=menu)")
    ->Arg(CtrlV)
    ->Arg(Menu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BareEnginePaste)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, session); }
