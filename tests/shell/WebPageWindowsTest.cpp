/*
 * Checks the windows that show a web page, and the rule that turns loading progress into a bar
 * value and status texts. A test sets the shared globals first (DialogArgs, WebPageURL,
 * LoginInfo), because the windows take their address from them while loading. It then drives a
 * headless web view and looks at the address, the new-window policy, the panels and the bar.
 * Windows are held by name in Forms, so a test has to unload one before it can load it afresh with
 * other arguments.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "ShellFixture.h"
#include "shell/PageProgress.h"
#include "shell/ShellPages.h"
#include "shell/frmIE.h"
#include "shell/frmIE2.h"
#include "shell/frmRefreashInfo.h"
#include "shell/frmWebFrame.h"
#include "store/DialogExchange.h"
#include "store/Pages.h"
#include "store/Settings.h"

namespace {

TEST(PageProgressTest, PanelsAndBarFollowTheProgress)
{
    // The bar cuts the percentage off while the text rounds it half to even: 999 of 1000 is 99.9,
    // so the bar stands at 99 and the text says 100%. Progress that is zero, negative or equal to
    // the maximum, or a maximum of zero, counts as done: bar 0, the caller's done text and an
    // empty second panel.
    const struct {
        int progress, max;
        int bar;
        const char* panel1;
        const char* panel2;
    } cases[] = {
        {50, 200, 25, "已完成：25%", "正在读取网络页面，请您稍候..."},
        {1, 1000, 0, "已完成：0%", "正在读取网络页面，请您稍候..."},
        {999, 1000, 99, "已完成：100%", "正在读取网络页面，请您稍候..."},
        {1, 8, 12, "已完成：12%", "正在读取网络页面，请您稍候..."},  // 12.5 rounds to the even 12
        {3, 8, 37, "已完成：38%", "正在读取网络页面，请您稍候..."},  // 37.5 rounds to the even 38
        {200, 200, 0, "完成", ""},
        {0, 200, 0, "完成", ""},
        {5, 0, 0, "完成", ""},
        {-1, 200, 0, "完成", ""},
    };
    for (const auto& c : cases) {
        const PageProgressDisplay d = PageProgressFor(c.progress, c.max, 100, "完成");
        EXPECT_EQ(d.barValue, c.bar) << c.progress << "/" << c.max;
        EXPECT_EQ(d.panel1, QString::fromUtf8(c.panel1)) << c.progress << "/" << c.max;
        EXPECT_EQ(d.panel2, QString::fromUtf8(c.panel2)) << c.progress << "/" << c.max;
    }
    // The done text comes from the caller, so an empty one leaves the first panel blank.
    EXPECT_EQ(PageProgressFor(200, 200, 100, "").panel1, "");
}

class WebPageWindowsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CurrentUser = "bob";
        CreateAppFolders();
        UserDataPath = Paths::data("\\UserData\\bob");
        LoginInfo = QStringList(17, QString());
        LoginInfo[12] = "bobshop";
    }
};

TEST_F(WebPageWindowsTest, PageWindowShowsFilesAndAddressesSilently)
{
    ReDimArgs(DialogArgs, 2);
    // Entry 0 is the page and entry 1 the caption. No caption is set here, so the window shows
    // kDefaultTitle. The path with backslashes has to come out as a file URL.
    DialogArgs[0] = UserDataPath + "\\temp\\view.html";
    auto* f = Forms::get<frmIE>("frmIE");
    HeadlessWebView* v = web("frmIE", "webIE");
    EXPECT_EQ(f->windowTitle(), frmIE::kDefaultTitle);
    EXPECT_EQ(v->location(), QUrl::fromLocalFile(UserDataPath + "/temp/view.html").toString());
    EXPECT_TRUE(v->silent());
    EXPECT_EQ(v->newWindowPolicy(), WebView::NewWindowPolicy::Allow);
    EXPECT_TRUE(v->simulateNewWindow("http://x.localhost/"));

    v->simulateProgress(50, 200);
    EXPECT_EQ(f->panelText(1), "已完成：25%");
    // A quarter loaded is compared with the bar's own maximum, so the check does not depend on the
    // bar's scale.
    EXPECT_EQ(f->proIE->value(), f->proIE->maximum() / 4);
    v->simulateProgress(200, 200);
    EXPECT_EQ(f->panelText(1), "完成");
    EXPECT_EQ(f->panelText(2), "");
    EXPECT_EQ(f->proIE->value(), 0);

    Forms::unload("frmIE");
    // The caption the opener hands over.
    DialogArgs[1] = QStringLiteral("网站模板预览");
    EXPECT_EQ(Forms::get<frmIE>("frmIE")->windowTitle(), QStringLiteral("网站模板预览"));
    Forms::unload("frmIE");
    // An address that already has a scheme is passed on as it stands, not turned into a file URL.
    DialogArgs[0] = "http://home.velmora.localhost:8710/x.html";
    Forms::load("frmIE");
    EXPECT_EQ(web("frmIE", "webIE")->location(), "http://home.velmora.localhost:8710/x.html");
}

// The progress bar lies inside the status bar, whole and within the window,
// whatever size the window takes.
TEST_F(WebPageWindowsTest, TheProgressBarSitsWholeInTheStatusBar)
{
    ReDimArgs(DialogArgs, 2);
    DialogArgs[0] = UserDataPath + "\\temp\\view.html";
    auto* f = Forms::get<frmIE>("frmIE");
    f->show();
    for (const QSize size : {f->size(), QSize(1024, 712), QSize(640, 480)}) {
        SCOPED_TRACE(size.width());
        ASSERT_TRUE(ResizeAndWait(f, size));
        // geometry() is relative to the parent widget, so these two comparisons mean something
        // only while the bar and the status bar are both direct children of the window.
        EXPECT_TRUE(f->staIE->geometry().contains(f->proIE->geometry()));
        EXPECT_TRUE(f->rect().contains(f->proIE->geometry()));
    }
    Forms::unload("frmIE");
}

TEST_F(WebPageWindowsTest, FramedWindowCancelsNewWindowsAndSaysNothingWhenDone)
{
    WebPageURL = "http://home.velmora.localhost:8710/suggest.aspx?k1=a&k2=b";
    auto* f = Forms::get<frmWebFrame>("frmWebFrame");
    HeadlessWebView* v = web("frmWebFrame", "web");
    EXPECT_EQ(v->location(), WebPageURL);
    EXPECT_FALSE(v->silent());
    EXPECT_FALSE(v->simulateNewWindow("http://x.localhost/"));
    // One of one counts as done, and the done text of this window is empty where that of frmIE is
    // "完成".
    v->simulateProgress(1, 1);
    EXPECT_EQ(f->panelText(1), "");
    f->cmdClose->click();
    EXPECT_FALSE(Forms::isLoaded("frmWebFrame"));
}

TEST_F(WebPageWindowsTest, RecoveryWindowShowsTheRecoveryPage)
{
    Forms::load("frmGetBackPsw");
    HeadlessWebView* v = web("frmGetBackPsw", "webIE");
    EXPECT_EQ(v->location(), "http://passport" + ServiceDomain + "/getbackpassword.aspx");
    EXPECT_EQ(v->newWindowPolicy(), WebView::NewWindowPolicy::Allow);
    EXPECT_EQ(Forms::loaded("frmGetBackPsw")->windowTitle(), "找回密码");
    control<QPushButton>("frmGetBackPsw", "cmdBack")->click();
    EXPECT_FALSE(Forms::isLoaded("frmGetBackPsw"));
}

TEST_F(WebPageWindowsTest, SiteWindowRefreshesOnceAndPromptsUntilTold)
{
    auto* f = Forms::get<frmIE2>("frmIE2");
    const QString site = "http://www.bobshop" + ServiceDomain;
    EXPECT_EQ(MemberSiteUrl(), site);
    EXPECT_EQ(f->windowTitle(), site);
    EXPECT_EQ(f->txtURL->text(), "   " + site);
    HeadlessWebView* v = web("frmIE2", "webIE");
    EXPECT_EQ(v->location(), site);
    EXPECT_TRUE(v->silent());
    EXPECT_FALSE(v->simulateNewWindow("http://x.localhost/"));
    EXPECT_TRUE(f->Timer1->isActive());

    // Closed without the tick: the setting stays empty and the prompt comes again.
    onModal = [](Form& p) {
        p.close();
        return 0;
    };
    // Called directly, so the test need not wait for the timer. One call stops the timer,
    // refreshes the page and, while setting 38 is empty, opens the prompt.
    f->Timer1_Timer();
    EXPECT_FALSE(f->Timer1->isActive());
    EXPECT_EQ(v->refreshCount(), 1);
    EXPECT_EQ(modalSeen, QStringList{"frmRefreashInfo"});
    EXPECT_EQ(GetUserSetting(38), "");

    onModal = [](Form& p) {
        auto* prompt = qobject_cast<frmRefreashInfo*>(&p);
        prompt->chkIKnow->setChecked(true);
        prompt->cmdYes->click();
        return 0;
    };
    // Without the unload, get would hand back the window whose timer has already run. A new window
    // also brings a new view, whose refresh count starts again at 0.
    Forms::unload("frmIE2");
    Forms::get<frmIE2>("frmIE2")->Timer1_Timer();
    EXPECT_EQ(GetUserSetting(38), "1");
    EXPECT_FALSE(Forms::isLoaded("frmRefreashInfo"));

    // Told once: the next opening refreshes and shows nothing.
    Forms::unload("frmIE2");
    auto* again = Forms::get<frmIE2>("frmIE2");
    again->Timer1_Timer();
    EXPECT_EQ(web("frmIE2", "webIE")->refreshCount(), 1);
    EXPECT_EQ(modalSeen.size(), 2);

    again->cmdRefresh_Click();
    EXPECT_EQ(web("frmIE2", "webIE")->refreshCount(), 2);
}

TEST_F(WebPageWindowsTest, SiteWindowLayoutGivesWideWindowsMoreHeight)
{
    auto* f = Forms::get<frmIE2>("frmIE2");
    f->show();
    f->resize(1000, 700);  // outer width below 15480 twips
    // Taking off the outer height leaves a figure that does not depend on the window's height. At
    // 15 twips a pixel the limit of 15480 twips is 1032 pixels, so 1000 lies below it and 1100
    // above; the page then gains 240 twips, or 16 pixels.
    const int narrow = Form::heightTwips(f->web) - f->outerHeightTwips();
    f->resize(1100, 700);
    const int wide = Form::heightTwips(f->web) - f->outerHeightTwips();
    EXPECT_EQ(narrow, -1245);
    EXPECT_EQ(wide, -1005);
    // Both buttons keep their distance from the right edge, so they must have moved with the last
    // resize.
    EXPECT_EQ(Form::leftTwips(f->cmdRefresh), f->outerWidthTwips() - 3060);
    EXPECT_EQ(Form::leftTwips(f->cmdViewWithIE), f->outerWidthTwips() - 2280);
}

}  // namespace
