/*
 * Lets the user move, zoom, turn and scroll a picture under a dotted frame, and saves what the
 * frame encloses as a JPEG. CutPicArgs brings the job in, and its entry 1 carries success back.
 * The controls hand their input to m_geometry, which holds the positions, and applyGeometry then
 * copies these to the widgets; a drag takes the shorter way through applyPicture. Turned pictures
 * come from m_rotation. Preview and OK both take their pixels from captureFrame. Form_Load has to
 * run before the handlers, as it gives m_geometry its frame and picture size.
 */
#include "imaging/frm图像剪裁.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QTransform>

#include <cmath>

#include "imaging/CaptureWindow.h"
#include "imaging/CanvasPicture.h"
#include "imaging/DottedFrame.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBSection.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

// Entries used here: 0 the opener's code, 2 and 3 the frame's width and height, 4 the source file
// of a turn, 5 the JPEG to write. A missing entry reads as an empty string, so a short list needs
// no check by the callers.
QString cutArg(int i) { return i < CutPicArgs.size() ? CutPicArgs.at(i) : QString(); }

void failed() { MsgBox::show(Forms::kUnexpectedError, MsgBox::Icon::Information); }

// The faces of the tool column's picture buttons, drawn here.
enum class Face { ZoomIn, ZoomOut, Left, Right, Up, Down, Fit, NotFit, View, CancelView, TurnLeft, TurnRight };

// The coordinates below are pixels of a 36 x 36 square with y downward, so a changed size means
// redrawing every face.
QImage drawFace(Face face)
{
    constexpr int s = 36;
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(QColor(245, 245, 245));
    // The half-pixel offset centres the one-pixel outline on whole pixels; on whole coordinates
    // antialiasing would smear it over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), 5, 5);
    const QColor ink(30, 80, 160);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    auto arrow = [&](QPointF from, QPointF to) {
        p.drawLine(from, to);
        // d is the unit vector along the shaft, so from and to must differ. For (8,18) to (28,18)
        // d is (1,0) and n is (0,1), and the two head strokes end at (21,24) and (21,12).
        const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF n(-d.y(), d.x());
        p.drawLine(to, to - d * 7 + n * 6);
        p.drawLine(to, to - d * 7 - n * 6);
    };
    switch (face) {
    case Face::ZoomIn:
    case Face::ZoomOut:
        p.drawEllipse(QPointF(15, 15), 9, 9);
        p.drawLine(QPointF(22, 22), QPointF(30, 30));
        p.drawLine(QPointF(10, 15), QPointF(20, 15));
        if (face == Face::ZoomIn)
            p.drawLine(QPointF(15, 10), QPointF(15, 20));
        break;
    case Face::Left:
        arrow({28, 18}, {8, 18});
        break;
    case Face::Right:
        arrow({8, 18}, {28, 18});
        break;
    case Face::Up:
        arrow({18, 28}, {18, 8});
        break;
    case Face::Down:
        arrow({18, 8}, {18, 28});
        break;
    case Face::Fit:
    case Face::NotFit:
        p.setPen(QPen(QColor(255, 0, 0), 1.5, Qt::DotLine));
        p.drawRect(QRectF(11, 11, 14, 14));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        // c holds the signs of one corner: (1,1) gives corner (30,30) and inner (25,25), the
        // latter being the red square's own corner.
        for (const QPointF c : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)}) {
            const QPointF corner(18 + 12 * c.x(), 18 + 12 * c.y());
            const QPointF inner(18 + 7 * c.x(), 18 + 7 * c.y());
            if (face == Face::Fit)
                p.drawLine(corner, inner);
            else
                p.drawLine(inner, corner);
            // The shaft is the same for both faces; the head tells them apart. It points in at the
            // red square for Fit and out to the button's corner for NotFit.
            const QPointF tip = face == Face::Fit ? inner : corner;
            const QPointF back = face == Face::Fit ? corner : inner;
            const QPointF d = (tip - back) / std::hypot(tip.x() - back.x(), tip.y() - back.y());
            p.drawLine(tip, tip - d * 4 + QPointF(-d.y(), d.x()) * 3);
            p.drawLine(tip, tip - d * 4 - QPointF(-d.y(), d.x()) * 3);
        }
        break;
    case Face::View:
    case Face::CancelView: {
        QPainterPath eye;
        eye.moveTo(5, 18);
        eye.quadTo(18, 4, 31, 18);
        eye.quadTo(18, 32, 5, 18);
        p.setPen(QPen(ink, 2.5));
        p.drawPath(eye);
        p.setBrush(ink);
        p.drawEllipse(QPointF(18, 18), 4, 4);
        if (face == Face::CancelView) {
            p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 29), QPointF(29, 7));
        }
        break;
    }
    case Face::TurnLeft:
    case Face::TurnRight: {
        // Three quarters of a circle ending at the upper right (clockwise) or
        // upper left (counter-clockwise), with the arrow head along its way.
        const double r = 10, cx = 18, cy = 19;
        // Qt counts arc angles counter-clockwise from three o'clock, so the sweep of -270 from 330
        // degrees runs clockwise and ends at 60.
        const double end = 60 * M_PI / 180;
        QPainterPath arc;
        const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
        arc.arcMoveTo(box, 330);
        arc.arcTo(box, 330, -270);
        // The sine is subtracted because y grows downward: the tip lies near (23, 10.3), on the
        // arc's end.
        QPointF tip(cx + r * std::cos(end), cy - r * std::sin(end));
        // The clockwise tangent at the tip, about (0.87, 0.5), which is right and down on the
        // screen.
        QPointF dir(std::sin(end), std::cos(end));
        if (face == Face::TurnLeft) {
            // Mirrors about the line x = 18 by mapping x to 36 - x, so the tip moves from 23 to
            // 13. The direction is not a place, so it only changes sign.
            arc = QTransform(-1, 0, 0, 1, 2 * cx, 0).map(arc);
            tip.setX(2 * cx - tip.x());
            dir.setX(-dir.x());
        }
        p.drawPath(arc);
        const QPointF n(-dir.y(), dir.x());
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The base corners lie on both sides of the tip, so the sign of n does not matter and
        // mirroring dir needs no correction here.
        p.drawPolygon(QPolygonF({tip + dir * 5, tip - n * 5, tip + n * 5}));
        break;
    }
    }
    return image;
}

