/*
 * Runs the template editor window: a browser shows the working page, and edit buttons are laid
 * over it at places computed from the open record, EditData[0]. Choosing or opening a template
 * fills the record and the working page, then showLoadedTemplate sizes the canvas and
 * LayoutEditButtons builds the overlay. A click on an edit button goes through editElement, which
 * passes fields to a dialog in DialogArgs, takes them back when DialogResult is 1 and rebuilds the
 * page. Hidden labels hold the kind, the open flag and the element counts. Form_Resize places the
 * regions, and a timer turns the advert pages.
 */
#include "shopeditor/frm网店网页装修.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "platform/forms/Clipboard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/WheelScroll.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/EditorTitles.h"
#include "shopeditor/PageGenerator.h"
#include "shopeditor/TemplateFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "tutorial/TeachHosts.h"
#include "tutorial/TeachPanel.h"

namespace {

const QString kLibrary = QStringLiteral("frm网店网页模板");
const QString kTip = QStringLiteral("提示：") + QChar(u'\r') +
                     QStringLiteral("    您可以从“模板库”中选择一个适合您的店铺的模板，然后再进行自助设计。");
constexpr int kToolFrameWidth = 12240;
// One advert page in twips. It equals the strip's height and is the step by which webAD1 moves.
constexpr int kAdRow = 1050;

// Hidden labels serve as the window's state. Some are read from outside by object name, as the
// template library does with labAboutMe, so the names must not change.
QLabel* stateLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QFrame* region(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

void whiteBackground(QWidget* w)
{
    // A plain widget does not paint its palette background by itself, so the colour would not show
    // without this.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}

// The advert page label's number for a strip browser at `top` twips.
int adPageFor(int top) { return std::abs(top) / kAdRow + 1; }

QString weekStamp(const QDate& d)
{
    // Week 1 holds January 1 and weeks begin on Monday.
    const QDate jan1(d.year(), 1, 1);
    // The offset counts the days of the first week that lie before January 1. If January 1 is a
    // Wednesday the offset is 2: day 5, a Sunday, gives (4 + 2) / 7 + 1 = 1, and day 6 gives (5 +
    // 2) / 7 + 1 = 2.
    const int offset = jan1.dayOfWeek() - 1;
    const int week = (d.dayOfYear() - 1 + offset) / 7 + 1;
    // The year is padded to two digits but the week is not: a year ending in 05 gives "053" in
    // week 3. The result is a folder name in the advert address.
    return QString::number(d.year() % 100).rightJustified(2, u'0') + QString::number(week);
}

// Login data that is too short gives an empty string; the index itself must not be negative.
QString loginItem(int i) { return i < LoginInfo.size() ? LoginInfo.at(i) : QString(); }

}  // namespace

frm网店网页装修::frm网店网页装修() : Form(QStringLiteral("frm网店网页装修"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    // Advert strip.
    picAD = region(this, "picAD");
    whiteBackground(picAD);
    placeTwips(picAD, 0, 0, 15135, 1050);
    webAD1 = WebView::create(picAD, QStringLiteral("webAD1"));
    webAD1->setSilent(true);
    // The view is ten pages tall inside a strip one page high, so one page shows at a time and
    // paging means moving the view. The 30 twips push its edge out of sight, which is why page 1
    // sits at top -30 and not 0.
    placeTwips(webAD1, -30, -30, 15135, 10 * kAdRow + 30);
    picADPage = region(picAD, "picADPage");
    whiteBackground(picADPage);
    placeTwips(picADPage, 14805, 0, 390, 1050);
    imgAD = std::make_unique<ControlArray<QToolButton>>(QStringLiteral("imgAD"), picADPage);
    // Set before the loads below, so that both arrows get their looks and their click handler from
    // it.
    imgAD->onLoad([this](QToolButton* b, int i) {
        b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(i == 0 ? QStringLiteral("上一页") : QStringLiteral("下一页"));
        placeTwips(b, 45, i == 0 ? 30 : 720, 300, 300);
        connect(b, &QToolButton::clicked, this, [this, i] { imgAD_Click(i); });
    });
    // Page 1 has no page before it, so the up arrow starts hidden.
    imgAD->load(0)->hide();
    imgAD->load(1);
    labADPage = new QLabel(QStringLiteral("1"), picADPage);
    labADPage->setObjectName(QStringLiteral("labADPage"));
    labADPage->setAlignment(Qt::AlignCenter);
    placeTwips(labADPage, 0, 375, 390, 300);

    labAboutMe = stateLabel(picAD, "labAboutMe", QStringLiteral("0"));
    labOpenFlag = stateLabel(picAD, "labOpenFlag", QStringLiteral("0"));
    labPicButCount = stateLabel(picAD, "labPicButCount", QStringLiteral("0"));
    labTxtButCount = stateLabel(picAD, "labTxtButCount", QStringLiteral("0"));
    lab10SPicButCount = stateLabel(picAD, "lab10SPicButCount", QStringLiteral("0"));
    labLinkButCount = stateLabel(picAD, "labLinkButCount", QStringLiteral("0"));
    labIMButCount = stateLabel(picAD, "labIMButCount", QStringLiteral("0"));
    labHotButCount = stateLabel(picAD, "labHotButCount", QStringLiteral("0"));

    // The tutorial panel, placed by its host table; it opens over the advert
    // strip and moves the tool bar and the work area down.
    teachpicTeach = new ::teachpicTeach(this, *TeachHostForForm(QStringLiteral("frm网店网页装修")));
    // Form_Resize looks at whether the panel is hidden to size the work area, so it has to run
    // when the panel's layout changes.
    teachpicTeach->setLayoutCallback([this] { Form_Resize(); });

    // Tool bar.
    picTools = region(this, "picTools");
    placeTwips(picTools, -30, 1035, 15135, 950);
    picToolsFrame = region(picTools, "picToolsFrame");
    // The frame keeps its width and is centred by Form_Resize: (15135 - 12240) / 2 gives the 1447
    // used here.
    placeTwips(picToolsFrame, 1447, 0, kToolFrameWidth, 950);
    picAD2Box = region(picToolsFrame, "picAD2Box");
    placeTwips(picAD2Box, 0, 0, 7200, 465);
    webAD2 = WebView::create(picAD2Box, QStringLiteral("webAD2"));
    webAD2->setSilent(true);
    placeTwips(webAD2, -30, -30, 7260, 525);

    cmdPicManage = toolButton("cmdPicManage", QStringLiteral("图片空间"), QStringLiteral("管理图片空间中的图片"), 7320, 15);
    cmdOpenTeach = toolButton("cmdOpenTeach", QStringLiteral("教学视频"), QStringLiteral("打开教学视频"), 8940, 15);
    // Lies on the same spot as cmdOpenTeach, so the two must not be visible together.
    cmdCloseTeach = toolButton("cmdCloseTeach", QStringLiteral("关闭教学"), QStringLiteral("关闭教学视频"), 8940, 15);
    cmdCloseTeach->hide();
    cmdQuit = toolButton("cmdQuit", QStringLiteral("退出"), QStringLiteral("关闭网店装修窗口"), 10560, 15);
    const int lower = 495;
    cmdTemplate = toolButton("cmdTemplate", QStringLiteral("模板库"), QStringLiteral("从模板库中选择模板"), 0, lower);
    cmdOpen = toolButton("cmdOpen", QStringLiteral("打开模板"), QStringLiteral("打开保存在本机的模板文件"), 1365, lower);
    cmdSave = toolButton("cmdSave", QStringLiteral("保存模板"), QStringLiteral("把模板保存到本机"), 2730, lower);
    cmdSetMusic = toolButton("cmdSetMusic", QStringLiteral("背景音乐"), QStringLiteral("设置背景音乐"), 4095, lower);
    cmdView = toolButton("cmdView", QStringLiteral("预览"), QStringLiteral("预览模板"), 5460, lower);
    // Shares its place with cmdView; cmdView_Click and cmdSet_Click swap the two.
    cmdSet = toolButton("cmdSet", QStringLiteral("返回编辑"), QStringLiteral("返回编辑状态"), 5460, lower);
    cmdSet->hide();
    cmdCopyCode = toolButton("cmdCopyCode", QStringLiteral("复制代码"), QStringLiteral("复制模板代码"), 6825, lower);
    cmdHowtoupload = toolButton("cmdHowtoupload", QStringLiteral("如何上传"), QStringLiteral("如何上传模板"), 8190, lower);
    cmdSuggest = toolButton("cmdSuggest", QStringLiteral("意见建议"), QStringLiteral("提出您的意见和建议"), 9555, lower);

    // Work area: the page canvas inside its container, with the scroll bar.
    picFrame = region(this, "picFrame");
    whiteBackground(picFrame);
    placeTwips(picFrame, 0, 1970, 15135, 8200);
    picWeb = region(picFrame, "picWeb");
    whiteBackground(picWeb);
    placeTwips(picWeb, 0, 0, 14700, 9000);
    picPage = region(picWeb, "picPage");
    placeTwips(picPage, 0, 0, 14700, 9000);
    webPage = WebView::create(picPage, QStringLiteral("webPage"));
    webPage->setSilent(true);
    // The working page is a local file, while its pictures may lie on a server.
    webPage->setLocalPageMayLoadRemote(true);
    // showLoadedTemplate adds the same 5000 and 10000 to each canvas size. Change them in both
    // places.
    placeTwips(webPage, -30, -30, 14700 + 5000, 9000 + 10000);
    vscWeb = new ScrollBar(picFrame, "vscWeb");
    vscWeb->setSingleStep(200);
    vscWeb->setPageStep(600);
    vscWeb->setRange(0, 0);
    placeTwips(vscWeb, 14805, 0, 315, 8140);
    connect(vscWeb, &ScrollBar::Change, this, &frm网店网页装修::vscWeb_Change);
    connect(vscWeb, &ScrollBar::Scroll, this, &frm网店网页装修::vscWeb_Change);
    // The wheel over the page scrolls the page. Its view is larger than the
    // page and never scrolls itself, and keeps the wheel for itself, so the
    // wheel is caught on its way to it and to the edit buttons over it.
    new WheelScroll(picFrame, vscWeb);
    cmdMute = new QPushButton(QStringLiteral("静音"), picFrame);
    cmdMute->setObjectName(QStringLiteral("cmdMute"));
    cmdMute->setToolTip(QStringLiteral("关闭背景音乐"));
    placeTwips(cmdMute, 0, 0, 900, 360);
    cmdMute->hide();

    // The overlay: each array's element 0 is the design element the others copy.
    const ButtonArray arrays[] = {ButtonArray::Picture, ButtonArray::PictureSmall, ButtonArray::Text,
                                  ButtonArray::TextSmall, ButtonArray::Marquee, ButtonArray::Link,
                                  ButtonArray::LinkSmall};
    // Element 0 of each array stays for the life of the window. It carries the caption, tip,
    // cursor and size that LayoutEditButtons copies to the other elements.
    for (ButtonArray a : arrays) {
        auto arr = std::make_unique<ControlArray<QPushButton>>(ButtonArrayName(a), picPage);
        const bool small = a == ButtonArray::PictureSmall || a == ButtonArray::TextSmall || a == ButtonArray::LinkSmall;
        QPushButton* design = arr->load(0);
        design->setText(small ? QStringLiteral("改") : QStringLiteral("编辑"));
        design->setToolTip(a == ButtonArray::Text || a == ButtonArray::TextSmall
                               ? QStringLiteral("编辑文字")
                               : (a == ButtonArray::Link || a == ButtonArray::LinkSmall ? QStringLiteral("编辑链接")
                                                                                         : QStringLiteral("编辑图片")));
        design->setCursor(Qt::PointingHandCursor);
        design->resize(small ? QSize(24, 20) : QSize(48, 20));
        design->hide();
        // m_edit owns the array from here on; editArray() hands out plain pointers to it.
        m_edit[a] = std::move(arr);
    }
    auto widgetButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, picPage);
        b->setObjectName(QString::fromLatin1(name));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(text);
        b->resize(64, 20);
        b->hide();
        return b;
    };
    cmdEditIM = widgetButton("cmdEditIM", QStringLiteral("旺旺设置"));
    cmdEditIMS = widgetButton("cmdEditIMS", QStringLiteral("改"));
    cmdEditHot = widgetButton("cmdEditHot", QStringLiteral("热卖设置"));

    // Item panels, shown only for templates that have them.
    cmdViewByIE = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdViewByIE"), picPage);
    // The index joins a panel to its browser button: 0 for the pictures, 1 for the description, 2
    // for the notes. The array creates its buttons on picPage, so each one is moved into its panel
    // and then shows and hides with it.
    auto panel = [this](const char* name, int index) {
        QFrame* f = region(picPage, name);
        f->setFrameShape(QFrame::Box);
        whiteBackground(f);
        f->hide();
        QPushButton* b = cmdViewByIE->load(index);
        b->setParent(f);
        b->setText(QStringLiteral("在浏览器中查看"));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdViewByIE_Click(index); });
        return f;
    };
    picBBPic = panel("picBBPic", 0);
    labBBPicInfo = new QLabel(picBBPic);
    labBBPicInfo->setObjectName(QStringLiteral("labBBPicInfo"));
    placeTwips(labBBPicInfo, 120, 90, 6000, 300);
    // Eight boxes in two rows of four. Box 5 is column 1 of row 1, so it lies at left 120 + 1650 =
    // 1770 and top 450 + 2250 = 2700.
    for (int i = 0; i < 8; ++i) {
        QFrame* box = region(picBBPic, "picBBPicBox");
        box->setObjectName(QStringLiteral("picBBPicBox(%1)").arg(i));
        placeTwips(box, 120 + (i % 4) * 1650, 450 + (i / 4) * 2250, 1560, 1560);
        WebView* w = WebView::create(box, QStringLiteral("webBBPic(%1)").arg(i));
        w->setSilent(true);
        w->setLocalPageMayLoadRemote(true);
        placeTwips(w, -30, -30, 1620, 1620);
        webBBPic << w;
    }
    // Needs picBBPic as the parent of its buttons, and places them on the same grid as the boxes
    // above.
    makeItemPictureButtons();
    // The lowest row of slot buttons ends at 450 + 2250 + 1920 + 300 = 4920, so 5040 leaves it
    // clear.
    placeTwips(cmdViewByIE->at(0), 120, 5040, 1700, 360);
    picBBInfo = panel("picBBInfo", 1);
    webBBInfo = WebView::create(picBBInfo, QStringLiteral("webBBInfo"));
    webBBInfo->setSilent(true);
    webBBInfo->setLocalPageMayLoadRemote(true);
    cmdEditBBInfo = new QPushButton(QStringLiteral("编辑宝贝描述"), picBBInfo);
    cmdEditBBInfo->setObjectName(QStringLiteral("cmdEditBBInfo"));
    picNotes = panel("picNotes", 2);
    webNotes = WebView::create(picNotes, QStringLiteral("webNotes"));
    webNotes->setSilent(true);
    webNotes->setLocalPageMayLoadRemote(true);
    cmdEditNotes = new QPushButton(QStringLiteral("编辑购买须知"), picNotes);
    cmdEditNotes->setObjectName(QStringLiteral("cmdEditNotes"));

    // The one-time tip.
    picOpeMsg = new TipPanel(this, [](int n) { return GetUserSetting(n); },
                             [](int n, const QString& v) { return SetUserSetting(n, v); });
    picOpeMsg->setObjectName(QStringLiteral("picOpeMsg"));
    placeTwips(picOpeMsg, 855, 1935, 6300, 1800);
    picOpeMsg->hide();

    // How-to-upload help.
    picHowToUpload = region(this, "picHowToUpload");
    picHowToUpload->setFrameShape(QFrame::Box);
    whiteBackground(picHowToUpload);
    placeTwips(picHowToUpload, 3960, 3090, 7305, 4500);
    picHowToUpload->hide();
    const QString lines[] = {
        QStringLiteral("超级简单的模板上传方式：复制模板代码—>粘贴模板代码"),
        QStringLiteral("第一步：点击“                    ”按钮。"),
        QStringLiteral("第二步：登录淘宝、拍拍等网店平台的相关操作界面。"),
        QStringLiteral("第三步：在网店操作界面上选择代码模式。"),
        QStringLiteral("说明：如何进入代码模式请查看教学视频的第10页的讲解。"),
        QStringLiteral("第四步：在代码模式下粘贴第一步中复制的模板代码。"),
        QStringLiteral("第五步：点击网店操作界面上的“保存”或“确认”等相关按钮即可完成模板上传。"),
        QStringLiteral("第六步：点击“                    ”按钮保存模板，"),
        QStringLiteral("模板保存在本地计算机中，以便以后调出修改和上传。"),
        QStringLiteral("更详细的模板上传信息请查看教学视频的第9页至第14页的讲解。"),
    };
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(lines[i], picHowToUpload);
        l->setObjectName(QStringLiteral("labHelp(%1)").arg(i));
        placeTwips(l, 240, 240 + i * 360, 6900, 330);
    }
    cmdCopyCode2 = new QPushButton(QStringLiteral("复制代码"), picHowToUpload);
    cmdCopyCode2->setObjectName(QStringLiteral("cmdCopyCode2"));
    placeTwips(cmdCopyCode2, 1410, 240 + 360 - 15, 1200, 360);
    cmdSave1 = new QPushButton(QStringLiteral("保存模板"), picHowToUpload);
    cmdSave1->setObjectName(QStringLiteral("cmdSave1"));
    placeTwips(cmdSave1, 1410, 240 + 7 * 360 - 15, 1200, 360);
    cmdCloseHelp = new QPushButton(QStringLiteral("&C.关 闭"), picHowToUpload);
    cmdCloseHelp->setObjectName(QStringLiteral("cmdCloseHelp"));
    placeTwips(cmdCloseHelp, 2925, 3960, 1455, 420);
    picCloseHelp = new QToolButton(picHowToUpload);
    picCloseHelp->setObjectName(QStringLiteral("picCloseHelp"));
    picCloseHelp->setIcon(QIcon(TipPanel::CrossPicture()));
    picCloseHelp->setAutoRaise(true);
    picCloseHelp->setToolTip(QStringLiteral("关闭"));
    placeTwips(picCloseHelp, 6960, 45, 300, 300);

    connect(cmdPicManage, &QPushButton::clicked, this, &frm网店网页装修::cmdPicManage_Click);
    connect(cmdOpenTeach, &QPushButton::clicked, this, &frm网店网页装修::cmdOpenTeach_Click);
    connect(cmdCloseTeach, &QPushButton::clicked, this, &frm网店网页装修::cmdCloseTeach_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm网店网页装修::cmdQuit_Click);
    connect(cmdTemplate, &QPushButton::clicked, this, &frm网店网页装修::cmdTemplate_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frm网店网页装修::cmdOpen_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frm网店网页装修::cmdSave_Click);
    connect(cmdSave1, &QPushButton::clicked, this, &frm网店网页装修::cmdSave_Click);
    connect(cmdView, &QPushButton::clicked, this, &frm网店网页装修::cmdView_Click);
    connect(cmdSet, &QPushButton::clicked, this, &frm网店网页装修::cmdSet_Click);
    connect(cmdCopyCode, &QPushButton::clicked, this, &frm网店网页装修::cmdCopyCode_Click);
    connect(cmdCopyCode2, &QPushButton::clicked, this, &frm网店网页装修::cmdCopyCode_Click);
    connect(cmdHowtoupload, &QPushButton::clicked, this, &frm网店网页装修::cmdHowtoupload_Click);
    connect(cmdCloseHelp, &QPushButton::clicked, this, &frm网店网页装修::cmdCloseHelp_Click);
    connect(picCloseHelp, &QToolButton::clicked, this, &frm网店网页装修::cmdCloseHelp_Click);
    connect(cmdSuggest, &QPushButton::clicked, this, &frm网店网页装修::cmdSuggest_Click);
    connect(cmdEditBBInfo, &QPushButton::clicked, this, &frm网店网页装修::cmdEditBBInfo_Click);
    connect(cmdEditNotes, &QPushButton::clicked, this, &frm网店网页装修::cmdEditNotes_Click);
    connect(&Timer1, &QTimer::timeout, this, &frm网店网页装修::Timer1_Timer);
    // A short first interval; Timer1_Timer changes it to a second on its first run.
    Timer1.setInterval(100);
    // Must follow the loop that fills m_edit, since the result of editArray() is used there
    // without a null check.
    connectElementCommands();
    centerOnScreen();
}

