#pragma once
// The image editor: a local picture on a tall canvas under a crop frame of a
// preset or free size; the member moves, zooms and drags it, crops it to the
// frame, and saves what the frame shows as a JPEG. Two advert strips run
// beside the picture area.
//
// The window is a thin view over EditorGeometry: commands change the model
// and the widgets are laid from PictureAreaLayout's places. What the frame
// shows is rendered by FrameCapture from the canvas's widgets, never read
// from the screen, and stays in memory. The text lines and their option rows
// are WaterMarkLines', the inserted picture InsertedPicture's, the caption's
// size boxes CaptionBox's; the roads in and out of the picture are in
// OpenSaveCropMerge.cpp.
#include "imageeditor/AdvertStrips.h"
#include "imageeditor/CaptionNumbers.h"
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/InsertedPicture.h"
#include "imaging/CanvasPicture.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QImage>

#include <memory>

class CaptionBox;
class FrameCapture;
class ImageControl;
class InsertedPicture;
class ImageList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolBar;
class ScrollBar;
class Slider;
class StatusBar;
class WaterMarkLabel;
class WaterMarkLines;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm图像编辑 : public Form {
public:
    static inline const QString kCaption = QStringLiteral("图像编辑");
    static inline const QString kOpenFilter =
        QStringLiteral("图像文件(*.gif;*.jpg)|*.gif;*.jpg|其他图像文件(*.bmp;*.png;*.ico)|*.bmp;*.png;*.ico");
    static inline const QString kSaveTitle = QStringLiteral("保存图像文件");
    static inline const QString kSaveFilter = QStringLiteral("JPEG (*.jpg)|*.jpg");
    static inline const QString kErrorTitle = QStringLiteral("错误提示");
    static inline const QString kInsertFilter = InsertedPicture::kFilter;
    static inline const QString kBorderFilter = QStringLiteral("边框文件 (*.gif)|*.gif");
    // The steps of the advert strips, in twips.
    static constexpr double kColumnStep = 2115;
    static constexpr double kStripStep = 1830;

    frm图像编辑();
    ~frm图像编辑() override;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload() override;

    void tooPic_ButtonClick(const QString& key);
    void cobSetSize_Click();
    void cmdOtherSize_Click();
    void cmdSetSizeYes_Click();
    void cmdSetSizeCancel_Click();
    void imgCutPic_Click();
    void imgUp_Click() { movePicture(EditorGeometry::Direction::Up); }
    void imgDown_Click() { movePicture(EditorGeometry::Direction::Down); }
    void imgLeft_Click() { movePicture(EditorGeometry::Direction::Left); }
    void imgRight_Click() { movePicture(EditorGeometry::Direction::Right); }
    void imgZoomIn_Click() { zoom(true); }
    void imgZoomOut_Click() { zoom(false); }
    void sli1_Scroll(int value);
    void imgPic_MouseDown(int button, int shift, int x, int y);
    void imgPic_MouseMove(int button, int shift, int x, int y);
    void imgPic_MouseUp(int button, int shift, int x, int y);
    void vscr1_Change();
    void cmdHelp_Click();
    void cmdCloseHelp_Click();
    void picCloseHelp_Click() { cmdCloseHelp_Click(); }
    void cmdCloseWaterMark_Click();
    void cmdCloseAddText_Click();
    void picBack_Click();
    void TimerAD_Timer();
    void imgAD_Click(int index);

    // The text lines (WaterMarkLines), the inserted picture (InsertedPicture)
    // and the other tools over the picture.
    void imgAddWaterMark_Click();
    void RefreshRow(int index);
    void imgText_Click();
    void imgSetAddPic_Click();
    void imgSetBorder_Click();
    void imgHBPic_Click();

    // The frame capture (FrameCapture).
    void EnterCaptureLayout();
    void RestoreLayout();

    const EditorGeometry& geometryModel() const { return m_geo; }
    bool FormReady() const { return m_formReady; }
    int TwipsPerPx() const { return m_twipsPerPx; }
    const AdvertStrip& columnStrip() const { return m_ad1; }
    const AdvertStrip& topStrip() const { return m_ad2; }

