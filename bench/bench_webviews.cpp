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
// BM_BuilderViews: the website builder opened on the demo site of an
// in-process stand-in (the download not timed), from Forms::showModal until
// every view it shows has painted, with the engine already running; against
// one window of the same size holding bare engine views on the same pages.
// Goals: time within 1.3 times the reference, RSS within 1.2 times, no gap
// over 100 ms.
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
// reference and under the builder's opening (BM_BuilderViews).
// VELMORA_TRACE_CLOSE=1 prints when the chooser has gone and how many views
// an apply left as they were.
//
// BM_MainWindowAllTabs: the main window after a login against the stand-in
// service, with every tab opened and loaded; the summed RSS of the process
// tree (goal: under 500 MB). The stand-in runs in a process of its own,
// started by this program beside the worker rather than below it, as members
// run it, so that only the program and the engine's helpers are counted.
//
// Each repetition runs in a fresh child process (this program with --worker),
// so every figure starts from a process without the engine (warm:1 starts it
// before the measured part, as the login window does).
// Medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QPushButton>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>
#include <map>
#include <unistd.h>

#include "BenchMain.h"
#include "EventLoopWait.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "localservice/SiteStore.h"
#include "site/SiteDownload.h"
#include "site/SitePageFiles.h"
#include "website/BuilderLayout.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"
#include "store/ServiceCall.h"

#ifndef VELMORA_LOCALSERVICE_BIN
#define VELMORA_LOCALSERVICE_BIN ""  // not built: the main window's figure is skipped
#endif

