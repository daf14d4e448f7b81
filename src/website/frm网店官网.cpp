#include "website/frm网店官网.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/NameComboBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/WheelScroll.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/AreaUploadRows.h"
#include "site/Footer.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"
#include "tutorial/TeachPanel.h"
#include "website/BuilderViews.h"
#include "website/DomainRow.h"
#include "website/GoodsCategories.h"
#include "platform/forms/InputBox.h"
#include "store/PictureSpace.h"

namespace {

constexpr int kCanvas = -1;  // container: the canvas itself

// The area boxes: place in twips and the box they lie in (kCanvas, 8 for the
// branch-shop frame, 9 for the middle block).
struct AreaBox {
    int left, top, width, height, container;
};
constexpr AreaBox kBoxes[frm网店官网::kAreaBoxes] = {
    {390, 0, 14250, 2250, kCanvas},     {2790, 225, 1800, 1800, kCanvas},   {5340, 1425, 4500, 600, kCanvas},
    {390, 2250, 14250, 375, kCanvas},   {390, 2625, 4200, 3150, kCanvas},   {4590, 2625, 5250, 3150, kCanvas},
    {9840, 2625, 4800, 3150, kCanvas},  {390, 5775, 14250, 750, kCanvas},   {15, 15, 2820, 7470, 8},
    {3390, 6690, 11250, 7500, kCanvas}, {450, 450, 2550, 1950, 9},          {3450, 450, 2550, 1950, 9},
    {450, 2850, 2550, 1950, 9},         {3450, 2850, 2550, 1950, 9},        {6450, 450, 4350, 4350, 9},
    {450, 5250, 10350, 1800, 9},        {390, 14340, 14250, 750, kCanvas},  {390, 15090, 14250, 750, kCanvas},
    {390, 15840, 14250, 4350, kCanvas}, {390, 20190, 14250, 750, kCanvas},  {390, 20940, 1500, 1050, kCanvas},
    {1890, 20940, 2400, 1050, kCanvas}, {4290, 20940, 10350, 1050, kCanvas}, {390, 21990, 1500, 6600, kCanvas},
    {390, 28710, 1500, 6600, kCanvas},  {1905, 22005, 2370, 13185, kCanvas}, {4290, 21990, 10350, 13200, kCanvas},
    {390, 35475, 14245, 750, kCanvas},  {15, 0, 375, 20925, kCanvas},       {14640, 0, 375, 20925, kCanvas},
    {15, 20925, 375, 15300, kCanvas},   {14640, 20925, 375, 15300, kCanvas}, {0, 36225, 15030, 420, kCanvas},
    {435, 37575, 14250, 1500, kCanvas},
};

// How much larger than its box a view is, so that its border and scroll bars
// fall outside the box.
constexpr int kViewMargin = 1000;

const QString kUploadWindow = QStringLiteral("frm上传特定");
const QString kGoodsSection = QStringLiteral("第20至26区为分类商品设置区，您尚未添加商品分类，请您先添加商品分类后再继续...") +
                              QChar(13) + QChar(13) +
                              QStringLiteral("注：点击22区上方的“添加商品分类”按钮即可进行添加商品分类的操作。");
const QString kSwitched = QStringLiteral("网站更成功！");
const QString kNotSwitched = QStringLiteral("网站更失败,请您稍后再试...");

QColor runtimeColor(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The colour a site field names; a copy goes to HtmlToColor, which strips
// its argument's "#", so the site's versions stay as they were.
QColor fieldColour(int version, int field)
{
    QString copy = SiteField(version, field);
    return runtimeColor(HtmlToColor(copy));
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

QFrame* region(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    return f;
}

QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->hide();
    return l;
}

// A button face: its words in white on a coloured block; an upright button
// writes them one character under the other.
QPixmap faceOf(const QString& text, QSize size, const QColor& colour)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(std::max(9, std::min(13, size.height() - 8)));
    const bool upright = size.height() > size.width() * 2;
    if (upright)
        f.setPixelSize(std::max(9, std::min(13, size.width() - 6)));
    f.setBold(true);
    p.setFont(f);
    QString words = text;
    if (upright) {
        words.clear();
        for (QChar c : text)
            words += QString(c) + QLatin1Char('\n');
        words.chop(1);
    }
    p.drawText(pm.rect(), Qt::AlignCenter, words);
    return pm;
}

QPixmap redCross(int pixels)
{
    QPixmap pm(pixels, pixels);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 2.5));
    const int m = pixels / 4;
    p.drawLine(m, m, pixels - m, pixels - m);
    p.drawLine(pixels - m, m, m, pixels - m);
    p.setPen(QColor(160, 160, 160));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, pixels - 1, pixels - 1);
    return pm;
}

// Replaces the colour dialog's previews with copies of a background page.
void preparePreviews(const QString& backPage)
{
    const QString setpic = SitePagePath(QStringLiteral("setpic"));
    const QString viewcolor = SitePagePath(QStringLiteral("viewcolor"));
    QFile::remove(setpic);
    QFile::remove(viewcolor);
    const QString source = SitePagePath(backPage);
    if (QFile::exists(source)) {
        QFile::copy(source, setpic);
        QFile::copy(source, viewcolor);
    }
}

}  // namespace

