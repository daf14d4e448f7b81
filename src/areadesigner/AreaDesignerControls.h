#pragma once
// The area designer's controls and where they stand: the top strip with the
// advert and the tutorial buttons, the preview pane with its scroll bars and
// guide lines, the background and foreground rows with their notices, the
// text panel, the commands and the hidden state the other windows read by
// name. Made once with the window; the window wires them to its handlers.
#include <QString>

#include "areadesigner/AreaDesign.h"
#include "platform/forms/ControlArray.h"

class ClickLabel;
class Form;
class ImageControl;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ScrollBar;
class TipPanel;
class WebView;
class teachpicTeach;

class AreaDesignerControls {
public:
    // Design sizes, in twips.
    static constexpr int kClientWidth = 15360;
    static constexpr int kClientHeight = 10800;
    static constexpr int kBarSize = 240;
    static constexpr int kInfoHeight = 4740;
    // The most characters the text box holds.
    static constexpr int kMaxTextLength = 500;
    // Where the area sits on the canvas at design time.
    static constexpr int kDesignAreaTop = kInfoHeight + 150;

    explicit AreaDesignerControls(Form* form);

    // Top strip.
    QWidget* Picture1;
    QLabel* labArea;
    QLabel* labSize;
    QWidget* picAD;
    WebView* webAD = nullptr;  // made when the advert starts
    QPushButton* cmdOpenTeach;
    QPushButton* cmdCloseTeach;
    ::teachpicTeach* teachpicTeach;

    // Preview pane.
    QWidget* picSet;
    ScrollBar* hscPic;
    ScrollBar* vscPic;
    QWidget* picFrame;
    QWidget* picView;
    WebView* webView;
    QFrame* picViewLineS;
    QFrame* picViewLineX;
    QFrame* picViewLineZ;
    QFrame* picViewLineY;
    QWidget* picPicInfo;

    // Background row and its notice.
    QWidget* picSetBJ;
    QLineEdit* txtBJ;
    QPushButton* cmdSearchBJ;
    QPushButton* CmdBJSC;
    QLabel* picTJBJ;
    QPushButton* cmdBJXZ;
    QPushButton* cmdDelBJ;
    QWidget* picSetBJInfo;
    QLabel* labBJInfo;
    ControlArray<QPushButton> cmdUploadAreaPic;

    // Foreground row and its notice.
    QWidget* picSetQJ;
    QLineEdit* txtQJ;
    QPushButton* cmdSearchQJ;
    QPushButton* cmdQJSC;
    QLabel* Picture3;
    QPushButton* cmdDelQJ;
    QPushButton* cmdQJXZ;
    QCheckBox* cheFlash;
    QLineEdit* txtQJW;
    QLabel* labQJW;
    QLineEdit* txtQJH;
    QLabel* labQJH;
    QComboBox* cobQJSP;
    QComboBox* cobQJCZ;
    QLabel* labQJLink;
    QLineEdit* txtQJLink;
    QWidget* picSet12QJ;

    // Text panel and the music notice in its place.
    QWidget* picText;
    QPlainTextEdit* txtTxt;
    QPushButton* cmdDelTxt;
    QComboBox* cobTX1;
    QComboBox* cobFont;
    QComboBox* cobFontSize;
    QComboBox* cobFontType;
    QComboBox* cobTC;
    QPushButton* cmdSetFontColor;
    QLabel* labFontColor;
    QPushButton* cmdSetBackColor;
    QLabel* labFontBackColor;
    QCheckBox* cheBackStyle;
    QCheckBox* cheUnderline;
    QCheckBox* cheStrikethru;
    QComboBox* cobTX2;
    QLabel* labSpeed;
    QComboBox* cobSpeed;
    QComboBox* cobTxtSP;
    QComboBox* cobTxtCZ;
    QLineEdit* txtBJS;
    QLineEdit* txtBJX;
    QLineEdit* txtBJZ;
    QLineEdit* txtBJY;
    QLabel* labTxtLink;
    QLineEdit* txtTxtLink;
    QCheckBox* chkShowViewLine;
    QWidget* picSetTextInfo;

    // Tip panel and commands.
    TipPanel* picOpeMsg;
    QPushButton* cmdOK;
    QPushButton* cmdReSet;
    QPushButton* cmdQuit;
    ClickLabel* labANQ;

    // Hidden state.
    QLabel* labBJFlag;
    QLabel* labQJFlag;
    QLabel* labURLFlag;
    QLabel* labSCURL;
    QLabel* labXZFlag;
    QLabel* labXZPic;
    ImageControl* imgSize;

protected:
    // Makes the controls in `form` at their design places.
    void buildControls(Form* form);
    // Places the pane, canvas, scroll bars, area view and guide lines for an
    // area of the given size in pixels; the pane takes what the screen leaves
    // of the design size unless the window is `maximized`.
    void placePreview(Form* form, int areaWidth, int areaHeight, bool maximized);
    // Shows the panels and upload buttons of an area kind.
    void showPanelsOf(const AreaKind& k);
    // Moves margin `which`'s guide line (top, bottom, left, right) to
    // `pixels` inside the area.
    void placeGuideLine(int which, int pixels);
    void showGuideLines(bool on);
    // The advert starts its own renderer: it loads once the area's preview,
    // which the member waits for, has loaded (or `delayMs` later without one).
    void startAdvert(Form* form, const QString& url, int delayMs);
};
