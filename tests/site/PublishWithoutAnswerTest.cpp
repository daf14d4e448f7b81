// A publish that gets no answer may still be carried out by the service: the
// program reads the site back before it reports anything, and no later
// publish goes out until what became of it is known, so that a publish that
// lands late is never taken off the site again by the next one.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <optional>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/PublishRecord.h"
#include "site/SiteDownload.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

// How long the client waits for the publish's answer before it gives up.
constexpr int kStallMs = 400;
// How long a publish given up on is waited for: short enough for a test to
// see it end.
constexpr qint64 kWindowMs = 8000;
// For tests that never wait the window out but take many steps inside it:
// long past what those steps take on a busy machine.
constexpr qint64 kLongWindowMs = 120000;

// Lands when the test lets it (waitForStored).
const Fault kLate = PublishLandingWhenLetGo();
const Fault kDropped{Fault::Kind::TruncatedBody, "UploadWebsite", 500, 0, "", 1};
// The connection closes before the service does anything: no answer, and it
// never lands.
const Fault kNeverLands{Fault::Kind::DropCall, "UploadWebsite", 500, 0, "", 1};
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
        giveUpSoonOnlyOnThePublish();
        SetLateLandingWindow(kWindowMs);
        service->requestLog().clear();
        MsgBox::clear();
        DialogResult = 0;
    }
    void TearDown() override
    {
        Http::setTimeouts({});
        Http::setTimeoutRule({});
        SetLateLandingWindow(0);
        SetWallClockSkew(0);
        PublishRecord::SetBootForTests(QString());
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    // The publish, which the service holds on purpose, is given up on soon;
    // every other call (the door's read, the download) keeps the ordinary
    // time-outs, however busy the machine.
    static void giveUpSoonOnlyOnThePublish()
    {
        Http::setTimeouts({});
        Http::setTimeoutRule([](const Http::Request& r) -> std::optional<Http::Timeouts> {
            for (const auto& [name, value] : r.headers)
                if (name.compare("SOAPAction", Qt::CaseInsensitive) == 0 && value.endsWith("/UploadWebsite\""))
                    return Http::Timeouts{5000, kStallMs};
            return std::nullopt;
        });
    }
    QString storedField(int field)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? SiteValue(ParseTable("SiteInfo", s.recordText), 0, field) : QString();
    }
    // Lets a held publish land and waits until it has.
    bool waitForStored(int field, const QString& value)
    {
        service->faults().letGo();
        return QTest::qWaitFor([&] { return storedField(field) == value; }, 20000);
    }
    // The site the service holds with field `field` of SiteInfo `value`.
    QString storedSiteWith(int field, const QString& value)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        Table info = ParseTable("SiteInfo", s.recordText);
        if (!s.exists || info.value(0).size() <= field)
            return QString();
        info[0][field] = value;
        QString text = BuildTableText(info, "SiteInfo");
        for (int i = 1; i < kSiteTableCount; ++i) {
            const QString name = QString::fromLatin1(SiteTables()[i].name);
            text += BuildTableText(ParseTable(name, s.recordText), name);
        }
        return text;
    }
    // The site changed from another machine: field `field` of SiteInfo takes
    // `value` on the service, the program not told.
    void changeElsewhere(int field, const QString& value)
    {
        const QString text = storedSiteWith(field, value);
        ASSERT_FALSE(text.isEmpty());
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, text);
        ASSERT_EQ(storedField(field), value);
    }
    // `f` spoils the reading of the site right after a publish's lost answer:
    // the second from now, the first being the door's before the upload.
    void spoilReadBack(Fault f)
    {
        f.ordinals = {2};
        service->faults().resetCounts();
        service->faults().add(f);
    }
    static QString clockTime(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss"); }
    static bool waitForWindowEnd()
    {
        return QTest::qWaitFor([] { return PublishWaitOver(); }, int(kWindowMs) + 20000);
    }
    qsizetype uploads() { return service->requestLog().subjects().filter("UploadWebsite").size(); }
    static QString commit(int field, const QString& value)
    {
        SiteChange change(SiteBase::now());
        change.fields = {{field, value}};
        return CommitSiteChange(change, nullptr);
    }
    // What a restart reads from the member's data: the publish settled.
    static bool restartFindsNothingUnsettled()
    {
        ForgetUnsettledPublish();
        return !PublishUnsettled();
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
    // What happened first, then what the reading found, then the cause.
    const QString lead = QString::fromUtf8("抱歉！这次发布没有收到服务器的回答。");
    const QString cause = QString::fromUtf8("\r\r原因：服务器没有及时回答。");
    const struct {
        const char* name;
        QList<Fault> faults;
        QString answer;
        const char* told;   // the message after the publish; %1: when it can no longer land
        bool landsLater;    // the service stores it after the client gave up
        bool changedElsewhere = false;  // the read-back finds the site changed from another machine
        std::optional<Fault> readBack = std::nullopt;  // what spoils the read-back
    } cases[] = {
        {"answer broken off after the site was stored", {kDropped}, "OK_0001", nullptr, false},
        {"no answer in time, not stored yet", {kLate}, "",
         "重新读取网站后看到：这次的修改现在还没有在网站上，网站仍是原来的内容。"
         "服务可能还在处理这次发布，在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，请您在 %1 之后再操作。",
         true},
        {"no answer in time, the site changed elsewhere", {kLate}, "",
         "重新读取网站后看到：这次的修改现在还没有在网站上，"
         "网站上现在的内容也不是原来的，可能在别处修改过网站。"
         "服务可能还在处理这次发布，在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，请您在 %1 之后再操作。",
         true, true},
        {"no answer in time, site unreadable", {kLate}, "",
         "网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
         "在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，下次发布前会先读取网站。",
         true, false, kUnreadable},
        {"no answer in time, site read back damaged", {kLate}, "",
         "网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
         "在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，下次发布前会先读取网站。",
         true, false, kDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString old = SiteField(PublishVersion, 37);
        const QString text = QString::fromUtf8("新的文字 ") + c.name;
        // Changed between the door's reading and the read-back: the door
        // sends nothing over a site changed before it.
        if (c.changedElsewhere)
            spoilReadBack(Fault{Fault::Kind::Refusal, "GetSiteInfo", 500, 0,
                                "OK_0001_" + ToWireText(storedSiteWith(47, "别处的修改")), 1});
        if (c.readBack)
            spoilReadBack(*c.readBack);
        for (const Fault& f : c.faults)
            service->faults().add(f);

        EXPECT_EQ(commit(37, text), c.answer);
        EXPECT_EQ(uploads(), 1);
        if (c.told) {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            QString told = QString::fromUtf8(c.told);
            if (told.contains("%1"))
                told = told.arg(clockTime(UnsettledPublishEnds()));
            EXPECT_EQ(MsgBox::last().text, lead + told + cause);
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
        // The service keeps the site of the case before.
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        const QString change = QString::fromUtf8("别的修改 ") + c.name;
        const QString other = SiteField(PublishVersion, 47);
        service->faults().add(kLate);
        if (c.readBackFails)
            spoilReadBack(kUnreadable);
        ASSERT_EQ(commit(37, text), "");
        ASSERT_TRUE(waitForStored(37, text));
        MsgBox::clear();
        DialogResult = 0;

        if (c.readBackFails) {
            // Still unreadable at the next attempt: nothing goes out.
            service->faults().add(kUnreadable);
            EXPECT_EQ(commit(47, change), "");
            EXPECT_EQ(uploads(), 1);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("这次的修改没有发布，也没有保存")))
                << MsgBox::last().text.toStdString();
            expectFieldEverywhere(47, other);
            MsgBox::clear();
        }

        // An unrelated change: the late publish is found and kept.
        EXPECT_EQ(commit(47, change), "");
        EXPECT_EQ(uploads(), 1);
        EXPECT_EQ(storedField(37), text);
        expectFieldEverywhere(37, text);
        expectFieldEverywhere(47, other);
        EXPECT_EQ(DialogResult, 99);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text,
                  QString::fromUtf8("上次发布时服务没有及时回答，现在已确认那次的修改已经发布到网站上，"
                                    "这里已按网站现在的内容更新。这次的修改还没有发布，请您再操作一次。"));
        EXPECT_EQ(ReadTable(SiteDataPath(), "SiteInfo").value(0).value(37), text);

        // Done again, it goes out on top of the late one.
        MsgBox::clear();
        EXPECT_EQ(commit(47, change), "OK_0001");
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(storedField(37), text);
        EXPECT_EQ(storedField(47), change);
    }
}