// The button is a child of picToolsFrame, so the frame must exist before the first call. Its
// caption is drawn into the icon, and the button has no text of its own.
QPushButton* frm网店网页装修::toolButton(const QString& name, const QString& face, const QString& tip, int left, int top)
{
    auto* b = new QPushButton(picToolsFrame);
    b->setObjectName(name);
    b->setIcon(CaptionPicture(face, QColor(0x2f, 0x7f, 0xc8), QSize(84, 26), 6, 13));
    b->setIconSize(QSize(84, 26));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    placeTwips(b, left, top, 1320, 420);
    return b;
}

ControlArray<QPushButton>* frm网店网页装修::editArray(ButtonArray array) const
{
    // A kind that was never created gives nullptr and adds no empty entry to the map, as
    // operator[] would.
    auto it = m_edit.find(array);
    return it == m_edit.end() ? nullptr : it->second.get();
}

void frm网店网页装修::setTitleFromArgs()
{
    setWindowTitle(ListItem(DialogArgs, 1) + QStringLiteral("    欢迎 ") + CurrentUser + QStringLiteral(" 使用！"));
}

void frm网店网页装修::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    // From here on the label is the record of the kind. DialogArgs cannot be, because the element
    // dialogs and the preview overwrite it while this window stays open.
    labAboutMe->setText(ListItem(DialogArgs, 0));
    setTitleFromArgs();

    // The tutorial opens by itself the first three times a kind is edited;
    // each kind counts in its own member setting. First, so that the tip
    // below finds the tool bar where the open panel has put it.
    const int kind = labAboutMe->text().toInt();
    // Text that is no number converts to 0 and so opens no tutorial.
    if (kind >= 1 && kind <= 3)
        teachpicTeach->AutoShow(kind);

    if (picOpeMsg->showTip(6, kTip)) {
        QFont f = picOpeMsg->labOpeMsg()->font();
        f.setPointSize(10);
        picOpeMsg->labOpeMsg()->setFont(f);
        // Placed relative to the tool bar, and raised afterwards because regions created later
        // would otherwise lie over it.
        moveTwips(picOpeMsg, leftTwips(picToolsFrame) + 855, topTwips(picTools) + 900);
        picOpeMsg->raise();
    }

    const QString keys = QStringLiteral("k1=") + loginItem(11) + QStringLiteral("&k2=") + loginItem(6);
    const QString host = QStringLiteral("http://") + ServiceHost(FixedHost::Pages);
    webAD1->navigate(host + QStringLiteral("/shop2/") + weekStamp(QDate::currentDate()) + QStringLiteral("/wdzxad.html?") +
                     keys + QStringLiteral("&k3=") + AppVersion);
    webAD2->navigate(host + QStringLiteral("/wdzxad.aspx?") + keys + QStringLiteral("&k3=") + AppVersion);
    // Without a member folder there is no working page to show, and the view stays empty.
    if (!UserDataPath.isEmpty())
        webPage->navigate(WorkingPagePath());
    // Makes the next timer run count as the first one again.
    ADStarted = false;
    Timer1.start();
    Form_Resize();
}

