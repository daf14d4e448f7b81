// A publish goes out only over the site its tables were built on: what the
// reading of the site before the upload finds decides, and the member is
// told once.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "localservice/Faults.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteOnService.h"
#include "site/SitePlaces.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

using localservice::Fault;

const QString kChangedElsewhere = QStringLiteral(
    "抱歉！网站在这里上次读取之后，又在别处（例如另一台电脑上）修改过。"
    "这里已按网站现在的内容更新，这次的修改没有发布，请您再操作一次。");
const QString kNowUnreadable = QStringLiteral(
    "抱歉！服务上的网站数据现在无法读取（可能在别处修改过，或已经损坏），这次的修改没有发布。"
    "如果您再操作一次，服务上的网站将换成这里显示的内容。");
const QString kNotRead = QStringLiteral(
    "抱歉！发布前要先读取服务上的网站，确认它没有在别处修改过，但现在无法读取，这次的修改没有发布，请您稍后再试。");

class PublishDoorTest : public DemoServiceTest {
protected:
    PublishDoorTest() : DemoServiceTest(QStringLiteral("shop1")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        ForgetUnsettledPublish();
        ASSERT_TRUE(DownloadSite());
        service->requestLog().clear();
        MsgBox::clear();
    }
    void TearDown() override
    {
        service->faults().clear();
        Http::setTimeouts({});
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    QString storedField(int field)
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? SiteValue(ParseTable("SiteInfo", s.recordText), 0, field) : QString();
    }
    // Another desk of the member published field `field` as `value`.
    void publishedElsewhere(int field, const QString& value)
    {
        // What the service gives (the demo site before a first publish).
        const SiteRead read = ReadSiteFromService();
        ASSERT_TRUE(read.site);
        Table info = ParseTable("SiteInfo", read.text);
        info[0][field] = value;
        QString text = BuildTableText(info, "SiteInfo");
        for (int i = 1; i < kSiteTableCount; ++i) {
            const QString name = QString::fromLatin1(SiteTables()[i].name);
            text += BuildTableText(ParseTable(name, read.text), name);
        }
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, text);
    }
    qsizetype uploads() { return service->requestLog().subjects().filter("UploadWebsite").size(); }
    // Whether a write through site.dat's spare would wait for a holder.
    static bool spareHeld()
    {
        const QFileInfo site(SiteDataPath());
        const int fd = ::open(QFile::encodeName(site.path() + "/." + site.fileName() + ".spare").constData(),
                              O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }
    static QString commit(int field, const QString& value)
    {
        SiteChange change(SiteBase::now());
        change.fields = {{field, value}};
        return CommitSiteChange(change, nullptr);
    }
    static void expectFieldEverywhere(int field, const QString& value)
    {
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
            EXPECT_EQ(SiteField(v, field), value) << "field " << field << ", version " << v;
    }
};

