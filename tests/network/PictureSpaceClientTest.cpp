// The album and file lists with their caches, the uploads and the album-stamp
// rule, driven against the stand-in service.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ServiceFixture.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "store/Downloads.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using localservice::Fault;

namespace {

const QString kAlbumListFailed = QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。");
const QString kFileListFailed = QStringLiteral("读取文件信息失败！无法获得最新的文件信息，请您稍后再试。");

QString cache(const QString& name) { return Paths::resolve(UserDataPath, QStringLiteral("data/") + name); }

int albumRow(const QString& name)
{
    for (int i = 0; i < AlbumList.size(); ++i)
        if (AlbumList.at(i).value(0) == name)
            return i;
    return -1;
}

// Any call of this method now fails with an error status: a test that still
// passes has not called it.
Fault failingCalls(const QString& method) { return {Fault::Kind::HttpStatus, method, 500, 0, {}, -1}; }

class PictureSpaceTest : public ServiceTest {};

TEST_F(PictureSpaceTest, TheFirstAlbumListOfARunIsFetchedTheSecondReadFromTheCache)
{
    EXPECT_TRUE(RefreshAlbumInfo());
    EXPECT_EQ(DownDirFlag(), "1");
    ASSERT_GE(albumRow("wwwshop"), 0);
    EXPECT_GE(albumRow(QStringLiteral("我的相册")), 0);
    EXPECT_TRUE(QFile::exists(cache("F01.dat")));
    // F01 keeps the answer's tables as received, F02 the list stamp of the login.
    EXPECT_FALSE(IsNullTable(ReadTable(cache("F01.dat"), "HomeAlbum")));
    EXPECT_EQ(ReadTable(cache("F02.dat"), "DirTime"), Table{{LoginField(7)}});
    const Table fetched = AlbumList;

    addFault(failingCalls("GetDirInfo"));
    AlbumList.clear();
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(AlbumList, fetched);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, ANewRunFetchesTheAlbumListAgain)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    SetDownDirFlag(QStringLiteral("0"));  // the flag of a program that has just started
    EXPECT_TRUE(RefreshAlbumInfo());
    // A list stamp that moved makes the cache stale as well.
    LoginInfo[7] = QStringLiteral("moved");
    EXPECT_TRUE(RefreshAlbumInfo());
    EXPECT_FALSE(RefreshAlbumInfo());
}

