#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <optional>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "SiteFixture.h"
#include "localservice/SiteStore.h"
#include "localservice/SoapMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapLimits.h"
#include "platform/soap/XmlText.h"
#include "platform/text/CodePage.h"
#include "platform/text/FilterEffects.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteVersion.h"
#include "site/HomePage.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Scramble.h"

namespace {

using localservice::Fault;

class SiteServiceTest : public DemoServiceTest {
protected:
    SiteServiceTest() : DemoServiceTest(QStringLiteral("shop1")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ASSERT_EQ(LoginField(12), "shop1");
        Forms::resetForTests();
        SetNetworkErrorHook([this] { networkErrors++; });
    }
    void TearDown() override
    {
        SetNetworkErrorHook({});
        Http::setTimeouts({});
        SetLateLandingWindow(0);
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    localservice::StoredSite stored()
    {
        return localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
    }
    QStringList uploads() { return service->requestLog().subjects().filter("UploadWebsite"); }

    int networkErrors = 0;
};

TEST_F(SiteServiceTest, TheDemoSiteIsDownloadedStoredAndLoaded)
{
    CurrentGoodsType = 3;
    ASSERT_TRUE(DownloadSite());
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    const QString local = DecodeBytes(readFileBytes(SiteDataPath()), DataKey);
    ASSERT_TRUE(local.endsWith("<///T>"));
    EXPECT_FALSE(local.contains("{/F}"));
    EXPECT_FALSE(local.startsWith("OK_0001_"));
    const Table site = ParseTable("SiteInfo", local);
    ASSERT_EQ(site.size(), 1);
    EXPECT_EQ(site[0].size(), 372);
    EXPECT_EQ(SiteInfo[0][1], site[0][1]);  // the banner picture
    EXPECT_FALSE(SiteInfo[0][1].isEmpty());
    EXPECT_EQ(CurrentGoodsType, 0);
    EXPECT_EQ(GoodsType[0][0], "新品上架");
    EXPECT_EQ(GoodsType.last().join(""), "");
    EXPECT_EQ(AllGoods.size(), 3);
    EXPECT_EQ(HotInfo[0][0], "热点关注");
    EXPECT_FALSE(SiteVersionsDiffer(WorkingVersion, AcceptedVersion));
}

TEST_F(SiteServiceTest, WhatIsPublishedComesBackAtTheNextDownload)
{
    ASSERT_TRUE(DownloadSite());
    const QString odd = "it's ''quoted'' <b>bold</b> & 中文 OK_0001_ 𠀀";
    for (int v : {WorkingVersion, PublishVersion}) {
        SiteInfo[v][37] = odd;
        SiteInfo[v][371] = "the 372nd";
    }
    GoodsType[0][0] = "新'品";
    GoodsArea[0][0] = "新'品";
    EXPECT_EQ(UpdateWebsite(), "OK_0001");
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    const Table sentSite = {SiteInfo[PublishVersion]};
    const Table sentTypes = GoodsType;
    const QString page = CreateSiteHtml(PublishVersion, PreviewFiles::None);

    const localservice::StoredSite s = stored();
    ASSERT_TRUE(s.exists);
    EXPECT_EQ(s.page, page);
    EXPECT_EQ(s.flag, "0");  // the first publish
    const Http::Response served = Http::get("http://www.shop1" + ServiceDomain + "/");
    ASSERT_TRUE(served.succeeded()) << served.errorText.toStdString();
    // Served with the text-effect script of the builder's views before the
    // end of its body.
    const QString effects = QStringLiteral("<script>") + FilterEffects::script() + QStringLiteral("</script>");
    const qsizetype bodyEnd = page.lastIndexOf(QStringLiteral("</body>"));
    ASSERT_GE(bodyEnd, 0);
    const QString visited = page.left(bodyEnd) + effects + page.mid(bodyEnd);
    // The character GBK lacks comes as a reference, which a browser reads as it was.
    EXPECT_EQ(CodePage::decode(served.body), QString(visited).replace(QStringLiteral("𠀀"), QStringLiteral("&#x20000;")));
    EXPECT_EQ(served.body, CodePage::encode(visited));

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(Table{SiteInfo[WorkingVersion]}, sentSite);
    EXPECT_EQ(SiteInfo[0][37], odd);
    EXPECT_EQ(SiteInfo[2][371], "the 372nd");
    EXPECT_EQ(GoodsType, sentTypes);
}

TEST_F(SiteServiceTest, CommitKeepsOrPutsBackEveryValue)
{
    const struct {
        const char* what;
        std::optional<Fault> fault;
        bool noDomain;
        QString answer;
        int networkErrors;
        bool sent;
    } cases[] = {
        {"accepted", std::nullopt, false, "OK_0001", 0, true},
        {"refused", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1}, false, "Error_0001", 0, true},
        {"no sub-domain", std::nullopt, true, "", 0, false},
        {"no description", Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}, false, "", 1, false},
        {"time-out", Fault{Fault::Kind::Delay, "UploadWebsite", 500, 3000, "", 1}, false, "", 0, true},
    };
    Http::setTimeouts({1000, 1000});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSiteModel();
        LogInDemoMember(*service.server);
        ASSERT_TRUE(DownloadSite());
        const Table before = SiteInfo;
        const Table typesBefore = GoodsType;
        if (c.noDomain)
            LoginInfo[12].clear();
        if (c.fault)
            service->faults().add(*c.fault);
        service->requestLog().clear();
        MsgBox::clear();
        networkErrors = 0;
        DialogResult = 0;

