/*
 * Runs the site builder window: it puts a tool bar and a scrolling canvas of area pages together,
 * then turns each button into a change to the member's site. BuilderToolBar and BuilderCanvas make
 * the widgets, and this class keeps pointers to them and wires the clicks. Commands mostly check
 * for a domain (goods areas also for a category), hand values to a modal window through shared
 * globals such as DialogParams, and reload the views it may have changed; DialogResult 99 reports
 * a publish. CurrentGoodsType says which category record the goods areas 20 to 26 show, and has to
 * follow the entry shown in the category list.
 */
#include "website/frm网店官网.h"

#include <QPointer>

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/AreaUploadRows.h"
#include "site/Footer.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"
#include "tutorial/TeachPanel.h"
#include "website/BuilderCanvas.h"
#include "website/BuilderDialogArgs.h"
#include "website/BuilderOpening.h"
#include "website/BuilderToolBar.h"
#include "website/BuilderViews.h"
#include "website/GoodsCategories.h"
#include "platform/forms/InputBox.h"
#include "store/PictureSpace.h"

namespace {

// One constant for loading the window, finding its labels and showing it: all three must name the
// same window, or the labels would be filled in vain.
const QString kUploadWindow = QStringLiteral("frm上传特定");
// Where each entry of the category list keeps its category's key.
constexpr int kCategoryNameRole = Qt::UserRole;
// The second half of the key. Two entries may carry the same name, and the occurrence number tells
// them apart.
constexpr int kCategoryOccurrenceRole = Qt::UserRole + 1;
const QString kGoodsSection = QStringLiteral("第20至26区为分类商品设置区，您尚未添加商品分类，请您先添加商品分类后再继续...") +
                              QChar(13) + QChar(13) +
                              QStringLiteral("注：点击22区上方的“添加商品分类”按钮即可进行添加商品分类的操作。");
const QString kSwitched = QStringLiteral("网站更成功！");
const QString kNotSwitched = QStringLiteral("网站更失败,请您稍后再试...");

// A label used as a named store of text and never meant to be seen. The object name matters as
// much as the pointer, because windows here look up each other's labels by name, as
// cmdUploadAreaPic_Click does with the upload window.
QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->hide();
    return l;
}

}  // namespace