// Fits the regions to the outer window size. The order matters: the width of picFrame and the
// height of the scroll bar are set first, and the centring and the scroll range are then computed
// from them. It also runs on load and when the tutorial panel changes the layout.
void frm网店网页装修::Form_Resize()
{
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    // The margin matches the constructor: a width of 15240 gives 15135, the width the regions
    // start with.
    const int tools = W - 105;
    // A very narrow window would give negative sizes, so the old ones are kept then.
    if (tools >= 0) {
        resizeTwips(picTools, tools, heightTwips(picTools));
        moveTwips(picToolsFrame, (tools - widthTwips(picToolsFrame)) / 2, topTwips(picToolsFrame));
        resizeTwips(picAD, tools, heightTwips(picAD));
        resizeTwips(webAD1, tools, heightTwips(webAD1));
        moveTwips(picADPage, tools - 330, topTwips(picADPage));
        resizeTwips(picFrame, tools, heightTwips(picFrame));
    }
    // Whether the panel is open, also before the window is first shown.
    const int work = H - (!teachpicTeach->isHidden() ? 4625 : 2480);
    if (work >= 0)
        resizeTwips(picFrame, widthTwips(picFrame), work);
    // At a height of 10680 with the panel closed, work is 8200 and the bar 8140, as in the
    // constructor. With the panel open, work is 6055.
    const int bar = work - 60;
    if (bar >= 0) {
        resizeTwips(vscWeb, widthTwips(vscWeb), bar);
        // The range is the part of the canvas that does not fit: a canvas of 9000 and a bar of
        // 8140 give 860. A canvas that fits gives 0 and no scrolling.
        vscWeb->setMaximum(std::max(0, heightTwips(picPage) - bar));
    }
    if (tools >= 0)
        moveTwips(vscWeb, tools - 330, topTwips(vscWeb));
    // The 315 is the width of the scroll bar, so the canvas is centred in what is left: (15135 -
    // 315 - 14700) / 2 = 60. The top is kept, since it holds the scroll position.
    moveTwips(picWeb, (widthTwips(picFrame) - 315 - widthTwips(picWeb)) / 2, topTwips(picWeb));
    moveTwips(picPage, (widthTwips(picWeb) - widthTwips(picPage)) / 2, topTwips(picPage));
    moveTwips(picHowToUpload, (W - widthTwips(picHowToUpload)) / 2, (H - heightTwips(picHowToUpload)) / 2);
}

