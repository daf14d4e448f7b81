/*
 * Lays out a fixed-size notice: two icons, nine lines of text with the first as heading, and a
 * button that unloads the window.
 */
#include "shell/frmNetError.h"

#include <QLabel>
#include <QPushButton>

#include "platform/forms/Controls.h"

frmNetError::frmNetError() : Form(QStringLiteral("frmNetError")), Label1(QStringLiteral("Label1"), this)
{
    setWindowTitle(QStringLiteral("提示"));
    setClientSizeTwips(6600, 4200);
    placeTwips(StandardPicture(this, "picError", QStyle::SP_MessageBoxCritical, 32), 240, 240, 600, 600);
    placeTwips(StandardPicture(this, "picNet", QStyle::SP_DriveNetIcon, 32), 240, 1200, 600, 600);

    static const char* const lines[] = {
        "遇到错误！",
        "无法连接到Velmora网络服务器",
        "可能是由以下原因造成：",
        "1、计算机没有连接互联网；",
        "2、需要通过代理上网，但没有设置代理；",
        "3、您的电脑安装了个人防火墙；",
        "4、当前版本暂不支持Vista及Windows7系统。",
        "如果您是安装完Velmora软件后第一次运行时遇到此问题，",
        "则建议您重新启动电脑后再试一试。",
    };
    // The count must equal the number of strings in lines, as each label index doubles as the
    // index of its text.
    for (int i = 0; i < 9; ++i) {
        QLabel* l = Label1.load(i);
        l->setText(QString::fromUtf8(lines[i]));
        placeTwips(l, 1080, 240 + i * 330 + (i > 0 ? 120 : 0), 5400, 300);
    }
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    Label1[0]->setFont(heading);

    cmdClose = new QPushButton(QStringLiteral("&C.关 闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    placeTwips(cmdClose, 5040, 3600, 1260, 420);
    connect(cmdClose, &QPushButton::clicked, this, &frmNetError::cmdClose_Click);
    setFixedSize(size());
    centerOnScreen();
}