// The order matters: wireToolBar and wireCanvas fill the button pointers that connectCommands then
// dereferences, so it has to come after both. The site itself is not read here but in Form_Load.
frm网店官网::frm网店官网() : Form(QStringLiteral("frm网店官网"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    teachpicTeach = new ::teachpicTeach(this, *TeachHostForForm(QStringLiteral("frm网店官网")));
    // The tutorial can ask for a new layout before the bars exist; Form_Resize returns at once
    // until both m_toolBar and m_canvas are made.
    teachpicTeach->setLayoutCallback([this] { Form_Resize(); });

    wireToolBar();
    wireCanvas();

    // Besides its use in cmdPicManage_Click, this panel is handed to CommitSiteChange, so it must
    // exist before any command can publish.
    picNetToService = new WaitPanel(this, "picNetToService", QStringLiteral("正在读取数据，请您稍候..."));
    picNetToService->label()->setObjectName(QStringLiteral("Label8"));
    placeTwips(picNetToService, 2610, 2310, 6060, 900);
    picNetToService->hide();

    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    // The panel gets at the user settings only through these two functions, reading and writing
    // them by number.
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
    // A short wait for the first tick alone; Timer1_Timer then slows the timer to one tick a
    // second. It is started in Form_Load, not here.
    Timer1.setInterval(100);
    connectCommands();
    centerOnScreen();
}

// Connects the commands that run inside Forms::guard. The member pointer is captured by value,
// since the click comes long after this method and its parameter are gone.
void frm网店官网::connectCommands()
{
    const auto on = [this](QPushButton* b, void (frm网店官网::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Forms::guard([this, handler] { (this->*handler)(); }); });
    };
    // The area number is copied into each connection, so every edit button keeps its own number
    // after the loop has moved on.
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

bool frm网店官网::eventFilter(QObject* watched, QEvent* event)
{
    // A new address (the registration writes it in bold, from its own
    // window) asks the tool bar for room: the row is fitted again.
    if (watched == picToolsFrame && event->type() == QEvent::LayoutRequest)
        m_toolBar->fitDomainRow();
    // The colour dialog paints the canvas from its own window.
    if (watched == picWeb && event->type() == QEvent::PaletteChange)
        followCanvasColour();
    // Both cases above only react to the event; whether it goes on to the watched widget is left
    // to the base class.
    return Form::eventFilter(watched, event);
}

// Makes the tool bar and keeps its widgets under the window's own names. These are second pointers
// to the same widgets, so a widget replaced inside BuilderToolBar later would have to be set again
// here.
void frm网店官网::wireToolBar()
{
    m_toolBar = std::make_unique<BuilderToolBar>(this);
    BuilderToolBar& t = *m_toolBar;
    picAD = t.advert;
    webAD = t.advertView;
    picADPage = t.advertPager;
    // Unlike its neighbours this points into the BuilderToolBar object itself, not at a widget, so
    // it holds only as long as m_toolBar keeps that object.
    imgAD = &t.arrows;
    labADPage = t.advertPage;
    picTools = t.bar;
    picToolsFrame = t.rows;
    Label19 = t.domainCaption;
    labDomainName = t.domain;
    txtDomainName = t.domainBox;
    cmdRegDomain = t.regDomain;
    cmdTestDomain = t.testDomain;
    cmdSaveMirrorFile = t.saveMirror;
    cmdOpenTeach = t.openTeach;
    cmdCloseTeach = t.closeTeach;
    cmdSuggest = t.suggest;
    cmdQuit = t.quit;
    cmdTemplate = t.templates;
    cmdSetMusic = t.music;
    cmdViewMySite = t.viewSite;
    cmdPicManage = t.pictures;
    cmdPicEdit = t.pictureEditor;
    Picture3 = t.sideAdvertFrame2;
    webAD3 = t.sideAdvert2;
    Picture2 = t.sideAdvertFrame1;
    webAD2 = t.sideAdvert1;

    for (int i = 0; i < 2; ++i)
        connect(imgAD->at(i), &QToolButton::clicked, this, [this, i] { imgAD_Click(i); });
    // A new address (the registration writes it in bold, from its own
    // window) asks the tool bar for room: the row is fitted again.
    picToolsFrame->installEventFilter(this);
    connect(cmdOpenTeach, &QPushButton::clicked, this, &frm网店官网::cmdOpenTeach_Click);
    connect(cmdCloseTeach, &QPushButton::clicked, this, &frm网店官网::cmdCloseTeach_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm网店官网::cmdQuit_Click);
    connect(cmdTemplate, &QPushButton::clicked, this, &frm网店官网::cmdTemplate_Click);
    connect(cmdViewMySite, &QPushButton::clicked, this, &frm网店官网::cmdViewMySite_Click);
    connect(cmdSaveMirrorFile, &QPushButton::clicked, this, &frm网店官网::cmdSaveMirrorFile_Click);
}

// Makes the canvas and wires its buttons by table. The button lists give each button's place in
// its array and, where it differs in meaning, the area the click is about; the handlers for
// showing an area receive the area.
void frm网店官网::wireCanvas()
{
    m_canvas = std::make_unique<BuilderCanvas>(this);
    BuilderCanvas& c = *m_canvas;
    picFrame = c.frame;
    picWeb = c.canvas;
    vscWeb = c.scroll;
    // This and the four below it are addresses of arrays inside the BuilderCanvas object, valid
    // only while m_canvas holds it.
    picPage = &c.boxes;
    cmdEdit = &c.editButtons;
    picCloseArea = &c.hideCrosses;
    cmdShowArea = &c.showButtons;
    cmdUploadAreaPic = &c.uploadButtons;
    cmdSetColor = &c.colourButtons;
    // The subscripts are area numbers, and each handler reloads the page of the same number: 6 for
    // cmdHot, 26 for cmdSetGoods.
    cmdHot = c.commands[6];
    cmdSetShops = c.commands[8];
    cmdSetTJGoods = c.commands[18];
    cmdSetGoodsType = c.commands[25];
    cmdSetGoods = c.commands[26];
    picA8Back = c.shopBack;
    picMidBack = c.middleBack;
    picGoodsBack = c.goodsBack;
    webBack = c.pageView;
    webShopBorder = c.shopView;
    webMidBack = c.middleView;
    webGoodsBack = c.goodsView;
    picA20ToA26 = c.categoryBar;
    Label2 = c.categoryLabel;
    cobGoodsType = c.categories;
    cmdAddType = c.addCategory;
    cmdManage = c.manageCategories;

    picWeb->installEventFilter(this);
    connect(vscWeb, &ScrollBar::Change, this, &frm网店官网::vscWeb_Change);
    connect(vscWeb, &ScrollBar::Scroll, this, &frm网店官网::vscWeb_Scroll);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. Code
    // that changes the category must therefore call selectCategory itself.
    connect(cobGoodsType, &QComboBox::activated, this, &frm网店官网::selectCategory);
    for (const CanvasButton& s : ShowButtons())
        connect(cmdShowArea->at(s.index), &QPushButton::clicked, this, [this, a = s.area] { cmdShowArea_Click(a); });
    for (const CanvasButton& u : UploadButtons())
        connect(cmdUploadAreaPic->at(u.index), &QPushButton::clicked, this,
                [this, m = u.index] { cmdUploadAreaPic_Click(m); });
    for (const CanvasButton& b : ColourButtons())
        connect(cmdSetColor->at(b.index), &QPushButton::clicked, this, [this, i = b.index] { cmdSetColor_Click(i); });
    // Not every area can be hidden: the slot of one without a cross holds null and is passed over.
    for (int area = 0; area < kAreaBoxes; ++area)
        if (ClickLabel* cross = picCloseArea->at(area))
            connect(cross, &ClickLabel::clicked, this, [this, area] { picCloseArea_Click(area); });
    connect(cmdHot, &QPushButton::clicked, this, &frm网店官网::cmdHot_Click);
}

// ------------------------------------------------------------------ lifecycle

void frm网店官网::Form_Load()
{
    // Makes the next timer tick count as the first again, so that the views are put in place after
    // every load.
    FirstTickDone = false;
    if (SmallScreen)
        maximizeWindow();

    moveTwips(webAD, -30, -30);
    moveTwips(picAD, 0, 0);
    moveTwips(webAD2, -30, -30);
    m_canvas->resetPlaces();
    applySiteColours();

    // Nothing is shown yet, so there is no earlier choice to keep, and the first category is taken
    // below.
    fillCategoryList(ListCategoriesKeeping(std::nullopt));
    if (cobGoodsType->count() > 0) {
        selectCategory(0);
        // FindGoodsAreaRecord answers a negative number for a key without a record; max turns that
        // -1 into 0, so CurrentGoodsType never goes negative.
        CurrentGoodsType = std::max(0, FindGoodsAreaRecord(*shownCategory()));
    }
    const BuilderOpening opening = ReadBuilderOpening();
    setWindowTitle(opening.title);
    m_canvas->showOpening(opening.areas, opening.goodsSection);
    // A publish found to have landed late puts the site into the tables.
    SetSiteAdoptedHook([builder = QPointer<frm网店官网>(this)] {
        // The hook is kept outside the window. QPointer reads as null once the window is
        // destroyed, so a late call does nothing; Form_QueryUnload also takes the hook away.
        if (!builder)
            return;
        const BuilderOpening site = ReadBuilderOpening();
        builder->m_canvas->showSiteAgain(site.areas, site.goodsSection);
        builder->applySiteColours();
        // The site taken in may hold the categories in another order: the
        // category shown is found again by its key, never by its old place.
        builder->listCategoriesAgain(true);
    });
    m_toolBar->showAddress(opening.subDomain, ServiceDomain);

    teachpicTeach->AutoShow(31);

    // The tip points at the template button: the tool bar is laid out for
    // the window first, wherever the tutorial has put it.
    Form_Resize();
    if (opening.templateTip)
        showTip40();

    webAD->navigate(BuilderAdvertUrl(QDate::currentDate()));
    webAD2->navigate(BuilderSideAdvertUrl(1));
    webAD3->navigate(BuilderSideAdvertUrl(2));

    // From here on a picked category is really loaded: while this flag is false,
    // cobGoodsType_Click returns without touching the site.
    GoodsTypeClickEnabled = true;
    // Laid out once more now that everything is in place; the pass ends in keepTipClear, so a tip
    // shown just above is placed against the final layout.
    Form_Resize();
    // Timer1_Timer leaves the interval at 1000, so without this a second load would wait a whole
    // second for its first tick.
    Timer1.setInterval(100);
    Timer1.start();
    if (!opening.namesProblem.isEmpty())
        MsgBox::info(opening.namesProblem);
}

// Shows the template tip. When showTip answers false no tip came up, and the font and the place
// are left alone.
void frm网店官网::showTip40()
{
    const QString tip = QStringLiteral("提示：") + QChar(13) +
                        QStringLiteral("    您可以从“网站模板库”中选择一个自己喜欢的模板，然后再进行自助设计。");
    if (!picOpeMsg->showTip(40, tip))
        return;
    QFont f = picOpeMsg->labOpeMsg()->font();
    f.setPointSize(10);
    picOpeMsg->labOpeMsg()->setFont(f);
    // The wished place is added up in twips and only then turned into pixels. At 96 dpi a pixel is
    // 15 twips, so 855 and 900 put the tip 57 pixels right of the frame's left edge and 60 below
    // the bar's top.
    picOpeMsg->placeClear(QPoint(Twips::toPixels(leftTwips(picToolsFrame) + 855), Twips::toPixels(topTwips(picTools) + 900)),
                          tipKeepsClearOf());
    picOpeMsg->raise();
}

void frm网店官网::Form_Resize()
{
    // The tutorial lays itself out before the window has its bars.
    if (!m_toolBar || !m_canvas)
        return;
    // The layout runs in three steps: everything is measured into one input, LayOutBuilder works
    // out the places from those numbers, and only then are widgets moved. A part that has to take
    // part in the layout needs its size in the input before that call.
    BuilderLayoutInput in;
    in.windowWidth = outerWidthTwips();
    in.windowHeight = outerHeightTwips();
    in.tutorialVisible = !teachpicTeach->isHidden();
    in.tutorialWidth = widthTwips(teachpicTeach);
    in.waitWidth = widthTwips(picNetToService);
    in.waitHeight = heightTwips(picNetToService);
    m_toolBar->measure(in);
    m_canvas->measure(in);
    const BuilderLayout out = LayOutBuilder(in);
    teachpicTeach->move(Twips::toPixels(*out.tutorialLeft), teachpicTeach->y());
    picNetToService->move(Twips::toPixels(*out.waitLeft), Twips::toPixels(*out.waitTop));
    m_toolBar->apply(out);
    m_canvas->apply(out);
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
    // Found by its object name; if the tutorial has no child of that name the list stays empty and
    // the tip has nothing to avoid.
    if (QWidget* bar = teachpicTeach->findChild<QWidget*>(QStringLiteral("teachPicture3")))
        places << bar;
    return places;
}

void frm网店官网::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    Q_UNUSED(cancel);
    Q_UNUSED(unloadMode);
    // cancel is never set, so closing is not refused here. The timer and the hook are stopped
    // before the temp folder is emptied, so neither calls back into a closing window.
    Timer1.stop();
    SetSiteAdoptedHook({});
    EmptyBuilderTempFolder();
}