ImageControl* faceButton(QWidget* parent, const char* name, Face face, const QString& tip)
{
    auto* button = new ImageControl(parent, name);
    button->setPicture(drawFace(face));
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Places a centred caption 270 twips high, which is 18 pixels. The label is returned so that a
// caller can align it differently.
QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    Form::placeTwips(label, left, top, width, 270);
    return label;
}

// Up to 15 significant digits without trailing zeros: 12840.0 becomes 12840 and 0.5 stays 0.5.
QString numberText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// The code is an index into the table, so the order of the names is fixed by the codes callers
// pass. Codes 5 and 6 lead to the same form.
QString CropOpenerForm(int code)
{
    static const char* const names[] = {"frm网店图片设置", "frmHot图片设置",  "frm走马灯图片设置", "frm上传宝贝图片",
                                        "frm店招图片设置", "frm图片设置",     "frm图片设置",       "frm上传特定",
                                        "frm热点关注设置", "frm商品设置",     "frm分店设置",       "frm推荐商品设置"};
    // The upper bound is the table's last index and has to change with the table.
    if (code < 0 || code > 11)
        return {};
    return QString::fromUtf8(names[code]);
}

// Takes the picture from the opener's imgSize control, whether that is an ImageControl or a plain
// label. An unknown form name, a missing control or one of another kind gives a null image, as
// qobject_cast turns a null pointer into null.
QImage OpenerPicture(const QString& formName)
{
    if (formName.isEmpty())
        return {};
    QWidget* control = Forms::find(formName, QStringLiteral("imgSize"));
    if (auto* image = qobject_cast<ImageControl*>(control))
        return image->Picture();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->pixmap().toImage();
    return {};
}

