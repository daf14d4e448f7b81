#include "imageeditor/frm图像编辑.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>

#include <vector>

#include "imageeditor/FrameSizes.h"
#include "imaging/CanvasPicture.h"
#include "imaging/CaptureWindow.h"
#include "imaging/DibPicture.h"
#include "imaging/DottedFrame.h"
#include "imaging/FontFilter.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/SystemColor.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitCursor.h"
#include "platform/core/Numbers.h"
#include "platform/system/Fonts.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "imageeditor/WriteTextRules.h"
#include "store/MemberContext.h"
#include "store/TextHelpers.h"

namespace {

// Whether every entry of a box shows whole in its text field at the box's
// present font and size.
bool ComboEntriesFit(const QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    const int field =
        box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    // A list box draws its label a pixel in from each side of the field; an
    // editable box's line edit keeps two pixels free on either side.
    const int inset = box.isEditable() ? 4 : 2;
    const QFontMetrics metrics(box.font());
    for (int i = 0; i < box.count(); ++i)
        if (metrics.horizontalAdvance(box.itemText(i)) > field - inset)
            return false;
    return true;
}

// A control whose caption is wider than the room it has gets a smaller type,
// no smaller than 9 pixels, until the caption shows whole.
void FitCaptionType(QWidget* control, int room)
{
    QFont f = control->font();
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    while (control->sizeHint().width() > room && px > 9) {
        f.setPixelSize(--px);
        control->setFont(f);
    }
}

// A narrow list box's entries fit its text field in a smaller type, as
// small as the widest needs; its drop-down shows them whole.
void FitEntriesType(QComboBox* box)
{
    if (ComboEntriesFit(*box))
        return;
    QFont f = box->font();
    for (int px = 11; px >= 8; --px) {
        f.setPixelSize(px);
        box->setFont(f);
        if (ComboEntriesFit(*box))
            break;
    }
}

// A caption that stands just above the control whose top is `boxTop`
// (twips), as high as its type, so that the control does not cover it.
QLabel* CaptionAbove(QWidget* parent, const QString& caption, int left, int boxTop, int width)
{
    QLabel* label = TwipsCaption(parent, caption, left, 0, width);
    const int height = label->fontMetrics().height();
    label->setGeometry(label->x(), Twips::toPixels(boxTop) - height, label->width(), height);
    return label;
}

const QColor kToolGreen(0xBC, 0xFC, 0x65);
// The top of the caption panel's font, size and style lists, in twips.
constexpr int kCaptionListTop = 1530;  // &H0065FCBC
const QColor kHelpBack(0xFD, 0xFD, 0xEE);   // &H00EEFDFD

QWidget* panel(QWidget* parent, const char* name, const QColor& color)
{
    auto* w = named(new QWidget(parent), name);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    return w;
}

QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = named(new QLabel(text, parent), name);
    label->hide();
    return label;
}

QLabel* text(QWidget* parent, const QString& caption, int left, int top, int width, int height = 255)
{
    auto* label = new QLabel(caption, parent);
    Form::placeTwips(label, left, top, width, height);
    return label;
}

// A picture button's face: the caption on a rounded block.
QImage face(const QString& caption, const QColor& color, QSize size)
{
    return CaptionPicture(caption, color, size, 4, 12).pixmap(size).toImage();
}

ImageControl* pictureButton(QWidget* parent, const char* name, const QImage& picture, const QString& tip = {})
{
    auto* button = new ImageControl(parent, name);
    button->setPicture(picture);
    button->setCursor(Qt::PointingHandCursor);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QImage arrowPicture(QSize size, Qt::ArrowType arrow)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    const double w = size.width(), h = size.height();
    QPolygonF tri;
    switch (arrow) {
    case Qt::LeftArrow:
        tri << QPointF(4, h / 2) << QPointF(w / 2, 2) << QPointF(w / 2, h - 2);
        break;
    case Qt::RightArrow:
        tri << QPointF(w - 4, h / 2) << QPointF(w / 2, 2) << QPointF(w / 2, h - 2);
        break;
    case Qt::UpArrow:
        tri << QPointF(w / 2, 4) << QPointF(2, h / 2) << QPointF(w - 2, h / 2);
        break;
    default:
        tri << QPointF(w / 2, h - 4) << QPointF(2, h / 2) << QPointF(w - 2, h / 2);
        break;
    }
    p.drawPolygon(tri);
    return image;
}

}  // namespace

