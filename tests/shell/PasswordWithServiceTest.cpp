/*
 * Runs the password window against a local account service and checks that a change either takes
 * effect in every place or in none. SetUp copies the demo member's row from the server into the
 * login context, and change() fills the window and clicks OK. The tests then compare the message,
 * the window, LoginInfo and the remembered list, and loginAccepted() asks the service itself which
 * password it now takes. Faults added to the server produce the refusals and failed calls.
 */
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "AccountServiceFixture.h"
#include "localservice/Members.h"
#include "shell/LoginRules.h"
#include "shell/PasswordRules.h"
#include "shell/frm修改密码.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

class PasswordWithServiceTest : public AccountServiceTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the lines below read the state of its
        // server.
        AccountServiceTest::SetUp();
        // The member context after a login of the demo member: its row as
        // the service answers it (field 5 the MD5 of the password, field 6
        // the host prefix).
        CurrentUser = "demo";
        // The demo member must exist in the server's state, because the result is dereferenced at
        // once.
        LoginInfo = *localservice::FindMember(server->state(), "demo");
        UserHost = LoginInfo[6];
    }
    frm修改密码* open() { return dynamic_cast<frm修改密码*>(Forms::load("frm修改密码")); }
    // The new password goes into both boxes, so a mismatch cannot occur here. Callers look at the
    // outcome right after the click, which means the exchange with the service must be finished
    // when click() returns.
    void change(frm修改密码* f, const QString& old, const QString& pw)
    {
        f->txtOldPsw->setText(old);
        f->txtNewPsw1->setText(pw);
        f->txtNewPsw2->setText(pw);
        f->cmdOK->click();
    }
    // Whether the service lets the demo member log in with this password.
    bool loginAccepted(const QString& password)
    {
        // LoginSoft2 is given the LoginDigest of the password, whereas EditPsw takes the
        // PasswordDigest.
        const CallOutcome out =
            CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service, "www1001"), "shopwebser001"), "LoginSoft2",
                        {QString("demo"), LoginDigest(password), QString(), QString("m"), QString("2.0"), QString("1234")});
        return out.answer.startsWith("__Login__OK__");
    }
    // After a call that failed or was refused, the member must be able to try again at once, so
    // the controls are enabled and the picture is hidden.
    void expectUsable(frm修改密码* f)
    {
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(f->cmdClose->isEnabled());
        EXPECT_TRUE(f->txtOldPsw->isEnabled());
        EXPECT_TRUE(f->txtNewPsw1->isEnabled());
        EXPECT_TRUE(f->txtNewPsw2->isEnabled());
        EXPECT_TRUE(f->picNetToService->isHidden());
    }
};

TEST_F(PasswordWithServiceTest, AcceptedChangeTakesEffectEverywhere)
{
    // Remembered on this machine with a saved digest, beside another member.
    CreateAppFolders();
    const Table list = {{"M", "other", "d-other", "www1002", ""}, {"M", "demo", LoginDigest("demo123"), "www1001", ""},
                        {"", "", "", "", ""}};
    ASSERT_TRUE(WriteTable(list, Paths::data("\\data\\g1.dat"), "LoginList"));

    change(open(), "demo123", "newpw12");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "密码修改成功！");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_FALSE(Forms::isLoaded("frm修改密码"));
    // The digest in memory has to follow the change, because the next change is checked against
    // it.
    EXPECT_EQ(LoginField(5), PasswordDigest("newpw12"));

    Table expected = list;
    expected[1][2] = LoginDigest("newpw12");
    EXPECT_EQ(ReadTable(Paths::data("\\data\\g1.dat"), "LoginList"), expected);

    EXPECT_TRUE(loginAccepted("newpw12"));
    EXPECT_FALSE(loginAccepted("demo123"));

    // A second change needs the new password as the old one.
    flushDeletes();
    MsgBox::clear();
    frm修改密码* again = open();
    // The old password is now refused with the message of the window's own check, and the same
    // window then accepts the right one.
    change(again, "demo123", "third33");
    EXPECT_EQ(MsgBox::last().text, "旧密码错误!请您重新输入。");
    change(again, "newpw12", "third33");
    EXPECT_EQ(MsgBox::last().text, "密码修改成功！");
    EXPECT_TRUE(loginAccepted("third33"));
}

TEST_F(PasswordWithServiceTest, RefusedChangeKeepsEverything)
{
    // An answer that merely begins with OK_0001 is no success: with a blank or an underscore
    // behind it, it ends in the same message as Error_0002.
    for (const char* answer : {"Error_0002", "OK_0001 ", "OK_0001_"}) {
        MsgBox::clear();
        server->faults().add({Fault::Kind::Refusal, "EditPsw", 500, 0, answer, 1});
        frm修改密码* f = open();
        change(f, "demo123", "newpw12");
        ASSERT_EQ(MsgBox::shown().size(), 1) << answer;
        EXPECT_EQ(MsgBox::last().text, "遇到意外错误！密码修改失败，请您销后再试。");
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_TRUE(Forms::isLoaded("frm修改密码"));
        EXPECT_EQ(LoginField(5), PasswordDigest("demo123"));
        // Unlike a local check that fails, a refusal by the service leaves the typed text in the
        // boxes.
        EXPECT_EQ(f->txtNewPsw1->text(), "newpw12");
        EXPECT_EQ(f->txtOldPsw->text(), "demo123");
        expectUsable(f);
    }
    EXPECT_TRUE(loginAccepted("demo123"));
}

TEST_F(PasswordWithServiceTest, FailedCallsAreReported)
{
    frm修改密码* f = open();
    // This fault hits the service description, before EditPsw can be called, and brings up the
    // network error window instead of a message box.
    server->faults().add({Fault::Kind::DescriptionNotFound, "shopwebser001", 404, 0, "", 1});
    change(f, "demo123", "newpw12");
    EXPECT_EQ(modalSeen, QStringList{"frmNetError"});
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    expectUsable(f);

    // Here the service does answer, but with a SOAP fault. Its text "server exploded" is not
    // shown; the member gets a general reason.
    server->faults().add({Fault::Kind::SoapFault, "EditPsw", 500, 0, "server exploded", 1});
    change(f, "demo123", "newpw12");
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试...\r\r原因：服务返回了错误。"));
    expectUsable(f);
    EXPECT_EQ(LoginField(5), PasswordDigest("demo123"));
}

TEST_F(PasswordWithServiceTest, ServiceRefusesAWrongOldDigest)
{
    // Calling EditPsw directly goes around the window, whose own check would stop a wrong old
    // password before anything is sent.
    const CallOutcome out =
        CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service, "www1001"), "shopwebser001"), "EditPsw",
                    {QString("demo"), PasswordDigest("wrong1"), PasswordDigest("newpw12"), QString("www1001")});
    EXPECT_EQ(out.answer, "Error_0002");
    EXPECT_TRUE(loginAccepted("demo123"));
}

}  // namespace
