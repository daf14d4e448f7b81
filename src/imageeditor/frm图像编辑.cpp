/*
 * Builds the picture editor's window and turns the member's clicks into changes of m_geo, which
 * holds the places of frame, picture and canvas. The usual path is a change of m_geo followed by
 * applyLayout, which copies its places to the controls. Hidden labels keep the tools' states as
 * text, and the button faces change with them. The watermark lines, the caption, the inserted
 * picture and the capture are worked by helper objects that point to the form's controls, so those
 * are made first. Form_Load must load m_geo before a resize or a size choice uses it, which
 * m_loaded and m_formReady guard.
 */
#include "imageeditor/frm图像编辑.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "imageeditor/CaptionBox.h"
#include "imageeditor/EditorControls.h"
#include "imageeditor/FrameCapture.h"
#include "imageeditor/FrameSizes.h"
#include "imageeditor/HelpPage.h"
#include "imageeditor/PictureAreaLayout.h"
#include "imageeditor/WaterMarkLines.h"
#include "imaging/CanvasPicture.h"
#include "imaging/DottedFrame.h"
#include "imaging/FontFilter.h"
#include "imaging/Picture.h"
#include "imaging/SystemColor.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ChosenPicture.h"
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
#include "store/MemberContext.h"
#include "store/TextHelpers.h"

using namespace EditorControls;

namespace {

// The tip lies 4 pixels in from the edge the arrow points to, and the base runs through the
// picture's middle. A 54 by 20 left arrow has its tip at (4, 10) and its base at x = 27, from y =
// 2 to y = 18.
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

// Qt draws a later sibling over an earlier one, so the order of creation decides what covers what,
// and a moved line can hide a control. The size box, the slider and the scroll bar are connected
// only at the end, so the values set while building start no handler.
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

    picAD2 = Panel(this, "picAD2", Qt::white);
    placeTwips(picAD2, 2160, 0, 13200, 1905);
    webAD2 = WebView::create(picAD2, QStringLiteral("webAD2"));
    webAD2->setSilent(true);
    // The page is far taller than its strip, 19995 twips against 1905. The panel shows only the
    // part that lies inside it, and applyStrips moves the page to bring another part into view.
    // The left column does the same sideways.
    placeTwips(webAD2, -30, -30, 13245, 19995);
    Picture9 = Panel(picAD2, "Picture9", Qt::white);
    placeTwips(Picture9, 13200 - 405, -30, 390, 1905);

    picAD1 = Panel(this, "picAD1", Qt::white);
    placeTwips(picAD1, 0, 0, 2160, 10290);
    webAD1 = WebView::create(picAD1, QStringLiteral("webAD1"));
    webAD1->setSilent(true);
    placeTwips(webAD1, -30, -30, 22800, 10290 + 45);
    Picture8 = Panel(picAD1, "Picture8", Qt::white);
    placeTwips(Picture8, -30, 10290 - 405, 2145, 420);

