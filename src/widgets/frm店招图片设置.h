#pragma once
// The shop-sign designer: a sign of 950 x 150 pixels made of a background
// picture and one text layer, shown live as the page Sign.html in the
// member's temp folder and saved as a JPEG through the page-to-picture
// renderer. It keeps its state in DialogParams (items 1 to 3 and 10), in the
// private field list SignTextFields and in its controls; the page builders of
// widgets/SignDesign.h turn that state into the page.
#include <QStringList>

#include "platform/forms/Form.h"

class ClickLabel;
class ImageControl;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScrollBar;
class TipPanel;
class WebView;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm店招图片设置 : public Form {
public:
    static inline const QString kCaption = QStringLiteral("店铺招牌/通栏 图片设置");
    static inline const QString kOpenFilter =
        QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png");
    static inline const QString kSaveFilter = QStringLiteral("jpg 文件(*.jpg)|*.jpg");
    static inline const QString kTipText = QStringLiteral("提示：\n    您可以把此处的文字修改成其它文字。");
    static inline const QString kSavedPrefix = QStringLiteral("图片成功保存到 ");
    static inline const QString kNotSaved =
        QStringLiteral("店铺招牌图片没有保存成功，请您检查保存的位置后再试。");
    static constexpr int kMaxTextLength = 500;
    static constexpr int kTipSetting = 14;
    // Design sizes of the client area and its canvas, in twips.
    static constexpr int kClientWidth = 14640;
    static constexpr int kClientHeight = 9960;
    static constexpr int kBarSize = 240;

    frm店招图片设置();

    void Form_Load() override;
    void Form_Unload() override;

    // Writes Sign.html from the live state and makes webView reload it.
    void CreateViewHtml();

    void txtTxt_Change();
    void txtBJ_Change();
    void txtBJS_Change() { marginChanged(0); }
    void txtBJX_Change() { marginChanged(1); }
    void txtBJZ_Change() { marginChanged(2); }
    void txtBJY_Change() { marginChanged(3); }
    void vscPic_Change();
    void hscPic_Change();

    void styleChanged();  // the lists and check boxes of the text layer
    void cobFontSize_Click(const QString& size);
    void cheBackStyle_Click();
    void cmdSetFontColor_Click();
    void cmdSetBackColor_Click();
    void cmdViewTxt_Click();
    void cmdDelTxt_Click();
    void chkShowViewLine_Click();

    void cmdClosOpeMsg_Click();
    void cmdHowtoupload_Click();
    void cmdCloseHelp_Click();
    void labANQ_Click();

    void CmdBJSC_Click();
    void cmdSearchBJ_Click();
    void cmdDelBJ_Click();
    void cmdOK_Click();
    void cmdQuit_Click();

    bool SignFormReady = false;
    QStringList SignTextFields;
    // The swatches' colours (red + 256 * green + 65536 * blue).
    int fontColor = 0;
    int fontBackColor = 0xFFFFFF;
    // How many times Sign.html was written (tests and the benchmark).
    int buildCount = 0;
    // The size the preview page was last built with.
    QString builtSize;

    // The full path of Sign.html and of the crop output.
    static QString signPagePath();
    static QString cropOutputPath();

    QWidget* picSet;
    QWidget* picFrame;
    QWidget* picPicInfo;
    QWidget* picView;
    WebView* webView;
    QFrame* picViewLineS;
    QFrame* picViewLineX;
    QFrame* picViewLineZ;
    QFrame* picViewLineY;
    ScrollBar* hscPic;
    ScrollBar* vscPic;

    QPlainTextEdit* txtTxt;
    QComboBox* cobFont;
    QComboBox* cobFontSize;
    QComboBox* cobFontType;
    QComboBox* cobTX1;
    QComboBox* cobTxtSP;
    QComboBox* cobTxtCZ;
    QLineEdit* txtBJS;
    QLineEdit* txtBJX;
    QLineEdit* txtBJZ;
    QLineEdit* txtBJY;
    QCheckBox* cheUnderline;
    QCheckBox* cheStrikethru;
    QCheckBox* cheBackStyle;
    QCheckBox* chkShowViewLine;
    QLabel* labFontColor;
    QLabel* labFontBackColor;
    QPushButton* cmdSetFontColor;
    QPushButton* cmdSetBackColor;
    QPushButton* cmdViewTxt;
    QPushButton* cmdDelTxt;

    QLineEdit* txtBJ;
    QPushButton* cmdSearchBJ;
    QPushButton* CmdBJSC;
    QPushButton* cmdDelBJ;
    QPushButton* cmdOK;
    QPushButton* cmdQuit;
    QPushButton* cmdHowtoupload;
    ClickLabel* labANQ;

    QLabel* labSCURL;
    QLabel* labBJFlag;
    ImageControl* imgSize;

    TipPanel* picOpeMsg;
    QFrame* picHowToUpload;
    QPushButton* cmdCloseHelp;
    ClickLabel* picCloseHelp;
    QPushButton* cmdSaveFace;  // the inert copy of the save button's face in the help

    QWidget* picAD;
    WebView* webAD;

private:
    void buildControls();
    void layoutCanvas();
    void marginChanged(int which);
    void placeGuideLine(int which, int pixels);
    void paintSwatch(QLabel* swatch, int colour);
    QLineEdit* marginBox(int which) const;

};