// The member publishes again at once, or after a restart of the program,
// while the publish given up on may still land: nothing goes out that its
// late landing would take off the site again, and once it has landed it is
// taken into the tables and published on top of.
TEST_F(PublishWithoutAnswerTest, APublishInsideTheWindowIsNeverTakenOffByTheLateOne)
{
    const struct {
        const char* name;
        bool restart;  // the program starts again and opens the builder first
    } cases[] = {{"at once", false}, {"after a restart", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetLateLandingWindow(kLongWindowMs);
        // The service keeps the site of the case before.
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        const QString change = QString::fromUtf8("别的修改 ") + c.name;
        const QString other = SiteField(PublishVersion, 47);
        service->faults().add(kLate);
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
                                    "所以这次的修改没有发布，也没有保存，请您在 %1 之后再操作一次。")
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
        // The publish never lands, and the site cannot be read back after it.
        service->faults().add(kNeverLands);
        spoilReadBack(kUnreadable);
        const QString old = SiteField(PublishVersion, 37);
        const QString other = SiteField(PublishVersion, 47);
        ASSERT_EQ(commit(37, "没到的文字"), "");
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("还不知道"))) << MsgBox::last().text.toStdString();
        MsgBox::clear();
        service->faults().clear();
        if (c.changedElsewhere)
            ASSERT_NO_FATAL_FAILURE(changeElsewhere(47, "别处的修改"));

        // It may still land: nothing goes out yet.
        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之后再操作一次")))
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