frm网店官网::frm网店官网() : Form(QStringLiteral("frm网店官网"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    teachpicTeach = new ::teachpicTeach(this, *TeachHostForForm(QStringLiteral("frm网店官网")));
    teachpicTeach->setLayoutCallback([this] { Form_Resize(); });

    buildAdvertStrip();
    buildToolBar();
    buildCanvas();

    picNetToService = new WaitPanel(this, "picNetToService", QStringLiteral("正在读取数据，请您稍候..."));
    picNetToService->label()->setObjectName(QStringLiteral("Label8"));
    placeTwips(picNetToService, 2610, 2310, 6060, 900);
    picNetToService->hide();

    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    picOpeMsg = new TipPanel(
        this, [](int n) { return GetUserSetting(n); }, [](int n, const QString& v) { return SetUserSetting(n, v); },
        look);
    picOpeMsg->setObjectName(QStringLiteral("picOpeMsg"));
    placeTwips(picOpeMsg, 6180, 3810, 4500, 1875);
    picOpeMsg->hide();

    labMBURL = hiddenLabel(this, "labMBURL");
    labWidth = hiddenLabel(this, "labWidth", QStringLiteral("100"));
    labHeight = hiddenLabel(this, "labHeight", QStringLiteral("100"));
    labAddWatermark = hiddenLabel(this, "labAddWatermark", QStringLiteral("0"));
    labCutPicPath = hiddenLabel(this, "labCutPicPath");
    labCutFileName = hiddenLabel(this, "labCutFileName");
    labZipPicPath = hiddenLabel(this, "labZipPicPath");
    labRotation = hiddenLabel(this, "labRotation", QStringLiteral("0"));
    labUploadWatermarkBorder = hiddenLabel(this, "labUploadWatermarkBorder", QStringLiteral("0"));
    labZipPicWidth = hiddenLabel(this, "labZipPicWidth");
    labZipPicHeight = hiddenLabel(this, "labZipPicHeight");
    labUploadJM = hiddenLabel(this, "labUploadJM", QStringLiteral("0"));
    labFileSN = hiddenLabel(this, "labFileSN");

    connect(&Timer1, &QTimer::timeout, this, &frm网店官网::Timer1_Timer);
    Timer1.setInterval(100);
    connectCommands();
    centerOnScreen();
}

void frm网店官网::connectCommands()
{
    const auto on = [this](QPushButton* b, void (frm网店官网::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Forms::guard([this, handler] { (this->*handler)(); }); });
    };
    for (int area = 0; area < kAreaBoxes; ++area)
        connect(cmdEdit->at(area), &QPushButton::clicked, this,
                [this, area] { Forms::guard([this, area] { cmdEdit_Click(area); }); });
    on(cmdAddType, &frm网店官网::cmdAddType_Click);
    on(cmdManage, &frm网店官网::cmdManage_Click);
    on(cmdSetGoods, &frm网店官网::cmdSetGoods_Click);
    on(cmdSetGoodsType, &frm网店官网::cmdSetGoodsType_Click);
    on(cmdSetTJGoods, &frm网店官网::cmdSetTJGoods_Click);
    on(cmdSetShops, &frm网店官网::cmdSetShops_Click);
    on(cmdSetMusic, &frm网店官网::cmdSetMusic_Click);
    on(cmdRegDomain, &frm网店官网::cmdRegDomain_Click);
    on(cmdPicManage, &frm网店官网::cmdPicManage_Click);
    on(cmdSuggest, &frm网店官网::cmdSuggest_Click);
}

QPushButton* frm网店官网::button(QWidget* parent, const QString& name, const QString& face, int left, int top,
                                 int width, int height)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    dress(b, parent, face, left, top, width, height);
    return b;
}

void frm网店官网::dress(QPushButton* b, QWidget* parent, const QString& face, int left, int top, int width, int height)
{
    if (b->parentWidget() != parent)
        b->setParent(parent);
    const QSize size(Twips::toPixels(width), Twips::toPixels(height));
    b->setIcon(QIcon(faceOf(face, size, QColor(0x2f, 0x7f, 0xc8))));
    b->setIconSize(size);
    b->setAccessibleName(face);
    b->setToolTip(face);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0}"));
    placeTwips(b, left, top, width, height);
    b->show();
}

void frm网店官网::buildAdvertStrip()
{
    picAD = region(this, "picAD");
    setBackColour(picAD, Qt::white);
    placeTwips(picAD, 0, 0, 15345, 1050);
    webAD = WebView::create(picAD, QStringLiteral("webAD"));
    webAD->setSilent(true);
    placeTwips(webAD, -30, -30, 15345, AdvertStrip::kPages * AdvertStrip::kRow + 60);
    picADPage = region(picAD, "picADPage");
    setBackColour(picADPage, Qt::white);
    placeTwips(picADPage, 15015, 0, 390, 1905);
    imgAD = std::make_unique<ControlArray<QToolButton>>(QStringLiteral("imgAD"), picADPage);
    imgAD->onLoad([this](QToolButton* b, int i) {
        b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        placeTwips(b, 30, i == 0 ? 30 : 690, 300, 300);
        connect(b, &QToolButton::clicked, this, [this, i] { imgAD_Click(i); });
    });
    imgAD->load(0)->hide();
    imgAD->load(1);
    labADPage = new QLabel(QStringLiteral("1"), picADPage);
    labADPage->setObjectName(QStringLiteral("labADPage"));
    setTextColour(labADPage, QColor(255, 0, 0));
    placeTwips(labADPage, 60, 450, 300, 240);
}

void frm网店官网::fitDomainRow()
{
    // A text other than the abbreviation shown is a new address (the
    // registration writes it from its own window).
    if (labDomainName->text() != m_domainShown)
        m_domainText = labDomainName->text();
    const QFontMetrics metrics(labDomainName->font());
    QWidget* const row[DomainRowButtons] = {cmdRegDomain, cmdSaveMirrorFile, cmdOpenTeach,
                                            cmdCloseTeach, cmdSuggest,        cmdQuit};
    // From where the buttons stand now: the registration places them itself.
    int placed[DomainRowButtons];
    for (int b = 0; b < DomainRowButtons; ++b)
        placed[b] = leftTwips(row[b]);
    const DomainRowPlaces places =
        DomainRowLayout(Twips::fromPixels(metrics.horizontalAdvance(m_domainText)), placed);
    // Too long for the row: shortened in its middle, where the beginning
    // and the service's domain stay readable; the tip holds all of it.
    m_domainShown = places.shortened
                        ? metrics.elidedText(m_domainText, Qt::ElideMiddle, Twips::toPixels(places.labelWidth - 30))
                        : m_domainText;
    if (labDomainName->text() != m_domainShown)
        labDomainName->setText(m_domainShown);
    if (places.shortened || !labDomainName->toolTip().isEmpty())
        labDomainName->setToolTip(m_domainText);
    resizeTwips(labDomainName, places.labelWidth, std::max(300, Twips::fromPixels(metrics.height())));
    for (int b = 0; b < DomainRowButtons; ++b)
        moveTwips(row[b], places.lefts[b], topTwips(row[b]));
}

bool frm网店官网::eventFilter(QObject* watched, QEvent* event)
{
    // A new address (the registration writes it in bold, from its own
    // window) asks the tool bar for room: the row is fitted again.
    if (watched == picToolsFrame && event->type() == QEvent::LayoutRequest)
        fitDomainRow();
    // The colour dialog paints the canvas from its own window.
    if (watched == picWeb && event->type() == QEvent::PaletteChange)
        followCanvasColour();
    return Form::eventFilter(watched, event);
}