        SiteChange change(SiteBase::now());
        change.fields = {{37, "新的文字"}, {kPublishStateField, "x"}};
        change.changeTables = [] {
            GoodsType.insert(GoodsType.size() - 1, QStringList{"二号", "", ""});
        };
        EXPECT_EQ(CommitSiteChange(change, nullptr), c.answer);
        EXPECT_EQ(networkErrors, c.networkErrors);
        EXPECT_EQ(uploads().size(), c.sent ? 1 : 0);
        if (c.answer == "OK_0001") {
            EXPECT_EQ(DialogResult, 99);
            EXPECT_EQ(SiteInfo[AcceptedVersion][37], "新的文字");
            EXPECT_EQ(SiteInfo[WorkingVersion][kPublishStateField], "2");
            EXPECT_EQ(SiteInfo[PublishVersion][kPublishStateField], "2");
            EXPECT_EQ(GoodsType.size(), typesBefore.size() + 1);
        } else {
            EXPECT_EQ(DialogResult, 0);
            EXPECT_EQ(SiteInfo, before);
            EXPECT_EQ(GoodsType, typesBefore);
        }
        service->faults().clear();
    }
}

// The publish itself writes into version 1: the state field, and the page
// build loads every category's fields into 201-270 in turn and then the
// current one's. A category stored with short area codes has them completed
// in SiteInfo at loading but not in its own record, so the build changes
// them; a failed publish must still leave every version as it was.
TEST_F(SiteServiceTest, AFailedPublishLeavesEveryVersionAsItWas)
{
    const struct {
        const char* what;
        std::optional<Fault> fault;
        QString marker;  // a value the publish refuses to send
        QString answer;
    } cases[] = {
        {"refused", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1}, "", "Error_0001"},
        {"refused as a partial update", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0006", 1}, "",
         "Error_0006"},
        {"a SOAP fault", Fault{Fault::Kind::SoapFault, "UploadWebsite", 500, 0, "server exploded", 1}, "", ""},
        {"a value with a record marker", std::nullopt, "a{//R}b", ""},
        {"accepted", std::nullopt, "", "OK_0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        for (int area = 20; area <= 26; ++area) {
            const int code = GetAreaFieldBase(area) + 4;
            GoodsArea[0][code - 200] = "";
            for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
                SiteInfo[v][code] = "1";
        }
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            SiteInfo[v][221] = "a header the record does not hold";
        if (!c.marker.isEmpty())
            AllGoods[0][0] = c.marker;
        const Table before = SiteInfo;
        ASSERT_NE(before[PublishVersion][kPublishStateField], "2");
        if (c.fault)
            service->faults().add(*c.fault);
        MsgBox::clear();

        SiteChange change(SiteBase::now());
        change.fields = {{37, "新的文字"}};
        EXPECT_EQ(CommitSiteChange(change, nullptr), c.answer);
        if (c.answer == "OK_0001") {
            EXPECT_EQ(SiteInfo[PublishVersion][kPublishStateField], "2");  // the site is published
        } else {
            EXPECT_EQ(SiteInfo, before);
            EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
        }
        service->faults().clear();
    }
}

