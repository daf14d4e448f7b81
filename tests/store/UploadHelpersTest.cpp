// The size figure of the upload roads, the reading of the picture space's
// changing answers, and the exchange values' reset.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <chrono>

#include "TestSupport.h"
#include "platform/http/Http.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"

TEST(UploadSizeFigure, LengthInKLessOneRoundedHalfToEven)
{
    const struct {
        qint64 bytes;
        qint64 k;
    } cases[] = {
        {513536, 500},  // 501.5 - 1 = 500.5: the half goes to the even 500
        {513537, 501},
        {512512, 500},  // 500.5 - 1 = 499.5: up to the even 500
        {511488, 498},  // 499.5 - 1 = 498.5: down to 498
        {0, -1},
        {512, 0},       // -0.5 goes to 0
        {1536, 0},      // 0.5 goes to 0
        {2560, 2},      // 1.5 goes to 2
        {3584, 2},      // 2.5 goes to 2
        {1024, 0},
        {1025, 0},
        {600 * 1024, 599},
        {qint64(8) << 30, (qint64(8) << 20) - 1},  // an 8 GiB file: no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(UploadSizeFigure(c.bytes), c.k) << c.bytes;
    EXPECT_FALSE(IsTooLargeToUpload(UploadSizeFigure(513536)));
    EXPECT_TRUE(IsTooLargeToUpload(UploadSizeFigure(513537)));
}

class UploadFileSize : public DataRootTest {};

TEST_F(UploadFileSize, FiguresFromTheFileOnDisk)
{
    const QString path = dataPath("big.png");
    writeFileBytes(path, QByteArray(513537, 'x'));
    EXPECT_EQ(FileSizeFigure(path), 501);
    writeFileBytes(path, QByteArray(513536, 'x'));
    EXPECT_EQ(FileSizeFigure(path), 500);
    EXPECT_EQ(FileSizeFigure(dataPath("missing.png")), -1);
    EXPECT_EQ(FileSizeFigure(root()), -1);  // a folder is no file
}

TEST(UploadAnswerRule, FirstEightCharactersUpperCasedDecide)
{
    const struct {
        const char* answer;
        bool ok;
        const char* stamp;  // as the whole data
    } cases[] = {
        {"OK_0001_20261212153000", true, "20261212153000"},
        {"ok_0001_20261212153000", true, "20261212153000"},  // the status never stays in the stamp
        {"Ok_0001_T", true, "T"},
        {"OK_0001_", true, ""},                              // a success that carries no stamp
        {"OK_0001_xOK_0001_y", true, "xOK_0001_y"},          // a stamp keeps what it holds
        {"OK_0001", false, ""},                              // short of the eighth character
        {"OK_000", false, ""},
        {"", false, ""},
        {" OK_0001_T", false, ""},
        {"OK_0002_T", false, ""},
        {"Error_0001", false, ""},
        {"Error_0000", false, ""},
        {"文件不存在，上传失败！", false, ""},
    };
    for (const auto& c : cases) {
        const QString answer = QString::fromUtf8(c.answer);
        EXPECT_EQ(IsUploadSuccess(answer), c.ok) << c.answer;
        const UploadAnswer read = ReadUploadAnswer(answer, StampAnswer::Whole);
        EXPECT_EQ(read.ok, c.ok) << c.answer;
        EXPECT_EQ(read.stamp, QString::fromUtf8(c.stamp)) << c.answer;
    }
}

TEST(UploadAnswerRule, StoredFileAnswerSplitsIntoStampFolderAndName)
{
    const struct {
        const char* answer;
        const char* stamp;
        const char* folder;
        const char* file;
    } cases[] = {
        {"OK_0001_T1{,}2026w50{,}a1.jpg", "T1", "2026w50", "a1.jpg"},
        {"ok_0001_T1{,}f{,}n.gif", "T1", "f", "n.gif"},
        {"OK_0001_{,}f{,}n.gif", "", "f", "n.gif"},
        {"OK_0001_T1", "T1", "", ""},
        {"OK_0001_", "", "", ""},
    };
    for (const auto& c : cases) {
        const UploadAnswer read = ReadUploadAnswer(QString::fromUtf8(c.answer), StampAnswer::FirstItem);
        EXPECT_TRUE(read.ok) << c.answer;
        EXPECT_EQ(read.stamp, QString::fromUtf8(c.stamp)) << c.answer;
        EXPECT_EQ(read.folder, QString::fromUtf8(c.folder)) << c.answer;
        EXPECT_EQ(read.fileName, QString::fromUtf8(c.file)) << c.answer;
    }
    EXPECT_FALSE(ReadUploadAnswer("Error_0003", StampAnswer::FirstItem).ok);
}

TEST(PictureSpaceAddress, OnlyPlainNamesFromTheAnswerMakeAnAddress)
{
    const QStringList login = LoginInfo;
    const QString domain = ServiceDomain;
    LoginInfo = QStringList(12);
    LoginInfo[6] = "WWW1001.WWWshop";
    LoginInfo[10] = "f77";
    ServiceDomain = ".example.test:9";
    const struct {
        const char* answer;
        const char* address;  // "" for none
    } cases[] = {
        {"OK_0001_st9{,}2026w50{,}a1.jpg", "http://img1001.imgshop.example.test:9/space/f77/2026w50/a1.jpg"},
        {"OK_0001_st9{,}d3{,}x..y.gif", ""},
        {"OK_0001_st9{,}../../../p2002/secret{,}..\\..\\x.jpg", ""},
        {"OK_0001_st1{,}?wwwshop{,}g", ""},
        {"OK_0001_st1{,}wwwshop{,}g#top.jpg", ""},
        {"OK_0001_st1{,}wwwshop{,}a</F>b.jpg", ""},
        {"OK_0001_st1{,}wwwshop{,}a\tb.jpg", ""},
        {"OK_0001_st1{,}..{,}a.jpg", ""},
        {"OK_0001_st1{,}%2e%2e{,}a.jpg", ""},
        {"OK_0001_st1{,}.%2E{,}a.jpg", ""},
        {"OK_0001_st1{,}%2E.{,}a.jpg", ""},
        {"OK_0001_st1{,}wwwshop{,}%2e%2e%2fx.jpg", ""},
        {"OK_0001_st1{,}a%2fb{,}c.jpg", ""},
        {"OK_0001_st1{,}a%5Cb{,}c.jpg", ""},
        {"OK_0001_st1{,}wwwshop{,}", ""},
        {"OK_0001_st1{,}{,}a.jpg", ""},
        {"OK_0001_st1", ""},
    };
    for (const auto& c : cases) {
        const UploadAnswer read = ReadUploadAnswer(QString::fromUtf8(c.answer), StampAnswer::FirstItem);
        ASSERT_TRUE(read.ok) << c.answer;
        const std::optional<QString> address = PictureSpaceAddress(read.folder, read.fileName);
        EXPECT_EQ(address.value_or(QString()), QString::fromUtf8(c.address)) << c.answer;
    }
    LoginInfo = login;
    ServiceDomain = domain;
}

class AlbumStampFromAnswer : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetPictureSpace();
        LoginInfo = QStringList(11, QStringLiteral("x"));
        LoginInfo[7] = QStringLiteral("old");
    }
    void TearDown() override
    {
        ResetPictureSpace();
        DataRootTest::TearDown();
    }
};

