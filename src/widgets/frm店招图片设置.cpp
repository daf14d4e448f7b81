/*
 * Builds and runs the window in which a member designs a shop sign: text, font, colours, margins
 * and background go into a small web page that is previewed on the spot and saved as a JPEG. The
 * constructor only creates and connects the controls; Form_Load then fills them from DialogParams
 * and SignTextFields, with SignFormReady false so that the change handlers stay quiet. After that,
 * an edit updates those shared lists where needed and ends in CreateViewHtml, which reads the
 * controls, rewrites the page in the member's folder and refreshes the view. Saving works from
 * that written page and not from the controls, so cmdOK stays disabled until a page has been
 * written. Positions are in twips, 15 to a pixel.
 */
#include "widgets/frm店招图片设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <cstdio>
#include <cstdlib>

#include "imaging/SaveJPG.h"
#include "platform/core/Numbers.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/PictureBound.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/system/Fonts.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebView.h"
#include "shell/ShellPages.h"
#include "store/InputChecks.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"
#include "widgets/SignDesign.h"

namespace {

// Where the preview box sits at design time, in twips of the canvas.
constexpr int kViewTop = 5640;
// The settings panel ends here, 120 twips above kViewTop, so the design-time preview starts clear
// of it. layoutCanvas reads the panel's height back when it centres the preview in the room below.
constexpr int kInfoHeight = 5520;

// The preview, the crop window and the save all get their paths through here, so the three agree
// on one temp folder per member folder.
QString memberTemp(const QString& name)
{
    return Paths::resolve(MemberFolder(), QStringLiteral("\\temp\\") + name);
}

// Hands the widget back with its own type, so that creating, naming, placing and storing a control
// can be one expression.
template <class W>
W* place(W* w, int left, int top, int width, int height)
{
    Form::placeTwips(w, left, top, width, height);
    return w;
}

// Qt selects the first entry when items are added to an empty box, so a list filled here starts at
// index 0. With NoInsert, a value typed into an editable box is used without being added to the
// entries.
QComboBox* list(QWidget* parent, const char* name, const QStringList& entries, bool editable = false)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(entries);
    return c;
}

}  // namespace

frm店招图片设置::frm店招图片设置() : Form(QStringLiteral("frm店招图片设置"))
{
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    buildControls();
}

// CreateViewHtml writes to this path, the preview navigates to it and cmdOK_Click passes it to the
// renderer. All three must use the same path, or the saved picture would differ from the one
// shown.
QString frm店招图片设置::signPagePath() { return memberTemp(Sign::kSignPage); }
QString frm店招图片设置::cropOutputPath() { return memberTemp(Sign::kCropOutput); }

