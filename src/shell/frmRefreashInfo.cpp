/*
 * Shows four lines of advice with a check box and one button, which stores the member's choice if
 * the box is ticked and then unloads the window.
 */
#include "shell/frmRefreashInfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "shell/ErrorReport.h"
#include "store/Settings.h"

frmRefreashInfo::frmRefreashInfo() : Form(QStringLiteral("frmRefreashInfo"))
{
    setWindowTitle(QStringLiteral("提示"));
    setClientSizeTwips(7215, 2610);
    placeTwips(StandardPicture(this, "picInfo", QStyle::SP_MessageBoxInformation, 32), 180, 180, 540, 540);
    static const char* const lines[] = {
        "提示：1、若无法查看到刚才所修改的效果，请点击“刷新”按钮。",
        "2、点击“刷新”按钮后仍无法查看到修改后的效果，则请",
        "点击“在系统浏览器中查看”按钮。",
        "（在更新swf(flash)格式的图片后可能会出现上述现象）",
    };
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(lines[i]), this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // The first line starts at 840 and the other three at 1380, indented past its opening
        // word; the tops run 180, 510, 840 and 1170.
        placeTwips(l, i == 0 ? 840 : 1380, 180 + i * 330, 6300, 300);
    }
    chkIKnow = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了。"), this);
    chkIKnow->setObjectName(QStringLiteral("chkIKnow"));
    placeTwips(chkIKnow, 840, 1800, 4000, 330);
    cmdYes = new QPushButton(QStringLiteral("&Y.确 定"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    placeTwips(cmdYes, 5640, 1980, 1260, 420);
    connect(cmdYes, &QPushButton::clicked, this, &frmRefreashInfo::cmdYes_Click);
    setFixedSize(size());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    centerOnScreen();
}

void frmRefreashInfo::cmdYes_Click()
{
    // The setting is written only for a ticked box. An unticked one leaves the stored value as it
    // was, and the window closes either way.
    if (chkIKnow->isChecked())
        Guarded([] { SetUserSetting(38, QStringLiteral("1")); });
    Unload();
}
