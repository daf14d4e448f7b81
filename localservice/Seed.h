#pragma once
// What a fresh data folder starts with: the demo member and its picture space.
// Everything seeded is listed in Seed.cpp, in one place.
#include <QString>

#include "localservice/State.h"

namespace localservice {

inline const QString kDemoMember = QStringLiteral("demo");
inline const QString kDemoPassword = QStringLiteral("demo123");
inline const QString kDemoHostPrefix = QStringLiteral("www1001");

// Seeds the folder when it holds no member table yet; a folder in use is left alone.
void SeedDataFolder(ServiceState& state);

}  // namespace localservice