namespace {

constexpr int kViews = 41;

// The resident set of this process and every process below it, in bytes.
double treeRss()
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

void report(const char* name, double value) { std::printf("%s %.3f\n", name, value); }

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

// Starts the engine with one blank page in `first` and lets it settle, as
// the main window has done before any window of the program opens.
bool warmEngine(QWidget& first)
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

// Counts a view's page as painted once its first frame has been drawn after
// it loaded.
void countWhenPainted(QWebEngineView* engine, QObject* owner, int& painted)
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
bool inSight(const QWidget* widget)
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

// The builder's screen-sized window in two phases, each until every view in
// sight has painted: its opening, then the canvas scrolled to its end; the
// largest event-loop gap of each.
struct ScreenPhases {
    int phase = 0;  // 0 opening, 1 scrolled, 2 done
    qint64 openGap = 0, scrollGap = 0;
    double openSeconds = 0;
};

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

// The worker of BM_BuilderViews: the builder opened on the demo site of an
// in-process stand-in (its download not timed) until every view it shows has
// painted, or (reference) one window of bare engine views on the same pages.
// The builder's window is made tall enough for the whole canvas, so that
// every area is on the screen; the view of "b.html" lies off the canvas by
// design and is never seen, so both count the 40 views that are.
//
// Screen: the window of a screen's size (1280 x 740) instead, timed until
// the views in sight have painted, then scrolled to the canvas's end until
// the views in sight there have painted too; the gap is the largest of both
// phases. Its reference makes its bare views in a scrolled canvas at the
// builder's pace, two on each turn of the event loop.
int workerBuilder(bool reference, bool screen)
{
    DemoSite site;
    if (!site.start())
        return 2;
    localservice::Server& server = *site.server;
    if (!DownloadSite())
        return 5;

    // Warm: the engine already runs, as it does once the main window is up.
    QWidget first;
    if (!warmEngine(first))
        return 4;

    constexpr int kShown = 40;
    const QSize windowSize = screen ? QSize(1280, 740) : QSize(1280, 2950);
    int painted = 0;
    ScreenPhases phases;
    GapMeter gaps;
    QElapsedTimer clock;
    // Both taken the moment the last view has painted, while every view and
    // its renderer still stand: after that the reference's window is gone and
    // its renderers with it, and the builder is being unloaded.
    double seconds = 0, rss = 0;
    qint64 largestGap = 0;
    auto measure = [&] {
        seconds = clock.nsecsElapsed() / 1e9;
        largestGap = gaps.largest();
        rss = treeRss();
    };
    if (reference) {
        QStringList targets;
        for (int n = 0; n < 34; ++n)
            targets << QUrl::fromLocalFile(SitePagePath(QString::number(n))).toString();
        for (const char* b : {"b1", "b2", "b3"})
            targets << QUrl::fromLocalFile(SitePagePath(QString::fromLatin1(b))).toString();
        targets << BuilderAdvertUrl(QDate::currentDate()) << BuilderSideAdvertUrl(1) << BuilderSideAdvertUrl(2);
        // Timed from the making of the window and its views, as the builder is
        // timed from Forms::showModal, which makes its own: started after the
        // views, the clock let the reference's pages load before it ran.
        clock.start();
        // The builder's window size, so that both draw the same surface.
        QWidget window;
        window.resize(windowSize);
        if (screen) {
            // A canvas of the tall window's size in a scroll area; each slot
            // gets its view on a later turn, two a turn, as the builder's do.
            auto* area = new QScrollArea(&window);
            area->setGeometry(window.rect());
            auto* canvas = new QWidget;
            canvas->resize(1280 - area->verticalScrollBar()->sizeHint().width() - 4, 2950);
            auto* grid = new QGridLayout(canvas);
            grid->setSpacing(2);
            QList<QWidget*> slots;
            for (int i = 0; i < kShown; ++i) {
                auto* slot = new QWidget(canvas);
                (new QGridLayout(slot))->setContentsMargins(0, 0, 0, 0);
                grid->addWidget(slot, i / 7, i % 7);
                slots << slot;
            }
            area->setWidget(canvas);
            int made = 0;
            QTimer maker;
            maker.setInterval(0);
            QObject::connect(&maker, &QTimer::timeout, &window, [&] {
                for (int k = 0; k < 2 && made < kShown; ++k, ++made) {
                    auto* view = new QWebEngineView(slots[made]);
                    view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
                    static_cast<QGridLayout*>(slots[made]->layout())->addWidget(view, 0, 0);
                    countWhenPainted(view, slots[made], painted);
                    view->load(QUrl(targets[made]));
                }
                if (made == kShown)
                    maker.stop();
            });
            maker.start();
            window.show();
            const bool opened = spinUntil([&] { return paintedInSight(slots); }, 60000);
            phases.openSeconds = clock.nsecsElapsed() / 1e9;
            phases.openGap = gaps.largest();
            gaps.restart();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            if (!opened || !spinUntil([&] { return paintedInSight(slots); }, 60000)) {
                std::fprintf(stderr, "the bare views in sight did not paint\n");
                return 3;
            }
            phases.scrollGap = gaps.largest();
            rss = treeRss();
        } else {
            auto* grid = new QGridLayout(&window);
            grid->setSpacing(2);
            for (int i = 0; i < kShown; ++i) {
                auto* view = new QWebEngineView(&window);
                view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
                grid->addWidget(view, i / 7, i % 7);
                countWhenPainted(view, view, painted);
                view->load(QUrl(targets[i]));
            }
            window.show();
            if (!spinUntil([&] { return painted == kShown; }, 60000)) {
                std::fprintf(stderr, "only %d of %d pages painted\n", painted, kShown);
                return 3;
            }
            measure();
        }
    } else {
        RegisterShellForms();
        RegisterWebsiteForms();
        bool ok = false;
        Forms::setBeforeFirstShow([&](Form& form) {
            if (form.formName() != QStringLiteral("frm网店官网"))
                return;
            form.resize(windowSize);
            QList<WebView*> shownViews;
            for (WebView* view : form.findChildren<WebView*>()) {
                if (view->objectName() == QStringLiteral("webBack"))
                    continue;
                QObject::connect(view, &WebView::navigationComplete, view, [view, &painted] {
                    auto* engine = view->findChild<QWebEngineView*>();
                    if (engine && !view->property("watched").toBool()) {
                        view->setProperty("watched", true);
                        countWhenPainted(engine, view, painted);
                        engine->page()->runJavaScript(
                            QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                           "document.title='painted';});});"),
                            QWebEngineScript::ApplicationWorld);
                    }
                });
                shownViews << view;
            }
            auto* check = new QTimer(&form);
            QObject::connect(check, &QTimer::timeout, &form, [&, check, shownViews] {
                if (screen) {
                    if (!paintedInSight(shownViews))
                        return;
                    if (phases.phase == 0) {
                        phases.openSeconds = clock.nsecsElapsed() / 1e9;
                        phases.openGap = gaps.largest();
                        gaps.restart();
                        phases.phase = 1;
                        auto* builder = static_cast<frm网店官网*>(&form);
                        builder->vscWeb->setValue(builder->vscWeb->maximum());
                        return;
                    }
                    phases.scrollGap = gaps.largest();
                    phases.phase = 2;
                    ok = true;
                    check->stop();
                    rss = treeRss();
                    form.Unload();
                    return;
                }
                if (painted < kShown)
                    return;
                ok = true;
                check->stop();
                measure();
                form.Unload();
            });
            check->start(5);
            QTimer::singleShot(60000, &form, [&form, shownViews, &phases] {
                // Which views in sight never painted, for whoever reads the failure.
                for (QWidget* v : shownViews)
                    if (inSight(v) && !v->property("counted").toBool())
                        std::fprintf(stderr, "not painted in phase %d: %s at %d,%d %dx%d\n", phases.phase,
                                     qPrintable(v->objectName()), v->mapTo(&form, QPoint()).x(),
                                     v->mapTo(&form, QPoint()).y(), v->width(), v->height());
                form.Unload();
            });
        });
        clock.start();
        Forms::showModal(QStringLiteral("frm网店官网"));
        if (!ok) {
            std::fprintf(stderr, "only %d of %d builder views painted\n", painted, kShown);
            return 3;
        }
    }
    if (screen) {
        seconds = phases.openSeconds;
        largestGap = std::max(phases.openGap, phases.scrollGap);
        report("gap_open_ms", double(phases.openGap));
        report("gap_scroll_ms", double(phases.scrollGap));
    }
    report("seconds", seconds);
    report("rss", rss);
    report("gap_ms", double(largestGap));
    server.stop();
    return 0;
}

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
        QStringList targets;
        for (int n = 0; n < 34; ++n)
            targets << QUrl::fromLocalFile(SitePagePath(QString::number(n))).toString();
        for (const char* b : {"b1", "b2", "b3"})
            targets << QUrl::fromLocalFile(SitePagePath(QString::fromLatin1(b))).toString();
        targets << BuilderAdvertUrl(QDate::currentDate()) << BuilderSideAdvertUrl(1) << BuilderSideAdvertUrl(2);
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

