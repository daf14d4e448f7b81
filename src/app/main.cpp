// The velmora program: register the windows, run the start-up, then the
// event loop until a window ends the program.
#include <QApplication>

#include "StartProbe.h"
#include "platform/core/Memory.h"
#include "platform/forms/Program.h"
#include "platform/system/Fonts.h"
#include "platform/web/WebView.h"
#include "imaging/ImagingForms.h"
#include "picspace/PicspaceForms.h"
#include "shell/ShellForms.h"
#include "shell/Startup.h"
#include "shopeditor/ShopeditorForms.h"
#include "tutorial/TutorialForms.h"
#include "widgets/WidgetsForms.h"

int main(int argc, char** argv)
{
    TuneAllocator();
    InstallFontAliases();
    // The web views share the window system's drawing context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::configureEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    StartProbe::installFromEnvironment();

    // The shell first: its placeholders give way to the real windows.
    RegisterShellForms();
    RegisterImagingForms();
    RegisterTutorialForms();
    RegisterShopeditorForms();
    RegisterWidgetsForms();
    RegisterPicspaceForms();

    if (Main() == StartOutcome::Ended)
        return Program::exitCode();
    const int code = app.exec();
    ReleaseInstanceLock();
    return code;
}
