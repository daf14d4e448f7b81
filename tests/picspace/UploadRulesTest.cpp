// The rules the upload dialogs share, as tables: placing chosen files into
// free rows, the size figure, fitting into a box, the turned preview's size
// and the status of an answer.
#include <gtest/gtest.h>

#include "picspace/UploadRules.h"
#include "store/PictureSpace.h"

namespace {

// Builds the ten rows of the upload window. The given indexes hold a path and count as taken; an
// empty string marks a free row.
QStringList rowsTaken(std::initializer_list<int> taken)
{
    QStringList rows(10, QString());
    for (int r : taken)
        rows[r] = QStringLiteral("/p/taken%1.jpg").arg(r);
    return rows;
}

// The number in the name shows a file's place in the choice, so a test can tell which files were
// taken and in what order.
QStringList chosen(int n)
{
    QStringList files;
    for (int i = 0; i < n; ++i)
        files << QStringLiteral("/pics/f%1.jpg").arg(i);
    return files;
}

TEST(PlaceChosenFiles, FillsFreeRowsInOrderAndSaysHowManyFitted)
{
    struct Case {
        std::initializer_list<int> taken;
        int files;
        QList<int> rows;
        QString message;
    };
    const QString twelveIntoSeven = QStringLiteral(
        "您选择了 12 个文件，但当前只有 7 个上传位置可供使用，\r\r将选择其中的 7 个文件上传，其余文件请在下次上传。");
    const QString fiveIntoNone = QStringLiteral(
        "您选择了 5 个文件，但当前只有 0 个上传位置可供使用，\r\r将选择其中的 0 个文件上传，其余文件请在下次上传。");
    // Three of ten rows taken leave seven, so 12 files fill rows 2 to 9 without 5 and five files
    // are left over. The message appears only when files are left over: nine files for nine free
    // rows give none, and neither does an empty choice.
    const Case cases[] = {
        {{0, 1, 5}, 12, {2, 3, 4, 6, 7, 8, 9}, twelveIntoSeven},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, {}, fiveIntoNone},
        {{}, 3, {0, 1, 2}, {}},
        {{2}, 9, {0, 1, 3, 4, 5, 6, 7, 8, 9}, {}},
        {{}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const PlacedFiles placed = PlaceChosenFiles(rowsTaken(c.taken), chosen(c.files));
        EXPECT_EQ(placed.rows, c.rows) << c.files;
        // The files placed are the first ones of the choice, in their order, so entry i of files
        // belongs to entry i of rows.
        EXPECT_EQ(placed.files, chosen(c.files).mid(0, c.rows.size()));
        EXPECT_EQ(placed.message, c.message);
        // Holds the full number chosen, including the files that found no row.
        EXPECT_EQ(placed.chosen, c.files);
    }
}

TEST(PlaceChosenFiles, ARowHoldingOnlyBlanksCountsAsTaken)
{
    QStringList rows(10, QString());
    // The test for a free row does not trim, so two blanks keep row 0 occupied and the file goes
    // to row 1.
    rows[0] = QStringLiteral("  ");
    EXPECT_EQ(PlaceChosenFiles(rows, chosen(1)).rows, QList<int>{1});
}

TEST(UploadSizeRule, TheLimitLiesBetween513536And513537Bytes)
{
    // 513536 bytes are 501.5 times 1024, yet the figure is 500, so it runs lower than a plain
    // count of kilobytes. A figure of 500 may go up and 501 may not, which makes the single byte
    // between the two sizes decide.
    EXPECT_EQ(UploadSizeFigure(513536), 500);
    EXPECT_FALSE(IsTooLargeToUpload(UploadSizeFigure(513536)));
    EXPECT_EQ(UploadSizeFigure(513537), 501);
    EXPECT_TRUE(IsTooLargeToUpload(UploadSizeFigure(513537)));
}

TEST(FitToBox, KeepsSmallPicturesAndScalesTheLongerSideToTheBox)
{
    struct Case {
        double w, h;
        int box;
        QSizeF expected;
    };
    // Both sides are multiplied by the box over the longer side, and only when that side exceeds
    // the box: 1800 x 450 in 600 becomes 600 x 150, while 900 x 600 in the 1500 box stays as it
    // is. For the last case 600 * 75 / 1200 = 37.5 goes up to 38, the even neighbour.
    const Case cases[] = {
        {450, 450, kRowThumbBox, {450, 450}},
        {1200, 600, kRowThumbBox, {600, 300}},
        {600, 1200, kRowThumbBox, {300, 600}},
        {1800, 450, kRowThumbBox, {600, 150}},
        {1500, 600, kRowThumbBox, {600, 240}},
        {750, 300, kRowThumbBox, {600, 240}},
        {3375, 4500, kRowThumbBox, {450, 600}},
        {4500, 4500, kRowThumbBox, {600, 600}},
        {3600, 1500, kRowThumbBox, {600, 250}},
        {6000, 3000, kBigPreviewBox, {4500, 2250}},
        {3000, 6000, kBigPreviewBox, {2250, 4500}},
        {4000, 4000, kBigPreviewBox, {4000, 4000}},
        {4500, 4500, kBigPreviewBox, {4500, 4500}},
        {3000, 1500, kReplacePreviewBox, {1500, 750}},
        {900, 600, kReplacePreviewBox, {900, 600}},
        // Halves go to the even neighbour: 600 * 45 / 1200 = 22.5.
        {1200, 45, kRowThumbBox, {600, 22}},
        {1200, 75, kRowThumbBox, {600, 38}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToBox(c.w, c.h, c.box), c.expected) << c.w << " x " << c.h << " in " << c.box;
}

TEST(PreviewFitSize, PutsTheLongerSideAtTheBoxEnlargingSmallPictures)
{
    struct Case {
        int w, h, box;
        QSize expected;
    };
    // Unlike FitToBox this also enlarges, so 50 x 20 becomes 300 x 120. The shorter side is
    // rounded, 40 * 100 / 60 = 66.7 to 67, but never falls below one pixel: 1 x 5000 would come to
    // 0.06. A side of 0 gives the invalid default QSize.
    const Case cases[] = {
        {400, 300, kBatchTurnBoxPixels, {300, 225}},
        {300, 400, kBatchTurnBoxPixels, {225, 300}},
        {50, 20, kBatchTurnBoxPixels, {300, 120}},
        {30, 30, kBatchTurnBoxPixels, {300, 300}},
        {60, 40, kReplaceTurnBoxPixels, {100, 67}},
        {3000, 1500, kReplaceTurnBoxPixels, {100, 50}},
        {1, 5000, kBatchTurnBoxPixels, {1, 300}},
        {0, 10, kBatchTurnBoxPixels, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewFitSize(c.w, c.h, c.box), c.expected) << c.w << " x " << c.h;
}

TEST(NextTurns, CountsFromMinusThreeToThreeAndAFourthTurnGivesNone)
{
    // The result is fed back in, as repeated presses of a turn button would do.
    int turns = 0;
    QList<int> seen;
    for (int i = 0; i < 4; ++i)
        seen << (turns = NextTurns(turns, 1));
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 0}));
    EXPECT_EQ(NextTurns(0, -1), -1);
    // The sign is kept while counting, so three turns back and one more also end at 0 and not at
    // -4. A result of 0 therefore means an unturned picture from either direction.
    EXPECT_EQ(NextTurns(-3, -1), 0);
    EXPECT_EQ(NextTurns(-1, 1), 0);
}