// The record that must be on disk before a publish leaves cannot be written:
// nothing is sent, the member is told why once, and the builder keeps what
// it held; with the way cleared the same change goes out.
TEST_F(PublishWithoutAnswerTest, APublishWhoseRecordCannotBeWrittenDoesNotLeave)
{
    const QString old = SiteField(PublishVersion, 37);
    const QString record = Paths::resolve(UserDataPath, "unsettled-publish.json");
    // A folder where the record goes.
    ASSERT_TRUE(QDir().mkpath(record));
    service->faults().add(kLate);
    EXPECT_EQ(commit(37, "区域文字"), "");
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.startsWith(QString::fromUtf8("这次的修改没有发布：发布前要先在本机记下这次发布，但")))
        << MsgBox::last().text.toStdString();
    EXPECT_EQ(uploads(), 0);
    EXPECT_FALSE(PublishUnsettled());
    EXPECT_EQ(SiteField(PublishVersion, 37), old);
    EXPECT_NE(storedField(37), "区域文字");
    MsgBox::clear();

    ASSERT_TRUE(QDir(record).removeRecursively());
    service->faults().clear();
    EXPECT_EQ(commit(37, "区域文字"), "OK_0001");
    EXPECT_EQ(storedField(37), "区域文字");
    EXPECT_TRUE(restartFindsNothingUnsettled());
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
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"not JSON", "{\"landsUntil\": 1"},
        {"no site", "{\"landsUntil\": 1, \"sent\": \"x\"}"},
        {"empty", ""},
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
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之后再操作一次")))
            << MsgBox::last().text.toStdString();
    }
}

// A record whose site text holds a table that does not read (past the cell
// bound) is a damaged record: the builder still opens, and publishes are
// held back for one window from when it was written, as for any damaged one.
TEST_F(PublishWithoutAnswerTest, ARecordWhoseSiteDoesNotReadNeverKeepsTheBuilderShut)
{
    const QString damaged = QString("</F>").repeated(10000) + QString("<//R>").repeated(4001) + "SiteInfo<///T>";
    ASSERT_TRUE(IsWholeRecordText(damaged));
    // The site as the builder holds it, as the record keeps a site.
    QString site;
    for (int i = 0; i < kSiteTableCount; ++i)
        site += BuildTableText(*SiteTables()[i].table, QString::fromLatin1(SiteTables()[i].name));
    const struct {
        const char* name;
        const char* field;
    } cases[] = {{"what was sent", "sent"}, {"what the site held", "before"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject o;
        o.insert("landsUntil", double(QDateTime::currentMSecsSinceEpoch() + 1000));
        o.insert("sent", site);
        o.insert("before", "");
        o.insert(c.field, damaged);
        writeFileBytes(Paths::resolve(UserDataPath, "unsettled-publish.json"), QJsonDocument(o).toJson());
        ResetSiteModel();
        MsgBox::clear();
        bool opened = false;
        EXPECT_NO_THROW(opened = DownloadSite());
        EXPECT_TRUE(opened);
        // Damaged: a whole window of this run, not the second it names; the
        // member is told so once, when the builder opens.
        EXPECT_GT(UnsettledPublishEnds(), QDateTime::currentMSecsSinceEpoch() + kWindowMs / 2);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("本机的发布记录已损坏")) &&
                    MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之前")))
            << MsgBox::last().text.toStdString();
        MsgBox::clear();
        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 0);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()) + QString::fromUtf8(" 之后再操作一次")))
            << MsgBox::last().text.toStdString();
    }
}

