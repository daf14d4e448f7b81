/*
 * Shows the member's own site, with its address and two buttons above the page. Form_Load works
 * out the address once and keeps it in m_address for the caption, the address box, the web view
 * and the system browser. It also starts Timer1, whose single tick reloads the page and may open
 * the explanation window.
 */
#include "shell/frmIE2.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "platform/web/WebView.h"
#include "shell/ErrorReport.h"
#include "shell/ShellPages.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/Settings.h"

frmIE2::frmIE2() : WebPageForm(QStringLiteral("frmIE2"), QStringLiteral("webIE"), QStringLiteral("完成"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15360, 10680);
    web->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    auto* label = new QLabel(QStringLiteral("地址(&D)"), this);
    label->setObjectName(QStringLiteral("labURL"));
    placeTwips(label, 60, 480, 660, 300);
    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setReadOnly(true);
    label->setBuddy(txtURL);
    placeTwips(txtURL, 720, 450, 14500, 330);
    txtTX = new QLineEdit(QStringLiteral("若无法查看到刚才所修改的效果，请点击“刷新”->"), this);
    txtTX->setObjectName(QStringLiteral("txtTX"));
    txtTX->setReadOnly(true);
    txtTX->setFrame(false);
    txtTX->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtTX, 7000, 60, 5200, 330);
    cmdRefresh = new QPushButton(QStringLiteral("刷新"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    placeTwips(cmdRefresh, 12300, 30, 720, 390);
    cmdViewWithIE = new QPushButton(QStringLiteral("在系统浏览器中查看"), this);
    cmdViewWithIE->setObjectName(QStringLiteral("cmdViewWithIE"));
    placeTwips(cmdViewWithIE, 13080, 30, 2200, 390);
    moveTwips(web, 0, 840);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmIE2::Timer1_Timer);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmIE2::cmdRefresh_Click);
    connect(cmdViewWithIE, &QPushButton::clicked, this, &frmIE2::cmdViewWithIE_Click);
    centerOnScreen();
}

void frmIE2::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    m_address = MemberSiteUrl();
    setWindowTitle(m_address);
    // The blanks are only a margin in the box, so code that needs the address takes m_address and
    // not this text.
    txtURL->setText(QStringLiteral("   ") + m_address);
    web->setSilent(true);
    web->navigate(m_address);
    Timer1->start();
}

void frmIE2::Form_Resize()
{
    placeStatusBar();
    if (isMinimized())
        return;
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    // At H = 11000 a width of 15480 gives a web view 9995 high, and 15479 gives 9755.
    const int webHeight = W >= 15480 ? H - 1005 : H - 1245;
    if (W - 855 < 0 || W - 60 < 0 || webHeight < 0)
        return;
    resizeTwips(txtURL, W - 855, heightTwips(txtURL));
    resizeTwips(web, W - 60, webHeight);
    moveTwips(proIE, W - widthTwips(proIE) - 300, H - heightTwips(proIE) - 570);
    moveTwips(cmdRefresh, W - 3060, topTwips(cmdRefresh));
    moveTwips(cmdViewWithIE, W - 2280, topTwips(cmdViewWithIE));
    // Comes after cmdRefresh has moved, since it ends 30 twips left of that button. At W = 15480
    // the button stands at 12420 and this text at 7190.
    moveTwips(txtTX, leftTwips(cmdRefresh) - widthTwips(txtTX) - 30, topTwips(txtTX));
}

void frmIE2::cmdRefresh_Click() { web->refresh(); }

void frmIE2::cmdViewWithIE_Click()
{
    // Copied first, because m_address belongs to the window that Unload closes.
    const QString address = m_address;
    Unload();
    OpenWebPage(address);
}

void frmIE2::Timer1_Timer()
{
    // Stopped before anything else: the modal window below runs its own event loop, in which a
    // running timer would tick again every 100 ms.
    Timer1->stop();
    Quietly([this] { web->refresh(); });
    // Any text in user setting 38 suppresses the explanation; if the setting cannot be read, the
    // explanation is shown.
    bool wanted = true;
    Quietly([&] { wanted = GetUserSetting(38).isEmpty(); });
    if (wanted)
        Quietly([] { Forms::showModal(QStringLiteral("frmRefreashInfo")); });
}