TEST(UploadStatusForAnswer, MapsEachAnswerExactlyAndSaysWhetherToOfferARetry)
{
    struct Case {
        const char* answer;
        bool ok;
        const char* text;
        bool retry;
    };
    // Success needs the OK_0001_ beginning with something after it, in either case; "OK_0001"
    // alone is not enough. Error codes must match to the letter, so lower case or a trailing blank
    // ends in the general 0006 answer, as does an empty one. Retry is withheld where sending the
    // same file again would meet the same obstacle: full space, a missing file, a wrong type or a
    // file too large.
    const Case cases[] = {
        {"OK_0001_2026-12-12 10:00:00", true, "            上传成功!", false},
        {"ok_0001_2026-12-12", true, "            上传成功!", false},
        {"Error_0000", false, "错误 0000，上传失败：网络中断，请稍候再试。", true},
        {"Error_0001", false, "错误 0001，上传失败。", true},
        {"Error_0002", false, "错误 0002，上传失败。", true},
        {"Error_0003", false, "错误 0003，上传失败。", true},
        {"Error_0004", false, "错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。", false},
        {"文件不存在，上传失败！", false, "文件不存在，上传失败！", false},
        {"不支持此文件类型上传。", false, "不支持此文件类型上传，上传失败！", false},
        {"文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。", false, "文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。", false},
        {"error_0001", false, "错误 0006：上传失败！意外错误，请您重新登录本软件再试。", true},
        {"Error_0004 ", false, "错误 0006：上传失败！意外错误，请您重新登录本软件再试。", true},
        {"OK_0001", false, "错误 0006：上传失败！意外错误，请您重新登录本软件再试。", true},
        {"", false, "错误 0006：上传失败！意外错误，请您重新登录本软件再试。", true},
    };
    for (const Case& c : cases) {
        const RowUploadStatus s = UploadStatusForAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(s.ok, c.ok) << c.answer;
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << c.answer;
        EXPECT_EQ(s.offerRetry, c.retry) << c.answer;
    }
}

