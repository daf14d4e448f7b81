#pragma once
// The password change without its window: the local checks in their order,
// the digest sent, and the answer of EditPsw.
#include <QString>

#include "store/PasswordDigests.h"  // PasswordDigest, the digest the service keeps

enum class PasswordCheck { Ok, OldWrong, TooShort, TooLong, Mismatch };

// The first check that fails, in the window's order. oldDigest is login field 5.
PasswordCheck CheckPasswordChange(const QString& oldPassword, const QString& newPassword1,
                                  const QString& newPassword2, const QString& oldDigest);
// The warning shown for a failed check (empty for Ok).
QString PasswordCheckMessage(PasswordCheck check);

// After the service accepted a new password: where the login list remembers a
// digest for the member, it becomes the digest of the new password, so that
// the next remembered login is not refused; where it remembers none, it stays
// so. Other members and the order of the list are untouched. Throws FileError.
void UpdateRememberedLogin(const QString& member, const QString& newPassword);

namespace PasswordMsg {
inline const QString kChanged = QStringLiteral("密码修改成功！");
inline const QString kRefused = QStringLiteral("遇到意外错误！密码修改失败，请您销后再试。");
}  // namespace PasswordMsg