TEST_F(SiteServiceTest, TheUploadFlagTellsAFirstPublishFromALaterOne)
{
    ASSERT_TRUE(DownloadSite());
    SiteChange change(SiteBase::now());
    change.fields = {{47, "one"}};
    EXPECT_EQ(CommitSiteChange(change, nullptr), "OK_0001");
    EXPECT_EQ(stored().flag, "0");
    change.fields = {{47, "two"}};
    EXPECT_EQ(CommitSiteChange(change, nullptr), "OK_0001");
    EXPECT_EQ(stored().flag, "1");
    const auto calls = service->requestLog().of("UploadWebsite");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].text(7), "0");
    EXPECT_EQ(calls[1].text(7), "1");
    EXPECT_EQ(calls[1].text(3), PublishToken(calls[1].text(9)));
}

TEST_F(SiteServiceTest, TheBuildersDomainBoxDecidesWhetherToPublish)
{
    ASSERT_TRUE(DownloadSite());
    Forms::registerForm("frm网店官网", [] {
        auto* f = new Form("frm网店官网");
        (new QLineEdit(f))->setObjectName("txtDomainName");
        return f;
    });
    Forms::load("frm网店官网");
    EXPECT_EQ(UpdateWebsite(), "");  // the box is not hidden: no sub-domain as far as the builder knows
    EXPECT_EQ(MsgBox::last().text, "抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。");
    EXPECT_TRUE(uploads().isEmpty());
    Forms::find("frm网店官网", "txtDomainName")->hide();
    EXPECT_EQ(UpdateWebsite(), "OK_0001");
}

// A line break pasted from a word processor (U+000B), a control character and
// U+FFFE cannot travel in XML. The site is published with the text made fit,
// so the check value the service counts agrees, and the tables hold the same
// text at once and after the builder opens again.
TEST_F(SiteServiceTest, TextsXmlCannotCarryArePublishedAsTheTablesHoldThem)
{
    const struct {
        const char* what;
        QChar odd;
        QString kept;  // what the text "一行<odd>二行" becomes
    } cases[] = {
        {"a line break", QChar(0x0B), QStringLiteral("一行\r\n二行")},
        {"a control character", QChar(0x01), QStringLiteral("一行二行")},
        {"a non-character", QChar(0xFFFE), QStringLiteral("一行二行")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        service->requestLog().clear();
        MsgBox::clear();
        const QString typed = QStringLiteral("一行") + c.odd + QStringLiteral("二行");
        SiteChange change(SiteBase::now());
        change.fields = {{6, QStringLiteral("<p>") + typed + QStringLiteral("</p>")}, {7, typed}};
        ASSERT_EQ(CommitSiteChange(change, nullptr), "OK_0001") << MsgBox::last().text.toStdString();
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion}) {
            EXPECT_EQ(SiteInfo[v][6], "<p>" + c.kept + "</p>") << v;
            EXPECT_EQ(SiteInfo[v][7], c.kept) << v;
        }
        const auto calls = service->requestLog().of("UploadWebsite");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].text(3), PublishToken(calls[0].text(9)));  // the page as the service read it
        EXPECT_TRUE(calls[0].text(9).contains("&x_;p&d_;" + c.kept + "&x_;/p&d_;"));
        EXPECT_EQ(calls[0].text(9), QString(CreateSiteHtml(PublishVersion, PreviewFiles::None))
                                        .replace("<", "&x_;")
                                        .replace(">", "&d_;"));
        EXPECT_EQ(ParseTable("SiteInfo", stored().recordText).value(0).value(7), c.kept);

        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        EXPECT_EQ(SiteInfo[WorkingVersion][6], "<p>" + c.kept + "</p>");
        EXPECT_EQ(SiteInfo[WorkingVersion][7], c.kept);
        EXPECT_FALSE(SiteVersionsDiffer(WorkingVersion, AcceptedVersion));
    }
}