void frm网店官网::buildToolBar()
{
    picTools = region(this, "picTools");
    placeTwips(picTools, -15, 1035, 15375, 1275);
    picToolsFrame = region(picTools, "picToolsFrame");
    placeTwips(picToolsFrame, -15, 0, 15315, 1245);
    picToolsFrame->installEventFilter(this);

    Label19 = new QLabel(QStringLiteral("您的网站域名："), picToolsFrame);
    Label19->setObjectName(QStringLiteral("Label19"));
    placeTwips(Label19, 60, 120, 1470, 255);
    labDomainName = new QLabel(picToolsFrame);
    labDomainName->setObjectName(QStringLiteral("labDomainName"));
    setTextColour(labDomainName, QColor(255, 0, 0));
    placeTwips(labDomainName, 1530, 120, 3150, 300);
    txtDomainName = new QLineEdit(picToolsFrame);
    txtDomainName->setObjectName(QStringLiteral("txtDomainName"));
    placeTwips(txtDomainName, 1950, 75, 1950, 300);

    cmdRegDomain = button(picToolsFrame, QStringLiteral("cmdRegDomain"), QStringLiteral("注册域名"), 4830, 30, 1065, 390);
    cmdTestDomain = button(picToolsFrame, QStringLiteral("cmdTestDomain"), QStringLiteral("测试域名"), 4830, 30, 1065, 390);
    cmdTestDomain->hide();
    cmdSaveMirrorFile =
        button(picToolsFrame, QStringLiteral("cmdSaveMirrorFile"), QStringLiteral("导出网站文件"), 5985, 30, 1965, 390);
    cmdCloseTeach =
        button(picToolsFrame, QStringLiteral("cmdCloseTeach"), QStringLiteral("关闭教学视频"), 8010, 30, 1980, 390);
    cmdOpenTeach = button(picToolsFrame, QStringLiteral("cmdOpenTeach"), QStringLiteral("打开教学视频"), 8025, 30, 1980, 390);
    cmdSuggest = button(picToolsFrame, QStringLiteral("cmdSuggest"), QStringLiteral("意见和建议"), 12165, 30, 1725, 390);
    cmdQuit = button(picToolsFrame, QStringLiteral("cmdQuit"), QStringLiteral("退出"), 14160, 30, 1065, 390);
    cmdTemplate = button(picToolsFrame, QStringLiteral("cmdTemplate"), QStringLiteral("网站模板库"), 60, 480, 1725, 390);
    cmdSetMusic = button(picToolsFrame, QStringLiteral("cmdSetMusic"), QStringLiteral("背景音乐设置"), 1875, 480, 1965, 390);
    cmdViewMySite =
        button(picToolsFrame, QStringLiteral("cmdViewMySite"), QStringLiteral("查看我的网站"), 3930, 480, 1965, 390);
    cmdPicManage = button(picToolsFrame, QStringLiteral("cmdPicManage"), QStringLiteral("图片管理"), 5985, 480, 1515, 390);
    cmdPicEdit = button(picToolsFrame, QStringLiteral("cmdPicEdit"), QStringLiteral("图像编辑"), 5985, 480, 1515, 390);
    cmdPicEdit->hide();

    Picture3 = region(picToolsFrame, "Picture3");
    placeTwips(Picture3, 7605, 435, 7635, 465);
    webAD3 = WebView::create(Picture3, QStringLiteral("webAD3"));
    webAD3->setSilent(true);
    placeTwips(webAD3, -30, -30, 7635 + kViewMargin, 465 + 750);

    QFrame* strip = region(picToolsFrame, "picAD2Strip");
    placeTwips(strip, -15, 900, 15270, 360);
    Picture2 = region(strip, "Picture2");
    placeTwips(Picture2, 4950, -60, 10260, 705);
    webAD2 = WebView::create(Picture2, QStringLiteral("webAD2"));
    webAD2->setSilent(true);
    placeTwips(webAD2, -30, -30, 10260 + kViewMargin, 705 + kViewMargin);

    connect(cmdOpenTeach, &QPushButton::clicked, this, &frm网店官网::cmdOpenTeach_Click);
    connect(cmdCloseTeach, &QPushButton::clicked, this, &frm网店官网::cmdCloseTeach_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm网店官网::cmdQuit_Click);
    connect(cmdTemplate, &QPushButton::clicked, this, &frm网店官网::cmdTemplate_Click);
    connect(cmdViewMySite, &QPushButton::clicked, this, &frm网店官网::cmdViewMySite_Click);
    connect(cmdSaveMirrorFile, &QPushButton::clicked, this, &frm网店官网::cmdSaveMirrorFile_Click);
}

