// Publishing the music settings against the stand-in over loopback: what is
// sent, what the stand-in keeps, and the fields put back when it is not taken.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "DemoMember.h"
#include "DownloadedSiteTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Desktop.h"
#include "platform/web/HeadlessWebView.h"
#include "site/SitePageFiles.h"
#include "sitecontent/SiteContentForms.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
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

class MusicPublishTest : public DownloadedSiteTest {
protected:
    // Items 0 to 8 end up joined in field 345. Items 9 to 12 belong to fields 341 to 344 and the
    // lyrics, item 13, to field 346.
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
        // The snapshot starts at the publish state, so comparing two of them shows that a failed
        // publish put back the state as well as the settings, in both versions.
        for (int v : {WorkingVersion, PublishVersion})
            for (int f = kPublishStateField; f <= 346; ++f)
                fields << SiteField(v, f);
        return fields;
    }
    QList<localservice::LoggedRequest> uploads() { return service->requestLog().of("UploadWebsite"); }

};

TEST_F(MusicPublishTest, AcceptedSettingsAreSentKeptAndCommitted)
{
    // Escaped, the lyrics are longer than the limit counts; the stand-in keeps them whole.
    const QString lyrics = LyricsForStorage(QString(1000, QLatin1Char('<')));
    // Each "<" is stored as the four characters "&lt;", so 1000 typed characters become 4000. The
    // assertion stops the test if the stored text no longer exceeds the limit, since the case
    // would then prove nothing.
    ASSERT_GT(lyrics.size(), kLyricsByteLimit);
    EXPECT_EQ(PublishMusicSettings(musicItems(lyrics), SiteBase::now()), MusicPublishOutcome::Accepted);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
    EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
    EXPECT_EQ(SiteField(WorkingVersion, kPublishStateField), QStringLiteral("2"));
    // Fifteen entries are joined by commas, with items 9 to 14 left blank because they are not
    // kept in this field. Hence the six commas after the hint; the double comma after #FF0000 is
    // the empty item 4.
    EXPECT_EQ(SiteField(WorkingVersion, 345),
              QStringLiteral("3,70,3,#FF0000,,2,4500,1,") + kLyricsPauseHint + QStringLiteral(",,,,,,"));

    const auto calls = uploads();
    // Fatal on purpose: the lines below index calls[0].
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].args.size(), 12);
    EXPECT_EQ(calls[0].text(0), CurrentUser);
    EXPECT_EQ(calls[0].text(1), QStringLiteral("K2"));
    // The token has to be derived from the very value sent as argument 9, so it is recomputed here
    // from the logged request.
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
    // The first publish left 99 and a success message behind. Both are reset, and the log emptied,
    // so that the checks below speak for the second call alone.
    DialogResult = 0;
    MsgBox::clear();
    EXPECT_EQ(PublishMusicSettings(musicItems(lyrics), SiteBase::now()), MusicPublishOutcome::Unchanged);
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());
}

TEST_F(MusicPublishTest, SettingsNotTakenArePutBack)
{
    // Two ways to fail that end in the same outcome, Refused. They differ in who tells the member:
    // a refusal brings the publish's own message, while a missing service description is counted
    // as a network error and brings no message box.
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
        // Taken afresh in each pass, before the fault is set, so the comparison covers just this
        // publish.
        const QStringList before = musicFields();
        service->faults().add(c.fault);
        MsgBox::clear();
        networkErrors = 0;
        EXPECT_EQ(PublishMusicSettings(musicItems(QStringLiteral("歌")), SiteBase::now()), MusicPublishOutcome::Refused);
        EXPECT_EQ(musicFields(), before);
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(networkErrors, c.networkErrors);
        if (c.message.isEmpty())
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        else
            EXPECT_EQ(MsgBox::last().text, c.message);
        // Removed so that the next case meets its own fault and no leftover one.
        service->faults().clear();
    }
}

TEST_F(MusicPublishTest, TheBuildersDomainBoxStopsThePublish)
{
    // A bare form with an empty domain box is enough for this check. The line edit is a child of
    // the form and is deleted with it; its object name must stay as written, since the box is
    // found by name.
    Forms::registerForm("frm网店官网", [] {
        auto* f = new Form("frm网店官网");
        (new QLineEdit(f))->setObjectName("txtDomainName");
        return f;
    });
    Forms::load("frm网店官网");
    const QStringList before = musicFields();
    // NotAllowed differs from Refused in that nothing is sent: the log holds no upload and the
    // fields are never touched.
    EXPECT_EQ(PublishMusicSettings(musicItems(QString()), SiteBase::now()), MusicPublishOutcome::NotAllowed);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。"));
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(musicFields(), before);
}