frm图像剪裁::frm图像剪裁() : Form(QStringLiteral("frm图像剪裁"))
{
    setWindowTitle(QStringLiteral("图像剪载"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setClientSizeTwips(15360, 11190);

    labInfo = new QLabel(kInstruction, this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);
    // Without this a child widget leaves its background unpainted and the palette colour set below
    // would not show.
    labInfo->setAutoFillBackground(true);
    {
        QPalette p = labInfo->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 225));
        labInfo->setPalette(p);
    }
    labInfo->setContentsMargins(6, 0, 6, 0);
    placeTwips(labInfo, 0, 0, 15360, 570);

    picFrame = new QWidget(this);
    picFrame->setObjectName(QStringLiteral("picFrame"));
    picFrame->setAutoFillBackground(true);
    {
        QPalette p = picFrame->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        picFrame->setPalette(p);
    }
    placeTwips(picFrame, 2250, 600, 12840, 9945);

    // The canvas is a child of picFrame, which clips it, so scrolling is just moving the canvas.
    // Picture, preview and dotted frame are its children, move along with it and have their places
    // measured from its corner.
    picPic = new QWidget(picFrame);
    picPic->setObjectName(QStringLiteral("picPic"));
    picPic->setAutoFillBackground(true);
    {
        QPalette p = picPic->palette();
        p.setColor(QPalette::Window, Qt::white);
        picPic->setPalette(p);
    }
    imgPic = new CanvasPicture(picPic, "imgPic");
    imgViewSelect = new ImageControl(picPic, "imgViewSelect");
    imgViewSelect->hide();
    shaCut = new DottedFrame(picPic, "shaCut", QColor(255, 0, 0));

    scrW = new ScrollBar(this, "scrW", Qt::Horizontal);
    placeTwips(scrW, 2220, 10560, 12885, 270);
    scrH = new ScrollBar(this, "scrH", Qt::Vertical);
    placeTwips(scrH, 15090, 600, 270, 9930);
    // The bars start with an empty range and disabled; Form_Load gives them their range once the
    // picture's size is known.
    for (ScrollBar* bar : {scrW, scrH}) {
        bar->setMin(0);
        bar->setMax(0);
        bar->setLargeChange(500);
        bar->setSmallChange(1);
        bar->setEnabled(false);
    }

    // The tool column.
    cmdLeft = named(new QToolButton(this), "cmdLeft");
    cmdLeft->setText(QStringLiteral("左旋 90度"));
    cmdLeft->setToolTip(QStringLiteral("逆时针旋转90度"));
    cmdLeft->setIcon(QIcon(QPixmap::fromImage(drawFace(Face::TurnLeft))));
    cmdRight = named(new QToolButton(this), "cmdRight");
    cmdRight->setText(QStringLiteral("右旋 90度"));
    cmdRight->setToolTip(QStringLiteral("顺时针旋转90度"));
    cmdRight->setIcon(QIcon(QPixmap::fromImage(drawFace(Face::TurnRight))));
    for (QToolButton* b : {cmdLeft, cmdRight}) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(36, 36));
        b->setAutoRaise(false);
    }
    placeTwips(cmdLeft, 105, 690, 1005, 930);
    placeTwips(cmdRight, 1140, 690, 1005, 930);

    caption(this, QStringLiteral("每次缩放倍数"), 60, 1770, 1200)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cobStep = named(new QComboBox(this), "cobStep");
    cobStep->setEditable(true);
    cobStep->addItems({QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3"), QStringLiteral("1.5"),
                       QStringLiteral("2"), QStringLiteral("2.5")});
    cobStep->setCurrentText(QStringLiteral("1.1"));
    placeTwips(cobStep, 1230, 1740, 690, 330);
    HoldNumberBox(cobStep, ZoomStepRule());
    caption(this, QStringLiteral("倍"), 1935, 1770, 255);

    imgZoomIn = faceButton(this, "imgZoomIn", Face::ZoomIn, QStringLiteral("放大"));
    imgZoomOut = faceButton(this, "imgZoomOut", Face::ZoomOut, QStringLiteral("缩小"));
    imgZoomIn->Move(330, 2190, 540, 540);
    imgZoomOut->Move(1365, 2190, 540, 540);
    caption(this, QStringLiteral("放大"), 150, 2745, 900);
    caption(this, QStringLiteral("缩小"), 1185, 2745, 900);

    sli1 = new Slider(this, "sli1", Qt::Horizontal);
    // The middle, 0, is the starting place. The thumb's position goes to the geometry as it
    // stands, so this range is part of what Slide has to handle.
    sli1->setMin(-100);
    sli1->setMax(100);
    sli1->setValue(0);
    sli1->setSmallChange(1);
    sli1->setLargeChange(5);
    sli1->setToolTip(QStringLiteral("缩放"));
    placeTwips(sli1, 90, 3105, 2055, 360);

    imgAutoFit = faceButton(this, "imgAutoFit", Face::Fit, QStringLiteral("适合红框"));
    imgNotAutoFit = faceButton(this, "imgNotAutoFit", Face::NotFit, QStringLiteral("取消适合红框"));
    // Both buttons share one place. applyGeometry shows one and hides the other according to
    // fitted(), so a click on either seems to swap its face.
    imgAutoFit->Move(848, 3600, 540, 540);
    imgNotAutoFit->Move(848, 3600, 540, 540);
    imgNotAutoFit->hide();

    caption(this, QStringLiteral("每次移动距离"), 60, 4440, 1200)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cobMoveStep = named(new QComboBox(this), "cobMoveStep");
    cobMoveStep->setEditable(true);
    cobMoveStep->addItems({QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                           QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("50")});
    cobMoveStep->setCurrentIndex(2);  // "2", selected so that the list and the arrow keys go on from it
    placeTwips(cobMoveStep, 1230, 4410, 690, 330);
    HoldNumberBox(cobMoveStep, MoveStepRule());
    caption(this, QStringLiteral("毫米"), 1920, 4440, 345);

    imgUp = faceButton(this, "imgUp", Face::Up, QStringLiteral("向上移"));
    imgLeft = faceButton(this, "imgLeft", Face::Left, QStringLiteral("向左移"));
    imgRight = faceButton(this, "imgRight", Face::Right, QStringLiteral("向右移"));
    imgDown = faceButton(this, "imgDown", Face::Down, QStringLiteral("向下移"));
    imgUp->Move(848, 4890, 540, 540);
    imgLeft->Move(240, 5490, 540, 540);
    imgRight->Move(1455, 5490, 540, 540);
    imgDown->Move(848, 6090, 540, 540);

    imgView = faceButton(this, "imgView", Face::View, QStringLiteral("预览"));
    imgCancelView = faceButton(this, "imgCancelView", Face::CancelView, QStringLiteral("取消预览"));
    // The same pairing as the fit buttons, switched by previewing().
    imgView->Move(848, 6960, 540, 540);
    imgCancelView->Move(848, 6960, 540, 540);
    imgCancelView->hide();

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确 定"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("&C.取 消"), this), "cmdCancel");
    placeTwips(cmdOK, 12150, 10845, 1440, 330);
    placeTwips(cmdCancel, 13680, 10845, 1440, 330);

    // These labels keep the geometry's numbers as text. labW also serves applyGeometry as the mark
    // that a fit has taken place.
    labW = HiddenLabel(this, "labW");
    labH = HiddenLabel(this, "labH");
    labL = HiddenLabel(this, "labL");
    labT = HiddenLabel(this, "labT");
    labImgW = HiddenLabel(this, "labImgW");
    labImgH = HiddenLabel(this, "labImgH");

    picWaiting = new WaitPanel(this, "picWaiting", kWaiting);
    picWaiting->setBackColor(QColor(255, 255, 192));
    placeTwips(picWaiting, 4410, 3480, 5745, 675);

    picPreview = named(new QWidget(this), "picPreview");
    placeTwips(picPreview, 8430, 1530, 4500, 4500);
    picPreview->hide();
    picBackColor = named(new QWidget(this), "picBackColor");
    {
        QPalette p = picBackColor->palette();
        p.setColor(QPalette::Window, Qt::black);
        picBackColor->setPalette(p);
    }
    picBackColor->hide();

    // The signals are connected after the starting values are set, so that none of those settings
    // runs a handler before there is a geometry to apply.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdLeft, &QToolButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QToolButton::clicked, this, [this] { cmdRight_Click(); });
    connect(imgLeft, &ImageControl::Click, this, [this] { imgLeft_Click(); });
    connect(imgRight, &ImageControl::Click, this, [this] { imgRight_Click(); });
    connect(imgUp, &ImageControl::Click, this, [this] { imgUp_Click(); });
    connect(imgDown, &ImageControl::Click, this, [this] { imgDown_Click(); });
    connect(imgZoomIn, &ImageControl::Click, this, [this] { imgZoomIn_Click(); });
    connect(imgZoomOut, &ImageControl::Click, this, [this] { imgZoomOut_Click(); });
    connect(imgAutoFit, &ImageControl::Click, this, [this] { imgAutoFit_Click(); });
    connect(imgNotAutoFit, &ImageControl::Click, this, [this] { imgNotAutoFit_Click(); });
    connect(imgView, &ImageControl::Click, this, [this] { imgView_Click(); });
    connect(imgCancelView, &ImageControl::Click, this, [this] { imgCancelView_Click(); });
    connect(imgPic, &ImageControl::MouseDown, this, [this](int b, int s, int x, int y) { imgPic_MouseDown(b, s, x, y); });
    connect(imgPic, &ImageControl::MouseMove, this, [this](int b, int s, int x, int y) { imgPic_MouseMove(b, s, x, y); });
    connect(imgPic, &ImageControl::MouseUp, this, [this](int b, int s, int x, int y) { imgPic_MouseUp(b, s, x, y); });
    // The slider answers the thumb's drag and every click or key alike.
    connect(sli1, &Slider::Scroll, this, [this] { sli1_Scroll(); });
    connect(sli1, &Slider::Change, this, [this] { sli1_Scroll(); });
    connect(scrW, &ScrollBar::Scroll, this, [this] { scrW_Change(); });
    connect(scrW, &ScrollBar::Change, this, [this] { scrW_Change(); });
    connect(scrH, &ScrollBar::Scroll, this, [this] { scrH_Change(); });
    connect(scrH, &ScrollBar::Change, this, [this] { scrH_Change(); });
}

