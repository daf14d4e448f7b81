/*
 * Tests the registration window through its controls: its starting state, the input boxes, the
 * province and city lists, the typed check code and the refusals that come before any call to the
 * service. Most tests get the form from reg(), change its boxes and read back the controls or the
 * last message. The tests for missing lists first point the install root at a temporary folder,
 * because the window fills its boxes from those lists when it loads.
 */
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AccountFixture.h"
#include "ShellFixture.h"
#include "shell/RegisterRules.h"
#include "shell/frmRegister.h"
#include "store/RecordTable.h"

namespace {

const QString kCR(QChar(13));

class RegisterWindowTest : public ShellTest {
protected:
    frmRegister* reg() { return Forms::get<frmRegister>("frmRegister"); }

    // An install root holding the given lists.
    void installLists(const Table& provinces, const Table& cities)
    {
        m_install = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_install->path() + "/data");
        // An empty table writes no file, so installLists({}, {}) gives a root where the lists are
        // missing, not one with empty lists.
        if (!provinces.isEmpty()) {
            ASSERT_TRUE(WriteTable(provinces, m_install->path() + "/data/SF.dat", "SF"));
        }
        if (!cities.isEmpty()) {
            ASSERT_TRUE(WriteTable(cities, m_install->path() + "/data/CS.dat", "CS"));
        }
        Paths::setInstallRoot(m_install->path());
    }

    // The folder is deleted when this object goes, so it is a member and lasts for the whole test
    // instead of ending with installLists().
    std::unique_ptr<QTemporaryDir> m_install;
};

TEST_F(RegisterWindowTest, OpensWithItsStartingState)
{
    // The version has to be set before the addresses are compared, since the advert address ends
    // in it: k1=2.0.
    AppVersion = "2.0";
    frmRegister* f = reg();
    EXPECT_EQ(f->windowTitle(), "Velmora 用户注册");
    EXPECT_EQ(f->cobShe->count(), 34);
    // Nothing is chosen at the start, so the city box stays empty until a province is picked.
    EXPECT_EQ(f->cobShe->currentIndex(), -1);
    EXPECT_EQ(f->cobCity->count(), 0);
    EXPECT_EQ(f->cobQuestion->count(), 11);
    EXPECT_EQ(f->cobQuestion->currentIndex(), -1);
    EXPECT_EQ(f->cobShopType->count(), 18);
    EXPECT_EQ(f->cobShopType->currentIndex(), -1);
    EXPECT_EQ(f->cobMonth->currentText(), "01");
    EXPECT_EQ(f->cobMonth->count(), 12);
    EXPECT_EQ(f->cobDay->currentText(), "01");
    EXPECT_EQ(f->cobDay->count(), 31);
    EXPECT_TRUE(f->optSex[1]->isChecked());
    EXPECT_EQ(f->optSex[1]->text(), "女");
    EXPECT_FALSE(f->optSex[0]->isChecked());
    // Option1 is the choice that goes with not agreeing to the terms, so a new form cannot be sent
    // without a change here.
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->optAgree->isChecked());
    EXPECT_TRUE(f->picWaiting->isHidden());
    EXPECT_EQ(f->txtWordLen->text(), "0");
    EXPECT_TRUE(f->txtPassword1->echoMode() == QLineEdit::Password);
    EXPECT_FALSE(f->Text15->toPlainText().isEmpty());
    EXPECT_EQ(f->checkCode().size(), 4);
    // The four labels must show the code character by character, because the typed key is compared
    // with checkCode().
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->labKey[i]->text(), f->checkCode().mid(i, 1));
    EXPECT_EQ(web("frmRegister", "webAD")->location(), RegisterAdvertUrl(QDate::currentDate()));
    // A fixed date keeps the expected path the same on whatever day the test runs, unlike the
    // check against the current date above.
    EXPECT_TRUE(RegisterAdvertUrl(QDate(2011, 5, 25)).endsWith("/shop2/1122/regad.html?k1=2.0"));
}