frm图像编辑::frm图像编辑() : Form(QStringLiteral("frm图像编辑"))
{
    setWindowTitle(kCaption);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setClientSizeTwips(int(EditorGeometry::kClientWidth), int(EditorGeometry::kClientHeight));
    setSmallestClientSize(int(EditorGeometry::kMinWidthPx), int(EditorGeometry::kMinHeightPx));

    // Made from the bottom of the stack up: the status bar, the top strip, the
    // left column, the picture area (over the advert areas in the capture
    // layout) and the caption-text panel.
    staPicInfo = new StatusBar(this, "staPicInfo", 2);
    placeTwips(staPicInfo, 0, 10275, 15360, 405);

    picAD2 = panel(this, "picAD2", Qt::white);
    placeTwips(picAD2, 2160, 0, 13200, 1905);
    webAD2 = WebView::create(picAD2, QStringLiteral("webAD2"));
    webAD2->setSilent(true);
    placeTwips(webAD2, -30, -30, 13245, 19995);
    Picture9 = panel(picAD2, "Picture9", Qt::white);
    placeTwips(Picture9, 13200 - 405, -30, 390, 1905);

    picAD1 = panel(this, "picAD1", Qt::white);
    placeTwips(picAD1, 0, 0, 2160, 10290);
    webAD1 = WebView::create(picAD1, QStringLiteral("webAD1"));
    webAD1->setSilent(true);
    placeTwips(webAD1, -30, -30, 22800, 10290 + 45);
    Picture8 = panel(picAD1, "Picture8", Qt::white);
    placeTwips(Picture8, -30, 10290 - 405, 2145, 420);

    imgAD = std::make_unique<ControlArray<ImageControl>>(
        QStringLiteral("imgAD"), nullptr, [this](QWidget*) { return new ImageControl(this); });
    const struct {
        QWidget* bar;
        int left, top;
        QSize size;
        Qt::ArrowType arrow;
    } arrows[] = {{Picture8, 30, 30, {54, 20}, Qt::LeftArrow},
                  {Picture8, 1230, 30, {54, 20}, Qt::RightArrow},
                  {Picture9, 0, 30, {20, 54}, Qt::UpArrow},
                  {Picture9, 0, 1095, {20, 54}, Qt::DownArrow}};
    for (int i = 0; i < 4; ++i) {
        ImageControl* a = imgAD->load(i);
        a->setParent(arrows[i].bar);
        a->setPicture(arrowPicture(arrows[i].size, arrows[i].arrow));
        a->setCursor(Qt::PointingHandCursor);
        a->Move(arrows[i].left, arrows[i].top, Twips::fromPixels(arrows[i].size.width()),
                Twips::fromPixels(arrows[i].size.height()));
        connect(a, &ImageControl::Click, this, [this, i] { imgAD_Click(i); });
    }
    labADPage1 = named(new QLabel(QStringLiteral("1"), Picture8), "labADPage1");
    placeTwips(labADPage1, 930, 90, 255, 255);
    labADPage2 = named(new QLabel(QStringLiteral("1"), Picture9), "labADPage2");
    // Between the two arrows, clear of both.
    placeTwips(labADPage2, 60, 840, 255, 255);
    for (QLabel* l : {labADPage1, labADPage2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #FF0000;"));
    }
    TimerAD = new QTimer(this);
    TimerAD->setObjectName(QStringLiteral("TimerAD"));
    TimerAD->setInterval(20000);
    connect(TimerAD, &QTimer::timeout, this, [this] { TimerAD_Timer(); });

    picFrame = named(new QWidget(this), "picFrame");
    picFrame->setAutoFillBackground(true);
    placeTwips(picFrame, 2160, 1905, 13185, 8385);

    // Inside the picture area, bottom first: toolbar, tool column, viewport,
    // then the panels that float over them.
    tooPic = named(new QToolBar(picFrame), "tooPic");
    tooPic->setIconSize(QSize(23, 22));
    placeTwips(tooPic, 2220, -15, 12975, 420);
    const struct {
        const char* key;
        QStyle::StandardPixmap icon;
        const char* tip;
    } keys[] = {{"Open", QStyle::SP_DialogOpenButton, "打开需要编辑的图像文件"},
                {"Save", QStyle::SP_DialogSaveButton, "保存"}};
    for (const auto& k : keys) {
        QAction* a = tooPic->addAction(style()->standardIcon(k.icon), QString());
        const QString key = QString::fromUtf8(k.key);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(k.tip));
        connect(a, &QAction::triggered, this, [this, key] { tooPic_ButtonClick(key); });
        if (QWidget* w = tooPic->widgetForAction(a))
            w->setObjectName(key);
    }
    cmdHelp = pictureButton(tooPic, "cmdHelp", face(QStringLiteral("使用帮助"), QColor(0, 120, 200), {88, 23}));
    cmdHelp->Move(975, 15, 1335, 375);
    // As high as the toolbar leaves room for, so that none of it is cut off.
    picBack = pictureButton(tooPic, "picBack", face(QStringLiteral("关 闭"), QColor(200, 60, 60), {75, 26}));
    picBack->Move(kBackLeft, 15, 1140, 390);

    fraWebTools = named(new QWidget(picFrame), "fraWebTools");
    placeTwips(fraWebTools, -45, -30, 2280, 5820);
    Picture1 = panel(fraWebTools, "Picture1", kToolGreen);
    placeTwips(Picture1, 30, 0, 2235, 885);
    Picture2 = panel(fraWebTools, "Picture2", kToolGreen);
    placeTwips(Picture2, 30, 885, 2235, 1020);
    Picture4 = panel(fraWebTools, "Picture4", kToolGreen);
    placeTwips(Picture4, 30, 1905, 2235, 1155);
    Picture5 = panel(fraWebTools, "Picture5", kToolGreen);
    placeTwips(Picture5, 30, 3060, 2235, 2535);

    // Size group.
    text(Picture1, QStringLiteral("设置图像大小(宽度×高度)"), 60, 30, 2160);
    cobSetSize = named(new QComboBox(Picture1), "cobSetSize");
    cobSetSize->addItems(FrameSizes::Entries());
    placeTwips(cobSetSize, 60, 300, 1590, 300);
    FitEntriesType(cobSetSize);
    cobSetSize->view()->setMinimumWidth(150);
    cmdOtherSize = named(new QPushButton(QStringLiteral("其它"), Picture1), "cmdOtherSize");
    placeTwips(cmdOtherSize, 1680, 300, 495, 300);
    labOtherSize = named(new QLabel(Picture1), "labOtherSize");
    placeTwips(labOtherSize, 60, 615, 2100, 255);
    labW = hiddenLabel(Picture1, "labW", QStringLiteral("W"));
    labH = hiddenLabel(Picture1, "labH", QStringLiteral("H"));

    // Zoom group.
    imgZoomOut = pictureButton(Picture2, "imgZoomOut", face(QStringLiteral("缩小"), QColor(0, 120, 200), {62, 24}));
    imgZoomOut->Move(120, 60, 930, 360);
    imgZoomIn = pictureButton(Picture2, "imgZoomIn", face(QStringLiteral("放大"), QColor(0, 120, 200), {62, 24}));
    imgZoomIn->Move(1155, 60, 930, 360);
    text(Picture2, QStringLiteral("每次缩放倍数"), 60, 480, 1140);
    cobStep = named(new QComboBox(Picture2), "cobStep");
    cobStep->setEditable(true);
    cobStep->addItems({QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3"), QStringLiteral("1.5"),
                       QStringLiteral("2"), QStringLiteral("2.5")});
    cobStep->setCurrentText(QStringLiteral("1.1"));
    placeTwips(cobStep, 1200, 450, 720, 300);
    FitEntriesType(cobStep);
    text(Picture2, QStringLiteral("倍"), 1950, 480, 255);
    sli1 = new Slider(Picture2, "sli1", Qt::Horizontal);
    sli1->setMin(-100);
    sli1->setMax(100);
    sli1->setSmallChange(1);
    sli1->setLargeChange(5);
    sli1->setValue(0);
    placeTwips(sli1, 60, 780, 2115, 225);
    labImgW = hiddenLabel(Picture2, "labImgW", QStringLiteral("W"));
    labImgH = hiddenLabel(Picture2, "labImgH", QStringLiteral("H"));

    // Move group.
    const QColor moveColor(0, 150, 80);
    imgLeft = pictureButton(Picture4, "imgLeft", face(QStringLiteral("向左移"), moveColor, {62, 24}));
    imgLeft->Move(120, 60, 930, 360);
    imgRight = pictureButton(Picture4, "imgRight", face(QStringLiteral("向右移"), moveColor, {62, 24}));
    imgRight->Move(1155, 60, 930, 360);
    imgUp = pictureButton(Picture4, "imgUp", face(QStringLiteral("向上移"), moveColor, {62, 24}));
    imgUp->Move(120, 465, 930, 360);
    imgDown = pictureButton(Picture4, "imgDown", face(QStringLiteral("向下移"), moveColor, {62, 24}));
    imgDown->Move(1155, 465, 930, 360);
    text(Picture4, QStringLiteral("每次移动距离"), 60, 855, 1140);
    cobMoveStep = named(new QComboBox(Picture4), "cobMoveStep");
    cobMoveStep->setEditable(true);
    cobMoveStep->addItems({QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                           QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("50")});
    cobMoveStep->setCurrentText(QStringLiteral("2"));
    placeTwips(cobMoveStep, 1155, 825, 690, 300);
    FitEntriesType(cobMoveStep);
    text(Picture4, QStringLiteral("毫米"), 1860, 855, 375);
    labOpenPath = hiddenLabel(Picture4, "labOpenPath", QString());
    labSavePath = hiddenLabel(Picture4, "labSavePath", QString());

    // Tools group: the faces of the toggling buttons come from imgButton.
    // Each face keeps its own width: the narrower "RemovePicture" leaves room
    // for the border check box beside it.
    imgButton = new ImageList(Picture5, "imgButton", QSize());
    const QColor add(0, 120, 200), remove(200, 80, 0);
    const struct {
        const char* key;
        const char* caption;
        QColor color;
        int width;
    } faces[] = {{"AddBorder", "插入边框", add, 135},       {"RemoveBorder", "取消边框", remove, 135},
                 {"AddPicture", "插入图片", add, 135},      {"RemovePicture", "取消图片", remove, 96},
                 {"AddText", "插入文字说明", add, 135},     {"RemoveText", "取消文字说明", remove, 135}};
    for (const auto& f : faces)
        imgButton->Add(QString::fromUtf8(f.key),
                       QPixmap::fromImage(face(QString::fromUtf8(f.caption), f.color, {f.width, 24})));
    const QSize tool(135, 24);
    imgCutPic = pictureButton(Picture5, "imgCutPic", face(QStringLiteral("剪裁图像"), add, tool));
    imgAddWaterMark = pictureButton(Picture5, "imgAddWaterMark", face(QStringLiteral("设置水印"), add, tool));
    imgSetBorder = pictureButton(Picture5, "imgSetBorder", {});
    imgSetAddPic = pictureButton(Picture5, "imgSetAddPic", {});
    imgText = pictureButton(Picture5, "imgText", {});
    imgHBPic = pictureButton(Picture5, "imgHBPic", face(QStringLiteral("合并图层"), add, tool));
    setFace(imgSetBorder, QStringLiteral("AddBorder"));
    setFace(imgSetAddPic, QStringLiteral("AddPicture"));
    setFace(imgText, QStringLiteral("AddText"));
    // One column at one step, through the places of the border, picture
    // and merge buttons.
    int top = 15;
    for (ImageControl* b : {imgCutPic, imgAddWaterMark, imgSetBorder, imgSetAddPic, imgText, imgHBPic}) {
        b->Move(60, top, b->Width(), b->Height());
        top += 420;
    }
    chePicBorder = named(new QCheckBox(QStringLiteral("边框"), Picture5), "chePicBorder");
    chePicBorder->hide();
    labMyText = hiddenLabel(Picture5, "labMyText", QStringLiteral("1"));
    labPicture = hiddenLabel(Picture5, "labPicture", QStringLiteral("1"));
    labBorder = hiddenLabel(Picture5, "labBorder", QStringLiteral("1"));
    labBorderPath = hiddenLabel(Picture5, "labBorderPath", QString());

    // The viewport and the canvas on it.
    picPic1 = named(new QWidget(picFrame), "picPic1");
    placeTwips(picPic1, 2220, 405, 10950, 7920);
    picPic = panel(picPic1, "picPic", QColor::fromRgb(SystemColor(12)));
    placeTwips(picPic, 0, 0, 10680, 20000);
    vscr1 = new ScrollBar(picPic1, "vscr1", Qt::Vertical);
    vscr1->setSmallChange(100);
    vscr1->setLargeChange(500);
    placeTwips(vscr1, 10665, 0, 255, 7935);

    // The canvas's controls, bottom first.
    imgPic = new CanvasPicture(picPic, "imgPic");
    // The border keeps its stretched pixels like the picture, so that a capture
    // copies them instead of stretching the border again.
    imgBorder = new CanvasPicture(picPic, "imgBorder");
    imgBorder->setStretch(true);
    imgBorder->hide();
    shaCut = new DottedFrame(picPic, "shaCut", Qt::white);
    labWaterMark = std::make_unique<ControlArray<WaterMarkLabel>>(
        QStringLiteral("labWaterMark"), picPic, [](QWidget* parent) { return new WaterMarkLabel(parent, nullptr); });
    labWaterMark->load(0)->hide();
    labWaterMark->load(1)->hide();
    imgAddPic = new ImageControl(picPic, "imgAddPic");
    imgAddPic->hide();
    labWaterMark->load(2)->hide();
    picSaveJPG = new ImageControl(picPic, "picSaveJPG");
    picSaveJPG->Move(0, 0, 1500, 1500);
    picSaveJPG->hide();

    // The floating panels, bottom first.
    picSetSize = panel(picFrame, "picSetSize", QColor(188, 252, 101));
    placeTwips(picSetSize, 2220, 390, 3210, 1380);
    text(picSetSize, QStringLiteral("请输入图像的大小："), 90, 60, 2400);
    text(picSetSize, QStringLiteral("宽度"), 90, 390, 420);
    txtSizeW = named(new QLineEdit(picSetSize), "txtSizeW");
    placeTwips(txtSizeW, 510, 360, 690, 300);
    text(picSetSize, QStringLiteral("像素"), 1230, 390, 420);
    text(picSetSize, QStringLiteral("高度"), 1680, 390, 420);
    txtSizeH = named(new QLineEdit(picSetSize), "txtSizeH");
    placeTwips(txtSizeH, 2100, 360, 690, 300);
    text(picSetSize, QStringLiteral("像素"), 2820, 390, 420);
    text(picSetSize, QStringLiteral("≤"), 510, 690, 180);
    labMaxWidth = named(new QLabel(QStringLiteral("600"), picSetSize), "labMaxWidth");
    placeTwips(labMaxWidth, 690, 690, 600, 255);
    text(picSetSize, QStringLiteral("≤"), 2100, 690, 180);
    labMaxHeight = named(new QLabel(QStringLiteral("600"), picSetSize), "labMaxHeight");
    placeTwips(labMaxHeight, 2280, 690, 600, 255);
    cmdSetSizeYes = named(new QPushButton(QStringLiteral("&Y.确认"), picSetSize), "cmdSetSizeYes");
    placeTwips(cmdSetSizeYes, 690, 990, 900, 300);
    cmdSetSizeCancel = named(new QPushButton(QStringLiteral("&C.取消"), picSetSize), "cmdSetSizeCancel");
    placeTwips(cmdSetSizeCancel, 1740, 990, 900, 300);
    picSetSize->hide();

    picSetWaterMark = panel(picFrame, "picSetWaterMark", kToolGreen);
    placeTwips(picSetWaterMark, 2220, 390, 7935, 2730);
    cmdCloseWaterMark = named(new QPushButton(QStringLiteral("&C.关闭"), picSetWaterMark), "cmdCloseWaterMark");
    placeTwips(cmdCloseWaterMark, 7065, 2265, 750, 300);
    labTemp = hiddenLabel(picSetWaterMark, "labTemp", QStringLiteral("Temp"));
    picSetWaterMark->hide();

    picHelp = panel(picFrame, "picHelp", kHelpBack);
    placeTwips(picHelp, 3210, 390, 7305, 4575);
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
    const QString iconGap = QStringLiteral("“    ”");
    for (const auto& h : help) {
        const QString line = QString::fromUtf8(h.line);
        const qsizetype gap = line.indexOf(iconGap);
        QLabel* l = text(picHelp, gap < 0 ? line : line.left(gap + 1), h.left, h.top, 7305 - h.left, 270);
        l->setObjectName(QStringLiteral("labHelp"));
        if (h.red)
            l->setStyleSheet(QStringLiteral("color: #FF0000;"));
        if (h.top == 45) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        if (gap < 0)
            continue;
        // The toolbar button's icon stands between the quotes, as high as the
        // line, and the rest of the line goes on after it.
        l->resize(l->fontMetrics().horizontalAdvance(l->text()), l->height());
        auto* icon = named(new QLabel(picHelp), "imgHelpIcon");
        const bool open = line.contains(QStringLiteral("打开"));
        icon->setPixmap(style()
                            ->standardIcon(open ? QStyle::SP_DialogOpenButton : QStyle::SP_DialogSaveButton)
                            .pixmap(l->height(), l->height()));
        icon->setGeometry(l->geometry().right() + 3, l->y(), l->height(), l->height());
        auto* rest = new QLabel(line.mid(gap + iconGap.size() - 1), picHelp);
        rest->setObjectName(QStringLiteral("labHelp"));
        const int restLeft = icon->geometry().right() + 3;
        rest->setGeometry(restLeft, l->y(), Twips::toPixels(7305) - restLeft, l->height());
    }
    auto* rule = panel(picHelp, "linHelp", QColor(128, 128, 128));
    placeTwips(rule, 105, 3840, 6990, 30);
    cmdCloseHelp = named(new QPushButton(QStringLiteral("&C.关 闭"), picHelp), "cmdCloseHelp");
    {
        QFont f = cmdCloseHelp->font();
        f.setPointSizeF(10.5);
        cmdCloseHelp->setFont(f);
        cmdCloseHelp->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    }
    placeTwips(cmdCloseHelp, 6015, 3990, 1020, 405);
    picCloseHelp = pictureButton(picHelp, "picCloseHelp", face(QStringLiteral("×"), QColor(200, 60, 60), {19, 19}),
                                 QStringLiteral("关闭当前的页面"));
    picCloseHelp->Move(6990, 0, 285, 285);
    picHelp->hide();

    // Over the top strip only: lower down it would hide the toolbar's Open
    // and Save and the tool column's caption.
    picAddText = panel(this, "picAddText", kToolGreen);
    placeTwips(picAddText, int(kCaptionLeft), int(EditorGeometry::kAreaTop - 1890), 10755, 1890);
    cmdCloseAddText = named(new QPushButton(QStringLiteral("&C.关闭"), picAddText), "cmdCloseAddText");
    placeTwips(cmdCloseAddText, 9945, 0, 750, 300);
    picAddText->hide();

    // The option rows of the three text lines: 0 and 1 in the watermark
    // panel, 2 in the caption panel.
    cobFont = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFont"), picSetWaterMark);
    txtWaterMark = std::make_unique<ControlArray<QLineEdit>>(QStringLiteral("txtWaterMark"), picSetWaterMark);
    cmdClearText = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdClearText"), picSetWaterMark);
    cobFontSize = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFontSize"), picSetWaterMark);
    cobFontType = std::make_unique<ControlArray<QComboBox>>(QStringLiteral("cobFontType"), picSetWaterMark);
    cmdSetFontColor = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdSetFontColor"), picSetWaterMark);
    cmdSetBackColor = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdSetBackColor"), picSetWaterMark);
    cheBackStyle = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheBackStyle"), picSetWaterMark);
    cheBorder = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheBorder"), picSetWaterMark);
    che3DBorder = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("che3DBorder"), picSetWaterMark);
    cheUnderline = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheUnderline"), picSetWaterMark);
    cheStrikethru = std::make_unique<ControlArray<QCheckBox>>(QStringLiteral("cheStrikethru"), picSetWaterMark);

    CaptionAbove(picSetWaterMark, QStringLiteral("水印一"), 75, 330, 600);
    CaptionAbove(picSetWaterMark, QStringLiteral("水印二"), 60, 1275, 600);
    for (const auto& [caption, left] : {std::pair{"字体", 4200}, std::pair{"字号", 5820}, std::pair{"字形", 6795}})
        CaptionAbove(picSetWaterMark, QString::fromUtf8(caption), left, 330, 600);
    for (int top : {1995, 2010}) {
        auto* rule = panel(picSetWaterMark, "linWaterMark", top == 1995 ? QColor(128, 128, 128) : QColor(Qt::white));
        placeTwips(rule, 0, top, 7875, 15);
    }
    auto* note = text(picSetWaterMark, kWaterMarkNote, 60, 2100, 6930, 585);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #FF8000;"));
    // The explanation takes as many lines as its type needs, and the panel
    // grows below it to hold them.
    note->resize(note->width(), std::max(note->height(), note->heightForWidth(note->width())));
    picSetWaterMark->resize(picSetWaterMark->width(),
                            std::max(picSetWaterMark->height(), note->geometry().bottom() + 1 + Twips::toPixels(45)));
    labTemp->move(Twips::toPixels(7470), Twips::toPixels(30));

    text(picAddText, QStringLiteral("请输入文字说明的内容："), 90, 45, 3000);
    txtCaptionText = named(new QPlainTextEdit(picAddText), "txtWaterMark(2)");
    txtCaptionText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtCaptionText, 45, 270, 9660, 915);
    text(picAddText, QStringLiteral("宽度"), 45, 1320, 375);
    txtWidth = named(new QLineEdit(QStringLiteral("0"), picAddText), "txtWidth");
    placeTwips(txtWidth, 420, 1245, 600, 270);
    text(picAddText, QStringLiteral("毫米"), 1035, 1290, 375);
    sliWidth = new Slider(picAddText, "sliWidth", Qt::Horizontal);
    placeTwips(sliWidth, 1410, 1245, 1815, 255);
    text(picAddText, QStringLiteral("高度"), 45, 1620, 375);
    txtHeight = named(new QLineEdit(QStringLiteral("0"), picAddText), "txtHeight");
    placeTwips(txtHeight, 420, 1560, 600, 270);
    text(picAddText, QStringLiteral("毫米"), 1035, 1605, 375);
    sliHeight = new Slider(picAddText, "sliHeight", Qt::Horizontal);
    placeTwips(sliHeight, 1410, 1560, 1815, 255);
    for (QLineEdit* box : {txtWidth, txtHeight})
        box->setMaxLength(CaptionNumbers::kMaxBoxChars);
    for (Slider* slider : {sliWidth, sliHeight}) {
        slider->setMin(0);
        slider->setMax(CaptionNumbers::kSliderMax);
        slider->setSmallChange(1);
        slider->setLargeChange(5);
        slider->setValue(0);
    }
    for (const auto& [caption, left] : {std::pair{"字体", 3285}, std::pair{"字号", 4590}, std::pair{"字形", 5400}})
        CaptionAbove(picAddText, QString::fromUtf8(caption), left, kCaptionListTop, 600);
    for (int i = 0; i < 3; ++i)
        buildOptionRow(i, i < 2 ? picSetWaterMark : picAddText);
    m_caption.onMessage = [](const QString& message) {
        MsgBox::show(message, MsgBox::Icon::Information, MsgBox::kTitle);
    };

    // The text lines start as the window was designed.
    {
        WaterMarkLabel* line0 = labWaterMark->at(0);
        line0->setFontName(QStringLiteral("华文彩云"));
        line0->setPoints(15.75);
        line0->setItalic(false);
        line0->setBold(false);
        line0->setTextColorValue(0x80FFFF);
        line0->setBackColorValue(0x80000005);
        WaterMarkLabel* line1 = labWaterMark->at(1);
        line1->setFontName(QStringLiteral("Arial Black"));
        line1->setPoints(12);
        line1->setItalic(false);
        QFont heavy = line1->font();
        heavy.setWeight(QFont::Black);
        line1->setFont(heavy);
        line1->setTextColorValue(0xFFFFFF);
        line1->setBackColorValue(0x65FCBC);
        for (WaterMarkLabel* line : {line0, line1}) {
            line->setTransparent(true);
            line->setCursor(Qt::SizeAllCursor);
        }
        line0->move(Twips::toPixels(1245), Twips::toPixels(2820));
        line1->move(Twips::toPixels(1215), Twips::toPixels(3165));
        WaterMarkLabel* line2 = labWaterMark->at(2);
        line2->setAutoSize(false);
        line2->setFontName(font().family());
        line2->setPoints(font().pointSizeF() > 0 ? font().pointSizeF() : 9);
        line2->setItalic(false);
        line2->setBold(false);
        line2->setTextColorValue(0x80000008);
        line2->setBackColorValue(0xFFFFFF);
        line2->setTransparent(false);
        line2->setBorder(true);
        placeTwips(line2, 3000, 4620, 5265, 1080);
    }
    imgAddPic->setCursor(Qt::SizeAllCursor);
    {
        // The box takes the room that the narrower "RemovePicture" face leaves
        // up to the viewport, in a type small enough for its caption to show whole.
        const int left = imgSetAddPic->x() + imgButton->ListImages(QStringLiteral("RemovePicture")).width() + 1;
        const int room = picPic1->x() - Picture5->mapTo(picFrame, QPoint(0, 0)).x() - left;
        FitCaptionType(chePicBorder, room);
        const int height = std::max(chePicBorder->sizeHint().height(), imgSetAddPic->height());
        chePicBorder->setGeometry(left, imgSetAddPic->y() + (imgSetAddPic->height() - height) / 2, room, height);
    }

    for (int i = 0; i < 3; ++i) {
        WaterMarkLabel* line = labWaterMark->at(i);
        connect(line, &WaterMarkLabel::MouseDown, this,
                [this, i](int b, int s, int x, int y) { labWaterMark_MouseDown(i, b, s, x, y); });
        connect(line, &WaterMarkLabel::MouseMove, this,
                [this, i](int b, int s, int x, int y) { labWaterMark_MouseMove(i, b, s, x, y); });
        connect(line, &WaterMarkLabel::MouseUp, this,
                [this, i](int b, int s, int x, int y) { labWaterMark_MouseUp(i, b, s, x, y); });
    }
    connect(txtCaptionText, &QPlainTextEdit::textChanged, this, [this] { txtWaterMark_Change(2); });
    connect(txtWidth, &QLineEdit::textChanged, this, [this] { captionBoxChanged(CaptionNumbers::Box::Width); });
    connect(txtHeight, &QLineEdit::textChanged, this, [this] { captionBoxChanged(CaptionNumbers::Box::Height); });
    // Only the member's moves of the sliders count; a value set by code does not.
    connect(sliWidth, &Slider::Scroll, this, [this] { sliWidth_Scroll(sliWidth->Value()); });
    connect(sliWidth, &QAbstractSlider::actionTriggered, this,
            [this](int) { sliWidth_Scroll(sliWidth->sliderPosition()); });
    connect(sliHeight, &Slider::Scroll, this, [this] { sliHeight_Scroll(sliHeight->Value()); });
    connect(sliHeight, &QAbstractSlider::actionTriggered, this,
            [this](int) { sliHeight_Scroll(sliHeight->sliderPosition()); });
    connect(imgAddWaterMark, &ImageControl::Click, this, [this] { imgAddWaterMark_Click(); });
    connect(imgText, &ImageControl::Click, this, [this] { imgText_Click(); });
    connect(imgSetAddPic, &ImageControl::Click, this, [this] { imgSetAddPic_Click(); });
    connect(imgSetBorder, &ImageControl::Click, this, [this] { imgSetBorder_Click(); });
    connect(imgHBPic, &ImageControl::Click, this, [this] { imgHBPic_Click(); });
    connect(chePicBorder, &QCheckBox::toggled, this, [this] { chePicBorder_Click(); });
    connect(imgAddPic, &ImageControl::MouseDown, this,
            [this](int b, int s, int x, int y) { imgAddPic_MouseDown(b, s, x, y); });
    connect(imgAddPic, &ImageControl::MouseMove, this,
            [this](int b, int s, int x, int y) { imgAddPic_MouseMove(b, s, x, y); });
    connect(imgAddPic, &ImageControl::MouseUp, this,
            [this](int b, int s, int x, int y) { imgAddPic_MouseUp(b, s, x, y); });
    connect(cobSetSize, &QComboBox::activated, this, [this] { cobSetSize_Click(); });
    connect(cmdOtherSize, &QPushButton::clicked, this, [this] { cmdOtherSize_Click(); });
    connect(cmdSetSizeYes, &QPushButton::clicked, this, [this] { cmdSetSizeYes_Click(); });
    connect(cmdSetSizeCancel, &QPushButton::clicked, this, [this] { cmdSetSizeCancel_Click(); });
    connect(txtSizeW, &QLineEdit::returnPressed, this, [this] {
        txtSizeH->setFocus();
        txtSizeH->selectAll();
    });
    connect(txtSizeH, &QLineEdit::returnPressed, this, [this] { cmdSetSizeYes_Click(); });
    connect(imgCutPic, &ImageControl::Click, this, [this] { imgCutPic_Click(); });
    connect(imgUp, &ImageControl::Click, this, [this] { imgUp_Click(); });
    connect(imgDown, &ImageControl::Click, this, [this] { imgDown_Click(); });
    connect(imgLeft, &ImageControl::Click, this, [this] { imgLeft_Click(); });
    connect(imgRight, &ImageControl::Click, this, [this] { imgRight_Click(); });
    connect(imgZoomIn, &ImageControl::Click, this, [this] { imgZoomIn_Click(); });
    connect(imgZoomOut, &ImageControl::Click, this, [this] { imgZoomOut_Click(); });
    // Only the member's moves of the slider zoom; a value set by code does not.
    connect(sli1, &Slider::Scroll, this, [this] { sli1_Scroll(sli1->Value()); });
    connect(sli1, &QAbstractSlider::actionTriggered, this, [this](int) { sli1_Scroll(sli1->sliderPosition()); });
    connect(imgPic, &ImageControl::MouseDown, this, [this](int b, int s, int x, int y) { imgPic_MouseDown(b, s, x, y); });
    connect(imgPic, &ImageControl::MouseMove, this, [this](int b, int s, int x, int y) { imgPic_MouseMove(b, s, x, y); });
    connect(imgPic, &ImageControl::MouseUp, this, [this](int b, int s, int x, int y) { imgPic_MouseUp(b, s, x, y); });
    connect(vscr1, &ScrollBar::Change, this, [this] { vscr1_Change(); });
    connect(vscr1, &ScrollBar::Scroll, this, [this] { vscr1_Change(); });
    connect(cmdHelp, &ImageControl::Click, this, [this] { cmdHelp_Click(); });
    connect(cmdCloseHelp, &QPushButton::clicked, this, [this] { cmdCloseHelp_Click(); });
    connect(picCloseHelp, &ImageControl::Click, this, [this] { picCloseHelp_Click(); });
    connect(cmdCloseWaterMark, &QPushButton::clicked, this, [this] { cmdCloseWaterMark_Click(); });
    connect(cmdCloseAddText, &QPushButton::clicked, this, [this] { cmdCloseAddText_Click(); });
    connect(picBack, &ImageControl::Click, this, [this] { picBack_Click(); });
    connect(picBack, &ImageControl::MouseDown, this,
            [this](int, int, int, int) { picBack->setBorderStyle(ImageControl::Border::FixedSingle); });
    connect(picBack, &ImageControl::MouseUp, this,
            [this](int, int, int, int) { picBack->setBorderStyle(ImageControl::Border::None); });
}

