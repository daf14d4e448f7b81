// A publish that gets no answer may still be carried out by the service: the
// program reads the site back before it reports anything, and no later
// publish goes out until what became of it is known, so that a publish that
// lands late is never taken off the site again by the next one.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

// Long enough for the client to give up and read the site back first, short
// enough to wait for in a test.
constexpr int kStallMs = 400;
constexpr int kLateMs = 2500;
// How long a publish given up on is waited for: well past kLateMs, and short
// enough for a test to see it end.
constexpr qint64 kWindowMs = 8000;

const Fault kLate{Fault::Kind::Delay, "UploadWebsite", 500, kLateMs, "", 1};
const Fault kDropped{Fault::Kind::TruncatedBody, "UploadWebsite", 500, 0, "", 1};
const Fault kUnreadable{Fault::Kind::SoapFault, "GetSiteInfo", 500, 0, "down", 1};
// A whole site text whose SiteInfo is 10,000 empty fields and 4,000 empty
// rows: 120 KB of answer, 40 million cells were its rows padded.
const Fault kDamaged{Fault::Kind::Refusal, "GetSiteInfo", 500, 0,
                     "OK_0001_" + ToWireText(QString("</F>").repeated(10000) + QString("<//R>").repeated(4001) +
                                             "SiteInfo<///T>"),
                     1};

class PublishWithoutAnswerTest : public DemoServiceTest {
protected:
    PublishWithoutAnswerTest() : DemoServiceTest(QStringLiteral("shop1")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        ASSERT_TRUE(DownloadSite());
        Http::setTimeouts({5000, kStallMs});
        SetLateLandingWindow(kWindowMs);
        service->requestLog().clear();
        MsgBox::clear();
        DialogResult = 0;
    }
    void TearDown() override
    {
        Http::setTimeouts({});
        SetLateLandingWindow(0);
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    QString storedField(int field)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? SiteValue(ParseTable("SiteInfo", s.recordText), 0, field) : QString();
    }
    bool waitForStored(int field, const QString& value)
    {
        return QTest::qWaitFor([&] { return storedField(field) == value; }, 20000);
    }
    // The site changed from another machine: field `field` of SiteInfo takes
    // `value` on the service, the program not told.
    void changeElsewhere(int field, const QString& value)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        ASSERT_TRUE(s.exists);
        Table info = ParseTable("SiteInfo", s.recordText);
        ASSERT_GT(info.value(0).size(), field);
        info[0][field] = value;
        QString text = BuildTableText(info, "SiteInfo");
        for (int i = 1; i < kSiteTableCount; ++i) {
            const QString name = QString::fromLatin1(SiteTables()[i].name);
            text += BuildTableText(ParseTable(name, s.recordText), name);
        }
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, text);
        ASSERT_EQ(storedField(field), value);
    }
    static QString clockTime(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss"); }
    static bool waitForWindowEnd()
    {
        return QTest::qWaitFor([] { return QDateTime::currentMSecsSinceEpoch() >= UnsettledPublishEnds(); },
                               int(kWindowMs) + 20000);
    }
    qsizetype uploads() { return service->requestLog().subjects().filter("UploadWebsite").size(); }
    static QString commit(int field, const QString& value)
    {
        SiteChange change;
        change.fields = {{field, value}};
        return CommitSiteChange(change, nullptr);
    }
    static void expectFieldEverywhere(int field, const QString& value)
    {
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            EXPECT_EQ(SiteField(v, field), value) << "version " << v;
    }
};

