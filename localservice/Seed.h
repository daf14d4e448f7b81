#pragma once
// What a fresh data folder starts with: the demo member and its picture space.
// Everything seeded is listed in Seed.cpp, in one place.
#include <QString>

#include "localservice/State.h"

namespace localservice {

inline const QString kDemoMember = QStringLiteral("demo");
inline const QString kDemoPassword = QStringLiteral("demo123");
inline const QString kDemoHostPrefix = QStringLiteral("www1001");

// Seeds the folder when it holds no member table yet; a folder in use is left
// alone but for KeepPasswordsAsMd5.
void SeedDataFolder(ServiceState& state);

// Members written by earlier versions of the stand-in keep their login digest
// where the MD5 of the password belongs; the MD5 is read out of it, so that
// they can still log in and their member calls match.
void KeepPasswordsAsMd5(ServiceState& state);

}  // namespace localservice