// Runs once, from the constructor. The signals are connected at the very end, so the starting
// values set on the way, such as the ticked cheBackStyle or the "0" margins, do not reach handlers
// whose controls do not exist yet.
void frm店招图片设置::buildControls()
{
    setClientSizeTwips(kClientWidth, kClientHeight);

    // The viewport with its two scroll bars, and the canvas inside it.
    picSet = named(new QWidget(this), "picSet");
    placeTwips(picSet, 0, 0, kClientWidth - kBarSize, kClientHeight - kBarSize);
    vscPic = new ScrollBar(this, "vscPic", Qt::Vertical);
    placeTwips(vscPic, kClientWidth - kBarSize, 0, kBarSize, kClientHeight - kBarSize);
    hscPic = new ScrollBar(this, "hscPic", Qt::Horizontal);
    placeTwips(hscPic, 0, kClientHeight - kBarSize, kClientWidth - kBarSize, kBarSize);
    // Both bars start dead, with an empty range. layoutCanvas enables one only when the canvas
    // turns out larger than the viewport in that direction.
    for (ScrollBar* bar : {vscPic, hscPic}) {
        bar->setEnabled(false);
        bar->setRange(0, 0);
        bar->setPageStep(1000);
        bar->setSingleStep(100);
    }
    // The canvas is a child of the viewport, which clips it. Scrolling is done by moving picFrame
    // to negative positions inside picSet, so whatever is to scroll must be parented to picFrame.
    picFrame = named(new QWidget(picSet), "picFrame");
    placeTwips(picFrame, 0, 0, kClientWidth - kBarSize, kClientHeight - kBarSize);

    // The preview box: the page shows from its pixel (0, 0) at the box's corner.
    picView = named(new QWidget(picFrame), "picView");
    picView->setAutoFillBackground(true);
    placeTwips(picView, 75, kViewTop, Sign::kWidth * 15, Sign::kHeight * 15);
    webView = WebView::create(picView, QStringLiteral("webView"));
    webView->setSilent(true);
    webView->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    // Sign.html is a file in the member's folder whose background may be on
    // the service.
    webView->setLocalPageMayLoadRemote(true);

    // The lines are siblings of picView and not its children: they scroll with the canvas and can
    // be raised above the web view. Their positions are therefore canvas positions and have to
    // include the preview's own left and top.
    picViewLineS = GuideLine(picFrame, "picViewLineS");
    picViewLineX = GuideLine(picFrame, "picViewLineX");
    picViewLineZ = GuideLine(picFrame, "picViewLineZ");
    picViewLineY = GuideLine(picFrame, "picViewLineY");

    // The settings panel at the top of the canvas.
    picPicInfo = named(new QWidget(picFrame), "picPicInfo");
    placeTwips(picPicInfo, 0, 0, kClientWidth - kBarSize, kInfoHeight);
    QWidget* p = picPicInfo;

    auto* title = TwipsCaption(p, QStringLiteral("店招设计"), 120, 90, 1500, 330);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(12);
    title->setFont(tf);
    TwipsCaption(p, QStringLiteral("区域大小："), 1700, 120, 1100, 270);
    TwipsCaption(p, QStringLiteral("950×150(像素)"), 2800, 120, 1700, 270);

    // Text.
    TwipsCaption(p, QStringLiteral("文字："), 120, 540, 900, 270);
    auto* text = named(new XmlFitTextEdit(p), "txtTxt");
    text->setBound(TextBound{.limit = kMaxTextLength});
    txtTxt = text;
    txtTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTxt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    place(txtTxt, 120, 810, 4200, 2400);
    cmdViewTxt = place(named(new QPushButton(QStringLiteral("预览文字效果"), p), "cmdViewTxt"), 120, 3300, 1500, 360);
    cmdDelTxt = place(named(new QPushButton(QStringLiteral("删除文字"), p), "cmdDelTxt"), 1740, 3300, 1200, 360);

    // Font.
    const int c2 = 4560;
    TwipsCaption(p, QStringLiteral("字体"), c2, 570, 600, 270);
    cobFont = list(p, "cobFont", {});
    place(cobFont, c2 + 600, 510, 2400, 330);
    TwipsCaption(p, QStringLiteral("字号"), c2 + 3180, 570, 600, 270);
    cobFontSize = list(p, "cobFontSize",
                       {"8", "9", "10", "11", "12", "13", "14", "15", "16", "18", "20", "22", "24", "26", "28", "36",
                        "42", "48", "54", "60", "66", "72", "78"},
                       true);
    place(cobFontSize, c2 + 3780, 510, 1000, 330);
    TwipsCaption(p, QStringLiteral("字形"), c2, 1020, 600, 270);
    // The order of the entries matters here and in the effect and position lists below:
    // CreateViewHtml passes on the bare index and Form_Load selects by index. Moving an entry
    // would change what the page is given for it.
    cobFontType = list(p, "cobFontType", {"常规", "斜体", "粗体", "粗斜体"});
    place(cobFontType, c2 + 600, 960, 1400, 330);
    TwipsCaption(p, QStringLiteral("艺术字"), c2 + 2100, 1020, 900, 270);
    cobTX1 = list(p, "cobTX1", {"无", "艺术字1", "艺术字2"});
    place(cobTX1, c2 + 3000, 960, 1780, 330);
    cheUnderline = place(named(new QCheckBox(QStringLiteral("下划线"), p), "cheUnderline"), c2, 1440, 1200, 300);
    cheStrikethru = place(named(new QCheckBox(QStringLiteral("删除线"), p), "cheStrikethru"), c2 + 1300, 1440, 1200, 300);

    // Colours.
    cmdSetFontColor =
        place(named(new QPushButton(QStringLiteral("字体颜色"), p), "cmdSetFontColor"), c2, 1920, 1200, 360);
    labFontColor = place(named(new QLabel(p), "labFontColor"), c2 + 1260, 1950, 420, 300);
    cmdSetBackColor =
        place(named(new QPushButton(QStringLiteral("背景颜色"), p), "cmdSetBackColor"), c2 + 1860, 1920, 1200, 360);
    labFontBackColor = place(named(new QLabel(p), "labFontBackColor"), c2 + 3120, 1950, 420, 300);
    // Without the automatic fill the labels would not paint the window colour that paintSwatch
    // puts into their palette.
    for (QLabel* swatch : {labFontColor, labFontBackColor}) {
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
    }
    cheBackStyle = place(named(new QCheckBox(QStringLiteral("无背景色"), p), "cheBackStyle"), c2 + 3660, 1950, 1300, 300);
    cheBackStyle->setChecked(true);

    // Position and margins.
    const int c3 = 9960;
    TwipsCaption(p, QStringLiteral("水平"), c3, 570, 600, 270);
    cobTxtSP = list(p, "cobTxtSP", {"居中", "左对齐", "右对齐"});
    place(cobTxtSP, c3 + 600, 510, 1200, 330);
    TwipsCaption(p, QStringLiteral("垂直"), c3 + 2000, 570, 600, 270);
    cobTxtCZ = list(p, "cobTxtCZ", {"居中", "顶端", "底端"});
    place(cobTxtCZ, c3 + 2600, 510, 1200, 330);
    TwipsCaption(p, QStringLiteral("边距： "), c3, 1020, 900, 270);
    // Top, bottom, left, right: the index order that marginBox, placeGuideLine and the list from
    // SplitMargins share. All of them must change together.
    const char* const marginNames[4] = {"txtBJS", "txtBJX", "txtBJZ", "txtBJY"};
    const char* const marginCaptions[4] = {"上", "下", "左", "右"};
    QLineEdit* boxes[4];
    for (int i = 0; i < 4; ++i) {
        const int left = c3 + 900 + i * 900;
        TwipsCaption(p, QString::fromUtf8(marginCaptions[i]), left, 1020, 270, 270);
        boxes[i] = place(named(new QLineEdit(QStringLiteral("0"), p), marginNames[i]), left + 270, 960, 570, 330);
    }
    txtBJS = boxes[0];
    txtBJX = boxes[1];
    txtBJZ = boxes[2];
    txtBJY = boxes[3];
    chkShowViewLine =
        place(named(new QCheckBox(QStringLiteral("显示参考线"), p), "chkShowViewLine"), c3, 1440, 1800, 300);

    // Background.
    TwipsCaption(p, QStringLiteral("背景图片："), c2, 2520, 1200, 270);
    txtBJ = place(named(new QLineEdit(p), "txtBJ"), c2 + 1200, 2460, 4000, 330);
    txtBJ->setReadOnly(true);
    cmdSearchBJ = place(named(new QPushButton(QStringLiteral("&S.浏览..."), p), "cmdSearchBJ"), c2, 2940, 1200, 360);
    CmdBJSC = place(named(new QPushButton(QStringLiteral("从素材库中选择"), p), "CmdBJSC"), c2 + 1320, 2940, 1800, 360);
    cmdDelBJ = place(named(new QPushButton(QStringLiteral("删除背景"), p), "cmdDelBJ"), c2 + 3240, 2940, 1200, 360);

    // Save, return and help.
    cmdOK = place(named(new QPushButton(QStringLiteral("&S.保存店铺招牌图片"), p), "cmdOK"), c3, 1860, 2700, 450);
    // Enabled by CreateViewHtml after its first successful write; before that there may be no page
    // to render.
    cmdOK->setEnabled(false);
    cmdQuit = place(named(new QPushButton(QStringLiteral("&B.返 回"), p), "cmdQuit"), c3 + 2820, 1860, 1440, 450);
    cmdHowtoupload = place(named(new QPushButton(QStringLiteral("&H.如何上传店铺招牌图片到淘宝店铺中"), p),
                                 "cmdHowtoupload"),
                           c3, 2430, 4260, 450);
    labANQ = place(named(new ClickLabel(QStringLiteral("常见问题解答..."), p), "labANQ"), c3, 3030, 1800, 300);
    labANQ->setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = labANQ->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    labANQ->setPalette(linkPalette);

    // The advert strip.
    picAD = place(named(new QWidget(p), "picAD"), 120, 3780, 14160, 1560);
    webAD = WebView::create(picAD, QStringLiteral("webAD"));
    webAD->setSilent(true);
    // The view reaches 30 twips, two pixels, beyond the strip on every side. picAD clips that rim,
    // so the view's own edge is not seen.
    placeTwips(webAD, -30, -30, 14160 + 60, 1560 + 60);

    // Hidden state.
    labSCURL = named(new QLabel(this), "labSCURL");
    labSCURL->hide();
    // State of the background: "0" at the start, "1" after a picture was chosen from disk, "2"
    // after the background was deleted.
    labBJFlag = named(new QLabel(QStringLiteral("0"), this), "labBJFlag");
    labBJFlag->hide();
    // Never shown; it serves to measure a picture. With stretching off it takes the size of the
    // picture put into it, which cmdSearchBJ_Click reads back as Width and Height.
    imgSize = new ImageControl(this, "imgSize");
    imgSize->setStretch(false);
    imgSize->hide();

    // The tip.
    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    picOpeMsg = new TipPanel(picFrame, GetUserSetting, SetUserSetting, look);
    picOpeMsg->setObjectName(QStringLiteral("picOpeMsg"));
    placeTwips(picOpeMsg, 1185, 1860, 4650, 1500);
    QFont tipFont = picOpeMsg->labOpeMsg()->font();
    tipFont.setPointSize(11);
    picOpeMsg->labOpeMsg()->setFont(tipFont);
    picOpeMsg->labOpeMsg()->setWordWrap(true);
    picOpeMsg->hide();

    // The help panel.
    picHowToUpload = named(new QFrame(this), "picHowToUpload");
    picHowToUpload->setFrameShape(QFrame::Box);
    picHowToUpload->setAutoFillBackground(true);
    QPalette helpPalette = picHowToUpload->palette();
    helpPalette.setColor(QPalette::Window, QColor(255, 255, 225));
    picHowToUpload->setPalette(helpPalette);
    placeTwips(picHowToUpload, 1320, 1200, 11400, 5400);
    QFont helpFont(QStringLiteral("宋体"));
    helpFont.setPointSize(font().pointSize() > 0 ? font().pointSize() : 9);
    picHowToUpload->setFont(helpFont);
    const char* const helpLines[8] = {
        "第一步：点击“                    ”按钮，把店招图片保存在您的计算机中。",
        "第二步：登录淘宝网，进入到“我的淘宝”—“我是卖家”—“店网管理”",
        "—“网店装修”（在淘宝旺旺点击“店铺装修”也能进入）。",
        "第三步：在店铺装修界面上把鼠标移到顶端的店铺招牌处，此时会在店铺招牌的右",
        "上角出现“编辑”按钮，用鼠标点击这个“编辑”按钮。",
        "第四步：在“更换背景图”处点击“浏览”，选择在第一步中保存的店招图片。",
        "第五步：点击“保存”按钮，然后再点击网页右上角的“发布”按钮即可完成。",
        "若淘宝的操作流程发生变动则以淘宝的操作流程为准。",
    };
    auto* helpTitle = TwipsCaption(picHowToUpload, QStringLiteral("如何上传店铺招牌图片"), 360, 240, 6000, 330);
    helpTitle->setFont(tf);
    for (int i = 0; i < 8; ++i) {
        auto* line = TwipsCaption(picHowToUpload, QString::fromUtf8(helpLines[i]), 360, 840 + i * 480, 10600, 330);
        line->setObjectName(QStringLiteral("labHelp(%1)").arg(i));
    }
    // The copy of the save face sits between the quotation marks of line one,
    // over its 20 blanks. The line is set in a face whose blanks are half a
    // character wide, as the program's pages have them, which leaves the
    // copy the room of ten characters; a face still too wide is set smaller.
    {
        QLabel* first = picHowToUpload->findChild<QLabel*>(QStringLiteral("labHelp(0)"));
        QFont lineFont = first->font();
        lineFont.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("宋体")});
        first->setFont(lineFont);
        const QFontMetrics fm(lineFont);
        // The label was sized before its face was changed. It is widened to the text as measured
        // in the new face, or the end of the line could be cut off.
        first->resize(qMax(first->width(), fm.horizontalAdvance(first->text()) + 4), first->height());
        const int before = fm.horizontalAdvance(QStringLiteral("第一步：点击“"));
        // The width of the gap is the difference between two measured strings, with and without
        // the 20 blanks, so it fits whatever face the system really supplied.
        const int blank = fm.horizontalAdvance(QStringLiteral("第一步：点击“") + QString(20, u' ')) - before;
        cmdSaveFace = named(new QPushButton(QStringLiteral("&S.保存店铺招牌图片"), picHowToUpload), "cmdSaveFace");
        // Only a likeness of the save button: no handler is connected to it, and without focus it
        // stays out of the tab order.
        cmdSaveFace->setFocusPolicy(Qt::NoFocus);
        QFont faceFont = lineFont;
        // Goes down a point at a time until the caption and 6 pixels of margin fit the gap. It
        // stops at 6 points even if the caption is still too wide, so the loop ends for any face.
        while (faceFont.pointSize() > 6 && QFontMetrics(faceFont).horizontalAdvance(cmdSaveFace->text()) + 6 > blank)
            faceFont.setPointSize(faceFont.pointSize() - 1);
        cmdSaveFace->setFont(faceFont);
        cmdSaveFace->setGeometry(first->x() + before, first->y() - 4, blank, first->height() + 8);
        cmdSaveFace->raise();
    }
    cmdCloseHelp = named(new QPushButton(QStringLiteral("&C.关 闭"), picHowToUpload), "cmdCloseHelp");
    placeTwips(cmdCloseHelp, 9600, 4800, 1440, 420);
    picCloseHelp = named(new ClickLabel(picHowToUpload), "picCloseHelp");
    picCloseHelp->setPixmap(TipPanel::CrossPicture());
    picCloseHelp->setToolTip(QStringLiteral("关闭当前的页面"));
    picCloseHelp->setCursor(Qt::PointingHandCursor);
    placeTwips(picCloseHelp, 11400 - 360, 90, 270, 270);
    picHowToUpload->hide();

    // Handlers. The signals fire for changes made by code as well, as the
    // controls' own events do; SignFormReady keeps loading from rebuilding.
    connect(txtTxt, &QPlainTextEdit::textChanged, this, [this] { txtTxt_Change(); });
    connect(txtBJ, &QLineEdit::textChanged, this, [this] { txtBJ_Change(); });
    connect(txtBJS, &QLineEdit::textChanged, this, [this] { txtBJS_Change(); });
    connect(txtBJX, &QLineEdit::textChanged, this, [this] { txtBJX_Change(); });
    connect(txtBJZ, &QLineEdit::textChanged, this, [this] { txtBJZ_Change(); });
    connect(txtBJY, &QLineEdit::textChanged, this, [this] { txtBJY_Change(); });
    // A pasted margin is taken whole or refused once; the check above would
    // put "0" in place of the margin the member had.
    for (int i = 0; i < 4; ++i)
        HoldNumberPastes(marginBox(i), [](const QString& whole) {
            // An empty answer lets the paste through; any other text refuses it and is the message
            // for the member.
            return Sign::MarginPixels(whole) ? QString() : Sign::kMarginMessage;
        });
    // Each key is judged above; the page takes the margins as shown.
    for (int i = 0; i < 4; ++i)
        HoldJudgedNumber(marginBox(i), {0, double(kLargestMargin), 0, Sign::kMarginMessage},
                         [](const QString& t) { return Sign::MarginPixels(t).has_value(); });
    // Change and Scroll share one handler, so the canvas follows the thumb while it is dragged and
    // not only when it is let go.
    connect(vscPic, &ScrollBar::Change, this, [this] { vscPic_Change(); });
    connect(vscPic, &ScrollBar::Scroll, this, [this] { vscPic_Change(); });
    connect(hscPic, &ScrollBar::Change, this, [this] { hscPic_Change(); });
    connect(hscPic, &ScrollBar::Scroll, this, [this] { hscPic_Change(); });
    // These lists need no handler of their own, because CreateViewHtml reads their current entries
    // at each build. The background tick box below does, since it also has to change
    // SignTextFields.
    for (QComboBox* c : {cobFont, cobFontType, cobTX1, cobTxtSP, cobTxtCZ})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { styleChanged(); });
    // The size box holds only sizes the lettering can use, and the preview
    // follows each one typed: the page saved is always the one the box shows.
    connect(HoldNumberBox(cobFontSize, LetteringSizeRule()), &HeldNumber::changed, this,
            [this](const QString& text) { cobFontSize_Click(text); });
    for (QCheckBox* c : {cheUnderline, cheStrikethru})
        connect(c, &QCheckBox::toggled, this, [this] { styleChanged(); });
    connect(cheBackStyle, &QCheckBox::toggled, this, [this] { cheBackStyle_Click(); });
    connect(chkShowViewLine, &QCheckBox::toggled, this, [this] { chkShowViewLine_Click(); });
    connect(cmdSetFontColor, &QPushButton::clicked, this, [this] { cmdSetFontColor_Click(); });
    connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { cmdSetBackColor_Click(); });
    connect(cmdViewTxt, &QPushButton::clicked, this, [this] { cmdViewTxt_Click(); });
    connect(cmdDelTxt, &QPushButton::clicked, this, [this] { cmdDelTxt_Click(); });
    connect(picOpeMsg->cmdClosOpeMsg(), &QPushButton::clicked, this, [this] { cmdClosOpeMsg_Click(); });
    // The tip may come without a closing picture, in which case there is nothing to connect.
    if (picOpeMsg->imgCloseOpe())
        connect(picOpeMsg->imgCloseOpe(), &ClickLabel::clicked, this, [this] { cmdClosOpeMsg_Click(); });
    connect(cmdHowtoupload, &QPushButton::clicked, this, [this] { cmdHowtoupload_Click(); });
    connect(cmdCloseHelp, &QPushButton::clicked, this, [this] { cmdCloseHelp_Click(); });
    connect(picCloseHelp, &ClickLabel::clicked, this, [this] { cmdCloseHelp_Click(); });
    connect(labANQ, &ClickLabel::clicked, this, [this] { labANQ_Click(); });
    connect(CmdBJSC, &QPushButton::clicked, this, [this] { CmdBJSC_Click(); });
    connect(cmdSearchBJ, &QPushButton::clicked, this, [this] { cmdSearchBJ_Click(); });
    connect(cmdDelBJ, &QPushButton::clicked, this, [this] { cmdDelBJ_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

// Fits the viewport to the screen, then the canvas to the preview, then the preview and lines to
// the canvas. The order counts, since each step reads the sizes the one before has set. It must
// run before any margin is applied, because placeGuideLine works from the final place of picView.
void frm店招图片设置::layoutCanvas()
{
    // The viewport is the design size, or what the screen leaves of it.
    int viewW = kClientWidth - kBarSize;
    int viewH = kClientHeight - kBarSize;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // The screen is measured in pixels and the form in twips, hence the factor 15. An
        // available height of 768 pixels gives 11520 twips, from which the scroll bar and another
        // 450 twips, 30 pixels, are taken off.
        viewW = qMin(viewW, avail.width() * 15 - kBarSize);
        viewH = qMin(viewH, avail.height() * 15 - kBarSize - 450);
        if (viewW < kClientWidth - kBarSize || viewH < kClientHeight - kBarSize)
            setClientSizeTwips(viewW + kBarSize, viewH + kBarSize);
    }
    placeTwips(picSet, 0, 0, viewW, viewH);
    placeTwips(vscPic, viewW, 0, kBarSize, viewH);
    placeTwips(hscPic, 0, viewH, viewW, kBarSize);
    placeTwips(picFrame, 0, 0, viewW, viewH);

    const int pw = Sign::kWidth * 15, ph = Sign::kHeight * 15;
    resizeTwips(picView, pw, ph);
    int frameW = widthTwips(picFrame);
    int frameH = heightTwips(picFrame);
    // The bar's range is exactly the part that does not fit. A preview 14250 twips wide in a
    // viewport of 12000 gives a maximum of 2250, and at that value the right edge of the canvas
    // meets the right edge of the viewport.
    if (pw > widthTwips(hscPic)) {
        frameW = pw;
        hscPic->setEnabled(true);
        hscPic->setMaximum(pw - widthTwips(hscPic));
    }
    // 400 twips are kept free below the preview. With a height of 150 pixels, the one the panel
    // states, that is 5640 + 2250 + 400 = 8290 twips; a lower viewport gets the vertical bar.
    if (topTwips(picView) + ph + 400 > heightTwips(vscPic)) {
        frameH = topTwips(picView) + ph + 400;
        vscPic->setEnabled(true);
        vscPic->setMaximum(frameH - heightTwips(vscPic));
    } else {
        // There is room to spare, so the preview is centred between the panel and the bottom. In a
        // viewport 10000 high, a preview of 2250 goes to (10000 - 5520 - 2250) / 2 + 5520 = 6635.
        const int top = (heightTwips(vscPic) - heightTwips(picPicInfo) - ph) / 2 + heightTwips(picPicInfo);
        moveTwips(picView, leftTwips(picView), top);
    }
    resizeTwips(picFrame, frameW, frameH);
    moveTwips(picView, (frameW - pw) / 2, topTwips(picView));
    // The view is larger than picView, which clips it: it starts 30 twips outside the corner and
    // ends 970 beyond the right and bottom edges. What it draws along its own border stays out of
    // sight.
    placeTwips(webView, -30, -30, pw + 1000, ph + 1000);

    const int left = leftTwips(picView), top = topTwips(picView);
    // One pixel thick, along the edges of the preview. These are starting places; placeGuideLine
    // moves each line inwards by its margin.
    placeTwips(picViewLineS, left, top, pw, 15);
    placeTwips(picViewLineX, left, top + ph - 15, pw, 15);
    placeTwips(picViewLineZ, left, top, 15, ph);
    placeTwips(picViewLineY, left + pw - 15, top, 15, ph);
    for (QFrame* line : {picViewLineS, picViewLineX, picViewLineZ, picViewLineY})
        line->raise();
    // Raised after the lines, so that the tip lies above them when the window opens.
    picOpeMsg->raise();
}

// Loads in an order the handlers depend on: layout, fonts, shared lists, controls, colours, and at
// last one build of the page. The handlers do run during loading, but those that would build the
// page are held back until the last line sets SignFormReady.
void frm店招图片设置::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    SignFormReady = false;
    layoutCanvas();

    // Each later step is skipped on its own when it fails.
    const QStringList entries = Sign::FontEntries(ScreenFonts());
    {
        // Filling the empty box would select its first entry. The index is put back to -1, so that
        // when there is no default font the box shows no choice instead of an accidental one, and
        // the blocker keeps both steps from the handler.
        const QSignalBlocker block(cobFont);
        cobFont->addItems(entries);
        cobFont->setCurrentIndex(-1);
    }
    const QString chosenFont = Sign::DefaultFont(entries);
    if (!chosenFont.isEmpty())
        cobFont->setCurrentIndex(entries.indexOf(chosenFont));

    // Slots used by this window: 1 and 2 are the width and height in pixels, 3 the background, 9
    // the text and 10 its attributes. The other windows opened from here read and write shared
    // lists of this kind too, so the positions are fixed.
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("0");
    DialogParams[1] = QString::number(Sign::kWidth);
    DialogParams[2] = QString::number(Sign::kHeight);
    // The background last remembered in setting 12 comes first; without one, the stock picture on
    // the static host is used.
    const QString lastMaterial = GetUserSetting(12);
    DialogParams[3] = !lastMaterial.isEmpty() ? lastMaterial
                                              : QStringLiteral("http://") + ServiceHost(FixedHost::Static) +
                                                    Sign::kDefaultBackgroundPath;
    DialogParams[9] = Sign::kInitialText;
    DialogParams[10] = Sign::InitialAttributes(cobFont->currentText());

    QString text = DialogParams[9];
    // Line breaks must be turned before the brackets are decoded. "a&lt;br&gt;b<br>c" becomes
    // "a<br>b", a line break and "c"; the other way round, the "<br>" that belongs to the text
    // would turn into a break as well.
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    txtTxt->setPlainText(text);

    SignTextFields = Sign::SplitAttributes(DialogParams[10], cobFont->currentText());
    const QStringList& f = SignTextFields;
    // The first character gives the horizontal place and the last the vertical one. A single
    // character is used for both, and a character PositionIndex does not know leaves its list as
    // it was.
    const QString position = f[Sign::Position];
    if (!position.isEmpty()) {
        if (const auto i = Sign::PositionIndex(position.front()))
            cobTxtSP->setCurrentIndex(*i);
        if (const auto i = Sign::PositionIndex(position.back()))
            cobTxtCZ->setCurrentIndex(*i);
    }
    const QStringList margins = Sign::SplitMargins(f[Sign::Margins]);
    // setText signals only a real change. A box that already holds "0" and is given "0" stays
    // silent, so the handlers alone would not place every guide line.
    txtBJS->setText(margins[0]);
    txtBJX->setText(margins[1]);
    txtBJZ->setText(margins[2]);
    txtBJY->setText(margins[3]);
    // Whatever the boxes held, the guide lines follow the loaded margins.
    for (int i = 0; i < 4; ++i)
        marginChanged(i);
    // A stored size the lettering cannot use is shown as the default it is
    // drawn with, and the member told so once.
    const Sign::OpenedFontSize size = Sign::OpenFontSize(f[Sign::FontSize]);
    cobFontSize->setCurrentText(size.size);
    if (!size.replaced.isEmpty())
        MsgBox::info(size.replaced);
    // A font that is not installed is not found, and the box keeps the default chosen above.
    if (const int i = cobFont->findText(f[Sign::FontName], Qt::MatchExactly); i >= 0)
        cobFont->setCurrentIndex(i);
    cobFontType->setCurrentIndex(Sign::FontStyleIndex(f[Sign::FontStyle]));
    cheUnderline->setChecked(f[Sign::Underline] == QLatin1String("1"));
    cheStrikethru->setChecked(f[Sign::Strikethru] == QLatin1String("1"));
    if (const auto i = Sign::EffectIndex(f[Sign::Effect]))
        cobTX1->setCurrentIndex(*i);

    // Takes the attribute fields and answers with the two swatch colours and the state of the tick
    // box, so the controls show the colours as the rule leaves them.
    const Sign::Colours colours = Sign::ApplyColourRule(SignTextFields);
    fontColor = HtmlToColor(QString(colours.textSwatch));
    paintSwatch(labFontColor, fontColor);
    // Without a background swatch, fontBackColor keeps the value it has and the swatch is painted
    // with that.
    if (colours.backSwatch) {
        fontBackColor = HtmlToColor(QString(*colours.backSwatch));
        paintSwatch(labFontBackColor, fontBackColor);
    } else {
        paintSwatch(labFontBackColor, fontBackColor);
    }
    // A change of state runs cheBackStyle_Click, which writes fontBackColor into SignTextFields.
    // The colour therefore has to be set before the box is.
    cheBackStyle->setChecked(colours.noBackColour);

    if (!TrimBlanks(txtTxt->toPlainText()).isEmpty())
        picOpeMsg->showTip(kTipSetting, kTipText);

    // Written before the view is sent there, so that it opens the page of this form and not one
    // left by an earlier opening.
    CreateViewHtml();
    webView->navigate(signPagePath());

    webAD->navigate(Sign::AdvertUrl(ServiceHost(FixedHost::Pages), QDate::currentDate(), PageKeys()));

    // From here on, each edit rebuilds the page.
    SignFormReady = true;
}

