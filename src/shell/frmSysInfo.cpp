/*
 * Shows one web page above a confirming button; on loading, the window takes the address from a
 * label of the login window.
 */
#include "shell/frmSysInfo.h"

#include <QLabel>
#include <QPushButton>

#include "platform/web/WebView.h"

frmSysInfo::frmSysInfo() : Form(QStringLiteral("frmSysInfo"))
{
    setWindowTitle(QStringLiteral("系统信息 "));
    setClientSizeTwips(9000, 7200);
    webSysInfo = WebView::create(this, QStringLiteral("webSysInfo"));
    placeTwips(webSysInfo, 0, 0, 9000, 6480);
    cmdOK = new QPushButton(QStringLiteral("&Y.确 定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 7560, 6660, 1260, 420);
    connect(cmdOK, &QPushButton::clicked, this, &frmSysInfo::cmdOK_Click);
    centerOnScreen();
}

void frmSysInfo::Form_Load()
{
    auto* url = Forms::find<QLabel>(QStringLiteral("frmLogin"), QStringLiteral("labSysInfoURL"));
    // Without that label the view is given an empty address, so the window does not depend on the
    // login window being loaded.
    webSysInfo->navigate(url ? url->text() : QString());
}