void frm网店网页装修::Form_Unload()
{
    // No tick should move the advert view once the window is closing.
    Timer1.stop();
    // The library hides on OK instead of closing, so its owner has to unload it.
    Forms::unload(kLibrary);
}

// The canvas moves up by the scroll value, taking the page, the edit buttons and the panels with
// it: a value of 600 puts its top at -600.
void frm网店网页装修::vscWeb_Change() { moveTwips(picWeb, leftTwips(picWeb), -vscWeb->value()); }

// The page number comes from the view's position: top -30 gives 30 / 1050 + 1 = 1, -1080 gives 2
// and -9480 gives 10.
void frm网店网页装修::setAdPage() { labADPage->setText(QString::number(adPageFor(topTwips(webAD1)))); }

void frm网店网页装修::setAdArrows()
{
    // Reads the label, so setAdPage() has to run first after a move.
    const QString page = labADPage->text();
    imgAD->at(0)->setVisible(page != QLatin1String("1"));
    imgAD->at(1)->setVisible(page != QLatin1String("10"));
}

// The first run, 100 ms after loading, only switches to one-second ticks. After that the strip
// advances on the twentieth tick, so a page stays about 20 seconds, and the arrows are refreshed
// on each tick.
void frm网店网页装修::Timer1_Timer()
{
    if (!ADStarted) {
        ADStarted = true;
        Timer1.setInterval(1000);
        return;
    }
    if (++ADTickCount > 19) {
        ADTickCount = 0;
        moveTwips(webAD1, leftTwips(webAD1), topTwips(webAD1) - kAdRow);
        setAdPage();
        // One step past page 10 puts the top at -10530, which counts as page 11. The strip then
        // goes back to page 1 at top -30.
        if (labADPage->text() == QLatin1String("11")) {
            labADPage->setText(QStringLiteral("1"));
            moveTwips(webAD1, leftTwips(webAD1), -30);
        }
    }
    setAdArrows();
}

// Moves the strip one page by hand. The tick count is left alone, so the next automatic turn comes
// when it was already due.
void frm网店网页装修::imgAD_Click(int index)
{
    const int page = adPageFor(topTwips(webAD1));
    // The arrows page between 1 and 10 only, even when called directly.
    if (index == 0 && page > 1)
        moveTwips(webAD1, leftTwips(webAD1), topTwips(webAD1) + kAdRow);
    else if (index == 1 && page < 10)
        moveTwips(webAD1, leftTwips(webAD1), topTwips(webAD1) - kAdRow);
    setAdPage();
    setAdArrows();
}