frm图像编辑::~frm图像编辑() = default;

void frm图像编辑::setFace(ImageControl* button, const QString& key)
{
    button->setStretch(false);
    button->setPicture(imgButton->ListImages(key).toImage());
}

void frm图像编辑::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    m_formReady = false;
    m_twipsPerPx = Twips::kPerPixel;
    const QStringList fonts = OfferedFonts(ScreenFonts());
    for (int i = 0; i < 3; ++i) {
        cobFont->at(i)->addItems(fonts);
        cobFont->at(i)->setEditText(QString());
    }
    const QDate today = QDate::currentDate();
    webAD1->navigate(AdvertPages::Address(QStringLiteral("picedit1.html"), today));
    webAD2->navigate(AdvertPages::Address(QStringLiteral("picedit2.html"), today));
    TimerAD->start();
    m_geo.Load(m_twipsPerPx, outerWidthTwips(), outerHeightTwips());
    applyLayout();
    centreView();
    cobSetSize->setCurrentIndex(3);
    cobSetSize_Click();
    applyStrips();
    centerOnScreen();
    m_loaded = true;
    m_formReady = true;
}

void frm图像编辑::Form_Unload() { TimerAD->stop(); }

void frm图像编辑::applyStrips()
{
    placeTwips(webAD1, int(m_ad1.position()), -30, 22800, int(m_geo.adColumnHeight() + 45));
    placeTwips(webAD2, -30, int(m_ad2.position()), int(m_geo.adStripWidth() + 45), 19995);
    labADPage1->setText(m_ad1.pageText());
    labADPage2->setText(m_ad2.pageText());
    imgAD->at(0)->setVisible(m_ad1.previousVisible());
    imgAD->at(1)->setVisible(m_ad1.nextVisible());
    imgAD->at(2)->setVisible(m_ad2.previousVisible());
    imgAD->at(3)->setVisible(m_ad2.nextVisible());
}

