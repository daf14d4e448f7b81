/*
 * Builds the help page as a hidden panel from a table of text lines. A line with a gap between
 * quotes is cut by SplitAtIcon and becomes three controls side by side, text, icon and text, each
 * starting from the right edge of the one before. The table's places are in twips, while the
 * pieces after an icon are set in pixels, because they follow the measured text.
 */
#include "imageeditor/HelpPage.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "imageeditor/EditorControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Twips.h"

using namespace EditorControls;

namespace {

// The note beside it holds the bytes as blue, green, red, so its EE is the last argument here.
const QColor kHelpBack(0xFD, 0xFD, 0xEE);  // &H00EEFDFD
constexpr int kWidth = 7305;
const QString kIconGap = QStringLiteral("“    ”");

}  // namespace

HelpLine SplitAtIcon(const QString& line)
{
    const qsizetype gap = line.indexOf(kIconGap);
    if (gap < 0)
        return {line, HelpLine::Icon::None, {}};
    // Both quotes stay with the text. In the first step's line the gap starts at 8 and is 6
    // characters long, so the first part is the 9 characters through the opening quote and the
    // rest starts at 13, the closing quote. A line with a gap that does not mention opening gets
    // the Save icon.
    return {line.left(gap + 1), line.contains(QStringLiteral("打开")) ? HelpLine::Icon::Open : HelpLine::Icon::Save,
            line.mid(gap + kIconGap.size() - 1)};
}

HelpPage::HelpPage(QWidget* area)
{
    panel = Panel(area, "picHelp", kHelpBack);
    Form::placeTwips(panel, 3210, 390, kWidth, 4575);
    const struct {
        int top, left;
        bool red;
        const char* line;
    } help[] = {
        {45, 30, false, "超级简单的图像编辑方式：缩放、剪裁、加水印、加边框、加小图片、插入文字"},
        {480, 60, false, "第一步：点击打开“    ”按钮，打开要编辑的图像。"},
        {750, 240, true, "说明：图像打开后是按原始尺寸显示，您可以点击左侧的“缩小”、“放大”按钮对图"},
        {1020, 750, true, "像进行缩放操作，也可以用鼠标拖动按钮下面的滑块进行快速缩放操作。"},
        {1290, 60, false, "第二步：设置要保存的图像大小（宽度和高度）。"},
        {1560, 240, true, "说明：白色虚线框是默认的图像大小，您也可以设置成其它的大小。"},
        {1860, 60, false, "第三步：用鼠标拖拽图像，使您希望保留的部份套在白色虚线框内（您也可以点击向上、"},
        {2145, 750, false, "下、左、右按钮来完成这个操作），然后点击“剪裁图像”按钮即可。"},
        {2445, 60, false, "第四步：点击“设置水印”、“插入边框”、“插入图片”、“插入文字说明”按钮可以"},
        {2700, 750, false, "弹出相关界面让您进行操作。"},
        {2940, 240, true, "说明：所插入的水印、图片、文字说明都可以用鼠标拖拽到图像中的其它位置。"},
        {3180, 750, true, "若想插入更多的水印、图片、文字说明可以点击“合并图层”按钮后继续操作。"},
        {3495, 60, false, "第五步：点击保存“    ”按钮把编辑好的图像保存到您的计算机中。"},
    };
    for (const auto& h : help) {
        const HelpLine line = SplitAtIcon(QString::fromUtf8(h.line));
        QLabel* l = Text(panel, line.before, h.left, h.top, kWidth - h.left, 270);
        l->setObjectName(QStringLiteral("labHelp"));
        if (h.red)
            l->setStyleSheet(QStringLiteral("color: #FF0000;"));
        // The top of 45 picks out the title line, the only one in bold.
        if (h.top == 45) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        if (line.icon == HelpLine::Icon::None)
            continue;
        // The toolbar button's icon stands between the quotes, as high as the
        // line, and the rest of the line goes on after it.
        l->resize(l->fontMetrics().horizontalAdvance(l->text()), l->height());
        auto* icon = named(new QLabel(panel), "imgHelpIcon");
        const auto standard =
            line.icon == HelpLine::Icon::Open ? QStyle::SP_DialogOpenButton : QStyle::SP_DialogSaveButton;
        icon->setPixmap(panel->style()->standardIcon(standard).pixmap(l->height(), l->height()));
        // QRect's right edge is the last pixel inside, so adding 3 leaves two pixels free: a label
        // ending at 103 puts the icon at 106.
        icon->setGeometry(l->geometry().right() + 3, l->y(), l->height(), l->height());
        auto* rest = new QLabel(line.after, panel);
        rest->setObjectName(QStringLiteral("labHelp"));
        const int restLeft = icon->geometry().right() + 3;
        // The second text gets what is left of the panel's width, brought to pixels to match
        // restLeft.
        rest->setGeometry(restLeft, l->y(), Twips::toPixels(kWidth) - restLeft, l->height());
    }
    auto* rule = Panel(panel, "linHelp", QColor(128, 128, 128));
    Form::placeTwips(rule, 105, 3840, 6990, 30);
    cmdCloseHelp = named(new QPushButton(QStringLiteral("&C.关 闭"), panel), "cmdCloseHelp");
    QFont f = cmdCloseHelp->font();
    f.setPointSizeF(10.5);
    cmdCloseHelp->setFont(f);
    cmdCloseHelp->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    Form::placeTwips(cmdCloseHelp, 6015, 3990, 1020, 405);
    picCloseHelp = PictureButton(panel, "picCloseHelp", Face(QStringLiteral("×"), QColor(200, 60, 60), {19, 19}),
                                 QStringLiteral("关闭当前的页面"));
    picCloseHelp->Move(6990, 0, 285, 285);
    panel->hide();
}