void frm网店官网::buildCanvas()
{
    picFrame = region(this, "picFrame");
    placeTwips(picFrame, 0, 2310, 15375, 8385);
    picWeb = region(picFrame, "picWeb");
    placeTwips(picWeb, 0, 0, 15015, 40000);
    picWeb->installEventFilter(this);
    vscWeb = new ScrollBar(picFrame, "vscWeb");
    vscWeb->setRange(0, 31217);
    vscWeb->setSingleStep(600);
    vscWeb->setPageStep(3000);
    placeTwips(vscWeb, 15375 - 330, 0, 315, 8385 - 60);
    connect(vscWeb, &ScrollBar::Change, this, &frm网店官网::vscWeb_Change);
    connect(vscWeb, &ScrollBar::Scroll, this, &frm网店官网::vscWeb_Scroll);
    // The wheel over the canvas scrolls the canvas. The area views are
    // larger than their boxes and never scroll themselves, and a page view
    // keeps the wheel for itself, so it is caught on its way to them.
    new WheelScroll(picFrame, vscWeb);

    // The frame boxes lie under the area boxes.
    webBack = WebView::create(picWeb, QStringLiteral("webBack"));
    placeTwips(webBack, 16900, 180, 17000, 42500);
    picMidBack = region(picWeb, "picMidBack");
    placeTwips(picMidBack, 390, 6525, 14250, 7815);
    webMidBack = WebView::create(picMidBack, QStringLiteral("webMidBack"));
    placeTwips(webMidBack, -30, -30, 14250 + kViewMargin, 7815 + kViewMargin);
    picGoodsBack = region(picWeb, "picGoodsBack");
    placeTwips(picGoodsBack, 390, 21990, 14250, 13320);
    webGoodsBack = WebView::create(picGoodsBack, QStringLiteral("webGoodsBack"));
    placeTwips(webGoodsBack, -30, -30, 14250 + kViewMargin, 13320 + kViewMargin);
    picA8Back = region(picWeb, "picA8Back");
    placeTwips(picA8Back, 390, 6690, 2850, 7500);
    webShopBorder = WebView::create(picA8Back, QStringLiteral("webShopBorder"));
    placeTwips(webShopBorder, -30, -30, 2850 + kViewMargin, 7500 + kViewMargin);
    for (WebView* v : {webBack, webMidBack, webGoodsBack, webShopBorder}) {
        v->setSilent(true);
        v->setLocalPageMayLoadRemote(true);
        v->setLocalPageMayReadFiles(false);
    }

    picPage = std::make_unique<ControlArray<QFrame>>(QStringLiteral("picPage"), picWeb);
    cmdEdit = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdEdit"), picWeb);
    picCloseArea = std::make_unique<ControlArray<ClickLabel>>(QStringLiteral("picCloseArea"), picWeb);
    cmdShowArea = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdShowArea"), picWeb);
    cmdUploadAreaPic = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdUploadAreaPic"), picWeb);
    cmdSetColor = std::make_unique<ControlArray<QPushButton>>(QStringLiteral("cmdSetColor"), picWeb);
    // Box 9 before the boxes inside it, box 8's frame before box 8.
    for (int area = 0; area < kAreaBoxes; ++area)
        buildAreaBox(area);

    // The show buttons lie where their boxes are, above them.
    struct Place {
        int area, left, top;
    };
    const Place shows[] = {{1, 2790, 210},  {2, 5340, 1440}, {10, 480, 450},  {11, 3450, 450},
                           {12, 450, 2850}, {13, 3450, 2850}, {14, 6450, 450}, {15, 450, 5250}};
    for (const Place& s : shows) {
        QWidget* parent = s.area >= 10 ? picPage->at(9) : picWeb;
        QPushButton* b = cmdShowArea->load(s.area);
        dress(b, parent, QString::number(s.area) + QStringLiteral(".显示"), s.left, s.top, 1380, 330);
        b->hide();
        b->raise();
        connect(b, &QPushButton::clicked, this, [this, a = s.area] { cmdShowArea_Click(a); });
    }

    picA20ToA26 = region(picWeb, "picA20ToA26");
    setBackColour(picA20ToA26, QColor(0x33, 0x66, 0x99));
    placeTwips(picA20ToA26, 390, 20490, 9285, 450);
    Label2 = new QLabel(QStringLiteral("当前商品分类(20区至26区)"), picA20ToA26);
    Label2->setObjectName(QStringLiteral("Label2"));
    setTextColour(Label2, QColor(255, 255, 0));
    placeTwips(Label2, 60, 90, 2600, 300);
    cobGoodsType = new NameComboBox(picA20ToA26);
    cobGoodsType->setObjectName(QStringLiteral("cobGoodsType"));
    placeTwips(cobGoodsType, 2685, 30, 2235, 390);
    connect(cobGoodsType, &QComboBox::activated, this, &frm网店官网::selectCategory);
    cmdAddType = button(picA20ToA26, QStringLiteral("cmdAddType"), QStringLiteral("添加商品分类"), 4950, 30, 2085, 390);
    cmdManage = button(picA20ToA26, QStringLiteral("cmdManage"), QStringLiteral("商品分类管理"), 7110, 30, 2085, 390);

    struct ColourButton {
        int left, top, width, height;
        const char* face;
    };
    const ColourButton colours[] = {{2940, 11040, 315, 2745, "分店围框颜色"},
                                    {3255, 7620, 315, 2745, "8~15区围框颜色"},
                                    {3960, 24135, 315, 2745, "商品围框颜色"},
                                    {6570, 36945, 2580, 330, "网站首页背景色设置"}};
    for (int i = 0; i < 4; ++i) {
        const ColourButton& c = colours[i];
        QPushButton* b = cmdSetColor->load(i);
        dress(b, picWeb, QString::fromUtf8(c.face), c.left, c.top, c.width, c.height);
        b->raise();
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSetColor_Click(i); });
    }
}

void frm网店官网::buildAreaBox(int area)
{
    const AreaBox& g = kBoxes[area];
    QWidget* container = g.container == kCanvas ? static_cast<QWidget*>(picWeb)
                         : g.container == 8     ? static_cast<QWidget*>(picA8Back)
                                                : static_cast<QWidget*>(picPage->at(g.container));
    QFrame* box = picPage->load(area);
    box->setParent(container);
    placeTwips(box, g.left, g.top, g.width, g.height);
    box->show();

    // Out of sight until the first tick puts it in place, so that the window
    // is up before any page engine starts.
    WebView* view = WebView::create(box, ControlArray<QWidget>::elementName(QStringLiteral("webPage"), area));
    view->setSilent(true);
    view->setLocalPageMayLoadRemote(true);
    view->setLocalPageMayReadFiles(false);
    placeTwips(view, g.width, g.height, g.width + kViewMargin, g.height + kViewMargin);
    m_webPage[size_t(area)] = view;

    int left = 0, top = 0, width = 1380, height = 330;
    switch (area) {
    case 6: top = 450; break;
    case 9: top = 15; break;
    case 21:
    case 22: left = -15; break;
    case 23: left = -15, top = -15; break;
    case 28: left = 75, top = 3165, width = 315, height = 2490; break;
    case 29: left = 15, top = 3165, width = 315, height = 2490; break;
    case 30: left = 75, top = 3765, width = 315, height = 2745; break;
    case 31: left = 15, top = 3765, width = 315, height = 2745; break;
    case 32: left = 6570, width = 2580; break;
    case 33: width = 1050; break;
    default: break;
    }
    QPushButton* edit = cmdEdit->load(area);
    dress(edit, box, QString::number(area) + QStringLiteral(".设置"), left, top, width, height);
    if (area == 33)
        edit->hide();

    if (AreaHasShowButton(area)) {
        ClickLabel* cross = picCloseArea->load(area);
        cross->setParent(box);
        cross->setPixmap(redCross(Twips::toPixels(285)));
        cross->setCursor(Qt::PointingHandCursor);
        cross->setToolTip(QStringLiteral("隐藏此区"));
        placeTwips(cross, 1440, 30, 285, 285);
        cross->show();
        connect(cross, &ClickLabel::clicked, this, [this, area] { picCloseArea_Click(area); });
    }

    struct Upload {
        int area, member, left, top, width, height;
    };
    static constexpr Upload uploads[] = {{2, 0, 1950, 0, 1755, 330},   {5, 1, 0, 420, 1755, 330},
                                         {15, 2, 2115, 135, 1755, 330}, {23, 3, 0, 495, 315, 1770},
                                         {24, 4, 0, 495, 315, 1770}};
    for (const Upload& u : uploads) {
        if (u.area != area)
            continue;
        QPushButton* b = cmdUploadAreaPic->load(u.member);
        dress(b, box, QString::number(area) + QStringLiteral(".上传图片"), u.left, u.top, u.width, u.height);
        connect(b, &QPushButton::clicked, this, [this, m = u.member] { cmdUploadAreaPic_Click(m); });
    }

    switch (area) {
    case 6:
        cmdHot = button(box, QStringLiteral("cmdHot"), QStringLiteral("6.热点关注设置"), 0, 915, 2550, 330);
        connect(cmdHot, &QPushButton::clicked, this, &frm网店官网::cmdHot_Click);
        break;
    case 8: cmdSetShops = button(box, QStringLiteral("cmdSetShops"), QStringLiteral("8.分店设置"), 0, 435, 1755, 330); break;
    case 18:
        cmdSetTJGoods = button(box, QStringLiteral("cmdSetTJGoods"), QStringLiteral("18.推荐商品设置"), 0, 435, 2580, 330);
        break;
    case 25:
        cmdSetGoodsType =
            button(box, QStringLiteral("cmdSetGoodsType"), QStringLiteral("25.商品小分类设置"), 0, 465, 2280, 330);
        break;
    case 26: cmdSetGoods = button(box, QStringLiteral("cmdSetGoods"), QStringLiteral("26.商品设置"), 15, 480, 1755, 330); break;
    default: break;
    }
    // The buttons over the view.
    for (QObject* child : box->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w != view && !qobject_cast<QFrame*>(w))
            w->raise();
}