void frm网店网页装修::cmdHowtoupload_Click()
{
    picHowToUpload->show();
    picHowToUpload->raise();
}

void frm网店网页装修::cmdCloseHelp_Click() { picHowToUpload->hide(); }

void frm网店网页装修::cmdSuggest_Click()
{
    // frmWebFrame gets its address through this shared variable, so it must be set before the
    // dialog opens.
    WebPageURL = QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/suggest.aspx?k1=") +
                 loginItem(11) + QStringLiteral("&k2=") + loginItem(6);
    Forms::showModal(QStringLiteral("frmWebFrame"));
}

void frm网店网页装修::cmdPicManage_Click() { Forms::showModal(QStringLiteral("frmMyUploadFiles")); }

void frm网店网页装修::cmdQuit_Click() { Unload(); }

void frm网店网页装修::cmdOpenTeach_Click() { teachpicTeach->Open(); }

void frm网店网页装修::cmdCloseTeach_Click() { teachpicTeach->Close(); }

void frm网店网页装修::applyMuteVisible(bool visible) { cmdMute->setVisible(visible); }

// Switches the window to a template whose record is already in EditData and whose working page is
// already written. It sizes the canvas, marks the template as open, loads the page and lays the
// buttons out. Callers pass the current size for a dimension the template does not give.
void frm网店网页装修::showLoadedTemplate(qint32 canvasWidth, qint32 canvasHeight)
{
    resizeTwips(picPage, canvasWidth, canvasHeight);
    resizeTwips(webPage, canvasWidth + 5000, canvasHeight + 10000);
    resizeTwips(picWeb, widthTwips(picWeb), canvasHeight);
    moveTwips(picPage, (widthTwips(picWeb) - canvasWidth) / 2, topTwips(picPage));
    // Uses the scroll bar's present height: a canvas of 20000 with a bar of 8140 can scroll by
    // 11860.
    vscWeb->setMaximum(std::max(0, canvasHeight - heightTwips(vscWeb)));
    // Saving, copying, previewing and setting music are refused while this is still "0".
    labOpenFlag->setText(QStringLiteral("1"));
    webPage->navigate(WorkingPagePath());
    LayoutEditButtons();
}

// Rebuilds the overlay from the open record: it plans the positions, removes the old buttons,
// loads and places the new ones, stores the counts in the hidden labels, then fills the item
// panels. Without a record nothing changes. It ends in the editing state, also when the previous
// template was being previewed.
void frm网店网页装修::LayoutEditButtons()
{
    if (EditData.isEmpty())
        return;
    // A reference, so the defaults applied below go into the open template itself and are there
    // when it is saved.
    QStringList& fields = EditData[0];
    const EditButtonPlan plan = PlanEditButtons(fields);
    ApplyFieldDefaults(plan, fields);

    // The buttons of the previous template go; element 0 stays, hidden, as
    // the model the others copy.
    m_placed.clear();
    // Removes the elements above 0. Element 0 must survive, as the loop below reads its caption
    // and size.
    for (auto& [array, elements] : m_edit)
        for (int i : elements->indices()) {
            if (i != 0)
                elements->unload(i);
            else
                elements->at(0)->hide();
        }
    for (const SlotButton& slot : plan.buttons) {
        ControlArray<QPushButton>* arr = editArray(slot.array);
        // Slot numbers come from the plan in a wider type than the array's int index, so those
        // that do not fit are left out before the cast.
        if (!arr || slot.index < 0 || slot.index > INT_MAX)
            continue;
        QPushButton* model = arr->at(0);
        QPushButton* b = arr->load(int(slot.index));
        // A slot numbered 0 uses the model itself, which needs no copying.
        if (b != model) {
            b->setText(model->text());
            b->setToolTip(model->toolTip());
            b->setCursor(Qt::PointingHandCursor);
            b->resize(model->size());
        }
        moveTwips(b, slot.left, slot.top);
        b->show();
        b->raise();
        // m_placed is what cmdView_Click hides and cmdSet_Click shows again, so a button left out
        // here would not come back after a preview.
        m_placed << b;
    }
    auto placeWidget = [this](QPushButton* b, const WidgetButton& w) {
        // A hidden button is not added to m_placed, which keeps cmdSet_Click from showing it for a
        // template without that element.
        b->setVisible(w.shown);
        if (w.shown) {
            moveTwips(b, w.left, w.top);
            b->raise();
            m_placed << b;
        }
    };
    placeWidget(cmdEditIM, plan.im);
    placeWidget(cmdEditHot, plan.hot);
    cmdEditIMS->hide();
    // editElement reads these four counts back from the labels to find the fields of a button's
    // index.
    labPicButCount->setText(plan.picCount);
    labTxtButCount->setText(plan.txtCount);
    lab10SPicButCount->setText(plan.marqueeCount);
    labLinkButCount->setText(plan.linkCount);
    labIMButCount->setText(plan.im.label);
    labHotButCount->setText(plan.hot.label);

    // A measure the template leaves out keeps the panel's present value, which may come from the
    // template before it.
    auto applyGeometry = [](QFrame* f, const PanelGeometry& g) {
        resizeTwips(f, g.width.value_or(widthTwips(f)), g.height.value_or(heightTwips(f)));
        moveTwips(f, g.left.value_or(leftTwips(f)), g.top.value_or(topTwips(f)));
    };
    // The pages are written before any view is sent to them. An empty path means there is no page,
    // and the view is not navigated.
    const WrittenPages pages = WriteLayoutPages(plan);
    picBBPic->setVisible(plan.itemPictures.shown);
    if (plan.itemPictures.shown) {
        applyGeometry(picBBPic, plan.itemPictures.geometry);
        labBBPicInfo->setText(plan.itemPictures.note);
        resizeTwips(labBBPicInfo, std::max(0, widthTwips(picBBPic) - 240), heightTwips(labBBPicInfo));
        for (int i = 0; i < 8; ++i)
            if (!pages.previews[size_t(i)].isEmpty())
                webBBPic[i]->navigate(pages.previews[size_t(i)]);
        picBBPic->raise();
    }
    // Places a text panel's view above its two buttons. In a panel 6000 high the buttons start at
    // 5550 and end at 5910, and the view gives up 480 of its height for them. The std::max calls
    // keep a very small panel from producing negative sizes.
    auto textPanel = [&](QFrame* f, WebView* web, QPushButton* edit, QPushButton* view, const TextPanel& p,
                         const QString& page) {
        f->setVisible(p.shown);
        if (!p.shown)
            return;
        applyGeometry(f, p.geometry);
        const PanelInnerGeometry inner = PanelFrame(widthTwips(f), heightTwips(f));
        placeTwips(web, inner.frameLeft, inner.frameTop, std::max(0, inner.frameWidth),
                   std::max(0, inner.frameHeight - 480));
        const int bottom = heightTwips(f) - 450;
        placeTwips(edit, 120, bottom, 1800, 360);
        placeTwips(view, 2040, bottom, 1800, 360);
        if (!page.isEmpty())
            web->navigate(page);
        f->raise();
    };
    textPanel(picBBInfo, webBBInfo, cmdEditBBInfo, cmdViewByIE->at(1), plan.description, pages.description);
    textPanel(picNotes, webNotes, cmdEditNotes, cmdViewByIE->at(2), plan.notes, pages.notes);
    // A newly laid out template starts in editing, so the button offered is the preview.
    cmdView->show();
    cmdSet->hide();
}

