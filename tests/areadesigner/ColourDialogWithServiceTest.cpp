// The colour dialog publishing through the stand-in: each colour field goes
// out with the whole site and comes back from the stored site, the versions
// follow the commit rule, the pages and builder views of the field are
// rebuilt in order, and every failure leaves the model as it was.
#include <gtest/gtest.h>

#include <QPalette>

#include <functional>

#include "ColourDialogFixture.h"
#include "DemoMember.h"
#include "DownloadedSiteTest.h"
#include "TestSupport.h"
#include "areadesigner/MirrorPage.h"
#include "localservice/SiteStore.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/GoodsCategories.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteOnService.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace colourtest;
using localservice::Fault;

namespace {

class ColourPublishTest : public DownloadedSiteTest {
protected:
    void beforeDownload() override
    {
        WebView::setBackend(WebView::Backend::Headless);
        RegisterAreaDesignerForms();
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DownloadedSiteTest::SetUp());
        RegisterBuilderFixture();
    }
    QStringList uploads() { return service->requestLog().subjects().filter("UploadWebsite"); }
    // SiteInfo record 0 and GoodsArea of the site the stand-in keeps.
    Table storedTable(const char* name)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? ParseTable(QString::fromUtf8(name), s.recordText) : Table{};
    }
    // Another desk of the member published `value` as SiteInfo field `field`;
    // the site text the service keeps now.
    QString publishedElsewhere(int field, const QString& value)
    {
        // What the service gives (the demo site before a first publish).
        const SiteRead read = ReadSiteFromService();
        Table info = ParseTable(QStringLiteral("SiteInfo"), read.text);
        info[0][field] = value;
        QString text = BuildTableText(info, QStringLiteral("SiteInfo"));
        for (int i = 1; i < kSiteTableCount; ++i) {
            const QString name = QString::fromLatin1(SiteTables()[i].name);
            text += BuildTableText(ParseTable(name, read.text), name);
        }
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, text);
        return text;
    }
};

TEST_F(ColourPublishTest, EachColourIsPublishedAndItsPagesRebuilt)
{
    const struct {
        int field;
        QStringList pages;
        QStringList refreshed;
    } cases[] = {
        {333, {"b1"}, {"webShopBorder"}},
        {334, {"b2"}, {"webMidBack"}},
        {335, {"b3"}, {"webGoodsBack"}},
        {331,
         {"b", "33", "28", "29", "30", "31", "32"},
         {"webBack", "webPage(33)", "webPage(28)", "webPage(29)", "webPage(30)", "webPage(31)", "webPage(32)"}},
    };
    CurrentGoodsType = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        for (const QString& p : c.pages)
            QFile::remove(SitePagePath(p));
        ASSERT_NE(OpenColourDialog(c.field), nullptr);
        RefreshLog().clear();
        MsgBox::clear();
        DialogResult = 0;
        Type(QStringLiteral("#12ab00"));
        Click("cmdOK");

        EXPECT_EQ(uploads().size(), 1);
        service->requestLog().clear();
        EXPECT_FALSE(Forms::isLoaded(kDialog));
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(DialogResult, 99);
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            EXPECT_EQ(SiteInfo[v][c.field], QStringLiteral("#12AB00")) << v;
        EXPECT_EQ(SiteInfo[WorkingVersion][kPublishStateField], QStringLiteral("2"));
        EXPECT_EQ(SiteInfo[PublishVersion][kPublishStateField], QStringLiteral("2"));
        EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
        const Table site = storedTable("SiteInfo");
        ASSERT_FALSE(site.isEmpty());
        EXPECT_EQ(site[0][c.field], QStringLiteral("#12AB00"));
        if (c.field == 335) {
            EXPECT_EQ(GoodsArea[0][100], QStringLiteral("#12AB00"));
            EXPECT_EQ(storedTable("GoodsArea")[0][100], QStringLiteral("#12AB00"));
        }
        for (const QString& p : c.pages)
            EXPECT_TRUE(QFile::exists(SitePagePath(p))) << p.toStdString();
        EXPECT_TRUE(readFileBytes(SitePagePath(c.pages.first())).contains("background-color: #12AB00;"));
        EXPECT_EQ(RefreshLog(), c.refreshed);
        if (c.field == 331) {
            for (const char* box : {"picWeb", "picFrame"})
                EXPECT_EQ(Forms::find(kBuilder, QString::fromUtf8(box))->palette().color(QPalette::Window),
                          QColor(0x12, 0xAB, 0x00))
                    << box;
        }
    }
    // The site's own value keeps its "#" after painting the boxes.
    EXPECT_EQ(SiteInfo[PublishVersion][331], QStringLiteral("#12AB00"));
}