TEST_F(AlbumStampFromAnswer, StampIsReadByTheSameRule)
{
    // The album list was not fetched in this run: the stamp goes to login field 7.
    EXPECT_TRUE(ApplyAlbumStampFromAnswer("wwwshop", "ok_0001_S2", StampAnswer::Whole));
    EXPECT_EQ(LoginField(7), "S2");
    EXPECT_TRUE(ApplyAlbumStampFromAnswer("wwwshop", "OK_0001_S3{,}f{,}n.jpg", StampAnswer::FirstItem));
    EXPECT_EQ(LoginField(7), "S3");
    EXPECT_FALSE(ApplyAlbumStampFromAnswer("wwwshop", "OK_0001", StampAnswer::Whole));
    EXPECT_FALSE(ApplyAlbumStampFromAnswer("wwwshop", "Error_0002", StampAnswer::Whole));
    EXPECT_EQ(LoginField(7), "S3");
}

TEST(DialogExchangeReset, SubTemplateResultAndPicEditorIdStartEmpty)
{
    ReDimArgs(SubTemplateResult, 3);
    SubTemplateResult[0] = QStringLiteral("1");
    SubTemplateResult[1] = QStringLiteral("<table><tr><td>子模板</td></tr></table>");
    PicEditorId = 3;
    CutPicArgs = QStringList(7, QStringLiteral("c"));
    ResetDialogExchange();
    EXPECT_TRUE(SubTemplateResult.isEmpty());
    EXPECT_EQ(PicEditorId, 0);
    EXPECT_TRUE(CutPicArgs.isEmpty());
    // The editor's re-creation gives three empty items, whatever was there.
    SubTemplateResult = {"stale", "stale", "stale", "stale"};
    ReDimArgs(SubTemplateResult, 3);
    EXPECT_EQ(SubTemplateResult, QStringList(3, QString()));
    ResetDialogExchange();
}