// The material window is opened by CmdBJSC_Click and unloaded here, so it does not outlast the
// window it serves.
void frm店招图片设置::Form_Unload() { Forms::unload(QStringLiteral("frm素材")); }

// Colours are held with red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue. QColor takes
// the parts as red, green, blue, hence the shifts; handing it the number whole would swap red and
// blue.
void frm店招图片设置::paintSwatch(QLabel* swatch, int colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    swatch->setPalette(p);
}

// The one place where the page is made. It gathers the controls and the shared lists into a text
// layer, wraps that in the page, replaces the file and refreshes the view. It may be called at any
// time once the controls exist, since it fills up or replaces list entries that are absent.
void frm店招图片设置::CreateViewHtml()
{
    // Text to whole number, halves going to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    const auto whole = [](const QString& t) { return int(Numbers::roundHalfEven(Numbers::val(t))); };
    // More than two entries means that slots 1 and 2 both exist; otherwise the standard sign size
    // is used.
    const int w = DialogParams.size() > 2 ? whole(DialogParams[1]) : Sign::kWidth;
    const int h = DialogParams.size() > 2 ? whole(DialogParams[2]) : Sign::kHeight;
    const QString background = DialogParams.size() > 3 ? DialogParams[3] : QString();
    // The colour fields are read and written by index below, and an index beyond the end of a
    // QStringList is an error.
    while (SignTextFields.size() < 15)
        SignTextFields << QString();

    Sign::TextLayer layer;
    layer.width = w;
    layer.height = h;
    // Qt separates the lines with a bare line feed; the layer is given a carriage return and line
    // feed for each.
    layer.text = txtTxt->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    layer.horizontal = cobTxtSP->currentIndex();
    layer.vertical = cobTxtCZ->currentIndex();
    layer.top = CommittedNumber(txtBJS);
    layer.bottom = CommittedNumber(txtBJX);
    layer.left = CommittedNumber(txtBJZ);
    layer.right = CommittedNumber(txtBJY);
    layer.strikethru = cheStrikethru->isChecked();
    layer.underline = cheUnderline->isChecked();
    layer.fontStyle = cobFontType->currentIndex();
    layer.font = cobFont->currentText();
    layer.size = CommittedNumber(cobFontSize);
    // Remembered so that cobFontSize_Click can tell a new size from the one already on the page.
    builtSize = layer.size;
    layer.effect = cobTX1->currentIndex();
    layer.textColour = SignTextFields[Sign::TextColour];
    layer.backColour = SignTextFields[Sign::BackColour];
    const std::optional<QString> textLayer = Sign::TextLayerHtml(layer);
    // The layer's colours go back into the shared fields only when a text layer was made. With no
    // layer the page is built without text, and the stored colours stay for when there is text
    // again.
    if (textLayer) {
        SignTextFields[Sign::TextColour] = layer.textColour;
        SignTextFields[Sign::BackColour] = layer.backColour;
    }

    const QString page = Sign::ViewHtml(ServiceDomainName(), w, h, background, textLayer.value_or(QString()));
    // Replaced whole in one step: the view never reads half a page. The page
    // is scratch, made again from the form on every change and at every
    // opening, so it is not forced to disk: that would cost each keystroke
    // a disk flush.
    const QString target = signPagePath();
    // Beside the target, in the same folder, so that the rename stays within one file system and
    // does not become a copy.
    const QString scratch = target + QStringLiteral(".new");
    QFile file(scratch);
    const QByteArray bytes = CodePage::encode(page);
    bool written = false;
    // The length is that of the encoded bytes, not of the text. The flush belongs to the test
    // because a full disk may show only when the buffer is written out.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        // The file is closed before it is renamed, and rename answers 0 on success.
        written = std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) == 0;
        if (!written)
            QFile::remove(scratch);
    } else {
        // The unfinished file is removed and the page from the last good build stays where it is.
        file.close();
        QFile::remove(scratch);
    }
    // Counts every build, also one whose page could not be written.
    ++buildCount;
    // Sent whether or not the write succeeded; after a failure the view loads the earlier page
    // again.
    webView->execCommand(QStringLiteral("Refresh"));
    // The save renders this page: it can be saved from the first preview on,
    // the one built while the window loads included.
    if (written)
        cmdOK->setEnabled(true);
}

