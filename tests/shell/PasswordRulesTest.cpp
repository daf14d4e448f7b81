#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "shell/PasswordRules.h"

namespace {
QString md5(const QByteArray& s) { return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex(); }
}  // namespace

TEST(PasswordChange, ChecksStopAtTheFirstFailureInOrder)
{
    const QString field5 = md5("old pw1");
    const struct {
        const char* what;
        const char* oldPw;
        const char* new1;
        const char* new2;
        PasswordCheck expected;
    } cases[] = {
        {"accepted", "old pw1", "newpw1", "newpw1", PasswordCheck::Ok},
        {"sixteen characters", "old pw1", "abcdefgh12345678", "abcdefgh12345678", PasswordCheck::Ok},
        {"old and new equal", "old pw1", "old pw1", "old pw1", PasswordCheck::Ok},
        {"old password in other letter case", "OLD PW1", "newpw1", "newpw1", PasswordCheck::OldWrong},
        {"old password with an extra blank", "old pw1 ", "newpw1", "newpw1", PasswordCheck::OldWrong},
        {"wrong old password wins over a short new one", "x", "a", "b", PasswordCheck::OldWrong},
        {"five characters", "old pw1", "abcde", "abcde", PasswordCheck::TooShort},
        {"seventeen characters", "old pw1", "abcdefgh123456789", "abcdefgh123456789", PasswordCheck::TooLong},
        {"confirmation differs in letter case", "old pw1", "newpw1", "NEWPW1", PasswordCheck::Mismatch},
        {"short wins over mismatch", "old pw1", "abc", "xyz", PasswordCheck::TooShort},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPasswordChange(c.oldPw, c.new1, c.new2, field5), c.expected) << c.what;
}

TEST(PasswordChange, Messages)
{
    EXPECT_EQ(PasswordCheckMessage(PasswordCheck::OldWrong), QStringLiteral("旧密码错误!请您重新输入。"));
    EXPECT_EQ(PasswordCheckMessage(PasswordCheck::TooShort), QStringLiteral("新密码不能少于6位，请您重新输入。"));
    EXPECT_EQ(PasswordCheckMessage(PasswordCheck::TooLong), QStringLiteral("新密码不能大于16位，请您重新输入。"));
    EXPECT_EQ(PasswordCheckMessage(PasswordCheck::Mismatch), QStringLiteral("两次输入的新密码不一致，请您重新输入。"));
    EXPECT_EQ(PasswordCheckMessage(PasswordCheck::Ok), QString());
    EXPECT_EQ(PasswordDigest("newpw1"), md5("newpw1"));
}