TEST_F(AlbumStampFromAnswer, AStampTheCachesCannotKeepIsNotStoredAndTheListIsFetchedAgain)
{
    UserDataPath = dataPath("UserData/demo");
    ASSERT_TRUE(QDir().mkpath(UserDataPath + "/data"));
    const QString f01 = UserDataPath + "/data/F01.dat";
    const struct {
        const char* what;
        QString stamp;
        bool stored;
    } cases[] = {
        {"64 characters", QString(kMaxStampLength, 'a'), true},
        {"65 characters", QString(kMaxStampLength + 1, 'b'), false},
        {"a field marker", QStringLiteral("s</F>x"), false},
        {"a table marker", QStringLiteral("DirTime<///T>"), false},
    };
    for (const auto& c : cases) {
        SetDownDirFlag("1");
        AlbumList = {{"wwwshop", "", "", "", "", "", "S1"}};
        ASSERT_TRUE(WriteTable(AlbumList, f01, "DirInfo"));
        LoginInfo[7] = QStringLiteral("old");
        ApplyAlbumStamp("wwwshop", c.stamp);
        const Table cached = ReadTable(f01, "DirInfo");
        EXPECT_EQ(cached.value(0).value(6), c.stored ? c.stamp : QStringLiteral("S1")) << c.what;
        EXPECT_EQ(LoginField(7), "old") << c.what;
        // Not fetched in this run any more: the next opening fetches the list.
        EXPECT_EQ(DownDirFlag(), c.stored ? "1" : "0") << c.what;
    }
}

TEST(ChosenFileRule, EachLimitRefusesFromTheFirstByteOverAndNeverJpegOrBmp)
{
    struct Case {
        const char* path;
        qint64 bytes;
        qint64 limitK;
        ChosenFile rule;
    };
    const Case cases[] = {
        {"/p/a.png", 513536, 500, ChosenFile::Pending},
        {"/p/a.png", 513537, 500, ChosenFile::TooLarge},
        {"/p/a.gif", 103936, 100, ChosenFile::Pending},
        {"/p/a.gif", 103937, 100, ChosenFile::TooLarge},
        {"/p/X.JPG", 5000000, 100, ChosenFile::CompareWithArea},
        {" /p/a.bmp ", 5000000, 500, ChosenFile::CompareWithArea},
        // ".jpeg" is not one of the compared kinds: size-limited, never prompted.
        {"/p/a.jpeg", 103936, 100, ChosenFile::Pending},
        {"/p/a.jpeg", 513537, 500, ChosenFile::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.bytes));
        EXPECT_EQ(ClassifyChosenFile(c.path, c.bytes, c.limitK), c.rule);
    }
    EXPECT_EQ(SizeRefusal(" /p/a.png ", 100), QStringLiteral("错误！文件：/p/a.png 的大小超出100K！"));
    EXPECT_EQ(SizeRefusal("/p/a.png"), QStringLiteral("错误！文件：/p/a.png 的大小超出500K！"));
}

// The end of the window a request given up on may still land in: counted
// on the monotonic clock from the give-up and told as a time of day at
// which the wait has really ended.
TEST(LateLandingEnd, IsTheWindowAfterTheGiveUpRoundedUpToTheSecond)
{
    const QDateTime noon = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), QTimeZone::utc());
    const qint64 window = Http::kLateLandingMs;
    const struct {
        qint64 sinceGaveUp;
        qint64 wallOffset;  // ms after noon
        qint64 endsAfterNoon;
    } cases[] = {
        {0, 0, window},
        {0, 1, window + 1000},          // a part of a second rounds up, never down
        {0, 999, window + 1000},
        {240000, 0, window - 240000},   // four minutes of the window gone
        {240000, 400, window - 240000 + 1000},
        {window, 0, 0},                 // over: the end is now
        {window * 3, 250, 1000},
        {-5000, 0, window},             // no give-up in the future
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceGaveUp) + " " + std::to_string(c.wallOffset));
        const QDateTime end = LateLandingEnd(c.sinceGaveUp, noon.addMSecs(c.wallOffset));
        EXPECT_EQ(noon.msecsTo(end), c.endsAfterNoon);
    }
}