void frm网店官网::cmdQuit_Click()
{
    EmptyBuilderTempFolder();
    Unload();
}

void frm网店官网::cmdOpenTeach_Click() { teachpicTeach->Open(); }
void frm网店官网::cmdCloseTeach_Click() { teachpicTeach->Close(); }

// The first tick only puts the web views in place and changes the pace from 100 to 1000
// milliseconds. Its early return means that the advert starts counting with the second tick.
void frm网店官网::Timer1_Timer()
{
    if (!FirstTickDone) {
        FirstTickDone = true;
        Timer1.setInterval(1000);
        m_canvas->putViewsInPlace();
        return;
    }
    Advert.tick();
    m_toolBar->showAdvert(Advert);
}

void frm网店官网::imgAD_Click(int index)
{
    // The advert reckons with numbers, not with the widget, so it is told where the view really
    // stands before the arrow moves it from there.
    Advert.viewTop = topTwips(webAD);
    Advert.arrowClick(index);
    m_toolBar->showAdvert(Advert);
}

void frm网店官网::vscWeb_Change()
{
    // The canvas slides up by the bar's value while its left edge stays: a value of 3000 puts its
    // top at -3000. Both are in twips, so the bar's range has to be in twips too.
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
        // The blocker lives only for this inner block: the list changes its entry silently, and
        // the one call below does the loading, so a category is loaded once and not twice.
        const QSignalBlocker quiet(cobGoodsType);
        cobGoodsType->setCurrentIndex(index);
    }
    cobGoodsType_Click();
}