void frm图像编辑::TimerAD_Timer()
{
    m_ad1.Tick();
    m_ad2.Tick();
    applyStrips();
}

void frm图像编辑::imgAD_Click(int index)
{
    if (index == 0 || index == 1)
        m_ad1.Click(index == 1);
    else if (index == 2 || index == 3)
        m_ad2.Click(index == 3);
    applyStrips();
}

void frm图像编辑::EnterCaptureLayout()
{
    m_geo.EnterCaptureLayout();
    picAddText->hide();
    picSetWaterMark->hide();
    picSetSize->hide();
    picHelp->hide();
    applyLayout();
}

void frm图像编辑::RestoreLayout()
{
    m_geo.RestoreLayout();
    applyLayout();
}

bool frm图像编辑::BeginFrameCapture(bool toolPanelComesBack)
{
    if (m_geo.inCaptureLayout())
        return false;
    // The capture renders the canvas as the capture layout would set it, but
    // where it is: laying the window out for it and back would hide and show
    // the tool column and move every strip for nothing. The floating panels
    // go away as that layout puts them away.
    // The text-line panel that the caller shows again by its flag stays.
    picAddText->hide();
    if (!toolPanelComesBack || labTemp->text() != QLatin1String("1"))
        picSetWaterMark->hide();
    picSetSize->hide();
    picHelp->hide();
    m_geo.setFrameVisible(false);
    return true;
}