    // The caption-text panel and the areas.
    QWidget* picAddText;
    QPushButton* cmdCloseAddText;
    QWidget* picFrame;
    QWidget* picAD1;
    QWidget* picAD2;
    StatusBar* staPicInfo;
    WebView* webAD1;
    WebView* webAD2;
    QWidget* Picture8;
    QWidget* Picture9;
    std::unique_ptr<ControlArray<ImageControl>> imgAD;
    QLabel* labADPage1;
    QLabel* labADPage2;
    QTimer* TimerAD;
    // Inside the picture area.
    QWidget* picHelp;
    QWidget* picSetWaterMark;
    QPushButton* cmdCloseWaterMark;
    QLabel* labTemp;
    QWidget* picSetSize;
    QLineEdit* txtSizeW;
    QLineEdit* txtSizeH;
    QLabel* labMaxWidth;
    QLabel* labMaxHeight;
    QPushButton* cmdSetSizeYes;
    QPushButton* cmdSetSizeCancel;
    QWidget* picPic1;
    QWidget* picPic;
    ScrollBar* vscr1;
    QWidget* fraWebTools;
    QToolBar* tooPic;
    ImageControl* cmdHelp;
    ImageControl* picBack;
    QPushButton* cmdCloseHelp;
    ImageControl* picCloseHelp;
    // On the canvas.
    ImageControl* picSaveJPG;
    std::unique_ptr<ControlArray<WaterMarkLabel>> labWaterMark;
    ImageControl* imgAddPic;
    QWidget* shaCut;
    CanvasPicture* imgBorder;
    CanvasPicture* imgPic;
    // The tool column.
    QWidget* Picture1;
    QWidget* Picture2;
    QWidget* Picture4;
    QWidget* Picture5;
    QComboBox* cobSetSize;
    QPushButton* cmdOtherSize;
    QLabel* labOtherSize;
    QLabel* labW;
    QLabel* labH;
    ImageControl* imgZoomOut;
    ImageControl* imgZoomIn;
    QComboBox* cobStep;
    Slider* sli1;
    QLabel* labImgW;
    QLabel* labImgH;
    ImageControl* imgLeft;
    ImageControl* imgRight;
    ImageControl* imgUp;
    ImageControl* imgDown;
    QComboBox* cobMoveStep;
    QLabel* labOpenPath;
    QLabel* labSavePath;
    ImageList* imgButton;
    ImageControl* imgCutPic;
    ImageControl* imgAddWaterMark;
    ImageControl* imgSetBorder;
    ImageControl* imgSetAddPic;
    ImageControl* imgText;
    ImageControl* imgHBPic;
    QCheckBox* chePicBorder;
    QLabel* labMyText;
    QLabel* labPicture;
    QLabel* labBorder;
    QLabel* labBorderPath;
    // The option rows (WaterMarkLines'): elements 0 and 1 in the watermark
    // panel, 2 in the caption panel.
    ControlArray<QComboBox>* cobFont;
    ControlArray<QLineEdit>* txtWaterMark;  // 0 and 1
    QPlainTextEdit* txtCaptionText;         // "txtWaterMark(2)"
    ControlArray<QPushButton>* cmdClearText;
    ControlArray<QComboBox>* cobFontSize;
    ControlArray<QComboBox>* cobFontType;
    ControlArray<QPushButton>* cmdSetFontColor;
    ControlArray<QPushButton>* cmdSetBackColor;
    ControlArray<QCheckBox>* cheBackStyle;
    ControlArray<QCheckBox>* cheBorder;
    ControlArray<QCheckBox>* che3DBorder;
    ControlArray<QCheckBox>* cheUnderline;
    ControlArray<QCheckBox>* cheStrikethru;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    Slider* sliWidth;
    Slider* sliHeight;
    const CaptionNumbers& captionModel() const;

    // The names the two file dialogs hold between uses.
    QString dia1FileName() const { return m_dia1Name; }
    QString dia2FileName() const { return m_dia2Name; }
    void setDia1FileName(const QString& name) { m_dia1Name = name; }

    // What the frame shows with the frame hidden, rendered into exactly its
    // pixels; outside the canvas the canvas colour. Null when the frame is
    // larger than a picture may be.
    QImage captureFrame();

private:
    // The crop and the merge: the captured frame becomes the picture, at its
    // natural size, and the old picture is released away from the window.
    void takeCapturedPicture(QImage captured);
    // The roads in and out of the picture and their messages (OpenSaveCropMerge.cpp).
    void openPicture();
    void showOpenedPicture(const QString& path, const QImage& picture);
    void savePicture();
    // A save, merge or crop that could not get the frame's picture.
    void showCaptureFailure(const QString& command);
    // The picture area laid from PictureAreaLayout's places, and re-centred.
    void applyLayout();
    void applyPicture();
    void placeCanvas();
    void centreView();

    void movePicture(EditorGeometry::Direction direction);
    void zoom(bool in);
    void applyStrips();
    void setFace(ImageControl* button, const QString& key);
    void clearPictureTools();

    EditorGeometry m_geo;
    AdvertStrip m_ad1{kColumnStep};
    AdvertStrip m_ad2{kStripStep};
    bool m_formReady = false;
    bool m_loaded = false;
    int m_twipsPerPx = 15;
    QString m_dia1Name;
    QString m_dia2Name;
    std::unique_ptr<FrameCapture> m_capture;
    std::unique_ptr<CaptionBox> m_captionBox;
    std::unique_ptr<WaterMarkLines> m_lines;
    std::unique_ptr<InsertedPicture> m_inserted;
};