    imgAD = std::make_unique<ControlArray<ImageControl>>(
        QStringLiteral("imgAD"), nullptr, [this](QWidget*) { return new ImageControl(this); });
    // The row's number is the control's index: 0 and 1 go back and on in the left column, 2 and 3
    // in the top strip. applyStrips and imgAD_Click count on this order. Places are in twips,
    // sizes in pixels.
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
    // At 15 twips a pixel the up arrow ends at 30 + 54 × 15 = 840 and the down arrow starts at
    // 1095, which leaves the label exactly its 255 twips.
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
        // applyLayout looks up the tool button by this name to place the help button after Save,
        // so the button needs the key as well as its action.
        if (QWidget* w = tooPic->widgetForAction(a))
            w->setObjectName(key);
    }
    cmdHelp = PictureButton(tooPic, "cmdHelp", Face(QStringLiteral("使用帮助"), QColor(0, 120, 200), {88, 23}));
    cmdHelp->Move(975, 15, 1335, 375);
    // As high as the toolbar leaves room for, so that none of it is cut off.
    picBack = PictureButton(tooPic, "picBack", Face(QStringLiteral("关 闭"), QColor(200, 60, 60), {75, 26}));
    picBack->Move(PictureAreaLayout::kBackLeft, 15, 1140, 390);

    fraWebTools = named(new QWidget(picFrame), "fraWebTools");
    placeTwips(fraWebTools, -45, -30, 2280, 5820);
    Picture1 = Panel(fraWebTools, "Picture1", kToolGreen);
    placeTwips(Picture1, 30, 0, 2235, 885);
    Picture2 = Panel(fraWebTools, "Picture2", kToolGreen);
    placeTwips(Picture2, 30, 885, 2235, 1020);
    Picture4 = Panel(fraWebTools, "Picture4", kToolGreen);
    placeTwips(Picture4, 30, 1905, 2235, 1155);
    Picture5 = Panel(fraWebTools, "Picture5", kToolGreen);
    placeTwips(Picture5, 30, 3060, 2235, 2535);

    // Size group.
    Text(Picture1, QStringLiteral("设置图像大小(宽度×高度)"), 60, 30, 2160);
    cobSetSize = named(new QComboBox(Picture1), "cobSetSize");
    cobSetSize->addItems(FrameSizes::Entries());
    placeTwips(cobSetSize, 60, 300, 1590, 300);
    FitEntriesType(cobSetSize);
    cobSetSize->view()->setMinimumWidth(150);
    cmdOtherSize = named(new QPushButton(QStringLiteral("其它"), Picture1), "cmdOtherSize");
    placeTwips(cmdOtherSize, 1680, 300, 495, 300);
    labOtherSize = named(new QLabel(Picture1), "labOtherSize");
    placeTwips(labOtherSize, 60, 615, 2100, 255);
    labW = HiddenLabel(Picture1, "labW", QStringLiteral("W"));
    labH = HiddenLabel(Picture1, "labH", QStringLiteral("H"));

    // Zoom group.
    imgZoomOut = PictureButton(Picture2, "imgZoomOut", Face(QStringLiteral("缩小"), QColor(0, 120, 200), {62, 24}));
    imgZoomOut->Move(120, 60, 930, 360);
    imgZoomIn = PictureButton(Picture2, "imgZoomIn", Face(QStringLiteral("放大"), QColor(0, 120, 200), {62, 24}));
    imgZoomIn->Move(1155, 60, 930, 360);
    Text(Picture2, QStringLiteral("每次缩放倍数"), 60, 480, 1140);
    cobStep = named(new QComboBox(Picture2), "cobStep");
    cobStep->setEditable(true);
    cobStep->addItems({QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3"), QStringLiteral("1.5"),
                       QStringLiteral("2"), QStringLiteral("2.5")});
    cobStep->setCurrentText(QStringLiteral("1.1"));
    placeTwips(cobStep, 1200, 450, 720, 300);
    HoldNumberBox(cobStep, ZoomStepRule());
    FitEntriesType(cobStep);
    Text(Picture2, QStringLiteral("倍"), 1950, 480, 255);
    sli1 = new Slider(Picture2, "sli1", Qt::Horizontal);
    sli1->setMin(-100);
    sli1->setMax(100);
    sli1->setSmallChange(1);
    sli1->setLargeChange(5);
    sli1->setValue(0);
    placeTwips(sli1, 60, 780, 2115, 225);
    labImgW = HiddenLabel(Picture2, "labImgW", QStringLiteral("W"));
    labImgH = HiddenLabel(Picture2, "labImgH", QStringLiteral("H"));

    // Move group.
    const QColor moveColor(0, 150, 80);
    imgLeft = PictureButton(Picture4, "imgLeft", Face(QStringLiteral("向左移"), moveColor, {62, 24}));
    imgLeft->Move(120, 60, 930, 360);
    imgRight = PictureButton(Picture4, "imgRight", Face(QStringLiteral("向右移"), moveColor, {62, 24}));
    imgRight->Move(1155, 60, 930, 360);
    imgUp = PictureButton(Picture4, "imgUp", Face(QStringLiteral("向上移"), moveColor, {62, 24}));
    imgUp->Move(120, 465, 930, 360);
    imgDown = PictureButton(Picture4, "imgDown", Face(QStringLiteral("向下移"), moveColor, {62, 24}));
    imgDown->Move(1155, 465, 930, 360);
    Text(Picture4, QStringLiteral("每次移动距离"), 60, 855, 1140);
    cobMoveStep = named(new QComboBox(Picture4), "cobMoveStep");
    cobMoveStep->setEditable(true);
    cobMoveStep->addItems({QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                           QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("50")});
    cobMoveStep->setCurrentText(QStringLiteral("2"));
    placeTwips(cobMoveStep, 1155, 825, 690, 300);
    HoldNumberBox(cobMoveStep, MoveStepRule());
    FitEntriesType(cobMoveStep);
    Text(Picture4, QStringLiteral("毫米"), 1860, 855, 375);
    labOpenPath = HiddenLabel(Picture4, "labOpenPath", QString());
    labSavePath = HiddenLabel(Picture4, "labSavePath", QString());

    // Tools group: the faces of the toggling buttons come from imgButton.
    // Each face keeps its own width: the narrower "RemovePicture" leaves room
    // for the border check box beside it.
    imgButton = new ImageList(Picture5, "imgButton", QSize());
    const QColor add(0, 120, 200), remove(200, 80, 0);
    // The keys are the ones setFace asks for, so a key renamed here must be renamed at those
    // calls. They come in pairs, one face for a tool that is off and one for a tool that is on.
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
                       QPixmap::fromImage(Face(QString::fromUtf8(f.caption), f.color, {f.width, 24})));
    const QSize tool(135, 24);
    imgCutPic = PictureButton(Picture5, "imgCutPic", Face(QStringLiteral("剪裁图像"), add, tool));
    imgAddWaterMark = PictureButton(Picture5, "imgAddWaterMark", Face(QStringLiteral("设置水印"), add, tool));
    imgSetBorder = PictureButton(Picture5, "imgSetBorder", {});
    imgSetAddPic = PictureButton(Picture5, "imgSetAddPic", {});
    imgText = PictureButton(Picture5, "imgText", {});
    imgHBPic = PictureButton(Picture5, "imgHBPic", Face(QStringLiteral("合并图层"), add, tool));
    setFace(imgSetBorder, QStringLiteral("AddBorder"));
    setFace(imgSetAddPic, QStringLiteral("AddPicture"));
    setFace(imgText, QStringLiteral("AddText"));
    // One column at one step, through the places of the border, picture
    // and merge buttons.
    int top = 15;
    // The tops run 15, 435, 855, 1275, 1695 and 2115 twips. The last button, 24 pixels or 360
    // twips high, ends at 2475 and so stays inside Picture5's 2535; a seventh would need a taller
    // panel.
    for (ImageControl* b : {imgCutPic, imgAddWaterMark, imgSetBorder, imgSetAddPic, imgText, imgHBPic}) {
        b->Move(60, top, b->Width(), b->Height());
        top += 420;
    }
    chePicBorder = named(new QCheckBox(QStringLiteral("边框"), Picture5), "chePicBorder");
    chePicBorder->hide();
    // The flags are text: in labMyText and labBorder "1" means the tool is off and the next click
    // adds, "0" that it is on and the next click removes. The tests compare with "1", so any other
    // text counts as on.
    labMyText = HiddenLabel(Picture5, "labMyText", QStringLiteral("1"));
    labPicture = HiddenLabel(Picture5, "labPicture", QStringLiteral("1"));
    labBorder = HiddenLabel(Picture5, "labBorder", QStringLiteral("1"));
    labBorderPath = HiddenLabel(Picture5, "labBorderPath", QString());

    // The viewport and the canvas on it.
    picPic1 = named(new QWidget(picFrame), "picPic1");
    placeTwips(picPic1, 2220, 405, 10950, 7920);
    picPic = Panel(picPic1, "picPic", QColor::fromRgb(SystemColor(12)));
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
    picSetSize = Panel(picFrame, "picSetSize", QColor(188, 252, 101));
    placeTwips(picSetSize, 2220, 390, 3210, 1380);
    Text(picSetSize, QStringLiteral("请输入图像的大小："), 90, 60, 2400);
    Text(picSetSize, QStringLiteral("宽度"), 90, 390, 420);
    txtSizeW = named(new QLineEdit(picSetSize), "txtSizeW");
    placeTwips(txtSizeW, 510, 360, 690, 300);
    Text(picSetSize, QStringLiteral("像素"), 1230, 390, 420);
    Text(picSetSize, QStringLiteral("高度"), 1680, 390, 420);
    txtSizeH = named(new QLineEdit(picSetSize), "txtSizeH");
    placeTwips(txtSizeH, 2100, 360, 690, 300);
    Text(picSetSize, QStringLiteral("像素"), 2820, 390, 420);
    Text(picSetSize, QStringLiteral("≤"), 510, 690, 180);
    // The 600 is only a starting text: cobSetSize_Click and cmdOtherSize_Click write the limits
    // from m_geo before they show the panel, and cmdSetSizeYes_Click reads them back from these
    // two labels. Their text must stay in a form that CheckFreeSize can read.
    labMaxWidth = named(new QLabel(QStringLiteral("600"), picSetSize), "labMaxWidth");
    placeTwips(labMaxWidth, 690, 690, 600, 255);
    Text(picSetSize, QStringLiteral("≤"), 2100, 690, 180);
    labMaxHeight = named(new QLabel(QStringLiteral("600"), picSetSize), "labMaxHeight");
    placeTwips(labMaxHeight, 2280, 690, 600, 255);
    cmdSetSizeYes = named(new QPushButton(QStringLiteral("&Y.确认"), picSetSize), "cmdSetSizeYes");
    placeTwips(cmdSetSizeYes, 690, 990, 900, 300);
    cmdSetSizeCancel = named(new QPushButton(QStringLiteral("&C.取消"), picSetSize), "cmdSetSizeCancel");
    placeTwips(cmdSetSizeCancel, 1740, 990, 900, 300);
    picSetSize->hide();

    picSetWaterMark = Panel(picFrame, "picSetWaterMark", kToolGreen);
    placeTwips(picSetWaterMark, 2220, 390, 7935, 2730);
    cmdCloseWaterMark = named(new QPushButton(QStringLiteral("&C.关闭"), picSetWaterMark), "cmdCloseWaterMark");
    placeTwips(cmdCloseWaterMark, 7065, 2265, 750, 300);
    // This label is the watermark panel's open flag. The starting "Temp" is not "1", so the panel
    // counts as closed.
    labTemp = HiddenLabel(picSetWaterMark, "labTemp", QStringLiteral("Temp"));
    picSetWaterMark->hide();

    const HelpPage help(picFrame);
    picHelp = help.panel;
    cmdCloseHelp = help.cmdCloseHelp;
    picCloseHelp = help.picCloseHelp;

    // Over the top strip only: lower down it would hide the toolbar's Open
    // and Save and the tool column's caption.
    picAddText = Panel(this, "picAddText", kToolGreen);
    placeTwips(picAddText, int(PictureAreaLayout::kCaptionLeft),
               int(EditorGeometry::kAreaTop - PictureAreaLayout::kCaptionHeight), 10755,
               int(PictureAreaLayout::kCaptionHeight));
    cmdCloseAddText = named(new QPushButton(QStringLiteral("&C.关闭"), picAddText), "cmdCloseAddText");
    placeTwips(cmdCloseAddText, 9945, 0, 750, 300);
    picAddText->hide();

    m_captionBox = std::make_unique<CaptionBox>(picAddText, labWaterMark->at(2));
    txtCaptionText = m_captionBox->txtCaptionText;
    txtWidth = m_captionBox->txtWidth;
    txtHeight = m_captionBox->txtHeight;
    sliWidth = m_captionBox->sliWidth;
    sliHeight = m_captionBox->sliHeight;
    m_lines = std::make_unique<WaterMarkLines>(
        m_geo, WaterMarkLines::Parts{labWaterMark.get(), picSetWaterMark, picAddText, txtCaptionText, labTemp}, font());
    // From here on the form holds plain pointers into m_lines, which owns the arrays. They are
    // good only as long as m_lines is, and replacing it would mean setting them all again.
    cobFont = m_lines->cobFont.get();
    txtWaterMark = m_lines->txtWaterMark.get();
    cmdClearText = m_lines->cmdClearText.get();
    cobFontSize = m_lines->cobFontSize.get();
    cobFontType = m_lines->cobFontType.get();
    cmdSetFontColor = m_lines->cmdSetFontColor.get();
    cmdSetBackColor = m_lines->cmdSetBackColor.get();
    cheBackStyle = m_lines->cheBackStyle.get();
    cheBorder = m_lines->cheBorder.get();
    che3DBorder = m_lines->che3DBorder.get();
    cheUnderline = m_lines->cheUnderline.get();
    cheStrikethru = m_lines->cheStrikethru.get();

    {
        // The box takes the room that the narrower "RemovePicture" face leaves
        // up to the viewport, in a type small enough for its caption to show whole.
        const int left = imgSetAddPic->x() + imgButton->ListImages(QStringLiteral("RemovePicture")).width() + 1;
        // Room is counted in picFrame's pixels. With the button at 4, a face of 96 and the 1 pixel
        // gap, the box starts at 101 in Picture5. Picture5 itself lies at -3 + 2 = -1 and the
        // viewport at 148, so 148 + 1 - 101 leaves 48 pixels.
        const int room = picPic1->x() - Picture5->mapTo(picFrame, QPoint(0, 0)).x() - left;
        FitCaptionType(chePicBorder, room);
        const int height = std::max(chePicBorder->sizeHint().height(), imgSetAddPic->height());
        chePicBorder->setGeometry(left, imgSetAddPic->y() + (imgSetAddPic->height() - height) / 2, room, height);
    }

    m_inserted = std::make_unique<InsertedPicture>(
        m_geo,
        InsertedPicture::Parts{imgAddPic, chePicBorder, labPicture, labWaterMark.get(),
                               [this](const QString& key) { setFace(imgSetAddPic, key); }},
        m_dia1Name);
    // applyLayout calls m_capture->prepare, so this object has to exist before Form_Load lays the
    // window out for the first time.
    m_capture = std::make_unique<FrameCapture>(
        m_geo,
        FrameCapture::Parts{picPic, imgPic, shaCut, {picAddText, picSetSize, picHelp}, picSetWaterMark,
                            [this] { return labTemp->text() == QLatin1String("1"); }, [this] { applyLayout(); }},
        this);
    connect(imgAddWaterMark, &ImageControl::Click, this, [this] { imgAddWaterMark_Click(); });
    connect(imgText, &ImageControl::Click, this, [this] { imgText_Click(); });
    connect(imgSetAddPic, &ImageControl::Click, this, [this] { imgSetAddPic_Click(); });
    connect(imgSetBorder, &ImageControl::Click, this, [this] { imgSetBorder_Click(); });
    connect(imgHBPic, &ImageControl::Click, this, [this] { imgHBPic_Click(); });
    // activated comes only from the member's own choice, even of the entry already shown, and not
    // from setCurrentIndex. Code that sets the entry therefore calls cobSetSize_Click itself, as
    // cmdSetSizeYes_Click does.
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
    // Qt sends actionTriggered when sliderPosition has already moved but the value has not, so the
    // position is what must be read; Value() would still give the one before the step.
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