void frm图像编辑::EndFrameCapture(bool inPlace)
{
    if (!inPlace)
        return;
    m_geo.setFrameVisible(true);
    applyLayout();
}

void frm图像编辑::prepareCapture()
{
    // Once the window is idle again, and once however often the layout changes
    // until then: fresh memory for the frame's picture costs the first save,
    // merge or crop a page fault per 4 KB otherwise.
    if (m_capturePrepared)
        return;
    m_capturePrepared = true;
    QTimer::singleShot(0, this, [this] {
        m_capturePrepared = false;
        PrepareRecycledPicture(m_geo.frameWidthPx(), m_geo.frameHeightPx());
        PrepareSaveJPG(m_geo.frameWidthPx(), m_geo.frameHeightPx());
    });
}

QImage frm图像编辑::captureFrame()
{
    const int w = m_geo.frameWidthPx();
    const int h = m_geo.frameHeightPx();
    if (w <= 0 || h <= 0 || !DibPicture::SizeFits(w, h, 32))
        return {};
    QImage picture = RecycledPicture(w, h);
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(1.0);
    const QRect frame(m_geo.frameLeftPx(), m_geo.frameTopPx(), w, h);
    // Outside the window's capture layout, the canvas that layout would set:
    // its controls keep their places on the canvas either way.
    QRect canvas = picPic->rect();
    if (!m_geo.inCaptureLayout()) {
        const TwipsRect c = m_geo.captureCanvas();
        canvas = QRect(0, 0, Twips::toPixels(c.width), Twips::toPixels(c.height));
    }
    const QRect part = frame & canvas;
    // The canvas's own colour is the colour outside it too. An opaque picture
    // covers its own part, which then needs no fill underneath.
    QRegion bare(frame);
    const QImage& base = imgPic->Picture();
    if (!imgPic->isHidden() && !base.isNull() && !base.hasAlphaChannel() && imgPic->Stretch() &&
        imgPic->BorderStyle() == ImageControl::Border::None)
        bare -= imgPic->geometry() & part;
    if (!bare.isEmpty()) {
        QPainter fill(&picture);
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : bare)
            fill.fillRect(r.translated(-frame.topLeft()), QColor::fromRgb(SystemColor(12)));
    }
    if (part.isEmpty())
        return picture;
    // Each control paints its own part of the frame, bottom first, so the
    // pixels come from the controls whether or not the window is covered or
    // laid out for the screen. The picture and the border scale the frame's
    // part alone, leaving what they keep for the screen as it was.
    QList<QWidget*> controls;
    for (QObject* object : picPic->children())
        if (auto* control = qobject_cast<QWidget*>(object); control && control != shaCut)
            controls.push_back(control);
    QPainter painter(&picture);
    painter.translate(part.topLeft() - frame.topLeft());
    PaintControls(painter, controls, part);
    painter.end();
    return picture;
}

