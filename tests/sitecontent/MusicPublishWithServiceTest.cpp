// Publishing the music settings against the stand-in over loopback: what is
// sent, what the stand-in keeps, and the fields put back when it is not taken.
#include <QLineEdit>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "sitecontent/MusicPublish.h"
#include "sitecontent/MusicSettings.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

class MusicPublishTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        ASSERT_TRUE(service.start());
        ASSERT_TRUE(localservice::SetMemberDomain(service->state(), localservice::kDemoMember, "shop1"));
        LogInDemoMember(*service.server);
        Forms::resetForTests();
        SetNetworkErrorHook([this] { networkErrors++; });
        ASSERT_TRUE(DownloadSite());
        service->requestLog().clear();
        MsgBox::clear();
        DialogResult = 0;
    }
    void TearDown() override
    {
        SetNetworkErrorHook({});
        Forms::resetForTests();
        ResetSiteModel();
        DataRootTest::TearDown();
    }
    static QStringList musicItems(const QString& lyrics)
    {
        QStringList items{QStringLiteral("3"),  QStringLiteral("70"), QStringLiteral("3"),    QStringLiteral("#FF0000"),
                          QString(),            QStringLiteral("2"),  QStringLiteral("4500"), QStringLiteral("1"),
                          kLyricsPauseHint,     QStringLiteral("http://m.example/a.wma"),
                          QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("1"),    lyrics,
                          QString()};
        return items;
    }
    // Fields 340 to 346 of versions 0 and 1.
    static QStringList musicFields()
    {
        QStringList fields;
        for (int v : {WorkingVersion, PublishVersion})
            for (int f = kPublishStateField; f <= 346; ++f)
                fields << SiteField(v, f);
        return fields;
    }
    QList<localservice::LoggedRequest> uploads() { return service->requestLog().of("UploadWebsite"); }

    InProcessService service;
    int networkErrors = 0;
};

TEST_F(MusicPublishTest, AcceptedSettingsAreSentKeptAndCommitted)
{
    // Escaped, the lyrics are longer than the limit counts; the stand-in keeps them whole.
    const QString lyrics = LyricsForStorage(QString(1000, QLatin1Char('<')));
    ASSERT_GT(lyrics.size(), kLyricsByteLimit);
    EXPECT_EQ(PublishMusicSettings(musicItems(lyrics)), MusicPublishOutcome::Accepted);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
    EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
    EXPECT_EQ(SiteField(WorkingVersion, kPublishStateField), QStringLiteral("2"));
    EXPECT_EQ(SiteField(WorkingVersion, 345),
              QStringLiteral("3,70,3,#FF0000,,2,4500,1,") + kLyricsPauseHint + QStringLiteral(",,,,,,"));

    const auto calls = uploads();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].args.size(), 12);
    EXPECT_EQ(calls[0].text(0), CurrentUser);
    EXPECT_EQ(calls[0].text(1), QStringLiteral("K2"));
    EXPECT_EQ(calls[0].text(3), PublishToken(calls[0].text(9)));
    EXPECT_EQ(calls[0].text(5), QStringLiteral("shop1"));
    EXPECT_EQ(calls[0].text(11), AppVersion);

    // What the stand-in keeps comes back at the next download.
    ResetSiteModel();
    ASSERT_TRUE(DownloadSite());
    EXPECT_EQ(SiteField(WorkingVersion, 341), QStringLiteral("http://m.example/a.wma"));
    EXPECT_EQ(SiteField(WorkingVersion, 343), QStringLiteral("1"));
    EXPECT_EQ(SiteField(WorkingVersion, 346), lyrics);

    // Applying the same settings again sends nothing and leaves the result.
    service->requestLog().clear();
    DialogResult = 0;
    MsgBox::clear();
    EXPECT_EQ(PublishMusicSettings(musicItems(lyrics)), MusicPublishOutcome::Unchanged);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
}

TEST_F(MusicPublishTest, SettingsNotTakenArePutBack)
{
    const struct {
        const char* what;
        Fault fault;
        int networkErrors;
        QString message;  // "" when the failed call told the member itself
    } cases[] = {
        {"refused", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1}, 0,
         QStringLiteral("抱歉！网站更新失败，请您稍后再试...")},
        {"no description", Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}, 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = musicFields();
        service->faults().add(c.fault);
        MsgBox::clear();
        networkErrors = 0;
        EXPECT_EQ(PublishMusicSettings(musicItems(QStringLiteral("歌"))), MusicPublishOutcome::Refused);
        EXPECT_EQ(musicFields(), before);
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(networkErrors, c.networkErrors);
        if (c.message.isEmpty())
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        else
            EXPECT_EQ(MsgBox::last().text, c.message);
        service->faults().clear();
    }
}

TEST_F(MusicPublishTest, TheBuildersDomainBoxStopsThePublish)
{
    Forms::registerForm("frm网店官网", [] {
        auto* f = new Form("frm网店官网");
        (new QLineEdit(f))->setObjectName("txtDomainName");
        return f;
    });
    Forms::load("frm网店官网");
    const QStringList before = musicFields();
    EXPECT_EQ(PublishMusicSettings(musicItems(QString())), MusicPublishOutcome::NotAllowed);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。"));
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(musicFields(), before);
}

}  // namespace