// The destructor is defined here because unique_ptr can delete CaptionBox, FrameCapture and
// WaterMarkLines only where their full types are known, as they are through the includes above.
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
    // cobSetSize_Click returns at once while this is false. Selecting entry 3 below therefore
    // changes what the size box shows but not the frame, which stays as m_geo.Load and centreView
    // left it.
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
    // This first layout also gives the scroll bar its range; without it centreView's value would
    // be held to the range the bar was made with.
    applyLayout();
    centreView();
    cobSetSize->setCurrentIndex(3);
    cobSetSize_Click();
    applyStrips();
    centerOnScreen();
    // Set last because Form_Resize may run while the window is still being maximized or placed,
    // and must not use m_geo before it is loaded.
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
    // The odd index of either pair is the arrow that goes on, so Click gets true for 1 and 3 and
    // false for 0 and 2.
    if (index == 0 || index == 1)
        m_ad1.Click(index == 1);
    else if (index == 2 || index == 3)
        m_ad2.Click(index == 3);
    applyStrips();
}

void frm图像编辑::EnterCaptureLayout() { m_capture->enterLayout(); }
void frm图像编辑::RestoreLayout() { m_capture->restoreLayout(); }
QImage frm图像编辑::captureFrame()
{
    // A size box left short of a size shows the one its line is drawn at
    // again (and the member is told) before the picture is taken; so does a
    // caption size box.
    for (int i = 0; i < 3; ++i)
        CommittedNumber(cobFontSize->at(i));
    CommittedNumber(txtWidth);
    CommittedNumber(txtHeight);
    return m_capture->capture();
}