// Each way a publish can end without an answer, and what the member is told
// right after it: the read-back decides.
TEST_F(PublishWithoutAnswerTest, TheSiteReadBackDecidesWhatTheMemberIsTold)
{
    const QString general = QString::fromUtf8("错误:抱歉！遇到意外错误，请您稍后再试...\r\r原因：");
    const struct {
        const char* name;
        QList<Fault> faults;
        QString answer;
        const char* told;   // the message after the publish; %1: when it can no longer land
        bool landsLater;    // the service stores it after the client gave up
        bool changedElsewhere = false;  // the site was changed from another machine before
    } cases[] = {
        {"answer broken off after the site was stored", {kDropped}, "OK_0001", nullptr, false},
        {"no answer in time, not stored yet", {kLate}, "",
         "服务器没有及时回答。重新读取网站后看到：这次的修改现在还没有在网站上，网站仍是原来的内容。"
         "服务可能还在处理这次发布，在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，请您在 %1 之后再操作。",
         true},
        {"no answer in time, the site changed elsewhere", {kLate}, "",
         "服务器没有及时回答。重新读取网站后看到：这次的修改现在还没有在网站上，"
         "网站上现在的内容也不是原来的，可能在别处修改过网站。"
         "服务可能还在处理这次发布，在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，请您在 %1 之后再操作。",
         true, true},
        {"no answer in time, site unreadable", {kLate, kUnreadable}, "",
         "服务器没有及时回答。网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
         "在弄清之前不会再发布网站，下次发布前会先读取网站。",
         true},
        {"no answer in time, site read back damaged", {kLate, kDamaged}, "",
         "服务器没有及时回答。网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
         "在弄清之前不会再发布网站，下次发布前会先读取网站。",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString old = SiteField(PublishVersion, 37);
        const QString text = QString::fromUtf8("新的文字 ") + c.name;
        if (c.changedElsewhere)
            ASSERT_NO_FATAL_FAILURE(changeElsewhere(47, "别处的修改"));
        for (const Fault& f : c.faults)
            service->faults().add(f);

        EXPECT_EQ(commit(37, text), c.answer);
        EXPECT_EQ(uploads(), 1);
        if (c.told) {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            QString told = QString::fromUtf8(c.told);
            if (told.contains("%1"))
                told = told.arg(clockTime(UnsettledPublishEnds()));
            EXPECT_EQ(MsgBox::last().text, general + told);
            expectFieldEverywhere(37, old);
            EXPECT_EQ(DialogResult, 0);
        } else {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
            expectFieldEverywhere(37, text);
            EXPECT_EQ(DialogResult, 99);
        }
        if (c.landsLater) {
            // Whatever was said, nothing is published over it until the site
            // has been read again.
            const SiteSend again = SendSite();
            EXPECT_FALSE(again.sent);
            EXPECT_FALSE(again.refusal.isEmpty());
            EXPECT_EQ(uploads(), 1);
            EXPECT_TRUE(waitForStored(37, text));
        }
    }
}

// The publish lands after the member was told it did not: the next publish
// finds it on the site, takes the site into the tables and tells the member,
// instead of sending tables without it.
TEST_F(PublishWithoutAnswerTest, APublishThatLandsLateIsTakenNotTakenBack)
{
    const struct {
        const char* name;
        bool readBackFails;  // the first reading of the site fails too
    } cases[] = {{"told not on the site", false}, {"told not known", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString other = SiteField(PublishVersion, 47);
        service->faults().add(kLate);
        if (c.readBackFails)
            service->faults().add(kUnreadable);
        ASSERT_EQ(commit(37, "区域文字"), "");
        ASSERT_TRUE(waitForStored(37, "区域文字"));
        MsgBox::clear();
        DialogResult = 0;

        if (c.readBackFails) {
            // Still unreadable at the next attempt: nothing goes out.
            service->faults().add(kUnreadable);
            EXPECT_EQ(commit(47, "别的修改"), "");
            EXPECT_EQ(uploads(), 1);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("这次没有发布"))) << MsgBox::last().text.toStdString();
            expectFieldEverywhere(47, other);
            MsgBox::clear();
        }

        // An unrelated change: the late publish is found and kept.
        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 1);
        EXPECT_EQ(storedField(37), "区域文字");
        expectFieldEverywhere(37, "区域文字");
        expectFieldEverywhere(47, other);
        EXPECT_EQ(DialogResult, 99);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text,
                  QString::fromUtf8("上次发布时服务没有及时回答，现在已确认那次的修改已经发布到网站上，"
                                    "这里已按网站现在的内容更新。这次的修改还没有发布，请您再操作一次。"));
        EXPECT_EQ(ReadTable(SiteDataPath(), "SiteInfo").value(0).value(37), "区域文字");

        // Done again, it goes out on top of the late one.
        MsgBox::clear();
        EXPECT_EQ(commit(47, "别的修改"), "OK_0001");
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(storedField(37), "区域文字");
        EXPECT_EQ(storedField(47), "别的修改");
    }
}

