#pragma once
// The stand-in's demo member logged in as the windows expect: login fields,
// host, data folder and settings. Only for test programs that link the stand-in.
#include <QDir>
#include <QMutexLocker>
#include <QStringList>

#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "localservice/SiteStore.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

// Returns the member's row (which is also the login answer's row).
inline QStringList LogInDemoMember(localservice::Server& server)
{
    QStringList member;
    {
        QMutexLocker lock(&server.state().mutex());
        member = *localservice::FindMember(server.state(), localservice::kDemoMember);
    }
    LoginInfo = member;
    CurrentUser = member.value(localservice::MemberField::Name);
    UserHost = member.value(localservice::MemberField::HostPrefix);
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\") + CurrentUser);
    QDir().mkpath(UserDataPath + QStringLiteral("/data"));
    QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
    CreateUserSettings();
    return member;
}

// The demo member's site on the sub-domain `domain`, then logged in as above.
inline bool LogInDemoMemberOnDomain(localservice::Server& server, const QString& domain)
{
    if (!localservice::SetMemberDomain(server.state(), localservice::kDemoMember, domain))
        return false;
    LogInDemoMember(server);
    return true;
}
