// The velmora program: register the windows, run the start-up, then the
// event loop until a window ends the program.
#include <QApplication>
#include <QLocale>
#include <QSessionManager>

#include "EveryForm.h"
#include "StartProbe.h"
#include "platform/core/Memory.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Program.h"
#include "platform/forms/QtLanguage.h"
#include "platform/system/Fonts.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/WebView.h"
#include "shell/Startup.h"

namespace {

// The program speaks Chinese, and so do the web engine's own pages (a page
// that cannot be loaded, say). The engine reads its language from its flags.
void UseChineseEverywhere()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--lang=")) {
        flags += flags.isEmpty() ? "--lang=zh-CN" : " --lang=zh-CN";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// A view prepares the window it is made in; a form whose page view came in
// after it was made is prepared before it is first shown.
void PrepareWindowsForPages()
{
    Forms::setBeforeFirstShow([](Form& form) {
        if (WebView::backend() == WebView::Backend::Engine && form.findChild<WebView*>())
            EngineWebView::prepareWindow(&form);
    });
}

// The desktop session ending asks the windows first (the main window's exit
// prompt); a refusal keeps the session from ending while the member may answer.
void AskWindowsWhenTheSessionEnds(QApplication& app)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        if (!Forms::queryEndSession())
            manager.cancel();
        manager.release();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    TuneAllocator();
    InstallFontAliases();
    UseChineseEverywhere();
    // The web views share the window system's drawing context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    WebView::configureEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    // What Qt's own boxes remember stays with the program's files.
    FileDialog::KeepQtBoxStateInDataFolder();
    // Qt's own boxes and buttons speak Chinese as the program's windows do;
    // without the translation installed they stay in English and work alike.
    InstallQtChinese();
    StartProbe::installFromEnvironment();
    PrepareWindowsForPages();
    AskWindowsWhenTheSessionEnds(app);

    RegisterEveryForm();

    if (Main() == StartOutcome::Ended)
        return Program::exitCode();
    const int code = app.exec();
    ReleaseInstanceLock();
    return code;
}