// The member publishes again at once, or after a restart of the program,
// while the publish given up on may still land: nothing goes out that its
// late landing would take off the site again, and once it has landed it is
// taken into the tables and published on top of.
TEST_F(PublishWithoutAnswerTest, APublishInsideTheWindowIsNeverTakenOffByTheLateOne)
{
    // Later than kLate, so that the next publish surely comes first.
    const Fault later{Fault::Kind::Delay, "UploadWebsite", 500, 2 * kLateMs, "", 1};
    const struct {
        const char* name;
        bool restart;  // the program starts again and opens the builder first
    } cases[] = {{"at once", false}, {"after a restart", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The service keeps the site of the case before.
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        const QString change = QString::fromUtf8("别的修改 ") + c.name;
        const QString other = SiteField(PublishVersion, 47);
        service->faults().add(later);
        ASSERT_EQ(commit(37, text), "");
        const qint64 ends = UnsettledPublishEnds();
        ASSERT_GT(ends, 0);
        if (c.restart) {
            ResetSiteModel();
            ASSERT_TRUE(DownloadSite());
        }
        MsgBox::clear();

        const QString answer = commit(47, change);
        EXPECT_EQ(answer, "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text,
                  QString::fromUtf8("抱歉！上次发布时服务没有及时回答，那次的修改现在还没有在网站上，网站仍是原来的内容。"
                                    "但在 %1 之前它仍可能发布到网站上，那时会把这次的修改换掉，"
                                    "所以这次没有发布，请您在 %1 之后再试。")
                      .arg(clockTime(ends)));
        expectFieldEverywhere(47, other);
        // The other roads that publish hold back the same way.
        EXPECT_EQ(UpdateWebsite(), "");
        EXPECT_FALSE(SendSite().sent);
        EXPECT_EQ(uploads(), 1);

        ASSERT_TRUE(waitForStored(37, text));
        // Whatever the member was told was published is still there.
        if (answer == "OK_0001")
            EXPECT_EQ(storedField(47), change);

        MsgBox::clear();
        EXPECT_EQ(commit(47, change), "");
        expectFieldEverywhere(37, text);
        EXPECT_EQ(commit(47, change), "OK_0001");
        EXPECT_EQ(storedField(37), text);
        EXPECT_EQ(storedField(47), change);
    }
}

// Found not on the site once it can no longer land, after the member was
// told it was not known: told what the site holds, and publishing goes on
// from what the site holds.
TEST_F(PublishWithoutAnswerTest, APublishFoundNotToHaveLandedIsToldOnceAndPublishingGoesOn)
{
    const struct {
        const char* name;
        bool changedElsewhere;  // the site changed from another machine meanwhile
        const char* told;
        qsizetype uploads;      // after the next publish
    } cases[] = {
        {"the site as before", false, "已确认上次的修改没有发布到网站上，网站仍是原来的内容。", 2},
        {"the site changed elsewhere", true,
         "上次发布时服务没有及时回答，那次的修改现在不在网站上，网站上现在的内容也不是原来的，可能在别处修改过网站。"
         "这里已按网站现在的内容更新。这次的修改还没有发布，请您再操作一次。",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A digest the service refuses: the late publish never lands, and the
        // site cannot be read back with it either.
        const QString digest = LoginInfo[5];
        LoginInfo[5] = QStringLiteral("0123456789abcdef0123456789abcdef");
        service->faults().add(kLate);
        const QString old = SiteField(PublishVersion, 37);
        const QString other = SiteField(PublishVersion, 47);
        ASSERT_EQ(commit(37, "没到的文字"), "");
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("还不知道"))) << MsgBox::last().text.toStdString();
        MsgBox::clear();
        LoginInfo[5] = digest;
        if (c.changedElsewhere)
            ASSERT_NO_FATAL_FAILURE(changeElsewhere(47, "别处的修改"));

        // It may still land: nothing goes out yet.
        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之后再试")))
            << MsgBox::last().text.toStdString();
        MsgBox::clear();
        ASSERT_TRUE(waitForWindowEnd());

        EXPECT_EQ(commit(47, "别的修改"), c.uploads == 2 ? "OK_0001" : "");
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(uploads(), c.uploads);
        EXPECT_FALSE(PublishUnsettled());
        EXPECT_EQ(storedField(37), old);
        expectFieldEverywhere(37, old);
        if (c.changedElsewhere) {
            EXPECT_EQ(storedField(47), "别处的修改");
            expectFieldEverywhere(47, "别处的修改");
        } else {
            EXPECT_EQ(storedField(47), "别的修改");
        }
    }
}

// The record of an unsettled publish cannot be written: the member is told
// that a restart will not wait for it, and this run still does.
TEST_F(PublishWithoutAnswerTest, AnUnsettledPublishThatCannotBeKeptIsSaidSo)
{
    // A folder where the record goes.
    ASSERT_TRUE(QDir().mkpath(Paths::resolve(UserDataPath, "unsettled-publish.json")));
    service->faults().add(kLate);
    ASSERT_EQ(commit(37, "区域文字"), "");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("原因：服务器没有及时回答。重新读取网站后看到：")))
        << MsgBox::last().text.toStdString();
    EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("这次发布的情况无法记到本机：")))
        << MsgBox::last().text.toStdString();
    EXPECT_TRUE(MsgBox::last().text.endsWith(QString::fromUtf8("程序重新打开后不会再等它。")))
        << MsgBox::last().text.toStdString();
    EXPECT_FALSE(SendSite().sent);
    EXPECT_TRUE(waitForStored(37, "区域文字"));
}

// The record of an unsettled publish in the member's data may be damaged:
// after a restart it still keeps publishes back for a window, never lets
// them through at once.
TEST_F(PublishWithoutAnswerTest, ADamagedRecordOfAnUnsettledPublishKeepsPublishesBack)
{
    service->faults().add(kLate);
    ASSERT_EQ(commit(37, "区域文字"), "");
    ASSERT_TRUE(waitForStored(37, "区域文字"));
    const QString record = Paths::resolve(UserDataPath, "unsettled-publish.json");
    QJsonObject farOff = QJsonDocument::fromJson(readFileBytes(record)).object();
    ASSERT_TRUE(farOff.value("landsUntil").isDouble());
    farOff.insert("landsUntil", 1e300);
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"not JSON", "{\"landsUntil\": 1"},
        {"no site", "{\"landsUntil\": 1, \"sent\": \"x\"}"},
        {"empty", ""},
        {"a time past any clock", QJsonDocument(farOff).toJson()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(record, c.contents);
        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        MsgBox::clear();
        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之后再试")))
            << MsgBox::last().text.toStdString();
    }
}

}  // namespace
