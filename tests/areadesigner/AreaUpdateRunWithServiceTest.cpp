// An area's update run against the stand-in: each publish answer with the
// versions, the publish state, the flags, DialogResult and the exact message,
// and no request at all when nothing differs from the accepted site.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLabel>

#include "DemoMember.h"
#include "DownloadedSiteTest.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/AreaUpdateRun.h"
#include "areadesigner/frm更新网站.h"
#include "platform/forms/Controls.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

// A run that acts on the tables as they are, with the flags of the two layers.
AreaRunInputs areaRun(const QString& background, const QString& foreground)
{
    AreaRunInputs in(SiteBase::now());
    in.backgroundFlag = background;
    in.foregroundFlag = foreground;
    return in;
}

// Each test starts from a downloaded site with no upload marked and the dialog items equal to
// version 0, so a run finds no difference until the test changes an item or marks a row.
// UploadList and DialogParams are shared by the whole program, which is why they are filled and
// cleared around each test.
class AreaUpdateRunTest : public DownloadedSiteTest {
protected:
    void SetUp() override
    {
        // The base must come first because the items below are read from the site it loads. If it
        // fails fatally, this returns before those tables are touched.
        ASSERT_NO_FATAL_FAILURE(DownloadedSiteTest::SetUp());
        ReDimUploadList();
        for (QStringList& row : UploadList)
            row[0] = "0";
        // The opener's items for area 0 from version 0.
        DialogParams = QStringList(14);
        DialogParams[0] = "0";
        // Items 3 to 12 take fields 1 to 10 of the area, so an item's number is its field's plus
        // two: item 9 is field 7, the text, and item 5 is field 3.
        for (int i = 3; i <= 12; ++i)
            DialogParams[i] = SiteField(WorkingVersion, 1 + i - 3);
    }
    void TearDown() override
    {
        UploadList.clear();
        DialogParams.clear();
        DownloadedSiteTest::TearDown();
    }
    // The service's own log is counted, so a publish shows up here whatever the run reports.
    QStringList publishes() { return service->requestLog().subjects().filter("UploadWebsite"); }
    // The record is read from the service's state and not from the local versions. An empty table
    // means that no site is stored, so check for that before indexing a row.
    Table storedSite()
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? ParseTable("SiteInfo", s.recordText) : Table{};
    }

};

// With both flags "0" and the items untouched the run must stop before any publish request, yet it
// still ends with DialogResult 99 and shows its message once.
TEST_F(AreaUpdateRunTest, NothingDifferingPublishesNothing)
{
    const AreaRunResult r = RunAreaUpdate(areaRun("0", "0"));
    EXPECT_TRUE(publishes().isEmpty());
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(r.message, SiteUnchangedMessage());
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, r.message);
}