// After a lost answer the site cannot be read (the service does not give
// it, or gives it damaged): inside the window nothing goes out; once the
// window has passed the publish goes out, the member told once that the
// earlier change's fate is not known and what the site holds now.
TEST_F(PublishWithoutAnswerTest, AnUnreadableSiteHoldsNothingBackOnceTheWindowHasPassed)
{
    const QString told = QString::fromUtf8(
        "上次发布时服务没有回答，那次的修改是否已经发布到网站上已无法知道（现在无法读取网站），"
        "但它已不会再发布到网站上。这次的修改现在发布，发布成功后网站上就是这里显示的内容。");
    const struct {
        const char* name;
        Fault unreadable;
    } cases[] = {{"the service does not give it", kUnreadable}, {"the service gives it damaged", kDamaged}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        const QString mine = QString::fromUtf8("别的修改 ") + c.name;
        service->faults().add(kLate);
        spoilReadBack(c.unreadable);
        ASSERT_EQ(commit(37, text), "");
        ASSERT_TRUE(waitForStored(37, text));
        MsgBox::clear();

        Fault always = c.unreadable;
        always.times = -1;
        service->faults().add(always);
        EXPECT_EQ(commit(47, mine), "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_TRUE(waitForWindowEnd());
        MsgBox::clear();

        EXPECT_EQ(commit(47, mine), "OK_0001");
        EXPECT_EQ(uploads(), 2);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, told);
        EXPECT_FALSE(PublishUnsettled());
        EXPECT_EQ(storedField(47), mine);
        expectFieldEverywhere(47, mine);
        EXPECT_TRUE(restartFindsNothingUnsettled());
    }
}

// The wall clock is set back or forward while a publish may still land:
// the wait neither grows nor shrinks with it, and the time the member is
// told is one at which publishing goes on.
TEST_F(PublishWithoutAnswerTest, TheWaitIsNotTheWallClocks)
{
    constexpr qint64 kDay = qint64(24) * 3600 * 1000;
    const struct {
        const char* name;
        qint64 skew;
    } cases[] = {{"set back a day", -kDay}, {"set forward a minute", 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // It never lands inside the window: a reading after it finds the site as before.
        service->faults().add(kLate);
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        ASSERT_EQ(commit(37, text), "");
        SetWallClockSkew(c.skew);
        MsgBox::clear();

        EXPECT_EQ(commit(47, "别的修改"), "");
        EXPECT_EQ(uploads(), 1);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        const qint64 told = UnsettledPublishEnds();
        EXPECT_TRUE(MsgBox::last().text.contains(clockTime(told) + QString::fromUtf8(" 之后再操作一次")))
            << MsgBox::last().text.toStdString();
        // The told time is within one window of the clock as it is now.
        const qint64 now = QDateTime::currentMSecsSinceEpoch() + c.skew;
        EXPECT_LE(told, now + kWindowMs + 1000);
        EXPECT_GT(told, now);
        // Either clock is read a moment after the other: read again, the wait
        // is told at the time it was told, not a second off.
        for (qint64 waver = -400; waver <= 400; waver += 10) {
            SetWallClockSkew(c.skew + waver);
            EXPECT_EQ(UnsettledPublishEnds(), told) << waver;
        }
        SetWallClockSkew(c.skew);
        // At the told time, read on the clock as set, publishing goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentMSecsSinceEpoch() + c.skew >= told; },
                                    int(kWindowMs) + 5000));
        MsgBox::clear();
        EXPECT_EQ(commit(47, "别的修改"), "OK_0001") << MsgBox::last().text.toStdString();
        EXPECT_EQ(uploads(), 2);
        SetWallClockSkew(0);
    }
}

