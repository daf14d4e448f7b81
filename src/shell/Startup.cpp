/*
 * Decides whether the program runs and which window comes first. Main takes the instance lock,
 * sets the process-wide constants, checks the movies and then opens the login window directly or
 * by way of the splash. Windows are opened by name, so they must be registered before Main is
 * called.
 */
#include "shell/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "shell/ErrorReport.h"
#include "shell/ShellPages.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "tutorial/TutorialMovies.h"

namespace {
std::unique_ptr<QLockFile> g_lock;
}

bool MarkerSkipsSplash(const QString& marker, qint32 serial)
{
    if (marker.isEmpty())
        return false;
    // The braces keep serial 12 from matching inside "{123}". With serial 123, "1{123}" leaves "1"
    // and skips the splash, while "{123}" leaves nothing and does not.
    const QString token = QLatin1Char('{') + QString::number(serial) + QLatin1Char('}');
    if (!marker.contains(token))
        return false;
    QString rest = marker;
    rest.remove(token);
    return rest == QLatin1String("1");
}

QString AlreadyRunningMessage()
{
    return QStringLiteral("☆Velmora☆软件已经运行了！\r\r注：若此时您无法找到软件运行的界面，请您销注或重新启动电脑后再试。");
}

QString DamagedFilesMessage()
{
    return QStringLiteral("Velmora软件文件被破坏，无法运行。您需要重新下载和安装此软件才能运行。\r\r") +
           QStringLiteral("注：为了保证您的系统安全，请您务必从Velmora官方网站（") + PublicSiteHost() +
           QStringLiteral("）指定的下载网站下载此软件。");
}

bool AcquireInstanceLock()
{
    const QString root = Paths::dataRoot();
    QDir().mkpath(root);
    // Stale time 0 switches off expiry by age; with Qt's default of 30 seconds a second instance
    // could take the lock from a running one.
    auto lock = std::make_unique<QLockFile>(root + QStringLiteral("/velmora.lock"));
    // A lock left by a process that no longer runs is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // Destroying a QLockFile unlocks it, so the lock has to outlive this function.
    g_lock = std::move(lock);
    return true;
}

void ReleaseInstanceLock() { g_lock.reset(); }

StartOutcome Main()
{
    if (!AcquireInstanceLock()) {
        MsgBox::show(AlreadyRunningMessage(), MsgBox::Icon::Information, QString());
        return StartOutcome::Ended;
    }
    AppVersion = QStringLiteral("2.0");
    // Must precede the movie check, whose message names a host built from ServiceDomain.
    ServiceDomain = DefaultServiceDomain();
    if (!MoviesIntact(Paths::installRoot())) {
        MsgBox::info(DamagedFilesMessage());
        return StartOutcome::Ended;
    }
    // Stays false when the marker cannot be read, which leads to the splash.
    bool skipSplash = false;
    Guarded([&] { skipSplash = MarkerSkipsSplash(GetGlobalSetting(0), GetVolumeSerial(QStringLiteral("c:\\"))); });
    if (skipSplash) {
        Forms::guard([] { Forms::show(QStringLiteral("frmLogin")); });
        return Forms::isLoaded(QStringLiteral("frmLogin")) ? StartOutcome::Running : StartOutcome::Ended;
    }
    Forms::guard([] { Forms::showModal(QStringLiteral("frmNetToKova")); });
    // Closing the splash by its title bar leaves no window to run.
    return Forms::isLoaded(QStringLiteral("frmLogin")) ? StartOutcome::Running : StartOutcome::Ended;
}