void frm店招图片设置::txtTxt_Change()
{
    if (SignFormReady)
        CreateViewHtml();
}

// The path may be longer than the read-only box can show, so the tooltip carries it in full.
void frm店招图片设置::txtBJ_Change() { txtBJ->setToolTip(txtBJ->text()); }

// Translates the shared index: 0 top, 1 bottom, 2 left, 3 right. Any other number also gives the
// right-hand box.
QLineEdit* frm店招图片设置::marginBox(int which) const
{
    switch (which) {
    case 0: return txtBJS;
    case 1: return txtBJX;
    case 2: return txtBJZ;
    default: return txtBJY;
    }
}

// Runs on each change of a margin box and once per box from Form_Load. For text that is no margin
// it sets the box to "0", and the nested run for that "0" places the line and rebuilds the page.
// That is why the outer run stops after the selection instead of going on with a value it does not
// have.
void frm店招图片设置::marginChanged(int which)
{
    QLineEdit* box = marginBox(which);
    const std::optional<int> m = Sign::MarginPixels(box->text());
    if (!m) {
        MsgBox::show(Sign::kMarginMessage, MsgBox::Icon::Information, MsgBox::kTitle);
        box->setText(QStringLiteral("0"));  // runs this handler again for "0"
        box->setFocus();
        box->selectAll();
        return;
    }
    placeGuideLine(which, *m);
    if (SignFormReady)
        CreateViewHtml();
}

