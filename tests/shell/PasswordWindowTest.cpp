/*
 * Drives the password window through its own boxes and buttons, as far as the checks made before
 * anything is sent. SetUp fills the member context the window reads, type() fills the three
 * password boxes, and each test then clicks a button and looks at the messages, the boxes and
 * LoginInfo.
 */
#include <QLineEdit>
#include <QPushButton>

#include "ShellFixture.h"
#include "shell/PasswordRules.h"
#include "shell/frm修改密码.h"

namespace {

class PasswordWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CurrentUser = "demo";
        // The list needs its full length before the fields are set by index. Field 5 is the digest
        // the typed old password is compared with.
        LoginInfo = QStringList(17, QString());
        LoginInfo[5] = PasswordDigest("demo123");
        LoginInfo[6] = "www1001";
    }
    frm修改密码* window() { return dynamic_cast<frm修改密码*>(Forms::load("frm修改密码")); }
    void type(frm修改密码* f, const QString& old, const QString& new1, const QString& new2)
    {
        f->txtOldPsw->setText(old);
        f->txtNewPsw1->setText(new1);
        f->txtNewPsw2->setText(new2);
    }
};

TEST_F(PasswordWindowTest, ShowsTheMemberName)
{
    frm修改密码* f = window();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "修改密码");
    EXPECT_EQ(f->txtName->text(), "demo");
    EXPECT_TRUE(f->picNetToService->isHidden());
    for (QLineEdit* box : {f->txtOldPsw, f->txtNewPsw1, f->txtNewPsw2})
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
}

TEST_F(PasswordWindowTest, LocalChecksEmptyTheBoxesAndSendNothing)
{
    const struct {
        const char* old;
        const char* new1;
        const char* new2;
        const char* message;
        // Only a wrong old password empties the old box too. After the other failures it keeps its
        // text, and just the two new boxes must be typed again.
        bool oldEmptied;
    } cases[] = {
        {"demo1234", "newpw1", "newpw1", "旧密码错误!请您重新输入。", true},
        {"demo123 ", "newpw1", "newpw1", "旧密码错误!请您重新输入。", true},
        {"demo123", "abcde", "abcde", "新密码不能少于6位，请您重新输入。", false},
        {"demo123", "abcdefgh123456789", "abcdefgh123456789", "新密码不能大于16位，请您重新输入。", false},
        {"demo123", "newpw1", "NEWPW1", "两次输入的新密码不一致，请您重新输入。", false},
    };
    for (const auto& c : cases) {
        // Messages add up over clicks, so the list is cleared for each case; otherwise the size of
        // 1 below would fail from the second case on.
        MsgBox::clear();
        frm修改密码* f = window();
        f->show();
        type(f, c.old, c.new1, c.new2);
        f->cmdOK->click();
        ASSERT_EQ(MsgBox::shown().size(), 1) << c.message;
        EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Warning);
        EXPECT_EQ(MsgBox::last().title, "提示");
        EXPECT_TRUE(f->txtNewPsw1->text().isEmpty());
        EXPECT_TRUE(f->txtNewPsw2->text().isEmpty());
        EXPECT_EQ(f->txtOldPsw->text().isEmpty(), c.oldEmptied) << c.message;
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_EQ(LoginInfo[5], PasswordDigest("demo123"));
        // An empty list here means that no modal window came up, not even the network error
        // window.
        EXPECT_TRUE(modalSeen.isEmpty());
        Forms::unload("frm修改密码");
        flushDeletes();
    }
}

TEST_F(PasswordWindowTest, CancelChangesNothing)
{
    frm修改密码* f = window();
    // These values would pass every local check, so the unchanged digest below is due to
    // cancelling and not to a refusal.
    type(f, "demo123", "newpw1", "newpw1");
    f->cmdClose->click();
    EXPECT_FALSE(Forms::isLoaded("frm修改密码"));
    EXPECT_EQ(LoginInfo[5], PasswordDigest("demo123"));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

}  // namespace
