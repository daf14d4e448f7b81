/*
 * Opens the main window with a member's login data set by hand, and checks its tabs, page
 * addresses, exit questions and feature entries. Web views keep a history of their addresses,
 * message boxes take queued answers and modal windows are recorded by name, so a test reads back
 * what its clicks caused. The version, user and login fields go into the page addresses, so SetUp
 * fills them before it shows the window. It loads the login window first, so that its closing can
 * be seen.
 */
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTabWidget>

#include <stdexcept>

#include "ShellFixture.h"
#include "platform/forms/Controls.h"
#include "shell/ShellPages.h"
#include "shell/frmMain.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"

namespace {

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AppVersion = "2.0";
        CurrentUser = "bob";
        CreateAppFolders();
        UserDataPath = Paths::data("\\UserData\\bob");
        // Seventeen empty fields, of which two are filled: 6, the host prefix, and 11, the key.
        // They return in the page addresses as k2 and k1.
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = "wwwbob";
        LoginInfo[11] = "key11";
        Forms::load("frmLogin");
        main = qobject_cast<frmMain*>(Forms::show("frmMain"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use main
        // without checking it.
        ASSERT_NE(main, nullptr);
    }
    QString temp(const QString& name) { return Paths::resolve(UserDataPath, "temp/" + name); }
    // Qt reports a tab change only when the index differs, so selecting the current tab again does
    // nothing.
    void select(int tab) { main->stabMenu->setCurrentIndex(tab); }

    frmMain* main = nullptr;
};

TEST_F(MainWindowTest, LoadShowsShopAndStartPagesAndClosesTheLoginWindow)
{
    EXPECT_FALSE(Forms::isLoaded("frmLogin"));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(main->stabMenu->tabText(i).isEmpty());
    EXPECT_EQ(PickPictureArgs, (QStringList{"0", ""}));
    EXPECT_EQ(web("frmMain", "webShop")->history(), QStringList{MainPageUrl(MainPage::Shop)});
    // The other checks compare MainPageUrl with itself, so this one spells out the whole address.
    EXPECT_EQ(MainPageUrl(MainPage::Shop), "http://home" + ServiceDomain + "/vlmav2/shop.aspx?k1=key11&k2=wwwbob&k3=2.0");
    const QString blank = QUrl::fromLocalFile(Paths::data("\\data\\Temp.html")).toString();
    for (const char* v : {"webWebsite", "webPicture", "webMyKova"}) {
        EXPECT_EQ(web("frmMain", v)->history(), QStringList{blank}) << v;
        EXPECT_EQ(web("frmMain", v)->pos(), QPoint(-2, -2)) << v;
    }
    EXPECT_EQ(web("frmMain", "webMain")->location(), MainPageUrl(MainPage::Start));
    EXPECT_EQ(control<QLabel>("frmMain", "labDownDirFlag")->text(), "0");
    EXPECT_TRUE(main->picNetToService->isHidden());
    EXPECT_EQ(main->windowTitle(), "Velmora");
}

// Each tab's web view shows whole: nothing of its frame lies beyond what the
// tab page shows or under the start page.
TEST_F(MainWindowTest, TabPagesShowTheirWebViewsWhole)
{
    const char* frames[] = {"picShop", "picWebsite", "picPicture", "picMyKova"};
    // Tabs 0 to 3 hold web views; tab 4 is the exit and has none.
    for (int tab = 0; tab < 4; ++tab) {
        select(tab);
        QWidget* page = main->stabMenu->widget(tab);
        auto* frame = control<QFrame>("frmMain", frames[tab]);
        ASSERT_NE(frame, nullptr) << frames[tab];
        // The frame's own position is relative to its tab page, while the start page is placed in
        // the window, so the frame is mapped to window coordinates before the two are compared.
        const QRect inMain(frame->mapTo(main, QPoint(0, 0)), frame->size());
        EXPECT_TRUE(page->rect().contains(frame->geometry())) << frames[tab];
        EXPECT_LE(inMain.bottom(), main->webMain->y()) << frames[tab];
        // A frame shrunk to almost nothing would pass both checks above, so a least height is
        // asked for too.
        EXPECT_GT(frame->height(), 40) << frames[tab];
        // The view reaches 30 twips past each edge of its frame and no further.
        QWidget* view = frame->findChild<WebView*>();
        // At 15 twips to a pixel, 30 twips are 2 pixels on each side.
        EXPECT_EQ(view->geometry(), frame->rect().adjusted(-2, -2, 2, 2)) << frames[tab];
    }
}

TEST_F(MainWindowTest, OpensMaximisedOnASmallScreenOnly)
{
    EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    Forms::unload("frmMain");
    // The window looks at this when it opens, so the first one is unloaded and a second one shown.
    SmallScreen = true;
    auto* small = Forms::show("frmMain");
    EXPECT_TRUE(small->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Form::topTwips(control("frmMain", "webMain")), 2100);
}

TEST_F(MainWindowTest, EachTabPageIsRequestedOnce)
{
    const struct {
        int tab;
        const char* view;
        MainPage page;
    } tabs[] = {{1, "webWebsite", MainPage::Website}, {2, "webPicture", MainPage::Picture}, {3, "webMyKova", MainPage::MyAccount}};
    for (const auto& t : tabs) {
        // Goes to the tab, away and back. The history must hold two entries, the blank page from
        // loading and the page itself; a second request would make it three.
        select(t.tab);
        select(0);
        select(t.tab);
        const QStringList h = web("frmMain", t.view)->history();
        ASSERT_EQ(h.size(), 2) << t.view;
        EXPECT_EQ(h[1], MainPageUrl(t.page));
        EXPECT_EQ(main->labLoadWeb[t.tab]->text(), "1");
    }
    // The shop page is requested when the window loads, so coming back to tab 0 adds nothing.
    EXPECT_EQ(web("frmMain", "webShop")->history().size(), 1);
}

TEST_F(MainWindowTest, ExitTabAsksAndNoKeepsThePreviousTab)
{
    select(2);
    // The question is asked inside select, so the answer has to be queued before it.
    MsgBox::queueAnswer(MsgBox::Result::No);
    select(4);
    EXPECT_EQ(main->stabMenu->currentIndex(), 2);
    EXPECT_EQ(MsgBox::last().title, "退出系统提示");
    EXPECT_EQ(MsgBox::last().text, "您真的要退出Velmora软件吗？");
    EXPECT_EQ(MsgBox::last().buttons, MsgBox::Buttons::YesNo);
    EXPECT_FALSE(Program::endRequested());
    // Going back from the exit tab to tab 2 must not request its page again: still the blank page
    // and the page itself.
    EXPECT_EQ(web("frmMain", "webPicture")->history().size(), 2);
}

TEST_F(MainWindowTest, ExitEmptiesTempFilesAndKeepsSubfolders)
{
    // Names without an extension, with a leading dot or with several dots must be deleted as well,
    // which a pattern such as name.ext could miss.
    for (const char* name : {"mbview.html", "picview0.html", "noextension", ".hidden", "a.b.c.jpg"})
        writeFileBytes(temp(name), "x");
    writeFileBytes(temp("sub/inner.html"), "x");
    writeFileBytes(Paths::resolve(UserDataPath, "u0.keep"), "x");

    MsgBox::queueAnswer(MsgBox::Result::Yes);
    select(4);
    EXPECT_TRUE(Program::endRequested());
    const QDir dir(Paths::resolve(UserDataPath, "temp"));
    // Hidden files are left out of a listing unless asked for, so without that filter a remaining
    // .hidden would go unnoticed.
    EXPECT_TRUE(dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(temp("sub/inner.html")));
    EXPECT_TRUE(QFile::exists(Paths::resolve(UserDataPath, "u0.keep")));
}

TEST_F(MainWindowTest, ClosingTheWindowAsksWithItsOwnText)
{
    writeFileBytes(temp("a.html"), "x");
    MsgBox::queueAnswer(MsgBox::Result::No);
    // close returns false when the window refuses to close, which is what the answer No leads to.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
    EXPECT_EQ(MsgBox::last().text, "您真的要退出Velmora软件系统吗？");
    EXPECT_TRUE(QFile::exists(temp("a.html")));

    MsgBox::queueAnswer(MsgBox::Result::Yes);
    main->close();
    EXPECT_TRUE(Program::endRequested());
    EXPECT_FALSE(QFile::exists(temp("a.html")));
}

TEST_F(MainWindowTest, DecorationEntriesPrepareTheEditor)
{
    // A marker value: entry 4 only shows a message, so it must leave the arguments as they are.
    DialogArgs = QStringList{"untouched"};
    main->labTB_Click(4);
    EXPECT_EQ(MsgBox::last().text, "此功能正在开发中，将在后续版本中为您提供此服务。");
    EXPECT_FALSE(QFile::exists(temp("mbview.html")));
    EXPECT_EQ(DialogArgs, QStringList{"untouched"});
    EXPECT_TRUE(modalSeen.isEmpty());

    const struct {
        int index;
        const char* title;
    } kinds[] = {{1, "[网店自定义内容区制作] 版本：2.0"}, {2, "[宝贝描述模板制作] 版本：2.0"}, {3, "[网店左侧边栏容区制作] 版本：2.0"}};
    // Outlives the loop: the last scripted answer stays in place for the entry after it.
    QStringList seenArgs;
    onModal = [&](Form&) {
        // Copies the arguments while the editor is open, so the check sees what the editor was
        // given, whatever becomes of them later.
        seenArgs = DialogArgs;
        return 0;
    };
    for (const auto& k : kinds) {
        // The earlier page is longer than the empty one, so bytes left over from it would show if
        // the file were not cut to its new length.
        writeFileBytes(temp("mbview.html"), "<html>an earlier page, longer than the empty one</html>");
        seenArgs.clear();
        main->labTB_Click(k.index);
        EXPECT_EQ(readFileBytes(temp("mbview.html")), QByteArray("<html><body></body></html>"));
        EXPECT_EQ(seenArgs, (QStringList{QString::number(k.index), QString::fromUtf8(k.title), ""}));
        EXPECT_EQ(modalSeen.last(), "frm网店网页装修");
    }
    main->labTB_Click(0);
    EXPECT_EQ(modalSeen.last(), "frm店招图片设置");
}

TEST_F(MainWindowTest, AFailingFeatureWindowIsReportedAndTheWaitPanelHidden)
{
    Forms::registerForm("frm店招图片设置", []() -> Form* {
        struct Failing : Form {
            Failing() : Form("frm店招图片设置") {}
            void Form_Load() override { throw std::runtime_error("broken"); }
        };
        return new Failing;
    });
    // Shown beforehand, so that finding it hidden afterwards proves that the failure path hides
    // it.
    main->showWaitPanel(true);
    main->labTB_Click(0);
    EXPECT_EQ(MsgBox::last().text, "抱歉！遇到意外错误，请您稍后再试。");
    EXPECT_TRUE(main->picNetToService->isHidden());
    EXPECT_TRUE(Forms::isLoaded("frmMain"));
}

TEST_F(MainWindowTest, PictureAndAccountEntriesOpenTheirWindows)
{
    bool panelShown = false;
    onModal = [&](Form&) {
        // Looks at the panel while the feature window is open; the check after the click then
        // shows that it is hidden again.
        panelShown = main->picNetToService->isVisibleTo(main);
        return 0;
    };
    main->imgPicInfo_Click(2);
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(main->picNetToService->isHidden());
    main->imgPicInfo_Click(0);
    main->imgPicInfo_Click(1);  // no such entry
    main->labMyKova_Click(0);
    // The website entry downloads the site first (SiteEntryWithServiceTest).
    EXPECT_EQ(modalSeen, (QStringList{"frmMyUploadFiles", "frm图像编辑", "frm修改密码"}));
    // Every one of them exists as a window of its name.
    for (const QString& name : modalSeen)
        EXPECT_TRUE(Forms::isLoaded(name)) << name.toStdString();
    EXPECT_EQ(main->imgPicInfo[2]->toolTip(), "可对图像进行加备注、设置网址链接、删除等操作。");
}

}  // namespace