// Rebuilds the list without loading any category; callers that want the pages to follow call
// selectCategory afterwards. The key goes into the item data because the shown name comes from a
// separate list and need not be the key's name.
void frm网店官网::fillCategoryList(const ListedCategories& listed)
{
    const QSignalBlocker quiet(cobGoodsType);
    cobGoodsType->clear();
    for (qsizetype i = 0; i < listed.keys.size(); ++i) {
        cobGoodsType->addItem(listed.names.at(i));
        cobGoodsType->setItemData(int(i), listed.keys.at(i).name, kCategoryNameRole);
        cobGoodsType->setItemData(int(i), listed.keys.at(i).occurrence, kCategoryOccurrenceRole);
    }
    // A negative kept means that the earlier category is gone or there was none; the caller then
    // decides what to show.
    if (listed.kept >= 0)
        cobGoodsType->setCurrentIndex(listed.kept);
}

// Reads the key from the item data, not from the visible text. No value means that the list has no
// current entry, which GoodsCategoryGuard takes as having no category.
std::optional<CategoryKey> frm网店官网::shownCategory() const
{
    const int i = cobGoodsType->currentIndex();
    if (i < 0)
        return std::nullopt;
    return CategoryKey{cobGoodsType->itemData(i, kCategoryNameRole).toString(),
                       cobGoodsType->itemData(i, kCategoryOccurrenceRole).toInt()};
}