void frm店招图片设置::placeGuideLine(int which, int pixels)
{
    const int offset = pixels * 15;
    const int left = leftTwips(picView), top = topTwips(picView);
    switch (which) {
    case 0: moveTwips(picViewLineS, leftTwips(picViewLineS), top + offset); break;
    case 1: moveTwips(picViewLineX, leftTwips(picViewLineX), top + heightTwips(picView) - offset); break;
    case 2: moveTwips(picViewLineZ, left + offset, topTwips(picViewLineZ)); break;
    default: moveTwips(picViewLineY, left + widthTwips(picView) - offset, topTwips(picViewLineY)); break;
    }
}

// The bar's value is how much of the canvas lies above the viewport, so the canvas goes to its
// negative.
void frm店招图片设置::vscPic_Change() { moveTwips(picFrame, leftTwips(picFrame), -vscPic->value()); }

void frm店招图片设置::hscPic_Change()
{
    moveTwips(picFrame, -hscPic->value(), topTwips(picFrame));
    // The panel is moved back by as much as the canvas went left, so it stays in view. At a value
    // of 600 the canvas is at -600 and the panel at 600 within it, which is 0 in the viewport.
    moveTwips(picPicInfo, std::abs(leftTwips(picFrame)), topTwips(picPicInfo));
}