// Tables the member's site held before, and texts that reach the tables by
// other roads than a text box (a template, a window writing a table), are
// made fit on loading and at the next publish, which the service takes.
TEST_F(SiteServiceTest, TextsXmlCannotCarryInTheTablesAreFitAtLoadingAndPublishing)
{
    const QString odd = QStringLiteral("甲\x0B乙\x01丙") + QChar(0xFFFE) + QStringLiteral("丁");
    const QString kept = QStringLiteral("甲\r\n乙丙丁");
    Table site = siteRecord(372);
    site[0][6] = odd;
    ASSERT_TRUE(LoadSiteTablesFromText(BuildTableText(site, "SiteInfo") +
                                       BuildTableText(Table{{odd, ""}, {"", ""}}, "GoodsType")));
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        EXPECT_EQ(SiteInfo[v][6], kept);
    EXPECT_EQ(GoodsType[0][0], kept);

    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        SiteInfo[v][26] = odd;
    AllGoods[0][0] = odd;
    EXPECT_EQ(UpdateWebsite(), "OK_0001") << MsgBox::last().text.toStdString();
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        EXPECT_EQ(SiteInfo[v][26], kept);
    EXPECT_EQ(AllGoods[0][0], kept);
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(SiteInfo[WorkingVersion][26], kept);
    EXPECT_EQ(AllGoods[0][0], kept);

    // Stored by the service from before: its answer cannot carry the
    // characters, and the next publish is taken.
    QString storedText = stored().recordText;
    storedText.replace(kept, odd);
    localservice::SetStoredSite(service->state(), localservice::kDemoMember, storedText);
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite()) << MsgBox::last().text.toStdString();
    SiteChange change(SiteBase::now());
    change.fields = {{47, "新的文字"}};
    EXPECT_EQ(CommitSiteChange(change, nullptr), "OK_0001") << MsgBox::last().text.toStdString();
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_TRUE(Soap::isXmlFitText(SiteInfo[WorkingVersion][26]));
    EXPECT_EQ(SiteInfo[WorkingVersion][47], "新的文字");
}

// The biggest site that may be published is exactly the biggest the builder
// can read back: field 0 (never shown, never in the page) is filled with
// characters that each escape differently, then padded to the edge.
TEST_F(SiteServiceTest, ASiteIsPublishedOnlyWhenItCanBeOpenedAgain)
{
    ASSERT_TRUE(DownloadSite());
    QString value;
    for (int i = 0; i < 3000; ++i)
        value += QStringLiteral("中'<&>\r𠀀é");
    const auto setValue = [](const QString& v) {
        for (int version : {WorkingVersion, PublishVersion, AcceptedVersion})
            SiteInfo[version][0] = v;
    };
    setValue(value);
    SiteInfo[PublishVersion][kPublishStateField] = "2";  // as the publish sends it
    const qsizetype room = Soap::kMaxResultBytes - UploadedDataAnswerBytes(CreateSiteData());
    ASSERT_GT(room, 0);
    value += QString(room, u'a');
    const auto rawUpload = [&](const QString& siteData) {
        const QString page = QStringLiteral("<p>x</p>");
        return CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site, LoginField(6)), "shopwwwser002"), "UploadWebsite",
                           {CurrentUser, "K2", LoginField(5), PublishToken(page), LoginField(6), LoginField(12),
                            LoginField(15), "0", siteData, page, "", AppVersion});
    };

    // At the edge: published, and the answer that brings it back fills the
    // client's bound to the byte but for the envelope.
    setValue(value);
    ASSERT_EQ(UpdateWebsite(), "OK_0001") << MsgBox::last().text.toStdString();
    const QString answer = "OK_0001_" + ToWireText(stored().recordText);
    EXPECT_EQ(localservice::answerEnvelope("GetSiteInfo", answer).size(),
              Soap::kMaxResultBytes + localservice::answerEnvelope("GetSiteInfo", "").size());
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite()) << MsgBox::last().text.toStdString();
    EXPECT_EQ(SiteInfo[WorkingVersion][0], value);
    const QString edgeData = CreateSiteData();

    // One byte more: refused before any call, with the place of the largest value.
    service->requestLog().clear();
    MsgBox::clear();
    setValue(value + "a");
    EXPECT_EQ(UpdateWebsite(), "");
    EXPECT_TRUE(uploads().isEmpty());
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.startsWith("抱歉！网站内容太多")) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(MsgBox::last().text.contains("（8189 KB，最多 8188 KB）")) << MsgBox::last().text.toStdString();
    EXPECT_TRUE(MsgBox::last().text.contains("其中最大的一项在 网站的备用项（第 0 项）（"))
        << MsgBox::last().text.toStdString();

    // The stand-in holds the same bound for a client that does not check.
    const QString kept = stored().recordText;
    const CallOutcome over = rawUpload(CreateSiteData());
    ASSERT_TRUE(over.ok) << over.error.toStdString();
    EXPECT_EQ(over.answer, "Error_0005");
    EXPECT_EQ(stored().recordText, kept);
    const CallOutcome atEdge = rawUpload(edgeData);
    ASSERT_TRUE(atEdge.ok) << atEdge.error.toStdString();
    EXPECT_EQ(atEdge.answer, "OK_0001");
}