void frm网店官网::cobGoodsType_Click()
{
    if (!GoodsTypeClickEnabled)
        return;
    // The list place is not the record's place, so the record is looked up by key each time. If
    // none is found, CurrentGoodsType keeps its earlier value and that category is loaded again.
    const std::optional<CategoryKey> shown = shownCategory();
    const int found = shown ? FindGoodsAreaRecord(*shown) : -1;
    if (found >= 0)
        CurrentGoodsType = found;
    // The site holds the goods fields of one category at a time. They must be loaded before the
    // pages are regenerated, and the views reloaded last, or they would show the previous
    // category.
    LoadGoodsCategoryIntoSite(CurrentGoodsType);
    RegenerateGoodsAreas(true);
    refresh(webGoodsBack);
    for (int n = 20; n <= 26; ++n)
        refresh(webPage(n));
}

bool frm网店官网::GoodsCategoryGuard()
{
    if (shownCategory())
        return true;
    MsgBox::info(kGoodsSection);
    return false;
}

// ------------------------------------------------------------------ area commands

void frm网店官网::applySiteColours() { m_canvas->applySiteColours(); }
void frm网店官网::followCanvasColour() { m_canvas->followPageColour(); }
void frm网店官网::showGoodsSection(bool shown) { m_canvas->showGoodsSection(shown); }
void frm网店官网::refreshAllViews() { m_canvas->refreshAll(); }

