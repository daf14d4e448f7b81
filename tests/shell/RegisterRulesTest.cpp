/*
 * Tests the registration rules without a window: checking the form, building and signing the text
 * to send, and reading the service's answer. A RegisterInput goes through CheckRegisterInput,
 * which returns one message listing the broken rules. MakeRegisterValues turns it into the values
 * that RegisterText joins and RegisterSignature signs. ClassifyRegisterAnswer sorts the reply, and
 * the message functions word it for the member. The messages contain line breaks and numbering
 * that are compared exactly.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "shell/RegisterRules.h"
#include "store/MemberContext.h"

namespace {

// Messages break lines with a lone carriage return, not a line feed, and the comparisons depend on
// it.
const QString CR(QChar(13));
const QString kHead = QStringLiteral("您的注册信息有以下方面需要修改才能继续提交：") + CR + CR;

// Every rule accepts this input, so a case that changes one field shows the effect of that field
// alone. The typed key and the check code differ only in letter case, which must not matter.
RegisterInput validInput()
{
    RegisterInput in;
    in.userName = QStringLiteral("tester_01");
    in.password1 = in.password2 = QStringLiteral("abc123");
    in.question = RegisterQuestions().at(0);
    in.answer = QStringLiteral("ok");
    in.year = QStringLiteral("1985");
    in.month = QStringLiteral("03");
    in.day = QStringLiteral("07");
    in.email = QStringLiteral("me@example.com");
    in.shopType = QStringLiteral("服装");
    in.typedKey = QStringLiteral("AbCd");
    in.checkCode = QStringLiteral("aBcD");
    return in;
}

// One case starts from the valid input, lets change() alter it and compares the message.
struct InputCase {
    const char* what;
    std::function<void(RegisterInput&)> change;
    // The entries are written with their own leading CR, numbers and end marks, because those vary
    // with the rules broken.
    QString expected;  // the list after the heading, or "" for no message
};

// An empty list stands for input that passes, which gives no message at all, not even the heading.
QString msg(const QString& list) { return list.isEmpty() ? QString() : kHead + list; }

}  // namespace

TEST(CheckRegisterInput, EachRuleGivesItsNumberedEntry)
{
    // Numbers count the broken rules found, not the rules themselves, so a lone failure is number
    // 1 whichever rule it is. Entries end in a semicolon, the last in a full stop. Each entry
    // starts with a CR except the one on name length. The name is trimmed and measured in bytes, a
    // Chinese character counting as two: "abc" has 3 and fails, "ab张" has 4 and passes. For "-ab"
    // the length, the first character and the hyphen each add an entry, numbered 1 to 3.
    const std::vector<InputCase> cases = {
        {"valid input", [](RegisterInput&) {}, ""},
        {"three ASCII letters are 3 bytes", [](RegisterInput& in) { in.userName = "abc"; },
         "1、会员名的长度必须大于4位。"},
        {"two letters and a Chinese character are 4 bytes", [](RegisterInput& in) { in.userName = "ab张"; }, ""},
        {"blanks around the name do not count", [](RegisterInput& in) { in.userName = "  abc  "; },
         "1、会员名的长度必须大于4位。"},
        {"upper case passes the character rules", [](RegisterInput& in) { in.userName = "Tester"; }, ""},
        {"a digit first", [](RegisterInput& in) { in.userName = "1abcd"; },
         CR + "1、会员名的起始字符必须是字母或汉字。"},
        {"several hyphens break rule 3 once", [](RegisterInput& in) { in.userName = "a-b-c-d"; },
         CR + "1、会员名只能由小写字母a~z、数字0~9、下划线或汉字组成。"},
        {"a hyphen first breaks rules 2 and 3", [](RegisterInput& in) { in.userName = "-abcd"; },
         CR + "1、会员名的起始字符必须是字母或汉字；" + CR + "2、会员名只能由小写字母a~z、数字0~9、下划线或汉字组成。"},
        {"short and a hyphen first", [](RegisterInput& in) { in.userName = "-ab"; },
         "1、会员名的长度必须大于4位；" + CR + "2、会员名的起始字符必须是字母或汉字；" + CR +
             "3、会员名只能由小写字母a~z、数字0~9、下划线或汉字组成。"},
        {"Kova with a small k", [](RegisterInput& in) { in.userName = "Kovak1"; },
         CR + "1、会员名不能同时包含“Kova”和“k”。"},
        {"Kova without a small k", [](RegisterInput& in) { in.userName = "KovaKova"; }, ""},
        {"雁 and 泓", [](RegisterInput& in) { in.userName = "雁泓ab"; }, CR + "1、会员名不能同时包含“雁”字和“泓”字。"},
        {"小 and 二", [](RegisterInput& in) { in.userName = "二小ab"; }, CR + "1、会员名不能同时包含“小”字和“二”字。"},
        {"Dovrin", [](RegisterInput& in) { in.userName = "myDovrin"; }, CR + "1、会员名不能包含“Dovrin”。"},
        {"dovrin in small letters", [](RegisterInput& in) { in.userName = "mydovrin"; }, ""},
        {"Kova网", [](RegisterInput& in) { in.userName = "Kova网a"; }, CR + "1、会员名不能包含“Kova网”。"},
        {"five-character password",
         [](RegisterInput& in) { in.password1 = in.password2 = "abc12"; },
         CR + "1、密码的位数必须在6-16个字符之间。"},
        {"seventeen-character password",
         [](RegisterInput& in) { in.password1 = in.password2 = "abcdefgh123456789"; },
         CR + "1、密码的位数必须在6-16个字符之间。"},
        {"passwords differ in letter case", [](RegisterInput& in) { in.password2 = "ABC123"; },
         CR + "1、密码与重复密码必须相符。"},
        {"a blank at the end of the password",
         [](RegisterInput& in) { in.password1 = in.password2 = "abc123 "; },
         CR + "1、密码的首尾不能有空格。"},
        {"a blank at the start, and a five-character password",
         [](RegisterInput& in) { in.password1 = in.password2 = " abc"; },
         CR + "1、密码的位数必须在6-16个字符之间；" + CR + "2、密码的首尾不能有空格。"},
        {"a blank inside the password is kept", [](RegisterInput& in) { in.password1 = in.password2 = "abc 123"; }, ""},
        {"no question", [](RegisterInput& in) { in.question.clear(); }, CR + "1、忘记密码的提示问题不能为空。"},
        {"one-character answer", [](RegisterInput& in) { in.answer = " a "; },
         CR + "1、忘记密码的问题答案必须大于或等于2个字符。"},
        {"empty e-mail gives only the emptiness entry", [](RegisterInput& in) { in.email = "  "; },
         CR + "1、电子邮箱不能为空。"},
        {"e-mail without @", [](RegisterInput& in) { in.email = "me.example.com"; }, CR + "1、电子邮箱格式不对。"},
        {"e-mail without a point", [](RegisterInput& in) { in.email = "me@example"; }, CR + "1、电子邮箱格式不对。"},
        {"two-digit year", [](RegisterInput& in) { in.year = "85"; },
         CR + "1、出生日期的年份填写错误(必须是4位数的数字)。"},
        {"year of letters", [](RegisterInput& in) { in.year = "abcd"; },
         CR + "1、出生日期的年份填写错误(必须是4位数的数字)。"},
        {"year 1899", [](RegisterInput& in) { in.year = "1899"; }, CR + "1、出生年份的头两位数必须是“19”或“20”。"},
        {"29 February 1999", [](RegisterInput& in) { in.year = "1999"; in.month = "02"; in.day = "29"; },
         CR + "1、出生日期不是一个有效的日期(例如某些月分是没有31日的)。"},
        {"31 April", [](RegisterInput& in) { in.month = "04"; in.day = "31"; },
         CR + "1、出生日期不是一个有效的日期(例如某些月分是没有31日的)。"},
        {"29 February 2000", [](RegisterInput& in) { in.year = "2000"; in.month = "02"; in.day = "29"; }, ""},
        {"no shop type", [](RegisterInput& in) { in.shopType.clear(); }, CR + "1、网店类型不能为空。"},
        {"three characters typed", [](RegisterInput& in) { in.typedKey = "abc"; },
         CR + "1、验证字符与图片中的文字不相符。"},
        {"code typed with blanks and other letter case", [](RegisterInput& in) { in.typedKey = " ABCD "; }, ""},
    };
    for (const InputCase& c : cases) {
        // A fresh valid input for each case keeps one case's change from reaching the next.
        RegisterInput in = validInput();
        c.change(in);
        EXPECT_EQ(CheckRegisterInput(in), msg(c.expected)) << c.what;
    }
}

TEST(CheckRegisterInput, EmptyFormListsEveryRuleInOrder)
{
    // Month and day get values because the window's boxes start at "01". The check code is set
    // while the typed key stays empty, so the key rule must fail.
    RegisterInput in;
    in.month = QStringLiteral("01");
    in.day = QStringLiteral("01");
    in.checkCode = QStringLiteral("ab3d");
    // Eight entries come out, not one for each rule. An empty name reports only its length, two
    // empty passwords match each other, an empty e-mail skips the format rule, and a bad year
    // leaves the validity of the date unreported.
    const QString expected = kHead + "1、会员名的长度必须大于4位；" + CR + "2、密码的位数必须在6-16个字符之间；" + CR +
                             "3、忘记密码的提示问题不能为空；" + CR + "4、忘记密码的问题答案必须大于或等于2个字符；" + CR +
                             "5、电子邮箱不能为空；" + CR + "6、出生日期的年份填写错误(必须是4位数的数字)；" + CR +
                             "7、网店类型不能为空；" + CR + "8、验证字符与图片中的文字不相符。";
    EXPECT_EQ(CheckRegisterInput(in), expected);
}

TEST(RegisterLists, ShopTypeCodes)
{
    ASSERT_EQ(ShopTypes().size(), 18);
    ASSERT_EQ(RegisterQuestions().size(), 11);
    // The codes cannot all be list positions: with 18 entries the last index is 17, yet "其他" has
    // S99. A new shop type therefore needs its code checked, not just its place in the list.
    EXPECT_EQ(ShopTypeCode(QStringLiteral("服装")), "S0");
    EXPECT_EQ(ShopTypeCode(QStringLiteral("IT硬件、数码")), "S4");
    EXPECT_EQ(ShopTypeCode(QStringLiteral("家电")), "S9");
    EXPECT_EQ(ShopTypeCode(QStringLiteral("杂货店")), "S16");
    EXPECT_EQ(ShopTypeCode(QStringLiteral("其他")), "S99");
}

TEST(RegisterText, ValuesJoinedAndSigned)
{
    RegisterInput in = validInput();
    // The blanks and the capital T are there to show that the text sent carries the trimmed name
    // in small letters, "tester_01".
    in.userName = QStringLiteral("  Tester_01 ");
    in.answer = QStringLiteral("my answer");
    // The second argument selects female, which gives "女" with code 0. The values set below have
    // no source in the typed input or replace Chinese text by ASCII. The shop type code stays S0,
    // as it was already derived from "服装".
    RegisterValues v = MakeRegisterValues(in, true);
    v.province = QStringLiteral("Zhejiang");
    v.provinceCode = QStringLiteral("11");
    v.city = QStringLiteral("Hangzhou");
    v.cityCode = QStringLiteral("1101");
    v.localIp = QStringLiteral("10.0.0.2");
    v.volumeSerial = QStringLiteral("-12345");
    v.question = QStringLiteral("Q?");
    v.shopType = QStringLiteral("Shop");

    const QString pwDigest = QCryptographicHash::hash("abc123", QCryptographicHash::Md5).toHex();
    // Sixteen values are joined by single blanks, and the password appears only as its MD5. The
    // blank inside "my answer" is not escaped, so the joined text cannot simply be split at blanks
    // again.
    EXPECT_EQ(RegisterText(v), "tester_01 " + pwDigest +
                                   " Q? my answer 1985-03-07 me@example.com Zhejiang 11 Hangzhou 1101 "
                                   "女 0 Shop S0 10.0.0.2 -12345");

    // With ASCII values the digest is plain MD5. Every blank, also the one
    // inside the answer, becomes "Kova", and the typed name follows in capitals.
    v.sexText = QStringLiteral("F");
    // The 15 blanks between the values and the one in the answer make 16 replacements. The name at
    // the end is also trimmed, since the signature is given the name as typed.
    const QByteArray t = "tester_01Kova" + pwDigest.toLatin1() +
                         "KovaQ?KovamyKovaanswerKova1985-03-07Kovame@example.comKovaZhejiangKova11KovaHangzhouKova1101"
                         "KovaFKova0KovaShopKovaS0Kova10.0.0.2Kova-12345TESTER_01";
    // Only 19 of the 32 hex digits form the signature: positions 7 to 25, counted from 0.
    const QString expected = QCryptographicHash::hash(t, QCryptographicHash::Md5).toHex().mid(7, 19);
    EXPECT_EQ(RegisterSignature(RegisterText(v), in.userName), expected);
    EXPECT_EQ(expected.size(), 19);
}

TEST(RegisterText, SexAndBirthDate)
{
    RegisterInput in = validInput();
    // The blanks around the year must not reach the birth date, which is built as year, month and
    // day with hyphens.
    in.year = QStringLiteral(" 1985 ");
    const RegisterValues f = MakeRegisterValues(in, true);
    const RegisterValues m = MakeRegisterValues(in, false);
    EXPECT_EQ(f.sexText, QStringLiteral("女"));
    EXPECT_EQ(f.sexCode, "0");
    EXPECT_EQ(m.sexText, QStringLiteral("男"));
    EXPECT_EQ(m.sexCode, "1");
    EXPECT_EQ(f.birthDate, "1985-03-07");
    // The list length is part of the format: adding or dropping a value changes both the joined
    // text and its signature.
    EXPECT_EQ(f.list().size(), 16);
}

TEST(RegisterAnswers, ClassifiedInOrder)
{
    // The success marker must open the answer, so "x__Reg__OK__" is Unknown, while text after the
    // marker does no harm. An answer that holds both the name-taken and the database markers must
    // count as NameTaken, which fixes their order.
    const struct {
        const char* answer;
        RegisterAnswer kind;
    } cases[] = {
        {"__Reg__OK__", RegisterAnswer::Ok},
        {"__Reg__OK__x__Area__note", RegisterAnswer::Ok},
        {"x__Reg__OK__", RegisterAnswer::Unknown},
        {"__Reg__False__", RegisterAnswer::NameTaken},
        {"__Reg__False____Reg__DB_Error__", RegisterAnswer::NameTaken},
        {"__Reg_Next_Hour__/13[1.2.3.4]", RegisterAnswer::NextHour},
        {"__Reg__Can_Not_Name__", RegisterAnswer::CannotName},
        {"__Reg__Data_Error__", RegisterAnswer::DataError},
        {"__Reg__Data_NotSafe__", RegisterAnswer::NotSafe},
        {"__Reg__DB_Error__", RegisterAnswer::DbError},
        {"__Reg__Error0000__", RegisterAnswer::Error0000},
        {"", RegisterAnswer::Unknown},
        {"OK_0001", RegisterAnswer::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyRegisterAnswer(QString::fromLatin1(c.answer)), c.kind) << c.answer;
}

TEST(RegisterAnswers, RefusalMessages)
{
    // The name-taken message takes the domain from the member context. It is reset here and again
    // at the end, so that the test domain does not stay for later tests.
    ResetMemberContext();
    ServiceDomain = QStringLiteral(".velmora.test:9000");
    // The first line shows the name as typed, with its leading blank, while the note uses it
    // trimmed and in capitals: " AbCd" becomes "ABCD". The domain loses its leading point.
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::NameTaken, "__Reg__False__", " AbCd"),
              "抱歉！会员名：“ AbCd”已经被注册，请重新输入新的会员名。" + CR + CR +
                  "注：本平台(velmora.test:9000)共享会员名，但会员名不在本平台下的各个软件中" + CR +
                  "    通用，如：在“Brindle”或“Quillon”中注册了会员名“ABCD”" + CR +
                  "    则不能在“Velmora”中再注册会员名“ABCD”。");
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::NextHour, "__Reg_Next_Hour__/a/13[10.1.2.3]", "x"),
              "非常抱歉！在当前的小时内(13)已有IP地址前3段与您的IP(10.1.2.3)" + CR +
                  "相同的用户进行了注册，为了防止暴力注册，本系统在此种情况下(每小时)只允许注册一位用户。" + CR +
                  "请您在下一个整点开始后再注册或者断网重新拨号(更换IP地址)后再试，由此给您带来的不便，我们深表歉意！");
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::CannotName, "", "admin"),
              "抱歉！您不能注册会员名：“admin”，请重新输入新的会员名。");
    // This kind and those below have fixed texts, so the answer and the name can be empty.
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::DataError, "", ""), "生成密钥失败，您可能无法在此台电脑上完成注册。");
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::NotSafe, "", ""),
              "您的注册销信息中含有对服务器操作的关键字（英文单词），请您检查修改后再继续。");
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::DbError, "", ""), "连接Velmora网络数据库失败，请您稍后再试...");
    EXPECT_EQ(RegisterRefusalMessage(RegisterAnswer::Error0000, "", ""),
              "抱歉！遇到意外错误，请您在退出此界面后重新进行注册操作。");
    ResetMemberContext();
}

TEST(RegisterAnswers, SuccessNoteAndMessage)
{
    EXPECT_EQ(RegisterSuccessNote("__Reg__OK__"), "");
    EXPECT_EQ(RegisterSuccessNote("__Reg__OK__pre__Area__Welcome"), "Welcome");
    // After the success marker is removed, the text up to and including the first "__Area__", here
    // "pre__Area__", is deleted wherever it occurs. That takes out two places and leaves "A B
    // __Area__C", since the last "__Area__" has a blank and not "pre" before it.
    EXPECT_EQ(RegisterSuccessNote("__Reg__OK__pre__Area__A pre__Area__B __Area__C"), "A B __Area__C");
    // Without an "__Area__" there is nothing to cut, and the whole rest is the note.
    EXPECT_EQ(RegisterSuccessNote("__Reg__OK__no area here"), "no area here");
    // Here the text before the first "__Area__" is empty, so the bare marker itself is deleted in
    // both places.
    EXPECT_EQ(RegisterSuccessNote("__Reg__OK____Area__x__Area__y"), "xy");

    // The first and last characters stay and each one between becomes a star, so the length still
    // shows: six characters give four stars.
    EXPECT_EQ(MaskPassword("abc123"), "a****3");
    // Blanks count as characters and are not trimmed, so the two that stay visible here are
    // blanks.
    EXPECT_EQ(MaskPassword(" abc12 "), " ***** ");
    EXPECT_EQ(RegisterSuccessMessage("Tester", "abc123", "__Reg__OK__"),
              "新会员注册成功！欢迎 Tester 加入Velmora的大家庭！" + CR + CR + "请在返回登录界面后输入您的注册密码[a****3]登录本软件。" +
                  CR + CR);
    // The note follows the two closing line breaks, which are there even when the note is empty.
    EXPECT_TRUE(RegisterSuccessMessage("Tester", "abc123", "__Reg__OK__p__Area__note").endsWith(CR + CR + "note"));
}
