#include "shell/frmWebFrame.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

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
    placeStatusBar();
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    const int webWidth = W - 70;
    const int webHeight = H - heightTwips(staIE) - 485;
    if (isMinimized() || webWidth < 0 || webHeight < 0)
        return;
    resizeTwips(web, webWidth, webHeight);
    const int barTop = topTwips(web) + webHeight + 105;
    moveTwips(proIE, W - widthTwips(proIE) - 300, barTop);
    moveTwips(cmdClose, W - widthTwips(cmdClose) - 450, barTop - 530);
    cmdClose->raise();
}