void frm图像编辑::cobSetSize_Click()
{
    if (!m_formReady)
        return;
    m_geo.setFrameVisible(false);
    const QString entry = cobSetSize->currentText();
    if (entry != FrameSizes::kOther)
        labOtherSize->clear();
    if (const auto px = FrameSizes::PresetPixels(entry)) {
        m_geo.ChoosePreset(px->width(), px->height());
        vscr1->setFocus();
    } else if (entry == FrameSizes::kOther) {
        labMaxWidth->setText(FrameSizes::MaxText(m_geo.maxFreeWidth()));
        labMaxHeight->setText(FrameSizes::MaxText(m_geo.maxFreeHeight()));
        picSetSize->show();
        txtSizeH->setFocus();
        txtSizeH->selectAll();
        m_geo.PlaceFrame(true);
    }
    centreView();
}

void frm图像编辑::cmdOtherSize_Click()
{
    m_geo.setFrameVisible(false);
    labMaxWidth->setText(FrameSizes::MaxText(m_geo.maxFreeWidth()));
    labMaxHeight->setText(FrameSizes::MaxText(m_geo.maxFreeHeight()));
    applyLayout();
    picSetSize->show();
    txtSizeW->setFocus();
    txtSizeW->selectAll();
}

void frm图像编辑::cmdSetSizeYes_Click()
{
    const FrameSizes::FreeSize r =
        FrameSizes::CheckFreeSize(txtSizeW->text(), txtSizeH->text(), labMaxWidth->text(), labMaxHeight->text());
    if (!r.accepted) {
        MsgBox::show(r.message, MsgBox::Icon::Warning, kErrorTitle);
        return;
    }
    m_geo.setFrameVisible(false);
    labOtherSize->setText(r.label());
    cobSetSize->setCurrentIndex(cobSetSize->count() - 1);
    cobSetSize_Click();
    picSetSize->hide();
    labW->setText(r.widthText);
    labH->setText(r.heightText);
    m_geo.ChooseFreeSize(r.width, r.height);
    centreView();
}

void frm图像编辑::cmdSetSizeCancel_Click() { picSetSize->hide(); }

void frm图像编辑::movePicture(EditorGeometry::Direction direction)
{
    m_geo.Move(direction, cobMoveStep->currentText());
    applyLayout();
}

void frm图像编辑::zoom(bool in)
{
    m_geo.Zoom(in, cobStep->currentText());
    applyLayout();
}

void frm图像编辑::sli1_Scroll(int value)
{
    m_geo.Slide(value);
    applyLayout();
}

void frm图像编辑::imgPic_MouseDown(int, int, int, int)
{
    if (m_geo.MouseDown())
        imgPic->setCursor(Qt::SizeAllCursor);
}

void frm图像编辑::imgPic_MouseMove(int, int, int x, int y)
{
    if (m_geo.MouseMove(x, y))
        applyPicture();
}

void frm图像编辑::imgPic_MouseUp(int, int, int, int)
{
    m_geo.MouseUp();
    imgPic->unsetCursor();
}

void frm图像编辑::cmdHelp_Click()
{
    picHelp->show();
}

void frm图像编辑::cmdCloseHelp_Click() { picHelp->hide(); }

void frm图像编辑::cmdCloseWaterMark_Click()
{
    picSetWaterMark->hide();
    labTemp->setText(QStringLiteral("0"));
}

void frm图像编辑::cmdCloseAddText_Click()
{
    picAddText->hide();
    setFace(imgText, QStringLiteral("AddText"));
    labMyText->setText(QStringLiteral("1"));
}

void frm图像编辑::picBack_Click() { Unload(); }

// ---------------------------------------------------------------------------
// The text lines and their option rows.

