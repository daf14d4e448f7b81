#pragma once
// The rules of the login that need no window.
#include <QString>

#include "store/PasswordDigests.h"  // LoginDigest, the digest sent instead of the password

// At most 1024 pixels wide or at most 768 high (15360 and 11520 twips).
bool IsSmallScreen(int widthPixels, int heightPixels);

// Whether a member name can name the member's folder: no "/" or "\", no
// control characters, and not "." or "..".
bool IsUsableFolderName(const QString& name);

// Whether a host prefix (login field 6, member setting 0) can stand before the
// service's domain as one host label: 1 to 63 ASCII letters, digits and "-".
// Anything else would make the addresses built from it point elsewhere.
bool IsHostLabel(const QString& prefix);

// The refusal for a name the service knows but not as a member of this program.
QString NotMemberMessage(const QString& typedName);

// The messages of the login.
inline const QString kNameTooLong = QStringLiteral("用户名太长！(不符合本软件的注册限制)");
inline const QString kNameOrPasswordEmpty = QStringLiteral("用户名或密码不能为空。");
inline const QString kWrongPassword = QStringLiteral("用户名或密码错误！");
inline const QString kDatabaseDown = QStringLiteral("[错误:102]无法连接到Velmora网络数据库，请您稍后再试。");
inline const QString kBadInput = QStringLiteral("用户名或密码输入有误！");
inline const QString kNoMemberTable = QStringLiteral("遇到意外错误，请您稍后再试...");
