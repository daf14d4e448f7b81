// The designer's picture rules without a window: the crop prompt's size test,
// the GIF fit, the material galleries, the write-text layers and the album
// uploads of the series areas, texts byte for byte.
#include <gtest/gtest.h>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaPictures.h"
#include "store/ServiceCall.h"

namespace {

// Checks the picture rules as plain functions: sizes, area numbers and stored texts go in, and
// numbers, addresses or small structs come out. Most tests run a table of rows, each with its
// input beside the expected result, so a new case is a new row. No state is carried from one test
// to another. This helper decodes the UTF-8 literals, so that the Chinese captions and album names
// compare as text.
QString s8(const char* s) { return QString::fromUtf8(s); }

TEST(AreaPictures, OnlyAPictureWiderOrTallerThanTheAreaPrompts)
{
    const struct {
        int w, h;
        bool prompts;
    } cases[] = {{1200, 100, true}, {400, 100, false}, {950, 150, false}, {950, 151, true}, {10, 800, true}};
    // The limits are inclusive: 950 by 150 fits and 151 high does not. One side is enough to
    // prompt, as 10 by 800 shows.
    for (const auto& c : cases)
        EXPECT_EQ(LargerThanArea(c.w, c.h, 950, 150), c.prompts) << c.w << "x" << c.h;
}

TEST(AreaPictures, AGifIsFittedIntoTheAreaWithItsProportions)
{
    const struct {
        int w, h, areaW, areaH;
        const char* item5;
        const char* item6;
        int boxW, boxH;
    } cases[] = {
        {600, 100, 300, 250, "300", "50", 300, 50},
        {100, 400, 300, 250, "62.5", "250", 62, 250},
        {120, 80, 300, 250, "", "", 120, 80},
        // Too wide, then still too tall after the first step.
        {600, 1200, 300, 250, "125", "250", 125, 250},
        {900, 100, 300, 250, "300", "33.3333333333333", 300, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The width is fitted first, then the height. 600 by 1200 becomes 300 by 600, then 125 by
        // 250. The items keep fractions as text while the boxes take whole pixels: 100 by 400
        // gives "62.5" and 62. A GIF that fits leaves both items empty and gives the boxes its own
        // size.
        const GifFit fit = FitGifToArea(c.w, c.h, c.areaW, c.areaH);
        EXPECT_EQ(fit.item5, s8(c.item5));
        EXPECT_EQ(fit.item6, s8(c.item6));
        EXPECT_EQ(fit.width, c.boxW);
        EXPECT_EQ(fit.height, c.boxH);
    }
}

TEST(AreaPictures, GalleriesAreSharedByTheSmallAreas)
{
    const struct {
        int area, gallery;
    } cases[] = {{16, 7}, {17, 7}, {19, 7}, {27, 7}, {11, 10}, {12, 10}, {13, 10}, {0, 0}, {18, 18}, {14, 14}};
    // Areas 16, 17, 19 and 27 share gallery 7, and 11 to 13 share gallery 10; the other rows get
    // their own number back.
    for (const auto& c : cases)
        EXPECT_EQ(MaterialGalleryNumber(c.area), c.gallery) << c.area;
    const QString host = "http://" + ServiceHost(FixedHost::Pages);
    // The flag picks the page, "bj" for a background and "qj" for a foreground, and the number is
    // the gallery's rather than the area's: 16 leads to bj7, 12 to qj10.
    EXPECT_EQ(MaterialGalleryUrl(16, false), host + "/shop/sc01/bj7.aspx");
    EXPECT_EQ(MaterialGalleryUrl(12, true), host + "/shop/sc01/qj10.aspx");
    EXPECT_EQ(MaterialGalleryUrl(3, true), host + "/shop/sc01/qj3.aspx");
}

TEST(AreaPictures, WritingTextDiffersByLayer)
{
    // Item and row are the layer's places in the dialog exchange: DialogParams[3] with UploadList
    // row 0 for the background, 4 with row 1 for the foreground.
    const WriteTextLayer bj = WriteTextLayerOf(false);
    EXPECT_EQ(bj.flag, "0");
    EXPECT_EQ(bj.item, 3);
    EXPECT_EQ(bj.row, 0);
    EXPECT_EQ(bj.mode, 0);
    const WriteTextLayer qj = WriteTextLayerOf(true);
    EXPECT_EQ(qj.flag, "1");
    EXPECT_EQ(qj.item, 4);
    EXPECT_EQ(qj.row, 1);
    EXPECT_EQ(qj.mode, 1);
    const struct {
        bool foreground;
        const char* w;
        const char* h;
        QSize size;
    } cases[] = {
        {false, "10", "10", {950, 150}}, {true, "300", "80", {300, 80}}, {true, "", "80", {950, 80}},
        {true, "12a", "x", {950, 150}},  {true, "-5", "0", {950, 150}},  {true, "62.5", "40", {62, 40}},
    };
    // A background ignores the box texts and takes the area's size. A foreground checks each side
    // by itself: an empty width gives 950 while the height stays 80, text, zero and negatives give
    // the area's side, and "62.5" gives 62.
    for (const auto& c : cases)
        EXPECT_EQ(WriteTextPageSize(c.foreground, 950, 150, s8(c.w), s8(c.h)), c.size) << c.w << "," << c.h;
}

TEST(AreaPictures, TheSeriesAreasUploadIntoTheirAlbums)
{
    // The heading and the explanation are parted by bare carriage returns; a line feed in their
    // place would fail the comparison.
    const QString cr(QChar(13));
    const struct {
        int index, area;
        const char* width;
        const char* height;
        const char* album;
        const char* caption;
        QString info;
    } cases[] = {
        {0, 2, "1500", "600", "dadivir网店官网六图滚动", "上传到相册 [网店官网六图滚动]",
         s8("网店首页六图滚动") + cr + cr +
             s8("说明：您可以上传 6 张图片,6张图片在此区域连续滚动显示,若上传的图片多于6张则滚动显示最后上传的6张。若上传的"
                "图像大于100×40(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×40(像素)的图像。")},
        {1, 5, "5250", "3150", "dadivir网店官网三图滚动", "上传到相册 [网店官网三图滚动]",
         s8("首页三图滚动设置") + cr + cr +
             s8("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传"
                "的图像大于350×210(像素)，则上传时会弹出操作界面让您选择缩小和剪载成350×210(像素)的图像。")},
        {2, 2, "2250", "5400", "dadivir网店官网日历", "上传到相册 [网店官网日历]",
         s8("日历设置(上传图像到日历里)") + cr + cr +
             s8("说明：您可以向日历里上传31张图片，在不同的日期打开您的网站可看到不同的图片，若上传的的图片多于31张则显示最后上"
                "传的31张，若少于31张则循环显示。若上传的图像大于150×360(像素)，则上传时会弹出操作界面让您选择缩小和剪载成150"
                "×360(像素)的图像。")},
        {3, 15, "1500", "1500", "dadivir网店官网十图滚动", "上传到相册 [网店官网十图滚动]",
         s8("上传文件到相册[网店官网十图滚动](若上传的图片多于10张则显示最后上传的10张)。")},
        {1, 23, "1500", "6600", "dadivir女装三图滚动_上", "上传到相册 [女装三图滚动_上]",
         s8("[女装三图滚动_上]设置") + cr + cr +
             s8("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传"
                "的图像大于100×440(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×440(像素)的图像。")},
        {1, 24, "1500", "6600", "dadivir女装三图滚动_下", "上传到相册 [女装三图滚动_下]",
         s8("[女装三图滚动_下]设置") + cr + cr +
             s8("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传"
                "的图像大于100×440(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×440(像素)的图像。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " on " << c.area);
        // The area decides as well as the index: 1 serves areas 5, 23 and 24, and the goods type
        // shows up only in the names for 23 and 24. Where the text names a frame, width and height
        // are 15 times it: 100×40 gives 1500 and 600, 350×210 gives 5250 and 3150.
        const AreaAlbumUpload up = AreaAlbumUploadFor(c.index, c.area, s8("女装"));
        EXPECT_EQ(up.width, s8(c.width));
        EXPECT_EQ(up.height, s8(c.height));
        EXPECT_EQ(up.album, s8(c.album));
        EXPECT_EQ(up.caption, s8(c.caption));
        EXPECT_EQ(up.info, c.info);
    }
}

}  // namespace

namespace {

TEST(AreaPictures, AStoredForegroundSetsItsRowAndNoneGivesTheAreasSize)
{
    // Without an address the stored 80 by 20 and the code "x" are ignored: the area's size is
    // shown and both positions are 0.
    const AreaForegroundShown none =
        ReadAreaForeground(QString(), s8("80"), s8("20"), s8("x"), s8("950"), s8("150"));
    EXPECT_EQ(none.width, s8("950"));
    EXPECT_EQ(none.height, s8("150"));
    EXPECT_EQ(none.vertical, 0);
    EXPECT_EQ(none.horizontal, 0);
    EXPECT_FALSE(none.flash);
    EXPECT_FALSE(none.transparent);

    const AreaForegroundShown jpg =
        ReadAreaForeground(s8("http://h/p.jpg"), s8("80"), s8("20"), QString(), s8("950"), s8("150"));
    EXPECT_EQ(jpg.width, s8("80"));
    EXPECT_EQ(jpg.height, s8("20"));
    // Compared with what ReadAreaCode gives for an empty code, so the default position is not
    // repeated here as a number.
    EXPECT_EQ(jpg.vertical, ReadAreaCode(QString()).vertical);
    EXPECT_FALSE(jpg.flash);
    EXPECT_FALSE(jpg.transparent) << "only a Flash file has a transparency to tick";

    // A code composed from vertical 1 and horizontal 2 must read back as the same two positions.
    const QString flashCode = ComposeAreaCode(true, 1, 2);
    const AreaForegroundShown swf =
        ReadAreaForeground(s8("http://h/m.swf"), s8("80"), s8("20"), flashCode, s8("950"), s8("150"));
    EXPECT_TRUE(swf.flash);
    EXPECT_EQ(swf.transparent, ReadAreaCode(flashCode).transparent);
    EXPECT_EQ(swf.vertical, 1);
    EXPECT_EQ(swf.horizontal, 2);
}

}  // namespace
