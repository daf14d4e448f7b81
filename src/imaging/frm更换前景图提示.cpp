/*
 * Builds a small advice dialog: a picture drawn at run time, six text lines beside it, a check box
 * and two buttons. Both button handlers first store the tick through rememberChoice and then
 * unload the form. They differ in DialogResult alone, which is how the caller can tell going on
 * from giving up.
 */
#include "imaging/frm更换前景图提示.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "store/DialogExchange.h"
#include "store/Settings.h"

const QStringList frm更换前景图提示::kLines = {
    QStringLiteral("您正在进行更换前景图的操作，在操作之前请先参考下面的建议："),
    QStringLiteral("1、前景图建议使用具有透明特性的swf(flash)、gif等格式的图片，因为使"),
    QStringLiteral("用不透明的前景图就会全完遮住背景图，您若不清楚您将要使用的图片是否"),
    QStringLiteral("具有透明特性，则建议您把图片使用在背景图中，而不要用在前景图中。"),
    QStringLiteral("2、要在图片上写字，也建议尽可能选择在背景图上写字。"),
    QStringLiteral("您是否还要继续进行更换前景图的操作？"),
};

namespace {
// A background block with a see-through foreground laid over it.
QPixmap illustration()
{
    // At 15 twips to the pixel, 96 x 72 pixels fill exactly the 1440 x 1080 twips that Image1
    // gets.
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(4, 4, 70, 50), QColor(120, 170, 230));
    p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DashLine));
    // Alpha 140 of 255 lets the blue block show through the ellipse where the two overlap.
    p.setBrush(QColor(255, 200, 60, 140));
    p.drawEllipse(QRect(30, 22, 60, 44));
    return QPixmap::fromImage(image);
}
}  // namespace

frm更换前景图提示::frm更换前景图提示() : Form(QStringLiteral("frm更换前景图提示"))
{
    setWindowTitle(QStringLiteral("更换前景图提示"));
    setClientSizeTwips(9120, 3900);
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(illustration());
    placeTwips(Image1, 180, 240, 1440, 1080);
    // The closing question, index 5, sits 120 twips lower: 180 + 5 * 390 + 120 = 2250, against
    // 1740 for the line before.
    for (int i = 0; i < kLines.size(); ++i) {
        auto* line = new QLabel(kLines.at(i), this);
        line->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        placeTwips(line, 1800, 180 + i * 390 + (i == 5 ? 120 : 0), 7200, 300);
        Label1 << line;
    }
    QFont bold = Label1.last()->font();
    bold.setBold(true);
    Label1.last()->setFont(bold);
    QPalette blue = Label1.last()->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1.last()->setPalette(blue);

    chkIKnow = named(new QCheckBox(QStringLiteral("我知道了，不要再提示我了。"), this), "chkIKnow");
    placeTwips(chkIKnow, 1800, 2670, 4200, 300);
    cmdContinue = named(new QPushButton(QStringLiteral("&C.继续更换前景图操作"), this), "cmdContinue");
    Command1 = named(new QPushButton(QStringLiteral("&Q.取消更换前景图操作"), this), "Command1");
    placeTwips(cmdContinue, 3480, 3240, 2700, 420);
    placeTwips(Command1, 6300, 3240, 2700, 420);
    connect(cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frm更换前景图提示::rememberChoice()
{
    // An unticked box writes nothing, so it does not clear a stored "1".
    if (chkIKnow->isChecked())
        SetUserSetting(kAdviceOffSetting, QStringLiteral("1"));
}

void frm更换前景图提示::cmdContinue_Click()
{
    rememberChoice();
    // Set before Unload, so the result is in place when the form closes.
    DialogResult = 99;
    Unload();
}

void frm更换前景图提示::Command1_Click()
{
    rememberChoice();
    Unload();
}