void frm网店网页装修::cmdTemplate_Click()
{
    // Cleared first, so closing the library without a choice cannot be taken for an earlier
    // dialog's 1.
    DialogResult = 0;
    Forms::showModal(kLibrary);
    if (DialogResult != 1 || EditData.isEmpty())
        return;
    const QStringList& fields = EditData[0];
    // Has to come before showLoadedTemplate, which opens this file in the view.
    WriteWorkingPage(LibraryPageText(fields));
    const CanvasTwips c = CanvasSizeFor(fields);
    // A size missing from the record keeps the canvas as it is.
    showLoadedTemplate(c.width.value_or(widthTwips(picPage)), c.height.value_or(heightTwips(picPage)));
}

void frm网店网页装修::cmdOpen_Click()
{
    const QString kind = labAboutMe->text();
    const QString path = FileDialog::getOpenFileName(
        FileDialog::Request(QString(), TemplateTexts::FileFilter, QString(), RememberedTemplateFile(kind)));
    if (path.isEmpty())
        return;
    // On failure the message is shown and the method ends before the kind, the canvas or the
    // buttons are touched.
    const OpenResult r = OpenTemplateFile(kind, path);
    if (r.status != OpenResult::Opened) {
        MsgBox::info(r.message);
        return;
    }
    // The file may belong to another kind than the one being edited. The window then takes over
    // the file's kind: item 0, the label, the title and the library all follow.
    if (r.kindSwitch.changes) {
        if (!r.kindSwitch.message.isEmpty())
            MsgBox::info(r.kindSwitch.message);
        // Another dialog may have left DialogArgs shorter than the title needs.
        if (DialogArgs.size() < 2)
            ReDimArgs(DialogArgs, 3);
        DialogArgs[0] = r.kindSwitch.kind;
        if (!r.kindSwitch.titlePrefix.isEmpty())
            DialogArgs[1] = r.kindSwitch.titlePrefix;
        labAboutMe->setText(r.kindSwitch.kind);
        // The library chose its gallery by the old kind, so it is dropped and builds its address
        // from the new label when it is next opened.
        Forms::unload(kLibrary);
        setTitleFromArgs();
    }
    // Building the page also tells whether it has background music to mute, which decides if the
    // mute button shows.
    applyMuteVisible(BuildPageHtml(0).muteVisible);
    showLoadedTemplate(r.canvas.width.value_or(widthTwips(picPage)), r.canvas.height.value_or(heightTwips(picPage)));
}

void frm网店网页装修::cmdSave_Click()
{
    // Both tests are needed: the flag says that a template was shown, and EditData[0] is read
    // further down.
    if (labOpenFlag->text() == QLatin1String("0") || EditData.isEmpty()) {
        MsgBox::show(TemplateTexts::SaveNeedsTemplate, MsgBox::Icon::Warning);
        return;
    }
    const QString kind = labAboutMe->text();
    FileDialog::Request req(QString(), TemplateTexts::FileFilter, QString(), SaveDialogName(kind));
    req.kind = FileDialog::Request::Save;
    const QString chosen = FileDialog::getSaveFileName(req);
    if (chosen.isEmpty())
        return;
    // The member is asked about the very file that is then written.
    const QString path = WithTemplateExtension(chosen);
    if (!FileDialog::mayReplaceMadeName(chosen, path, TemplateTexts::ReplaceQuestion(path)))
        return;
    const SaveResult r = SaveOpenTemplate(kind, EditData[0], path);
    // A refusal is shown as a warning and any other message as information; an empty message shows
    // nothing.
    if (r.outcome == SaveOutcome::Refused)
        MsgBox::show(r.message, MsgBox::Icon::Warning);
    else if (!r.message.isEmpty())
        MsgBox::info(r.message);
}

// Builds the page from the record at the moment of the click, so the copied code has the latest
// edits. PlanCopy then decides from the open state and the code whether to copy and what to tell
// the member.
void frm网店网页装修::cmdCopyCode_Click()
{
    const bool open = labOpenFlag->text() != QLatin1String("0") && !EditData.isEmpty();
    QString code;
    if (open) {
        const PageBuildResult built = BuildPageHtml(0);
        applyMuteVisible(built.muteVisible);
        code = built.code;
    }
    const CopyPlan plan = PlanCopy(open, code);
    // The clipboard is cleared only when new code follows, so a refused copy leaves the member's
    // clipboard as it was.
    if (plan.setClipboard) {
        Clipboard::clear();
        Clipboard::setText(code);
    }
    MsgBox::show(plan.message, plan.warning ? MsgBox::Icon::Warning : MsgBox::Icon::Information);
}

void frm网店网页装修::cmdView_Click()
{
    if (labOpenFlag->text() == QLatin1String("0")) {
        MsgBox::show(TemplateTexts::PreviewNeedsTemplate, MsgBox::Icon::Warning);
        return;
    }
    // Kind "2" is previewed as a built page in a window of its own; the others are previewed in
    // place by hiding the edit buttons.
    if (labAboutMe->text() == QLatin1String("2")) {
        cmdViewByIE_Click(0);
        return;
    }
    cmdView->hide();
    cmdSet->show();
    // The pointers are QPointers, which turn null when a button is deleted, hence the test.
    for (const QPointer<QPushButton>& b : std::as_const(m_placed))
        if (b)
            b->hide();
    cmdEditIM->hide();
    cmdEditIMS->hide();
    cmdEditHot->hide();
}

// Brings back the buttons the layout had placed and no others, so elements the template lacks stay
// hidden.
void frm网店网页装修::cmdSet_Click()
{
    cmdSet->hide();
    cmdView->show();
    for (const QPointer<QPushButton>& b : std::as_const(m_placed))
        if (b)
            b->show();
}

// The three panel buttons and cmdView_Click all lead to the same view of the whole page, so the
// index makes no difference.
void frm网店网页装修::cmdViewByIE_Click(int index)
{
    Q_UNUSED(index);
    if (EditData.isEmpty())
        return;
    const PageBuildResult built = BuildPageHtml(0);
    applyMuteVisible(built.muteVisible);
    const QString path = WritePreviewPage(built.code);
    if (path.isEmpty())
        return;
    // Overwrites the kind and title that DialogArgs held when the window was loaded; the kind
    // lives on in labAboutMe.
    ReDimArgs(DialogArgs, 2);
    DialogArgs[0] = path;
    DialogArgs[1] = QStringLiteral("网页预览");
    Forms::showModal(QStringLiteral("frmIE"));
}

// The item description and the purchase notes are edited as pages of their own
// in the description editor; a confirmed change goes into the template and the
// panel's page is written again from it.
void frm网店网页装修::cmdEditBBInfo_Click() { editItemPart(PanelPage::Description); }

void frm网店网页装修::cmdEditNotes_Click() { editItemPart(PanelPage::Notes); }