TEST_F(PictureSpaceTest, AnUploadIntoAListedAlbumMakesOnlyThatAlbumFetchAgain)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(RefreshAlbumFiles("wwwshop"));
    const qsizetype filesBefore = AlbumFiles.size();
    EXPECT_FALSE(RefreshAlbumFiles("wwwshop"));  // the stamp in F03 still matches

    const QString answer = UploadPicture01(pictureFile("new.jpg"), "wwwshop", "0", "www", QStringLiteral("新图"));
    ASSERT_TRUE(IsDataSuccess(answer)) << answer.toStdString();
    const QString stamp = AnswerData(answer);
    EXPECT_NE(stamp, AlbumList.at(albumRow("wwwshop")).value(6));
    EXPECT_TRUE(ApplyAlbumStampFromAnswer("wwwshop", answer, StampAnswer::Whole));

    // The first branch: the list takes the stamp and its cache is rewritten.
    EXPECT_EQ(AlbumList.at(albumRow("wwwshop")).value(6), stamp);
    EXPECT_EQ(ReadTable(cache("F01.dat"), "DirInfo"), AlbumList);
    EXPECT_TRUE(IsNullTable(ReadTable(cache("F01.dat"), "HomeAlbum")));  // rewritten with DirInfo alone
    addFault(failingCalls("GetDirInfo"));
    EXPECT_FALSE(RefreshAlbumInfo());  // the album list itself is still current

    EXPECT_TRUE(RefreshAlbumFiles("wwwshop"));
    EXPECT_EQ(AlbumFiles.size(), filesBefore + 1);
    EXPECT_EQ(AlbumFiles.at(0).value(1), QStringLiteral("新图"));
    EXPECT_FALSE(RefreshAlbumFiles("wwwshop"));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, AnUploadIntoAnAlbumNotInTheListMakesTheListFetchAgain)
{
    Forms::registerPlaceholder("frmMyUploadFiles", "picture space");
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(Forms::load("frmMyUploadFiles"));

    // A system album the service makes on its first upload.
    const QString answer = UploadPicture03(pictureFile("goods.jpg"), "wwwgoodsnew", "0", "", "memo");
    ASSERT_TRUE(IsDataSuccess(answer)) << answer.toStdString();
    const QStringList parts = AnswerData(answer).split("{,}");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(ApplyAlbumStampFromAnswer("wwwgoodsnew", answer, StampAnswer::FirstItem));

    // The second branch: login field 7 takes the stamp and the window closes.
    EXPECT_EQ(LoginField(7), parts.at(0));
    EXPECT_FALSE(Forms::isLoaded("frmMyUploadFiles"));
    EXPECT_TRUE(RefreshAlbumInfo());
    EXPECT_GE(albumRow("wwwgoodsnew"), 0);

    // The stored picture and its thumbnail are served at the picture address.
    const QString address = "/space/" + LoginField(10) + "/" + parts.at(1) + "/" + parts.at(2);
    const QString local = dataPath("got/picture.jpg");
    QDir().mkpath(dataPath("got"));
    EXPECT_TRUE(DownloadUrlToFile(pictureUrl(address), local));
    EXPECT_EQ(readFileBytes(local), readFileBytes(dataPath("pictures/goods.jpg")));
    EXPECT_TRUE(DownloadUrlToFile(pictureUrl(address + ".jpg"), dataPath("got/thumb.jpg")));
    ASSERT_TRUE(RefreshAlbumFiles("wwwgoodsnew"));
    EXPECT_EQ(AlbumFiles.at(0).value(0), pictureUrl(address));
    EXPECT_EQ(AlbumFiles.at(0).value(4).toLongLong(), QFileInfo(dataPath("got/thumb.jpg")).size());
}

// An upload whose answer was lost may still be stored until the time it
// may land has passed: until then every refresh fetches the list that
// lacked its album, and the album's page, not only the first after it.
TEST_F(PictureSpaceTest, AnUploadWhoseAnswerWasLostIsFetchedForUntilItCanNoLongerLand)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    addFault({Fault::Kind::LoseAnswer, "UploadFile01", 500, 0, {}, -1});
    const QString answer = UploadPicture01(pictureFile("late.jpg"), "wwwlate", "0", "www", "");
    ASSERT_TRUE(IsUploadNotKnownAnswer(answer)) << answer.toStdString();
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        EXPECT_TRUE(RefreshAlbumInfo());
        EXPECT_GE(albumRow("wwwlate"), 0);
        EXPECT_TRUE(RefreshAlbumFiles("wwwlate"));
        EXPECT_EQ(AlbumFiles.size(), 1);
    }
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, BeforeTheListWasFetchedTheStampGoesToTheLoginRecord)
{
    const QString before = LoginField(7);
    const QString answer = UploadPicture01(pictureFile("a.jpg"), "wwwshop", "1", "shoppic1", "");
    ASSERT_TRUE(ApplyAlbumStampFromAnswer("wwwshop", answer, StampAnswer::Whole));
    EXPECT_NE(LoginField(7), before);
    EXPECT_EQ(LoginField(7), AnswerData(answer));
    EXPECT_TRUE(AlbumList.isEmpty());
    EXPECT_FALSE(ApplyAlbumStampFromAnswer("wwwshop", "Error_0001", StampAnswer::Whole));
}

TEST_F(PictureSpaceTest, AlbumsAreFoundIgnoringCaseButCachedUnderTheCallersSpelling)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(RefreshAlbumFiles("wwwshop"));
    EXPECT_TRUE(RefreshAlbumFiles("WWWSHOP"));  // found, but F03 has no row in this spelling
    const Table times = ReadTable(cache("F03.dat"), "DirTime");
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(times.at(0).value(0), "wwwshop");
    EXPECT_EQ(times.at(1).value(0), "WWWSHOP");
    EXPECT_EQ(times.at(1).size(), 3);  // rewritten with a third, empty field
    EXPECT_FALSE(RefreshAlbumFiles("WWWSHOP"));
}

