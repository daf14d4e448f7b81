/*
 * Builds the window the member works in after login: a tab strip whose first four tabs hold
 * entries and a small web view, with one large web view below. The constructor lays everything out
 * and connects it; Form_Load then starts the first pages and closes the login window. Tabs 1 to 3
 * fetch their page at their first visit, and the fifth tab is a way out rather than a page. Entry
 * clicks open modal windows, some after preparing files or arguments for them. It relies on the
 * login having set UserDataPath and SmallScreen, and both ways out meet in EndProgram.
 */
#include "shell/frmMain.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTabWidget>

#include <stdexcept>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/EditorTitles.h"
#include "shell/ShellPages.h"
#include "site/SiteDownload.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"

namespace {

const QString kUnexpected = QStringLiteral("抱歉！遇到意外错误，请您稍后再试。");

// Entries are made by their control array and then moved onto their tab page.
ClickLabel* entryLabel(ClickLabel* l, const QString& text, QWidget* page)
{
    // Qt hides a widget when its parent changes, so show() has to follow setParent. The caption
    // goes into the link markup unescaped: a "<" or "&" in it would be read as markup.
    l->setParent(page);
    l->show();
    l->setText(QStringLiteral("<a href=\"#\">") + text + QStringLiteral("</a>"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

}  // namespace

frmMain::frmMain()
    : Form(QStringLiteral("frmMain")),
      labLoadWeb(QStringLiteral("labLoadWeb"), this),
      labTB(QStringLiteral("labTB"), this),
      imgPicInfo(QStringLiteral("imgPicInfo"), this),
      labMyKova(QStringLiteral("labMyKova"), this)
{
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    stabMenu = new QTabWidget(this);
    stabMenu->setObjectName(QStringLiteral("stabMenu"));
    stabMenu->setIconSize(QSize(132, 40));
    placeTwips(stabMenu, 0, 0, 15240, 2145);
    static const char* const heads[] = {"网店装修", "网店官网", "图片处理", "我的账户", "退出"};
    static const QColor colors[] = {QColor(0xE0, 0x6C, 0x1B), QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0),
                                    QColor(0x6A, 0x1B, 0x9A), QColor(0x75, 0x75, 0x75)};
    static const char* const frames[] = {"picShop", "picWebsite", "picPicture", "picMyKova"};
    static const char* const views[] = {"webShop", "webWebsite", "webPicture", "webMyKova"};
    WebView** slots[] = {&webShop, &webWebsite, &webPicture, &webMyKova};
    // The tab number is the shared index of these arrays, of labLoadWeb and of the tables in
    // stabMenu_Click, so a new order must be applied to all of them. Tab 4 gets an empty page, as
    // it only serves to leave.
    for (int tab = 0; tab < 5; ++tab) {
        QWidget* page = tab < 4 ? makeTabPage(tab, QString::fromLatin1(frames[tab]), slots[tab],
                                              QString::fromLatin1(views[tab]))
                                : new QWidget;
        stabMenu->addTab(page, CaptionPicture(QString::fromUtf8(heads[tab]), colors[tab], QSize(132, 40), 8, 18), QString::fromUtf8(heads[tab]));
    }

    // Tab 0: shop decoration.
    QWidget* shop = stabMenu->widget(0);
    static const char* const shopEntries[] = {"店铺招牌图片制作", "自定义内容区制作", "宝贝描述模板制作",
                                              "左侧边栏容区制作", "宝贝分类图片制作"};
    // The hook is set before the first load, so that each entry gets its click connection along
    // with its own index.
    labTB.onLoad([this](ClickLabel* w, int i) { connect(w, &ClickLabel::clicked, this, [this, i] { labTB_Click(i); }); });
    for (int i = 0; i < 5; ++i) {
        ClickLabel* l = entryLabel(labTB.load(i), QString::fromUtf8(shopEntries[i]), shop);
        // Three entries to a row: entry 4 falls in column 1 of row 1, at x = 240 + 2100 = 2340 and
        // y = 120 + 420 = 540 twips.
        placeTwips(l, 240 + (i % 3) * 2100, 120 + (i / 3) * 420, 2000, 330);
    }
    // Tab 1: hosted website.
    QWidget* website = stabMenu->widget(1);
    labShopSite = entryLabel(new ClickLabel, QStringLiteral("网店官网 创建与管理"), website);
    labShopSite->setObjectName(QStringLiteral("labShopSite"));
    placeTwips(labShopSite, 240, 120, 3000, 330);
    labQSite = new QLabel(QStringLiteral("让您在20分钟内拥有超酷的官网！"), website);
    labQSite->setObjectName(QStringLiteral("labQSite"));
    labQSite->setToolTip(QStringLiteral("可让您10分钟内拥有超酷的网站！"));
    placeTwips(labQSite, 240, 540, 5000, 330);
    connect(labShopSite, &ClickLabel::clicked, this, &frmMain::labShopSite_Click);
    // Tab 2: pictures.
    QWidget* pictures = stabMenu->widget(2);
    imgPicInfo.onLoad(
        [this](ClickLabel* w, int i) { connect(w, &ClickLabel::clicked, this, [this, i] { imgPicInfo_Click(i); }); });
    entryLabel(imgPicInfo.load(0), QStringLiteral("图像编辑"), pictures);
    imgPicInfo[0]->setToolTip(QStringLiteral("可对图像进行剪裁、缩小或放大、加边框、加文字、加防盗链水印等"));
    placeTwips(imgPicInfo[0], 240, 120, 2000, 330);
    // Index 1 is left out; imgPicInfo_Click tests for these same numbers, 0 and 2.
    entryLabel(imgPicInfo.load(2), QStringLiteral("我的图片空间"), pictures);
    imgPicInfo[2]->setToolTip(QStringLiteral("可对图像进行加备注、设置网址链接、删除等操作。"));
    placeTwips(imgPicInfo[2], 240, 540, 2000, 330);
    // Tab 3: member account.
    QWidget* account = stabMenu->widget(3);
    labMyKova.onLoad(
        [this](ClickLabel* w, int i) { connect(w, &ClickLabel::clicked, this, [this, i] { labMyKova_Click(i); }); });
    entryLabel(labMyKova.load(0), QStringLiteral("修改密码"), account);
    placeTwips(labMyKova[0], 240, 120, 2000, 330);

    for (int i = 0; i < 4; ++i) {
        // Hidden labels serve as flags: "1" means the tab's page has been requested. Tab 0 starts
        // at "1" because Form_Load navigates it without waiting for a visit.
        QLabel* flag = labLoadWeb.load(i);
        flag->setText(i == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        flag->hide();
    }
    // The album-list flag lives in the picture-space client; the label shows it.
    labDownDirFlag = new QLabel(DownDirFlag(), this);
    labDownDirFlag->setObjectName(QStringLiteral("labDownDirFlag"));
    labDownDirFlag->hide();
    // The label was made with the current value; this connection brings it the later changes.
    connect(&DownDirFlagChanges(), &DownDirFlagNotifier::changed, labDownDirFlag, &QLabel::setText);

    webMain = WebView::create(this, QStringLiteral("webMain"));
    // The view starts 45 twips above the strip's lower edge (2100 against 2145) and runs past the
    // window at the left, right and bottom. fitTabFrame allows for that overlap.
    placeTwips(webMain, -15, 2100, 15285, 8595);

    picNetToService = new WaitPanel(this, "picNetToService", QStringLiteral("正在处理数据，请您稍候..."),
                                    WaitPanel::Look::BarOverText);
    placeTwips(picNetToService, 4230, 1965, 6060, 900);

    // Connected once the tabs exist, because QTabWidget also signals a change when the first tab
    // is added.
    connect(stabMenu, &QTabWidget::currentChanged, this, &frmMain::onTabChanged);
    // The layout is fixed: a larger window (maximised on a small screen) keeps
    // every control where it is.
    centerOnScreen();
}

// Makes the page of one of the first four tabs and stores its new web view in the member that view
// points to. The page has no parent here; addTab takes ownership of it.
QWidget* frmMain::makeTabPage(int tab, const QString& frameName, WebView** view, const QString& viewName)
{
    auto* page = new QWidget;
    auto* frame = new QFrame(page);
    frame->setObjectName(frameName);
    placeTwips(frame, 7000, 60, 8100, 1500);
    *view = WebView::create(frame, viewName);
    // 60 twips more than the frame each way: moved to -30, -30 in Form_Load, the view extends 30
    // twips beyond every edge of the frame.
    resizeTwips(*view, 8160, 1560);
    page->installEventFilter(this);
    return page;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The type test makes the cast below valid. The event is only observed: it still goes on to
    // the base class and to the page.
    if (event->type() == QEvent::Resize && watched->isWidgetType())
        fitTabFrame(static_cast<QWidget*>(watched));
    return Form::eventFilter(watched, event);
}

void frmMain::fitTabFrame(QWidget* page)
{
    // QLabel derives from QFrame, so labels placed directly on the page match this search too. The
    // right frame is found because makeTabPage creates it before any label is added; keep it the
    // first child.
    auto* frame = page->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    auto* view = frame ? frame->findChild<WebView*>() : nullptr;
    if (!view)
        return;
    // The page is as high as the strip leaves it, less what the start page's
    // view covers of the strip's bottom edge: the frame ends above both, so
    // that the tab's web page shows whole, its scroll bar included.
    const int pageBottom = page->mapTo(this, QPoint(0, page->height())).y();
    // Example at 15 twips to the pixel: with the page's bottom at 143 and webMain at 140, 3 pixels
    // are covered. A page 100 high with the frame at y 4 then gives 100 - 4 - 3 - 2 = 91 for the
    // frame and 95 for the view.
    const int covered = webMain ? qMax(0, pageBottom - webMain->y()) : 0;
    const int height = page->height() - frame->y() - covered - Twips::toPixels(30);
    if (height <= 0)
        return;
    frame->resize(frame->width(), height);
    // As placed in the frame: 30 twips beyond each edge, so its border falls outside.
    view->resize(view->width(), height + Twips::toPixels(60));
}

void frmMain::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    // The tab pictures already carry the captions, so the texts are cleared to avoid showing them
    // twice.
    for (int i = 0; i < stabMenu->count(); ++i)
        stabMenu->setTabText(i, QString());
    ReDimArgs(PickPictureArgs, 2);
    PickPictureArgs[0] = QStringLiteral("0");
    const QString blank = CreateBlankPage();
    moveTwips(webShop, -30, -30);
    webShop->navigate(MainPageUrl(MainPage::Shop));
    // These views hold a blank page until stabMenu_Click sends them to their real address.
    for (WebView* v : {webWebsite, webPicture, webMyKova}) {
        moveTwips(v, -30, -30);
        v->navigate(blank);
    }
    webMain->navigate(MainPageUrl(MainPage::Start));
    // Comes last, so the login window is still there for another try if an earlier step throws.
    // frmLogin checks that it is still loaded before it touches its controls again.
    Forms::unload(QStringLiteral("frmLogin"));
}

void frmMain::onTabChanged(int tab)
{
    // Qt reports only the new tab, so the former one is kept here. m_currentTab must be updated
    // before the call, which can switch tabs and re-enter: going from 1 to 4, the nested call sets
    // it back to 1, and a later assignment would leave it at 4.
    const int previous = m_currentTab;
    m_currentTab = tab;
    stabMenu_Click(previous);
}

void frmMain::stabMenu_Click(int previousTab)
{
    const int tab = stabMenu->currentIndex();
    static const MainPage pages[] = {MainPage::Shop, MainPage::Website, MainPage::Picture, MainPage::MyAccount};
    WebView* views[] = {webShop, webWebsite, webPicture, webMyKova};
    if (tab >= 1 && tab <= 3) {
        if (labLoadWeb[tab]->text() == QLatin1String("0")) {
            // Records the request, not its success: a page that failed to load is not fetched
            // again by returning to the tab.
            labLoadWeb[tab]->setText(QStringLiteral("1"));
            views[tab]->navigate(MainPageUrl(pages[tab]));
        }
        return;
    }
    if (tab != 4)
        return;
    // The former tab returns before the question is asked, so a "No" leaves the member where they
    // were and the empty exit page does not stay in front.
    stabMenu->setCurrentIndex(previousTab);
    if (MsgBox::show(QStringLiteral("您真的要退出Velmora软件吗？"), MsgBox::Icon::Information,
                     QStringLiteral("退出系统提示"), MsgBox::Buttons::YesNo) == MsgBox::Result::Yes)
        EndProgram();
}

void frmMain::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    // Once the program is ending (the exit tab, or a window that ends it) the
    // member has been asked already, and the answer could not stop it. The
    // desktop session ending asks like the close box.
    if (unloadMode == AppWindows && Program::endRequested())
        return;
    if (MsgBox::show(QStringLiteral("您真的要退出Velmora软件系统吗？"), MsgBox::Icon::Information,
                     QStringLiteral("退出系统提示"), MsgBox::Buttons::YesNo) != MsgBox::Result::Yes) {
        // Any answer but Yes keeps the window open; on the other paths cancel is left as it came.
        cancel = true;
        return;
    }
    EndProgram();
}

void frmMain::EndProgram()
{
    // Without a member's folder there is nothing to clear. Only files directly in temp are
    // removed, hidden ones included; subfolders stay, and a file that cannot be deleted does not
    // hold up the end.
    if (!UserDataPath.isEmpty()) {
        QDir temp(Paths::resolve(UserDataPath, QStringLiteral("temp")));
        const QStringList files = temp.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& f : files)
            QFile::remove(temp.filePath(f));
    }
    Program::end();
}

