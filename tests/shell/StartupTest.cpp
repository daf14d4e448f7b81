/*
 * Runs the program's Main() on a fresh data root and a copied install folder, and checks the
 * outcome, the messages and the windows left open. Damaged movies or a lock held elsewhere end the
 * start with a message; a marker for this machine leads straight to the login window; otherwise
 * the splash comes first. The splash never blocks, because the modal hook calls onModal, where a
 * test ticks its timer or closes it. Two tests skip Main() and check the movie sizes and the
 * marker rule directly.
 */
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProgressBar>

#include "ShellFixture.h"
#include "shell/frmNetToKova.h"
#include "store/Settings.h"
#include "tutorial/TutorialMovies.h"

namespace {

class StartupTest : public ShellTest {
protected:
    // An install root holding the four movies as installed.
    QString installMovies()
    {
        const QString dir = root() + "/install";
        QDir().mkpath(dir);
        for (const MovieFile& m : kMovieFiles)
            QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/") + m.name, dir + "/" + m.name);
        Paths::setInstallRoot(dir);
        return dir;
    }
};

TEST_F(StartupTest, InstalledMoviesHaveTheirRecordedSizes)
{
    EXPECT_TRUE(MoviesIntact(QStringLiteral(VELMORA_SOURCE_DIR "/resources")));
}

TEST_F(StartupTest, FirstStartShowsTheSplashThenTheLoginWindow)
{
    installMovies();
    // Stays -1 if the hook never runs, which the check for 290 would then reveal.
    int barAfter29 = -1;
    onModal = [&](Form& f) {
        auto* splash = qobject_cast<frmNetToKova*>(&f);
        EXPECT_NE(splash, nullptr);
        EXPECT_EQ(splash->pbarNet->value(), 0);
        // Each tick adds 10, so 29 ticks give 290. The login window may not be open yet; the
        // thirtieth tick finishes the splash.
        for (int i = 0; i < 29; ++i)
            splash->Timer1_Timer();
        barAfter29 = splash->pbarNet->value();
        EXPECT_FALSE(Forms::isLoaded("frmLogin"));
        splash->Timer1_Timer();
        return 0;
    };
    EXPECT_EQ(Main(), StartOutcome::Running);
    EXPECT_EQ(modalSeen, QStringList{"frmNetToKova"});
    EXPECT_EQ(barAfter29, 290);
    EXPECT_FALSE(Forms::isLoaded("frmNetToKova"));
    ASSERT_TRUE(Forms::isLoaded("frmLogin"));
    EXPECT_TRUE(Forms::loaded("frmLogin")->isVisible());
    EXPECT_EQ(AppVersion, "2.0");
}

TEST_F(StartupTest, ThisMachinesMarkerOpensTheLoginWindowAtOnce)
{
    installMovies();
    // For serial 12345 the marker is 1{12345}. It has to be stored before Main() runs, which
    // decides on the splash by it.
    SetGlobalSetting(0, "1{" + serialText() + "}");
    EXPECT_EQ(Main(), StartOutcome::Running);
    EXPECT_TRUE(modalSeen.isEmpty());
    EXPECT_TRUE(Forms::isLoaded("frmLogin"));
}

TEST_F(StartupTest, SplashClosedByItsTitleBarEndsTheProgram)
{
    installMovies();
    onModal = [](Form& f) {
        // Closed before any tick, so the splash has not finished and Main() must not go on to the
        // login window.
        f.close();
        return 0;
    };
    EXPECT_EQ(Main(), StartOutcome::Ended);
    EXPECT_FALSE(Forms::isLoaded("frmLogin"));
}

TEST(StartupMarkerTest, OnlyThisMachinesMarkerAloneSkipsTheSplash)
{
    // The marker has to begin with 1{serial}: 01{12345} and 11{12345} fail although they contain
    // it, while a repeated {12345} behind it does no harm. The sign counts too.
    const struct {
        const char* marker;
        qint32 serial;
        bool skip;
    } cases[] = {
        {"1{12345}", 12345, true},       {"", 12345, false},          {"1{54321}", 12345, false},
        {"01{12345}", 12345, false},     {"11{12345}", 12345, false}, {"1{-12345}", -12345, true},
        {"1{12345}{12345}", 12345, true}, {"1{-12345}", 12345, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkerSkipsSplash(QString::fromUtf8(c.marker), c.serial), c.skip) << c.marker;
}

TEST_F(StartupTest, DamagedMoviesEndTheProgramBeforeAnySettingIsRead)
{
    const auto damage = [](const QString& dir) {
        QFile f(dir + "/divi.dll");
        // Appending keeps the old content and makes the file one byte longer than its recorded
        // size.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
    };
    const auto removeTwo = [](const QString& dir) {
        QFile::remove(dir + "/MFC80CHS.dll");
        QFile::remove(dir + "/matca.ocx");
    };
    // The two lambdas have different types; wrapping them in std::function lets one list hold
    // both.
    for (const auto& spoil : {std::function<void(const QString&)>(damage), std::function<void(const QString&)>(removeTwo)}) {
        MsgBox::clear();
        // A lock left by the previous pass could end this one as a second instance, with the wrong
        // message.
        ReleaseInstanceLock();
        spoil(installMovies());
        EXPECT_EQ(Main(), StartOutcome::Ended);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, DamagedFilesMessage());
        EXPECT_EQ(MsgBox::last().title, "提示");
        EXPECT_TRUE(MsgBox::last().text.startsWith("Velmora软件文件被破坏，无法运行。"));
        EXPECT_FALSE(QFile::exists(dataPath("data/g0.dat")));
        EXPECT_TRUE(Forms::loadedNames().isEmpty());
        // QFile::copy does not overwrite, so a damaged movie left here would survive the next
        // installMovies().
        QDir(root() + "/install").removeRecursively();
    }
}

TEST_F(StartupTest, SecondInstanceIsRefusedAndTouchesNothing)
{
    installMovies();
    // Plays the first instance by holding the lock file in the data root; it is released when this
    // object goes out of scope.
    QLockFile running(root() + "/velmora.lock");
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_EQ(Main(), StartOutcome::Ended);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, AlreadyRunningMessage());
    EXPECT_EQ(MsgBox::last().title, "");
    EXPECT_TRUE(MsgBox::last().text.startsWith("☆Velmora☆软件已经运行了！\r\r注："));
    EXPECT_FALSE(QFile::exists(dataPath("data/g0.dat")));
    EXPECT_TRUE(Forms::loadedNames().isEmpty());
}

}  // namespace
