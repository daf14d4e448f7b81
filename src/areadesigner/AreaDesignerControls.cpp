/*
 * Creates the designer window's controls at fixed twip positions and later arranges, shows and
 * moves them. buildControls must run first, because the other methods use the pointers it fills.
 * placePreview then fits the pane to the screen and lays out canvas, area, web view and guide
 * lines from LayoutPreview's numbers, while showPanelsOf swaps setting panels for the notices that
 * share their place. placeGuideLine measures from the area's current position, so it belongs after
 * placePreview. startAdvert adds a second web view late, once the preview has loaded or a delay
 * has passed.
 */
#include "areadesigner/AreaDesignerControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <memory>

#include "areadesigner/AreaSizeEntry.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/web/WebView.h"
#include "store/Settings.h"
#include "tutorial/TeachPanel.h"

namespace {

// Hands back the widget it was given with its own type, so a control can be made, named, placed
// and stored in one expression.
template <class W>
W* placed(W* w, int left, int top, int width, int height)
{
    Form::placeTwips(w, left, top, width, height);
    return w;
}

// Makes a list whose order is part of the stored data wherever its index is saved: moving an entry
// changes what existing areas mean.
QComboBox* designerList(QWidget* parent, const char* name, const QStringList& entries, bool editable = false)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    // Qt would otherwise add a typed value to the list when Enter is pressed.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(entries);
    return c;
}

QWidget* designerPanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return placed(named(new QWidget(parent), name), left, top, width, height);
}

QLabel* badge(QWidget* parent, const char* name, int left, int top)
{
    auto* b = placed(named(new QLabel(QStringLiteral("推 荐"), parent), name), left, top, 600, 330);
    b->setAlignment(Qt::AlignCenter);
    // A label does not paint its Window colour by itself; without this the orange would not show
    // and the white text would stand on the panel's colour.
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, QColor(255, 102, 0));
    p.setColor(QPalette::WindowText, Qt::white);
    b->setPalette(p);
    return b;
}

}  // namespace

// The upload buttons are a control array that needs the form at construction; its four members are
// loaded in buildControls.
AreaDesignerControls::AreaDesignerControls(Form* form) : cmdUploadAreaPic(QStringLiteral("cmdUploadAreaPic"), form) {}

