// The rules of replacing a file without a window: the type, the answer
// messages, reading table NewFile, and storing it in the local lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"
#include "picspace/ReplaceFile.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"

namespace {

// Checks the replace rules as plain functions: the file type and path test, the message for each
// answer, the values read from a success answer, and StoreReplacedFile putting those values into
// the lists and their cache files. The first tests only compare input with output. The storage
// tests share the global AlbumList and AlbumFiles, which their fixture resets before and after
// each test.
TEST(ReplaceFileRules, TheTypeComesFromTheAddressAndTheChosenPathMustHaveIt)
{
    EXPECT_EQ(ReplacedFileType("http://img.h/space/f/d1/A.JPG"), "jpg");
    EXPECT_EQ(ReplaceFileFilter("gif"), "图像文件(*.gif)|*.gif");
    struct Case {
        const char* path;
        const char* type;
        bool same;
    };
    // Letter case and trailing blanks in the path do not matter, but the dot does ("ajpg" fails),
    // "jpeg" is not "jpg", and an empty type matches nothing.
    const Case cases[] = {
        {"/p/a.jpg", "jpg", true},   {"/p/A.JPG  ", "jpg", true}, {"/p/a.jpeg", "jpg", false},
        {"/p/a.png", "jpg", false},  {"/p/ajpg", "jpg", false},   {"/p/a.jpg", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasReplacedType(c.path, c.type), c.same) << c.path;
}

TEST(ReplaceFileRules, EachAnswerGivesItsMessageByExactComparison)
{
    // The comparison is case-sensitive: "error_0001", the unlisted "Error_0005" and an empty
    // answer all fall through to message 0006, while the too-large text passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Error_0000", "错误 0000，上传失败：网络中断，请稍候再试。"},
        {"Error_0001", "错误 0001，上传失败。"},
        {"Error_0002", "错误 0002，上传失败。"},
        {"Error_0003", "错误 0003，上传失败。"},
        {"Error_0004", "错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"},
        {"文件不存在，上传失败！", "文件不存在，上传失败！"},
        {"不支持此文件类型上传。", "不支持此文件类型上传，上传失败！"},
        {"文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。", "文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。"},
        {"error_0001", "错误 0006：上传失败！意外错误，请您重新登录本软件再试。"},
        {"Error_0005", "错误 0006：上传失败！意外错误，请您重新登录本软件再试。"},
        {"", "错误 0006：上传失败！意外错误，请您重新登录本软件再试。"},
    };
    for (const auto& [answer, message] : cases)
        EXPECT_EQ(ReplaceAnswerMessage(QString::fromUtf8(answer)), QString::fromUtf8(message)) << answer;
}

TEST(ReplaceFileRules, ReadsTableNewFileOfASuccessAnswer)
{
    // Each field ends with {/F}, the row with {//R}, and the table name stands before {///T}. The
    // lower-case "ok" shows that the prefix is matched in any case.
    const auto values = ReadNewFile("ok_0001_12{/F}3456{/F}200{/F}100{/F}2026-01-02 03:04:05{/F}{//R}NewFile{///T}");
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->sizeKB, "12");
    EXPECT_EQ(values->thumbLength, "3456");
    EXPECT_EQ(values->width, "200");
    EXPECT_EQ(values->height, "100");
    EXPECT_EQ(values->stamp, "2026-01-02 03:04:05");
    // Refused in turn: a prefix with nothing after it, text that is no table, a failure answer,
    // and a table of another name.
    for (const char* answer : {"OK_0001_", "OK_0001_garbage", "Error_0002", "OK_0001_1{/F}{//R}Other{///T}"})
        EXPECT_FALSE(ReadNewFile(QString::fromUtf8(answer)).has_value()) << answer;
}

class StoreReplacedFileTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetPictureSpace();
        // Cache paths are built on this global, so it is set and its data folder made before
        // anything is stored.
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath + QStringLiteral("/data"));
    }
    void TearDown() override
    {
        ResetPictureSpace();
        DataRootTest::TearDown();
    }
    QString cache(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("data/") + name); }
    // Expected later in columns 2, 4, 7 and 8 of the file row, with the stamp S2 in column 6 of
    // the album row.
    const NewFileValues values{"12", "3456", "200", "100", "S2"};
};

