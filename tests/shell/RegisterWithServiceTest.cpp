/*
 * Drives the registration window against the fixture's account service and checks both ends: what
 * the member sees, and what the service has on record afterwards. SetUp leaves a login window, a
 * registration window and an empty message log. A test then fills the form, may queue a fault that
 * replaces or delays the service's reply, and clicks the register button. Tests that unload the
 * window must fetch it again before the next click. The signature test calls the service directly,
 * and the digest test works on plain functions without any window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "AccountFixture.h"
#include "AccountServiceFixture.h"
#include "localservice/Digests.h"
#include "localservice/Members.h"
#include "shell/LoginRules.h"
#include "shell/RegionLists.h"
#include "shell/RegisterRules.h"
#include "shell/frmLogin.h"
#include "shell/frmRegister.h"
#include "store/MD5.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

// Messages break lines with a bare carriage return (character 13) and no line feed, so an expected
// text written with \n would not match.
const QString kLineBreak(QChar(13));

// Both windows are real forms from the Forms registry; only the member's typing and clicking is
// simulated, by setting fields and calling the click handlers.
class RegisterWithServiceTest : public AccountServiceTest {
protected:
    void SetUp() override
    {
        AccountServiceTest::SetUp();
        login = Forms::get<frmLogin>("frmLogin");
        // Ticks the login window's timer by hand until it stops, so no test waits for real time or
        // gets a late tick in the middle of its steps.
        while (login->Timer1->isActive())
            login->Timer1_Timer();
        reg = Forms::get<frmRegister>("frmRegister");
        MsgBox::clear();
    }
    void fill(const QString& name) { FillRegisterForm(reg, name); }
    // The given text takes the place of the service's own answer to Register2, so the window's
    // handling of an answer can be tested without bringing the service into the matching state.
    void refuseNextCall(const QString& answer)
    {
        server->faults().add({Fault::Kind::Refusal, "Register2", 500, 0, answer, 1});
    }
    // The window is still open, usable, with the member's input and the same picture.
    void expectStillOpen(const QString& name, const QString& code)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It has to come first,
        // because reg may not be used once the window is unloaded.
        ASSERT_TRUE(Forms::isLoaded("frmRegister"));
        EXPECT_TRUE(reg->picRegInfo->isEnabled());
        EXPECT_TRUE(reg->picWaiting->isHidden());
        EXPECT_EQ(reg->txtUserName->text(), name);
        EXPECT_EQ(reg->txtPassword1->text(), "abc123");
        EXPECT_EQ(reg->checkCode(), code);
    }

    frmLogin* login = nullptr;
    // Refers to a form the registry can unload; after Forms::unload it must be set again from
    // Forms::get.
    frmRegister* reg = nullptr;
};

TEST_F(RegisterWithServiceTest, NewMemberIsCreatedAndCanLogIn)
{
    // Ticked beforehand so that the check below can show that a successful registration clears it.
    login->cheSavePsw->setChecked(true);
    // Blanks and capitals are there on purpose: from " NewShop " the service and CurrentUser get
    // "newshop", while the login window's user box shows "NewShop".
    fill(" NewShop ");
    reg->cmdRegister_Click();
    ASSERT_EQ(MsgBox::shown().size(), 1) << MsgBox::last().text.toStdString();
    EXPECT_EQ(MsgBox::last().text, "新会员注册成功！欢迎  NewShop  加入Velmora的大家庭！" + kLineBreak + kLineBreak +
                                       "请在返回登录界面后输入您的注册密码[a****3]登录本软件。" + kLineBreak + kLineBreak +
                                       "您的图片空间(100MB)已经开通。");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_EQ(CurrentUser, "newshop");
    EXPECT_TRUE(QDir(Paths::data("\\UserData\\newshop\\UpLoadPicture")).exists());
    EXPECT_FALSE(Forms::isLoaded("frmRegister"));
    EXPECT_EQ(login->cobUser->currentText(), "NewShop");
    EXPECT_TRUE(login->txtPassword->text().isEmpty());
    EXPECT_FALSE(login->cheSavePsw->isChecked());

    // What the service received, in order.
    const std::optional<QStringList> member = localservice::FindMember(server->state(), "newshop");
    // An assertion rather than an expectation, as the lines below dereference the optional.
    ASSERT_TRUE(member);
    EXPECT_EQ(member->value(localservice::MemberField::Product), "3");
    EXPECT_EQ(member->value(localservice::MemberField::Email), "shop@example.com");
    const Table sent = ReadTable(service.dir.path() + "/records/registrations.dat", "Registrations");
    ASSERT_EQ(sent.size(), 1);
    const QString zj = ProvinceCode("浙江省");
    // The second field, which carries the password's MD5 in the call, is empty in the record. The
    // last two values are taken from the row itself, so for them only the length of the row is
    // tested: it must have 16 fields.
    EXPECT_EQ(sent[0], (QStringList{"newshop", "", "您最爱吃菜的菜名是？", "麻婆 豆腐", "1985-03-07", "shop@example.com",
                                    "浙江省", zj, "宁波市", CityCode("宁波市", zj), "男", "1", "其他", "S99",
                                    sent[0].value(14), sent[0].value(15)}));

    // The member logs in with the password just chosen.
    login->txtPassword->setText("abc123");
    // Registering emptied the password box, so the login works only with the password typed here.
    login->cmdLogin_Click();
    EXPECT_TRUE(Forms::isLoaded("frmMain")) << MsgBox::last().text.toStdString();
    EXPECT_EQ(LoginField(0), "newshop");
    EXPECT_EQ(LoginField(5), MD5("abc123"));  // the password as the service knows it
}

TEST_F(RegisterWithServiceTest, TakenNameKeepsTheWindowAndSelectsTheName)
{
    reg->show();
    reg->activateWindow();
    fill("Demo");
    // Read before the click, so that a picture replaced during the refusal would show up as a
    // different code.
    const QString code = reg->checkCode();
    reg->cmdRegister_Click();
    EXPECT_EQ(MsgBox::last().text, "抱歉！会员名：“Demo”已经被注册，请重新输入新的会员名。" + kLineBreak + kLineBreak + "注：本平台(" +
                                       ServiceDomain.mid(1) + ")共享会员名，但会员名不在本平台下的各个软件中" + kLineBreak +
                                       "    通用，如：在“Brindle”或“Quillon”中注册了会员名“ABCD”" + kLineBreak +
                                       "    则不能在“Velmora”中再注册会员名“ABCD”。");
    expectStillOpen("Demo", code);
    EXPECT_EQ(reg->txtUserName->selectedText(), "Demo");
    // Still the one member from before: the refused registration added no second.
    EXPECT_EQ(localservice::ReadMembers(server->state()).size(), 1);
}

TEST_F(RegisterWithServiceTest, EachRefusalGivesItsMessage)
{
    // For the first answer the message takes the hour 13 and the address from the text sent by the
    // service, and leaves out the date. Only the last answer closes the window; after the others
    // the member can correct the input and try again.
    const struct {
        const char* answer;
        QString message;
        bool closes;
    } cases[] = {
        {"__Reg_Next_Hour__/2011-05-25/13[221.162.68.5]",
         "非常抱歉！在当前的小时内(13)已有IP地址前3段与您的IP(221.162.68.5)" + kLineBreak +
             "相同的用户进行了注册，为了防止暴力注册，本系统在此种情况下(每小时)只允许注册一位用户。" + kLineBreak +
             "请您在下一个整点开始后再注册或者断网重新拨号(更换IP地址)后再试，由此给您带来的不便，我们深表歉意！",
         false},
        {"__Reg__Can_Not_Name__", "抱歉！您不能注册会员名：“myshop”，请重新输入新的会员名。", false},
        {"__Reg__Data_Error__", "生成密钥失败，您可能无法在此台电脑上完成注册。", false},
        {"__Reg__Data_NotSafe__", "您的注册销信息中含有对服务器操作的关键字（英文单词），请您检查修改后再继续。", false},
        {"__Reg__DB_Error__", "连接Velmora网络数据库失败，请您稍后再试...", false},
        {"__Reg__Error0000__", "抱歉！遇到意外错误，请您在退出此界面后重新进行注册操作。", true},
    };
    for (const auto& c : cases) {
        reg = Forms::get<frmRegister>("frmRegister");
        fill("myshop");
        const QString code = reg->checkCode();
        MsgBox::clear();
        refuseNextCall(c.answer);
        reg->cmdRegister_Click();
        ASSERT_EQ(MsgBox::shown().size(), 1) << c.answer;
        EXPECT_EQ(MsgBox::last().text, c.message) << c.answer;
        EXPECT_EQ(Forms::isLoaded("frmRegister"), !c.closes) << c.answer;
        // In the closing case reg refers to an unloaded form and must not be touched.
        if (!c.closes)
            expectStillOpen("myshop", code);
        // A refusal the window knows is told in a message box; the network-error window is kept
        // for answers it does not know.
        EXPECT_TRUE(modalSeen.isEmpty());
        EXPECT_FALSE(localservice::FindMember(server->state(), "myshop"));
        Forms::unload("frmRegister");
        // Delivers pending deferred deletions now, so that no form from this pass lingers into the
        // next.
        flushDeletes();
    }
}

TEST_F(RegisterWithServiceTest, UnknownAnswersAndUnreachableServiceOpenTheNetworkErrorWindow)
{
    // The second answer contains a success mark, but with an x before it, so it must not pass for
    // a success. The third fault hits the service description, not the Register2 call itself.
    const Fault faults[] = {
        {Fault::Kind::Refusal, "Register2", 500, 0, "Error_0001", 1},
        {Fault::Kind::Refusal, "Register2", 500, 0, "x__Reg__OK__", 1},
        {Fault::Kind::DescriptionNotFound, "regser001", 404, 0, "", 1},
    };
    for (const Fault& fault : faults) {
        reg = Forms::get<frmRegister>("frmRegister");
        fill("myshop");
        MsgBox::clear();
        // The modal hook appends to this list, so names from an earlier pass would spoil the exact
        // comparison below.
        modalSeen.clear();
        server->faults().add(fault);
        reg->cmdRegister_Click();
        EXPECT_EQ(modalSeen, QStringList{"frmNetError"}) << fault.answer.toStdString();
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        expectStillOpen("myshop", reg->checkCode());
        Forms::unload("frmRegister");
        flushDeletes();
    }
}

TEST_F(RegisterWithServiceTest, TimeOutAndOtherFailures)
{
    // Must stay below the 3000 of the delayed case; otherwise the client would wait long enough to
    // get the answer and no time-out would occur.
    Http::setTimeouts({1000, 1000});
    // A time-out leaves the registration running on the service: whether it
    // is made is not known (it lands after the client gave up).
    const struct {
        Fault fault;
        QString message;
    } cases[] = {
        {{Fault::Kind::Delay, "Register2", 500, 3000, "", 1}, kChangeNotKnownMessage},
        {{Fault::Kind::SoapFault, "Register2", 500, 0, "server exploded", 1},
         RegisterMsg::kCallFailed + QStringLiteral("\r\r原因：服务返回了错误。")},
    };
    // The window is not unloaded between the cases, so the second one also shows that it can be
    // used again after a time-out.
    for (const auto& c : cases) {
        fill("myshop");
        MsgBox::clear();
        server->faults().add(c.fault);
        reg->cmdRegister_Click();
        EXPECT_TRUE(MsgBox::last().text.startsWith(c.message)) << MsgBox::last().text.toStdString();
        expectStillOpen("myshop", reg->checkCode());
    }

    // An answer that cannot be read, after the service registered the member:
    // read back by a login, it is told as the registration it was.
    fill("another1");
    // The name differs from "myshop", which the delayed call may have registered by now.
    MsgBox::clear();
    // Status 200 makes the transfer itself succeed; only the body is not the expected answer.
    server->faults().add({Fault::Kind::HtmlErrorPage, "Register2", 200, 0, "", 1});
    reg->cmdRegister_Click();
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("新会员注册成功！"))) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(localservice::FindMember(server->state(), "another1"));
}

TEST_F(RegisterWithServiceTest, ServiceChecksTheSignature)
{
    QList<QVariant> args;
    for (int i = 0; i < 16; ++i)
        args << QString("v%1").arg(i);
    // The other places keep their fillers, v0 and v2 to v15. With the three values added next, the
    // call has 19 arguments.
    args[1] = MD5("abc123");
    args << QString("0123456789abcdefghi") << QString("3") << QString("2.0");
    const CallOutcome out = CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "regser001"), "Register2", args);
    // The call counts as successful although the registration is refused: the refusal comes as an
    // ordinary answer text.
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.answer, "__Reg__Data_Error__");
    EXPECT_FALSE(localservice::FindMember(server->state(), "v0"));
}

TEST_F(RegisterWithServiceTest, AdvertPageIsServed)
{
    // The address is read from the window's own view, so the test also fails if window and service
    // disagree about it.
    const Http::Response page = Http::get(web("frmRegister", "webAD")->location());
    EXPECT_TRUE(page.succeeded()) << page.status;
    EXPECT_TRUE(QString::fromUtf8(page.body).contains("注册成为Velmora会员"));
}

TEST(ServiceDigests, TheMd5CanBeReadOutOfALoginDigest)
{
    // Md5FromDigest takes both forms: it extracts the MD5 from a login digest and hands back a
    // plain MD5 unchanged.
    for (const QString& pw : {QStringLiteral("abc123"), QStringLiteral(" blanks "), QStringLiteral("中文密码1")}) {
        const QString md5 = MD5(pw);
        EXPECT_EQ(localservice::Md5FromDigest(LoginDigest(pw)), md5);
        EXPECT_EQ(localservice::Md5FromDigest(md5), md5);
        EXPECT_TRUE(localservice::IsMd5Hex(md5));
    }
    // 32 hexadecimal digits, so the capitals are the only reason to reject it.
    EXPECT_FALSE(localservice::IsMd5Hex("ABCDEF0123456789ABCDEF0123456789"));
}

}  // namespace
