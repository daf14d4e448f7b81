// Run: build/bench/bench_startup --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// Time from starting the velmora program to its login window on the screen,
// on a machine where a member has logged in before (no splash). The program
// is started as a child process (build/bin/velmora beside this benchmark's
// folder, or $VELMORA_BIN) with VELMORA_EXIT_WHEN_SHOWN=frmLogin, so it
// reports the first paint of the login window and ends. Goal: under 1.5 s.
//
// With a display (DISPLAY set) the program starts on it, as members start it,
// whatever platform this benchmark itself runs on; without one it runs on
// Qt's offscreen platform, which leaves out the window system's part of the
// start. VELMORA_START_PLATFORM names another platform for the program. The
// label says which one was measured.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "platform/system/Paths.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace {

QString velmoraBinary()
{
    const QString env = qEnvironmentVariable("VELMORA_BIN");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/velmora");
}

void BM_StartToLoginWindow(benchmark::State& state)
{
    const QString binary = velmoraBinary();
    if (!QFileInfo(binary).isExecutable()) {
        state.SkipWithError("velmora binary not found (build the velmora target or set VELMORA_BIN)");
        return;
    }
    QTemporaryDir home;
    Paths::setDataRoot(home.path());
    ResetMemberContext();
    // This machine's first-start marker, so the login window opens at once.
    SetGlobalSetting(0, QStringLiteral("1{") + QString::number(GetVolumeSerial(QStringLiteral("c:\\"))) +
                            QStringLiteral("}"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_HOME"), home.path());
    env.insert(QStringLiteral("VELMORA_EXIT_WHEN_SHOWN"), QStringLiteral("frmLogin"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QString platform = qEnvironmentVariable("VELMORA_START_PLATFORM");
    if (platform.isEmpty())
        platform = qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen") : QStringLiteral("xcb");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    state.SetLabel(platform.toStdString());

    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        QElapsedTimer t;
        t.start();
        p.start(binary, {});
        QByteArray err;
        while (!err.contains("shown frmLogin") && p.waitForReadyRead(10000))
            err += p.readAllStandardError();
        const bool shown = err.contains("shown frmLogin");
        const double seconds = t.nsecsElapsed() / 1e9;
        p.waitForFinished(10000);
        if (!shown) {
            state.SkipWithError("the login window was not shown");
            break;
        }
        state.SetIterationTime(seconds);
    }
    Paths::setDataRoot(QString());
}

}  // namespace

BENCHMARK(BM_StartToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    TuneAllocator();
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