// The worker of BM_MainWindowAllTabs: the program against the stand-in that
// $VELMORA_SERVICE_DOMAIN names.
int workerMainWindow()
{
    QTemporaryDir home;
    Paths::setDataRoot(home.path());
    ResetMemberContext();
    MsgBox::setTestMode(true);
    Forms::setModalHook([](Form&) { return 0; });
    if (qEnvironmentVariableIsEmpty("VELMORA_SERVICE_DOMAIN"))
        return 2;
    RegisterShellForms();

    auto* login = Forms::get<frmLogin>(QStringLiteral("frmLogin"));
    while (login->Timer1->isActive())
        login->Timer1_Timer();
    login->cobUser->setEditText(QStringLiteral("demo"));
    login->txtPassword->setText(QStringLiteral("demo123"));
    login->cmdLogin_Click();
    auto* main = qobject_cast<frmMain*>(Forms::loaded(QStringLiteral("frmMain")));
    if (!main) {
        std::fprintf(stderr, "no main window after the login\n");
        return 3;
    }
    main->show();
    // Every tab in turn, each until its page has loaded, then the start tab.
    std::map<WebView*, bool> loaded;
    for (WebView* v : {main->webMain, main->webShop, main->webWebsite, main->webPicture, main->webMyKova})
        QObject::connect(v, &WebView::navigationComplete, v, [&loaded, v](const QString& url) {
            if (!url.startsWith(QLatin1String("file:")))
                loaded[v] = true;
        });
    WebView* views[] = {main->webShop, main->webWebsite, main->webPicture, main->webMyKova};
    for (int tab = 0; tab < 4; ++tab) {
        main->stabMenu->setCurrentIndex(tab);
        if (!spinUntil([&] { return loaded[views[tab]] && loaded[main->webMain]; }, 30000)) {
            std::fprintf(stderr, "tab %d did not load\n", tab);
            return 4;
        }
    }
    main->stabMenu->setCurrentIndex(0);
    // The pages' own late work (pictures, scripts) settles.
    spinUntil([] { return false; }, 1000);
    report("rss", treeRss());
    Forms::resetForTests();
    return 0;
}

// The stand-in service in a process of its own on a free loopback port, with
// a fresh data folder; ends with the object.
class StandIn {
public:
    StandIn()
    {
        m_process.setProgram(QStringLiteral(VELMORA_LOCALSERVICE_BIN));
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_data.path()});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        // "velmora-localservice: listening on 127.0.0.1:N, domain D, data F"
        QByteArray line;
        while (!line.contains('\n') && m_process.waitForReadyRead(30000))
            line += m_process.readAllStandardOutput();
        const int at = line.indexOf("domain ");
        const int end = line.indexOf(',', at);
        if (at >= 0 && end > at)
            m_domain = QString::fromUtf8(line.mid(at + 7, end - at - 7));
    }
    ~StandIn()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Empty when it did not start.
    QString domain() const { return m_domain; }

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_domain;
};