// Shared by the style lists, the tick boxes and the colour handlers. Those that keep a value in
// SignTextFields must store it before they call this, because the build reads it from there.
void frm店招图片设置::styleChanged()
{
    if (SignFormReady)
        CreateViewHtml();
}

void frm店招图片设置::cobFontSize_Click(const QString& size)
{
    // The size the page was last built with needs no new build.
    if (size != builtSize)
        styleChanged();
}

// An empty field stands for no background colour. fontBackColor itself is left alone, so clearing
// the tick brings back the colour last chosen.
void frm店招图片设置::cheBackStyle_Click()
{
    while (SignTextFields.size() < 15)
        SignTextFields << QString();
    SignTextFields[Sign::BackColour] = cheBackStyle->isChecked() ? QString() : ColorToHtml(fontBackColor);
    styleChanged();
}

void frm店招图片设置::cmdSetFontColor_Click()
{
    int colour = 0;
    // A cancelled dialog leaves the swatch, the stored colour and the page as they were.
    if (!ColorDialog::pick(&colour))
        return;
    fontColor = colour;
    paintSwatch(labFontColor, colour);
    SignTextFields[Sign::TextColour] = ColorToHtml(colour);
    styleChanged();
}

void frm店招图片设置::cmdSetBackColor_Click()
{
    int colour = 0;
    if (!ColorDialog::pick(&colour))
        return;
    // Set before the tick is cleared: clearing it runs cheBackStyle_Click, which reads this
    // colour.
    fontBackColor = colour;
    paintSwatch(labFontBackColor, colour);
    cheBackStyle->setChecked(false);
    // Needed for the case where the tick was already off. Then setChecked changes nothing, no
    // handler runs, and the field would keep the old colour.
    SignTextFields[Sign::BackColour] = ColorToHtml(colour);
    styleChanged();
}

