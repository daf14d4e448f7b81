// Every road by which the member uploads a picture, as the program declares
// them (the picture roads that send their file to the service), taken with
// the answer of every upload lost after the service stored the picture. Each
// upload whose answer was lost is told once, as not known, with the time
// until which it may still be stored, a time at which that wait has really
// ended; nothing calls it failed or done, and the batch window's summary
// shows its whole text.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QPushButton>


#include "InProcessService.h"
#include "UploadRoadWays.h"
#include "localservice/Faults.h"
#include "picspace/UploadRules.h"
#include "picspace/frm上传特定.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "store/PictureSpace.h"

namespace {

using localservice::Fault;

const QString kPictureAlbum = QStringLiteral("新品预览");
const QStringList kUploadMethods = {QStringLiteral("UploadFile01"), QStringLiteral("UploadFile02"),
                                    QStringLiteral("UploadFile03")};

// The batch window's summary shows its whole text: it wraps within its
// label, the label lies within the panel, the panel within the window, and
// the panel's buttons keep clear of the text.
void ExpectWholeSummary(frm上传特定& w)
{
    QLabel* label = w.labUploadFinish;
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
        << label->text().toStdString();
    EXPECT_TRUE(w.picWait->rect().contains(label->geometry())) << label->text().toStdString();
    EXPECT_TRUE(w.rect().contains(w.picWait->geometry()));
    for (QWidget* button : {static_cast<QWidget*>(w.cmdUploadAgain), static_cast<QWidget*>(w.cmdUploadOK)}) {
        EXPECT_FALSE(button->isHidden());
        EXPECT_FALSE(button->geometry().intersects(label->geometry())) << button->objectName().toStdString();
        EXPECT_TRUE(w.picWait->rect().contains(button->geometry())) << button->objectName().toStdString();
    }
}

class UploadsWithoutAnswerTest : public UploadRoadsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UploadRoadsTest::SetUp());
        batchAlbum = kPictureAlbum;
        replacedAlbum = kPictureAlbum;
        replacedFile = QStringLiteral("photo01.jpg");
    }

    // Every upload's answer lost after the service stored the picture; with
    // `refusal`, the first UploadFile01 from now is refused with it instead.
    void loseEveryAnswer(const QString& refusal = {})
    {
        server->faults().clear();
        if (!refusal.isEmpty())
            UploadRoadsTest::refuseNextUpload(refusal);
        for (const QString& method : kUploadMethods)
            server->faults().add(Fault{Fault::Kind::LoseAnswer, method, 500, 0, {}, -1});
    }
    int uploadsSeen()
    {
        int n = 0;
        for (const QString& method : kUploadMethods)
            n += int(server->requestLog().of(method).size());
        return n;
    }

    void refuseNextUpload(const QString& answer) override { loseEveryAnswer(answer); }
    void afterBatchRun(frm上传特定& w, QStringList& shown) override
    {
        shown << w.grdUpLoad->TextMatrix(1, 5) << w.labUploadFinish->text();
        EXPECT_EQ(w.grdUpLoad->TextMatrix(1, 5), kStatusNotKnown);
        EXPECT_TRUE(w.labUploadFinish->text().startsWith(QStringLiteral("上传结果未能全部确定，成功：0 个，失败：0 个，"
                                                                       "不能确定是否已上传：1 个。")))
            << w.labUploadFinish->text().toStdString();
        ExpectWholeSummary(w);
        // The row offers no retry that could store the picture twice.
        EXPECT_NE(w.cmdOperation[0]->text(), QStringLiteral("重新上传"));
    }
    void afterRowRetry(frm上传特定& w, QStringList& shown) override
    {
        shown << w.grdUpLoad->TextMatrix(1, 5) << w.labUploadFinish->text();
        EXPECT_EQ(w.grdUpLoad->TextMatrix(1, 5), kStatusNotKnown);
        EXPECT_TRUE(w.labUploadFinish->text().startsWith(QStringLiteral("上传结果未能全部确定，")))
            << w.labUploadFinish->text().toStdString();
        ExpectWholeSummary(w);
        EXPECT_NE(w.cmdOperation[0]->text(), QStringLiteral("重新上传"));
    }
    void afterReplace() override
    {
        // The file keeps its name: a second replacement would not add a copy
        // but could be put back by the first.
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("此前重新上传的图片可能被它换掉")))
            << MsgBox::last().text.toStdString();
    }
};

// The time of day `told` ("HH:mm:ss") is one at which a wait of a late
// landing window after a give-up between `before` and `after` has ended,
// and no later than a second past the latest such end.
void ExpectEndOfWindow(const QString& told, const QDateTime& before, const QDateTime& after)
{
    const QTime time = QTime::fromString(told, QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(time.isValid()) << told.toStdString();
    // A few milliseconds' slack for the wall clock read beside the monotonic one.
    const QDateTime earliest = before.addMSecs(Http::kLateLandingMs - 5);
    const QDateTime latest = after.addMSecs(Http::kLateLandingMs + 1000);
    if (earliest.date() != latest.date())
        return;  // a midnight between: the time of day alone cannot be placed
    const QTime lo = earliest.time();
    EXPECT_GE(time, QTime(lo.hour(), lo.minute(), lo.second()).addMSecs(lo.msec() > 0 ? 1000 : 0)) << told.toStdString();
    EXPECT_LE(time, latest.time()) << told.toStdString();
}

TEST_F(UploadsWithoutAnswerTest, EveryUploadRoadTellsOnceUntilWhenItsPictureMayStillBeStored)
{
    driveEveryWay([&](const PictureRoad& road, const QString&, const Send& way, int driven) {
        Forms::unloadAll();
        MsgBox::clear();
        FileDialog::clear();
        loseEveryAnswer();
        refusedFirst = 0;
        const QString file = pictureFile(QStringLiteral("road%1.png").arg(driven));
        const int uploadsBefore = uploadsSeen();
        QStringList texts;
        const QDateTime before = QDateTime::currentDateTime();
        ASSERT_NO_FATAL_FAILURE(way(road, file, texts));
        const QDateTime after = QDateTime::currentDateTime();
        Forms::unloadAll();

        const int events = uploadsSeen() - uploadsBefore - refusedFirst;
        EXPECT_EQ(events, 1) << "the way sent its picture once with its answer lost";
        for (const MsgBox::Shown& m : MsgBox::shown())
            texts << m.text;
        QStringList times;
        for (const QString& text : texts) {
            times << UploadLandingTimesIn(text);
            // Neither a failure nor a success of the upload is told beside it.
            EXPECT_FALSE(text.contains(QStringLiteral("上传失败"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("上传成功"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("上传完成"))) << text.toStdString();
        }
        EXPECT_EQ(times.size(), events) << texts.join(QStringLiteral(" | ")).toStdString();
        for (const QString& told : times)
            ExpectEndOfWindow(told, before, after);
    });
    server->faults().clear();
}

}  // namespace
