/*
 * Runs a timed splash: loading starts a 100 ms timer, each tick moves the bar, and the thirtieth
 * closes the splash and opens the login window.
 */
#include "shell/frmNetToKova.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "platform/forms/Controls.h"

frmNetToKova::frmNetToKova() : Form(QStringLiteral("frmNetToKova"))
{
    setWindowTitle(QStringLiteral("连接Brindle网络"));
    setClientSizeTwips(6300, 2400);
    placeTwips(StandardPicture(this, "picNet", QStyle::SP_DriveNetIcon, 40), 240, 300, 700, 700);
    Label1 = new QLabel(QStringLiteral("正在准备连接到Velmora网络服务器，请您稍候..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 1080, 360, 5000, 300);
    Label2 = new QLabel(QStringLiteral("[注：当前版本暂不支持Vista及Windows7系统]"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 1080, 1560, 5000, 300);
    pbarNet = new QProgressBar(this);
    pbarNet->setObjectName(QStringLiteral("pbarNet"));
    pbarNet->setRange(0, 300);
    pbarNet->setValue(0);
    pbarNet->setTextVisible(false);
    placeTwips(pbarNet, 1080, 960, 4920, 300);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &frmNetToKova::Timer1_Timer);
    setFixedSize(size());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    centerOnScreen();
}

void frmNetToKova::Form_Load() { Timer1->start(); }

void frmNetToKova::Timer1_Timer()
{
    ++ticks;
    // Thirty ticks of 100 ms make about 3 seconds. The timer stops before the window unloads, so
    // no later tick can open the login window a second time.
    if (ticks >= 30) {
        Timer1->stop();
        Unload();
        Forms::guard([] { Forms::show(QStringLiteral("frmLogin")); });
        return;
    }
    // Ten per tick on a range of 300: the 29 ticks that get here bring the bar to 290, as the
    // thirtieth returns above.
    if (pbarNet->maximum() >= pbarNet->value() + 10)
        pbarNet->setValue(pbarNet->value() + 10);
}
