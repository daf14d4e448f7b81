// Page arithmetic, navigation, the paging commands, the tips by setting, the
// advert address and the thumbnail cache rules, without a window.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QHash>

#include "LargeHeaders.h"
#include "TestSupport.h"
#include "picspace/ThumbnailPages.h"
#include "store/MemberContext.h"

namespace {

// Pages hold 15 rows and rows count from 1, so the page is (firstRow - 1) / 15 + 1 and the page
// count is the file count divided by 15, rounded up. Row 20 of 40 gives 19 / 15 = 1, hence page 2
// with rows 16 to 30, out of 3 pages.
TEST(ThumbnailPagesTest, PagesRowsAndNavigationByFileCount)
{
    struct Case {
        int firstRow, files;
        int page, pages, first, last;
        PageNavigation nav;
    };
    const PageNavigation none{};
    // The first two flags are off on page 1 and the next two are off on the last page. The fifth
    // is on in the cases with more than one page, so a single full page gets the same answer as no
    // files.
    const PageNavigation onFirst{false, false, true, true, true};
    const PageNavigation onLast{true, true, false, false, true};
    const PageNavigation between{true, true, true, true, true};
    // The last row is the smaller of first + 14 and the file count. With no files that gives rows
    // 1 to 0, an empty range that a loop from first to last passes over without drawing a tile.
    const Case cases[] = {
        {1, 0, 1, 0, 1, 0, none},        // no files: page 1 of 0, no tile
        {1, 15, 1, 1, 1, 15, none},      // one full page
        {1, 16, 1, 2, 1, 15, onFirst},   // two pages
        {16, 16, 2, 2, 16, 16, onLast},
        {16, 31, 2, 3, 16, 30, between},
        {31, 31, 3, 3, 31, 31, onLast},
        {20, 40, 2, 3, 16, 30, between}, // a row inside a page shows that page
        {15, 40, 1, 3, 1, 15, onFirst},
        {31, 40, 3, 3, 31, 40, onLast},  // rows 31 to 40 in tiles 0 to 9
        {61, 40, 5, 3, 61, 40, between}, // beyond the count: no tile, all seven shown
        // Far past what 16-bit pages could count.
        {450001, 500000, 30001, 33334, 450001, 450015, between},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "firstRow " << c.firstRow << ", files " << c.files);
        const PageRows r = RowsOfPage(c.firstRow, c.files);
        EXPECT_EQ(r.page, c.page);
        EXPECT_EQ(r.pages, c.pages);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
        // Navigation is worked out from the two numbers just returned, not from the file count.
        // Page 5 of 3 is neither the first page nor equal to the last, so it is treated like a
        // page in the middle.
        EXPECT_EQ(NavigationOf(r.page, r.pages), c.nav);
    }
}