TEST_F(RegisterWindowTest, OpensOverTheLoginWindow)
{
    // The login window must be loaded and moved before the register window opens, which takes over
    // its position.
    Form* login = Forms::load("frmLogin");
    login->move(123, 77);
    EXPECT_EQ(reg()->pos(), QPoint(123, 77));
}

TEST_F(RegisterWindowTest, NameBoxCountsBytes)
{
    frmRegister* f = reg();
    f->txtUserName->clear();
    // Eleven Chinese characters make 22 bytes. The box holds 20, so the eleventh is dropped whole
    // and ten remain.
    f->txtUserName->insert("一二三四五六七八九十百");
    EXPECT_EQ(f->txtUserName->text(), "一二三四五六七八九十");
}

// A paste that does not fit the name's 20 bytes goes in as far as it fits,
// and the member is told; one that fits says nothing.
TEST_F(RegisterWindowTest, NameBoxHoldsAPasteToItsBytesAndSaysSo)
{
    frmRegister* f = reg();
    f->show();
    f->txtUserName->setFocus();
    f->txtUserName->clear();
    MsgBox::clear();
    QGuiApplication::clipboard()->setText("会员");
    QTest::keyClick(f->txtUserName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtUserName->text(), "会员");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // The box already holds "会员", which is 4 of its 20 bytes. The 16 left take 8 of the 12 pasted
    // characters, and the message gives that number.
    QGuiApplication::clipboard()->setText("一二三四五六七八九十百千");
    QTest::keyClick(f->txtUserName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->txtUserName->text(), "会员一二三四五六七八");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "粘贴的文字太长：此处最多只能有20字节，只粘贴了前8个字，其余的没有粘贴。");
}

TEST_F(RegisterWindowTest, ChoosingAProvinceChoosesItsFirstCity)
{
    frmRegister* f = reg();
    f->cobShe->setCurrentIndex(f->cobShe->findText("江苏省"));
    EXPECT_EQ(f->cobCity->count(), 13);
    EXPECT_EQ(f->cobCity->currentText(), "南京市");
    // Changing the province must replace the old cities and not add to them: 13 entries go down to
    // 4, with the first one chosen again.
    f->cobShe->setCurrentIndex(f->cobShe->findText("澳门特别行政区"));
    EXPECT_EQ(f->cobCity->currentIndex(), 0);
    EXPECT_EQ(f->cobCity->count(), 4);
}

TEST_F(RegisterWindowTest, YearBoxTakesDigitsOnly)
{
    frmRegister* f = reg();
    f->txtYear->setText("19");
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    // The letter is refused and the earlier "19" stays, so a wrong key does not cost the member
    // what was already typed.
    f->txtYear->insert("x");
    EXPECT_EQ(f->txtYear->text(), "19");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, "年份只能输入数字。");
    EXPECT_EQ(MsgBox::last().title, "提示");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
}

TEST_F(RegisterWindowTest, TypedCodeShowsTickOrCross)
{
    frmRegister* f = reg();
    const QString code = f->checkCode();
    // With fewer than four characters neither mark is shown. Small letters are used to show that
    // letter case does not count.
    f->txtKey->setText(code.left(3).toLower());
    EXPECT_EQ(f->txtWordLen->text(), "3");
    EXPECT_TRUE(f->imgOK->isHidden());
    EXPECT_TRUE(f->imgWrong->isHidden());
    f->txtKey->setText(code.toLower());
    EXPECT_EQ(f->txtWordLen->text(), "4");
    EXPECT_FALSE(f->imgOK->isHidden());
    EXPECT_TRUE(f->imgWrong->isHidden());
    // Only the last character is made wrong: it becomes "z", or "y" when the code itself ends in a
    // z, so the text can never match by chance.
    f->txtKey->setText(code.left(3) + (code.at(3).toLower() == u'z' ? "y" : "z"));
    EXPECT_TRUE(f->imgOK->isHidden());
    EXPECT_FALSE(f->imgWrong->isHidden());

    // A new picture empties the typed text and hides both marks.
    f->labGetNewPic_Click();
    EXPECT_TRUE(f->txtKey->text().isEmpty());
    EXPECT_EQ(f->txtWordLen->text(), "0");
    EXPECT_TRUE(f->imgOK->isHidden());
    EXPECT_TRUE(f->imgWrong->isHidden());
}