std::vector<std::pair<WebView*, QByteArray>> frm网店官网::shownPages() const { return m_canvas->shownPages(); }

void frm网店官网::refreshChangedViews(const std::vector<std::pair<WebView*, QByteArray>>& before)
{
    m_canvas->refreshChanged(before);
}

// Publishes an area as shown or hidden and changes the canvas only after the service has accepted
// it, so a refusal leaves the window matching the site.
void frm网店官网::switchArea(int index, bool show)
{
    // Areas are ten fields apart and the code is the fifth of each ten: area 7 has 10 * 7 + 1 + 4
    // = 75.
    const int field = 10 * index + 1 + 4;
    const QString old = SiteField(WorkingVersion, field);
    // Only the first character is the switch; the rest of the code is kept. Showing an area whose
    // code is "0220" gives "1220", and an empty code becomes just "1".
    const QString code = (show ? QStringLiteral("1") : QStringLiteral("0")) + old.mid(1);
    SiteChange change(SiteBase::now());
    change.fields = {{field, code}};
    const QString answer = CommitSiteChange(change, picNetToService);
    if (answer != QLatin1String("OK_0001")) {
        TellNotPublished(answer, kNotSwitched);
        return;
    }
    picPage->at(index)->setVisible(show);
    cmdShowArea->at(index)->setVisible(!show);
    MsgBox::info(kSwitched);
}

void frm网店官网::picCloseArea_Click(int index)
{
    // An area without a show button must not be hidden from here, since the canvas would have no
    // button to bring it back.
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
    // Pictures 3 and 4 belong to a goods category, so they need one to be shown; 0 to 2 do not.
    if ((index == 3 || index == 4) && !GoodsCategoryGuard())
        return;
    // For pictures 0 to 2 the list may be empty, and then an empty category name is passed.
    const AreaUploadRow row = AreaUploadRows(index, shownCategory().value_or(CategoryKey{}).name);
    labWidth->setText(row.width);
    labHeight->setText(row.height);
    labAddWatermark->setText(QStringLiteral("1"));
    // The window has to be loaded before its labels can be found and filled, and showModal returns
    // only once it is closed. A label that is not found is skipped.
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
    // Set before the modal call, which does not return until the chooser closes. No view is
    // reloaded here, because the chooser refreshes the builder itself.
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
    if (index < 0 || index > 3)
        return;
    if (!SiteDomainGuard())
        return;
    if (index == 2 && !GoodsCategoryGuard())
        return;
    // The previews are prepared from the page this colour belongs to before the dialog opens.
    StartPreviewsFrom(ColourDialogOf(index).backPage, {QStringLiteral("setpic"), QStringLiteral("viewcolor")});
    DialogParams = ColourDialogArgs(index);
    // The dialog reports a publish with 99; what it held before is left.
    Forms::showModal(QStringLiteral("frm颜色设置"));
    // Only colour 3, the page's own background, reaches the three frames; the other colours need
    // nothing further here.
    if (index != 3 || DialogResult != 99)
        return;
    // The frames fall back to the page's background, so they follow it.
    const std::pair<const char*, WebView*> frames[] = {
        {"b1", webShopBorder}, {"b2", webMidBack}, {"b3", webGoodsBack}};
    // Each frame has its own try, so one page file that cannot be written does not keep the other
    // two from being rebuilt and reloaded.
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
    DialogParams = PictureDialogArgs(6, 50, 50);
    // Cleared first, so a 99 left by an earlier window cannot be taken for a publish by this one.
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
        // The footer page is written anew from the published version before its view is reloaded;
        // the other way round the view would show the old file.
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

} // namespace

