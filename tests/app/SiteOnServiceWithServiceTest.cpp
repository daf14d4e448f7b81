// Two computers of one member, each with its own member folder, against one
// service: a publish from a builder left open never takes the other desk's
// published change off the site, and the site the builder cannot read never
// keeps the member from publishing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include "DemoMember.h"
#include "ProgramSources.h"
#include "TestSupport.h"
#include "WholeProgramFixture.h"
#include "localservice/Faults.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/RecordTable.h"
#include "shell/frmMain.h"
#include "website/frm网店官网.h"

namespace {

using localservice::Fault;

const QString kHotApplied = QStringLiteral("热点关注信息成功应用到网站中！");

class SiteOnServiceTest : public WholeProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
        // The hot panel: the member's own change on desk A, made in its window.
        onModal = [this](Form& f) {
            if (f.formName() != QStringLiteral("frm热点关注设置"))
                return;
            f.show();
            f.findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(hotTitle);
            QTest::mouseClick(f.findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton, {}, QPoint(2, 2));
            f.Unload();
        };
    }

    // Desk B, another computer of the member: its own member folder, a builder
    // opened there (the site downloaded) and one change published, field
    // `field` of the site taking `value`. In a process of its own, as another
    // computer is: nothing of desk A's program is touched. True when the
    // service took it.
    bool deskBPublishes(int field, const QString& value)
    {
        const QString folder = dataPath(QStringLiteral("deskB/UserData/demo"));
        QDir().mkpath(folder + QStringLiteral("/temp"));
        const pid_t child = ::fork();
        if (child == 0) {
            UserDataPath = folder;
            ForgetUnsettledPublish();
            ResetSiteModel();
            bool published = false;
            if (DownloadSite()) {
                SiteChange change(SiteBase::now());
                change.fields = {{field, value}};
                published = CommitSiteChange(change, nullptr) == kPlainOk;
            }
            ::_exit(published ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    QString stored(const char* table, int record, int field)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(server->state(), localservice::kDemoMember);
        return s.exists ? SiteValue(ParseTable(QString::fromLatin1(table), s.recordText), record, field) : QString();
    }
    qsizetype uploads() { return server->requestLog().subjects().filter(QStringLiteral("UploadWebsite")).size(); }
    static QString said()
    {
        QStringList texts;
        for (const auto& m : MsgBox::shown())
            texts << m.text;
        return texts.join(QStringLiteral(" | "));
    }

    void modalForm(Form& f) override
    {
        modalSeen << f.formName();
        WholeProgramTest::modalForm(f);
    }

    QString hotTitle;
    QStringList modalSeen;
};

// The site goes to the service by one call, made in one place: the publish
// road, whose door reads the site before it. A file that names the call
// anywhere else would be a road around it.
TEST(SiteOnService, OnlyThePublishRoadSendsTheSite)
{
    QStringList naming;
    for (const SourceFile& file : ProgramSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
        if (file.text.contains(QStringLiteral("\"UploadWebsite\"")))
            naming << file.path;
    EXPECT_EQ(naming, QStringList{QStringLiteral("site/Publish.cpp")});
}

// Every change goes to the site by the one commit: no other file sends the
// site, reads it from the service at the door, guards a publish or puts the
// tables back; and the base a window reads (the lowest file of the road)
// reaches up into none of them.
TEST(SiteOnService, EveryChangeGoesByTheOneCommit)
{
    const struct {
        const char* call;
        QStringList files;  // the files that may name it
    } calls[] = {
        {"SendSite(", {"site/Publish.h", "site/Publish.cpp", "site/SiteCommit.cpp"}},
        {"UpdateWebsite(", {"site/Publish.h", "site/Publish.cpp"}},
        {"PublishGuard(", {"site/Publish.h", "site/Publish.cpp", "site/SiteCommit.cpp"}},
        {"CheckSiteAtDoor(", {"site/SiteOnService.h", "site/SiteOnService.cpp", "site/Publish.cpp"}},
        {"ReadSiteFromService(",
         {"site/SiteDownload.h", "site/SiteDownload.cpp", "site/SiteOnService.cpp", "site/PublishRecord.cpp"}},
        {"RestoreSiteTables(", {"site/SiteVersion.h", "site/SiteVersion.cpp", "site/SiteCommit.cpp"}},
    };
    for (const SourceFile& file : ProgramSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        ASSERT_TRUE(file.read);
        const QString& text = file.text;
        const QString& path = file.path;
        for (const auto& c : calls)
            if (!c.files.contains(path))
                EXPECT_FALSE(text.contains(c.call)) << path.toStdString() << " calls " << c.call;
        if (path.startsWith(QLatin1String("site/SiteVersion.")))
            for (const char* road : {"\"site/Publish.h\"", "\"site/SiteCommit.h\"", "\"site/SiteOnService.h\""})
                EXPECT_FALSE(text.contains(QStringLiteral("#include ") + QString::fromUtf8(road))) << path.toStdString() << " includes " << road;
    }
}

// Desk A's builder is open; desk B publishes a page colour; desk A then
// publishes its hot panel, which touches nothing desk B changed: it goes
// out at once, with one message, over B's site, and A's builder shows B's
// colour.
TEST_F(SiteOnServiceTest, ABuilderLeftOpenNeverTakesTheOtherDesksChangeOff)
{
    ASSERT_TRUE(DownloadSite());
    auto* builder = dynamic_cast<frm网店官网*>(Forms::show(QStringLiteral("frm网店官网")));
    ASSERT_NE(builder, nullptr);
    MsgBox::clear();

    ASSERT_TRUE(deskBPublishes(331, QStringLiteral("#12AB00")));
    ASSERT_EQ(stored("SiteInfo", 0, 331), QStringLiteral("#12AB00"));
    server->requestLog().clear();

    hotTitle = QStringLiteral("甲桌的关注");
    builder->cmdHot_Click();
    EXPECT_EQ(uploads(), 1);
    ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
    EXPECT_EQ(MsgBox::last().text, kHotApplied);
    EXPECT_EQ(stored("HotInfo", 0, 0), hotTitle) << said().toStdString();
    EXPECT_EQ(stored("SiteInfo", 0, 331), QStringLiteral("#12AB00"));
    // What desk A shows and would publish next is the site as it is now.
    for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
        EXPECT_EQ(SiteField(v, 331), QStringLiteral("#12AB00")) << "version " << v;
    EXPECT_EQ(builder->webPage(1)->pageBackgroundColor(), QColor(0x12, 0xAB, 0x00));
    EXPECT_EQ(ReadTable(SiteDataPath(), QStringLiteral("SiteInfo")).value(0).value(331), QStringLiteral("#12AB00"));
    EXPECT_EQ(SiteValue(HotInfo, 0, 0), hotTitle);
}

// The service holds a site the program cannot read: the builder opens from
// the main window all the same, the member is told so once, and his publish
// replaces it.
TEST_F(SiteOnServiceTest, ASiteThatCannotBeReadIsPublishedOver)
{
    const QString cutShort = "OK_0001_" + ToWireText(BuildTableText(MakeTable(1, 372), "SiteInfo")) + "a table cut sh";
    server->faults().add(Fault{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, cutShort, -1});
    hotTitle = QStringLiteral("损坏之后的关注");
    const auto hotPanel = onModal;
    onModal = [&](Form& f) {
        if (f.formName() != QStringLiteral("frm网店官网"))
            return hotPanel(f);
        f.show();
        dynamic_cast<frm网店官网&>(f).cmdHot_Click();
        f.Unload();
    };
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);
    MsgBox::clear();
    QTest::mouseClick(main->labShopSite, Qt::LeftButton);

    EXPECT_EQ(modalSeen, (QStringList{"frm网店官网", "frm热点关注设置"}));
    EXPECT_EQ(uploads(), 1);
    ASSERT_EQ(MsgBox::shown().size(), 2) << said().toStdString();
    EXPECT_EQ(MsgBox::shown().at(0).text,
              "抱歉！服务上的网站数据无法读取，可能已经损坏，本机也没有保存过网站。这里显示的是一个新的网站；"
              "您发布网站时，服务上的网站将换成这里显示的内容。");
    EXPECT_EQ(MsgBox::shown().at(1).text, kHotApplied);
    EXPECT_EQ(stored("HotInfo", 0, 0), hotTitle);
}

}  // namespace