TEST_F(PictureSpaceTest, AnUnknownAlbumGivesFalseWithoutACallOrAMessage)
{
    addFault(failingCalls("GetDirFileInfo"));
    AlbumFiles = Table{{"kept"}};
    EXPECT_FALSE(RefreshAlbumFiles("wwwshop"));  // no album list yet
    ASSERT_TRUE(RefreshAlbumInfo());
    EXPECT_FALSE(RefreshAlbumFiles("nosuchalbum"));
    EXPECT_EQ(AlbumFiles, Table{{"kept"}});
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, AnEmptyAlbumListsAsNull)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    EXPECT_TRUE(RefreshAlbumFiles(QStringLiteral("我的相册")));
    EXPECT_TRUE(IsNullTable(AlbumFiles));
    EXPECT_FALSE(RefreshAlbumFiles(QStringLiteral("我的相册")));
}

TEST_F(PictureSpaceTest, RefusalsShowTheFailureMessageAndTheCachedList)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(RefreshAlbumFiles("wwwshop"));
    const Table albums = AlbumList;
    const Table files = AlbumFiles;

    addFault({Fault::Kind::Refusal, "GetDirInfo", 0, 0, "Error_0001", -1});
    addFault({Fault::Kind::Refusal, "GetDirFileInfo", 0, 0, "xOK_0001_", -1});  // not at the start: no success
    SetDownDirFlag(QStringLiteral("0"));
    AlbumList.clear();
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(MsgBox::last().text, kAlbumListFailed);
    EXPECT_EQ(AlbumList, albums);

    AlbumList[albumRow("wwwshop")][6] = QStringLiteral("changed");
    AlbumFiles.clear();
    EXPECT_FALSE(RefreshAlbumFiles("wwwshop"));
    EXPECT_EQ(MsgBox::last().text, kFileListFailed);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    EXPECT_EQ(AlbumFiles, files);
}