// ------------------------------------------------------------------ lifecycle

void frm网店官网::Form_Load()
{
    FirstTickDone = false;
    if (SmallScreen)
        maximizeWindow();

    setWindowTitle(QStringLiteral("Velmora【网店官网自助创建】 版本:") + AppVersion + QStringLiteral("        欢迎 ") +
                   CurrentUser + QStringLiteral(" 使用！"));

    moveTwips(webAD, -30, -30);
    moveTwips(picAD, 0, 0);
    moveTwips(picWeb, leftTwips(picWeb), 0);
    moveTwips(webAD2, -30, -30);
    moveTwips(picPage->at(28), 15, 0);
    moveTwips(picPage->at(29), 14640, topTwips(picPage->at(28)));
    moveTwips(picPage->at(30), leftTwips(picPage->at(28)), 20925);
    moveTwips(picPage->at(31), leftTwips(picPage->at(29)), topTwips(picPage->at(30)));
    moveTwips(picPage->at(32), 0, topTwips(picPage->at(32)));
    moveTwips(webShopBorder, -30, -30);
    moveTwips(webMidBack, -30, -30);
    moveTwips(webGoodsBack, -30, -30);
    moveTwips(picMidBack, 390, 6525);
    moveTwips(picGoodsBack, 390, 21990);

    applySiteColours();

    cobGoodsType->clear();
    for (qsizetype i = 0; i < GoodsType.size(); ++i) {
        const QString name = SiteValue(GoodsType, i, 0);
        if (!name.isEmpty())
            cobGoodsType->addItem(name);
    }
    if (cobGoodsType->count() > 0) {
        selectCategory(0);
        CurrentGoodsType = 0;
    }

    for (int n = 0; n < kSiteAreas; ++n) {
        webPage(n)->navigate(SitePagePath(QString::number(n)));
        const AreaOpening opening = AreaAtLoad(n, SiteField(WorkingVersion, 10 * n + 5));
        if (opening.boxHidden)
            picPage->at(n)->hide();
        if (opening.showButtonShown)
            cmdShowArea->at(n)->show();
    }
    showGoodsSection(cobGoodsType->count() > 0);
    webPage(33)->navigate(SitePagePath(QStringLiteral("33")));
    webBack->navigate(SitePagePath(QStringLiteral("b")));
    webShopBorder->navigate(SitePagePath(QStringLiteral("b1")));
    webMidBack->navigate(SitePagePath(QStringLiteral("b2")));
    webGoodsBack->navigate(SitePagePath(QStringLiteral("b3")));

    const QString sub = LoginField(12);
    {
        // Enough blanks to carry the service domain past the name box.
        const QFontMetricsF metrics(labDomainName->font());
        const int blanks = DomainBlanks([&](int n) {
            return int(metrics.horizontalAdvance(QStringLiteral("www.") + QString(n, QLatin1Char(' '))) *
                       Twips::kPerPixel);
        });
        labDomainName->setText(QStringLiteral("www.") + QString(blanks, QLatin1Char(' ')) + ServiceDomain);
    }
    if (!sub.isEmpty()) {
        const QString name = QStringLiteral("www.") + sub + ServiceDomain;
        labDomainName->setText(name);
        labDomainName->setToolTip(name);
        QFont f = labDomainName->font();
        f.setBold(true);
        f.setPointSize(12);
        labDomainName->setFont(f);
        setTextColour(labDomainName, QColor(255, 0, 0));
        txtDomainName->hide();
        cmdCloseTeach->hide();
    }
    fitDomainRow();

    teachpicTeach->AutoShow(31);

    // The tip points at the template button: the tool bar is laid out for
    // the window first, wherever the tutorial has put it.
    Form_Resize();
    if (!sub.isEmpty())
        showTip40();

    webAD->navigate(BuilderAdvertUrl(QDate::currentDate()));
    webAD2->navigate(BuilderSideAdvertUrl(1));
    webAD3->navigate(BuilderSideAdvertUrl(2));

    GoodsTypeClickEnabled = true;
    Form_Resize();
    Timer1.setInterval(100);
    Timer1.start();
}

void frm网店官网::showTip40()
{
    const QString tip = QStringLiteral("提示：") + QChar(13) +
                        QStringLiteral("    您可以从“网站模板库”中选择一个自己喜欢的模板，然后再进行自助设计。");
    if (!picOpeMsg->showTip(40, tip))
        return;
    QFont f = picOpeMsg->labOpeMsg()->font();
    f.setPointSize(10);
    picOpeMsg->labOpeMsg()->setFont(f);
    picOpeMsg->placeClear(QPoint(Twips::toPixels(leftTwips(picToolsFrame) + 855), Twips::toPixels(topTwips(picTools) + 900)),
                          tipKeepsClearOf());
    picOpeMsg->raise();
}