TEST_F(StoreReplacedFileTest, ShortRowsAreWidenedAndTheAlbumIsFoundInAnyCase)
{
    SetDownDirFlag("1");
    // The second album row has a single field and other capitals than "wwwshop", so storing its
    // stamp must both find it and widen it to column 6.
    AlbumList = {{"other", "", "", "", "", "", "S0"}, {"WWWShop"}};
    AlbumFiles = {{"http://h/a.jpg", "memo", "1", "t"}, {"http://h/b.jpg", "m", "2", "t", "9", "0", "", "5", "6", "b.jpg"}};
    StoreReplacedFile("wwwshop", "http://h/a.jpg", values);
    EXPECT_EQ(AlbumList.at(1).value(6), "S2");
    EXPECT_EQ(AlbumList.at(0).value(6), "S0");
    EXPECT_EQ(ReadTable(cache("F01.dat"), "DirInfo").value(1).value(6), "S2");
    const QStringList a = AlbumFiles.at(0);
    // The row had four fields and the last one written is column 8, hence nine. Columns 5 and 6
    // are filler and left out of the comparison.
    EXPECT_EQ(a.size(), 9);
    EXPECT_EQ((QStringList{a.value(0), a.value(1), a.value(2), a.value(3), a.value(4), a.value(7), a.value(8)}),
              (QStringList{"http://h/a.jpg", "memo", "12", "t", "3456", "200", "100"}));
    EXPECT_EQ(AlbumFiles.at(1).value(2), "2");
    const Table cached = ReadTable(cache("wwwshop.dat"), "FileInfo");
    // Only the first nine fields are compared, so a cached row that comes back wider still
    // matches.
    EXPECT_EQ(cached.value(0).mid(0, 9), a);
    EXPECT_EQ(cached.value(1), AlbumFiles.at(1));
}

TEST_F(StoreReplacedFileTest, TheStampWaitsForAFetchedListAndUnknownRowsChangeNothing)
{
    // With "0" instead of the "1" above, S2 is not stored: the row keeps S0 and no F01.dat
    // appears.
    SetDownDirFlag("0");
    AlbumList = {{"wwwshop", "", "", "", "", "", "S0"}};
    AlbumFiles = {{"http://h/a.jpg", "memo", "1"}};
    StoreReplacedFile("wwwshop", "http://h/other.jpg", values);
    EXPECT_EQ(AlbumList.at(0).value(6), "S0");
    EXPECT_FALSE(QFileInfo::exists(cache("F01.dat")));
    EXPECT_EQ(AlbumFiles.at(0).value(2), "1");
    EXPECT_FALSE(QFileInfo::exists(cache("wwwshop.dat")));

    // A name that cannot be a cache file keeps no cache, whatever it says.
    AlbumFiles = {{"http://h/a.jpg"}};
    // The name would lead out of the data folder. The row in memory still takes the new size, but
    // no file is written.
    StoreReplacedFile("../F01", "http://h/a.jpg", values);
    EXPECT_EQ(AlbumFiles.at(0).value(2), "12");
    EXPECT_TRUE(QDir(Paths::resolve(UserDataPath, "data")).entryList(QDir::Files).isEmpty());
}

TEST_F(StoreReplacedFileTest, TheThumbnailPathIsCheckedLikeEveryCacheName)
{
    EXPECT_EQ(ReplacedThumbnailPath("wwwshop", "a", ".jpg"),
              Paths::resolve(UserDataPath, QStringLiteral("UpLoadPicture/wwwshop/a.jpg")));
    // An empty path means refused. These names climb out of the folder, contain a separator, are
    // empty, or, as F01, belong to the album list's own cache file.
    for (const auto& [album, name] : {std::pair{"..", "a"}, {"wwwshop", "../a"}, {"a/b", "a"}, {"", "a"}, {"F01", "a"}})
        EXPECT_TRUE(ReplacedThumbnailPath(album, name, ".jpg").isEmpty()) << album << " " << name;
}

}  // namespace