// Each row sets one answer from the service and what must remain in the three versions afterwards.
// Error_0006 is the mixed case: versions 0 and 1 keep the new text while version 2 keeps the old
// one. A reply that breaks off after the site was stored counts as accepted.
TEST_F(AreaUpdateRunTest, EachPublishAnswerLeavesTheVersionsAsTheCommitRuleSays)
{
    const struct {
        const char* name;
        std::optional<Fault> fault;
        bool moved;          // the new text stays in versions 0 and 1
        bool accepted;       // version 2 took it
        const char* message; // "" when a failure report spoke instead; %1: when a publish given up on can no longer land
        const char* state0;  // version 0 field 340 afterwards, "" for as before
        int dialogResult;
        int networkErrors;
    } cases[] = {
        {"accepted", std::nullopt, true, true, "网站更新成功！", "2", 99, 0},
        {"Error_0006", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0006", 1}, true, false,
         "错误(0006)：抱歉！网页数据更新失败，请您稍后再试...", "2", 0, 0},
        {"Error_0007", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0007", 1}, false, false,
         "错误(0007)：抱歉！网页数据更新失败，请您稍后再试...", "", 0, 0},
        {"another answer", Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1}, false, false,
         "抱歉！网页数据更新失败，请您稍后再试...", "", 0, 0},
        {"SOAP fault", Fault{Fault::Kind::SoapFault, "UploadWebsite", 500, 0, "boom", 1}, false, false,
         "错误:抱歉！遇到意外错误，请您稍后再试...\r\r原因：服务返回了错误。", "", 0, 0},
        {"no description", Fault{Fault::Kind::DescriptionNotFound, "shopwwwser002", 404, 0, "", 1}, false, false, "",
         "", 0, 1},
        // No answer: the site read back says what became of the publish.
        {"answer broken off, site stored", Fault{Fault::Kind::TruncatedBody, "UploadWebsite", 500, 0, "", 1}, true,
         true, "网站更新成功！", "2", 99, 0},
        {"no answer in time, not stored yet", PublishLandingWhenLetGo(), false,
         false,
         "抱歉！这次发布没有收到服务器的回答。"
         "重新读取网站后看到：这次的修改现在还没有在网站上，网站仍是原来的内容。"
         "服务可能还在处理这次发布，在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，请您在 %1 之后再操作。"
         "\r\r原因：服务器没有及时回答。",
         "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and set up by hand for each row. The pairs stay balanced,
        // because the framework's own SetUp precedes the first row and its TearDown follows the
        // last.
        TearDown();
        SetUp();
        Http::setTimeouts({5000, 400});
        // The counter is shared, so it starts from zero for each row.
        networkErrors = 0;
        // An earlier case may have published: the site as downloaded now.
        const QString oldText = SiteField(PublishVersion, 7);
        // The old states are read before the run, since the run may overwrite them.
        const QString oldState = SiteField(PublishVersion, kPublishStateField);
        const QString oldState0 = SiteField(WorkingVersion, kPublishStateField);
        if (c.fault)
            service->faults().add(*c.fault);
        // The row's name makes the text unique, so a text left by an earlier row cannot pass for
        // this one.
        DialogParams[9] = QString::fromUtf8("新的文字 ") + c.name;
        const AreaRunResult r = RunAreaUpdate(areaRun("0", "0"));
        // A fault that was not used up must not reach the next row.
        service->faults().clear();

        const QString expectedText = c.moved ? DialogParams[9] : oldText;
        EXPECT_EQ(SiteField(WorkingVersion, 7), expectedText);
        EXPECT_EQ(SiteField(PublishVersion, 7), expectedText);
        EXPECT_EQ(SiteField(AcceptedVersion, 7), c.accepted ? DialogParams[9] : oldText);
        // The first character decides: an empty string ends at once and stands for an unchanged
        // state.
        EXPECT_EQ(SiteField(WorkingVersion, kPublishStateField),
                  *c.state0 ? QString::fromUtf8(c.state0) : oldState0);
        // The state of version 1 is checked only where the new text was taken back.
        if (!c.moved) {
            EXPECT_EQ(SiteField(PublishVersion, kPublishStateField), oldState);
        }
        EXPECT_EQ(DialogResult, c.dialogResult);
        EXPECT_EQ(networkErrors, c.networkErrors);
        EXPECT_EQ(r.backgroundFlag, "0");
        if (*c.message) {
            ASSERT_FALSE(MsgBox::shown().isEmpty());
            QString message = QString::fromUtf8(c.message);
            // The time is known only after the run. One call fills both %1 marks, as arg replaces
            // each occurrence of the lowest-numbered mark.
            if (message.contains("%1"))
                message = message.arg(QDateTime::fromMSecsSinceEpoch(UnsettledPublishEnds()).toString("HH:mm:ss"));
            EXPECT_EQ(MsgBox::last().text, message);
        } else {
            // The failure was reported another way, so a message box here would tell the member
            // twice.
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        }
        if (c.accepted) {
            const Table site = storedSite();
            ASSERT_FALSE(site.isEmpty());
            EXPECT_EQ(site[0][7], DialogParams[9]);
        }
    }
}