namespace {

struct OptionRowPlaces {
    int entryTop, colourTop, checkTop;
};

// A colour as the colour dialog counts it: red + 256 green + 65536 blue.
int dialogColour(uint32_t value)
{
    const QRgb rgb = ColorFromValue(value);
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

QPushButton* editorButton(QWidget* parent, QPushButton* button, int left, int top, int width, int height)
{
    button->setParent(parent);
    Form::placeTwips(button, left, top, width, height);
    return button;
}

}  // namespace

void frm图像编辑::buildOptionRow(int i, QWidget* parent)
{
    const bool caption = i == 2;
    auto put = [&](QWidget* w, int left, int top, int width, int height) {
        w->setParent(parent);
        placeTwips(w, left, top, width, height);
        w->show();
    };
    const OptionRowPlaces at = i == 0 ? OptionRowPlaces{330, 690, 765} : OptionRowPlaces{1275, 1635, 1695};
    if (!caption) {
        QLineEdit* entry = txtWaterMark->load(i);
        put(entry, 30, at.entryTop, 3630, 300);
        connect(entry, &QLineEdit::textChanged, this, [this, i] { txtWaterMark_Change(i); });
        QPushButton* clear = cmdClearText->load(i);
        clear->setText(QStringLiteral("清除"));
        clear->setToolTip(QStringLiteral("清空文本框中的水印文字"));
        put(clear, 3660, at.entryTop, 495, 285);
        connect(clear, &QPushButton::clicked, this, [this, i] { cmdClearText_Click(i); });
    }

    QComboBox* fontBox = cobFont->load(i);
    QComboBox* sizeBox = cobFontSize->load(i);
    QComboBox* typeBox = cobFontType->load(i);
    for (QComboBox* box : {fontBox, sizeBox, typeBox}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 54, 60, 66, 72, 78})
        sizeBox->addItem(QString::number(size));
    typeBox->addItems({QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"), QStringLiteral("粗斜体")});
    for (QComboBox* box : {fontBox, sizeBox, typeBox})
        box->setEditText(QString());
    // The watermark rows' size boxes are wide enough for line one's 15.75.
    if (caption) {
        put(fontBox, 3255, kCaptionListTop, 1335, 300);
        put(sizeBox, 4590, kCaptionListTop, 780, 300);
        put(typeBox, 5370, kCaptionListTop, 990, 300);
    } else {
        put(fontBox, 4155, at.entryTop, 1635, 300);
        put(sizeBox, 5790, at.entryTop, 960, 300);
        put(typeBox, 6750, at.entryTop, 1080, 300);
    }
    // Only an entry the member chooses applies; text set by code does not.
    connect(fontBox, &QComboBox::textActivated, this, [this, i](const QString& t) { cobFont_Click(i, t); });
    connect(sizeBox, &QComboBox::textActivated, this, [this, i](const QString& t) { cobFontSize_Click(i, t); });
    connect(typeBox, &QComboBox::textActivated, this, [this, i](const QString& t) { cobFontType_Click(i, t); });

    QPushButton* ink = cmdSetFontColor->load(i);
    ink->setText(QStringLiteral("字体颜色"));
    QPushButton* paper = cmdSetBackColor->load(i);
    paper->setText(QStringLiteral("背景颜色"));
    if (caption) {
        editorButton(parent, ink, 6390, 1215, 1050, 285)->show();
        editorButton(parent, paper, 6390, 1530, 1065, 285)->show();
    } else {
        editorButton(parent, ink, 45, at.colourTop, 1050, 285)->show();
        editorButton(parent, paper, 1305, at.colourTop, 1065, 285)->show();
    }
    connect(ink, &QPushButton::clicked, this, [this, i] { cmdSetFontColor_Click(i); });
    connect(paper, &QPushButton::clicked, this, [this, i] { cmdSetBackColor_Click(i); });

    QCheckBox* backStyle = cheBackStyle->load(i);
    backStyle->setText(QStringLiteral("无背景色"));
    backStyle->setChecked(true);
    QCheckBox* border = cheBorder->load(i);
    border->setText(QStringLiteral("边框"));
    QCheckBox* border3d = che3DBorder->load(i);
    border3d->setText(QStringLiteral("3D边框"));
    border3d->setEnabled(false);
    QCheckBox* underline = cheUnderline->load(i);
    underline->setText(QStringLiteral("下划线"));
    QFont underlined = underline->font();
    underlined.setUnderline(true);
    underline->setFont(underlined);
    QCheckBox* strike = cheStrikethru->load(i);
    strike->setText(QStringLiteral("删除线"));
    QFont struck = strike->font();
    struck.setStrikeOut(true);
    strike->setFont(struck);
    if (caption) {
        put(backStyle, 7500, 1605, 1110, 180);
        put(border, 8655, 1320, 735, 180);
        put(border3d, 9690, 1320, 1020, 180);
        put(underline, 8655, 1605, 990, 180);
        put(strike, 9690, 1605, 1020, 180);
    } else {
        const int lefts[] = {2415, 3765, 4575, 5610, 6675};
        const int widths[] = {1095, 735, 1020, 990, 990};
        QCheckBox* boxes[] = {backStyle, border, border3d, underline, strike};
        for (int k = 0; k < 5; ++k)
            put(boxes[k], lefts[k], at.checkTop, widths[k], 180);
    }
    // Toggled also fires when code changes the state, as the row refresh needs.
    connect(backStyle, &QCheckBox::toggled, this, [this, i] { cheBackStyle_Click(i); });
    connect(border, &QCheckBox::toggled, this, [this, i] { cheBorder_Click(i); });
    connect(border3d, &QCheckBox::toggled, this, [this, i] { che3DBorder_Click(i); });
    connect(underline, &QCheckBox::toggled, this, [this, i] { cheUnderline_Click(i); });
    connect(strike, &QCheckBox::toggled, this, [this, i] { cheStrikethru_Click(i); });
}

QString frm图像编辑::entryText(int index) const
{
    return index == 2 ? txtCaptionText->toPlainText() : txtWaterMark->at(index)->text();
}

void frm图像编辑::setEntryText(int index, const QString& text)
{
    if (index == 2)
        txtCaptionText->setPlainText(text);
    else
        txtWaterMark->at(index)->setText(text);
}

void frm图像编辑::txtWaterMark_Change(int index)
{
    // Blanks go, line breaks inside the text stay.
    const QString text = TrimBlanks(entryText(index));
    WaterMarkLabel* line = labWaterMark->at(index);
    line->setText(text);
    if (index < 2)
        line->setVisible(!text.isEmpty());
}

void frm图像编辑::cobFont_Click(int index, const QString& entry)
{
    const QString name = TrimBlanks(entry);
    labWaterMark->at(index)->setFontName(name);
    if (index == 2) {
        QFont f = txtCaptionText->font();
        f.setFamily(name);
        txtCaptionText->setFont(f);
    }
}

void frm图像编辑::cobFontSize_Click(int index, const QString& entry)
{
    const QString t = TrimBlanks(entry);
    if (!Numbers::isNumeric(t))
        return;
    const double points = Numbers::val(t);
    if (!labWaterMark->at(index)->setPoints(points))
        return;
    if (index == 2) {
        QFont f = txtCaptionText->font();
        f.setPixelSize(labWaterMark->at(2)->font().pixelSize());
        txtCaptionText->setFont(f);
    }
}

void frm图像编辑::cobFontType_Click(int index, const QString& entry)
{
    const QString t = TrimBlanks(entry);
    WaterMarkLabel* line = labWaterMark->at(index);
    bool bold = line->font().bold();
    bool italic = line->font().italic();
    if (t == QStringLiteral("常规"))
        bold = italic = false;
    else if (t == QStringLiteral("斜体"))
        italic = true;
    else if (t == QStringLiteral("粗体"))
        bold = true;
    else if (t == QStringLiteral("粗斜体"))
        bold = italic = true;
    else
        return;
    if (bold != line->font().bold())
        line->setBold(bold);
    line->setItalic(italic);
    if (index == 2) {
        QFont f = txtCaptionText->font();
        f.setBold(bold);
        f.setItalic(italic);
        txtCaptionText->setFont(f);
    }
}

void frm图像编辑::cmdSetFontColor_Click(int index)
{
    // The dialog opens on the line's colour; a cancel keeps it.
    WaterMarkLabel* line = labWaterMark->at(index);
    int colour = dialogColour(line->textColorValue());
    if (!ColorDialog::pick(&colour))
        return;
    line->setTextColorValue(uint32_t(colour));
}

void frm图像编辑::cmdSetBackColor_Click(int index)
{
    WaterMarkLabel* line = labWaterMark->at(index);
    int colour = dialogColour(line->backColorValue());
    if (!ColorDialog::pick(&colour))
        return;
    line->setBackColorValue(uint32_t(colour));
    cheBackStyle->at(index)->setChecked(false);
    line->setTransparent(false);
}

void frm图像编辑::cheBackStyle_Click(int index)
{
    labWaterMark->at(index)->setTransparent(cheBackStyle->at(index)->isChecked());
}

void frm图像编辑::cheBorder_Click(int index)
{
    const bool on = cheBorder->at(index)->isChecked();
    labWaterMark->at(index)->setBorder(on);
    che3DBorder->at(index)->setEnabled(on);
}

void frm图像编辑::che3DBorder_Click(int index)
{
    // The 3-D look keeps both colours.
    labWaterMark->at(index)->set3D(che3DBorder->at(index)->isChecked());
}

void frm图像编辑::cheUnderline_Click(int index)
{
    const bool on = cheUnderline->at(index)->isChecked();
    labWaterMark->at(index)->setUnderline(on);
    if (index == 2) {
        QFont f = txtCaptionText->font();
        f.setUnderline(on);
        txtCaptionText->setFont(f);
    }
}

void frm图像编辑::cheStrikethru_Click(int index)
{
    const bool on = cheStrikethru->at(index)->isChecked();
    labWaterMark->at(index)->setStrikeOut(on);
    if (index == 2) {
        QFont f = txtCaptionText->font();
        f.setStrikeOut(on);
        txtCaptionText->setFont(f);
    }
}

void frm图像编辑::RefreshRow(int index)
{
    const WaterMarkLabel* line = labWaterMark->at(index);
    const QFont f = line->font();
    cheBorder->at(index)->setChecked(line->hasBorder());
    che3DBorder->at(index)->setChecked(line->is3D());
    cobFont->at(index)->setEditText(f.family());
    cobFontSize->at(index)->setEditText(QString::number(line->points(), 'g', 15));
    cheUnderline->at(index)->setChecked(f.underline());
    cheStrikethru->at(index)->setChecked(f.strikeOut());
    cheBackStyle->at(index)->setChecked(line->isTransparent());
    const QString style = f.bold() && f.italic() ? QStringLiteral("粗斜体")
                          : f.italic()           ? QStringLiteral("斜体")
                          : f.bold()             ? QStringLiteral("粗体")
                                                 : QStringLiteral("常规");
    cobFontType->at(index)->setEditText(style);
}

void frm图像编辑::dragLine(QWidget* line, int x, int y)
{
    // The middle goes under the pointer; no bound holds it to the frame.
    const double left = Twips::fromPixels(line->x()) + x - Twips::fromPixels(line->width()) / 2.0;
    const double top = Twips::fromPixels(line->y()) + y - Twips::fromPixels(line->height()) / 2.0;
    line->move(Twips::toPixels(left), Twips::toPixels(top));
}

void frm图像编辑::labWaterMark_MouseDown(int index, int, int, int, int)
{
    m_lineDragging[index] = true;
    labWaterMark->at(index)->setCursor(Qt::SizeAllCursor);
}

void frm图像编辑::labWaterMark_MouseMove(int index, int, int, int x, int y)
{
    if (m_lineDragging[index])
        dragLine(labWaterMark->at(index), x, y);
}

void frm图像编辑::labWaterMark_MouseUp(int index, int, int, int, int)
{
    m_lineDragging[index] = false;
    labWaterMark->at(index)->setCursor(Qt::ArrowCursor);
}

namespace {

WaterMarkPlaces::Frame placesFrame(const TwipsRect& r) { return {r.left, r.top, r.width, r.height}; }

}  // namespace

void frm图像编辑::placeWaterMarkLines()
{
    const WaterMarkPlaces::Frame frame = placesFrame(m_geo.frame());
    WaterMarkLabel* line0 = labWaterMark->at(0);
    const WaterMarkPlaces::Place p0 = WaterMarkPlaces::Line0(frame);
    line0->move(Twips::toPixels(p0.left), Twips::toPixels(p0.top));
    const WaterMarkPlaces::Place p1 =
        WaterMarkPlaces::Line1(frame, p0, double(Twips::fromPixels(line0->height())));
    labWaterMark->at(1)->move(Twips::toPixels(p1.left), Twips::toPixels(p1.top));
}

void frm图像编辑::imgAddWaterMark_Click()
{
    // The panel's own flag: a window not yet on the screen shows nothing.
    if (!picSetWaterMark->isHidden()) {
        picSetWaterMark->hide();
        return;
    }
    picSetWaterMark->show();
    const WaterMarkPlaces::Frame frame = placesFrame(m_geo.frame());
    WaterMarkLabel* line0 = labWaterMark->at(0);
    if (TrimBlanks(txtWaterMark->at(0)->text()).isEmpty()) {
        const WaterMarkPlaces::Place p = WaterMarkPlaces::Line0(frame);
        line0->move(Twips::toPixels(p.left), Twips::toPixels(p.top));
        RefreshRow(0);
    }
    if (TrimBlanks(txtWaterMark->at(1)->text()).isEmpty()) {
        const WaterMarkPlaces::Place p0{double(Twips::fromPixels(line0->x())), double(Twips::fromPixels(line0->y()))};
        const WaterMarkPlaces::Place p =
            WaterMarkPlaces::Line1(frame, p0, double(Twips::fromPixels(line0->height())));
        labWaterMark->at(1)->move(Twips::toPixels(p.left), Twips::toPixels(p.top));
        RefreshRow(1);
    }
    line0->raise();
    labWaterMark->at(1)->raise();
    QLineEdit* entry = txtWaterMark->at(0);
    entry->setFocus();
    entry->selectAll();
    labTemp->setText(QStringLiteral("1"));
}

void frm图像编辑::cmdClearText_Click(int index)
{
    txtWaterMark->at(index)->clear();
    const WaterMarkPlaces::Place p = WaterMarkPlaces::Cleared(placesFrame(m_geo.frame()));
    labWaterMark->at(index)->move(Twips::toPixels(p.left), Twips::toPixels(p.top));
}

// ---------------------------------------------------------------------------
// The caption box.

void frm图像编辑::syncCaption()
{
    // The model holds the truth; the widgets follow it without running the
    // member's handlers again.
    m_syncingCaption = true;
    const struct {
        QLineEdit* box;
        Slider* slider;
        CaptionNumbers::Box which;
    } pairs[] = {{txtWidth, sliWidth, CaptionNumbers::Box::Width}, {txtHeight, sliHeight, CaptionNumbers::Box::Height}};
    for (const auto& p : pairs) {
        const QString t = m_caption.text(p.which);
        if (p.box->text() != t) {
            p.box->setText(t);
            p.box->end(false);
        }
        const QSignalBlocker quiet(p.slider);
        p.slider->setValue(m_caption.slider(p.which));
    }
    WaterMarkLabel* line = labWaterMark->at(2);
    line->resize(Twips::toPixels(m_caption.lineWidth()), Twips::toPixels(m_caption.lineHeight()));
    m_syncingCaption = false;
}

void frm图像编辑::captionBoxChanged(CaptionNumbers::Box box)
{
    if (m_syncingCaption)
        return;
    QLineEdit* edit = box == CaptionNumbers::Box::Width ? txtWidth : txtHeight;
    m_caption.SetText(box, edit->text());
    syncCaption();
}

void frm图像编辑::sliWidth_Scroll(int value)
{
    if (m_syncingCaption)
        return;
    m_caption.SliderScrolled(CaptionNumbers::Box::Width, value);
    syncCaption();
    txtCaptionText->resize(Twips::toPixels(m_caption.entryWidth()), txtCaptionText->height());
}

void frm图像编辑::sliHeight_Scroll(int value)
{
    if (m_syncingCaption)
        return;
    m_caption.SliderScrolled(CaptionNumbers::Box::Height, value);
    syncCaption();
}

void frm图像编辑::imgText_Click()
{
    WaterMarkLabel* line = labWaterMark->at(2);
    if (labMyText->text() != QLatin1String("1")) {
        line->hide();
        picAddText->hide();
        setFace(imgText, QStringLiteral("AddText"));
        labMyText->setText(QStringLiteral("1"));
        return;
    }
    const TwipsRect& f = m_geo.frame();
    m_caption.TurnOn({f.left, f.top, f.width, f.height});
    syncCaption();
    txtCaptionText->resize(Twips::toPixels(m_caption.entryWidth()), txtCaptionText->height());
    line->move(Twips::toPixels(m_caption.lineLeft()), Twips::toPixels(m_caption.lineTop()));
    line->show();
    RefreshRow(2);
    line->raise();
    picAddText->show();
    picAddText->raise();
    setFace(imgText, QStringLiteral("RemoveText"));
    labMyText->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// The inserted picture and the border.

void frm图像编辑::imgSetAddPic_Click()
{
    if (labPicture->text() != QLatin1String("1")) {
        imgAddPic->setPicture(QImage());
        imgAddPic->hide();
        setFace(imgSetAddPic, QStringLiteral("AddPicture"));
        labPicture->setText(QStringLiteral("1"));
        chePicBorder->hide();
        chePicBorder->setChecked(false);
        return;
    }
    FileDialog::Request request;
    request.kind = FileDialog::Request::Open;
    request.filter = kInsertFilter;
    request.fileName = m_dia1Name;
    const QString chosen = FileDialog::getOpenFileName(request);
    if (chosen.isEmpty())
        return;
    m_dia1Name = chosen;
    QString message;
    QImage picture;
    {
        const WaitCursor wait;
        picture = LoadMemberPicture(chosen, &message, true, true);
    }
    if (picture.isNull()) {
        showCaptureError(kUnreadablePicture, message);
        return;
    }
    imgAddPic->setStretch(false);
    imgAddPic->setPicture(picture);
    const double w = Twips::fromPixels(picture.width());
    const double h = Twips::fromPixels(picture.height());
    const TwipsRect& f = m_geo.frame();
    imgAddPic->Move(f.left + (f.width - w) / 2, f.top + (f.height - h) / 2, w, h);
    imgAddPic->show();
    imgAddPic->raise();
    labWaterMark->at(0)->raise();
    labWaterMark->at(1)->raise();
    setFace(imgSetAddPic, QStringLiteral("RemovePicture"));
    labPicture->setText(QStringLiteral("0"));
    chePicBorder->show();
}

void frm图像编辑::chePicBorder_Click()
{
    imgAddPic->setBorderStyle(chePicBorder->isChecked() ? ImageControl::Border::FixedSingle
                                                        : ImageControl::Border::None);
}

void frm图像编辑::imgAddPic_MouseDown(int, int, int, int) { m_addPicDragging = true; }

void frm图像编辑::imgAddPic_MouseMove(int, int, int x, int y)
{
    if (m_addPicDragging)
        dragLine(imgAddPic, x, y);
}

void frm图像编辑::imgAddPic_MouseUp(int, int, int, int) { m_addPicDragging = false; }

void frm图像编辑::imgSetBorder_Click()
{
    if (labBorder->text() != QLatin1String("1")) {
        imgBorder->setPicture(QImage());
        imgBorder->hide();
        setFace(imgSetBorder, QStringLiteral("AddBorder"));
        labBorder->setText(QStringLiteral("1"));
        return;
    }
    FileDialog::Request request;
    request.kind = FileDialog::Request::Open;
    request.filter = kBorderFilter;
    request.fileName = labBorderPath->text().isEmpty() ? Paths::install(QStringLiteral("\\边框\\边框1.gif"))
                                                       : labBorderPath->text();
    const QString chosen = FileDialog::getOpenFileName(request);
    if (chosen.isEmpty())
        return;
    m_dia1Name = chosen;
    labBorderPath->setText(chosen);
    imgBorder->setStretch(true);
    applyLayout();
    QImage picture;
    {
        const WaitCursor wait;
        picture = LoadPicture(chosen, nullptr, true, true);
    }
    if (picture.isNull())
        return;
    imgBorder->setPicture(picture);
    imgBorder->show();
    imgBorder->raise();
    imgAddPic->raise();
    labWaterMark->at(0)->raise();
    labWaterMark->at(1)->raise();
    setFace(imgSetBorder, QStringLiteral("RemoveBorder"));
    labBorder->setText(QStringLiteral("0"));
}

void frm图像编辑::clearPictureTools()
{
    picHelp->hide();
    imgBorder->setPicture(QImage());
    imgBorder->hide();
    setFace(imgSetBorder, QStringLiteral("AddBorder"));
    labBorder->setText(QStringLiteral("1"));
    imgAddPic->setPicture(QImage());
    imgAddPic->hide();
    setFace(imgSetAddPic, QStringLiteral("AddPicture"));
    labPicture->setText(QStringLiteral("1"));
    chePicBorder->hide();
    chePicBorder->setChecked(false);
}