void frm图像剪裁::Form_Load()
{
    const int fw = CropGeometry::FramePixels(cutArg(2));
    const int fh = CropGeometry::FramePixels(cutArg(3));
    bool isCode = false;
    const int code = cutArg(0).trimmed().toInt(&isCode);
    // The flag matters because toInt gives 0 for text that is no number, and 0 is a valid code:
    // without it an empty argument would fetch the picture of the first form in the table.
    const QImage picture = isCode ? OpenerPicture(CropOpenerForm(code)) : QImage();
    imgPic->setStretch(false);
    imgPic->setPicture(picture);
    // Stretching is on from here, as applyPicture sizes the control from the geometry and not from
    // the picture.
    imgPic->setStretch(true);
    // Without a picture the geometry gets an invalid size (-1 x -1); the frame's size is passed on
    // all the same.
    m_geometry.Load(fw, fh, picture.isNull() ? QSize() : picture.size());
    // The ranges are worked out by Load, so they can be read only after it.
    scrW->setEnabled(m_geometry.scrWEnabled());
    scrW->setMax(m_geometry.scrWMax());
    scrH->setEnabled(m_geometry.scrHEnabled());
    scrH->setMax(m_geometry.scrHMax());
    applyGeometry();
    centerOnScreen();
}

// The short way for a drag: it places the picture and leaves canvas, frame, buttons and labels as
// they are, which spares work at each mouse move.
void frm图像剪裁::applyPicture()
{
    const TwipsRect& p = m_geometry.picture();
    imgPic->Move(p.left, p.top, p.width, p.height);
}