TEST(UploadNotKnownAnswer, IsKnownOnlyWholeAndNamesItsTime)
{
    const QString answer = UploadNotKnownAnswer(QStringLiteral("08:05:09"));
    EXPECT_EQ(UploadNotKnownUntil(answer), QStringLiteral("08:05:09"));
    EXPECT_TRUE(answer.contains(QStringLiteral("请您在 08:05:09 之后先到图片空间查看，再决定是否重新上传")));
    const QString other = UploadNotKnownAnswer(QStringLiteral("08:05:10"));
    QString twoTimes = answer;
    twoTimes.replace(answer.lastIndexOf(QStringLiteral("08:05:09")), 8, QStringLiteral("08:05:10"));
    const QString notAnswers[] = {
        answer.left(answer.size() - 1),
        answer + QLatin1Char(' '),
        QStringLiteral("x") + answer,
        twoTimes,
        UploadNotKnownAnswer(QStringLiteral("8:05:09")),
        UploadNotKnownAnswer(QStringLiteral("08:65:09")),
        QStringLiteral("OK_0001_stamp"),
        QStringLiteral("Error_0000"),
        QString(),
    };
    for (const QString& text : notAnswers) {
        EXPECT_FALSE(IsUploadNotKnownAnswer(text)) << text.toStdString();
    }
    // Found wherever a road puts it, once for each.
    EXPECT_EQ(UploadLandingTimesIn(QStringLiteral("第 1 张图片：") + answer + QStringLiteral("\r第 2 张图片：") + other),
              (QStringList{QStringLiteral("08:05:09"), QStringLiteral("08:05:10")}));
    EXPECT_TRUE(UploadLandingTimesIn(QStringLiteral("上传失败")).isEmpty());
    // Each kind of retry says what sending again before then does, and is
    // known as such an answer all the same.
    const struct {
        UploadRetry retry;
        const char* says;
    } kinds[] = {
        {UploadRetry::AddsCopy, "此前重新上传可能会多出一份；"},
        {UploadRetry::IsOverwritten, "此前重新上传的图片可能被它换掉；"},
        {UploadRetry::Either, "此前重新上传可能会多出一份，或重新上传的图片被它换掉；"},
    };
    for (const auto& k : kinds) {
        const QString text = UploadNotKnownAnswer(QStringLiteral("23:00:01"), k.retry);
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.says))) << text.toStdString();
        EXPECT_EQ(UploadNotKnownUntil(text), QStringLiteral("23:00:01")) << text.toStdString();
        EXPECT_EQ(UploadLandingTimesIn(text), QStringList{QStringLiteral("23:00:01")}) << text.toStdString();
    }
}

// A call given up on some time ago: the answer counts the window from then,
// on the monotonic clock, not from when the answer is made.
TEST(UploadCallAnswer, CountsTheWindowFromWhenTheCallGaveUp)
{
    CallOutcome lost;
    lost.changes = true;
    lost.outcomeUnknown = true;
    const qint64 ago = 240000;
    const QDateTime before = QDateTime::currentDateTime();
    lost.ended = std::chrono::steady_clock::now() - std::chrono::milliseconds(ago);
    const QString answer = UploadCallAnswer(lost, kLocalFailure, UploadRetry::AddsCopy);
    const QDateTime after = QDateTime::currentDateTime();
    const std::optional<QString> until = UploadNotKnownUntil(answer);
    ASSERT_TRUE(until) << answer.toStdString();
    const qint64 rest = Http::kLateLandingMs - ago;
    // Four minutes less than a whole window from now (a second's slack for
    // the two clocks); a midnight between the bounds is passed over.
    const QTime lo = before.addMSecs(rest - 1000).time(), hi = after.addMSecs(rest + 1000).time();
    const QTime told = QTime::fromString(*until, QStringLiteral("HH:mm:ss"));
    if (lo < hi) {
        EXPECT_GE(told, QTime(lo.hour(), lo.minute(), lo.second())) << until->toStdString();
        EXPECT_LE(told, hi) << until->toStdString();
    }
    // Told plainly otherwise: a failure stays the road's failure, an answer stays.
    lost.outcomeUnknown = false;
    EXPECT_EQ(UploadCallAnswer(lost, kLocalFailure, UploadRetry::AddsCopy), kLocalFailure);
    CallOutcome answered;
    answered.ok = true;
    answered.answer = QStringLiteral("OK_0001_x");
    EXPECT_EQ(UploadCallAnswer(answered, kLocalFailure, UploadRetry::AddsCopy), answered.answer);
}