void frm网店官网::Form_Resize()
{
    if (!picTools)
        return;
    BuilderLayoutInput in;
    in.windowWidth = outerWidthTwips();
    in.windowHeight = outerHeightTwips();
    in.tutorialVisible = !teachpicTeach->isHidden();
    in.tutorialWidth = widthTwips(teachpicTeach);
    in.toolsWidth = widthTwips(picTools);
    in.toolsFrameWidth = widthTwips(picToolsFrame);
    in.waitWidth = widthTwips(picNetToService);
    in.waitHeight = heightTwips(picNetToService);
    in.frameWidth = widthTwips(picFrame);
    in.frameHeight = heightTwips(picFrame);
    in.canvasWidth = widthTwips(picWeb);
    const BuilderLayout out = LayOutBuilder(in);

    auto left = [](QWidget* w, double twips) { w->move(Twips::toPixels(twips), w->y()); };
    auto width = [](QWidget* w, int twips) { w->resize(Twips::toPixels(twips), w->height()); };
    auto height = [](QWidget* w, int twips) { w->resize(w->width(), Twips::toPixels(twips)); };
    left(teachpicTeach, *out.tutorialLeft);
    if (out.toolsWidth)
        width(picTools, *out.toolsWidth);
    left(picToolsFrame, *out.toolsFrameLeft);
    picNetToService->move(Twips::toPixels(*out.waitLeft), Twips::toPixels(*out.waitTop));
    if (out.advertWidth)
        width(picAD, *out.advertWidth);
    if (out.advertViewWidth)
        width(webAD, *out.advertViewWidth);
    left(picADPage, *out.advertPageLeft);
    if (out.frameWidth)
        width(picFrame, *out.frameWidth);
    if (out.frameHeight)
        height(picFrame, *out.frameHeight);
    if (out.scrollHeight)
        height(vscWeb, *out.scrollHeight);
    left(vscWeb, *out.scrollLeft);
    left(picWeb, *out.canvasLeft);
    keepTipClear();
}

void frm网店官网::keepTipClear()
{
    // The canvas and the tool bar move under a tip that stays up.
    if (picOpeMsg && !picOpeMsg->isHidden())
        picOpeMsg->placeClear(picOpeMsg->pos(), tipKeepsClearOf());
}

QList<QWidget*> frm网店官网::tipKeepsClearOf() const
{
    // The tutorial's knob moves along its bar while the movie plays.
    QList<QWidget*> places;
    if (QWidget* bar = teachpicTeach->findChild<QWidget*>(QStringLiteral("teachPicture3")))
        places << bar;
    return places;
}

void frm网店官网::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    Q_UNUSED(cancel);
    Q_UNUSED(unloadMode);
    Timer1.stop();
    EmptyBuilderTempFolder();
}

void frm网店官网::cmdQuit_Click()
{
    EmptyBuilderTempFolder();
    Unload();
}

void frm网店官网::cmdOpenTeach_Click() { teachpicTeach->Open(); }
void frm网店官网::cmdCloseTeach_Click() { teachpicTeach->Close(); }

void frm网店官网::Timer1_Timer()
{
    if (!FirstTickDone) {
        FirstTickDone = true;
        Timer1.setInterval(1000);
        for (int n = 0; n < kAreaBoxes; ++n)
            moveTwips(webPage(n), -30, -30);
        return;
    }
    Advert.tick();
    showAdvert();
}

void frm网店官网::imgAD_Click(int index)
{
    Advert.viewTop = topTwips(webAD);
    Advert.arrowClick(index);
    showAdvert();
}

void frm网店官网::showAdvert()
{
    moveTwips(webAD, leftTwips(webAD), Advert.viewTop);
    labADPage->setText(Advert.page);
    imgAD->at(0)->setVisible(Advert.upShown);
    imgAD->at(1)->setVisible(Advert.downShown);
}

void frm网店官网::vscWeb_Change()
{
    moveTwips(picWeb, leftTwips(picWeb), -vscWeb->value());
    keepTipClear();
}
void frm网店官网::vscWeb_Scroll() { vscWeb_Change(); }

void frm网店官网::cmdClosOpeMsg_Click() { picOpeMsg->cmdClosOpeMsg_Click(); }
void frm网店官网::imgCloseOpe_Click() { picOpeMsg->cmdClosOpeMsg_Click(); }

// ------------------------------------------------------------------ categories

void frm网店官网::selectCategory(int index)
{
    {
        const QSignalBlocker quiet(cobGoodsType);
        cobGoodsType->setCurrentIndex(index);
    }
    cobGoodsType_Click();
}

void frm网店官网::cobGoodsType_Click()
{
    if (!GoodsTypeClickEnabled)
        return;
    const int found = FindGoodsAreaRecord(cobGoodsType->currentText());
    if (found >= 0)
        CurrentGoodsType = found;
    LoadGoodsCategoryIntoSite(CurrentGoodsType);
    CompleteGoodsAreaCodes();
    RegenerateGoodsAreas(true);
    refresh(webGoodsBack);
    for (int n = 20; n <= 26; ++n)
        refresh(webPage(n));
}

bool frm网店官网::GoodsCategoryGuard()
{
    if (!cobGoodsType->currentText().trimmed().isEmpty())
        return true;
    MsgBox::info(kGoodsSection);
    return false;
}

// ------------------------------------------------------------------ area commands

void frm网店官网::refresh(WebView* view) { view->execCommand(QStringLiteral("Refresh")); }

void frm网店官网::applySiteColours()
{
    // The page's background is the published one; the others are what the
    // builder edits.
    const QColor page = SiteField(PublishVersion, 331).isEmpty() ? QColor(Qt::white) : fieldColour(PublishVersion, 331);
    setBackColour(picWeb, page);
    setBackColour(picFrame, page);
    setBackColour(picA8Back, fieldColour(WorkingVersion, 333));
    setBackColour(picMidBack, fieldColour(WorkingVersion, 334));
    setBackColour(picGoodsBack, fieldColour(WorkingVersion, 335));
    // A colour the canvas had already changes nothing it would be told of.
    followCanvasColour();
}

void frm网店官网::followCanvasColour()
{
    const QColor page = picWeb->palette().color(QPalette::Window);
    for (int n = 0; n < kAreaBoxes; ++n)
        if (WebView* view = webPage(n))
            view->setPageBackgroundColor(n == 8 ? QColor(Qt::white) : page);
}

void frm网店官网::showGoodsSection(bool shown)
{
    for (int n = 20; n <= 26; ++n)
        picPage->at(n)->setVisible(shown && !AreaAtLoad(n, SiteField(WorkingVersion, 10 * n + 5)).boxHidden);
    picGoodsBack->setVisible(shown);
    cmdSetColor->at(2)->setVisible(shown);
}

void frm网店官网::refreshAllViews()
{
    for (int n = 0; n < kAreaBoxes; ++n)
        refresh(webPage(n));
    for (WebView* v : {webBack, webMidBack, webGoodsBack, webShopBorder})
        refresh(v);
}

std::vector<std::pair<WebView*, QByteArray>> frm网店官网::shownPages() const
{
    std::vector<WebView*> areas;
    for (int n = 0; n < kAreaBoxes; ++n)
        areas.push_back(webPage(n));
    return ReadShownPages(ShownPageFiles(areas, {webBack, webMidBack, webGoodsBack, webShopBorder}));
}

void frm网店官网::refreshChangedViews(const std::vector<std::pair<WebView*, QByteArray>>& before)
{
    for (WebView* view : ChangedViews(before, shownPages()))
        refresh(view);
}