// Brings the widgets in line with m_geometry and is called after each change to it except a
// drag's. It does not set the slider or the scroll bars, so their handlers can call it without
// setting themselves off again.
void frm图像剪裁::applyGeometry()
{
    const TwipsRect& c = m_geometry.canvas();
    picPic->setGeometry(Twips::toPixels(c.left), Twips::toPixels(c.top), Twips::toPixels(c.width),
                        Twips::toPixels(c.height));
    applyPicture();
    imgPic->setVisible(m_geometry.pictureVisible());
    // The frame is placed in the same whole pixels that captureFrame reads, so what is shown
    // inside it and what is saved cannot differ by rounding.
    shaCut->setGeometry(m_geometry.frameLeftPx(), m_geometry.frameTopPx(), m_geometry.frameWidthPx(),
                        m_geometry.frameHeightPx());
    shaCut->setVisible(m_geometry.frameVisible());
    // The frame shares its parent with the picture and the preview, and has to be topmost to stay
    // in sight.
    shaCut->raise();
    imgViewSelect->setVisible(m_geometry.previewVisible());
    imgAutoFit->setVisible(!m_geometry.fitted());
    imgNotAutoFit->setVisible(m_geometry.fitted());
    imgView->setVisible(!m_geometry.previewing());
    imgCancelView->setVisible(m_geometry.previewing());
    labImgW->setText(numberText(m_geometry.baseWidth()));
    labImgH->setText(numberText(m_geometry.baseHeight()));
    // Before the first fit the four labels are left alone. From then on labW has text, so they go
    // on following savedFit() even after the fit is undone.
    if (m_geometry.fitted() || !labW->text().isEmpty()) {
        const TwipsRect& s = m_geometry.savedFit();
        labW->setText(numberText(s.width));
        labH->setText(numberText(s.height));
        labL->setText(numberText(s.left));
        labT->setText(numberText(s.top));
    }
}

