// The album stamp after a delete: kept in the album's row whatever its letter
// case, or the album's file-list stamp dropped so that the list is fetched again.
#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"
#include "picspace/AlbumCaches.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"

namespace {

// Two albums have a row in AlbumList while F03 names three, so 其他 is the album whose stamp has no
// row to go into.
class AlbumCachesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetPictureSpace();
        UserDataPath = Paths::data("\\UserData\\demo");
        QDir().mkpath(UserDataPath + "/data");
        // Field 6 holds the stamp. The first name is WWWShop here but wwwshop in F03, so a
        // comparison that minds letter case would miss it.
        AlbumList = {{"WWWShop", "d1", "", "", "", "", "old"}, {"我的相册", "d2", "", "", "", "", "old"}};
        WriteTable({{"wwwshop", "old", ""}, {"我的相册", "old", ""}, {"其他", "old", ""}}, f03(), "DirTime");
    }
    void TearDown() override
    {
        ResetPictureSpace();
        DataRootTest::TearDown();
    }
    QString f03() const { return Paths::resolve(UserDataPath, "data/F03.dat"); }
    QStringList f03Albums() const
    {
        QStringList names;
        for (const QStringList& r : ReadTable(f03(), "DirTime"))
            names << r.value(0);
        return names;
    }
};

TEST_F(AlbumCachesTest, StampIsStoredInTheRowWhateverItsLetterCase)
{
    EXPECT_TRUE(StoreAlbumStamp("wwwshop", "new"));
    EXPECT_EQ(AlbumList.at(0).at(6), "new");
    const Table f01 = ReadTable(Paths::resolve(UserDataPath, "data/F01.dat"), "DirInfo");
    EXPECT_EQ(f01.at(0).value(6), "new");
    // A stamp that was stored leaves F03 alone: the three names remain, in their order.
    EXPECT_EQ(f03Albums(), (QStringList{"wwwshop", "我的相册", "其他"}));
}

TEST_F(AlbumCachesTest, WithoutARowTheFileListStampGoes)
{
    // False tells the caller that no row took the stamp; the album's F03 row is dropped in the
    // same call.
    EXPECT_FALSE(StoreAlbumStamp("其他", "new"));
    EXPECT_EQ(f03Albums(), (QStringList{"wwwshop", "我的相册"}));
    ForgetAlbumFileList("WWWSHOP");
    EXPECT_EQ(f03Albums(), QStringList{"我的相册"});
    ForgetAlbumFileList("我的相册");
    // Dropping the last name removes the file itself instead of leaving an empty table behind.
    EXPECT_FALSE(QFile::exists(f03()));
    ForgetAlbumFileList("我的相册");  // nothing left to drop
    EXPECT_TRUE(AlbumListCachePath("a/b").isEmpty());
    EXPECT_TRUE(AlbumListCachePath("我的相册").endsWith("/data/我的相册.dat"));
}

TEST_F(AlbumCachesTest, AStampTooLongToKeepIsNotStoredAndTheFileListIsFetchedAgain)
{
    // One character over the limit is the shortest stamp that must be refused.
    const QString tooLong(kMaxStampLength + 1, 's');
    EXPECT_FALSE(StoreAlbumStamp("wwwshop", tooLong));
    EXPECT_EQ(AlbumList.at(0).at(6), "old");
    EXPECT_FALSE(QFile::exists(Paths::resolve(UserDataPath, "data/F01.dat")));
    // The album has a row, yet the refused stamp still costs it its F03 entry, as if the row were
    // missing.
    EXPECT_EQ(f03Albums(), (QStringList{"我的相册", "其他"}));
}

}  // namespace