// Opens the description editor on one field of the record and stores a confirmed change. The
// editor gets the mode, the page file and the markup as items 0 to 2 and returns the new markup in
// item 2. The panel's page is then written again and reloaded, while the working page is not
// rebuilt here.
void frm网店网页装修::editItemPart(PanelPage part)
{
    if (EditData.isEmpty())
        return;
    const bool notes = part == PanelPage::Notes;
    // These are positions in the template record; the same one is used to read the field and to
    // write it back.
    const int field = notes ? 23 : 21;
    ReDimArgs(DialogArgs, 4);
    DialogArgs[0] = notes ? QStringLiteral("2") : QStringLiteral("1");
    DialogArgs[1] = MemberTempPath(notes ? QStringLiteral("notes.html") : QStringLiteral("bbinfo.html"));
    DialogArgs[2] = EditData[0].value(field);
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm编辑网页"));
    if (DialogResult != 1 || EditData.isEmpty())
        return;
    QStringList& record = EditData[0];
    // A record shorter than the field was read as empty above and has to grow before the field can
    // be assigned.
    if (record.size() <= field)
        record.resize(field + 1);
    record[field] = DialogArgs.value(2);
    const QString page = DialogArgs.value(1);
    WritePanelPage(page, PanelPageText(part, record[field]));
    WebView* panel = notes ? webNotes : webBBInfo;
    if (!page.isEmpty())
        panel->navigate(page);
}

// ---- Element editing ----

namespace {

const QString kMusicNeedsTemplate =
    QStringLiteral("请您先从“模板库”或“打开模板”功能中调出模板后再进行插入背景音乐的操作。");
const QString kRemoveQuestion = QStringLiteral("您真的确定要移除此图片吗？");

// The item picture slots and the previews for the element dialogs use the same numbered names, so
// slot 3 and a dialog's fourth preview are both picview3.html. A page holds what was written to it
// last.
QString previewPagePath(int n) { return MemberTempPath(QStringLiteral("picview%1.html").arg(n)); }

// Shows a rewritten page: the view reloads it, or opens it the first time.
void reloadPage(WebView* view, const QString& page)
{
    if (view->location().isEmpty())
        view->navigate(page);
    else
        view->refresh();
}

}  // namespace

// Creates four button arrays from one table, each with a button per picture slot. The left and top
// in a row are offsets from the slot's box, and the button's index is the slot number its handler
// gets.
void frm网店网页装修::makeItemPictureButtons()
{
    struct SlotButton {
        std::unique_ptr<ControlArray<QPushButton>>* array;
        const char* name;
        QString caption;
        void (frm网店网页装修::*handler)(int);
        int left, top, width;
    };
    const SlotButton slotButtons[] = {
        {&cmdInputBBPic, "cmdInputBBPic", QStringLiteral("导入"), &frm网店网页装修::cmdInputBBPic_Click, 0, 1590, 510},
        {&cmdRemoveBBPic, "cmdRemoveBBPic", QStringLiteral("移除"), &frm网店网页装修::cmdRemoveBBPic_Click, 525, 1590,
         510},
        {&cmdEditPicTxt, "cmdEditPicTxt", QStringLiteral("描述"), &frm网店网页装修::cmdEditPicTxt_Click, 1050, 1590, 510},
        {&cmdUploadBBPic, "cmdUploadBBPic", QStringLiteral("上传新图片"), &frm网店网页装修::cmdUploadBBPic_Click, 0,
         1920, 1560},
    };
    for (const SlotButton& button : slotButtons) {
        *button.array = std::make_unique<ControlArray<QPushButton>>(QString::fromLatin1(button.name), picBBPic);
        (*button.array)->onLoad([this, button](QPushButton* b, int i) {
            // The callback outlives this method and its table, so it holds a copy of the row and
            // not a reference.
            b->setText(button.caption);
            b->setCursor(Qt::PointingHandCursor);
            // The box grid plus the row's offset: the remove button of slot 5 lies at left 120 +
            // 1650 + 525 = 2295 and top 450 + 2250 + 1590 = 4290.
            placeTwips(b, 120 + (i % 4) * 1650 + button.left, 450 + (i / 4) * 2250 + button.top, button.width, 300);
            connect(b, &QPushButton::clicked, this, [this, i, h = button.handler] { (this->*h)(i); });
        });
        // The loads come after onLoad, which gives the buttons their caption, place and handler.
        for (int i = 0; i < kItemPictureSlots; ++i)
            (*button.array)->load(i);
    }
}

// Gives each overlay array its click handler. The buttons are made later by LayoutEditButtons, so
// the connection is made in the arrays' load callback, and the element's number becomes the
// handler's argument.
void frm网店网页装修::connectElementCommands()
{
    const std::pair<ButtonArray, void (frm网店网页装修::*)(int)> handlers[] = {
        {ButtonArray::Picture, &frm网店网页装修::cmdEditPic_Click},
        {ButtonArray::PictureSmall, &frm网店网页装修::cmdEditPicS_Click},
        {ButtonArray::Text, &frm网店网页装修::cmdEditTxt_Click},
        {ButtonArray::TextSmall, &frm网店网页装修::cmdEditTxtS_Click},
        {ButtonArray::Marquee, &frm网店网页装修::cmdEdit10SPic_Click},
        {ButtonArray::Link, &frm网店网页装修::cmdEditLink_Click},
        {ButtonArray::LinkSmall, &frm网店网页装修::cmdEditLinkS_Click},
    };
    for (const auto& [array, handler] : handlers)
        editArray(array)->onLoad([this, h = handler](QPushButton* b, int i) {
            connect(b, &QPushButton::clicked, this, [this, h, i] { (this->*h)(i); });
        });
    connect(cmdEditIM, &QPushButton::clicked, this, &frm网店网页装修::cmdEditIM_Click);
    connect(cmdEditIMS, &QPushButton::clicked, this, &frm网店网页装修::cmdEditIMS_Click);
    connect(cmdEditHot, &QPushButton::clicked, this, &frm网店网页装修::cmdEditHot_Click);
    connect(cmdSetMusic, &QPushButton::clicked, this, &frm网店网页装修::cmdSetMusic_Click);
    connect(cmdMute, &QPushButton::clicked, this, &frm网店网页装修::cmdMute_Click);
}

void frm网店网页装修::regenerateWorkingPage()
{
    // The page is built first, since the view then reads the working page again. What it shows is
    // the record as it stands at this call, which cmdMute_Click relies on.
    applyMuteVisible(BuildPageHtml(0).muteVisible);
    reloadPage(webPage, WorkingPagePath());
}