void frm网店官网::switchArea(int index, bool show)
{
    const int field = 10 * index + 1 + 4;
    const QString old = SiteField(WorkingVersion, field);
    const QString code = (show ? QStringLiteral("1") : QStringLiteral("0")) + old.mid(1);
    SiteChange change;
    change.fields = {{field, code}};
    const QString answer = CommitSiteChange(change, picNetToService);
    if (answer != QLatin1String("OK_0001")) {
        MsgBox::info(kNotSwitched);
        return;
    }
    picPage->at(index)->setVisible(show);
    cmdShowArea->at(index)->setVisible(!show);
    MsgBox::info(kSwitched);
}

void frm网店官网::picCloseArea_Click(int index)
{
    if (!AreaHasShowButton(index) || !SiteDomainGuard())
        return;
    switchArea(index, false);
}

void frm网店官网::cmdShowArea_Click(int index)
{
    if (!AreaHasShowButton(index))
        return;
    switchArea(index, true);
}

void frm网店官网::cmdUploadAreaPic_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    if (!SiteDomainGuard())
        return;
    if ((index == 3 || index == 4) && !GoodsCategoryGuard())
        return;
    const AreaUploadRow row = AreaUploadRows(index, cobGoodsType->currentText());
    labWidth->setText(row.width);
    labHeight->setText(row.height);
    labAddWatermark->setText(QStringLiteral("1"));
    Forms::load(kUploadWindow);
    auto set = [](const char* name, const QString& text) {
        if (auto* l = Forms::find<QLabel>(kUploadWindow, QString::fromUtf8(name)))
            l->setText(text);
    };
    set("labWebDir", row.album);
    set("labDirInfo", row.albumLine);
    set("labUploadToAlbum", row.albumLine);
    set("labUploadInfo", row.info);
    Forms::showModal(kUploadWindow);
    // The area's page shows the album through the service, so a reload shows
    // whatever the upload did.
    refresh(webPage(row.area));
}

void frm网店官网::cmdTemplate_Click()
{
    labMBURL->setText(TemplateGalleryUrl());
    Forms::showModal(QStringLiteral("frm网站模板"));
}

void frm网店官网::cmdViewMySite_Click()
{
    if (!SiteDomainGuard())
        return;
    Forms::showModal(QStringLiteral("frmIE2"));
}

// ------------------------------------------------------------------ colour, hot panel, mirror

void frm网店官网::cmdSetColor_Click(int index)
{
    struct Colour {
        int field;
        const char* backPage;
        const char* title;
    };
    static constexpr Colour colours[] = {{333, "b1", "[分店围框颜色设置]"},
                                         {334, "b2", "[8~15区围框颜色设置]"},
                                         {335, "b3", "[商品围框颜色设置]"},
                                         {331, "b", "[网站首页背景色设置]"}};
    if (index < 0 || index > 3)
        return;
    if (!SiteDomainGuard())
        return;
    if (index == 2 && !GoodsCategoryGuard())
        return;
    const Colour& c = colours[index];
    preparePreviews(QString::fromUtf8(c.backPage));
    ReDimArgs(DialogParams, 5);
    DialogParams[0] = QString::number(c.field);
    DialogParams[1] = SiteField(WorkingVersion, c.field);
    DialogParams[2] = SiteField(PublishVersion, c.field);
    DialogParams[3] = QString::fromUtf8(c.title);
    // The dialog reports a publish with 99; what it held before is left.
    Forms::showModal(QStringLiteral("frm颜色设置"));
    if (index != 3 || DialogResult != 99)
        return;
    // The frames fall back to the page's background, so they follow it.
    const std::pair<const char*, WebView*> frames[] = {
        {"b1", webShopBorder}, {"b2", webMidBack}, {"b3", webGoodsBack}};
    for (const auto& [name, view] : frames) {
        try {
            CreateBackHtml(QString::fromUtf8(name), PublishVersion);
        } catch (const FileError&) {
            // The view keeps the page it had; the site itself is published.
        }
        refresh(view);
    }
}

void frm网店官网::cmdHot_Click()
{
    if (!SiteDomainGuard())
        return;
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("6");
    DialogParams[1] = QStringLiteral("50");
    DialogParams[2] = QStringLiteral("50");
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm热点关注设置"));
    if (DialogResult == 99)
        refresh(webPage(6));
}

void frm网店官网::cmdSaveMirrorFile_Click()
{
    if (!SiteDomainGuard())
        return;
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm导出网站文件"));
    if (DialogResult != 99)
        return;
    try {
        CreateFootHtml(33, PublishVersion);
    } catch (const FileError&) {
        // The footer view keeps its page; the change itself is published.
    }
    refresh(webPage(33));
}

// ------------------------------------------------------------------ content commands

namespace {

const QString kAreaDesigner = QStringLiteral("frm图片设置");
const QString kCategoryAdded = QStringLiteral("添加商品分类成功！");
const QString kCategoryNotAdded = QStringLiteral("遇到意外错误,请您稍后再试...");
const QString kTooManyCategories =
    QStringLiteral("抱歉！网站最多只能有%1个商品分类，请您先在“商品分类管理”中删除不用的分类后再添加。").arg(kMaxGoodsCategories);

// The designer's preview starts from the area's current page.
void preparePreviewCopy(const QString& page)
{
    const QString preview = SitePagePath(QStringLiteral("setpic"));
    QFile::remove(preview);
    const QString source = SitePagePath(page);
    if (QFile::exists(source))
        QFile::copy(source, preview);
}

void areaItems(int area, int first)
{
    const int b = GetAreaFieldBase(area);
    for (int i = 0; i < 10; ++i)
        DialogParams[first + i] = SiteField(WorkingVersion, b + i);
}

} // namespace

void frm网店官网::cmdEdit_Click(int index)
{
    if (!SiteDomainGuard())
        return;
    DialogResult = 0;
    moveTwips(picA20ToA26, leftTwips(picA20ToA26), index == 19 ? 21270 : 20490);
    const bool goodsArea = index >= 20 && index <= 26;
    if (goodsArea && !GoodsCategoryGuard())
        return;
    preparePreviewCopy(QString::number(index));
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QString::number(index);
    DialogParams[1] = QString::number(GetAreaWidth(index));
    DialogParams[2] = QString::number(GetAreaHeight(index));
    areaItems(index, 3);
    PicEditorId = 0;
    if (goodsArea)
        LoadGoodsCategoryIntoSite(CurrentGoodsType);
    Forms::showModal(kAreaDesigner);
    if (DialogResult == 99)
        refresh(webPage(index));
}