TEST_F(ColourPublishTest, AnEmptyHomeBackgroundPaintsTheBoxesWhite)
{
    SiteInfo[WorkingVersion][331] = SiteInfo[PublishVersion][331] = SiteInfo[AcceptedVersion][331] =
        QStringLiteral("#336699");
    ASSERT_NE(OpenColourDialog(331), nullptr);
    Click("chkDel");
    Click("cmdDel");
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(SiteInfo[AcceptedVersion][331], QString());
    for (const char* box : {"picWeb", "picFrame"})
        EXPECT_EQ(Forms::find(kBuilder, QString::fromUtf8(box))->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(ColourPublishTest, AfterClearingANewColourGoesOutThroughTheClearButtonToo)
{
    ASSERT_NE(OpenColourDialog(334), nullptr);
    Click("chkDel");
    Type(QStringLiteral("#a1b2c3"));
    ASSERT_TRUE(Control<QPushButton>("cmdDel")->isEnabled());
    Click("cmdDel");
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(storedTable("SiteInfo")[0][334], QStringLiteral("#A1B2C3"));
    EXPECT_EQ(RefreshLog(), QStringList{QStringLiteral("webMidBack")});
}

// The other desk published the same colour after the dialog opened: the
// apply is refused once, the dialog shows the site's colour as the current
// one and keeps the member's; applied again without typing, his colour (or
// his clearing) goes out.
TEST_F(ColourPublishTest, ARefusedColourGoesOutAtTheSecondApplyWithoutTypingAgain)
{
    const struct {
        const char* what;
        bool clear;      // the member clears the colour instead of typing one
        bool atTheDoor;  // published right before the door reads, not taken in before the apply
    } cases[] = {
        {"typed, taken in before", false, false},
        {"typed, at the door", false, true},
        {"cleared, taken in before", true, false},
        {"cleared, at the door", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        publishedElsewhere(333, QStringLiteral("#336699"));
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        ASSERT_NE(OpenColourDialog(333), nullptr);
        if (c.clear)
            Click("chkDel");
        else
            Type(QStringLiteral("#12ab00"));
        const char* apply = c.clear ? "cmdDel" : "cmdOK";
        if (c.atTheDoor) {
            SetBeforeDoorReadHook([this] {
                publishedElsewhere(333, QStringLiteral("#654321"));
                SetBeforeDoorReadHook({});
            });
        } else {
            ASSERT_TRUE(AdoptSiteText(publishedElsewhere(333, QStringLiteral("#654321"))));
        }
        service->requestLog().clear();
        MsgBox::clear();
        Click(apply);
        SetBeforeDoorReadHook({});
        EXPECT_TRUE(uploads().isEmpty());
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("这里已按网站现在的内容更新")))
            << MsgBox::last().text.toStdString();
        ASSERT_TRUE(Forms::isLoaded(kDialog));
        EXPECT_EQ(Control<QLineEdit>("txtOldColor")->text(), QStringLiteral("#654321"));
        EXPECT_EQ(SiteInfo[PublishVersion][333], QStringLiteral("#654321"));

        MsgBox::clear();
        Click(apply);
        EXPECT_EQ(uploads().size(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
        EXPECT_EQ(storedTable("SiteInfo")[0][333], c.clear ? QString() : QStringLiteral("#12AB00"));
        EXPECT_FALSE(Forms::isLoaded(kDialog));
    }
}

TEST_F(ColourPublishTest, NothingToPublish)
{
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        SiteInfo[v][333] = QStringLiteral("#336699");
    const QString current = SiteInfo[PublishVersion][333];
    ASSERT_NE(OpenColourDialog(333), nullptr);
    DialogResult = 5;
    Type(QStringLiteral("336699"));  // the colour the site already has
    Click("cmdOK");
    // Nothing is asked of the service: the door reads the site only right
    // before an upload.
    EXPECT_TRUE(service->requestLog().subjects().isEmpty())
        << service->requestLog().subjects().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(Forms::isLoaded(kDialog));
    // Told that nothing changed, never that the site was updated.
    EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());
    EXPECT_EQ(DialogResult, 5);
    EXPECT_TRUE(RefreshLog().isEmpty());
    EXPECT_EQ(SiteInfo[PublishVersion][333], current);
}

// A first publish that takes as accepted only what it changed still leaves
// versions 1 and 2 alike: the service holds the site with its publish state,
// so an unchanged colour afterwards has nothing to send. So too after the
// filing information, which keeps version 2 as it was.
TEST_F(ColourPublishTest, AfterAFirstPublishOfOneFieldAnUnchangedColourSendsNothing)
{
    const struct {
        const char* what;
        std::function<QString()> publish;
        bool keepsVersionTwo = false;
    } cases[] = {
        {"an area hidden",
         [] {
             SiteChange change(SiteBase::now());
             change.fields = {{GetAreaFieldBase(12) + 4, QStringLiteral("0111")}};
             return CommitSiteChange(change, nullptr);
         }},
        {"the category list applied",
         [] {
             QList<KeptCategory> kept = ShownCategories(GoodsType);
             kept[0].name += QStringLiteral("二");
             return ApplyGoodsCategoryList(kept, nullptr, SiteBase::now());
         }},
        {"the filing information stored",
         [] { return PublishFilingInfo("myshop.com", "京ICP备12345678号", nullptr, SiteBase::now()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        // Each case as the site's first publish (the stand-in keeps the one before).
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            SiteInfo[v][kPublishStateField].clear();
        service->requestLog().clear();
        ASSERT_EQ(c.publish(), QStringLiteral("OK_0001"));
        ASSERT_EQ(uploads().size(), 1);
        EXPECT_EQ(storedTable("SiteInfo").value(0).value(kPublishStateField), QStringLiteral("2"));
        EXPECT_EQ(SiteInfo[AcceptedVersion][kPublishStateField], QStringLiteral("2"));
        EXPECT_EQ(SiteVersionsDiffer(PublishVersion, AcceptedVersion), c.keepsVersionTwo);

        service->requestLog().clear();
        MsgBox::clear();
        ASSERT_NE(OpenColourDialog(333), nullptr);
        Type(SiteInfo[PublishVersion][333]);
        Click("cmdOK");
        EXPECT_TRUE(uploads().isEmpty());
        EXPECT_FALSE(Forms::isLoaded(kDialog));
        EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());
    }
}

TEST_F(ColourPublishTest, FailuresLeaveTheModelAsItWasAndARetryPublishes)
{
    const struct {
        const char* what;
        Fault fault;
        const char* message;  // "" when the network-error window tells it
        MsgBox::Icon icon;
        int networkErrors;
        // The service stored the site before its answer was spoilt: the
        // site read back shows the publish was taken.
        bool taken = false;
    } cases[] = {
        {"refused", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1},
         "抱歉！网站更新失败，请您稍后再试...", MsgBox::Icon::None, 0},
        {"a SOAP fault", Fault{Fault::Kind::SoapFault, "UploadWebsite", 500, 0, "Server was unable", 1},
         "错误:抱歉！遇到意外错误，请您稍后再试...\r\r原因：服务返回了错误。", MsgBox::Icon::Information, 0},
        {"an unreadable answer", Fault{Fault::Kind::HtmlErrorPage, "UploadWebsite", 200, 0, "", 1},
         "网站更新成功！", MsgBox::Icon::Information, 0, true},
        {"no description", Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}, "",
         MsgBox::Icon::None, 1},
    };
    CurrentGoodsType = 0;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round a colour the stored site does not have yet.
        const QString colour = QStringLiteral("#12AB0%1").arg(++round);
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        CurrentGoodsType = 0;
        SiteInfo[WorkingVersion][335] = QStringLiteral("#111111");
        const Table before = SiteInfo;
        const Table goodsBefore = GoodsArea;
        service->faults().add(c.fault);
        service->requestLog().clear();
        RefreshLog().clear();
        MsgBox::clear();
        networkErrors = 0;
        DialogResult = 0;

        ASSERT_NE(OpenColourDialog(335), nullptr);
        Type(colour);
        Click("cmdOK");
        if (c.taken) {
            EXPECT_FALSE(Forms::isLoaded(kDialog));
            EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(DialogResult, 99);
            EXPECT_EQ(SiteInfo[AcceptedVersion][335], colour);
            EXPECT_EQ(storedTable("GoodsArea")[0][100], colour);
            service->faults().clear();
            continue;
        }
        EXPECT_TRUE(Forms::isLoaded(kDialog));
        EXPECT_EQ(networkErrors, c.networkErrors);
        if (*c.message) {
            EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(MsgBox::last().icon, c.icon);
            if (c.icon == MsgBox::Icon::None) {
                EXPECT_EQ(MsgBox::last().title, QCoreApplication::applicationName());
            }
        } else {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        }
        EXPECT_EQ(DialogResult, 0);
        EXPECT_TRUE(Control<QWidget>("picNetToService")->isHidden());
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            EXPECT_EQ(SiteInfo[v][335], before[v][335]) << v;
        EXPECT_EQ(GoodsArea, goodsBefore);
        EXPECT_TRUE(RefreshLog().isEmpty());

        service->faults().clear();
        Click("cmdOK");  // the same value again
        EXPECT_FALSE(Forms::isLoaded(kDialog));
        EXPECT_EQ(DialogResult, 99);
        EXPECT_EQ(SiteInfo[AcceptedVersion][335], colour);
        EXPECT_EQ(storedTable("GoodsArea")[0][100], colour);
    }
}

TEST_F(ColourPublishTest, AGoodsFrameWithoutACategoryRecordLeavesTheCategoriesAlone)
{
    CurrentGoodsType = int(GoodsArea.size()) + 3;
    const Table goodsBefore = GoodsArea;
    ASSERT_NE(OpenColourDialog(335), nullptr);
    Type(QStringLiteral("#12ab00"));
    Click("cmdOK");
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(GoodsArea, goodsBefore);
    EXPECT_EQ(SiteInfo[AcceptedVersion][335], QStringLiteral("#12AB00"));
}

}  // namespace
