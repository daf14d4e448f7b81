#pragma once
// The crop dialog: the picture of the opener's hidden `imgSize` lies on a
// white canvas under a fixed red dotted frame of the requested size; the
// member moves, drags, zooms, fits and turns the picture until the wanted
// part lies inside the frame, and OK writes exactly what the frame covers as
// a JPEG. The request and the answer travel in CutPicArgs: item 0 the opener's
// code, item 1 "1" once the JPEG is written, items 2 and 3 the frame in
// pixels, item 4 the source file (read at the first turn and kept decoded for
// the turns after it), item 5 the JPEG.
//
// The window is a thin view over CropGeometry: every command changes the
// model and the widgets are laid from it.
#include "imaging/CropGeometry.h"
#include "imaging/RotationCanvas.h"
#include "platform/forms/Form.h"

#include <QImage>

class ImageControl;
class QComboBox;
class QLabel;
class QToolButton;
class QPushButton;
class ScrollBar;
class Slider;
class WaitPanel;

// The window whose hidden `imgSize` holds the picture for a caller code, or
// "" for a code outside 0 to 11.
QString CropOpenerForm(int code);
// The picture an opener holds in its `imgSize`: the image control's picture,
// or a label's pixmap; a null image when the opener or the control is missing.
QImage OpenerPicture(const QString& formName);

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm图像剪裁 : public Form {
public:
    static inline const QString kInstruction = QStringLiteral(
        "操作说明：请您点击“缩小、放大、向(左、右、上、下)移”等按钮，把图像中您需要上传的部份移动到红色虚框内，"
        "然后点击右下角的“确定”按钮，红色虚框内的图像将被上传到相关的功能设置相册中。");
    static inline const QString kWaiting = QStringLiteral("正在处理图像数据，请您稍候...");

    frm图像剪裁();

    void Form_Load() override;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdLeft_Click() { turn(-1); }
    void cmdRight_Click() { turn(1); }
    void imgLeft_Click() { move(CropGeometry::Direction::Left); }
    void imgRight_Click() { move(CropGeometry::Direction::Right); }
    void imgUp_Click() { move(CropGeometry::Direction::Up); }
    void imgDown_Click() { move(CropGeometry::Direction::Down); }
    void imgPic_MouseDown(int button, int shift, int x, int y);
    void imgPic_MouseMove(int button, int shift, int x, int y);
    void imgPic_MouseUp(int button, int shift, int x, int y);
    void imgZoomIn_Click() { zoom(true); }
    void imgZoomOut_Click() { zoom(false); }
    void sli1_Scroll();
    void imgAutoFit_Click();
    void imgNotAutoFit_Click();
    void scrW_Change();
    void scrH_Change();
    void imgView_Click();
    void imgCancelView_Click();

    const CropGeometry& geometryModel() const { return m_geometry; }
    int TurnCount() const { return m_geometry.turnCount(); }
    // The file the preview captures into: ~temp.tmp in $TEMP when that names
    // a folder, else in the data root's data folder.
    static QString previewCapturePath();
    // The BMP scratch of OK: ~temp.tmp in the member's temp folder.
    static QString okCapturePath();

    QLabel* labInfo;
    QWidget* picFrame;
    QWidget* picPic;
    QWidget* shaCut;
    ImageControl* imgPic;
    ImageControl* imgViewSelect;
    ScrollBar* scrW;
    ScrollBar* scrH;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QToolButton* cmdLeft;
    QToolButton* cmdRight;
    ImageControl* imgAutoFit;
    ImageControl* imgNotAutoFit;
    ImageControl* imgZoomIn;
    ImageControl* imgZoomOut;
    QComboBox* cobStep;
    Slider* sli1;
    ImageControl* imgLeft;
    ImageControl* imgRight;
    ImageControl* imgUp;
    ImageControl* imgDown;
    QComboBox* cobMoveStep;
    ImageControl* imgView;
    ImageControl* imgCancelView;
    QLabel* labW;
    QLabel* labH;
    QLabel* labL;
    QLabel* labT;
    QLabel* labImgW;
    QLabel* labImgH;
    WaitPanel* picWaiting;
    QWidget* picPreview;
    QWidget* picBackColor;

private:
    void move(CropGeometry::Direction direction);
    void zoom(bool in);
    void turn(int step);
    // Lays every widget from the model.
    void applyGeometry();
    void applyPicture();
    // What the canvas shows inside the frame, with the frame hidden.
    QImage captureFrame();

    CropGeometry m_geometry;
    RotationCanvas m_rotation;
};
