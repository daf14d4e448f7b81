// The batch upload's row logic over the shapes its window tests do not
// reach: every file kind by watermark, turns and size; counters of the
// strip the window never writes itself; and the two roads that send a row.
#include <gtest/gtest.h>

#include "picspace/BatchUploadRows.h"
#include "picspace/UploadRules.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

TEST(BatchUploadRows, ARowGoesUpPreparedTurnedOrAsItIsWithinTheSize)
{
    // The limit itself is still allowed; one byte more is the smallest size that is too large.
    const qint64 at = kUploadSizeLimit, over = kUploadSizeLimit + 1;
    struct Case {
        const char* path;
        bool watermark;
        int turns;
        qint64 size;
        bool prepared, turned, tooLarge;
    };
    // Size counts against a row only when the file goes up as it is, since a prepared or turned
    // copy replaces the original. Preparation takes precedence: a JPEG with both watermark and
    // turns is marked prepared and not turned, which keeps it from being turned twice.
    const Case cases[] = {
        {"a.jpg", false, 0, at, false, false, false},
        {"a.jpg", false, 0, over, false, false, true},
        {"a.JPG", true, 0, over, true, false, false},   // the preparation makes it smaller
        {"a.bmp", false, 1, over, false, true, false},  // so does the turned copy
        {"a.bmp", false, -4, over, false, false, true}, // four turns are none
        {"a.jpg", true, 3, at, true, false, false},     // the preparation turns it itself
        {"a.gif", true, 2, over, false, false, true},   // never prepared nor turned
        {"a.png", true, 1, at, false, false, false},
        {"a.swf", false, 0, over, false, false, true},
        {"a.jpeg", true, 1, over, false, false, true},  // not a type the rows turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.turns) + " " + std::to_string(c.size));
        const RowUploadPlan plan = PlanRowUpload(QString::fromLatin1(c.path), c.watermark, c.turns, c.size);
        EXPECT_EQ(plan.prepared, c.prepared);
        EXPECT_EQ(plan.turned, c.turned);
        EXPECT_EQ(plan.tooLarge, c.tooLarge);
    }
}

TEST(BatchUploadRows, TheStripCounterTakesAnyTextAndWrapsAtTen)
{
    struct Case {
        const char* counter;
        int tile;
        const char* next;
    };
    // The tile is 9 less the counter, and the next counter is one higher, going back to 0 after 9:
    // "8" gives tile 1 and "9". Text that is no number, or a value outside 0 to 9, starts again at
    // 0. A fraction is dropped, so "3.7" counts as 3, and 65545 is taken as 9, which is what
    // remains after subtracting 65536.
    const Case cases[] = {
        {"0", 9, "1"}, {"", 9, "1"},    {"8", 1, "9"},  {"9", 0, "0"},     {"10", 9, "1"},
        {"-1", 9, "1"}, {"abc", 9, "1"}, {" 3", 6, "4"}, {"65545", 0, "0"}, {"3.7", 6, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        const StripPlace place = NextStripPlace(QString::fromLatin1(c.counter));
        EXPECT_EQ(place.tile, c.tile);
        EXPECT_EQ(place.nextCounter, QString::fromLatin1(c.next));
    }
}

TEST(BatchUploadRows, EachRoadShowsARowAndCountsItByItsAnswer)
{
    // Two lost uploads with different times, so that the tally below has to settle on one of them.
    const QString lost = UploadNotKnownAnswer(QStringLiteral("12:00:00"));
    const QString lostLater = UploadNotKnownAnswer(QStringLiteral("12:05:00"));
    const RowOutcome stored{true, kStatusUploaded, false, QStringLiteral("OK_0001")};
    const RowOutcome refused{false, QStringLiteral("错误 0001，上传失败。"), true, QStringLiteral("Error_0001")};
    const RowOutcome unsure{false, kStatusNotKnown, true, lost};
    // Differs from the one before in its later time and in not offering a retry, which must not
    // change the caption a lost row gets when sent alone.
    const RowOutcome unsureLater{false, kStatusNotKnown, false, lostLater};
    struct Case {
        const char* what;
        RowOutcome outcome;
        RowUploadRoad road;
        bool enabled;
        QString caption;
        bool toStrip;
    };
    // A stored row looks the same on both roads: its command is off and it goes to the strip. The
    // roads part on failure, where the run offers a retry for refused and lost rows alike.
    const Case cases[] = {
        {"stored by the run", stored, RowUploadRoad::Run, false, {}, true},
        {"stored alone", stored, RowUploadRoad::SingleRow, false, {}, true},
        {"refused in the run", refused, RowUploadRoad::Run, true, kRowRetryCaption, false},
        {"refused alone", refused, RowUploadRoad::SingleRow, true, {}, false},
        {"lost in the run", unsure, RowUploadRoad::Run, true, kRowRetryCaption, false},
        // Alone, a retry could store the picture twice.
        {"lost alone", unsure, RowUploadRoad::SingleRow, true, kRowCancelCaption, false},
        {"lost alone, no retry offered", unsureLater, RowUploadRoad::SingleRow, true, kRowCancelCaption, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowFace face = RowFaceAfter(c.outcome, c.road);
        EXPECT_EQ(face.status, c.outcome.ok ? kStatusUploaded : c.outcome.status);
        EXPECT_EQ(face.commandEnabled, c.enabled);
        EXPECT_EQ(face.caption, c.caption);
        EXPECT_EQ(face.toStrip, c.toStrip);
    }

    UploadTally tally;
    EXPECT_FALSE(tally.albumMayHaveChanged());
    // The stored row stands between the two lost ones, and the tally must still end on 12:05:00,
    // the later of their times.
    for (const RowOutcome& o : {refused, unsure, stored, unsureLater, refused})
        tally.add(o);
    EXPECT_EQ(tally.succeeded, 1);
    EXPECT_EQ(tally.failed, 2);
    EXPECT_EQ(tally.unsure, 2);
    EXPECT_EQ(tally.landsUntil, QStringLiteral("12:05:00"));
    EXPECT_EQ(tally.summary(), UploadSummary(1, 2, 2, QStringLiteral("12:05:00")));
    UploadTally onlyLost;
    onlyLost.add(unsure);
    // A lost upload may have been stored after all, so it alone is enough for the album to count
    // as possibly changed.
    EXPECT_TRUE(onlyLost.albumMayHaveChanged());

    // LoginInfo is shared by the whole program, so it is put back at the end of the test.
    const QStringList saved = LoginInfo;
    // One entry is too few for index 7, so the call has to lengthen the list before it can write
    // the stamp.
    LoginInfo = QStringList{QStringLiteral("member")};
    ForgetAlbumListStamp(RowUploadRoad::SingleRow);
    EXPECT_EQ(LoginInfo.value(7), QStringLiteral("1900-01-01 01:01:01"));
    ForgetAlbumListStamp(RowUploadRoad::Run);
    // QStringList::value also gives an empty string for an index that does not exist; the size
    // shows that entry 7 is there and was emptied, not cut off.
    EXPECT_EQ(LoginInfo.size(), 8);
    EXPECT_EQ(LoginInfo.value(7), QString());
    LoginInfo = saved;
}

}  // namespace
