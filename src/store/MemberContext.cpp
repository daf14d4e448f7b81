/*
 * Holds the login state as plain globals that the small readers below consult at each call, so a
 * change shows at once. The globals start empty, and ResetMemberContext fills in the version and
 * service domain.
 */
#include "store/MemberContext.h"

#include "platform/system/Paths.h"

// 35 printable ASCII characters; the stand-in service scrambles its template
// records with the same value, so it never changes.
const QString DataKey = QStringLiteral("Vm7#qL2!xR9@wT4$kP8%nZ3^bF6&hJ1*sD5");

QString AppVersion;
QString ServiceDomain;
QString CurrentUser;
QString UserHost;
QString UserDataPath;
QStringList LoginInfo;
Table SysNotices;
bool SmallScreen = false;
QString WebPageURL;

QString DefaultServiceDomain()
{
    // A variable that is set but empty counts as unset.
    const QString env = qEnvironmentVariable("VELMORA_SERVICE_DOMAIN");
    return env.isEmpty() ? QStringLiteral(".velmora.localhost:8710") : env;
}

QString ServiceDomainName()
{
    // Only one leading point goes; a port stays: ".velmora.localhost:8710" gives
    // "velmora.localhost:8710".
    return ServiceDomain.startsWith(u'.') ? ServiceDomain.mid(1) : ServiceDomain;
}

QString LoginField(int n)
{
    return n >= 0 && n < LoginInfo.size() ? LoginInfo.at(n) : QString();
}

void ResetMemberContext()
{
    AppVersion = QStringLiteral("2.0");
    ServiceDomain = DefaultServiceDomain();
    CurrentUser.clear();
    UserHost.clear();
    UserDataPath.clear();
    LoginInfo.clear();
    SysNotices.clear();
    SmallScreen = false;
    WebPageURL.clear();
}

QString MemberFolder()
{
    return UserDataPath.isEmpty() ? Paths::dataRoot() : UserDataPath;
}