// The distance is read from the box at each click and passed on in the unit of its caption,
// millimetres.
void frm图像剪裁::move(CropGeometry::Direction direction)
{
    m_geometry.Move(direction, CommittedNumber(cobMoveStep));
    applyGeometry();
}

// One factor serves both directions; the flag tells the geometry which way to apply it.
void frm图像剪裁::zoom(bool in)
{
    m_geometry.Zoom(in, CommittedNumber(cobStep));
    applyGeometry();
}

// Hands over the thumb's absolute position, from -100 to 100, and not the distance it moved.
void frm图像剪裁::sli1_Scroll()
{
    m_geometry.Slide(sli1->Value());
    applyGeometry();
}

void frm图像剪裁::imgAutoFit_Click()
{
    m_geometry.Fit();
    applyGeometry();
}

// The geometry itself remembers what the fit replaced; the call after it also brings the fit
// button back.
void frm图像剪裁::imgNotAutoFit_Click()
{
    m_geometry.UndoFit();
    applyGeometry();
}

// The bar's value goes into the geometry, and the canvas moves when applyGeometry reads it back.
// Moving picPic directly would be undone by the next applyGeometry.
void frm图像剪裁::scrW_Change()
{
    m_geometry.ScrollW(scrW->Value());
    applyGeometry();
}

void frm图像剪裁::scrH_Change()
{
    m_geometry.ScrollH(scrH->Value());
    applyGeometry();
}

void frm图像剪裁::imgPic_MouseDown(int, int, int, int)
{
    // The geometry decides whether a drag may start; the cursor changes only when it does.
    if (m_geometry.MouseDown())
        imgPic->setCursor(Qt::SizeAllCursor);
}

void frm图像剪裁::imgPic_MouseMove(int, int, int x, int y)
{
    // A false result means there is nothing to place, so moving the mouse without a drag leaves
    // the picture alone.
    if (m_geometry.MouseMove(x, y))
        applyPicture();
}

void frm图像剪裁::imgPic_MouseUp(int, int, int, int)
{
    // Ends the drag unconditionally; taking off a cursor that was never set does no harm.
    m_geometry.MouseUp();
    imgPic->unsetCursor();
}

// A positive step turns clockwise, any other counter-clockwise. Each failure only clears ok, so
// that every path reaches the lines that enable the button and hide the wait panel.
void frm图像剪裁::turn(int step)
{
    QToolButton* button = step > 0 ? cmdRight : cmdLeft;
    // The source file is read and decoded at the first turn only; every turn
    // after it starts from that decoded picture, so a turn costs the turn
    // itself instead of a decode of a photo of several megapixels.
    const bool decoded = m_rotation.ShownPicture && !m_rotation.ShownPicture->isEmpty();
    if (!decoded)
        picWaiting->ShowNow();
    button->setEnabled(false);
    // The order of the tests carries the steps: a decoded picture skips both calls, and
    // ShowSourcePic runs only if the file was loaded.
    bool ok = decoded || (m_rotation.LoadSource(Paths::toSlashes(cutArg(4))) && m_rotation.ShowSourcePic());
    if (ok) {
        const int count = CropGeometry::NextTurnCount(m_geometry.turnCount(), step);
        // The angle is counted from the source picture and not from the one on show: a count of 2
        // means 180 degrees applied to the source. Repeated turns therefore do not build on each
        // other's result.
        const float angle = float(count * 90);
        // picBackColor's colour, black, as a stored colour value.
        ok = m_rotation.RotatePic(angle, 0x000000) && !m_rotation.Image().isNull();
        if (ok) {
            // Stored only once the turned picture exists, so that after a failure the count still
            // belongs to the picture on show.
            m_geometry.setTurnCount(count);
            imgPic->setStretch(false);
            imgPic->setPicture(m_rotation.Image());
            imgPic->setStretch(true);
            // The geometry takes the size from the turned picture, as a quarter turn swaps width
            // and height.
            m_geometry.ShowTurned(m_rotation.Image().size());
            applyGeometry();
        }
    }
    button->setEnabled(true);
    picWaiting->HideNow();
    // The message comes last, when the button works again and the wait panel is gone, so that
    // neither is left in its busy state behind the box.
    if (!ok)
        failed();
}

