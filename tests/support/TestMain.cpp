// The main() of every test program: a QApplication on the offscreen platform
// (no display needed), message boxes that never block, and a data root that
// is never the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/forms/FormScreens.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#ifdef VELMORA_HAVE_STORE
#include "store/MemberContext.h"
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    MsgBox::setTestMode(true);
    Forms::setFitToScreen(false);
#ifdef VELMORA_HAVE_STORE
    ResetMemberContext();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