void frm网店官网::cmdAddType_Click()
{
    if (!SiteDomainGuard())
        return;
    // Made a site text at once: the list shows and compares the name the tables keep.
    const QString name =
        SiteText(InputBox::ask(QString(4, QChar(13)) + QStringLiteral("请输入商品分类："), QStringLiteral("添加商品分类")))
            .trimmed();
    if (name.isEmpty())
        return;
    if (const QString problem = GoodsCategoryNameProblem(name); !problem.isEmpty()) {
        MsgBox::info(problem);
        return;
    }
    if (GoodsCategoryExists(name)) {
        MsgBox::info(QStringLiteral("商品分类“") + name + QStringLiteral("”已经存在，添加商品分类失败。"));
        return;
    }
    if (GoodsCategoryCount() >= kMaxGoodsCategories) {
        MsgBox::info(kTooManyCategories);
        return;
    }
    int index = 0;
    if (CommitSiteChange(AddGoodsCategoryChange(name, &index), picNetToService) != QLatin1String("OK_0001")) {
        MsgBox::info(kCategoryNotAdded);
        return;
    }
    MsgBox::info(kCategoryAdded);
    const bool showingOne = !cobGoodsType->currentText().isEmpty();
    cobGoodsType->addItem(name);
    if (showingOne)
        return;
    selectCategory(cobGoodsType->count() - 1);
    CurrentGoodsType = index;
    LoadGoodsCategoryIntoSite(index);
    CompleteGoodsAreaCodes();
    RegenerateGoodsAreas(false);
    for (int n = 20; n <= 26; ++n)
        refresh(webPage(n));
    showGoodsSection(true);
}

void frm网店官网::cmdManage_Click()
{
    if (!SiteDomainGuard())
        return;
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm商品分类管理"));
    if (DialogResult != 99)
        return;
    const QString remembered = cobGoodsType->currentText();
    bool kept = false;
    GoodsTypeClickEnabled = false;
    cobGoodsType->clear();
    for (qsizetype r = 0; r + 1 < GoodsType.size(); ++r) {
        const QString name = SiteValue(GoodsType, r, 0);
        if (name.isEmpty())
            continue;
        cobGoodsType->addItem(name);
        if (name == remembered && !kept) {
            CurrentGoodsType = int(cobGoodsType->count() - 1);
            kept = true;
        }
    }
    if (kept) {
        cobGoodsType->setCurrentIndex(CurrentGoodsType);
        GoodsTypeClickEnabled = true;
        return;
    }
    GoodsTypeClickEnabled = true;
    CurrentGoodsType = 0;
    if (cobGoodsType->count() > 0)
        selectCategory(0);
    CurrentGoodsType = 0;
    // The site now has no goods section at all (or that of another
    // category, shown by the switch above).
    showGoodsSection(cobGoodsType->count() > 0);
}

void frm网店官网::cmdSetGoods_Click()
{
    if (!SiteDomainGuard() || !GoodsCategoryGuard())
        return;
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("26");
    DialogParams[1] = QStringLiteral("160");
    DialogParams[2] = QStringLiteral("160");
    FillGoodsEditBuffer(cobGoodsType->currentText());
    Forms::showModal(QStringLiteral("frm商品设置"));
    refresh(webPage(26));
}

void frm网店官网::cmdSetGoodsType_Click()
{
    if (!SiteDomainGuard() || !GoodsCategoryGuard())
        return;
    Forms::showModal(QStringLiteral("frm商品分类设置"));
    refresh(webPage(25));
}

void frm网店官网::cmdSetTJGoods_Click()
{
    if (!SiteDomainGuard())
        return;
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("18");
    DialogParams[1] = QString::number(GetAreaWidth(18));
    DialogParams[2] = QString::number(GetAreaHeight(18));
    areaItems(18, 3);
    Forms::showModal(QStringLiteral("frm推荐商品设置"));
    refresh(webPage(18));
}

void frm网店官网::cmdSetShops_Click()
{
    if (!SiteDomainGuard())
        return;
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QStringLiteral("8");
    DialogParams[1] = QStringLiteral("180");
    DialogParams[2] = QStringLiteral("50");
    DialogResult = 2;
    Forms::showModal(QStringLiteral("frm分店设置"));
    if (DialogResult == 99)
        refresh(webPage(8));
}

void frm网店官网::cmdSetMusic_Click()
{
    if (!SiteDomainGuard())
        return;
    cmdSetMusic->setEnabled(false);
    struct Reenable {
        QPushButton* button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{cmdSetMusic};
    preparePreviewCopy(QStringLiteral("4"));
    DialogParams = MusicDialogItems();
    Forms::showModal(QStringLiteral("frm背景音乐设置"));
    refresh(webPage(4));
}

// ------------------------------------------------------------------ domain and tools

void frm网店官网::cmdRegDomain_Click()
{
    const QString kRegistration = QStringLiteral("frm注册域名");
    cmdRegDomain->setEnabled(false);
    const QString typed = txtDomainName->text().trimmed();
    if (!typed.isEmpty()) {
        Forms::load(kRegistration);
        if (auto* box = Forms::find<QLineEdit>(kRegistration, QStringLiteral("txtDomainName")))
            box->setText(typed);
    }
    Forms::showModal(kRegistration);
    cmdRegDomain->setEnabled(true);
    if (LoginField(12).isEmpty() || GetUserSetting(56) == QLatin1String("1"))
        return;
    const QString tip = QStringLiteral("提示：如果您拥有独立的顶级域名和网络空间，则可以使用“导出网站文件”功能把网站的镜像文件上传到您的顶"
                                       "级域名所绑定的网络空间上。");
    if (!picOpeMsg->showTip(56, tip))
        return;
    QFont f = picOpeMsg->labOpeMsg()->font();
    f.setPointSize(9);
    picOpeMsg->labOpeMsg()->setFont(f);
    picOpeMsg->placeClear(QPoint(Twips::toPixels(leftTwips(picToolsFrame) + 6855), Twips::toPixels(topTwips(picTools) + 400)),
                          tipKeepsClearOf());
    picOpeMsg->raise();
}

void frm网店官网::cmdPicManage_Click()
{
    picNetToService->ShowNow();
    RefreshAlbumInfo();
    picNetToService->HideNow();
    if (PickPictureArgs.isEmpty())
        PickPictureArgs.append(QString());
    PickPictureArgs[0] = QStringLiteral("0");
    Forms::showModal(QStringLiteral("frmMyUploadFiles"));
}

void frm网店官网::cmdSuggest_Click()
{
    WebPageURL = QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/suggest.aspx?k1=") +
                 LoginField(11) + QStringLiteral("&k2=") + LoginField(6);
    Forms::showModal(QStringLiteral("frmWebFrame"));
}