// ---------------------------------------------------------------------------
// The picture area, laid from its places.

void frm图像编辑::Form_Resize()
{
    if (!m_loaded)
        return;
    // A merge or a save burns the member's overlays where they were put, so
    // they follow the frame when the layout re-centres it.
    if (const int shift = PictureAreaLayout::Resize(m_geo, outerWidthTwips(), outerHeightTwips())) {
        for (int i = 0; i < 3; ++i)
            if (QWidget* line = labWaterMark->at(i))
                line->move(line->x() + shift, line->y());
        // shift is in pixels, as the lines' own x is, but Left counts twips: a shift of 10 pixels
        // adds 150.
        imgAddPic->setLeft(imgAddPic->Left() + Twips::fromPixels(shift));
    }
    applyLayout();
}

// Places the picture alone. imgPic_MouseMove calls it without applyLayout, so that a drag does not
// lay the whole window out at every move.
void frm图像编辑::applyPicture()
{
    const QRect p = m_geo.picturePx();
    constexpr double twips = Twips::kPerPixel;
    imgPic->Move(p.x() * twips, p.y() * twips, p.width() * twips, p.height() * twips);
    // Save, merge and crop take the frame's pixels, also where the frame
    // reaches past the visible canvas: those are kept with the screen's.
    const QRect frame(m_geo.frameLeftPx(), m_geo.frameTopPx(), m_geo.frameWidthPx(), m_geo.frameHeightPx());
    // setKeptAlso gets the frame in the control's own coordinates, hence the shift by its
    // position: with the picture at (200, 150) and the frame at (300, 200), the kept part starts
    // at (100, 50). Both controls must have been moved before this, which is why applyLayout
    // places imgBorder before it calls applyPicture.
    imgPic->setKeptAlso(frame.translated(-imgPic->pos()));
    imgBorder->setKeptAlso(frame.translated(-imgBorder->pos()));
}