void frmMain::showWaitPanel(bool on)
{
    picNetToService->setShown(on);
}

void frmMain::labTB_Click(int index)
{
    if (index == 4) {
        MsgBox::info(QStringLiteral("此功能正在开发中，将在后续版本中为您提供此服务。"));
        return;
    }
    // Entries 1 to 3 share one editor window and differ only in the arguments below; 0 and 4 have
    // their own answers.
    if (index < 0 || index > 4)
        return;
    try {
        if (index == 0) {
            Forms::showModal(QStringLiteral("frm店招图片设置"));
            return;
        }
        const QString page = Paths::resolve(UserDataPath, QStringLiteral("\\temp\\mbview.html"));
        QFile::remove(page);
        QFile f(page);
        // 26 is the length of this markup in bytes, so the two must change together. A short write
        // counts as a failure and ends in the catch below.
        if (!f.open(QIODevice::WriteOnly) || f.write("<html><body></body></html>") != 26)
            throw std::runtime_error("page not written");
        // Closing writes out the buffered text, so the page is complete on disk before the editor
        // opens.
        f.close();
        ReDimArgs(DialogArgs, 3);
        // The arguments must be in place before showModal, which returns only when the editor has
        // closed.
        DialogArgs[0] = QString::number(index);
        DialogArgs[1] = EditorTitlePrefix(DialogArgs[0]);
        Forms::showModal(QStringLiteral("frm网店网页装修"));
    } catch (...) {
        MsgBox::info(kUnexpected);
        showWaitPanel(false);
    }
}