TEST(UploadSummary, NamesBothCounts)
{
    // Called without a count of unknown uploads, the summary may say that the upload is complete,
    // even when all ten rows failed.
    EXPECT_EQ(UploadSummary(0, 10), QStringLiteral("上传完成，成功：0 个，失败：10 个。"));
    EXPECT_EQ(UploadSummary(3, 1), QStringLiteral("上传完成，成功：3 个，失败：1 个。"));
}

// Uploads whose outcome is not known: never "done", every count whole, and
// the time they may still be stored until named once.
TEST(UploadSummary, UploadsNotKnownAreNeverCalledDoneAndNameWhenTheyCanNoLongerLand)
{
    const struct {
        // The 123 in the last case shows that a count longer than two digits is not cut short.
        int succeeded, failed, unsure;
    } cases[] = {{0, 0, 1}, {2, 1, 1}, {0, 0, 10}, {7, 0, 123}};
    for (const auto& c : cases) {
        const QString text = UploadSummary(c.succeeded, c.failed, c.unsure, QStringLiteral("23:59:07"));
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.contains(QStringLiteral("完成")));
        EXPECT_TRUE(text.startsWith(QStringLiteral("上传结果未能全部确定，")));
        EXPECT_TRUE(text.contains(QStringLiteral("成功：%1 个，失败：%2 个，不能确定是否已上传：%3 个。")
                                      .arg(c.succeeded)
                                      .arg(c.failed)
                                      .arg(c.unsure)));
        // The time must be readable from the finished text again, and a list of exactly one entry
        // proves it is named once.
        EXPECT_EQ(UploadLandingTimesIn(text), QStringList{QStringLiteral("23:59:07")});
        // The summary mentions unknown uploads too, but must not be mistaken for the answer of a
        // single row.
        EXPECT_FALSE(IsUploadNotKnownAnswer(text));
    }
    // A row's status says it in words that fit its cell, and offers no retry.
    const RowUploadStatus row = UploadStatusForAnswer(UploadNotKnownAnswer(QStringLiteral("10:00:00")));
    EXPECT_FALSE(row.ok);
    // The picture may already have been stored, so sending it again could store it twice.
    EXPECT_FALSE(row.offerRetry);
    EXPECT_EQ(row.text, kStatusNotKnown);
}

}  // namespace
