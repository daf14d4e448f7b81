// The main window's memory, on a real display (run it under
// xvfb-run -a -s "-screen 0 1280x1024x24"; without DISPLAY it skips).
//
// BM_MainWindowAllTabs: the main window after a login against the stand-in
// service, with every tab opened and loaded; the summed RSS of the process
// tree (goal: under 500 MB). The stand-in runs in a process of its own,
// started by this program beside the worker rather than below it, as members
// run it, so that only the program and the engine's helpers are counted.
//
// Each repetition runs in a fresh worker process (bench/WebViewWorker.h), so
// every figure starts from a process without the engine; the engine's
// warm-up, made there for every worker, starts it before the measured part,
// as the login window does.
// Medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>

#include "WebViewWorker.h"
#include "platform/forms/Form.h"
#include "shell/ShellForms.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"

#ifndef VELMORA_LOCALSERVICE_BIN
#define VELMORA_LOCALSERVICE_BIN ""  // not built: the main window's figure is skipped
#endif

namespace {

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

BENCHMARK(BM_MainWindowAllTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunWorkerBenchmarks(argc, argv, [](const QByteArray& what) {
        if (what == "mainwindow")
            return workerMainWindow();
        return 2;
    });
}
