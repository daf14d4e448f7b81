/*
 * Checks what the login can judge locally: screen size, a name usable as a folder, a prefix usable
 * as a host label, and the text refusing a non-member.
 */
#include "shell/LoginRules.h"

#include "platform/system/Paths.h"

#include "shell/ShellPages.h"

bool IsSmallScreen(int widthPixels, int heightPixels)
{
    // Either side alone is enough: 1280 × 768 counts as small because 768 * 15 = 11520.
    return widthPixels * 15 <= 15360 || heightPixels * 15 <= 11520;
}

bool IsUsableFolderName(const QString& name) { return Paths::isPlainName(name); }

bool IsHostLabel(const QString& prefix)
{
    if (prefix.isEmpty() || prefix.size() > 63)
        return false;
    // Comparing code units with ASCII ranges keeps out accented and full-width letters, which
    // QChar::isLetter would accept.
    for (const QChar c : prefix) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'))
            return false;
    }
    return true;
}

QString NotMemberMessage(const QString& n)
{
    return QStringLiteral("抱歉！“") + n + QStringLiteral("”不是『Velmora』软件 的注册用户，\r\r") +
           QStringLiteral("请您使用Velmora软件的注册用户名登录和使用本软件。\r\r") + QStringLiteral("注：1、用户名“") + n +
           QStringLiteral("”可能是本平台(") + ServiceDomainName() +
           QStringLiteral(")下的其它软件的用户（如“Brindle”或“Quillon”)；\r") +
           QStringLiteral("    2、请您在本软件下注册一个新的用户名再登录和使用本软件。");
}