// The program ends while a publish may still land and starts again with the
// wall clock stepped, after another boot (whose boot clock may read far
// behind or far ahead of the one that wrote the record), or with an end far
// off in the record: the wait neither ends at once nor starts afresh at each
// restart, the member opening the builder is told until when, and the
// publish, once it lands, is found and kept under the next one. The second
// restart comes a few seconds of both clocks later, so that a wait started
// afresh there would end that much later than the one told before.
TEST_F(PublishWithoutAnswerTest, TheWaitOutlivesEveryClockBetweenRuns)
{
    constexpr qint64 kHour = qint64(3600) * 1000;
    constexpr qint64 kDay = 24 * kHour;
    const struct {
        const char* name;
        qint64 wallSkew;     // the wall clock from the second run on
        const char* boot;    // the boot of the runs after the first; nullptr: the same
        qint64 bootSkew;     // that boot's clock against this one's
        double endsAhead;    // the record's end edited this far ahead on the boot clock; 0: as written
    } cases[] = {
        {"wall clock an hour ahead", kHour, nullptr, 0, 0},
        {"wall clock a day ahead", kDay, nullptr, 0, 0},
        {"wall clock a day behind", -kDay, nullptr, 0, 0},
        {"another boot, its clock a day behind", 0, "0b0b0b0b-aaaa-4bbb-8ccc-0d0d0d0d0d0d", -kDay, 0},
        {"another boot, its clock a day ahead", 0, "0c0c0c0c-aaaa-4bbb-8ccc-0d0d0d0d0d0d", kDay, 0},
        {"an end a year ahead", 0, nullptr, 0, 365.0 * kDay},
        {"an end past any clock", 0, nullptr, 0, 1e300},
    };
    // Between the two restarts: well past the second the told time is rounded to.
    constexpr qint64 kBetweenRestarts = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetLateLandingWindow(kLongWindowMs);
        const QString text = QString::fromUtf8("区域文字 ") + c.name;
        const QString mine = QString::fromUtf8("别的修改 ") + c.name;
        // Lands after both restarts, when the test lets it.
        service->faults().add(kLate);
        ASSERT_EQ(commit(37, text), "");
        if (c.endsAhead > 0) {
            const QString record = Paths::resolve(UserDataPath, "unsettled-publish.json");
            // The record is the second line, below the head with its checksum.
            const QList<QByteArray> lines = readFileBytes(record).split('\n');
            ASSERT_GE(lines.size(), 2);
            ASSERT_TRUE(lines[0].startsWith("publish-record 1 "));
            QJsonObject o = QJsonDocument::fromJson(lines[1]).object();
            ASSERT_TRUE(o.value("ends").isDouble());
            o.insert("ends", double(PublishRecord::BootClockMs()) + c.endsAhead);
            writeFileBytes(record, QJsonDocument(o).toJson());
        }
        // A restart, the builder opened first, `later` ms of both clocks on.
        const QString thisBoot = PublishRecord::BootId();
        const auto restart = [&](qint64 later) {
            SetWallClockSkew(c.wallSkew + later);
            PublishRecord::SetBootForTests(c.boot ? QString::fromLatin1(c.boot) : thisBoot, c.bootSkew + later);
            ResetSiteModel();
            MsgBox::clear();
            return DownloadSite();
        };
        ASSERT_TRUE(restart(0));
        const qint64 now = QDateTime::currentMSecsSinceEpoch() + c.wallSkew;
        const qint64 ends = UnsettledPublishEnds();
        EXPECT_GT(ends, now) << "the wait ended at the restart";
        EXPECT_LE(ends, now + kLongWindowMs + 1000);
        if (c.boot)  // a whole window of this run
            EXPECT_GE(ends, now + kLongWindowMs - 1000);
        if (PublishUnsettled()) {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("仍可能发布到网站上")) &&
                        MsgBox::last().text.contains(clockTime(ends)))
                << MsgBox::last().text.toStdString();
        }
        MsgBox::clear();
        EXPECT_EQ(commit(47, mine), "");
        EXPECT_EQ(uploads(), 1);

        ASSERT_TRUE(restart(kBetweenRestarts));
        if (PublishUnsettled())
            EXPECT_NEAR(double(UnsettledPublishEnds()), double(ends), 1000.0) << "a fresh wait at the restart";
        EXPECT_EQ(commit(47, mine), "");
        EXPECT_EQ(uploads(), 1);

        ASSERT_TRUE(waitForStored(37, text));
        // Found on the site and taken in: then published on top of it.
        QString answer;
        for (int attempt = 0; attempt < 3 && answer.isEmpty(); ++attempt)
            answer = commit(47, mine);
        EXPECT_EQ(answer, "OK_0001") << MsgBox::last().text.toStdString();
        EXPECT_EQ(uploads(), 2);
        EXPECT_EQ(storedField(37), text);
        EXPECT_EQ(storedField(47), mine);
    }
}

