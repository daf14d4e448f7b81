#pragma once
// What the upload tests against the stand-in share: the demo member logged in
// as the upload dialogs expect, and a picture whose turns can be seen.
#include <QDir>
#include <QImage>
#include <QMutexLocker>
#include <QStringList>

#include "localservice/Members.h"
#include "localservice/Server.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

// Login fields, host, data folder and settings of the stand-in's demo member;
// returns the member's row.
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
    CreateUserSettings();
    return member;
}

// A red top-left quarter on green.
inline QImage MarkedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(30, 140, 60));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(220, 0, 0));
    return image;
}
