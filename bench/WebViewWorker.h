#pragma once
// What the programs that time web views share: each repetition runs in a
// fresh worker process (the program itself with --worker NAME, set up as the
// velmora program sets up its application), which prints its figures as
// "name value" lines; the engine's warm-up that every worker makes before
// the part it times, as the login window's page starts the engine before any
// other window can open; the resident set of the process tree, the largest
// event-loop gap, and when a view has painted; the demo member's site on an
// in-process stand-in for the builder's workers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchMain.h"
#include "EventLoopWait.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "localservice/Server.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "website/BuilderLayout.h"

// The resident set of this process and every process below it, in bytes.
inline double treeRss()
{
    std::map<int, int> parentOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name may hold spaces; the fields after it do not.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            parentOf[pid] = rest[1].toInt();
    }
    const int self = int(getpid());
    double bytes = 0;
    for (const auto& [pid, parent] : parentOf) {
        bool inTree = pid == self;
        for (int p = parent, hops = 0; !inTree && p > 1 && hops < 64; ++hops) {
            inTree = p == self;
            const auto it = parentOf.find(p);
            p = it == parentOf.end() ? 0 : it->second;
        }
        if (!inTree)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& l : status.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                bytes += l.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return bytes;
}

// The largest interval between ticks of a 10 ms repeating timer.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_clock.restart();
            if (qEnvironmentVariableIsSet("VELMORA_TRACE_GAPS") && gap > 100)
                std::fprintf(stderr, "gap %lld ms ending at %lld ms (monotonic %lld)\n", gap, m_since.elapsed(), m_clock.msecsSinceReference());
            m_largest = std::max(m_largest, gap);
        });
        m_since.start();
        m_clock.start();
        m_timer.start();
    }
    qint64 largest() const { return m_largest; }
    // Starts a new measurement from now.
    void restart()
    {
        m_largest = 0;
        m_clock.restart();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_since;
    qint64 m_largest = 0;
};


// One figure of a worker, for runWorker to read.
inline void report(const char* name, double value) { std::printf("%s %.3f\n", name, value); }

// Starts the engine with one blank page in `first` and lets it settle, as
// the main window has done before any window of the program opens.
inline bool warmEngine(QWidget& first)
{
    first.resize(200, 150);
    WebView* view = WebView::create(&first, QStringLiteral("first"));
    view->resize(200, 150);
    bool done = false;
    QObject::connect(view, &WebView::navigationComplete, [&done] { done = true; });
    view->navigate(QStringLiteral("about:blank"));
    first.show();
    if (!spinUntil([&] { return done; }, 30000))
        return false;
    spinUntil([] { return false; }, 500);
    return true;
}

// Counts a view's page as painted once its first frame has been drawn after
// it loaded.
inline void countWhenPainted(QWebEngineView* engine, QObject* owner, int& painted)
{
    auto* page = engine->page();
    QObject::connect(page, &QWebEnginePage::titleChanged, owner, [owner, &painted](const QString& t) {
        if (t == QLatin1String("painted") && !owner->property("counted").toBool()) {
            owner->setProperty("counted", true);
            ++painted;
        }
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, owner, [page](bool) {
        page->runJavaScript(QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                           "document.title='painted';});});"),
                            QWebEngineScript::ApplicationWorld);
    });
}

// Whether some of the widget lies inside its window, every parent's clip
// taken into account. (visibleRegion() will not do: the engine view inside
// covers the widget and is subtracted from it.)
inline bool inSight(const QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    QRect r = widget->rect();
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        r = r.translated(w->pos()) & w->parentWidget()->rect();
        if (r.isEmpty())
            return false;
    }
    return !r.isEmpty();
}

// Whether every view of `views` that can be seen in its window has painted
// (its "counted" property set) and at least one can be seen.
template <class Views>
bool paintedInSight(const Views& views)
{
    int seen = 0;
    for (QWidget* v : views) {
        if (!inSight(v))
            continue;
        ++seen;
        if (!v->property("counted").toBool())
            return false;
    }
    return seen > 0;
}

// The demo member on the sub-domain "bench" of an in-process stand-in, with
// the member context and settings the builder's workers start from.
struct DemoSite {
    QTemporaryDir home, serviceDir;
    std::unique_ptr<localservice::Server> server;
    bool start()
    {
        Paths::setDataRoot(home.path());
        ResetMemberContext();
        MsgBox::setTestMode(true);
        server = std::make_unique<localservice::Server>(serviceDir.path());
        if (!server->start(0) ||
            !localservice::SetMemberDomain(server->state(), localservice::kDemoMember, QStringLiteral("bench")))
            return false;
        ServiceDomain = server->serviceDomain();
        AppVersion = QStringLiteral("2.0");
        LoginInfo = *localservice::FindMember(server->state(), localservice::kDemoMember);
        CurrentUser = LoginInfo.value(localservice::MemberField::Name);
        UserHost = LoginInfo.value(localservice::MemberField::HostPrefix);
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        QDir().mkpath(UserDataPath + QStringLiteral("/data"));
        CreateUserSettings();
        SetUserSetting(31, QStringLiteral("3"));
        SetUserSetting(40, QStringLiteral("1"));
        return true;
    }
};

// The 40 pages the builder shows on the demo site, for bare views to load:
// its 34 areas, the three banners and the three adverts.
inline QStringList builderPageTargets()
{
    QStringList targets;
    for (int n = 0; n < 34; ++n)
        targets << QUrl::fromLocalFile(SitePagePath(QString::number(n))).toString();
    for (const char* b : {"b1", "b2", "b3"})
        targets << QUrl::fromLocalFile(SitePagePath(QString::fromLatin1(b))).toString();
    targets << BuilderAdvertUrl(QDate::currentDate()) << BuilderSideAdvertUrl(1) << BuilderSideAdvertUrl(2);
    return targets;
}

// Runs this program as a worker and reads its figures.
inline std::map<std::string, double> runWorker(const char* what, std::string* error, const QString& serviceDomain = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!serviceDomain.isEmpty())
        env.insert(QStringLiteral("VELMORA_SERVICE_DOMAIN"), serviceDomain);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), QString::fromLatin1(what)});
    std::map<std::string, double> figures;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = std::string("the worker failed: ") + what;
        return figures;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2)
            figures[f[0].toStdString()] = f[1].toDouble();
    }
    return figures;
}

// Runs the worker `what` once an iteration, with its "seconds" as the
// iteration's time, and gives the benchmark the last run's figures named in
// `figures` as counters ("rss" in MiB, as rss_MiB). A missing display or a
// failed worker skips the benchmark and says why.
inline void timeWorker(benchmark::State& state, const char* what, std::initializer_list<const char*> figures)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    std::map<std::string, double> f;
    for (auto _ : state) {
        std::string error;
        f = runWorker(what, &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f["seconds"]);
    }
    for (const std::string name : figures) {
        if (name == "rss")
            state.counters["rss_MiB"] = f[name] / (1024 * 1024);
        else
            state.counters[name] = f[name];
    }
}

// The program's start: as a worker (--worker NAME), the application set up
// as the velmora program sets up its own, then `work(NAME)`, whose return is
// the exit code (2 for a name it does not know); otherwise the benchmarks.
template <class Work>
int RunWorkerBenchmarks(int argc, char** argv, Work work)
{
    TuneAllocator();
    if (argc == 3 && qstrcmp(argv[1], "--worker") == 0) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        WebView::configureEngine();
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        return work(QByteArray(argv[2]));
    }
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