void frm店招图片设置::cmdViewTxt_Click() { CreateViewHtml(); }

// Only the text goes; font, colours and margins stay set for the next text.
void frm店招图片设置::cmdDelTxt_Click()
{
    txtTxt->clear();
    cmdViewTxt_Click();
}

void frm店招图片设置::chkShowViewLine_Click()
{
    const bool on = chkShowViewLine->isChecked();
    for (QFrame* line : {picViewLineS, picViewLineX, picViewLineZ, picViewLineY}) {
        line->setVisible(on);
        // Brings the lines back above the web view, which would otherwise be able to cover them.
        line->raise();
    }
}

void frm店招图片设置::cmdClosOpeMsg_Click() { picOpeMsg->cmdClosOpeMsg_Click(); }

void frm店招图片设置::cmdHowtoupload_Click()
{
    picHowToUpload->show();
    picHowToUpload->raise();
}

void frm店招图片设置::cmdCloseHelp_Click() { picHowToUpload->hide(); }

void frm店招图片设置::labANQ_Click()
{
    WebPageURL = Sign::HelpUrl(ServiceHost(FixedHost::Pages), LoginField(11), LoginField(6));
    OpenWebPage(WebPageURL);
}

// The address and the editor number are set first, because showModal returns only when the
// material window is closed. Its result is not looked at: the page is rebuilt from DialogParams
// either way.
void frm店招图片设置::CmdBJSC_Click()
{
    PicEditorId = 1;
    labSCURL->setText(QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/sc01/bj0.aspx"));
    Forms::showModal(QStringLiteral("frm素材"));
    CreateViewHtml();
}

namespace {
// An empty answer accepts the file; otherwise the answer is the message that refuses it. The path
// is trimmed as in cmdSearchBJ_Click, so both judge the same name.
QString signSizeRule(const QString& path, qint64 bytes)
{
    const QString trimmed = TrimBlanks(path);
    return Sign::BackgroundFileRule(trimmed, bytes) == Sign::FileRule::Refuse ? Sign::TooLargeMessage(trimmed) : QString();
}
const PictureRoad kSignBackground{"frm店招图片设置", "cmdSearchBJ", {.upload = true, .sizeRule = signSizeRule, .sizeOnly = true}};
}  // namespace

// Takes a background from disk. The path is shown first and put back if the picture turns out
// unusable; DialogParams[3] is touched only after that, so a failed choice leaves the page with
// its former background. A picture larger than the sign goes through the crop window.
void frm店招图片设置::cmdSearchBJ_Click()
{
    FileDialog::Request request;
    request.filter = kOpenFilter;
    // The page shows a .gif or .png without the designer decoding it: a file
    // that cannot be shown would leave the preview white and the saved sign
    // without its background. Every type is checked at the choice, and every
    // kind whose decoder can fail on damaged data is decoded there.
    const ChosenPicture chosen = ChoosePicture(kSignBackground, request);
    if (!chosen.chosen())
        return;
    // A refused file leaves the background as it was, and the box names it.
    const QString shown = txtBJ->text();
    txtBJ->setText(chosen.path);
    const QString path = TrimBlanks(chosen.path);
    if (path.isEmpty()) {
        txtBJ->setText(shown);
        return;
    }
    const Sign::FileRule rule = Sign::BackgroundFileRule(path, QFileInfo(path).size());
    // Filled up to the 14 slots that Form_Load sets up, so that slot 3 can be written by index.
    while (DialogParams.size() < 14)
        DialogParams << QString();
    if (rule == Sign::FileRule::Measure) {
        // Must come before the new path is stored: if the picture cannot be loaded, the old
        // background still stands.
        if (!PutChosenPicture(imgSize, chosen)) {
            txtBJ->setText(shown);
            return;
        }
        DialogParams[3] = path;
        // The control measures in twips, so 14250 becomes 950 pixels.
        const qint64 w = Numbers::roundHalfEven(imgSize->Width() / 15.0);
        const qint64 h = Numbers::roundHalfEven(imgSize->Height() / 15.0);
        // One side too large is enough. For a sign of 950 by 150, a picture of 1200 by 100 goes to
        // the crop window, while one of 900 by 150 is used as it is.
        if (h > Numbers::val(DialogParams[2]) || w > Numbers::val(DialogParams[1])) {
            // Slot 1 carries the answer: it goes in as "0", and "1" on return means the cut was
            // made. Slots 2 and 3 give the size to cut to, 4 the source and 5 the file for the
            // result.
            ReDimArgs(CutPicArgs, 7);
            CutPicArgs[0] = Sign::kCropCaller;
            CutPicArgs[1] = QStringLiteral("0");
            CutPicArgs[2] = DialogParams[1];
            CutPicArgs[3] = DialogParams[2];
            CutPicArgs[4] = path;
            CutPicArgs[5] = cropOutputPath();
            Forms::showModal(QStringLiteral("frm背景图片设置"));
            // The list is shared with the crop window, so its length is checked again before slot
            // 5 is read. If the member did not cut, the whole picture chosen above remains the
            // background.
            if (CutPicArgs.size() > 5 && CutPicArgs[1] == QLatin1String("1"))
                DialogParams[3] = CutPicArgs[5];
        }
    } else {
        // For a file the rule does not want measured, the path is taken without a look at its
        // dimensions and without cropping.
        DialogParams[3] = path;
    }
    labBJFlag->setText(QStringLiteral("1"));
    CreateViewHtml();
}

void frm店招图片设置::cmdDelBJ_Click()
{
    while (DialogParams.size() < 14)
        DialogParams << QString();
    // An empty path is what the page builder receives as no background.
    DialogParams[3] = QString();
    labBJFlag->setText(QStringLiteral("2"));
    CreateViewHtml();
}

// Asks for a name, settles whether an existing file may be replaced, and has the renderer turn the
// written page into the picture. Giving up at either question changes neither the files nor the
// settings.
void frm店招图片设置::cmdOK_Click()
{
    // A size box left short of a size (emptied, with the save's key pressed
    // in it) shows the size the page was built with again before it is saved.
    CommittedNumber(cobFontSize);
    // Setting 10 is the path of the last saved sign. Whether that file still exists is passed
    // along, since the name offered depends on it.
    const QString lastSaved = GetUserSetting(10);
    FileDialog::Request request;
    request.kind = FileDialog::Request::Save;
    request.filter = kSaveFilter;
    request.fileName = Sign::OfferedSaveName(lastSaved, !lastSaved.isEmpty() && QFileInfo(lastSaved).isFile());
    const QString chosen = FileDialog::getSaveFileName(request);
    if (chosen.isEmpty())
        return;
    const QString target = SaveTarget(chosen);
    // SaveTarget may settle on a name other than the one picked, so both are handed over, with the
    // question to ask before a file of the final name is replaced.
    if (!FileDialog::mayReplaceMadeName(chosen, target, FileDialog::replaceQuestion(target)))
        return;

    // The renderer gets the page, its width and height in pixels, and the file to write.
    ReDimArgs(DialogArgs, 5);
    DialogArgs[0] = signPagePath();
    DialogArgs[1] = DialogParams.value(1);
    DialogArgs[2] = DialogParams.value(2);
    DialogArgs[3] = target;
    // The renderer accepts only when the JPEG was written.
    if (Forms::showModal(QStringLiteral("frm网络截图")) != QDialog::Accepted) {
        MsgBox::show(kNotSaved, MsgBox::Icon::Information, MsgBox::kTitle);
        return;
    }
    MsgBox::show(kSavedPrefix + target, MsgBox::Icon::Information, MsgBox::kTitle);
    // Remembered only after the picture was written, so a failed save does not change the name
    // offered next time.
    SetUserSetting(10, target);
}

void frm店招图片设置::cmdQuit_Click() { Unload(); }