// The publish goes ahead even when one picture fails. That layer keeps its old fields and its flag
// "1", so it can be applied again, while the other layer moves on and its flag drops to "0".
TEST_F(AreaUpdateRunTest, UploadedLayersMoveAndFailedOnesStayMarked)
{
    const struct {
        const char* name;
        std::optional<Fault> fault;
        bool backgroundFile, foregroundFile;  // the local file exists
        bool backgroundStored, foregroundStored;
        const char* message;
    } cases[] = {
        {"both stored", std::nullopt, true, true, true, true, "背景上传成功！前景上传成功！\r\r网站更新成功！"},
        {"background refused", Fault{Fault::Kind::Refusal, "UploadFile01", 500, 0, "Error_0004", 1}, true, true,
         false, true,
         "错误 0004：背景上传失败！网络空间已满，请您删除部份文件或扩容后再试。前景上传成功！\r\r"
         "网站已更新，但上面的图片没有上传，网站上仍是原来的图片。请您处理后重新应用。"},
        {"foreground missing", std::nullopt, true, false, true, false,
         "背景上传成功！前景文件不存在，前景上传失败！\r\r"
         "网站已更新，但上面的图片没有上传，网站上仍是原来的图片。请您处理后重新应用。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // These are the background address, the foreground address and two more foreground fields,
        // read before the run to compare with when a layer fails.
        const QString before[] = {SiteField(PublishVersion, 1), SiteField(PublishVersion, 2),
                                  SiteField(PublishVersion, 3), SiteField(PublishVersion, 5)};
        const QString back = dataPath("pics/back.jpg");
        const QString front = dataPath("pics/front.jpg");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QDir().mkpath(dataPath("pics"));
        // The last row needs front.jpg to be absent, so the earlier rows that save it must not
        // leave it in the data folder.
        if (c.backgroundFile)
            ASSERT_TRUE(picture.save(back, "JPG"));
        if (c.foregroundFile)
            ASSERT_TRUE(picture.save(front, "JPG"));
        const QString backAddress = *PictureSpaceAddress("dadivir", "shopb0.jpg");
        const QString frontAddress = *PictureSpaceAddress("dadivir", "shopp0.jpg");
        // Row 0 is the background and row 1 the foreground. The leading "1" marks the row for
        // upload and the second entry is the local file.
        UploadList[0] = {"1", back, "dadivir", "shopb0", backAddress, ""};
        UploadList[1] = {"1", front, "dadivir", "shopp0", frontAddress, ""};
        // These items belong to the foreground and land in fields 3, 4 and 5. They must move
        // together with its picture: if the upload fails, the old values stay.
        DialogParams[5] = "40";
        DialogParams[6] = "30";
        DialogParams[7] = "1022";
        if (c.fault)
            service->faults().add(*c.fault);
        const AreaRunResult r = RunAreaUpdate(areaRun("1", "1"));
        service->faults().clear();

        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.backgroundFlag, c.backgroundStored ? "0" : "1");
        EXPECT_EQ(r.foregroundFlag, c.foregroundStored ? "0" : "1");
        EXPECT_EQ(DialogResult, 99);
        // The two versions differ on purpose: after a successful upload version 0 keeps the local
        // path of the background, while version 1 takes the address in the picture space.
        EXPECT_EQ(SiteField(WorkingVersion, 1), c.backgroundStored ? back : before[0]);
        EXPECT_EQ(SiteField(PublishVersion, 1), c.backgroundStored ? backAddress : before[0]);
        EXPECT_EQ(SiteField(PublishVersion, 2), c.foregroundStored ? frontAddress : before[1]);
        EXPECT_EQ(SiteField(PublishVersion, 3), c.foregroundStored ? "40" : before[2]);
        EXPECT_EQ(SiteField(PublishVersion, 5), c.foregroundStored ? "1022" : before[3]);
        const Table site = storedSite();
        ASSERT_FALSE(site.isEmpty());
        // What the service stored must match version 1 even for a layer that failed, where both
        // still hold the old address.
        EXPECT_EQ(site[0][1], SiteField(PublishVersion, 1));
        EXPECT_EQ(site[0][2], SiteField(PublishVersion, 2));
    }
}

// The run takes its flags from the designer's labels and writes them back there, so a form with
// that name and those labels has to be loaded before the wait window.
TEST_F(AreaUpdateRunTest, TheWaitWindowRunsOnceFromTheDesignersLabelsAndUnloads)
{
    RegisterAreaDesignerForms();
    // The designer as far as the run reads it: its flags and foreground row.
    Forms::registerForm("frm图片设置", [] {
        auto* f = new Form("frm图片设置");
        // The flag starts at a value other than "0", so the "0" read at the end proves that the
        // run wrote it.
        HiddenLabel(f, "labBJFlag", "3");
        HiddenLabel(f, "labQJFlag", "0");
        // The form owns the row as its parent, and the run finds it by its object name.
        auto* row = new QLabel(f);
        row->setObjectName("picSetQJ");
        return f;
    });
    ASSERT_TRUE(Forms::load("frm图片设置"));
    // Only the background address changes, and no upload row is marked, so the run has a
    // difference to publish without sending a picture.
    DialogParams[3] = "http://static" + ServiceDomain + "/material/b1.jpg";
    ASSERT_TRUE(Forms::load("frm更新网站"));
    auto* label = Forms::find<QLabel>("frm更新网站", "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("正在更新网站，请您稍候..."));
    // The form is reached through its label's top-level window; the cast gives null if that is
    // another type.
    auto* run = dynamic_cast<frm更新网站*>(Forms::find("frm更新网站", "Label1")->window());
    ASSERT_NE(run, nullptr);
    // The handler is called directly, so the test need not wait for the timer. It unloads the
    // form, so neither run nor label may be used after this line.
    run->Timer1_Timer();
    EXPECT_FALSE(Forms::isLoaded("frm更新网站"));
    EXPECT_EQ(Forms::find<QLabel>("frm图片设置", "labBJFlag")->text(), "0");
    EXPECT_EQ(SiteField(AcceptedVersion, 1), DialogParams[3]);
    EXPECT_EQ(storedSite().value(0).value(1), DialogParams[3]);
    // Exactly one request shows that loading the window and calling its handler did not publish
    // twice.
    EXPECT_EQ(publishes().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QString::fromUtf8("网站更新成功！"));
}

}  // namespace
