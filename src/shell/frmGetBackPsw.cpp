/*
 * Shows the service's password-recovery page in a window of fixed size with a button that closes
 * it.
 */
#include "shell/frmGetBackPsw.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "platform/web/WebView.h"
#include "shell/ShellPages.h"

frmGetBackPsw::frmGetBackPsw() : WebPageForm(QStringLiteral("frmGetBackPsw"), QStringLiteral("webIE"), QStringLiteral("完成"))
{
    setWindowTitle(QStringLiteral("找回密码"));
    setClientSizeTwips(14460, 7365);
    placeTwips(web, 0, 0, 14460, 6300);
    cmdBack = new QPushButton(QStringLiteral("&B.返 回"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    placeTwips(cmdBack, 12900, 6360, 1260, 390);
    connect(cmdBack, &QPushButton::clicked, this, &frmGetBackPsw::cmdBack_Click);
    moveTwips(proIE, 10200, 6450);
    setFixedSize(size());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Reads the window's current height, so it must follow setClientSizeTwips. Once is enough,
    // because the fixed size rules out later resizing.
    placeStatusBar();
    centerOnScreen();
}

void frmGetBackPsw::Form_Load() { web->navigate(PasswordRecoveryUrl()); }