// Meant to run once per form: each call would create a full new set of widgets and overwrite the
// pointers to the earlier ones. Among siblings the later one lies on top, so the order of creation
// is also the stacking order until something is raised.
void AreaDesignerControls::buildControls(Form* form)
{
    form->setClientSizeTwips(kClientWidth, kClientHeight);
    // The bars take a strip at the right and at the bottom, and the pane gets the rest.
    const int paneW = kClientWidth - kBarSize;
    const int paneH = kClientHeight - kBarSize;

    // The visible pane with its two scroll bars and the canvas inside it.
    picSet = designerPanel(form, "picSet", 0, 0, paneW, paneH);
    vscPic = new ScrollBar(form, "vscPic", Qt::Vertical);
    Form::placeTwips(vscPic, paneW, 0, kBarSize, paneH);
    hscPic = new ScrollBar(form, "hscPic", Qt::Horizontal);
    Form::placeTwips(hscPic, 0, paneH, paneW, kBarSize);
    // Both bars start disabled with an empty range; placePreview gives them a range when the area
    // does not fit.
    for (ScrollBar* bar : {vscPic, hscPic}) {
        bar->setEnabled(false);
        bar->setRange(0, 0);
        bar->setPageStep(1000);
        bar->setSingleStep(100);
    }
    // The canvas is a child of the pane, so whatever part of it grows beyond the pane is cut off
    // and can be reached by moving the canvas.
    picFrame = designerPanel(picSet, "picFrame", 0, 0, paneW, paneH);

    picView = named(new QWidget(picFrame), "picView");
    picView->setAutoFillBackground(true);
    // A starting size of 950 by 150 pixels, replaced by the area's real size in placePreview.
    Form::placeTwips(picView, 0, kDesignAreaTop, 950 * 15, 150 * 15);
    webView = WebView::create(picView, QStringLiteral("webView"));
    webView->setSilent(true);
    webView->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    // The preview is a file in the member's folder whose pictures are on the
    // service.
    webView->setLocalPageMayLoadRemote(true);

    // The lines are children of the canvas, not of the area, so they can lie on or beside its
    // edge. Their positions are therefore canvas coordinates.
    picViewLineS = GuideLine(picFrame, "picViewLineS");
    picViewLineX = GuideLine(picFrame, "picViewLineX");
    picViewLineZ = GuideLine(picFrame, "picViewLineZ");
    picViewLineY = GuideLine(picFrame, "picViewLineY");

    // The settings panel at the top of the canvas.
    picPicInfo = designerPanel(picFrame, "picPicInfo", 0, 0, paneW, kInfoHeight);
    picPicInfo->setAutoFillBackground(true);
    QWidget* p = picPicInfo;

    // Top strip.
    Picture1 = designerPanel(p, "Picture1", 120, 60, 4200, 360);
    TwipsCaption(Picture1, QStringLiteral("区域大小："), 0, 45, 1000, 270);
    labArea = placed(named(new QLabel(Picture1), "labArea"), 1000, 45, 700, 270);
    labSize = placed(named(new QLabel(Picture1), "labSize"), 1700, 45, 2500, 270);
    picAD = designerPanel(p, "picAD", 4440, 0, 8160, 480);
    cmdCloseTeach = placed(named(new QPushButton(QStringLiteral("关闭教学视频"), p), "cmdCloseTeach"),
                           12840, 60, 1980, 375);
    // Sits on exactly the same spot as cmdCloseTeach, so one of the two has to be hidden at any
    // time.
    cmdOpenTeach = placed(named(new QPushButton(QStringLiteral("打开教学视频"), p), "cmdOpenTeach"),
                          12840, 60, 1980, 375);
    cmdCloseTeach->hide();

    // Background row; the notice of the album areas takes its place.
    picSetBJ = designerPanel(p, "picSetBJ", 0, 540, paneW, 420);
    TwipsCaption(picSetBJ, QStringLiteral("背景图片"), 120, 75, 900, 270);
    txtBJ = placed(named(new QLineEdit(picSetBJ), "txtBJ"), 1020, 30, 3600, 330);
    // The member cannot type here; the text changes through code alone.
    txtBJ->setReadOnly(true);
    cmdSearchBJ = placed(named(new QPushButton(QStringLiteral("浏览 [背景图]"), picSetBJ), "cmdSearchBJ"), 4700, 15,
                         1500, 360);
    CmdBJSC = placed(named(new QPushButton(QStringLiteral("从素材库中选择"), picSetBJ), "CmdBJSC"), 6280, 15, 1700, 360);
    picTJBJ = badge(picSetBJ, "picTJBJ", 8010, 30);
    cmdBJXZ = placed(named(new QPushButton(QStringLiteral("在背景图片上写字"), picSetBJ), "cmdBJXZ"), 8700, 15, 1900,
                     360);
    cmdDelBJ = placed(named(new QPushButton(QStringLiteral("删除背景"), picSetBJ), "cmdDelBJ"), 10680, 15, 1200, 360);

    // Same place and size as picSetBJ. showPanelsOf decides which of the two is seen.
    picSetBJInfo = designerPanel(p, "picSetBJInfo", 0, 540, paneW, 420);
    labBJInfo = named(new QLabel(QStringLiteral("当前区域的背景图可由多张图片构成，您可以点击此按钮上传图片->"),
                                 picSetBJInfo),
                      "labBJInfo");
    Form::placeTwips(labBJInfo, 120, 75, 7400, 270);
    picSetBJInfo->hide();

    // Foreground row: the picture, then its size, position and link.
    picSetQJ = designerPanel(p, "picSetQJ", 0, 1020, paneW, 840);
    TwipsCaption(picSetQJ, QStringLiteral("前景图片"), 120, 75, 900, 270);
    txtQJ = placed(named(new QLineEdit(picSetQJ), "txtQJ"), 1020, 30, 3600, 330);
    txtQJ->setReadOnly(true);
    cmdSearchQJ = placed(named(new QPushButton(QStringLiteral("浏览 [前景图]"), picSetQJ), "cmdSearchQJ"), 4700, 15,
                         1500, 360);
    cmdQJSC = placed(named(new QPushButton(QStringLiteral("从素材库中选择"), picSetQJ), "cmdQJSC"), 6280, 15, 1700, 360);
    Picture3 = badge(picSetQJ, "Picture3", 8010, 30);
    cmdDelQJ = placed(named(new QPushButton(QStringLiteral("删除前景"), picSetQJ), "cmdDelQJ"), 8700, 15, 1200, 360);
    cmdQJXZ = placed(named(new QPushButton(QStringLiteral("在前景图片上写字"), picSetQJ), "cmdQJXZ"), 9980, 15, 1900,
                     360);
    cmdQJXZ->hide();
    cheFlash = placed(named(new QCheckBox(QStringLiteral("Flash背景透明"), picSetQJ), "cheFlash"), 11960, 45, 1800,
                      300);
    // Checked from the start, while the box itself stays hidden.
    cheFlash->setChecked(true);
    cheFlash->hide();
    TwipsCaption(picSetQJ, QStringLiteral("宽"), 1020, 495, 270, 270);
    txtQJW = placed(named(new QLineEdit(picSetQJ), "txtQJW"), 1290, 450, 700, 330);
    labQJW = placed(named(new QLabel(picSetQJ), "labQJW"), 2020, 495, 800, 270);
    TwipsCaption(picSetQJ, QStringLiteral("高"), 2880, 495, 270, 270);
    txtQJH = placed(named(new QLineEdit(picSetQJ), "txtQJH"), 3150, 450, 700, 330);
    for (QLineEdit* box : {txtQJW, txtQJH})
        box->setMaxLength(AreaSizeEntry::kBoxChars);
    labQJH = placed(named(new QLabel(picSetQJ), "labQJH"), 3880, 495, 800, 270);
    TwipsCaption(picSetQJ, QStringLiteral("水平"), 4740, 495, 500, 270);
    // The centre must stay the first entry: AlignCode turns index 0 into "1", 1 into "0" and 2
    // into "2". The vertical list below keeps the same order, with top and bottom in place of left
    // and right.
    cobQJSP = designerList(picSetQJ, "cobQJSP", {QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    Form::placeTwips(cobQJSP, 5240, 450, 1100, 330);
    TwipsCaption(picSetQJ, QStringLiteral("垂直"), 6440, 495, 500, 270);
    cobQJCZ = designerList(picSetQJ, "cobQJCZ", {QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    Form::placeTwips(cobQJCZ, 6940, 450, 1100, 330);
    labQJLink = placed(named(new QLabel(QStringLiteral("链接"), picSetQJ), "labQJLink"), 8200, 495, 500, 270);
    txtQJLink = placed(named(new QLineEdit(picSetQJ), "txtQJLink"), 8700, 450, 4400, 330);
    labQJLink->hide();
    txtQJLink->hide();

    // Covers the same place as picSetQJ and is shown in its stead for the area whose foreground is
    // made of several pictures.
    picSet12QJ = designerPanel(p, "picSet12QJ", 0, 1020, paneW, 840);
    TwipsCaption(picSet12QJ, QStringLiteral("注：当前区域只能设置背景图，前景图由多张图片构成，您可以点击此按钮上传图片->"),
                 120, 75, 9400, 270);
    picSet12QJ->hide();

    // The upload buttons of the album areas: 0 and 1 in the background's
    // notice, 3 in the foreground's; 2 (the calendar) is built with its row.
    const char* const uploadCaptions[4] = {"上传六图滚动图片", "上传三图滑动图片", "上传日历图片", "上传十图滚动图片"};
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = cmdUploadAreaPic.load(i);
        // The buttons with index 0 to 2 share one parent and one position, so no more than one of
        // them may be visible; showPanelsOf sees to that.
        b->setParent(i == 3 ? picSet12QJ : picSetBJInfo);
        b->setText(QString::fromUtf8(uploadCaptions[i]));
        Form::placeTwips(b, i == 3 ? 9600 : 7600, 15, 2000, 360);
        b->hide();
    }

    // Text panel; the music notice takes its place on the music area.
    picText = designerPanel(p, "picText", 0, 1920, paneW, 2220);
    QWidget* t = picText;
    TwipsCaption(t, QStringLiteral("插入文字"), 120, 45, 1000, 270);
    auto* text = named(new XmlFitTextEdit(t), "txtTxt");
    // Caps the text at kMaxTextLength. The limit belongs to XmlFitTextEdit, which is why the
    // control is set up through the local pointer.
    text->setBound(TextBound{.limit = kMaxTextLength});
    txtTxt = text;
    txtTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Form::placeTwips(txtTxt, 120, 330, 3900, 1440);
    cmdDelTxt = placed(named(new QPushButton(QStringLiteral("删除文字"), t), "cmdDelTxt"), 120, 1815, 1200, 360);

    // Left edge of the columns beside the text box; the controls that follow are placed relative
    // to it, so changing it moves them together.
    const int c2 = 4200;
    TwipsCaption(t, QStringLiteral("艺术字"), c2, 75, 700, 270);
    cobTX1 = designerList(t, "cobTX1", {QStringLiteral("无"), QStringLiteral("艺术字1"), QStringLiteral("艺术字2")});
    Form::placeTwips(cobTX1, c2 + 700, 30, 1200, 330);
    TwipsCaption(t, QStringLiteral("字体"), c2 + 2000, 75, 500, 270);
    // Has no entries yet: the fonts must be added before one can be chosen.
    cobFont = designerList(t, "cobFont", {});
    Form::placeTwips(cobFont, c2 + 2500, 30, 2300, 330);
    TwipsCaption(t, QStringLiteral("字号"), c2 + 4900, 75, 500, 270);
    // Editable, so a size missing from the list, such as 17, can be typed. IsFontSizeText sets the
    // limits for such text, 1 to 200.
    cobFontSize = designerList(t, "cobFontSize",
                               {"8", "9", "10", "11", "12", "13", "14", "15", "16", "18", "20", "22", "24", "26", "28",
                                "36", "42", "48", "54", "60", "66", "72", "78"},
                               true);
    // On an editable list this sets the text and leaves the current index alone, so the size has
    // to be read from the text and not from the index.
    cobFontSize->setCurrentText(QStringLiteral("16"));
    Form::placeTwips(cobFontSize, c2 + 5400, 30, 900, 330);
    TwipsCaption(t, QStringLiteral("字形"), c2 + 6400, 75, 500, 270);
    // The index itself is the stored value: 0 normal, 1 italic, 2 bold, 3 bold italic.
    cobFontType = designerList(t, "cobFontType", {QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                                                  QStringLiteral("粗斜体")});
    Form::placeTwips(cobFontType, c2 + 6900, 30, 1100, 330);
    TwipsCaption(t, QStringLiteral("所在图层"), c2 + 8100, 75, 900, 270);
    // Stored one higher than the index: below the foreground is 1, above it is 2.
    cobTC = designerList(t, "cobTC", {QStringLiteral("在前景图之下"), QStringLiteral("在前景图之上")});
    Form::placeTwips(cobTC, c2 + 9000, 30, 1700, 330);

    cmdSetFontColor = placed(named(new QPushButton(QStringLiteral("字体颜色"), t), "cmdSetFontColor"), c2, 480, 1100, 360);
    labFontColor = placed(named(new QLabel(t), "labFontColor"), c2 + 1150, 510, 420, 300);
    cmdSetBackColor =
        placed(named(new QPushButton(QStringLiteral("背景颜色"), t), "cmdSetBackColor"), c2 + 1700, 480, 1100, 360);
    labFontBackColor = placed(named(new QLabel(t), "labFontBackColor"), c2 + 2850, 510, 420, 300);
    // Without the automatic fill a swatch would not paint its background colour; the frame keeps
    // it visible when that colour matches the panel.
    for (QLabel* swatch : {labFontColor, labFontBackColor}) {
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
    }
    cheBackStyle = placed(named(new QCheckBox(QStringLiteral("无背景色"), t), "cheBackStyle"), c2 + 3400, 510, 1200, 300);
    cheBackStyle->setChecked(true);
    cheUnderline = placed(named(new QCheckBox(QStringLiteral("下划线"), t), "cheUnderline"), c2 + 4700, 510, 1000, 300);
    cheStrikethru = placed(named(new QCheckBox(QStringLiteral("删除线"), t), "cheStrikethru"), c2 + 5750, 510, 1000, 300);
    TwipsCaption(t, QStringLiteral("移动"), c2 + 6900, 540, 500, 270);
    cobTX2 = designerList(t, "cobTX2", {QStringLiteral("无"), QStringLiteral("从右向左"), QStringLiteral("从左向右"),
                                        QStringLiteral("从下向上"), QStringLiteral("从上向下")});
    Form::placeTwips(cobTX2, c2 + 7400, 480, 1200, 330);
    labSpeed = placed(named(new QLabel(QStringLiteral("速度"), t), "labSpeed"), c2 + 8700, 540, 500, 270);
    // The style keeps the index, not the number shown: the entry "12" is stored as 10.
    cobSpeed = designerList(t, "cobSpeed", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "15", "20", "25", "30"});
    Form::placeTwips(cobSpeed, c2 + 9200, 480, 800, 330);
    // Matches the first entry of cobTX2, no movement, for which a speed has no meaning.
    labSpeed->hide();
    cobSpeed->hide();

    TwipsCaption(t, QStringLiteral("水平"), c2, 990, 500, 270);
    cobTxtSP = designerList(t, "cobTxtSP", {QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    Form::placeTwips(cobTxtSP, c2 + 500, 945, 1100, 330);
    TwipsCaption(t, QStringLiteral("垂直"), c2 + 1700, 990, 500, 270);
    cobTxtCZ = designerList(t, "cobTxtCZ", {QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    Form::placeTwips(cobTxtCZ, c2 + 2200, 945, 1100, 330);
    TwipsCaption(t, QStringLiteral("边距： "), c2 + 3450, 990, 700, 270);
    // Top, bottom, left, right: the order in which MarginBoxes returns its values and
    // placeGuideLine numbers its lines. The three must stay in step.
    const char* const marginNames[4] = {"txtBJS", "txtBJX", "txtBJZ", "txtBJY"};
    const char* const marginCaptions[4] = {"上", "下", "左", "右"};
    QLineEdit* boxes[4];
    for (int i = 0; i < 4; ++i) {
        // Each caption and box pair takes 850 twips: the third starts at 4200 + 4150 + 1700 =
        // 10050, and its box ends at 10840, 60 before the next caption.
        const int left = c2 + 4150 + i * 850;
        TwipsCaption(t, QString::fromUtf8(marginCaptions[i]), left, 990, 270, 270);
        boxes[i] = placed(named(new QLineEdit(QStringLiteral("0"), t), marginNames[i]), left + 270, 945, 520, 330);
    }
    txtBJS = boxes[0];
    txtBJX = boxes[1];
    txtBJZ = boxes[2];
    txtBJY = boxes[3];
    chkShowViewLine =
        placed(named(new QCheckBox(QStringLiteral("显示参考线"), t), "chkShowViewLine"), c2 + 7700, 990, 1500, 300);
    labTxtLink = placed(named(new QLabel(QStringLiteral("链接"), t), "labTxtLink"), c2, 1440, 500, 270);
    txtTxtLink = placed(named(new QLineEdit(t), "txtTxtLink"), c2 + 500, 1395, 5000, 330);
    labTxtLink->hide();
    txtTxtLink->hide();

    // Starts at the same height as picText, so the two are alternatives; AreaKindOf turns the text
    // off whenever it turns this notice on.
    picSetTextInfo = designerPanel(p, "picSetTextInfo", 0, 1920, paneW, 900);
    auto* music = named(
        new QLabel(QStringLiteral("注：当前区域的文字信息已被背景音乐的歌词及音乐播放器所取代，若想恢复此处的文字信息"
                                  "则请您先在背景音乐设置功能中     设置“不显示歌词”及“隐藏播放器”。"),
                   picSetTextInfo),
        "labTextInfo");
    music->setWordWrap(true);
    Form::placeTwips(music, 120, 75, 12000, 700);
    picSetTextInfo->hide();

    // Commands at the foot of the panel.
    const int foot = 4200;
    // The ampersand makes the letter after it the shortcut, here Alt+U, and is not shown on the
    // button.
    cmdOK = placed(named(new QPushButton(QStringLiteral("&U.应用到网站中"), p), "cmdOK"), 120, foot, 1900, 420);
    cmdReSet = placed(named(new QPushButton(QStringLiteral("&R.重新设置"), p), "cmdReSet"), 2140, foot, 1600, 420);
    cmdQuit = placed(named(new QPushButton(QStringLiteral("&B.返 回"), p), "cmdQuit"), 3860, foot, 1400, 420);
    // Applying and resetting stay blocked until other code enables these buttons.
    cmdOK->setEnabled(false);
    cmdReSet->setEnabled(false);
    labANQ = placed(named(new ClickLabel(QStringLiteral("常见问题解答..."), p), "labANQ"), 5500, foot + 75, 1800, 300);
    labANQ->setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = labANQ->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    labANQ->setPalette(linkPalette);

    // Hidden state.
    labBJFlag = HiddenLabel(form, "labBJFlag", QStringLiteral("0"));
    labQJFlag = HiddenLabel(form, "labQJFlag", QStringLiteral("0"));
    labURLFlag = HiddenLabel(form, "labURLFlag");
    labSCURL = HiddenLabel(form, "labSCURL");
    labXZFlag = HiddenLabel(form, "labXZFlag");
    labXZPic = HiddenLabel(form, "labXZPic");
    imgSize = new ImageControl(form, "imgSize");
    imgSize->setStretch(false);
    imgSize->hide();

    // The tip over the canvas and the tutorial over the top strip.
    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    picOpeMsg = new TipPanel(picFrame, GetUserSetting, SetUserSetting, look);
    picOpeMsg->setObjectName(QStringLiteral("picOpeMsg"));
    Form::placeTwips(picOpeMsg, 1110, 75, 4650, 1500);
    // Changes a copy of the label's own font, so the family stays and just the size differs.
    QFont tipFont = picOpeMsg->labOpeMsg()->font();
    tipFont.setPointSize(11);
    picOpeMsg->labOpeMsg()->setFont(tipFont);
    picOpeMsg->labOpeMsg()->setWordWrap(true);
    picOpeMsg->labMsgSN()->setText(QStringLiteral("0"));
    picOpeMsg->hide();
    // The leading colons are needed because the member of the same name hides the class inside
    // this method. The host lookup is dereferenced at once, so the form must already carry a name
    // for which a host exists.
    teachpicTeach = new ::teachpicTeach(form, *TeachHostForForm(form->formName()));
}

// Takes the area's size in pixels. Everything is worked out again from the design size, so a later
// call with another area does not build on the earlier layout.
void AreaDesignerControls::placePreview(Form* form, int areaWidth, int areaHeight, bool maximized)
{
    // The pane is the design size, or what the screen leaves of it.
    int paneW = kClientWidth - kBarSize;
    int paneH = kClientHeight - kBarSize;
    // A maximized window keeps the design size for its pane; the screen is measured for a normal
    // window only.
    if (!maximized) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // The screen reports pixels, hence the factor 15. On 768 usable pixels the height
            // limit is 11520 - 450 = 11070 twips, less the scroll bar.
            paneW = qMin(paneW, avail.width() * 15 - kBarSize);
            paneH = qMin(paneH, avail.height() * 15 - kBarSize - 450);
            // The window is resized only when the screen forced a smaller pane; otherwise it keeps
            // the size it has.
            if (paneW < kClientWidth - kBarSize || paneH < kClientHeight - kBarSize)
                form->setClientSizeTwips(paneW + kBarSize, paneH + kBarSize);
        }
    }
    Form::placeTwips(picSet, 0, 0, paneW, paneH);
    Form::placeTwips(vscPic, paneW, 0, kBarSize, paneH);
    Form::placeTwips(hscPic, 0, paneH, paneW, kBarSize);
    // Puts the canvas back to the pane's size before it is measured below. Without this, a canvas
    // widened for a large area would stay wide for a smaller one.
    Form::placeTwips(picFrame, 0, 0, paneW, paneH);

    PreviewPane pane;
    // The sizes are read back from the widgets, so the layout works with what they really occupy.
    pane.paneWidth = Form::widthTwips(hscPic);
    pane.paneHeight = Form::heightTwips(vscPic);
    pane.infoHeight = Form::heightTwips(picPicInfo);
    pane.canvasWidth = Form::widthTwips(picFrame);
    pane.canvasHeight = Form::heightTwips(picFrame);
    pane.areaTop = kDesignAreaTop;
    const PreviewLayout l = LayoutPreview(areaWidth, areaHeight, pane);
    Form::resizeTwips(picFrame, l.canvasWidth, l.canvasHeight);
    hscPic->setEnabled(l.hScroll);
    // A direction that needs no scrolling gets maximum 0, which clears the range an earlier area
    // may have left.
    hscPic->setMaximum(l.hScroll ? l.hMax : 0);
    vscPic->setEnabled(l.vScroll);
    vscPic->setMaximum(l.vScroll ? l.vMax : 0);
    Form::placeTwips(picView, l.area.left, l.area.top, l.area.width, l.area.height);
    Form::placeTwips(webView, l.view.left, l.view.top, l.view.width, l.view.height);
    Form::placeTwips(picViewLineS, l.lineTop.left, l.lineTop.top, l.lineTop.width, l.lineTop.height);
    Form::placeTwips(picViewLineX, l.lineBottom.left, l.lineBottom.top, l.lineBottom.width, l.lineBottom.height);
    Form::placeTwips(picViewLineZ, l.lineLeft.left, l.lineLeft.top, l.lineLeft.width, l.lineLeft.height);
    Form::placeTwips(picViewLineY, l.lineRight.left, l.lineRight.top, l.lineRight.width, l.lineRight.height);
    // Lines first, tip last: each raise() puts a widget on top of its siblings, so the tip ends
    // above the lines and the lines above the area.
    for (QFrame* line : {picViewLineS, picViewLineX, picViewLineZ, picViewLineY})
        line->raise();
    picOpeMsg->raise();
}

// Applies the choice made by AreaKindOf. Both sides of each panel and notice pair are set every
// time, so nothing from the previous area remains visible.
void AreaDesignerControls::showPanelsOf(const AreaKind& k)
{
    picSetBJ->setVisible(k.background);
    picSetBJInfo->setVisible(k.backgroundNotice >= 0);
    // A notice value of 1 shows button 1 and hides 0 and 2; -1 equals no index and hides all
    // three.
    for (int i = 0; i < 3; ++i)
        cmdUploadAreaPic[i]->setVisible(i == k.backgroundNotice);
    picSetQJ->setVisible(k.foreground);
    picSet12QJ->setVisible(k.foregroundNotice);
    // Button 3 lies in the foreground's notice and follows that flag, not the background's number.
    cmdUploadAreaPic[3]->setVisible(k.foregroundNotice);
    picText->setVisible(k.text);
    picSetTextInfo->setVisible(k.musicNotice);
}

// Moves one margin line inward from its edge: 0 top, 1 bottom, 2 left, and 3 or any other value
// right. The line keeps its other coordinate. With the area at top 4800 and 2250 high, a bottom
// margin of 10 pixels puts the line at 4800 + 2250 - 150 = 6900.
void AreaDesignerControls::placeGuideLine(int which, int pixels)
{
    const int offset = pixels * 15;
    const int left = Form::leftTwips(picView), top = Form::topTwips(picView);
    switch (which) {
    case 0: Form::moveTwips(picViewLineS, Form::leftTwips(picViewLineS), top + offset); break;
    case 1: Form::moveTwips(picViewLineX, Form::leftTwips(picViewLineX), top + Form::heightTwips(picView) - offset); break;
    case 2: Form::moveTwips(picViewLineZ, left + offset, Form::topTwips(picViewLineZ)); break;
    default: Form::moveTwips(picViewLineY, left + Form::widthTwips(picView) - offset, Form::topTwips(picViewLineY)); break;
    }
}

// Changes visibility and stacking but no position, so lines hidden and shown again return to the
// margins last set.
void AreaDesignerControls::showGuideLines(bool on)
{
    for (QFrame* line : {picViewLineS, picViewLineX, picViewLineZ, picViewLineY}) {
        line->setVisible(on);
        line->raise();
    }
}

// Whichever comes first, the preview's first completed load or the delay, creates the advert's
// view; the other then finds the work done. webAD has no view from here until that moment, so code
// using it must allow for this. The method needs webView and picAD from buildControls.
void AreaDesignerControls::startAdvert(Form* form, const QString& url, int delayMs)
{
    // The lambda is copied into the connection and into the timer. A shared flag lets both copies
    // see that one has run; a bool held by value would be separate in each, and two views would be
    // made.
    auto started = std::make_shared<bool>(false);
    const auto start = [this, url, started] {
        if (*started)
            return;
        *started = true;
        // Made here: a view costs the opening time even before it loads.
        webAD = WebView::create(picAD, QStringLiteral("webAD"));
        webAD->setSilent(true);
        webAD->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
        TipPanel::markClickable(webAD);
        // The view reaches 30 twips, two pixels, beyond picAD on every side, so the panel cuts off
        // its outer edge.
        Form::placeTwips(webAD, -30, -30, Form::widthTwips(picAD) + 60, Form::heightTwips(picAD) + 60);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        webAD->show();
        webAD->navigate(url);
    };
    // The connection ends after its first signal, so later reloads of the preview do not come
    // here. With the form as context, neither this nor the timer fires once the form is gone; this
    // object must live as long as the form, because the lambda uses it.
    QObject::connect(webView, &WebView::navigationComplete, form, start, Qt::SingleShotConnection);
    QTimer::singleShot(delayMs, form, start);
}
