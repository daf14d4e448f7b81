/*
 * Tests the rules behind a password change and the digest kept for a remembered login. The first
 * tests call the check, message and digest functions directly with fixed input. The later ones run
 * on a data root, write a LoginList table, call UpdateRememberedLogin and compare the whole table
 * read back.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"

#include "shell/LoginRules.h"
#include "shell/PasswordRules.h"
#include "store/RecordTable.h"

namespace {
QString md5(const QByteArray& s) { return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex(); }
}  // namespace

TEST(PasswordChange, ChecksStopAtTheFirstFailureInOrder)
{
    // The stored digest covers "old pw1" with its inner blank, so an old password matches only
    // with the same letter case and the same blanks.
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
    // Rows that break more than one rule fix the order of the checks: "x" with "a" and "b" has a
    // wrong old password, a short new one and a mismatch, yet must give OldWrong.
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

namespace {
class RememberedLoginTest : public DataRootTest {
protected:
    QString listFile() { return dataPath("\\data\\g1.dat"); }
};
}  // namespace

TEST_F(RememberedLoginTest, NewPasswordReplacesOnlyARememberedDigest)
{
    // The demo row has a saved digest and must change. The nosave row has an empty one and must
    // stay empty, and the blank last row must survive the rewrite.
    const Table before = {
        {"M1", "other", "digest-other", "www1002", ""},
        {"M1", "demo", "digest-old", "www1001", ""},
        {"M2", "nosave", "", "www1003", ""},
        {"", "", "", "", ""},
    };
    ASSERT_TRUE(QDir().mkpath(dataPath("\\data")));
    ASSERT_TRUE(WriteTable(before, listFile(), "LoginList"));

    UpdateRememberedLogin("demo", "newpw1");
    UpdateRememberedLogin("nosave", "newpw2");
    Table expected = before;
    expected[1][2] = LoginDigest("newpw1");
    EXPECT_EQ(ReadTable(listFile(), "LoginList"), expected);
    // A login digest is 37 characters long, five more than the 32 hex digits of PasswordDigest, so
    // the two cannot stand in for each other.
    EXPECT_EQ(expected[1][2].size(), 37);
}

TEST_F(RememberedLoginTest, NoListNoFile)
{
    UpdateRememberedLogin("demo", "newpw1");
    EXPECT_FALSE(QFileInfo::exists(listFile()));
}
