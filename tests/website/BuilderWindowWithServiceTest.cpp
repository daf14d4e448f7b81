/*
 * Drives the real builder window against the local service, from the download of the site to the
 * publishing of a change. Each test goes through open(), which downloads the site, lets the test
 * alter the site model and then loads the window; only the first test comes in through the main
 * window instead. Simulated clicks then lead to dialogs, which the modal hook answers, or to
 * uploads, which the service logs. Login data, site versions, user settings and the dialog
 * exchange are globals, so whatever the load depends on must be set before open().
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <map>

#include "BuilderServiceFixture.h"
#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/HeadlessWebView.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "shell/frmMain.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "tutorial/TeachPanel.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

namespace {

using localservice::Fault;

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kNoDomain = QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。");
const QString kNoPublishDomain = QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。");
const QString kSwitched = QStringLiteral("网站更成功！");
const QString kNotSwitched = QStringLiteral("网站更失败,请您稍后再试...");
// The breaks are bare carriage returns, character 13. The tests compare the message text as a
// whole, so line feeds here would not match.
const QString kGoodsSection = QStringLiteral("第20至26区为分类商品设置区，您尚未添加商品分类，请您先添加商品分类后再继续...") +
                              QChar(13) + QChar(13) +
                              QStringLiteral("注：点击22区上方的“添加商品分类”按钮即可进行添加商品分类的操作。");

// The batch upload as far as the builder fills it: its four labels.
class UploadFixture : public Form {
public:
    // The labels are children of the form and are deleted with it. Their object names are what the
    // tests ask for when they read the texts back.
    UploadFixture() : Form(QStringLiteral("frm上传特定"))
    {
        for (const char* name : {"labWebDir", "labDirInfo", "labUploadToAlbum", "labUploadInfo"})
            (new QLabel(this))->setObjectName(QString::fromUtf8(name));
    }
};

class BuilderTest : public BuilderServiceTest {
protected:
    void registerStandIns() override
    {
        Forms::registerForm(QStringLiteral("frm上传特定"), [] { return new UploadFixture; });
        // The site's dialogs answer as a test tells them.
        registerPlainForms({"frm颜色设置", "frm热点关注设置", "frm导出网站文件", "frm注册域名", "frm网站模板", "frmIE2"});
    }
};

// The builder is shown modally here, so the click on the main window returns only when the hook
// has answered. The hook therefore copies out what it sees and the checks come afterwards; fatal
// assertions could not stand in it anyway, since it returns a value.
TEST_F(BuilderTest, OpensFromTheMainWindowWithTheDownloadedSite)
{
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);
    QString caption, domain, firstCategory;
    bool domainBold = false, entryHidden = false, tipShown = false;
    QString tipText;
    QColor domainColour;
    onModal[kBuilder] = [&](Form& f) {
        auto& w = dynamic_cast<frm网店官网&>(f);
        caption = w.windowTitle();
        domain = w.labDomainName->text();
        domainBold = w.labDomainName->font().bold();
        domainColour = w.labDomainName->palette().color(QPalette::WindowText);
        entryHidden = w.txtDomainName->isHidden();
        firstCategory = w.cobGoodsType->currentText();
        tipShown = !w.picOpeMsg->isHidden();
        tipText = w.picOpeMsg->labOpeMsg()->text();
        return 0;
    };
    QTest::mouseClick(main->labShopSite, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    ASSERT_TRUE(modalSeen.contains(kBuilder));
    EXPECT_EQ(caption, "Velmora【网店官网自助创建】 版本:2.0        欢迎 " + CurrentUser + " 使用！");
    EXPECT_EQ(domain, "www.demoshop" + ServiceDomain);
    EXPECT_TRUE(domainBold);
    EXPECT_EQ(domainColour, QColor(255, 0, 0));
    EXPECT_TRUE(entryHidden);
    EXPECT_EQ(firstCategory, "新品上架");
    EXPECT_TRUE(tipShown);
    // The panel shows the tip's CR as a line break.
    EXPECT_EQ(tipText, QStringLiteral("提示：\n    您可以从“网站模板库”中选择一个自己喜欢的模板，然后再进行自助设计。"));
}

// The model is altered between download and load, so each check below tells which version or table
// row the window reads.
TEST_F(BuilderTest, TheLoadShowsTheSiteAsItIs)
{
    frm网店官网* w = open([] {
        SetSiteField(WorkingVersion, 331, "#FF0000");
        SetSiteField(PublishVersion, 331, "");
        SetSiteField(WorkingVersion, 333, "#00FF00");
        // The code of area n is field 10 * n + 5, so area 12 has field 125 and area 5 has field
        // 55. The leading "0" hides both.
        SetSiteField(WorkingVersion, 10 * 12 + 5, "0111");
        SetSiteField(WorkingVersion, 10 * 5 + 5, "0111");
        GoodsType[1][0] = "";
    });
    ASSERT_NE(w, nullptr);
    // The canvas takes its colour from the published version: field 331 is empty there and gives
    // white, although the working version says red. The back of area 8 shows the green put into
    // field 333 of the working version.
    EXPECT_EQ(w->picWeb->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w->picFrame->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w->picA8Back->palette().color(QPalette::Window), QColor(0, 255, 0));
    // The colour helper's "#" stripping never reaches the site's fields.
    EXPECT_EQ(SiteField(WorkingVersion, 331), "#FF0000");
    EXPECT_EQ(SiteField(WorkingVersion, 333), "#00FF00");

    // Rows with an empty name are left out of the list, and row 1 was emptied above. From there on
    // an index in the box is no longer the index of the row in GoodsType.
    QStringList names;
    for (qsizetype i = 0; i < GoodsType.size(); ++i)
        if (!GoodsType[i][0].isEmpty())
            names << GoodsType[i][0];
    ASSERT_EQ(w->cobGoodsType->count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(w->cobGoodsType->itemText(i), names[i]);
    EXPECT_EQ(w->cobGoodsType->currentIndex(), 0);
    EXPECT_TRUE(w->GoodsTypeClickEnabled);

    EXPECT_TRUE(w->picPage->at(12)->isHidden());
    EXPECT_FALSE(w->cmdShowArea->at(12)->isHidden());
    EXPECT_TRUE(w->picPage->at(5)->isHidden());
    // Area 5 has no button at all, so the map is asked with contains and not with at. Area 11 has
    // one, which stays hidden as long as the area is shown.
    EXPECT_FALSE(w->cmdShowArea->contains(5));
    EXPECT_FALSE(w->picPage->at(11)->isHidden());
    EXPECT_TRUE(w->cmdShowArea->at(11)->isHidden());

    // A history of one entry proves that each area page was loaded once and not again during the
    // load. The pages are local files that may fetch remote content but may not read other files.
    for (int n = 0; n < frm网店官网::kAreaBoxes; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(view(w->webPage(n))->history().size(), 1);
        EXPECT_EQ(view(w->webPage(n))->history()[0], QUrl::fromLocalFile(SitePagePath(QString::number(n))).toString());
        EXPECT_TRUE(w->webPage(n)->silent());
        EXPECT_TRUE(w->webPage(n)->localPageMayLoadRemote());
        EXPECT_FALSE(w->webPage(n)->localPageMayReadFiles());
    }
    EXPECT_EQ(view(w->webBack)->history().value(0), QUrl::fromLocalFile(SitePagePath("b")).toString());
    EXPECT_EQ(view(w->webGoodsBack)->history().value(0), QUrl::fromLocalFile(SitePagePath("b3")).toString());
    EXPECT_TRUE(view(w->webAD)->history().value(0).contains("/shsiad.html?k1="));

    // The first tick puts the area views in their boxes.
    EXPECT_NE(w->webPage(0)->pos(), QPoint(-2, -2));
    w->Timer1_Timer();
    for (int n = 0; n < frm网店官网::kAreaBoxes; ++n)
        EXPECT_EQ(w->webPage(n)->pos(), QPoint(-2, -2)) << n;
}

TEST_F(BuilderTest, WithoutASubDomainTheEntryBoxShowsAndNoTip)
{
    // Entry 12 of LoginInfo holds the sub-domain. It has to be emptied before open(), because the
    // load decides between the entry box and the tip.
    LoginInfo[12] = "";
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->txtDomainName->isHidden());
    EXPECT_TRUE(w->picOpeMsg->isHidden());
    EXPECT_TRUE(w->labDomainName->text().startsWith("www.  "));
}

// User setting 31 counts the openings up to three, and an empty setting counts as 0. While the
// tutorial is open the tool bar stands 3180 - 1035 = 2145 lower, the same amount by which the
// layout rules shorten the frame.
TEST_F(BuilderTest, TheTutorialOpensItselfTheFirstThreeTimes)
{
    const struct {
        const char* before;
        bool opens;
        const char* after;
    } cases[] = {{"", true, "1"}, {"0", true, "1"}, {"1", true, "2"}, {"2", true, "3"}, {"3", false, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // The window and the site model of the pass before must go first, so that each pass makes
        // a full load and reads the setting anew.
        Forms::unload(kBuilder);
        ResetSiteModel();
        SetUserSetting(31, QString::fromUtf8(c.before));
        frm网店官网* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(!w->teachpicTeach->isHidden(), c.opens);
        EXPECT_EQ(w->picAD->isHidden(), c.opens);
        EXPECT_EQ(GetUserSetting(31), QString::fromUtf8(c.after));
        EXPECT_EQ(Form::topTwips(w->picTools), c.opens ? 3180 : 1035);
    }
}

TEST_F(BuilderTest, TheTemplateTipCoversNoControlAtOpeningNorWhenTheCanvasMoves)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    // The first openings show the tutorial too, with its own controls.
    ASSERT_FALSE(w->teachpicTeach->isHidden());
    // The tip must keep clear at both widths, and at each of them with the canvas scrolled to
    // several places, since scrolling moves the areas' buttons about beneath it.
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        // Lets whatever the resize has queued run before positions are compared.
        QCoreApplication::processEvents();
        ASSERT_FALSE(w->picOpeMsg->isHidden());
        ASSERT_EQ(w->picOpeMsg->labMsgSN()->text(), "40");
        EXPECT_EQ(ControlsUnder(w, w->picOpeMsg), QStringList()) << ControlsUnder(w, w->picOpeMsg).join(' ').toStdString();
        // Nor over the bar along which the tutorial's knob moves as it plays.
        QWidget* bar = w->teachpicTeach->findChild<QWidget*>("teachPicture3");
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size())
                         .intersects(QRect(w->picOpeMsg->pos(), w->picOpeMsg->size())));
        // Whole inside the window.
        EXPECT_TRUE(w->rect().contains(QRect(w->picOpeMsg->pos(), w->picOpeMsg->size())));
        for (int top : {600, 3000, 21000, 0}) {
            w->vscWeb->setValue(top);
            EXPECT_EQ(ControlsUnder(w, w->picOpeMsg), QStringList()) << top;
        }
    }
    // The tutorial closed: tool bar and canvas move up under the tip.
    w->cmdCloseTeach_Click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->teachpicTeach->isHidden());
    ASSERT_FALSE(w->picOpeMsg->isHidden());
    EXPECT_EQ(ControlsUnder(w, w->picOpeMsg), QStringList()) << ControlsUnder(w, w->picOpeMsg).join(' ').toStdString();
}

// What of the window's views of web pages a panel lies over: their pages
// are the adverts, whose links the member follows.
QStringList LinkViewsUnder(QWidget* window, const QWidget* panel)
{
    QStringList under;
    const QRect tip(panel->mapTo(window, QPoint(0, 0)), panel->size());
    for (WebView* v : window->findChildren<WebView*>()) {
        // isVisibleTo asks whether the view would show if the window did, so the result does not
        // depend on the window being on screen. The prefix "http" also takes in https; the area
        // pages are local files and drop out.
        if (!v->isVisibleTo(window) || !QUrl(v->location()).scheme().startsWith(QLatin1String("http")))
            continue;
        QRect shown(v->mapTo(window, QPoint(0, 0)), v->size());
        // A view can be larger than the box it scrolls in, so its rectangle is cut down by every
        // parent below the window. Without this, parts of an advert that are clipped away would
        // count as covered. A view that is clipped completely ends as a null rectangle, which
        // intersects nothing.
        for (QWidget* box = v->parentWidget(); box && box != window; box = box->parentWidget())
            shown &= QRect(box->mapTo(window, QPoint(0, 0)), box->size());
        if (shown.intersects(tip))
            under << v->objectName();
    }
    return under;
}

// Neither tip of the builder, the template tip of the opening nor the
// mirror-file tip after a registration, lies over anything the member
// clicks, at the sizes members use: shown at that size or moved there by a
// resize.
TEST_F(BuilderTest, NoTipCoversALinkOrAControlAtTheSizesMembersUse)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    // A member without a sub-domain gets no tip at opening, and the checks below would have
    // nothing to look at.
    ASSERT_FALSE(LoginField(12).isEmpty());
    // The width goes down and up again, so a tip is moved by resizes in both directions. The first
    // pass starts with the tip of the opening; from the first registration click on, it is tip 56
    // that gets moved.
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        w->resize(size);
        QCoreApplication::processEvents();
        for (const bool fresh : {false, true}) {
            SCOPED_TRACE(fresh ? "shown at this size" : "moved by the resize");
            if (fresh) {
                // Emptying the setting takes away any note that tip 56 was dismissed, so the click
                // can bring it up afresh at this size.
                SetUserSetting(56, QString());
                click(w->cmdRegDomain);
            }
            ASSERT_FALSE(w->picOpeMsg->isHidden());
            EXPECT_EQ(ControlsUnder(w, w->picOpeMsg), QStringList())
                << ControlsUnder(w, w->picOpeMsg).join(' ').toStdString();
            EXPECT_EQ(LinkViewsUnder(w, w->picOpeMsg), QStringList())
                << "tip " << w->picOpeMsg->labMsgSN()->text().toStdString() << " at " << w->picOpeMsg->x() << ","
                << w->picOpeMsg->y() << " over " << LinkViewsUnder(w, w->picOpeMsg).join(' ').toStdString();
            EXPECT_TRUE(w->rect().contains(QRect(w->picOpeMsg->pos(), w->picOpeMsg->size())));
        }
    }
    EXPECT_EQ(w->picOpeMsg->labMsgSN()->text(), "56");
}

// The number on the tip is also the number of the user setting that remembers it. The unticked
// pass has to come first: it leaves setting 40 empty, so the tip appears again for the ticked
// pass, which stores "1" and keeps it away from the third opening.
TEST_F(BuilderTest, TheTipIsRememberedOnlyWhenTicked)
{
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick);
        Forms::unload(kBuilder);
        ResetSiteModel();
        frm网店官网* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->picOpeMsg->isHidden());
        EXPECT_EQ(w->picOpeMsg->labMsgSN()->text(), "40");
        w->picOpeMsg->chkIKnowOpe()->setChecked(tick);
        click(w->picOpeMsg->cmdClosOpeMsg());
        EXPECT_TRUE(w->picOpeMsg->isHidden());
        EXPECT_EQ(GetUserSetting(40), tick ? "1" : "");
    }
    Forms::unload(kBuilder);
    frm网店官网* w = open();
    EXPECT_TRUE(w->picOpeMsg->isHidden());
}

// Both ways out must clear the folder, the quit button and the window's own close. The file
// "extra" is written by the test, so clearing only the pages of the site would not be enough.
TEST_F(BuilderTest, ClosingEmptiesTheTempFolder)
{
    for (bool byQuit : {true, false}) {
        SCOPED_TRACE(byQuit);
        frm网店官网* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QFile::exists(SitePagePath("0")));
        writeFileBytes(SitePagePath("extra"), "x");
        if (byQuit)
            click(w->cmdQuit);
        else
            w->close();
        // Only the quit button is held to unloading the form. After close() the form may still be
        // loaded, which is why the test unloads it itself below.
        EXPECT_FALSE(Forms::isLoaded(kBuilder) && byQuit);
        EXPECT_TRUE(QDir(UserDataPath + "/temp").entryList(QDir::Files).isEmpty());
        Forms::unload(kBuilder);
        ResetSiteModel();
    }
}

// Hiding turns the first character of the area's code from "1" to "0" and leaves the rest, so
// "1011" becomes "0011" and showing brings it back. Each click uploads once, and after a success
// the working, published and accepted versions agree.
TEST_F(BuilderTest, HidingAndShowingAnAreaPublishesItsCode)
{
    frm网店官网* w = open([] { SetSiteField(WorkingVersion, 125, "1011"); SetSiteField(PublishVersion, 125, "1011"); });
    ASSERT_NE(w, nullptr);
    click(w->picCloseArea->at(12));
    EXPECT_EQ(messages(), QStringList{kSwitched});
    for (int v : {0, 1, 2})
        EXPECT_EQ(SiteField(v, 125), "0011") << v;
    EXPECT_EQ(SiteField(WorkingVersion, 340), "2");
    // The site the service took carries its publish state: nothing is left to publish.
    EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
    EXPECT_TRUE(w->picPage->at(12)->isHidden());
    EXPECT_FALSE(w->cmdShowArea->at(12)->isHidden());
    EXPECT_EQ(uploads().size(), 1);
    // The waiting panel has to be gone again once the upload is through.
    EXPECT_TRUE(w->picNetToService->isHidden());

    MsgBox::clear();
    click(w->cmdShowArea->at(12));
    EXPECT_EQ(messages(), QStringList{kSwitched});
    for (int v : {0, 1, 2})
        EXPECT_EQ(SiteField(v, 125), "1011") << v;
    EXPECT_FALSE(w->picPage->at(12)->isHidden());
    EXPECT_TRUE(w->cmdShowArea->at(12)->isHidden());
    EXPECT_EQ(uploads().size(), 2);
}

TEST_F(BuilderTest, ARefusedHideLeavesTheAreaAsItWas)
{
    // The accepted version is set here too. No upload succeeds in this test to bring it into line,
    // and the check afterwards wants the old code in all three versions.
    frm网店官网* w = open([] {
        SetSiteField(WorkingVersion, 125, "1011");
        SetSiteField(PublishVersion, 125, "1011");
        SetSiteField(AcceptedVersion, 125, "1011");
    });
    ASSERT_NE(w, nullptr);
    // Added after open(), and for the upload only, so the download goes through and the click
    // meets the refusal.
    service->faults().add({Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    click(w->picCloseArea->at(12));
    ASSERT_FALSE(messages().isEmpty());
    // Only the last message is compared, because the refusal may bring up a box of its own before
    // the builder's.
    EXPECT_EQ(messages().last(), kNotSwitched);
    for (int v : {0, 1, 2})
        EXPECT_EQ(SiteField(v, 125), "1011") << v;
    EXPECT_FALSE(w->picPage->at(12)->isHidden());
    EXPECT_TRUE(w->cmdShowArea->at(12)->isHidden());
}

// Three guarded commands stop at the sub-domain check, tell the member and open the registration
// dialog. Showing an area goes on to the publish step and is refused there, before any upload
// leaves.
TEST_F(BuilderTest, WithoutASubDomainTheCommandsSendTheMemberToRegister)
{
    LoginInfo[12] = "";
    // The code hides area 12 from the start, so its show button is on the canvas for the last part
    // of the test.
    frm网店官网* w = open([] { SetSiteField(WorkingVersion, 125, "0011"); });
    ASSERT_NE(w, nullptr);
    const std::pair<const char*, QWidget*> guarded[] = {
        {"hide", w->picCloseArea->at(12)}, {"upload", w->cmdUploadAreaPic->at(0)}, {"site", w->cmdViewMySite}};
    for (const auto& [what, control] : guarded) {
        SCOPED_TRACE(what);
        MsgBox::clear();
        modalSeen.clear();
        click(control);
        EXPECT_EQ(messages(), QStringList{kNoDomain});
        EXPECT_EQ(modalSeen, QStringList{"frm注册域名"});
    }
    // Showing skips the check; its publish is refused, and that is all the
    // member is told: no box of the builder's own after it.
    MsgBox::clear();
    modalSeen.clear();
    click(w->cmdShowArea->at(12));
    EXPECT_EQ(messages(), QStringList{kNoPublishDomain});
    EXPECT_TRUE(modalSeen.isEmpty());
    EXPECT_EQ(SiteField(WorkingVersion, 125), "0011");
    EXPECT_FALSE(w->cmdShowArea->at(12)->isHidden());
    EXPECT_TRUE(uploads().isEmpty());
}

// The folder and album names are put together from the current category and the title of the area,
// here "女装" and "三图滚动_上". The button index counts within the goods section, so index 3 belongs to
// area 23.
TEST_F(BuilderTest, AnUploadFillsTheBatchUploadAndReloadsTheArea)
{
    frm网店官网* w = open([] { GoodsType[0][0] = "女装"; });
    ASSERT_NE(w, nullptr);
    QStringList labels;
    // The labels are read while the dialog stands, after the builder has filled them.
    onModal["frm上传特定"] = [&](Form& f) {
        for (const char* name : {"labWebDir", "labDirInfo", "labUploadToAlbum", "labUploadInfo"})
            labels << f.control<QLabel>(QString::fromUtf8(name))->text();
        return 0;  // cancelled
    };
    const int before = view(w->webPage(23))->refreshCount();
    click(w->cmdUploadAreaPic->at(3));
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0], "dadivir女装三图滚动_上");
    EXPECT_EQ(labels[1], "上传到相册 [女装三图滚动_上]");
    EXPECT_EQ(labels[2], "上传到相册 [女装三图滚动_上]");
    EXPECT_TRUE(labels[3].startsWith(QStringLiteral("[女装三图滚动_上]设置\r\r说明：")));
    EXPECT_EQ(w->labWidth->text(), "1500");
    EXPECT_EQ(w->labHeight->text(), "6600");
    EXPECT_EQ(w->labAddWatermark->text(), "1");
    // The area is reloaded once even though the dialog was cancelled.
    EXPECT_EQ(view(w->webPage(23))->refreshCount(), before + 1);
}

// Areas 20 to 26 belong to a category. With every name empty the box has no entries, the whole
// section is hidden and its commands answer with the message alone.
TEST_F(BuilderTest, TheGoodsSectionNeedsACategory)
{
    frm网店官网* w = open([] {
        for (auto& row : GoodsType)
            row[0] = "";
    });
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cobGoodsType->count(), 0);
    // No category, no goods section on the site: none on the canvas either.
    for (int n = 20; n <= 26; ++n)
        EXPECT_TRUE(w->picPage->at(n)->isHidden()) << n;
    EXPECT_TRUE(w->picGoodsBack->isHidden());
    // The guard must come before the preview page is written. Finding "earlier" unchanged at the
    // end shows that none of the commands got as far as that.
    writeFileBytes(SitePagePath("setpic"), "earlier");
    const std::pair<const char*, QWidget*> commands[] = {{"upload 23", w->cmdUploadAreaPic->at(3)},
                                                         {"upload 24", w->cmdUploadAreaPic->at(4)},
                                                         {"goods colour", w->cmdSetColor->at(2)}};
    for (const auto& [what, control] : commands) {
        SCOPED_TRACE(what);
        MsgBox::clear();
        modalSeen.clear();
        click(control);
        EXPECT_EQ(messages(), QStringList{kGoodsSection});
        EXPECT_TRUE(modalSeen.isEmpty());
    }
    EXPECT_EQ(readFileBytes(SitePagePath("setpic")), "earlier");
}

// The views carry the published page colour behind their pages, except area 8, which stays white.
TEST_F(BuilderTest, EveryAreaViewStandsOnThePageColourAsTheSiteShowsIt)
{
    frm网店官网* w = open([] { SetSiteField(PublishVersion, 331, "#336699"); });
    ASSERT_NE(w, nullptr);
    const auto expectBackdrop = [w](const QColor& page) {
        for (int n = 0; n < frm网店官网::kAreaBoxes; ++n)
            EXPECT_EQ(w->webPage(n)->pageBackgroundColor(), n == 8 ? QColor(Qt::white) : page) << n;
    };
    ASSERT_EQ(w->picWeb->palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));
    expectBackdrop(QColor(0x33, 0x66, 0x99));

    // The colour dialog paints the canvas from its own window: the views follow.
    QPalette p = w->picWeb->palette();
    p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    w->picWeb->setPalette(p);
    expectBackdrop(QColor(0x12, 0x34, 0x56));
}

TEST_F(BuilderTest, TheBackgroundColourRebuildsTheFramesFromThePublishedVersion)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    QStringList params;
    bool previewsThere = false;
    // Captures what the builder prepared before the dialog opened: the parameters and the two
    // preview pages. It then acts as a dialog that has published a new colour and reports 99.
    onModal["frm颜色设置"] = [&](Form&) {
        params = DialogParams;
        previewsThere = QFile::exists(SitePagePath("setpic")) && QFile::exists(SitePagePath("viewcolor"));
        SetSiteField(WorkingVersion, 331, "#123456");
        SetSiteField(PublishVersion, 331, "#123456");
        DialogResult = 99;
        return 0;
    };
    std::array<int, 3> before{};
    WebView* frames[] = {w->webShopBorder, w->webMidBack, w->webGoodsBack};
    for (int i = 0; i < 3; ++i)
        before[size_t(i)] = view(frames[i])->refreshCount();
    // Taken before the click, because the hook overwrites the field while the dialog is open.
    const QString working = SiteField(WorkingVersion, 331);
    // Frames without a colour of their own in the published version take the
    // page's background.
    for (int f : {333, 334, 335})
        SetSiteField(PublishVersion, f, "");
    DialogResult = 0;
    click(w->cmdSetColor->at(3));
    ASSERT_EQ(params.size(), 5);
    EXPECT_EQ(params[0], "331");
    EXPECT_EQ(params[1], working);
    EXPECT_EQ(params[3], "[网站首页背景色设置]");
    EXPECT_EQ(params[4], "");
    EXPECT_TRUE(previewsThere);
    for (const char* page : {"b1", "b2", "b3"})
        EXPECT_TRUE(readFileBytes(SitePagePath(page)).contains("#123456")) << page;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view(frames[i])->refreshCount(), before[size_t(i)] + 1) << i;

    // Closed without a change after the earlier 99: the same pages again.
    const QByteArray b1 = readFileBytes(SitePagePath("b1"));
    // This hook leaves the colours and DialogResult alone. The frames are refreshed once more all
    // the same, which makes two since the start, and the page comes out byte for byte as before.
    onModal["frm颜色设置"] = [](Form&) { return 0; };
    click(w->cmdSetColor->at(3));
    EXPECT_EQ(readFileBytes(SitePagePath("b1")), b1);
    EXPECT_EQ(view(frames[0])->refreshCount(), before[0] + 2);

    // Another colour adds nothing of its own.
    DialogResult = 99;
    click(w->cmdSetColor->at(0));
    EXPECT_EQ(params[0], "331");
    EXPECT_EQ(view(frames[0])->refreshCount(), before[0] + 2);
}

// Only the answer 99 leads to a refresh. The loop plays both dialogs with 0 and then with 99.
TEST_F(BuilderTest, HotPanelAndMirrorRefreshOnlyAfterAPublish)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    for (int answer : {0, 99}) {
        SCOPED_TRACE(answer);
        QStringList params;
        int resultAtOpen = -1;
        onModal["frm热点关注设置"] = [&](Form&) {
            params = DialogParams;
            resultAtOpen = DialogResult;
            DialogResult = answer;
            return 0;
        };
        // A leftover value. The builder must set it to 0 before the dialog opens, or a result from
        // an earlier dialog could pass for the answer of this one.
        DialogResult = 7;
        const int hot = view(w->webPage(6))->refreshCount();
        click(w->cmdHot);
        EXPECT_EQ(resultAtOpen, 0);
        // Three filled entries followed by eleven empty ones make the 14.
        ASSERT_EQ(params.size(), 14);
        EXPECT_EQ(params.mid(0, 3), (QStringList{"6", "50", "50"}));
        EXPECT_EQ(params.mid(3), QStringList(11, QString()));
        EXPECT_EQ(view(w->webPage(6))->refreshCount(), hot + (answer == 99 ? 1 : 0));

        onModal["frm导出网站文件"] = [&](Form&) {
            resultAtOpen = DialogResult;
            SetSiteField(PublishVersion, 336, "www.example.com");
            SetSiteField(PublishVersion, 337, "沪ICP备00000001号");
            DialogResult = answer;
            return 0;
        };
        DialogResult = 7;
        // With the old footer page gone, its presence afterwards can only mean that it was written
        // again: after 99 yes, after 0 no.
        QFile::remove(SitePagePath("33"));
        const int footer = view(w->webPage(33))->refreshCount();
        click(w->cmdSaveMirrorFile);
        EXPECT_EQ(resultAtOpen, 0);
        EXPECT_EQ(view(w->webPage(33))->refreshCount(), footer + (answer == 99 ? 1 : 0));
        EXPECT_EQ(QFile::exists(SitePagePath("33")), answer == 99);
        // The own domain is only in the published version.
        if (answer == 99)
            EXPECT_TRUE(readFileBytes(SitePagePath("33")).contains("www.example.com"));
    }
}

// Timer1_Timer is called directly, so no real time has to pass. The first call is spent on placing
// the views, which makes 21 calls until page 2, whose top is -30 - 1050 = -1080.
TEST_F(BuilderTest, TheAdvertTurnsWithTheTimerAndTheCanvasWithTheScrollBar)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    w->Timer1_Timer();  // the first tick only places the views
    EXPECT_EQ(w->Timer1.interval(), 1000);
    for (int i = 0; i < 20; ++i)
        w->Timer1_Timer();
    EXPECT_EQ(w->labADPage->text(), "2");
    EXPECT_EQ(Form::topTwips(w->webAD), -1080);
    EXPECT_FALSE(w->imgAD->at(0)->isHidden());
    QTest::mouseClick(w->imgAD->at(0), Qt::LeftButton);
    EXPECT_EQ(w->labADPage->text(), "1");
    EXPECT_EQ(Form::topTwips(w->webAD), -30);
    EXPECT_TRUE(w->imgAD->at(0)->isHidden());

    w->vscWeb->setValue(3000);
    // The canvas moves up by the scroll value, so its top is the value negated.
    EXPECT_EQ(Form::topTwips(w->picWeb), -3000);
    EXPECT_EQ(w->vscWeb->maximum(), 31217);
}

TEST_F(BuilderTest, TheWheelOverAnAreaViewOrBetweenTheAreasScrollsTheCanvas)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    w->show();
    // One notch of the wheel, a delta of 120, is worth the system's number of lines times the
    // single step of the bar. A negative delta scrolls down.
    const int step = w->vscWeb->singleStep() * QApplication::wheelScrollLines();
    const auto turn = [](QWidget* over, int delta) {
        const QPointF at(over->width() / 2, over->height() / 2);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the scroll value can be read straight after the call.
        QApplication::sendEvent(over, &wheel);
    };
    // Down over area 3's page, down between the boxes, up over area 20's.
    turn(w->webPage(3), -120);
    EXPECT_EQ(w->vscWeb->value(), step);
    EXPECT_EQ(Form::topTwips(w->picWeb), -step);
    turn(w->picWeb, -240);
    EXPECT_EQ(w->vscWeb->value(), 3 * step);
    turn(w->webPage(20), 120);
    EXPECT_EQ(w->vscWeb->value(), 2 * step);
    // Never beyond either end; half notches add up.
    turn(w->webPage(3), 120 * 100);
    EXPECT_EQ(w->vscWeb->value(), 0);
    turn(w->webPage(3), -60);
    EXPECT_EQ(w->vscWeb->value(), 0);
    turn(w->webPage(3), -60);
    EXPECT_EQ(w->vscWeb->value(), step);
    turn(w->webPage(3), -120 * 1000);
    EXPECT_EQ(w->vscWeb->value(), w->vscWeb->maximum());
    // Outside the canvas the wheel is left alone.
    const int before = w->vscWeb->value();
    // The bar is at its maximum here, so the wheel is turned up. A turn down could not move it in
    // any case and would prove nothing.
    turn(w->picToolsFrame, 120);
    EXPECT_EQ(w->vscWeb->value(), before);
}

// Unlike the guarded commands, this one opens its dialog for a member without a sub-domain and
// shows no message. The label is looked up in the builder window itself and holds the full address
// of the gallery.
TEST_F(BuilderTest, TheTemplateButtonNamesTheGalleryWithoutAGuard)
{
    LoginInfo[12] = "";
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    click(w->cmdTemplate);
    EXPECT_EQ(modalSeen, QStringList{"frm网站模板"});
    EXPECT_EQ(w->findChild<QLabel*>("labMBURL")->text(), "http://" + ServiceHost(FixedHost::Pages) + "/shop/mb01/mb001.aspx");
    EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
