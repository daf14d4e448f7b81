/*
 * Drives the login window by calling its handlers directly and reads the effect back from its
 * widgets, the recorded message boxes, the global settings and the LoginList table in g1.dat. The
 * window reads the stored list and global setting 1 while it loads, so a test that needs stored
 * state writes it before login() or unloads the form first. The opening progress runs on Timer1,
 * and tests that need the finished window tick it by hand until it stops.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "shell/ShellPages.h"
#include "shell/frmLogin.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {

class LoginWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The version appears in the window title, in labVer and in the advert address, so it is
        // fixed before a window loads.
        AppVersion = "2.0";
    }
    frmLogin* login() { return Forms::get<frmLogin>("frmLogin"); }
    // Stores the rows as the window keeps them, with a spare row of five empty fields at the end.
    // The window leaves that row out: two members and the spare row give two names in cobUser. A
    // failed ASSERT_TRUE leaves only this helper, so the test is marked as failed but runs on.
    void writeLoginList(const Table& rows)
    {
        CreateAppFolders();
        Table t = rows;
        t.append(QStringList(5, QString()));
        ASSERT_TRUE(WriteTable(t, Paths::data("\\data\\g1.dat"), "LoginList"));
    }
    Table loginList() { return ReadTable(Paths::data("\\data\\g1.dat"), "LoginList"); }
};

TEST_F(LoginWindowTest, FirstRunOpensEmptyAndRunsTheOpeningProgressIn19Ticks)
{
    frmLogin* f = login();
    EXPECT_EQ(f->windowTitle(), "请您登录 Velmora 2.0");
    EXPECT_EQ(f->labVer->text(), "版本：2.0");
    EXPECT_EQ(f->cobUser->count(), 0);
    EXPECT_TRUE(f->txtPassword->text().isEmpty());
    EXPECT_FALSE(f->cheSavePsw->isChecked());
    EXPECT_EQ(f->proLogin->value(), 10);
    EXPECT_FALSE(f->picLogin->isEnabled());
    EXPECT_TRUE(f->Timer1->isActive());

    int ticks = 0;
    // The bound of 100 ends the loop even if the timer never stops, so a fault shows as a wrong
    // count and not as a hang.
    while (f->Timer1->isActive() && ticks < 100) {
        f->Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 19);
    EXPECT_EQ(f->proLogin->value(), 300);
    EXPECT_TRUE(f->picLogin->isEnabled());
    EXPECT_TRUE(f->picLoadInfo->isHidden());
    EXPECT_FALSE(f->cmdLogin->isHidden());
    EXPECT_FALSE(f->cmdEnd->isHidden());
    EXPECT_FALSE(f->cheSavePsw->isHidden());
}

TEST_F(LoginWindowTest, AdvertIndexRotates)
{
    const QDate today = QDate::currentDate();
    // Empty: advert 0, then "0" is stored.
    HeadlessWebView* web1 = nullptr;
    login();
    web1 = web("frmLogin", "Web1");
    // The view is given the local Temp.html first and the advert after it, so the first history
    // entry and the location differ.
    EXPECT_EQ(web1->history().value(0), QUrl::fromLocalFile(Paths::data("\\data\\Temp.html")).toString());
    EXPECT_EQ(web1->location(), AdvertUrl("0", today));
    EXPECT_EQ(GetGlobalSetting(1), "0");

    // "0": a random advert r of 1 to 5, and r + 1 (1 after 5) stored.
    Forms::unload("frmLogin");
    login();
    const QString url = web("frmLogin", "Web1")->location();
    const QString stored = GetGlobalSetting(1);
    // Works back from the stored successor to the advert shown: a stored 4 means 3 was shown, and
    // a stored 1 means 5, because the index wraps after 5.
    const int r = stored.toInt() == 1 ? 5 : stored.toInt() - 1;
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 5);
    EXPECT_EQ(url, AdvertUrl(QString::number(r), today));

    SetGlobalSetting(1, "5");
    Forms::unload("frmLogin");
    login();
    // A stored 5 is shown as it stands; only the successor wraps to 1.
    EXPECT_EQ(web("frmLogin", "Web1")->location(), AdvertUrl("5", today));
    EXPECT_EQ(GetGlobalSetting(1), "1");
    // The checks above build the expected address with AdvertUrl itself, so a fixed date is needed
    // to pin the text it produces.
    EXPECT_TRUE(AdvertUrl("3", QDate(2009, 1, 1)).contains("/shop2/091/loginad2_3.html?k1=2.0"));

    // Not a number: both advert steps report, the window still opens.
    SetGlobalSetting(1, "x");
    Forms::unload("frmLogin");
    MsgBox::clear();
    EXPECT_NE(login(), nullptr);
    EXPECT_EQ(MsgBox::shown().size(), 2);
    // The value that could not be read is left in place and not replaced by a new index.
    EXPECT_EQ(GetGlobalSetting(1), "x");
}

TEST_F(LoginWindowTest, RememberedMemberFillsThePasswordOnlyOnItsOwnMachine)
{
    // Only the first row carries this machine's code, and that decides whose digest may be filled
    // in.
    writeLoginList({{machineCode(), "alice", "d1gest", "wwwalice", ""},
                    {"99999999-other-machine", "bob", "bobdigest", "wwwbob", ""}});
    frmLogin* f = login();
    ASSERT_EQ(f->cobUser->count(), 2);
    EXPECT_EQ(f->cobUser->currentText(), "alice");
    EXPECT_TRUE(f->cheSavePsw->isChecked());
    // The sixteen asterisks are a placeholder and say nothing of the password's length; the digest
    // is kept apart in labSavePaw.
    EXPECT_EQ(f->txtPassword->text(), QString(16, '*'));
    EXPECT_EQ(f->labSavePaw->text(), "d1gest");

    // Typing into the asterisks drops the saved digest.
    f->txtPassword->backspace();
    EXPECT_EQ(f->labSavePaw->text(), "");

    // Bob's row has a digest too, but under another machine's code, so the name is offered while
    // the tick, password and digest stay empty.
    f->cobUser->setCurrentIndex(1);
    f->cobUser_Click();
    EXPECT_FALSE(f->cheSavePsw->isChecked());
    EXPECT_TRUE(f->txtPassword->text().isEmpty());
    EXPECT_TRUE(f->labSavePaw->text().isEmpty());

    f->labSavePsw_Click();
    EXPECT_TRUE(f->cheSavePsw->isChecked());
}

TEST_F(LoginWindowTest, LoginListKeepsTenMembersNewestFirst)
{
    frmLogin* f = login();
    f->cheSavePsw->setChecked(true);
    for (int i = 0; i < 11; ++i) {
        // SaveLoginList takes the name from CurrentUser, so that is set before each call. Eleven
        // members, m0 to m10, are one more than the list holds: m10 ends in row 0, m1 in row 9,
        // and m0 drops out.
        CurrentUser = QString("m%1").arg(i);
        f->SaveLoginList("www" + CurrentUser, "digest" + QString::number(i));
    }
    Table list = loginList();
    ASSERT_EQ(list.size(), 11);  // ten members and the spare row
    EXPECT_EQ(list[0], (QStringList{machineCode(), "m10", "digest10", "wwwm10", ""}));
    EXPECT_EQ(list[9][1], "m1");
    EXPECT_TRUE(list[10].join("").isEmpty());
    EXPECT_EQ(GetGlobalSetting(3), "wwwm10");

    // A member already listed moves to the top; unticked, its digest goes.
    f->cheSavePsw->setChecked(false);
    CurrentUser = "m5";
    f->SaveLoginList("wwwm5", "ignored");
    list = loginList();
    EXPECT_EQ(list[0], (QStringList{machineCode(), "m5", "", "wwwm5", ""}));
    QStringList order;
    for (int i = 0; i < 10; ++i)
        order << list[i][1];
    // m5 is taken out of its old place between m6 and m4 and not listed twice, so the other nine
    // keep their order and nobody drops out.
    EXPECT_EQ(order, (QStringList{"m5", "m10", "m9", "m8", "m7", "m6", "m4", "m3", "m2", "m1"}));
}

TEST_F(LoginWindowTest, LinksOpenRecoveryAndRegistrationAndExitEnds)
{
    frmLogin* f = login();
    f->labForgetPsw_Click();
    f->labRegister_Click();
    EXPECT_EQ(modalSeen, (QStringList{"frmGetBackPsw", "frmRegister"}));
    f->cmdEnd_Click();
    EXPECT_TRUE(Program::endRequested());
    EXPECT_FALSE(Forms::isLoaded("frmLogin"));
}

TEST_F(LoginWindowTest, EveryPasswordBoxShowsAStarForEachCharacter)
{
    const struct {
        const char* form;
        const char* box;
    } boxes[] = {
        {"frmLogin", "txtPassword"},   {"frmRegister", "txtPassword1"}, {"frmRegister", "txtPassword2"},
        {"frm修改密码", "txtOldPsw"}, {"frm修改密码", "txtNewPsw1"},  {"frm修改密码", "txtNewPsw2"},
    };
    for (const auto& b : boxes) {
        Forms::load(QString::fromUtf8(b.form));
        auto* box = control<QLineEdit>(b.form, b.box);
        ASSERT_NE(box, nullptr) << b.box;
        // The text has a blank in it, and displayText must give that a star as well: four
        // characters, four stars.
        box->setText("ab 1");
        EXPECT_EQ(box->displayText(), "****") << b.form << " " << b.box;
    }
}

// The password box takes 16 characters: a longer paste keeps the first 16
// and says so, rather than logging in with a password the member never saw cut.
TEST_F(LoginWindowTest, APasswordPastedTooLongIsHeldAndTold)
{
    frmLogin* f = login();
    // picLogin stays disabled until the opening progress ends, so the progress is run out before
    // keys are sent.
    while (f->Timer1->isActive())
        f->Timer1_Timer();
    f->show();
    f->txtPassword->setFocus();
    f->txtPassword->clear();
    MsgBox::clear();
    // Twenty letters, a to t, so the sixteen that are kept end at p.
    QGuiApplication::clipboard()->setText("abcdefghijklmnopqrst");
    QTest::keyClick(f->txtPassword, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtPassword->text(), "abcdefghijklmnop");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "粘贴的文字太长：此处最多只能有16个字，只粘贴了前16个字，其余的没有粘贴。");
    // Typing at the bound stops there without a word.
    MsgBox::clear();
    QTest::keyClicks(f->txtPassword, "x");
    EXPECT_EQ(f->txtPassword->text(), "abcdefghijklmnop");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(LoginWindowTest, EnterInTheNameBoxMovesOnAndEnterInThePasswordBoxLogsInOnce)
{
    frmLogin* f = login();
    while (f->Timer1->isActive())
        f->Timer1_Timer();
    f->show();
    f->activateWindow();
    // Sends the press straight to the given widget, whichever has the focus, and returns once it
    // is handled, so the result can be checked on the next line.
    const auto pressEnter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w, &press);
    };
    // Nothing typed yet into the password box: Enter in the name box only moves on.
    f->cobUser->setEditText("demo");
    // An editable combo box holds a line edit of its own, and Enter can reach either, so both are
    // tried. The focus is put back each time because the first Enter has moved it on.
    for (QWidget* w : {static_cast<QWidget*>(f->cobUser), static_cast<QWidget*>(f->cobUser->lineEdit())}) {
        f->cobUser->setFocus();
        pressEnter(w);
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        EXPECT_EQ(f->focusWidget(), f->txtPassword);
    }

    // A password of blanks: one login attempt, so one refusal.
    f->txtPassword->setText("   ");
    pressEnter(f->txtPassword);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "用户名或密码不能为空。");
}

}  // namespace