// The commands return a row and not a page number, because RowsOfPage starts from a row. The first
// row of page p is (p - 1) * 15 + 1, so going back from page 3 gives 16, and going on from page 2
// gives 31.
TEST(ThumbnailPagesTest, PagingCommandsHandOnTheFirstRowOfTheirPage)
{
    EXPECT_EQ(FirstRowOfFirstPage(), 1);
    EXPECT_EQ(FirstRowOfPreviousPage(3), 16);
    EXPECT_EQ(FirstRowOfNextPage(1), 16);
    EXPECT_EQ(FirstRowOfNextPage(2), 31);
    // The last page starts at (files - 1) / 15 * 15 + 1. Subtracting one first keeps a full page
    // from opening an empty one: 30 files give 16, while 31 files give 31.
    for (auto [files, first] : {std::pair{1, 1}, {15, 1}, {16, 16}, {30, 16}, {31, 31}, {40, 31}, {100000, 99991}})
        EXPECT_EQ(FirstRowOfLastPage(files), first) << files;

    struct Entry {
        const char* text;
        int pages;
        std::optional<int> first;
    };
    // Blanks around the number are accepted, but text that is no number gives no row. The two huge
    // numbers must be turned away as well; both lie outside what a 32-bit int can hold, so they
    // cannot simply be converted and then compared with the page count.
    const Entry entries[] = {
        {"2", 3, 16},  {" 3 ", 3, 31}, {"1", 1, 1},
        {"2.5", 3, 31}, {"3.5", 4, 31},  // the page less one rounds half to even: 1.5 -> 2, 2.5 -> 2 {"0", 3, {}},   {"4", 3, {}},       {"-1", 3, {}},
        {"abc", 3, {}}, {"", 3, {}},    {"99999999999", 3, {}}, {"1e300", 3, {}},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(FirstRowOfEnteredPage(QString::fromUtf8(e.text), e.pages), e.first) << e.text;
}

// A tip stays away once its setting reads "1"; a missing setting or "0" still shows it. The order
// of the returned list matters, since a later tip lies over an earlier one, and the lists are
// therefore compared with their order.
TEST(ThumbnailPagesTest, TipsOfAPageFollowTheMemberSettings)
{
    struct Case {
        int pages;
        bool pageDown, pick;
        QHash<int, QString> settings;
        QList<int> tips;
    };
    const Case cases[] = {
        {3, true, false, {}, {45, 44}},                 // the delete tip covers the paging tip
        {3, true, false, {{44, "1"}}, {45}},
        {3, false, false, {{44, "1"}}, {}},             // the last page: no paging tip
        {1, false, false, {}, {44}},
        {0, false, false, {{44, "1"}}, {}},
        {3, true, true, {}, {45, 44, 46}},
        {3, true, true, {{44, "1"}, {45, "1"}, {46, "1"}}, {}},
        {1, false, true, {{46, "0"}}, {44, 46}},
    };
    for (const Case& c : cases) {
        QList<int> shown;
        // TipsOfPage gets the settings through a function, so the test needs no settings store.
        // QHash::value gives an empty string for a number that is not in the table, which stands
        // for a setting never written.
        for (const ManagerTip* t : TipsOfPage(c.pages, c.pageDown, c.pick, [&](int n) { return c.settings.value(n); }))
            shown << t->setting;
        EXPECT_EQ(shown, c.tips) << c.pages << c.pageDown << c.pick;
    }
    EXPECT_EQ(DeleteTip().panel, 2);
    EXPECT_EQ(ManyPagesTip().panel, 2);
    EXPECT_EQ(InsertTip().panel, 0);
    EXPECT_EQ(ChooseAlbumTip().panel, 1);
}

// Adds nothing to its base; the name of its own groups the tests below that need the data root.
class AdvertAndCacheTest : public DataRootTest {};

TEST_F(AdvertAndCacheTest, AdvertAddressCarriesTheWeekFolderAndTheMemberKeys)
{
    // The folder is the two-digit year followed by the week number without padding, so week 1 of
    // 2011 is "111" while 2009 keeps its leading zero. Weeks are counted from 1 January: that
    // Saturday in 2011 is already week 1, and the Monday after it is week 2. ISO week numbers
    // would put 1 January 2011 in the last week of 2010.
    EXPECT_EQ(AdvertWeekFolder(QDate(2011, 5, 25)), "1122");
    EXPECT_EQ(AdvertWeekFolder(QDate(2011, 1, 1)), "111");
    EXPECT_EQ(AdvertWeekFolder(QDate(2011, 1, 3)), "112");
    EXPECT_EQ(AdvertWeekFolder(QDate(2009, 3, 2)), "0910");
    ServiceDomain = ".velmora.localhost:9999";
    // Twelve empty entries are made first, because writing through operator[] needs the index to
    // exist and the highest one used is 11.
    LoginInfo = QStringList(12);
    LoginInfo[6] = "www1001";
    LoginInfo[11] = "k1001";
    AppVersion = "2.0";
    // Entry 11 goes out as k1 and entry 6 as k2, the reverse of their order in the list. The
    // domain brings its own leading dot, so it follows "home" directly.
    EXPECT_EQ(ManagerAdvertUrl(QDate(2011, 5, 25)),
              "http://home.velmora.localhost:9999/shop2/1122/picmanage.html?k1=k1001&k2=www1001&k3=2.0");
}

TEST_F(AdvertAndCacheTest, CachePathsStayInTheAlbumFolderAndKeepTheRootsSpelling)
{
    const QString member = dataPath("UserData/Demo");
    // Only this album folder is created beforehand, in mixed case, so that asking for "wwwshop"
    // can show the existing spelling being taken over. The other album has no folder and keeps its
    // name as given.
    QDir().mkpath(member + "/UpLoadPicture/WWWShop");
    struct Case {
        const char* album;
        const char* file;
        QString path;
    };
    // The file name is put in lower case and its extension replaced by .dat. An empty path is the
    // refusal: it answers names without a base or an extension, and album or file names that would
    // lead out of the album folder.
    const Case cases[] = {
        {"wwwshop", "a.JPG", member + "/UpLoadPicture/WWWShop/a.dat"},  // existing folder found case-blind
        {"我的相册", "Photo01.Gif", member + "/UpLoadPicture/我的相册/photo01.dat"},
        {"wwwshop", ".jpg", {}},        // no name before the extension
        {"wwwshop", "x", {}},
        {"wwwshop", "../../a.jpg", {}},
        {"wwwshop", "F01.jpg", member + "/UpLoadPicture/WWWShop/f01.dat"},  // list caches live elsewhere
        {"a/b", "a.jpg", {}},
        {"..", "a.jpg", {}},
        {"", "a.jpg", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailCachePath(member, QString::fromUtf8(c.album), QString::fromUtf8(c.file)), c.path)
            << c.album << " " << c.file;
    // Without a member folder there is nothing to put the album under, so even good names give no
    // path.
    EXPECT_EQ(ThumbnailCachePath({}, "wwwshop", "a.jpg"), QString());
}

TEST_F(AdvertAndCacheTest, ThumbnailAddressesAndCacheUsability)
{
    // The address keeps its folder, but its last part is replaced by the file name, as the second
    // case shows. The extra .jpg is added after the existing extension, whose case is kept.
    EXPECT_EQ(ThumbnailUrl("http://img.x/space/p1/d1/a.JPG", "a.JPG"), "http://img.x/space/p1/d1/a.JPG.jpg");
    EXPECT_EQ(ThumbnailUrl("http://img.x/space/p1/d1/other", "a.gif"), "http://img.x/space/p1/d1/a.gif.jpg");

    const QString file = dataPath("t.dat");
    // These bytes are no picture, so the checks below depend on the length alone and not on
    // decoding.
    writeFileBytes(file, QByteArray(120, 'x'));
    struct Case {
        const char* length;
        bool usable;
    };
    // Reading the usable file gives exactly its bytes; the rest give nothing.
    for (const Case& c : {Case{"120", true}, Case{" 120 ", true}, Case{"121", false}, Case{"", false},
                          Case{"abc", false}, Case{"0", false}}) {
        // A cached file counts as usable when its size equals the announced length, with blanks
        // around the number ignored. One byte of difference, as in 121 against 120, is enough to
        // reject it.
        EXPECT_EQ(ThumbnailCacheUsable(file, c.length), c.usable) << c.length;
        const auto bytes = ReadUsableThumbnail(file, c.length);
        EXPECT_EQ(bytes.has_value(), c.usable) << c.length;
        if (bytes) {
            EXPECT_EQ(*bytes, QByteArray(120, 'x'));
        }
    }
    // A download is held to the announced length up to a page's worth, or
    // to a thumbnail's usual largest size where the list announces no usable one.
    const struct {
        const char* length;
        // A page's worth is 983040 bytes, which is 15 times 65536. That length is still accepted
        // as announced; one byte more falls back to the usual largest size.
        qint64 bound;
    } bounds[] = {{"120", 120}, {" 120 ", 120}, {"65535", 65535}, {"65536", 65536}, {"83000", 83000},
                  {"983040", kMostThumbnailPageBytes}, {"983041", kMostThumbnailBytes},
                  {"50331648", kMostThumbnailBytes}, {"", kMostThumbnailBytes}, {"abc", kMostThumbnailBytes},
                  {"0", kMostThumbnailBytes}, {"-5", kMostThumbnailBytes}, {"12.5", kMostThumbnailBytes}};
    for (const auto& b : bounds)
        EXPECT_EQ(ThumbnailDownloadBound(b.length), b.bound) << b.length;
    // On a page, a thumbnail longer than the usual largest takes its length
    // only while the page's bounds together stay within a page's worth.
    const struct {
        const char* what;
        QStringList lengths;
        // In the last page two lengths of 400000 make 800000, and a third would make 1200000, more
        // than 983040, so it gets the usual bound. The 100000 after it still fits at 900000, but
        // another would reach 1000000.
        QList<qint64> bounds;
    } pages[] = {
        {"ordinary", {"3000", "", "83000"}, {3000, kMostThumbnailBytes, 83000}},
        {"a page's worth first", {"983040", "83000", "500"}, {983040, kMostThumbnailBytes, 500}},
        {"long ones until the page is spent",
         {"400000", "400000", "400000", "100000", "100000"},
         {400000, 400000, kMostThumbnailBytes, 100000, kMostThumbnailBytes}},
    };
    for (const auto& p : pages) {
        // The object remembers what earlier calls to next have granted, so a page needs a fresh
        // one and its lengths must be passed in list order.
        ThumbnailPageBounds page;
        QList<qint64> got;
        for (const QString& length : p.lengths)
            got.append(page.next(length));
        EXPECT_EQ(got, p.bounds) << p.what;
    }
    QDir().mkpath(dataPath("folder.dat"));
    // The announced length is "0" on purpose: a size query on a missing file can also yield 0, and
    // the two must not count as a match.
    for (const QString& path : {dataPath("missing.dat"), QString(), dataPath("folder.dat")}) {
        EXPECT_FALSE(ThumbnailCacheUsable(path, "0")) << path.toStdString();
        EXPECT_FALSE(ReadUsableThumbnail(path, "0")) << path.toStdString();
    }
}

TEST_F(AdvertAndCacheTest, ThumbnailsAreDecodedWhateverTheirFormat)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    // Encoding into memory leaves the cases with bytes alone, so DecodeThumbnail has no file name
    // to tell it the format.
    auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool decoded;
    };
    // Kept in a variable because the cut-short case takes its first three bytes, which look like
    // the start of a JPEG but hold no image.
    const QByteArray jpeg = encoded("JPG");
    const Case cases[] = {
        {"JPEG", jpeg, true},
        {"PNG", encoded("PNG"), true},
        {"BMP", encoded("BMP"), true},
        {"a page instead of a picture", "<html><body>Not found</body></html>", false},
        {"a JPEG cut short after its marker", jpeg.left(3), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        const QImage image = DecodeThumbnail(c.bytes);
        EXPECT_EQ(!image.isNull(), c.decoded) << c.what;
        if (c.decoded) {
            EXPECT_EQ(image.size(), QSize(40, 30)) << c.what;
            // JPEG is lossy, so the red value at the centre may be off by up to 8; an exact
            // comparison would suit only the lossless formats.
            EXPECT_NEAR(qRed(image.pixel(20, 15)), 200, 8) << c.what;
        }
        const QString file = dataPath("thumb.dat");
        writeFileBytes(file, c.bytes);
        // The .dat extension says nothing about the format, so the loader has to go by content
        // too. For undecodable bytes both images are null and their sizes agree at 0 by 0.
        EXPECT_EQ(LoadThumbnail(file).size(), image.size()) << c.what;
    }
    EXPECT_TRUE(LoadThumbnail(dataPath("missing.dat")).isNull());
    // A file in the cache that announces more than the program opens is not
    // decoded, whatever the service sent.
    const QtReaderLimit limit;
    for (const LargePicture& large : LargePictures()) {
        EXPECT_TRUE(DecodeThumbnail(large.bytes).isNull()) << large.name;
        const QString file = dataPath("large.dat");
        writeFileBytes(file, large.bytes);
        // The file route is checked apart from the bytes in memory, so that loading from the cache
        // cannot pass over the refusal.
        EXPECT_TRUE(LoadThumbnail(file).isNull()) << large.name;
    }
}

}  // namespace
