/*
 * Logs in through the login window against an account service run by the test, and checks the
 * messages, windows, settings and files that follow. SetUp leaves the opening progress finished
 * and demo's valid name and password typed, so cmdLogin_Click alone is a good login. Tests shape
 * the answer beforehand through the member's row, the notice rows or an injected fault.
 * restartWindows begins a new run over the same stored files, after which the login window has to
 * be fetched again.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "AccountServiceFixture.h"
#include "ScriptedHttpServer.h"
#include "localservice/Members.h"
#include "localservice/Notices.h"
#include "shell/LoginRules.h"
#include "shell/PasswordRules.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "shell/frm修改密码.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"

namespace {

class LoginWithServiceTest : public AccountServiceTest {
protected:
    void SetUp() override
    {
        AccountServiceTest::SetUp();
        openLoginWindow();
        // Drops whatever was reported while the window opened, so that the tests count only the
        // messages of their own login.
        MsgBox::clear();
        type("demo", "demo123");
    }
    // The login window after its opening progress.
    void openLoginWindow()
    {
        login = Forms::get<frmLogin>("frmLogin");
        while (login->Timer1->isActive())
            login->Timer1_Timer();
    }
    void type(const QString& name, const QString& password)
    {
        login->cobUser->setEditText(name);
        login->txtPassword->setText(password);
    }
    // Changes one field of demo's row and keeps the rest. The row is a local copy, so the service
    // sees the change only once UpdateMember has written it back.
    void setMemberField(int field, const QString& value)
    {
        QStringList row = *localservice::FindMember(server->state(), "demo");
        row[field] = value;
        localservice::UpdateMember(server->state(), row);
    }
    QString answerFile() const { return Paths::data("\\UserData\\demo\\u1.dat"); }
    Table loginList() { return ReadTable(Paths::data("\\data\\g1.dat"), "LoginList"); }
    // The window is back to idle with the focus where a new try begins.
    void expectReset()
    {
        EXPECT_TRUE(login->picLoadInfo->isHidden());
        // The bar goes back to 0, neither the 10 it opens with nor the 300 at which the opening
        // progress ends.
        EXPECT_EQ(login->proLogin->value(), 0);
        EXPECT_TRUE(login->cmdLogin->isEnabled());
        EXPECT_TRUE(login->cobUser->isEnabled());
        EXPECT_FALSE(Forms::isLoaded("frmMain"));
    }

    // Not owned here. The window is unloaded when the main window opens, so a test that logs in
    // again must fetch it anew first.
    frmLogin* login = nullptr;
};

TEST_F(LoginWithServiceTest, LoginStoresTheAnswerMarksTheMachineAndOpensTheMainWindow)
{
    // Blanks around the name and its capitals must not count: the current user, the data folder
    // and the login list all have to read demo.
    type("  DeMo ", "demo123");
    login->cheSavePsw->setChecked(true);
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_EQ(CurrentUser, "demo");
    EXPECT_EQ(UserHost, "www1001");
    EXPECT_EQ(UserDataPath, Paths::data("\\UserData\\demo"));
    EXPECT_EQ(LoginField(11), "k1001");
    // The row kept in memory and the first row of the stored answer must agree, since both come
    // from the same LoginBackInfo table.
    EXPECT_EQ(ReadTable(answerFile(), "LoginBackInfo").value(0), LoginInfo);
    EXPECT_EQ(ReadTable(answerFile(), "SysInfo").size(), 5);
    for (const char* sub : {"temp", "data", "UpLoadPicture"})
        EXPECT_TRUE(QDir(Paths::resolve(UserDataPath, sub)).exists()) << sub;
    // This setting is the mark a good login leaves on the machine; the tests of refused logins
    // check that it stays empty.
    EXPECT_EQ(GetGlobalSetting(0), "1{" + serialText() + "}");
    EXPECT_EQ(GetGlobalSetting(5), machineCode());
    EXPECT_EQ(GetUserSetting(0), "www1001");
    const Table list = loginList();
    // One member and the spare empty row that ends the list.
    ASSERT_EQ(list.size(), 2);
    // With the box ticked the third field holds the digest of the password, never the password as
    // typed.
    EXPECT_EQ(list[0], (QStringList{machineCode(), "demo", LoginDigest("demo123"), "www1001", ""}));
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
    EXPECT_FALSE(Forms::isLoaded("frmLogin"));
}

TEST_F(LoginWithServiceTest, AMainWindowThatFailsToOpenIsReportedAndTheLoginStays)
{
    // Puts a main window whose load throws in place of the usual one, so the login itself succeeds
    // and only the last step fails.
    Forms::registerForm("frmMain", []() -> Form* {
        struct Failing : Form {
            Failing() : Form("frmMain") {}
            void Form_Load() override { throw std::runtime_error("broken"); }
        };
        return new Failing;
    });
    login->cmdLogin_Click();
    EXPECT_EQ(MsgBox::last().text, Forms::kUnexpectedError);
    EXPECT_EQ(Forms::loaded("frmLogin"), login);
    expectReset();
    // The member can try again at once.
    Forms::unregisterForm("frmMain");
    MsgBox::clear();
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // The main window's own load is what closes the login window. With frmMain unregistered that
    // load does not run, so the login window stays although the second try ends without a message.
    EXPECT_EQ(Forms::loaded("frmLogin"), login);
}

TEST_F(LoginWithServiceTest, RememberedDigestIsSentAsStoredAndUntickedBoxSavesNone)
{
    // Three runs over the same files: the first saves no digest, the second saves one, the third
    // logs in with it.
    login->cheSavePsw->setChecked(false);
    login->cmdLogin_Click();
    EXPECT_EQ(loginList()[0][2], "");

    // A second run: the member is listed, its digest saved this time.
    restartWindows();
    login = Forms::get<frmLogin>("frmLogin");
    EXPECT_EQ(login->cobUser->currentText(), "demo");
    type("demo", "demo123");
    login->cheSavePsw->setChecked(true);
    login->cmdLogin_Click();
    EXPECT_EQ(loginList()[0][2], LoginDigest("demo123"));

    // Third run: the saved digest logs in without the password being typed.
    restartWindows();
    login = Forms::get<frmLogin>("frmLogin");
    EXPECT_EQ(login->txtPassword->text(), QString(16, '*'));
    // The password box is left alone, because editing it drops the saved digest. The handler is
    // called directly, so the opening progress need not be run out first.
    login->txtPassword_KeyDown_Enter();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
}

TEST_F(LoginWithServiceTest, InputIsCheckedBeforeAnythingIsSent)
{
    // The name becomes the name of a folder under UserData, so dots, slashes, backslashes and
    // control characters are refused along with blank and overlong input. The first name has 21
    // characters, one more than allowed.
    const struct {
        const char* name;
        const char* password;
        QString message;
    } cases[] = {
        {"a23456789012345678901", "x", kNameTooLong},
        {"   ", "x", kNameOrPasswordEmpty},
        {"demo", "   ", kNameOrPasswordEmpty},
        {"..", "x", kBadInput},
        {"../outside", "x", kBadInput},
        {"a\\b", "x", kBadInput},
        {"tab\there", "x", kBadInput},
    };
    for (const auto& c : cases) {
        MsgBox::clear();
        type(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        login->cmdLogin_Click();
        EXPECT_EQ(MsgBox::last().text, c.message) << c.name;
        // CurrentUser is still empty, so the refusal came before the name was taken over.
        EXPECT_TRUE(CurrentUser.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QDir(Paths::data("\\UserData")).exists());
    // This is where the name ../outside would lead from UserData.
    EXPECT_FALSE(QFile::exists(root() + "/outside"));

    // Twenty characters are accepted: the service answers (no such member).
    type("a2345678901234567890", "x");
    login->cmdLogin_Click();
    // A name the service does not know gets the same message as a wrong password, so the member is
    // not told which of the two was wrong.
    EXPECT_EQ(MsgBox::last().text, kWrongPassword);
    expectReset();
}

TEST_F(LoginWithServiceTest, RefusalsAndFailuresGiveTheirMessages)
{
    using localservice::Fault;
    const struct {
        Fault fault;
        QString message;  // empty: the network-error window instead
    } cases[] = {
        {{Fault::Kind::Refusal, "LoginSoft2", 500, 0, "__Login__False__", 1}, kWrongPassword},
        {{Fault::Kind::Refusal, "LoginSoft2", 500, 0, "__Login__DBFalse__", 1}, kDatabaseDown},
        {{Fault::Kind::Refusal, "LoginSoft2", 500, 0, "__Login__Data_Error__", 1}, kBadInput},
        {{Fault::Kind::Refusal, "LoginSoft2", 500, 0, "something else", 1}, QString()},
        {{Fault::Kind::DescriptionNotFound, "shopwebser001", 404, 0, "", 1}, QString()},
        {{Fault::Kind::Delay, "LoginSoft2", 500, 3000, "", 1}, kNetworkBusyMessage},
    };
    // The Delay case waits 3000, longer than the timeouts of 1000 set here, so it ends in the busy
    // message and not in an answer.
    Http::setTimeouts({1000, 1000});
    for (const auto& c : cases) {
        MsgBox::clear();
        modalSeen.clear();
        server->faults().add(c.fault);
        // The name and password from SetUp stay in the boxes after a failure, so the same click
        // serves as the next try on the same window.
        login->cmdLogin_Click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(MsgBox::shown().isEmpty()) << c.fault.answer.toStdString();
            EXPECT_EQ(modalSeen, QStringList{"frmNetError"});
        } else {
            EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_TRUE(modalSeen.isEmpty());
        }
        expectReset();
        // No refusal or failure may leave the mark of a good login.
        EXPECT_TRUE(GetGlobalSetting(0).isEmpty());
        // Clears the fault even if the login did not use it up, so it cannot reach the next case.
        server->faults().clear();
    }
}

TEST_F(LoginWithServiceTest, MemberOfAnotherProductIsRefused)
{
    setMemberField(localservice::MemberField::Product, "2");
    type("Demo", "demo123");
    login->cmdLogin_Click();
    // The message repeats the name as it was typed, with its capital, although the login itself
    // works with the name in small letters.
    EXPECT_EQ(MsgBox::last().text, NotMemberMessage("Demo"));
    EXPECT_TRUE(MsgBox::last().text.contains("本平台(velmora.localhost:"));
    expectReset();
    EXPECT_TRUE(GetGlobalSetting(0).isEmpty());
    // The refusal comes before the login list is written, and no earlier login in this test has
    // created the file.
    EXPECT_FALSE(QFile::exists(Paths::data("\\data\\g1.dat")));
}

TEST_F(LoginWithServiceTest, EachNoticeRowBehavesAsItsKind)
{
    const QString home = "http://home" + ServiceDomain;
    // Rows 0 and 3 open the notice window, row 3 with the member's name and host prefix in the
    // address. Rows 2 and 4 show their text in a message box. Row 1 shows its text and ends the
    // program. The last two cases have two active rows and pin that they are shown in row order.
    const struct {
        QList<int> active;
        QStringList windows;  // the notice window's address at each showing
        QStringList messages;
        bool ends;
    } cases[] = {
        {{0}, {home + "/notice/notice0.html"}, {}, false},
        {{1}, {}, {"stop"}, true},
        {{2}, {}, {"msg2"}, false},
        {{3}, {home + "/notice/notice3.html?k1=demo&k2=www1001"}, {}, false},
        {{4}, {}, {"msg4"}, false},
        {{0, 3}, {home + "/notice/notice0.html", home + "/notice/notice3.html?k1=demo&k2=www1001"}, {}, false},
        {{2, 4}, {}, {"msg2", "msg4"}, false},
    };
    const QString texts[] = {"", "stop", "msg2", "", "msg4"};
    for (const auto& c : cases) {
        // Sets all five rows in each pass, so a row that was active in the case before is switched
        // off again.
        for (int row = 0; row < 5; ++row)
            localservice::SetSystemNotice(server->state(), row, c.active.contains(row), texts[row]);
        restartWindows();
        MsgBox::clear();
        QStringList shownAt;
        // Reads the address while the notice window is still open, then closes it so that the
        // login can go on. shownAt is new in each pass and collects the windows of that login
        // alone.
        onModal = [&](Form& f) {
            if (f.formName() == "frmSysInfo")
                shownAt << web("frmSysInfo", "webSysInfo")->location();
            f.close();
            return 0;
        };
        // Removes the list left by the pass before, so that its presence at the end tells whether
        // this login wrote it.
        QFile::remove(Paths::data("\\data\\g1.dat"));
        login = Forms::get<frmLogin>("frmLogin");
        type("demo", "demo123");
        login->cmdLogin_Click();
        EXPECT_EQ(shownAt, c.windows) << c.active.first();
        QStringList messages;
        for (const auto& m : MsgBox::shown())
            messages << m.text;
        EXPECT_EQ(messages, c.messages) << c.active.first();
        EXPECT_EQ(Program::endRequested(), c.ends);
        EXPECT_EQ(Forms::isLoaded("frmMain"), !c.ends);
        // Ending at row 1 comes after the answer and the marker, before the login list.
        EXPECT_TRUE(QFile::exists(answerFile()));
        EXPECT_FALSE(GetGlobalSetting(0).isEmpty());
        EXPECT_EQ(QFile::exists(Paths::data("\\data\\g1.dat")), !c.ends);
    }
}

TEST_F(LoginWithServiceTest, SilencedRowFourAndMissingRowsShowNothing)
{
    localservice::SetSystemNotice(server->state(), 4, true, "msg4");
    // The member's own setting silences row 4, although the row is active at the service.
    setMemberField(localservice::MemberField::SilenceNotice, "1");
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_TRUE(Forms::isLoaded("frmMain"));

    // An answer whose SysInfo has two rows: the missing ones are inactive.
    restartWindows();
    const QStringList member = *localservice::FindMember(server->state(), "demo");
    // Rows 0 and 1 are present and inactive; rows 2 to 4 are left out altogether.
    const QString tables = BuildTableText({member}, "LoginBackInfo") +
                           BuildTableText({{"0", "0", "", ""}, {"1", "0", "", ""}}, "SysInfo");
    // A Refusal fault can carry any text as its answer. Here it delivers a good login put together
    // by hand: the OK mark followed by the tables in wire form.
    server->faults().add({localservice::Fault::Kind::Refusal, "LoginSoft2", 500, 0,
                          "__Login__OK__" + ToWireText(tables), 1});
    login = Forms::get<frmLogin>("frmLogin");
    type("demo", "demo123");
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
}

TEST_F(LoginWithServiceTest, AnAnswerCutShortIsNotTakenFromTheFormerLogin)
{
    login->cmdLogin_Click();
    ASSERT_TRUE(Forms::isLoaded("frmMain"));
    // Keeps the bytes of the answer file as the good login left them, to compare with after the
    // failed one.
    const QByteArray stored = [&] {
        QFile f(answerFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The next run's answer stops inside its last table.
    restartWindows();
    const QStringList member = *localservice::FindMember(server->state(), "demo");
    // The member's table is whole, but the second one breaks off after two fields, without the
    // rest of its row or its end.
    const QString cut = BuildTableText({member}, "LoginBackInfo") + "0</F>1</F>";
    server->faults().add({localservice::Fault::Kind::Refusal, "LoginSoft2", 500, 0, "__Login__OK__" + ToWireText(cut), 1});
    openLoginWindow();
    MsgBox::clear();
    // Emptied first, so that finding it empty after the login shows that no row was taken, neither
    // from the cut answer nor from the file of the former login.
    LoginInfo.clear();
    type("demo", "demo123");
    login->cmdLogin_Click();
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。"));
    expectReset();
    EXPECT_TRUE(LoginInfo.isEmpty());
    QFile f(answerFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The cut answer must not overwrite the stored one, not even in part.
    EXPECT_EQ(f.readAll(), stored);
}

TEST_F(LoginWithServiceTest, AHostPrefixThatIsNoHostLabelIsRefusedAndNothingIsKept)
{
    for (const char* prefix : {"other.localhost:18942/x?", "www1001.other", "", "www 1001", "www/1001", "www1001\r"}) {
        // Field 6 of the member's row is the host prefix, which the service hands out with a good
        // login.
        setMemberField(6, QString::fromUtf8(prefix));
        MsgBox::clear();
        type("demo", "demo123");
        login->cmdLogin_Click();
        EXPECT_EQ(MsgBox::last().text, kNoMemberTable) << prefix;
        expectReset();
        // The prefix is checked before anything is kept: no host in memory, no answer file, no
        // member folder, no mark and no list entry.
        EXPECT_TRUE(UserHost.isEmpty()) << prefix;
        EXPECT_FALSE(QFile::exists(answerFile())) << prefix;
        EXPECT_FALSE(QDir(Paths::data("\\UserData\\demo")).exists()) << prefix;
        EXPECT_TRUE(GetGlobalSetting(0).isEmpty()) << prefix;
        EXPECT_TRUE(IsNullTable(loginList())) << prefix;
    }
    setMemberField(6, "www1001");
    // The same window logs in once the prefix is sound, so the six refusals have left nothing
    // behind that stands in the way.
    login->cmdLogin_Click();
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
    EXPECT_EQ(GetUserSetting(0), "www1001");
}

TEST_F(LoginWithServiceTest, ARememberedPrefixThatIsNoHostLabelIsNotUsed)
{
    // Kept by an earlier version: the digest would go to this host.
    ScriptedHttpServer elsewhere([](const auto&, ScriptedHttpServer::Connection& c) { c.reply(404, ""); });
    // The setting is kept for the current user, so the name and the member's folder must be in
    // place before it is written.
    CurrentUser = "demo";
    ASSERT_TRUE(QDir().mkpath(Paths::data("\\UserData\\demo")));
    // The question mark at the end would push a service domain appended to the prefix into the
    // query, so the request would go to the port of the other server.
    ASSERT_TRUE(SetUserSetting(0, QStringLiteral("x.localhost:%1/x?").arg(elsewhere.port())));
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
    // The other server records each request it gets, so an empty list shows that the digest was
    // not sent there.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(GetUserSetting(0), "www1001");  // the sound prefix takes its place
}

TEST_F(LoginWithServiceTest, PasswordChangedAfterALoginIsTheOneTheNextLoginTakes)
{
    login->cmdLogin_Click();
    ASSERT_TRUE(Forms::isLoaded("frmMain"));
    // The member opens the change from the main window and types in it.
    onModal = [](Form& f) {
        // The handler is called for each modal window, so the cast picks out the password window
        // and lets others pass. The fields are filled and the button clicked while that window is
        // open.
        if (auto* w = dynamic_cast<frm修改密码*>(&f)) {
            w->txtOldPsw->setText("demo123");
            w->txtNewPsw1->setText("newpw12");
            w->txtNewPsw2->setText("newpw12");
            w->cmdOK->click();
        }
        return 0;
    };
    Forms::get<frmMain>("frmMain")->labMyKova_Click(0);
    EXPECT_EQ(modalSeen, QStringList{"frm修改密码"});
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "密码修改成功！");
    // The login row in memory takes the new digest at once, without a new login.
    EXPECT_EQ(LoginField(5), PasswordDigest("newpw12"));

    // The next run: the former password is refused, the new one logs in.
    restartWindows();
    MsgBox::clear();
    openLoginWindow();
    type("demo", "demo123");
    login->cmdLogin_Click();
    EXPECT_EQ(MsgBox::last().text, kWrongPassword);
    expectReset();
    MsgBox::clear();
    type("demo", "newpw12");
    login->cmdLogin_Click();
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
    EXPECT_EQ(LoginField(5), PasswordDigest("newpw12"));
}

TEST_F(LoginWithServiceTest, AlbumListFetchIsSeenThroughTheMainWindowsFlag)
{
    login->cmdLogin_Click();
    ASSERT_TRUE(Forms::isLoaded("frmMain"));
    EXPECT_EQ(control<QLabel>("frmMain", "labDownDirFlag")->text(), "0");
    // True means that the list was fetched from the service; the fetch also sets the main window's
    // flag from 0 to 1.
    EXPECT_TRUE(RefreshAlbumInfo()) << MsgBox::last().text.toStdString();
    EXPECT_EQ(control<QLabel>("frmMain", "labDownDirFlag")->text(), "1");
    // The flag holds: the next refresh is served from the cache.
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(control<QLabel>("frmMain", "labDownDirFlag")->text(), "1");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

}  // namespace