// Returns the part of the canvas inside the frame as it is shown, at screen size. A null image
// stands for failure, and both callers test for it.
QImage frm图像剪裁::captureFrame()
{
    const int w = m_geometry.frameWidthPx();
    const int h = m_geometry.frameHeightPx();
    // A frame the picture classes cannot hold is no picture at all.
    if (!DibPicture::SizeFits(w, h, 32))
        return {};
    const bool frameShown = shaCut->isVisible();
    // The dotted outline lies on the captured area and would become part of the picture.
    // Afterwards it gets back the state it had, which may be hidden.
    shaCut->hide();
    QImage picture = CaptureWindow(picPic, false, m_geometry.frameLeftPx(), m_geometry.frameTopPx(), w, h);
    shaCut->setVisible(frameShown);
    return picture;
}

QString frm图像剪裁::okCapturePath()
{
    return Paths::resolve(MemberFolder(), QStringLiteral("\\temp\\~temp.tmp"));
}

// Uses the folder named by TEMP if it exists, and otherwise the program's data folder. An unset
// variable and one naming a missing folder are treated alike.
QString frm图像剪裁::previewCapturePath()
{
    const QString temp = qEnvironmentVariable("TEMP");
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        return QDir(temp).filePath(QStringLiteral("~temp.tmp"));
    return Paths::data(QStringLiteral("\\data\\~temp.tmp"));
}

// The captured picture passes through the scratch file: it is saved, loaded again, copied into a
// 24-bit picture and written as a JPEG. The steps are chained through ok, and the first failure
// stops the rest.
void frm图像剪裁::cmdOK_Click()
{
    const QImage captured = captureFrame();
    const QString scratch = okCapturePath();
    // The member's temp folder must be there: the scratch is never written elsewhere.
    bool ok = !captured.isNull() && QFileInfo(QFileInfo(scratch).path()).isDir() && SavePicture(captured, scratch);
    if (ok) {
        const QImage back = LoadPicture(scratch);
        cDIBSection dib;
        dib.CreateFromPicture(back);
        // A null picture leaves dib empty, so these tests keep SaveJPG from being called with
        // nothing to write.
        ok = !back.isNull() && !dib.isEmpty() && SaveJPG(dib, Paths::toSlashes(cutArg(5)), 95);
    }
    if (!ok) {
        // The window stays open and CutPicArgs is unchanged, so the user can try again or cancel.
        failed();
        return;
    }
    // Marks success for whoever reads CutPicArgs, and is written before the window closes. The
    // size test guards the index when the list came in short.
    if (CutPicArgs.size() > 1)
        CutPicArgs[1] = QStringLiteral("1");
    Unload();
}

// Leaves entry 1 of CutPicArgs as it came in, which is how a cancelled crop differs from a saved
// one.
void frm图像剪裁::cmdCancel_Click() { Unload(); }

// Shows the capture over the canvas, read back from a scratch file. If capturing or saving fails,
// the preview still starts, with an empty picture, and imgCancelView ends it as usual.
void frm图像剪裁::imgView_Click()
{
    const QImage captured = captureFrame();
    const QString file = previewCapturePath();
    // Unlike OK, the preview creates its folder when needed; an existing one is left as it is.
    QDir().mkpath(QFileInfo(file).path());
    imgViewSelect->setStretch(false);
    if (!captured.isNull() && SavePicture(captured, file))
        imgViewSelect->setPictureFile(file);
    else
        imgViewSelect->setPicture(QImage());
    // Runs after a failed save too; a file that is not there simply makes remove return false.
    QFile::remove(file);
    // Only the place comes from the frame; the control keeps its present width and height.
    imgViewSelect->Move(m_geometry.frame().left, m_geometry.frame().top, imgViewSelect->Width(),
                        imgViewSelect->Height());
    // Comes before applyGeometry, which takes the visibility of the preview and of its two buttons
    // from this state.
    m_geometry.StartPreview();
    applyGeometry();
    // applyGeometry has just raised the frame, so lifting the preview above the picture would
    // cover it. Raising the frame again gives the order picture, preview, frame.
    imgViewSelect->raise();
    shaCut->raise();
}

void frm图像剪裁::imgCancelView_Click()
{
    m_geometry.EndPreview();
    // Drops the captured picture, which is not needed again: each preview takes a new one.
    imgViewSelect->setPicture(QImage());
    applyGeometry();
}