TEST_F(RegisterWindowTest, RefusalsBeforeTheCall)
{
    frmRegister* f = reg();
    // Broken rules: the whole list, the panel usable again, nothing sent.
    f->txtUserName->setText("1ab");
    f->cmdRegister_Click();
    // "1ab" breaks two rules, with 3 bytes and a digit first, and the boxes left empty add seven
    // more. The birth date is faulted for its year alone, as month and day start at "01".
    const QString expected = "您的注册信息有以下方面需要修改才能继续提交：" + kCR + kCR + "1、会员名的长度必须大于4位；" + kCR +
                             "2、会员名的起始字符必须是字母或汉字；" + kCR + "3、密码的位数必须在6-16个字符之间；" + kCR +
                             "4、忘记密码的提示问题不能为空；" + kCR + "5、忘记密码的问题答案必须大于或等于2个字符；" + kCR +
                             "6、电子邮箱不能为空；" + kCR + "7、出生日期的年份填写错误(必须是4位数的数字)；" + kCR +
                             "8、网店类型不能为空；" + kCR + "9、验证字符与图片中的文字不相符。";
    EXPECT_EQ(MsgBox::last().text, expected);
    EXPECT_TRUE(f->picRegInfo->isEnabled());

    FillRegisterForm(f, "newshop");
    // The filled form passes the rules, so going back to Option1 leaves the terms as the only
    // reason to refuse.
    f->Option1->setChecked(true);
    f->cmdRegister_Click();
    EXPECT_EQ(MsgBox::last().text, "您必须无条件接收服务条款才能够注册为会员。");
    EXPECT_TRUE(f->picRegInfo->isEnabled());

    f->optAgree->setChecked(true);
    // The mixed case shows that a reserved word is found whatever its letter case, and also behind
    // other text in the answer.
    f->txtAnswer->setText("my UpDate");
    f->cmdRegister_Click();
    EXPECT_EQ(MsgBox::last().text, "[错误:203]抱歉！注册信息中含有保留字符，请修正后再继续...");
    EXPECT_TRUE(f->picRegInfo->isEnabled());
    // Three clicks give exactly three messages, so each refusal ends the attempt and does not run
    // on into the next check.
    EXPECT_EQ(MsgBox::shown().size(), 3);
    EXPECT_TRUE(modalSeen.isEmpty());
}

TEST_F(RegisterWindowTest, MissingProvinceListEndsWithTheProvinceMessage)
{
    // The root must be changed before reg() loads the form; a form that is already loaded would
    // have filled its boxes.
    installLists({}, {});
    frmRegister* f = reg();
    EXPECT_EQ(f->cobShe->count(), 0);
    FillRegisterForm(f, "newshop");
    f->cmdRegister_Click();
    EXPECT_EQ(MsgBox::last().text, "[错误:205]省份信息错误，请修正后再继续...");
    EXPECT_TRUE(f->picRegInfo->isEnabled());
}

TEST_F(RegisterWindowTest, ProvinceWithoutCitiesEndsWithTheCityMessage)
{
    // The only city belongs to province 01, so province 02 is in the list but has no cities.
    installLists({{"01", "甲省"}, {"02", "乙省"}}, {{"0101", "01", "甲市", "甲省"}});
    frmRegister* f = reg();
    FillRegisterForm(f, "newshop");
    // This choice comes after the form is filled, so that the province without cities is the one
    // in force at the click.
    f->cobShe->setCurrentIndex(1);
    EXPECT_EQ(f->cobCity->count(), 0);
    f->cmdRegister_Click();
    EXPECT_EQ(MsgBox::last().text, "[错误:206]城市信息错误，请修正后再继续...");
    EXPECT_TRUE(f->picRegInfo->isEnabled());
}

TEST_F(RegisterWindowTest, BackClosesTheWindow)
{
    frmRegister* f = reg();
    f->cmdBack->click();
    EXPECT_FALSE(Forms::isLoaded("frmRegister"));
}

}  // namespace