// What the site on the service holds when the member applies a change, and
// what his first and second apply do.
TEST_F(PublishDoorTest, WhatTheSiteHoldsNowDecides)
{
    const QString damaged =
        "OK_0001_" + ToWireText(BuildTableText(MakeTable(1, 372), "SiteInfo")) + "a table cut sh";
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        QString told;            // the first apply's message; "" when it goes out without one
        int takenIn = 0;         // the field changed elsewhere, in the tables after the first apply
    } cases[] = {
        {"as this desk knew it", [] {}, ""},
        {"published from another desk, another field",
         [this] { publishedElsewhere(37, QStringLiteral("别处的修改")); }, "", 37},
        {"published from another desk, the same field",
         [this] { publishedElsewhere(47, QStringLiteral("别处的修改")); }, kChangedElsewhere, 47},
        {"cannot be read any more",
         [&] {
             service->faults().add(Fault{Fault::Kind::Refusal, "GetSiteInfo", 500, 0, damaged, -1});
         },
         kNowUnreadable},
        {"cannot be reached",
         [this] {
             service->faults().add(Fault{Fault::Kind::SoapFault, "GetSiteInfo", 500, 0, "down", 1});
         },
         kNotRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The service keeps the site of the case before.
        const QString mine = QString::fromUtf8("这里的修改 ") + c.name;
        const QString old37 = SiteField(PublishVersion, 37);
        const QString old47 = SiteField(PublishVersion, 47);
        c.meanwhile();

        const QString first = commit(47, mine);
        if (c.told.isEmpty()) {
            // Nothing it writes changed since: it goes onto the site as it is now.
            EXPECT_EQ(first, "OK_0001");
            EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
            EXPECT_EQ(uploads(), 1);
            EXPECT_EQ(storedField(47), mine);
            EXPECT_EQ(storedField(37), c.takenIn ? QStringLiteral("别处的修改") : old37);
            continue;
        }
        EXPECT_EQ(first, "");
        EXPECT_EQ(uploads(), 0);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.startsWith(c.told)) << MsgBox::last().text.toStdString();
        if (c.takenIn) {
            // Told where it collided, in the member's words.
            EXPECT_TRUE(MsgBox::last().text.contains(SiteValuePlace("SiteInfo", PublishVersion, c.takenIn)))
                << MsgBox::last().text.toStdString();
            expectFieldEverywhere(c.takenIn, QStringLiteral("别处的修改"));
            EXPECT_EQ(ReadTable(SiteDataPath(), "SiteInfo").value(0).value(c.takenIn), "别处的修改");
        } else {
            expectFieldEverywhere(47, old47);
        }
        expectFieldEverywhere(37, old37);
        // What the door stopped never left: a later run finds nothing on record,
        // and nothing holds site.dat's spare, which another run writes through.
        ForgetUnsettledPublish();
        EXPECT_FALSE(PublishUnsettled()) << "a publish the door stopped was left on record";
        EXPECT_FALSE(spareHeld()) << "the copy of a publish that did not go out still holds site.dat's spare";

        // Applied again, it goes out, over what the site holds now.
        MsgBox::clear();
        EXPECT_EQ(commit(47, mine), "OK_0001");
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        EXPECT_EQ(uploads(), 1);
        EXPECT_EQ(storedField(47), mine);
        EXPECT_EQ(storedField(37), old37);
    }
}

// Another desk publishes after the commit's guard, right before its door:
// the door reads the site then, takes it in, and the change goes onto it
// when it writes nothing the other desk changed; where it does, nothing is
// sent and nothing this desk held is put back over the site taken in.
TEST_F(PublishDoorTest, TheDoorReadsTheSiteRightBeforeTheUpload)
{
    const struct {
        const char* name;
        int elsewhere;   // the field the other desk publishes
        bool through;    // the change goes out at once
    } cases[] = {
        {"another field", 37, true},
        {"the same field", 47, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The service keeps the site of the case before.
        const QString mine = QString::fromUtf8("这里的修改 ") + c.name;
        const QString next = QString::fromUtf8("下一个修改 ") + c.name;
        const QString old47 = SiteField(PublishVersion, 47);
        // The base read before the other desk published.
        SiteChange change(SiteBase::read({}));
        change.fields = {{47, mine}};
        int doorReads = 0;
        SetBeforeDoorReadHook([&] {
            if (doorReads++ == 0)
                publishedElsewhere(c.elsewhere, QStringLiteral("别处的修改"));
        });
        const QString answer = CommitSiteChange(change, nullptr);
        SetBeforeDoorReadHook({});
        EXPECT_EQ(storedField(c.elsewhere), "别处的修改") << "the other desk's change was written over";
        expectFieldEverywhere(c.elsewhere, QStringLiteral("别处的修改"));
        if (c.through) {
            EXPECT_EQ(answer, "OK_0001");
            EXPECT_EQ(doorReads, 2) << "the door did not read the site again before the second upload";
            EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
            EXPECT_EQ(uploads(), 1);
            EXPECT_EQ(storedField(47), mine);
            continue;
        }
        EXPECT_EQ(answer, "");
        EXPECT_EQ(uploads(), 0);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.startsWith(kChangedElsewhere)) << MsgBox::last().text.toStdString();
        // The next change keeps what the other desk published.
        MsgBox::clear();
        EXPECT_EQ(commit(48, next), "OK_0001");
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        EXPECT_EQ(storedField(47), "别处的修改");
        EXPECT_EQ(storedField(48), next);
        EXPECT_NE(old47, "别处的修改");
    }
}

}  // namespace