void frmMain::labShopSite_Click()
{
    // The site is fetched again at every opening: the builder shows what the
    // service holds, never an earlier opening's tables.
    // The panel goes before any message: it must not stand behind a box
    // that waits for the member.
    showWaitPanel(true);
    // Stays false when the download throws, so the single test below stops both a failed and an
    // exceptional download before the builder opens.
    bool downloaded = false;
    try {
        downloaded = DownloadSite(picNetToService);
    } catch (const std::exception& e) {
        showWaitPanel(false);
        MsgBox::info(SiteErrorMessage(0, QString::fromLocal8Bit(e.what())));
    }
    showWaitPanel(false);
    if (!downloaded)
        return;
    // A separate try, so that an error from the builder window is reported when the wait panel is
    // already gone.
    try {
        Forms::showModal(QStringLiteral("frm网店官网"));
    } catch (const std::exception& e) {
        MsgBox::info(SiteErrorMessage(0, QString::fromLocal8Bit(e.what())));
    }
}

void frmMain::imgPicInfo_Click(int index)
{
    if (index == 0) {
        Forms::guard([] { Forms::showModal(QStringLiteral("frm图像编辑")); });
    } else if (index == 2) {
        // Shown first so that the member sees it while the picture space is opening.
        showWaitPanel(true);
        Forms::guard([] { Forms::showModal(QStringLiteral("frmMyUploadFiles")); });
        // The picture space hides the panel when it loads; make sure it is
        // gone whatever window answered.
        showWaitPanel(false);
    }
}

void frmMain::labMyKova_Click(int index)
{
    // Only entry 0 is created in the constructor; any other index does nothing.
    if (index == 0)
        Forms::guard([] { Forms::showModal(QStringLiteral("frm修改密码")); });
}
