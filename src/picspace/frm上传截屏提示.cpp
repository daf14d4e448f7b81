/*
 * Shows a fixed warning text with a tick box and one button. When the box is ticked, the button
 * stores "1" in the user setting that belongs to the current upload road, and the window closes
 * either way.
 */
#include "picspace/frm上传截屏提示.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "picspace/UploadWarning.h"
#include "platform/forms/Controls.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

frm上传截屏提示::frm上传截屏提示() : Form(QStringLiteral("frm上传截屏提示"))
{
    setWindowTitle(QStringLiteral("提示"));
    setClientSizeTwips(7200, 3600);

    Image3 = StandardPicture(this, "Image3", QStyle::SP_MessageBoxWarning, 48);
    placeTwips(Image3, 240, 300, 720, 720);

    Label1 = named(new QLabel(QStringLiteral("重要提示（请务必认真阅读）："), this), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    placeTwips(Label1, 1200, 240, 5800, 300);

    static const char* const lines[] = {
        "在上传的过程中，请务必保持上传界面置于屏幕的最前端，不要在",
        "屏幕上显示其它程序的运行界面（如QQ聊天、浏览网页等），在上传的",
        "过程中若有其它程序的界面遮挡住上传界面，则本软件在对图像进行截",
        "屏压缩时可能会把其它程序的界面截入到上传图像中，因此，请务必保",
        "持在上完毕之前，不要在屏幕上显示其它程序的运行界面。",
    };
    // The count has to match the number of entries in lines. Each label stands 330 twips below the
    // one before it, the first at 660.
    for (int i = 0; i < 5; ++i) {
        QLabel* line = Label2.load(i);
        line->setText(QString::fromUtf8(lines[i]));
        placeTwips(line, 1200, 660 + 330 * i, 5900, 300);
    }

    chkIKnow = named(new QCheckBox(QStringLiteral("我知道了，请不要再提示我了。"), this), "chkIKnow");
    placeTwips(chkIKnow, 1200, 2460, 4200, 330);

    cmdYes = named(new QPushButton(QStringLiteral("&Y.确 定"), this), "cmdYes");
    placeTwips(cmdYes, 5520, 2940, 1440, 450);
    connect(cmdYes, &QPushButton::clicked, this, &frm上传截屏提示::cmdYes_Click);
}

void frm上传截屏提示::cmdYes_Click()
{
    if (chkIKnow->isChecked()) {
        // The setting number depends on the road that showed the warning. Zero means there is no
        // setting to write for it, so the tick then has no lasting effect.
        const int setting = UploadWarningSetting(UploadWarningRoad());
        // A settings file that cannot be written only means the warning comes again.
        try {
            if (setting != 0)
                SetUserSetting(setting, QStringLiteral("1"));
        } catch (const FileError&) {
        }
    }
    Unload();
}