// Another run on the same member's data (a second window of the program, a
// folder shared between desks) keeps a publish unsettled after this run has
// looked: this run sees it at its next publish, and sees it gone once that
// run has settled it.
TEST_F(PublishWithoutAnswerTest, EveryRunSeesTheRecordAnotherRunWrote)
{
    const QString record = Paths::resolve(UserDataPath, "unsettled-publish.json");
    // This run has looked: nothing is unsettled.
    EXPECT_FALSE(PublishUnsettled());
    EXPECT_EQ(commit(47, "这里的修改"), "OK_0001");
    EXPECT_EQ(uploads(), 1);

    // The other run gave up on a publish of its own a moment ago.
    const localservice::StoredSite stored = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
    ASSERT_TRUE(stored.exists);
    QString theirs = stored.recordText;
    theirs.replace(QString::fromUtf8("这里的修改"), QString::fromUtf8("那里的修改"));
    ASSERT_NE(theirs, stored.recordText);
    QJsonObject o;
    o.insert("landsUntil", double(QDateTime::currentMSecsSinceEpoch() + kWindowMs));
    o.insert("sent", theirs);
    o.insert("before", stored.recordText);
    writeFileBytes(record, QJsonDocument(o).toJson());
    MsgBox::clear();

    EXPECT_EQ(commit(37, "这里的另一个修改"), "");
    EXPECT_EQ(uploads(), 1);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8("没有发布，也没有保存"))) << MsgBox::last().text.toStdString();

    // The other run learns that it landed and removes the record. This run
    // never saw it land: its door takes it in, and the change, which writes
    // nothing the other run changed, goes onto it at once.
    localservice::SetStoredSite(service->state(), localservice::kDemoMember, theirs);
    ASSERT_TRUE(QFile::remove(record));
    MsgBox::clear();
    EXPECT_EQ(commit(37, "这里的另一个修改"), "OK_0001") << MsgBox::last().text.toStdString();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(uploads(), 2);
    expectFieldEverywhere(47, "那里的修改");
    EXPECT_EQ(storedField(47), "那里的修改");
    EXPECT_EQ(storedField(37), "这里的另一个修改");
}

// The builder opened after a publish that got no answer: the member, last
// told that it may still land, is told once what became of it.
TEST_F(PublishWithoutAnswerTest, OpeningTheBuilderTellsWhatBecameOfTheEarlierChange)
{
    const struct {
        const char* name;
        bool lands;             // the publish lands late
        bool changedElsewhere;  // the site changed from another machine meanwhile
        const char* told;
    } cases[] = {
        {"it landed", true, false, "上次发布时服务没有及时回答，现在已确认那次的修改已经发布到网站上。"},
        {"it never landed", false, false, "已确认上次的修改没有发布到网站上，网站仍是原来的内容。"},
        {"it never landed, the site changed elsewhere", false, true,
         "上次发布时服务没有及时回答，已确认那次的修改没有发布到网站上，网站上现在的内容也不是原来的，"
         "可能在别处修改过网站。这里显示的是网站现在的内容。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Shorter than the hold when it lands; a publish that never lands is
        // not waited for longer than needed.
        SetLateLandingWindow(c.lands ? kWindowMs : 1500);
        service->faults().add(c.lands ? kLate : kNeverLands);
        const QString text = QString::fromUtf8("开网站前的修改 ") + c.name;
        ASSERT_EQ(commit(37, text), "");
        if (c.changedElsewhere)
            ASSERT_NO_FATAL_FAILURE(changeElsewhere(47, "别处的修改"));
        if (c.lands)
            ASSERT_TRUE(waitForStored(37, text));
        else
            ASSERT_TRUE(waitForWindowEnd());
        MsgBox::clear();

        ResetSiteModel();
        ASSERT_TRUE(DownloadSite());
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(c.told));
        EXPECT_FALSE(PublishUnsettled());
        // Told once: the next publish goes out without a word more.
        MsgBox::clear();
        EXPECT_EQ(commit(48, QString::fromUtf8("再发布 ") + c.name), "OK_0001");
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    }
}