// Runs this program as a worker and reads its figures.
std::map<std::string, double> runWorker(const char* what, std::string* error, const QString& serviceDomain = {})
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

void BM_FortyOneLocalViews(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    double rss = 0, gap = 0;
    for (auto _ : state) {
        std::string error;
        auto f = runWorker(state.range(0) ? "views-warm" : "views", &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f["seconds"]);
        rss = f["rss"];
        gap = f["gap_ms"];
    }
    state.counters["rss_MiB"] = rss / (1024 * 1024);
    state.counters["gap_ms"] = gap;
}

// The builder window on the demo site until its views have painted (arg 0),
// against one window of bare engine views on the same pages (arg 1).
void BM_BuilderViews(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    double rss = 0, gap = 0;
    for (auto _ : state) {
        std::string error;
        auto f = runWorker(state.range(0) ? "builder-reference" : "builder", &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f["seconds"]);
        rss = f["rss"];
        gap = f["gap_ms"];
    }
    state.counters["rss_MiB"] = rss / (1024 * 1024);
    state.counters["gap_ms"] = gap;
}

// The builder in a window of a screen's size, opened and then scrolled to
// the canvas's end, each until the views in sight have painted (arg 0),
// against bare views made two a turn in a scrolled canvas of the same size
// (arg 1). The time is the opening's; gap_ms is the largest event-loop gap of
// both phases, gap_open_ms and gap_scroll_ms each phase's.
void BM_BuilderScreen(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    std::map<std::string, double> f;
    for (auto _ : state) {
        std::string error;
        f = runWorker(state.range(0) ? "builder-screen-reference" : "builder-screen", &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f["seconds"]);
    }
    state.counters["rss_MiB"] = f["rss"] / (1024 * 1024);
    state.counters["gap_ms"] = f["gap_ms"];
    state.counters["gap_open_ms"] = f["gap_open_ms"];
    state.counters["gap_scroll_ms"] = f["gap_scroll_ms"];
}

// Arg 0: apply (0 close, 1 apply the first design); arg 1: reference.
void BM_TemplateChooserClose(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const bool apply = state.range(0) != 0, reference = state.range(1) != 0;
    double gap = 0;
    for (auto _ : state) {
        std::string error;
        auto f = runWorker(apply ? (reference ? "template-apply-reference" : "template-apply")
                                 : (reference ? "template-close-reference" : "template-close"),
                           &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f["seconds"]);
        gap = f["gap_ms"];
    }
    state.counters["gap_ms"] = gap;
}

void BM_MainWindowAllTabs(benchmark::State& state)
{
    if (!haveDisplay()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    double rss = 0;
    for (auto _ : state) {
        const StandIn standIn;
        if (standIn.domain().isEmpty()) {
            state.SkipWithError("the stand-in service did not start");
            return;
        }
        std::string error;
        auto f = runWorker("mainwindow", &error, standIn.domain());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(1);
        rss = f["rss"];
    }
    state.counters["rss_MB"] = rss / 1e6;
}

}  // namespace

BENCHMARK(BM_FortyOneLocalViews)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuilderViews)->ArgName("reference")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuilderScreen)->ArgName("reference")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TemplateChooserClose)
    ->ArgNames({"apply", "reference"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MainWindowAllTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    TuneAllocator();
    if (argc == 3 && qstrcmp(argv[1], "--worker") == 0) {
        // As the velmora program sets up its application.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        WebView::configureEngine();
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        if (qstrcmp(argv[2], "views") == 0 || qstrcmp(argv[2], "views-warm") == 0)
            return workerViews(qstrcmp(argv[2], "views-warm") == 0);
        if (qstrcmp(argv[2], "builder") == 0 || qstrcmp(argv[2], "builder-reference") == 0)
            return workerBuilder(qstrcmp(argv[2], "builder-reference") == 0, false);
        if (qstrcmp(argv[2], "builder-screen") == 0 || qstrcmp(argv[2], "builder-screen-reference") == 0)
            return workerBuilder(qstrcmp(argv[2], "builder-screen-reference") == 0, true);
        if (qstrcmp(argv[2], "mainwindow") == 0)
            return workerMainWindow();
        if (qstrcmp(argv[2], "template-close") == 0 || qstrcmp(argv[2], "template-close-reference") == 0)
            return workerTemplateClose(qstrcmp(argv[2], "template-close-reference") == 0);
        if (qstrcmp(argv[2], "template-apply") == 0 || qstrcmp(argv[2], "template-apply-reference") == 0)
            return workerTemplateClose(qstrcmp(argv[2], "template-apply-reference") == 0, true);
        return 2;
    }
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