// The dialog opened as the builder opens it: the area page copied over the
// preview and the items filled from the working version.
class MusicWindowWithServiceTest : public MusicPublishTest {
protected:
    void SetUp() override
    {
        MusicPublishTest::SetUp();
        // Set before a form is loaded, so that its web view is created without a real browser.
        WebView::setBackend(WebView::Backend::Headless);
        RegisterSiteContentForms();
        // QFile::copy does not overwrite an existing file, so an old preview has to go first.
        QFile::remove(SitePagePath(QStringLiteral("setpic")));
        QFile::copy(SitePagePath(QStringLiteral("4")), SitePagePath(QStringLiteral("setpic")));
        // The same fifteen positions as the items. Field 345 is skipped, because it holds the
        // joined options, which are given here one by one in items 0 to 8.
        DialogParams = {QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                        QString(),           QStringLiteral("0"),  QStringLiteral("3000"), QStringLiteral("0"),
                        QStringLiteral("1"), SiteField(0, 341), SiteField(0, 342), SiteField(0, 343),
                        SiteField(0, 344), SiteField(0, 346), QString()};
    }
    void TearDown() override
    {
        // The hook set in the help link test captures a local list by reference, so it must not
        // outlive that test.
        Desktop::setOpenUrlHook({});
        MusicPublishTest::TearDown();
    }
    Form* open()
    {
        Form* f = Forms::load(QStringLiteral("frm背景音乐设置"));
        if (f)
            f->show();
        return f;
    }
    template <typename T>
    static T* child(Form* f, const char* name)
    {
        return f->findChild<T*>(QString::fromUtf8(name));
    }
};

TEST_F(MusicWindowWithServiceTest, ApplyPublishesAndCloseRebuildsTheArea)
{
    Form* f = open();
    ASSERT_TRUE(f);
    // The leading space should be trimmed and the upper-case scheme kept, as the check on field
    // 341 shows.
    child<QLineEdit>(f, "txtMusicURL")->setText(QStringLiteral(" HTTP://m.example/b.wma"));
    child<QPlainTextEdit>(f, "txtLyrics")->setPlainText(QStringLiteral("第一句<b>\n第二句"));
    QTest::mouseClick(child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(SiteField(WorkingVersion, 341), QStringLiteral("HTTP://m.example/b.wma"));
    EXPECT_EQ(SiteField(WorkingVersion, 346), QStringLiteral("第一句&lt;b&gt;<br>第二句"));
    EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
    EXPECT_TRUE(child<QPushButton>(f, "cmdOK")->isEnabled());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm背景音乐设置")));  // the dialog stays open

    // With the area page deleted, finding it again after the dialog closes proves that closing
    // wrote it.
    QFile::remove(SitePagePath(QStringLiteral("4")));
    QTest::mouseClick(child<QPushButton>(f, "cmdCloseSound"), Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm背景音乐设置")));
    QFile page(SitePagePath(QStringLiteral("4")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("HTTP://m.example/b.wma"));
}

TEST_F(MusicWindowWithServiceTest, TheHelpLinkOpensTheServicesMusicPage)
{
    LoginInfo[11] = QStringLiteral("key&1");
    QList<QUrl> opened;
    Desktop::setOpenUrlHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    Form* f = open();
    ASSERT_TRUE(f);
    QTest::mouseClick(child<QLabel>(f, "labHowToGetMusicURL"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(WebPageURL, QStringLiteral("http://www") + ServiceDomain + QStringLiteral("/music.html?k1=key%261&k2=") +
                              LoginField(6));
    const Http::Response page = Http::get(WebPageURL);
    EXPECT_EQ(page.status, 200);
    // value(0) yields an empty entry when nothing was logged, so the checks fail without reading
    // past the list.
    const localservice::LoggedRequest logged = service->requestLog().of("/music.html").value(0);
    EXPECT_EQ(logged.queryValue("k1"), QStringLiteral("key&1"));
    EXPECT_EQ(logged.queryValue("k2"), LoginField(6));
}

}  // namespace