// A run killed at some point of a publish whose answer the stand-in holds:
// after the restart the record is there whenever the request had reached the
// service, and nothing the next run publishes goes out before the held one is
// settled, so that whatever the member is then told was published stays on
// the site after the held one lands.
class KilledWhileWaitingTest : public PublishWithoutAnswerTest {
protected:
    // Long enough for the restart to come before the held publish lands,
    // even in a slow (sanitizer) build.
    static constexpr int kHoldMs = 3000;
    // How the run is killed: when the publish begins, once the request has
    // reached the service, or `afterMs` after the publish began.
    enum class KillAt { Start, Reached, After };
    struct Trial {
        bool reached = false;      // the request reached the service
        bool recordThere = false;  // the restart found the record
        bool refusedFirst = false; // the next publish was held back at first
        bool settledAtOpening = false;  // opening the builder found it landed and settled it
        bool toldKept = true;      // what the member was told was published is on the site
        bool landed = false;       // the held publish is on the site in the end
        bool answered = false;     // the killed run had its answer before it was killed
        bool toldUntilWhen = true; // opening the builder inside the window told until when it may land
        QStringList said;          // every message after the restart
    };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PublishWithoutAnswerTest::SetUp());
        // Longer than the hold, so that the held publish lands inside it.
        SetLateLandingWindow(kHoldMs + 2500);
    }

    Trial killWhileWaiting(int n, KillAt at, int afterMs)
    {
        Trial t;
        const QString text = QString::fromUtf8("被杀时发布的文字 ") + QString::number(n);
        service->faults().clear();
        service->faults().add(Fault{Fault::Kind::Delay, "UploadWebsite", 500, kHoldMs, "", 1});
        service->requestLog().clear();
        Http::setTimeoutRule({});  // the run waits for the answer until it is killed
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            ADD_FAILURE() << "no pipe";
            return t;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            const char begins = 'b';
            if (::write(pipeFds[1], &begins, 1) != 1)
                ::_exit(2);
            commit(37, text);
            const char ends = 'e';
            ::_exit(::write(pipeFds[1], &ends, 1) == 1 ? 0 : 2);
        }
        ::close(pipeFds[1]);
        char begun = 0;
        const bool started = child > 0 && ::read(pipeFds[0], &begun, 1) == 1;
        const auto closePipe = qScopeGuard([&] { ::close(pipeFds[0]); });
        if (!started) {
            ADD_FAILURE() << "the publishing run did not start";
            return t;
        }
        if (at == KillAt::Reached)
            EXPECT_TRUE(QTest::qWaitFor([&] { return uploads() > 0; }, 20000));
        else if (at == KillAt::After)
            QThread::msleep(afterMs);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        char ended = 0;
        t.answered = ::read(pipeFds[0], &ended, 1) == 1;
        giveUpSoonOnlyOnThePublish();
        service->faults().clear();

        // The restart: the record as the new run finds it, then the builder.
        ForgetUnsettledPublish();
        t.recordThere = PublishUnsettled();
        t.reached = uploads() > 0;
        ResetSiteModel();
        MsgBox::clear();
        if (!DownloadSite()) {
            ADD_FAILURE() << "the builder did not open";
            return t;
        }
        t.settledAtOpening = t.recordThere && !PublishUnsettled();
        const auto keepSaid = [&t] {
            for (const auto& m : MsgBox::shown())
                t.said << m.text;
        };
        if (PublishUnsettled() && !PublishWaitOver())
            t.toldUntilWhen = !MsgBox::shown().isEmpty() &&
                              MsgBox::last().text.contains(QString::fromUtf8("仍可能发布到网站上")) &&
                              MsgBox::last().text.contains(clockTime(UnsettledPublishEnds()));
        keepSaid();
        QString toldPublished;
        for (int attempt = 0; attempt < 50 && toldPublished.isEmpty(); ++attempt) {
            const QString mine = QString::fromUtf8("重启后的修改 ") + QString::number(n) + "." + QString::number(attempt);
            MsgBox::clear();
            const qsizetype sent = uploads();
            const bool published = commit(47, mine) == "OK_0001";
            keepSaid();
            if (published) {
                toldPublished = mine;
                break;
            }
            if (attempt == 0)
                t.refusedFirst = true;
            EXPECT_EQ(uploads(), sent) << "a publish that was not told published went out";
            // Either ends the wait; the next attempt tells which.
            static_cast<void>(QTest::qWaitFor([&] { return PublishWaitOver() || storedField(37) == text; }, 20000));
        }
        EXPECT_FALSE(toldPublished.isEmpty());
        // The killed run's request, had it come late, and this run's one.
        t.reached = uploads() > 1;
        // Once the held publish has had its time, what was told published is there.
        if (t.reached || t.recordThere)
            static_cast<void>(QTest::qWaitFor([&] { return storedField(37) == text; }, kHoldMs + 3000));
        t.landed = storedField(37) == text;
        t.toldKept = storedField(47) == toldPublished;
        return t;
    }
};

