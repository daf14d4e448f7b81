// What the album's copy commands put on the clipboard and tell the member,
// through the clipboard and message seams, without a window.
#include <gtest/gtest.h>

#include "picspace/AlbumCopy.h"
#include "picspace/PictureCodes.h"

namespace {

// The two lambdas stand in for the clipboard and the message box. They capture this and read
// clipboardTakes at each call, so a test can switch the clipboard to failing halfway through.
class AlbumCopyTest : public ::testing::Test {
protected:
    struct Told {
        QString message, title;
        // Lets whole QList<Told> values be compared, so a missing, extra or reordered message
        // fails the test too.
        bool operator==(const Told&) const = default;
    };
    bool clipboardTakes = true;
    QStringList put;
    QList<Told> told;
    AlbumCopy copy{[this](const QString& text) {
                       // The text is recorded before the answer is given, so put lists attempts,
                       // including those the clipboard turns down.
                       put << text;
                       return clipboardTakes;
                   },
                   [this](const QString& message, const QString& title) { told << Told{message, title}; }};

    static QString copied(const QString& address)
    {
        return "文件网址：" + address + "\r\r成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。";
    }
};

TEST_F(AlbumCopyTest, EachCommandCopiesItsTextAndSaysWhatWasCopied)
{
    const QString jpg = "http://img/x/a.jpg";
    const QString png = "http://img/x/b.png";
    copy.shownAddress(jpg);
    // With true the tile command appends .jpg to the full address, giving b.png.jpg, while the
    // list command below gives b.png.png.
    copy.tileAddress(png, true);
    copy.tileAddress(png, false);
    copy.listAddress(png, true);
    // Line feeds in the code reach the clipboard as carriage returns.
    copy.shownCode("<object>\n<param />\n</object>");
    EXPECT_EQ(put, QStringList({jpg, png + ".jpg", png, png + ".png", "<object>\r<param />\r</object>"}));
    EXPECT_EQ(told, QList<Told>({{copied(jpg), "复制成功"},
                                 {copied(png + ".jpg"), "复制成功"},
                                 {copied(png), "复制成功"},
                                 {copied(png + ".png"), "复制成功"},
                                 {"代码成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。", "复制成功"}}));
}

TEST_F(AlbumCopyTest, RefusalsAndFailuresCopyNothingAndSaySo)
{
    copy.tileAddress("http://img/x/f.swf", true);  // Flash has no thumbnail
    copy.listAddress("", true);                    // an empty row: silence
    EXPECT_TRUE(put.isEmpty());
    EXPECT_EQ(told, QList<Told>({{"提示：Flash文件不能创建缩略图，请您选择“原图”后再复制。", "提示"}}));

    // Only the messages are compared from here on, because put would also hold the two failed
    // attempts.
    told.clear();
    clipboardTakes = false;
    copy.shownAddress("http://img/x/a.jpg");
    copy.shownCode("x");
    // The count form of the constructor expects the same failure message twice, once for each
    // command.
    EXPECT_EQ(told, QList<Told>(2, {"复制失败：无法把内容放到剪贴板中，请您稍后再试。", "提示"}));
}

}  // namespace