// Copies the places that PictureAreaLayout::Lay works out from m_geo to the controls, and can be
// run again after any change of m_geo. Places given to setGeometry are in pixels, those given to
// Move, moveTwips and resizeTwips in twips, and the two must not be mixed.
void frm图像编辑::applyLayout()
{
    // The help button follows the toolbar's own buttons as the style makes them.
    resizeTwips(tooPic, int(m_geo.toolbarWidth()), 420);
    // The toolbar would otherwise place its buttons only later, and save->geometry() could still
    // give the old right edge that the help button is set by.
    tooPic->layout()->activate();
    const QWidget* save = tooPic->findChild<QToolButton*>(QStringLiteral("Save"));
    const PictureAreaLayout::Places at =
        PictureAreaLayout::Lay(m_geo, save ? save->geometry().right() : 0, staPicInfo->parentWidget()->size());
    picFrame->setGeometry(at.area);
    picPic1->setGeometry(at.viewport);
    picPic->setGeometry(at.canvas);
    vscr1->setGeometry(at.scrollBar);
    // A smaller range may hold the bar's value back; the canvas then follows it.
    const int value = vscr1->Value();
    {
        // The range is changed with signals off, as a value held back would otherwise run
        // vscr1_Change in the middle of the layout. The test below does that work instead: with
        // the bar at 900 and a new maximum of 600 the value becomes 600, m_geo is panned to it,
        // and the canvas is placed again, since at.canvas was worked out before the pan.
        const QSignalBlocker quiet(vscr1);
        vscr1->setRange(at.scrollMin, at.scrollMax);
    }
    if (vscr1->Value() != value && !m_geo.inCaptureLayout()) {
        m_geo.Pan(vscr1->Value());
        placeCanvas();
    }
    if (save)
        cmdHelp->move(at.helpLeft, cmdHelp->y());
    picBack->Move(at.back.left, at.back.top, at.back.width, at.back.height);
    shaCut->setGeometry(at.frame);
    shaCut->setVisible(at.frameShown);
    m_capture->prepare();
    imgBorder->Move(at.border.left, at.border.top, at.border.width, at.border.height);
    applyPicture();
    resizeTwips(picAD1, at.columnSize.width(), at.columnSize.height());
    moveTwips(Picture8, at.columnBar.x(), at.columnBar.y());
    resizeTwips(picAD2, at.stripSize.width(), at.stripSize.height());
    moveTwips(Picture9, at.stripBar.x(), at.stripBar.y());
    moveTwips(picAddText, at.captionPanel.x(), at.captionPanel.y());
    applyStrips();
    staPicInfo->setGeometry(at.statusBar);
    fraWebTools->setVisible(at.toolsShown);
    tooPic->setVisible(at.toolsShown);
    vscr1->setVisible(at.toolsShown);
}