// The service took a publish, then its site cannot be read: the builder
// opens on this computer's copy, which holds what the member was last told
// is on the site, and the next publish sends that, not an older download.
// Each way the program learns that the service took it: its answer, the
// reading after an answer that was lost, and a late landing found at the
// next publish.
TEST_F(SiteServiceTest, TheCopyOnThisComputerIsTheSiteLastPublished)
{
    const QString keptMessage = "抱歉！服务上的网站数据无法读取，可能已经损坏。这里显示的是本机上次保存的网站；"
                                "您发布网站时，服务上的网站将换成这里显示的内容。";
    const auto commit = [](int field, const QString& value) {
        SiteChange change(SiteBase::now());
        change.fields = {{field, value}};
        return CommitSiteChange(change, nullptr);
    };
    const struct {
        const char* name;
        QString colour;
        std::optional<Fault> upload;  // what becomes of the publish's answer
        bool landsLate;               // the service carries it out after the program gave up
    } cases[] = {
        {"answered", "#336699", std::nullopt, false},
        {"answer lost, found on the site", "#663399",
         Fault{Fault::Kind::TruncatedBody, "UploadWebsite", 500, 0, "", 1}, false},
        {"landed late, found at the next publish", "#996633",
         Fault{Fault::Kind::Delay, "UploadWebsite", 500, 3000, "", 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& colour = c.colour;
        ResetSiteModel();
        ForgetUnsettledPublish();
        service->faults().clear();
        ASSERT_TRUE(DownloadSite());
        ASSERT_NE(SiteField(WorkingVersion, 331), colour);
        // The client gives up on an answer held past a second.
        Http::setTimeouts({5000, 1000});
        SetLateLandingWindow(30000);
        if (c.upload)
            service->faults().add(*c.upload);
        MsgBox::clear();
        const QString answer = commit(331, colour);
        if (c.landsLate) {
            EXPECT_EQ(answer, "");
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return SiteValue(ParseTable("SiteInfo", stored().recordText), 0, 331) == colour; }, 20000));
            // Found on the site and taken in; this change is not published.
            EXPECT_EQ(commit(47, QStringLiteral("别的修改")), "");
        } else {
            EXPECT_EQ(answer, "OK_0001") << MsgBox::last().text.toStdString();
        }
        EXPECT_FALSE(PublishUnsettled());
        Http::setTimeouts({});
        const QString published = stored().recordText;

        // The service's site now reads as a table cut short.
        Fault unreadable{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, "OK_0001_" + ToWireText(published).chopped(9), 1};
        unreadable.times = -1;
        service->faults().add(unreadable);
        ResetSiteModel();
        MsgBox::clear();
        ASSERT_TRUE(DownloadSite());
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, keptMessage);
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            EXPECT_EQ(SiteField(v, 331), colour) << "version " << v;

        // From the second case on, the copy here already holds this value:
        // a site the service holds but cannot give is replaced all the same.
        MsgBox::clear();
        ASSERT_EQ(commit(48, QStringLiteral("下一次")), "OK_0001") << MsgBox::last().text.toStdString();
        const Table info = ParseTable("SiteInfo", stored().recordText);
        EXPECT_EQ(SiteValue(info, 0, 331), colour);
        EXPECT_EQ(SiteValue(info, 0, 48), QStringLiteral("下一次"));
    }
    service->faults().clear();
}

}  // namespace
