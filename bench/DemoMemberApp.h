#pragma once
// Start-up shared by the benchmarks that open our windows: a QApplication
// (offscreen when there is no display) and the demo member's folders under a
// fresh data root, with message boxes that never block.
#include <QApplication>
#include <QDir>
#include <QString>

#include <memory>
#include <string>

#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

inline std::unique_ptr<QApplication> StartDemoMemberApp(const char* programName, const QString& dataRoot)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // QApplication keeps argc and argv for its lifetime.
    static std::string name;
    name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    MsgBox::setTestMode(true);
    Paths::setDataRoot(dataRoot);
    CurrentUser = QStringLiteral("demo");
    UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
    QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
    CreateUserSettings();
    return app;
}