TEST_F(PictureSpaceTest, FailedCallsAreReportedByClassAndLoadNoCache)
{
    int networkWindows = 0;
    SetNetworkErrorHook([&] { ++networkWindows; });
    ASSERT_TRUE(RefreshAlbumInfo());
    SetDownDirFlag(QStringLiteral("0"));

    // The description cannot be loaded: the network-error window, no message.
    addFault({Fault::Kind::DescriptionNotFound, "shopimgser001", 0, 0, {}, 1});
    AlbumList.clear();
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(networkWindows, 1);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_TRUE(AlbumList.isEmpty());

    // A SOAP fault: the general message, and the service's refusal as the cause.
    addFault({Fault::Kind::SoapFault, "GetDirInfo", 0, 0, "database down", 1});
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(MsgBox::last().text, kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务返回了错误。"));
    EXPECT_TRUE(AlbumList.isEmpty());

    // A time-out counts as any other failure here.
    Http::setTimeouts({5000, 1500});  // room for the description, none for the delayed call
    addFault({Fault::Kind::Delay, "GetDirInfo", 0, 10000, {}, 1});
    MsgBox::clear();
    EXPECT_FALSE(RefreshAlbumInfo());
    EXPECT_EQ(MsgBox::last().text, kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务器没有及时回答。"));
    EXPECT_EQ(networkWindows, 1);
    EXPECT_TRUE(AlbumList.isEmpty());
}

TEST_F(PictureSpaceTest, UploadAnswers)
{
    const QString jpg = pictureFile("p.jpg");
    QFile::copy(jpg, dataPath("pictures/capital.JPG"));
    QFile::copy(jpg, dataPath("pictures/long.jpeg"));
    QFile::copy(jpg, dataPath("pictures/odd.jpg|.g"));
    writeFileBytes(dataPath("pictures/empty.gif"), {});
    struct Case {
        QString path;
        QString answer;  // empty: a success
    };
    const Case cases[] = {
        {dataPath("pictures/missing.jpg"), QStringLiteral("文件不存在，上传失败！")},
        {dataPath("pictures/long.jpeg"), QStringLiteral("不支持此文件类型上传。")},
        {dataPath("pictures/odd.jpg|.g"), QStringLiteral("不支持此文件类型上传。")},
        {dataPath("pictures/capital.JPG"), {}},
        {" " + jpg, kLocalFailure},  // passes the test for the trimmed path, cannot be opened
        {dataPath("pictures/empty.gif"), QStringLiteral("Error_0003")},  // sent empty; the service's answer as it comes
    };
    for (const Case& c : cases) {
        const QString answer = UploadPicture03(c.path, "wwwshop", "0", "", "m");
        if (c.answer.isEmpty()) {
            ASSERT_TRUE(IsDataSuccess(answer)) << answer.toStdString();
            EXPECT_TRUE(answer.endsWith(".jpg")) << answer.toStdString();  // the extension went lower-cased
        } else {
            EXPECT_EQ(answer, c.answer) << c.path.toStdString();
        }
    }
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

// A file larger than one upload sends, as a file that grew after it was
// chosen is: refused with its size before it is read, and nothing is sent
// (every upload call would fail, and the answer is not that failure).
TEST_F(PictureSpaceTest, AFileLargerThanOneUploadSendsIsRefusedWithItsSize)
{
    addFault(failingCalls("UploadFile01"));
    addFault(failingCalls("UploadFile03"));
    const QString big = dataPath("grown.jpg");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(Http::kMostUploadFileBytes + 1));  // sparse: no data is written
    }
    const QString refused =
        QStringLiteral("文件太大，上传失败：文件的大小是 48.0 MB，超出了一次能上传的最大大小（47.9 MB）。");
    EXPECT_EQ(UploadPicture01(big, "wwwshop", "0", "www", ""), refused);
    EXPECT_EQ(UploadPicture03(big, "wwwshop", "0", "", "m"), refused);
    EXPECT_TRUE(IsUploadTooLargeAnswer(refused));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, RefusalsOfTheServiceAndLocalFailuresComeBackAsAnswers)
{
    const QString jpg = pictureFile("p.jpg");
    // Login fields that are not the member's.
    LoginInfo[5] = QStringLiteral("not the digest");
    EXPECT_EQ(UploadPicture01(jpg, "wwwshop", "0", "www", ""), "Error_0001");
    LoginInfo = serviceMember();
    // A member album that does not exist.
    EXPECT_EQ(UploadPicture01(jpg, "nosuchalbum", "0", "www", ""), "Error_0002");
    // A refusal the stand-in is told to give.
    addFault({Fault::Kind::Refusal, "UploadFile01", 0, 0, "Error_0004", 1});
    EXPECT_EQ(UploadPicture01(jpg, "wwwshop", "0", "www", ""), "Error_0004");
    // Every failure of the call itself: "Error_0000", and nothing shown.
    int networkWindows = 0;
    SetNetworkErrorHook([&] { ++networkWindows; });
    addFault({Fault::Kind::SoapFault, "UploadFile01", 0, 0, "broken", 1});
    EXPECT_EQ(UploadPicture01(jpg, "wwwshop", "0", "www", ""), kLocalFailure);
    addFault({Fault::Kind::DescriptionNotFound, "shopimgser001", 0, 0, {}, 1});
    EXPECT_EQ(UploadPicture01(jpg, "wwwshop", "0", "www", ""), kLocalFailure);
    // An answer cut short after the service stored the picture: it may be
    // there, which is neither a success nor a failure.
    addFault({Fault::Kind::TruncatedBody, "UploadFile01", 0, 0, {}, 1});
    EXPECT_TRUE(IsUploadNotKnownAnswer(UploadPicture01(jpg, "wwwshop", "0", "www", "")));
    EXPECT_EQ(networkWindows, 0);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, NamesThatCannotBeCacheFilesAreListedButNotCached)
{
    {
        QMutexLocker lock(&service().state().mutex());
        localservice::PictureStore space(service().state(), *localservice::FindMember(service().state(), "demo"));
        Table albums = space.albums();
        space.createAlbum(albums, "F01");
        space.createAlbum(albums, "../escape");
        space.createAlbum(albums, QString(86, QChar(0x76F8)));  // 258 bytes as a file name
    }
    ASSERT_TRUE(RefreshAlbumInfo());
    const QByteArray listCache = readFileBytes(cache("F01.dat"));
    for (const QString& album :
         {QStringLiteral("F01"), QStringLiteral("f01"), QStringLiteral("../escape"), QString(86, QChar(0x76F8))}) {
        EXPECT_TRUE(RefreshAlbumFiles(album)) << album.toStdString();
        EXPECT_TRUE(RefreshAlbumFiles(album)) << album.toStdString();  // never read from a cache
    }
    EXPECT_EQ(readFileBytes(cache("F01.dat")), listCache);
    EXPECT_FALSE(QFile::exists(Paths::resolve(UserDataPath, "escape.dat")));
    EXPECT_FALSE(QFile::exists(cache("F03.dat")));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PictureSpaceTest, RowsShorterThanTheStampFieldTakeTheStamp)
{
    // An album list whose rows stop before the stamp field.
    SetDownDirFlag(QStringLiteral("1"));
    AlbumList = Table{{"wwwshop", "d1"}};
    ApplyAlbumStamp("wwwshop", "s9");
    EXPECT_EQ(AlbumList.at(0).value(6), "s9");

    // A stamp cache whose rows hold the album name alone.
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(WriteTable(Table{{"wwwshop"}}, cache("F03.dat"), "DirTime"));
    EXPECT_TRUE(RefreshAlbumFiles("wwwshop"));
    const Table times = ReadTable(cache("F03.dat"), "DirTime");
    ASSERT_EQ(times.size(), 1);
    EXPECT_EQ(times.at(0).value(1), AlbumList.at(albumRow("wwwshop")).value(6));
    EXPECT_FALSE(RefreshAlbumFiles("wwwshop"));
}

TEST_F(PictureSpaceTest, AListCutShortIsNotCachedAsCurrent)
{
    ASSERT_TRUE(RefreshAlbumInfo());
    ASSERT_TRUE(RefreshAlbumFiles("wwwshop"));
    const QString saveFailed = QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。");

    // The album list changed on the service, and its answer stops inside a table.
    LoginInfo[7] = QStringLiteral("moved");
    addFault({Fault::Kind::Refusal, "GetDirInfo", 0, 0, "OK_0001_a{/F}b{/F}{//R}DirInfo{///T}c{/F}", 1});
    RefreshAlbumInfo();
    EXPECT_EQ(MsgBox::last().text, saveFailed);
    // The former list in F01 must not pass for the moved one.
    EXPECT_TRUE(RefreshAlbumInfo());

    // The same for an album's file list.
    MsgBox::clear();
    AlbumList[albumRow("wwwshop")][6] = QStringLiteral("moved");
    addFault({Fault::Kind::Refusal, "GetDirFileInfo", 0, 0, "OK_0001_a{/F}{//R}FileInfo{///T}c{/F}", 1});
    RefreshAlbumFiles("wwwshop");
    EXPECT_EQ(MsgBox::last().text, saveFailed);
    EXPECT_TRUE(RefreshAlbumFiles("wwwshop"));
}

TEST(CacheNames, OnlyPlainNamesBecomeFiles)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"wwwshop", true}, {"我的相册", true}, {"a.b", true}, {"F04", true}, {"F01x", true},
        {"", false}, {"a/b", false}, {"a\\b", false}, {"..", false}, {"x..y", false},
        {"F01", false}, {"f02", false}, {"F03", false}, {"tab\there", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeCacheName(QString::fromUtf8(c.name)), c.safe) << c.name;
    // Too long for a file name once the cache's suffixes are added.
    const QString han(1, QChar(0x76F8));  // three bytes in UTF-8
    EXPECT_TRUE(IsSafeCacheName(han.repeated(79)));
    EXPECT_FALSE(IsSafeCacheName(han.repeated(80)));
    EXPECT_FALSE(IsSafeCacheName(han.repeated(86)));
    EXPECT_TRUE(IsSafeCacheName(QString(239, 'a')));
    EXPECT_FALSE(IsSafeCacheName(QString(240, 'a')));
}

}  // namespace
