/*
 * Decides whether a password change may be sent, words the refusal, and afterwards brings the
 * remembered login up to date. The old password is compared through PasswordDigest, while the
 * login list stores a LoginDigest; the two must not be exchanged.
 */
#include "shell/PasswordRules.h"

#include <QFileInfo>

#include "platform/system/Paths.h"
#include "shell/LoginRules.h"
#include "store/RecordTable.h"

PasswordCheck CheckPasswordChange(const QString& oldPassword, const QString& newPassword1,
                                  const QString& newPassword2, const QString& oldDigest)
{
    if (PasswordDigest(oldPassword) != oldDigest)
        return PasswordCheck::OldWrong;
    // Lengths 6 and 16 both pass. Only the first new password is measured, since the comparison
    // below forces the second to be equal.
    if (newPassword1.size() < 6)
        return PasswordCheck::TooShort;
    if (newPassword1.size() > 16)
        return PasswordCheck::TooLong;
    if (newPassword1 != newPassword2)
        return PasswordCheck::Mismatch;
    return PasswordCheck::Ok;
}

QString PasswordCheckMessage(PasswordCheck check)
{
    switch (check) {
    case PasswordCheck::OldWrong:
        return QStringLiteral("旧密码错误!请您重新输入。");
    case PasswordCheck::TooShort:
        return QStringLiteral("新密码不能少于6位，请您重新输入。");
    case PasswordCheck::TooLong:
        return QStringLiteral("新密码不能大于16位，请您重新输入。");
    case PasswordCheck::Mismatch:
        return QStringLiteral("两次输入的新密码不一致，请您重新输入。");
    case PasswordCheck::Ok:
        break;
    }
    return {};
}

void UpdateRememberedLogin(const QString& member, const QString& newPassword)
{
    const QString file = Paths::data(QStringLiteral("\\data\\g1.dat"));
    const QString table = QStringLiteral("LoginList");
    if (!QFileInfo::exists(file))
        return;
    Table list = ReadTable(file, table);
    if (IsNullTable(list))
        return;
    bool changed = false;
    // There is no break, so every row remembering this member is updated. Field 1 is the name,
    // matched with letter case, and field 2 the digest; the size test guards both.
    for (QStringList& row : list) {
        if (row.size() > 2 && !row.at(1).isEmpty() && row.at(1) == member && !row.at(2).isEmpty()) {
            row[2] = LoginDigest(newPassword);
            changed = true;
        }
    }
    // The file is written only when a digest was replaced.
    if (changed)
        WriteTable(list, file, table);
}
