#include "shell/frmIE.h"


#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

frmIE::frmIE() : WebPageForm(QStringLiteral("frmIE"), QStringLiteral("webIE"), QStringLiteral("完成"))
{
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15360, 10680);
    moveTwips(web, 0, 0);
    centerOnScreen();
}

void frmIE::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    web->setSilent(true);
    // The pages shown here are previews written locally (a template, a shop
    // page) whose pictures are kept on the service.
    web->setLocalPageMayLoadRemote(true);
    // The opener names what the page is; a window without a caption would
    // show the program's file name instead.
    const QString title = DialogArgs.value(1);
    setWindowTitle(title.isEmpty() ? kDefaultTitle : title);
    web->navigate(DialogArgs.value(0));
}

void frmIE::Form_Resize() { layoutWebAndBar(); }