void frm图像编辑::placeCanvas() { picPic->setGeometry(PictureAreaLayout::Canvas(m_geo)); }

void frm图像编辑::centreView()
{
    // The bar's value moves the canvas through its change handling.
    vscr1->setValue(m_geo.scrollValue());
    // Pan is called here as well because setting the value the bar already has brings no change,
    // and because the bar may hold the value to its range: Pan gets the value it really took.
    m_geo.Pan(vscr1->Value());
    applyLayout();
}

void frm图像编辑::vscr1_Change()
{
    if (m_geo.inCaptureLayout())
        return;
    m_geo.Pan(vscr1->Value());
    const TwipsRect& c = m_geo.canvas();
    picPic->move(Twips::toPixels(c.left), Twips::toPixels(c.top));
}

// A preset goes straight to m_geo, FrameSizes::kOther opens the panel for a typed size, and
// another text brings just the centring. cmdSetSizeYes_Click also calls this and counts on the
// second case.
void frm图像编辑::cobSetSize_Click()
{
    if (!m_formReady)
        return;
    m_geo.setFrameVisible(false);
    const QString entry = cobSetSize->currentText();
    // labOtherSize shows a typed size, which no longer applies once a preset is chosen. For kOther
    // it must stay, as cmdSetSizeYes_Click has just filled it.
    if (entry != FrameSizes::kOther)
        labOtherSize->clear();
    if (const auto px = FrameSizes::PresetPixels(entry)) {
        m_geo.ChoosePreset(px->width(), px->height());
        // With the focus left in the size box, the arrow keys would go on to change the size; on
        // the bar they scroll the canvas.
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

// Opens the same panel as the kOther entry but leaves the entry in cobSetSize alone until a size
// is accepted. The limits are written first because the check reads them from the labels.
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
    // The last entry has to be FrameSizes::kOther, or the call below would clear the label just
    // written. setCurrentIndex does not run the handler, so it is called by hand.
    cobSetSize->setCurrentIndex(cobSetSize->count() - 1);
    cobSetSize_Click();
    // Hidden only now, because the kOther case of cobSetSize_Click shows the panel.
    picSetSize->hide();
    labW->setText(r.widthText);
    labH->setText(r.heightText);
    // The typed size goes in after cobSetSize_Click, whose PlaceFrame(true) would otherwise come
    // last and act on the frame chosen here; centreView then lays out the result.
    m_geo.ChooseFreeSize(r.width, r.height);
    centreView();
}

void frm图像编辑::cmdSetSizeCancel_Click() { picSetSize->hide(); }

void frm图像编辑::movePicture(EditorGeometry::Direction direction)
{
    m_geo.Move(direction, CommittedNumber(cobMoveStep));
    applyLayout();
}

void frm图像编辑::zoom(bool in)
{
    m_geo.Zoom(in, CommittedNumber(cobStep));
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
    // The flag goes with the panel: the capture is given labTemp's text as the sign that the panel
    // is open.
    labTemp->setText(QStringLiteral("0"));
}

// Closes just the panel. Unlike the off branch of imgText_Click it leaves the caption line on the
// canvas, and since the flag is back at "1" the next click on imgText opens the panel again.
void frm图像编辑::cmdCloseAddText_Click()
{
    picAddText->hide();
    setFace(imgText, QStringLiteral("AddText"));
    labMyText->setText(QStringLiteral("1"));
}

void frm图像编辑::picBack_Click() { Unload(); }

void frm图像编辑::RefreshRow(int index) { m_lines->refreshRow(index); }
const CaptionNumbers& frm图像编辑::captionModel() const { return m_captionBox->model(); }
void frm图像编辑::imgAddWaterMark_Click() { m_lines->togglePanel(); }

// ---------------------------------------------------------------------------
// The caption box.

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
    // turnOn gets the frame as it is at this click, before the line is shown. RefreshRow follows,
    // so that the row shows the looks the line has by then.
    m_captionBox->turnOn(m_geo.frame());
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

void frm图像编辑::imgSetAddPic_Click() { m_inserted->toggle(); }

namespace {
const PictureRoad kBorderRoad{"frm图像编辑", "imgSetBorder", {.icons = true}};
}  // namespace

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
    // labBorderPath keeps its path when a border is removed, so the dialog starts from the last
    // one chosen; the installed 边框1.gif serves until there is one.
    request.fileName = labBorderPath->text().isEmpty() ? Paths::install(QStringLiteral("\\边框\\边框1.gif"))
                                                       : labBorderPath->text();
    const ChosenPicture chosen = ChoosePicture(kBorderRoad, request);
    // Nothing has been touched up to here, so a dialog left without a picture keeps the flag, the
    // face and the old path.
    if (!chosen.chosen())
        return;
    m_dia1Name = chosen.path;
    labBorderPath->setText(chosen.path);
    imgBorder->setStretch(true);
    // Laid out first, so that imgBorder has its place and size when its picture is set and
    // stretched.
    applyLayout();
    const QImage picture = PictureObject(chosen.picture, true);
    imgBorder->setPicture(picture);
    imgBorder->show();
    imgBorder->raise();
    // The border just raised would cover these, so they are lifted over it again, the watermarks
    // last and thus on top of the inserted picture.
    imgAddPic->raise();
    labWaterMark->at(0)->raise();
    labWaterMark->at(1)->raise();
    setFace(imgSetBorder, QStringLiteral("RemoveBorder"));
    labBorder->setText(QStringLiteral("0"));
}

// Puts the border tool back to its off state, with the same steps as the first branch of
// imgSetBorder_Click, and has the inserted picture removed. Face and flag must change together, or
// the next click would do the opposite of what the button shows. labBorderPath is kept for the
// next dialog.
void frm图像编辑::clearPictureTools()
{
    picHelp->hide();
    imgBorder->setPicture(QImage());
    imgBorder->hide();
    setFace(imgSetBorder, QStringLiteral("AddBorder"));
    labBorder->setText(QStringLiteral("1"));
    m_inserted->remove();
}