// The one path for editing an element. The counts and the index pick an exchange, which names the
// dialog and the fields it needs; ArgsFor copies those into DialogArgs and TakeBack writes them
// back to the same places. The page is rebuilt only after a confirmed change.
void frm网店网页装修::editElement(ElementKind kind, qint64 index)
{
    if (EditData.isEmpty())
        return;
    const ElementCounts counts = CountsFromLabels(labPicButCount->text(), labTxtButCount->text(),
                                                  lab10SPicButCount->text(), labLinkButCount->text());
    const std::optional<ElementExchange> exchange = ExchangeFor(kind, index, counts, EditData[0].size());
    // No exchange fits this index or this record, so no dialog opens.
    if (!exchange)
        return;
    DialogArgs = ArgsFor(*exchange, EditData[0]);
    // Some dialogs show pictures, and their preview pages must be on disk before the dialog opens.
    // They are numbered from 0 in the order WidgetPreviews gives them.
    if (exchange->previews)
        for (int n = 0; const SlotPreview& p : WidgetPreviews(*exchange->previews, DialogArgs))
            CreatePicViewHtml(p.url, p.box, p.box, p.width, p.height, p.background, previewPagePath(n++));
    DialogResult = 0;
    Forms::showModal(exchange->dialog);
    // The dialog may have changed the open template's record only through
    // its items; a record gone meanwhile takes nothing.
    if (DialogResult != 1 || EditData.isEmpty())
        return;
    // Must get the same exchange that filled the items, or the values would land in other fields.
    TakeBack(*exchange, DialogArgs, EditData[0]);
    regenerateWorkingPage();
}

// The large and the small buttons of a kind lead to the same element kind, so the index alone
// names the element and the button's size does not matter.
void frm网店网页装修::cmdEditPic_Click(int index) { editElement(ElementKind::Picture, index); }
void frm网店网页装修::cmdEditPicS_Click(int index) { editElement(ElementKind::Picture, index); }
void frm网店网页装修::cmdEditTxt_Click(int index) { editElement(ElementKind::Text, index); }
void frm网店网页装修::cmdEditTxtS_Click(int index) { editElement(ElementKind::Text, index); }
void frm网店网页装修::cmdEdit10SPic_Click(int index) { editElement(ElementKind::Marquee, index); }
void frm网店网页装修::cmdEditLink_Click(int index) { editElement(ElementKind::Link, index); }
void frm网店网页装修::cmdEditLinkS_Click(int index) { editElement(ElementKind::Link, index); }
// The messenger and hot-item buttons are single ones, so their index is 0.
void frm网店网页装修::cmdEditIM_Click() { editElement(ElementKind::Messenger, 0); }
void frm网店网页装修::cmdEditIMS_Click() { editElement(ElementKind::Messenger, 0); }
void frm网店网页装修::cmdEditHot_Click() { editElement(ElementKind::Hot, 0); }

void frm网店网页装修::cmdSetMusic_Click()
{
    // editElement would return without a word here; a tool bar button has to tell the member why
    // nothing opens.
    if (labOpenFlag->text() == QLatin1String("0") || EditData.isEmpty()) {
        MsgBox::show(kMusicNeedsTemplate, MsgBox::Icon::Warning);
        return;
    }
    editElement(ElementKind::Music, 0);
}

// Silences the music in the shown page but not in the template. The record holds the silent value
// just long enough for the page to be built and then gets the kept one.
void frm网店网页装修::cmdMute_Click()
{
    cmdMute->hide();
    if (EditData.isEmpty() || EditData[0].size() <= TemplateField::Music)
        return;
    const MuteFields music = MuteMusic(EditData[0][TemplateField::Music]);
    EditData[0][TemplateField::Music] = music.silent;
    regenerateWorkingPage();
    // Has to follow the rebuild. Without it the silent value would stay in the record and go into
    // later saves and copies.
    EditData[0][TemplateField::Music] = music.kept;
}

// Writes the slot's preview page and then loads it, in that order, since the view may only refresh
// a page it already shows. Callers have checked the slot number, so only the upper bound is tested
// here.
void frm网店网页装修::showItemPicturePreview(int slot, const PicturePreview& preview)
{
    const QString page = previewPagePath(slot);
    CreatePicViewHtml(preview.url, QStringLiteral("100"), QStringLiteral("100"), preview.width, preview.height,
                      QString(), page);
    if (slot < webBBPic.size())
        reloadPage(webBBPic[slot], page);
}

void frm网店网页装修::cmdInputBBPic_Click(int index)
{
    if (!IsItemPictureSlot(index) || EditData.isEmpty())
        return;
    // Item 0 is the request; the picker's answer comes back in the same list and is read by
    // PickItemPicture and PickedPreview.
    ReDimArgs(PickPictureArgs, 7);
    PickPictureArgs[0] = QStringLiteral("1");
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frmMyUploadFiles"));
    if (DialogResult != 1 || EditData.isEmpty())
        return;
    // The record keeps the slots' data in joined lists, so they are read, changed for this slot
    // and stored as a set.
    StoreItemPictureLists(PickItemPicture(ItemPictureListsOf(EditData[0]), index, PickPictureArgs), EditData[0]);
    showItemPicturePreview(index, PickedPreview(PickPictureArgs));
}

void frm网店网页装修::cmdUploadBBPic_Click(int index)
{
    if (!IsItemPictureSlot(index) || EditData.isEmpty())
        return;
    // Kept as the fallback for any list the dialog does not hand back.
    const ItemPictureLists before = ItemPictureListsOf(EditData[0]);
    DialogArgs = QStringList{QString::number(index), before.pictures, before.sizes, before.captions};
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm上传宝贝图片"));
    if (EditData.isEmpty())
        return;
    // The dialog hands its lists back whether or not it uploaded; a list it
    // did not leave stays as it was.
    const ItemPictureLists after{DialogArgs.size() > 1 ? DialogArgs[1] : before.pictures,
                                 DialogArgs.size() > 2 ? DialogArgs[2] : before.sizes,
                                 DialogArgs.size() > 3 ? DialogArgs[3] : before.captions};
    StoreItemPictureLists(after, EditData[0]);
    // The lists are stored either way, but the preview is redrawn only after an upload.
    if (DialogResult == 1)
        showItemPicturePreview(index, UploadedPreview(after, index));
}

void frm网店网页装修::cmdRemoveBBPic_Click(int index)
{
    if (!IsItemPictureSlot(index) || EditData.isEmpty())
        return;
    // Anything but a clear yes, such as closing the question, keeps the picture.
    if (MsgBox::show(kRemoveQuestion, MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) !=
        MsgBox::Result::Yes)
        return;
    StoreItemPictureLists(RemoveItemPicture(ItemPictureListsOf(EditData[0]), index), EditData[0]);
    // An empty preview overwrites the slot's page, so the removed picture does not stay on screen.
    showItemPicturePreview(index, PicturePreview{});
}

// Edits the captions, which all slots share in one field; item 0 tells the dialog which slot is
// meant. A record too short to have the field opens no dialog.
void frm网店网页装修::cmdEditPicTxt_Click(int index)
{
    if (!IsItemPictureSlot(index) || EditData.isEmpty() || EditData[0].size() <= TemplateField::ItemPicCaptions)
        return;
    DialogArgs = QStringList{QString::number(index), EditData[0][TemplateField::ItemPicCaptions], QString()};
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm图片描述信息"));
    // Item 1 is taken back without looking at DialogResult, so after a cancel it is the dialog's
    // part to have left the item as it was. The record is tested again because it may have changed
    // while the dialog was open.
    if (!EditData.isEmpty() && DialogArgs.size() > 1 && EditData[0].size() > TemplateField::ItemPicCaptions)
        EditData[0][TemplateField::ItemPicCaptions] = DialogArgs[1];
}