void frm网店官网::cmdEdit_Click(int index)
{
    if (!SiteDomainGuard())
        return;
    DialogResult = 0;
    // The category bar is moved to the height that belongs to the clicked area, so it sits near
    // the page being edited.
    moveTwips(picA20ToA26, leftTwips(picA20ToA26), CategoryBarTop(index));
    const bool goodsArea = index >= 20 && index <= 26;
    if (goodsArea && !GoodsCategoryGuard())
        return;
    // The designer's preview starts from the area's current page.
    StartPreviewsFrom(QString::number(index), {QStringLiteral("setpic")});
    DialogParams = AreaDialogArgs(index);
    PicEditorId = 0;
    // Areas 20 to 26 share fields 201 to 270 among all categories, so the current category is
    // loaded again just before the designer works on them.
    if (goodsArea)
        LoadGoodsCategoryIntoSite(CurrentGoodsType);
    Forms::showModal(kAreaDesigner);
    if (DialogResult == 99)
        refresh(webPage(index));
}

// Adds a category after checks that run from cheap to costly: nothing is sent to the service until
// the name is usable, new and within the limit.
void frm网店官网::cmdAddType_Click()
{
    if (!SiteDomainGuard())
        return;
    // Made a site text at once: the list shows and compares the name the tables keep.
    const QString name =
        SiteText(InputBox::ask(QString(4, QChar(13)) + QStringLiteral("请输入商品分类："), QStringLiteral("添加商品分类")))
            .trimmed();
    // A name of spaces alone is empty after trimming and ends the command without a message.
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
    // The new category is not counted yet, so a site already at the limit is refused here, not one
    // past it.
    if (GoodsCategoryCount() >= kMaxGoodsCategories) {
        MsgBox::info(kTooManyCategories);
        return;
    }
    int index = 0;
    if (const QString answer = CommitSiteChange(AddGoodsCategoryChange(name, &index), picNetToService);
        answer != QLatin1String("OK_0001")) {
        TellNotPublished(answer, kCategoryNotAdded);
        return;
    }
    MsgBox::info(kCategoryAdded);
    // Taken before the list is refilled: filling clears the list, and afterwards the answer would
    // describe the new entries.
    const bool showingOne = shownCategory().has_value();
    fillCategoryList(ListCategoriesKeeping(shownCategory()));
    // With a category already on show the new one only joins the list and the pages stay as they
    // are. The steps below are for the first category, which has to be loaded and its pages built
    // before the goods section appears.
    if (showingOne)
        return;
    selectCategory(cobGoodsType->count() - 1);
    CurrentGoodsType = index;
    LoadGoodsCategoryIntoSite(index);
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
    listCategoriesAgain(false);
}

