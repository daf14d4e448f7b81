/*
 * Shows the page at WebPageURL in a resizable window, maximized on small screens, and keeps a
 * close button in the lower right corner.
 */
#include "shell/frmWebFrame.h"

#include <QApplication>
#include <QPushButton>

#include "platform/web/WebView.h"
#include "store/MemberContext.h"

frmWebFrame::frmWebFrame() : WebPageForm(QStringLiteral("frmWebFrame"), QStringLiteral("web"), QString())
{
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15390, 10710);
    moveTwips(web, 0, 0);
    web->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    cmdClose = new QPushButton(QStringLiteral("&C.关 闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    resizeTwips(cmdClose, 1260, 420);
    connect(cmdClose, &QPushButton::clicked, this, &frmWebFrame::cmdClose_Click);
    centerOnOwner(QApplication::activeWindow());
}

void frmWebFrame::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    web->navigate(WebPageURL);
}

void frmWebFrame::Form_Resize()
{
    // A negative result means there is no layout to follow, so the button stays where it is.
    const int barTop = layoutWebAndBar();
    if (barTop < 0)
        return;
    // At an outer width of 15390 the left edge is 15390 - 1260 - 450 = 13680. Raising keeps the
    // button above the web view.
    moveTwips(cmdClose, outerWidthTwips() - widthTwips(cmdClose) - 450, barTop - 530);
    cmdClose->raise();
}
