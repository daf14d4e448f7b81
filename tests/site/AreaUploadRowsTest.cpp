/*
 * Pins the row that AreaUploadRows returns for a module number and a category name. Numbers 0 to 4
 * are compared field by field with a table written out here, and the numbers just outside that
 * range must give area -1.
 */
#include <gtest/gtest.h>

#include "site/AreaUploadRows.h"

namespace {

TEST(AreaUploadRowsTest, EachModuleHasItsSizeAlbumAndExplanation)
{
    const QString cr(QChar(13));
    // Shared by the three-picture rows and broken off right before the size, which differs:
    // 350×210 for member 1, 100×440 for members 3 and 4.
    const QString three = QStringLiteral("说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传的图像大于");
    const struct {
        int member;
        int area;
        // Sizes are text and 15 times the pixels that the explanation names: 1500 and 6600 go with
        // 100×440.
        const char* width;
        const char* height;
        QString album, line, info;
    } rows[] = {
        {0, 2, "1500", "600", "dadivir网店官网六图滚动", "上传到相册 [网店官网六图滚动]",
         "网店官网六图滚动" + cr + cr +
             "说明：您可以上传 6 张图片,6张图片在此区域连续滚动显示,若上传的图片多于6张则滚动显示最后上传的6张。若上传的图像大于100×40(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×40(像素)的图像。"},
        {1, 5, "5250", "3150", "dadivir网店官网三图滚动", "上传到相册 [网店官网三图滚动]",
         "网店官网三图滚动设置" + cr + cr + three +
             "350×210(像素)，则上传时会弹出操作界面让您选择缩小和剪载成350×210(像素)的图像。"},
        {2, 15, "1500", "1500", "dadivir网店官网十图滚动", "上传到相册 [网店官网十图滚动]",
         "上传文件到相册[网店官网十图滚动](若上传的图片多于10张则显示最后上传的10张)。"},
        {3, 23, "1500", "6600", "dadivir 女装三图滚动_上", "上传到相册 [ 女装三图滚动_上]",
         "[ 女装三图滚动_上]设置" + cr + cr + three +
             "100×440(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×440(像素)的图像。"},
        {4, 24, "1500", "6600", "dadivir 女装三图滚动_下", "上传到相册 [ 女装三图滚动_下]",
         "[ 女装三图滚动_下]设置" + cr + cr + three +
             "100×440(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×440(像素)的图像。"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.member);
        // The category as the list shows it, leading blank included.
        const AreaUploadRow row = AreaUploadRows(r.member, QStringLiteral(" 女装"));
        EXPECT_EQ(row.area, r.area);
        EXPECT_EQ(row.width, r.width);
        EXPECT_EQ(row.height, r.height);
        EXPECT_EQ(row.album, r.album);
        EXPECT_EQ(row.albumLine, r.line);
        EXPECT_EQ(row.info, r.info);
    }
    // The category is an ordinary one here, so the number alone must lead to -1.
    EXPECT_EQ(AreaUploadRows(5, QStringLiteral("女装")).area, -1);
    EXPECT_EQ(AreaUploadRows(-1, QString()).area, -1);
}

}  // namespace