TEST_F(KilledWhileWaitingTest, TheRecordOutlivesARunKilledWhileItWaits)
{
    const struct {
        const char* name;
        KillAt at;
    } cases[] = {{"as the publish begins", KillAt::Start}, {"while the answer is held", KillAt::Reached}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Trial t = killWhileWaiting(++n, c.at, 0);
        if (c.at == KillAt::Reached) {
            EXPECT_TRUE(t.reached);
            EXPECT_TRUE(t.landed);
        }
        if ((t.reached || t.landed) && !t.answered) {
            EXPECT_TRUE(t.recordThere);
            EXPECT_TRUE(t.refusedFirst || t.settledAtOpening);
        }
        EXPECT_TRUE(t.toldKept);
        EXPECT_TRUE(t.toldUntilWhen);
        // The run was killed: nothing says the service answered late.
        EXPECT_TRUE(t.said.filter(QString::fromUtf8("没有及时回答")).isEmpty()) << t.said.join(" | ").toStdString();
    }
}

// The long version, for scripts/publish-kill-loop: VELMORA_KILL_TRIALS runs
// killed at random points of the publish (up to VELMORA_KILL_MAX_MS after it
// began), and the figures.
TEST_F(KilledWhileWaitingTest, DISABLED_KillLoop)
{
    const int trials = std::max(1, qEnvironmentVariableIntValue("VELMORA_KILL_TRIALS"));
    int reached = 0, recorded = 0, reachedWithoutRecord = 0, refused = 0, lost = 0, landed = 0, answered = 0;
    int wentOutUnsettled = 0, notToldUntilWhen = 0, toldLate = 0;
    std::mt19937 random(std::random_device{}());
    // VELMORA_KILL_MAX_MS narrows the kills to the start of the publish.
    const int latest = qEnvironmentVariableIsSet("VELMORA_KILL_MAX_MS") ? qEnvironmentVariableIntValue("VELMORA_KILL_MAX_MS")
                                                                       : kHoldMs + 1000;
    std::uniform_int_distribution<int> afterMs(0, latest);
    for (int i = 1; i <= trials; ++i) {
        const int after = afterMs(random);
        SCOPED_TRACE(after);
        const Trial t = killWhileWaiting(i, KillAt::After, after);
        reached += t.reached;
        recorded += t.recordThere;
        reachedWithoutRecord += (t.reached || t.landed) && !t.answered && !t.recordThere;
        answered += t.answered;
        wentOutUnsettled += t.recordThere && !t.refusedFirst && !t.settledAtOpening;
        refused += t.refusedFirst;
        lost += !t.toldKept;
        landed += t.landed;
        notToldUntilWhen += !t.toldUntilWhen;
        const bool saidLate = !t.said.filter(QString::fromUtf8("没有及时回答")).isEmpty();
        toldLate += saidLate;
        std::printf("trial %d: killed %d ms after the publish began; answered %d, reached %d, landed %d, record %d, "
                    "settled at opening %d, next publish held back %d, told published and kept %d\n",
                    i, after, t.answered, t.reached, t.landed, t.recordThere, t.settledAtOpening, t.refusedFirst,
                    t.toldKept);
        std::fflush(stdout);
        EXPECT_FALSE((t.reached || t.landed) && !t.answered && !t.recordThere);
        EXPECT_FALSE(t.recordThere && !t.refusedFirst && !t.settledAtOpening);
        EXPECT_TRUE(t.toldKept);
        EXPECT_TRUE(t.toldUntilWhen);
        EXPECT_FALSE(saidLate) << t.said.join(" | ").toStdString();
    }
    std::printf("%d trials: killed after the answer %d; the request reached the service in %d (landed %d); "
                "the record was there after the restart in %d; reached, unanswered and no record %d; "
                "next publish held back %d; went out with the record unsettled %d; told published and then lost %d; "
                "opening inside the wait not told until when %d; told the service answered late %d\n",
                trials, answered, reached, landed, recorded, reachedWithoutRecord, refused, wentOutUnsettled, lost,
                notToldUntilWhen, toldLate);
}

}  // namespace