// Refills the list while holding on to the shown category by its key. loadShown is true when the
// site's data itself was replaced, so the pages must be built again; after the category manager it
// is false and a kept category's pages stay.
void frm网店官网::listCategoriesAgain(bool loadShown)
{
    const ListedCategories listed = ListCategoriesKeeping(shownCategory());
    // Keeps cobGoodsType_Click from loading anything while the list and CurrentGoodsType do not
    // yet agree.
    GoodsTypeClickEnabled = false;
    fillCategoryList(listed);
    if (listed.kept >= 0) {
        // The category by its record, never by its place in the list.
        CurrentGoodsType = std::max(0, FindGoodsAreaRecord(listed.keys.at(listed.kept)));
        cobGoodsType->setCurrentIndex(listed.kept);
        GoodsTypeClickEnabled = true;
        if (loadShown)
            selectCategory(listed.kept);
        return;
    }
    GoodsTypeClickEnabled = true;
    // The shown category no longer exists. Its old record number is dropped before the first entry
    // is selected, because cobGoodsType_Click falls back on that number when it finds no record.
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
    DialogParams = PictureDialogArgs(26, 160, 160);
    // The edit buffer is filled for the shown category before the window opens. Page 26 is
    // reloaded however the window ended, as 25 and 18 are in the next two commands.
    FillGoodsEditBuffer(shownCategory().value_or(CategoryKey{}).name);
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
    DialogParams = AreaDialogArgs(18);
    Forms::showModal(QStringLiteral("frm推荐商品设置"));
    refresh(webPage(18));
}

void frm网店官网::cmdSetShops_Click()
{
    if (!SiteDomainGuard())
        return;
    DialogParams = PictureDialogArgs(8, 180, 50);
    // A starting value other than 99, so the check below succeeds only if the window itself set
    // 99.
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
    // The destructor enables the button again on every way out of the method, an exception from
    // the steps below included.
    struct Reenable {
        QPushButton* button;
        ~Reenable() { button->setEnabled(true); }
    } reenable{cmdSetMusic};
    StartPreviewsFrom(QStringLiteral("4"), {QStringLiteral("setpic")});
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
    // A name already typed in the tool bar is carried over, which needs the window loaded before
    // it is shown. With nothing typed its box is left alone.
    if (!typed.isEmpty()) {
        Forms::load(kRegistration);
        if (auto* box = Forms::find<QLineEdit>(kRegistration, QStringLiteral("txtDomainName")))
            box->setText(typed);
    }
    Forms::showModal(kRegistration);
    cmdRegDomain->setEnabled(true);
    // The tip about exporting is skipped while login field 12 is empty, and once user setting 56
    // holds "1".
    if (LoginField(12).isEmpty() || GetUserSetting(56) == QLatin1String("1"))
        return;
    const QString tip = QStringLiteral("提示：如果您拥有独立的顶级域名和网络空间，则可以使用“导出网站文件”功能把网站的镜像文件上传到您的顶"
                                       "级域名所绑定的网络空间上。");
    if (!picOpeMsg->showTip(56, tip))
        return;
    QFont f = picOpeMsg->labOpeMsg()->font();
    f.setPointSize(9);
    picOpeMsg->labOpeMsg()->setFont(f);
    // Placed as in showTip40 but further along the bar: 6855 twips are 457 pixels at 96 dpi.
    picOpeMsg->placeClear(QPoint(Twips::toPixels(leftTwips(picToolsFrame) + 6855), Twips::toPixels(topTwips(picTools) + 400)),
                          tipKeepsClearOf());
    picOpeMsg->raise();
}

void frm网店官网::cmdPicManage_Click()
{
    picNetToService->ShowNow();
    // The album information is fetched before the window opens, with the wait panel up only for
    // that time.
    RefreshAlbumInfo();
    picNetToService->HideNow();
    // Writing to element 0 of an empty list is out of range, so a slot is made first. Entries
    // after the first are left as they were.
    if (PickPictureArgs.isEmpty())
        PickPictureArgs.append(QString());
    PickPictureArgs[0] = QStringLiteral("0");
    Forms::showModal(QStringLiteral("frmMyUploadFiles"));
}

void frm网店官网::cmdSuggest_Click()
{
    // The address has to be in WebPageURL before the modal call, which returns only when the
    // window is closed.
    WebPageURL = QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/suggest.aspx?k1=") +
                 LoginField(11) + QStringLiteral("&k2=") + LoginField(6);
    Forms::showModal(QStringLiteral("frmWebFrame"));
}
