// The record written before a publish is on disk, its folder too, before the
// publish leaves: a power cut once the request is out never loses it.
#include <QFileInfo>
#include <QMutex>

#include "DemoServiceTest.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/FileReplace.h"

namespace {

class PublishRecordTest : public DemoServiceTest {
protected:
    void TearDown() override
    {
        SetReplaceStepHook({});
        DemoServiceTest::TearDown();
    }
    qsizetype uploads() const { return service->requestLog().of(QStringLiteral("UploadWebsite")).size(); }
};

TEST_F(PublishRecordTest, TheRecordAndItsFolderAreOnDiskBeforeThePublishLeaves)
{
    ASSERT_TRUE(DownloadSite());
    SetSiteField(WorkingVersion, 37, QStringLiteral("changed"));
    SetSiteField(PublishVersion, 37, QStringLiteral("changed"));
    const qsizetype before = uploads();

    struct Step {
        ReplaceStep step;
        qsizetype uploads;  // UploadWebsite requests the stand-in had by then
    };
    QMutex mutex;
    QList<Step> recordSteps;
    SetReplaceStepHook([&](ReplaceStep step, const QString& path) {
        if (QFileInfo(path).fileName() == QLatin1String("unsettled-publish.json")) {
            const qsizetype n = uploads();
            QMutexLocker lock(&mutex);
            recordSteps.append({step, n});
        }
        return 0;
    });
    ASSERT_EQ(UpdateWebsite(), QStringLiteral("OK_0001"));
    SetReplaceStepHook({});
    EXPECT_EQ(uploads(), before + 1);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();

    // The record's first replace, whole, before the request.
    ASSERT_GE(recordSteps.size(), 4);
    const ReplaceStep inOrder[] = {ReplaceStep::Written, ReplaceStep::FileSynced, ReplaceStep::Renamed,
                                   ReplaceStep::FolderSynced};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recordSteps.at(i).step, inOrder[i]);
        EXPECT_EQ(recordSteps.at(i).uploads, before);
    }
}

}  // namespace
