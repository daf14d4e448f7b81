// The preview pages and copied code against golden files written by hand, and
// tables of what the size option, the file type and the picker's request give.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "picspace/PictureCodes.h"
#include "platform/text/CodePage.h"
#include "store/MemberContext.h"

namespace {

class PictureCodesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = ".velmora.localhost:8710";
    }
};

const QString kJpg = "http://img1001.velmora.localhost:8710/space/p1001/d5/photo01.jpg";
const QString kSwf = QString::fromUtf8("http://img1001.velmora.localhost:8710/space/p1001/d5/片头.SWF");

TEST_F(PictureCodesTest, PreviewPagesAndFlashCodeMatchTheGoldenFilesByteForByte)
{
    EXPECT_EQ(PicturePreviewPageBytes(kJpg), readFileBytes(TEST_FILE("golden/VievPhoto_jpg.html")));
    EXPECT_EQ(PicturePreviewPageBytes(kSwf), readFileBytes(TEST_FILE("golden/VievPhoto_swf.html")));
    EXPECT_EQ(PicturePreviewPageText(kJpg).count("\r\n"), 11);
    EXPECT_FALSE(PicturePreviewPageText(kJpg).endsWith("\n"));
    EXPECT_EQ(CodePage::encode(FlashCode(kSwf)), readFileBytes(TEST_FILE("golden/flash_code.txt")));
    EXPECT_FALSE(FlashCode(kSwf).contains('\n'));
    EXPECT_EQ(FlashCode(kSwf).count('\r'), 4);
    EXPECT_TRUE(FlashPlayerCabUrl().startsWith("http://static.velmora.localhost:8710/"));
}

TEST_F(PictureCodesTest, AddressesAndCodeByOptionAndFileType)
{
    const QString png = "http://img/x/a.png";
    const QString gif = "http://img/x/b.gif";
    struct Case {
        QString address;
        bool thumb;
        QString panelUrl, panelCode;
        std::optional<QString> tileCopy;
        QString listCopy;
    };
    const Case cases[] = {
        {png, true, png + ".jpg", "<img src=\"" + png + ".jpg\" />", png + ".jpg", png + ".png"},
        {png, false, png, "<img src=\"" + png + "\" />", png, png},
        {kJpg, true, kJpg + ".jpg", "<img src=\"" + kJpg + ".jpg\" />", kJpg + ".jpg", kJpg + ".jpg"},
        {gif, true, gif + ".jpg", "<img src=\"" + gif + ".jpg\" />", gif + ".jpg", gif + ".gif"},
        // Flash: the panel shows the file's own address and the Flash code in
        // both options; the tile's copy refuses the thumbnail, the list's has no test.
        {kSwf, true, kSwf, FlashCode(kSwf), std::nullopt, kSwf + ".SWF"},
        {kSwf, false, kSwf, FlashCode(kSwf), kSwf, kSwf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.address + (c.thumb ? " thumb" : " full")).toStdString());
        const InfoPanelTexts panel = InfoPanelFor(c.address, c.thumb);
        EXPECT_EQ(panel.url, c.panelUrl);
        EXPECT_EQ(panel.code, c.panelCode);
        EXPECT_EQ(TileCopyAddress(c.address, c.thumb), c.tileCopy);
        EXPECT_EQ(ListCopyAddress(c.address, c.thumb), c.listCopy);
    }
    EXPECT_EQ(CopiedAddressMessage("http://a/b.jpg"),
              "文件网址：http://a/b.jpg\r\r成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。");
}

TEST_F(PictureCodesTest, PickerAnswersAndRefusals)
{
    const QString noFlash = "抱歉！当前调用的功能无法插入Flash格式的图像。";
    const QString noThumb = "提示：Flash文件不能插入缩略图，请您选择“原图”后再插入。";
    struct Case {
        QString address;
        bool thumb, noFlashWanted;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {kJpg, false, false, std::nullopt},
        {kJpg, true, true, std::nullopt},  // pictures pass whatever the request says
        {"http://x/a.swf", false, true, noFlash},
        {"http://x/a.SWF", true, true, noFlash},  // the Flash refusal comes first
        {"http://x/a.Swf", false, false, std::nullopt},
        {"http://x/a.swf", true, false, noThumb},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TilePickRefusal(c.address, c.thumb, c.noFlashWanted), c.refusal) << c.address.toStdString();

    struct Insert {
        QString address;
        bool thumb;
        QString sent;
    };
    for (const Insert& i : {Insert{"http://x/x.png", true, "http://x/x.png.png"}, Insert{"http://x/x.png", false, "http://x/x.png"},
                            Insert{"http://x/x.gif", true, "http://x/x.gif.gif"}, Insert{"http://x/x.jpg", true, "http://x/x.jpg.jpg"}})
        EXPECT_EQ(ListInsertAddress(i.address, i.thumb), i.sent);
}

TEST_F(PictureCodesTest, InformationPanelOpensBesideItsTile)
{
    // Tiles 2040 twips wide; the panel 4200.
    struct Case {
        int tile, left, top, expectLeft, expectTop;
    };
    const Case cases[] = {
        {2, 4260, 60, 4260 + 2040 - 278, 75},      // to the right
        {4, 8460, 60, 8460 - 4200 + 278, 75},      // to the left
        {3, 6360, 60, 6360 - 4200 + 278, 75},
        {13, 6360, 5100, 6360 - 4200 + 278, 5115},
        {10, 60, 5100, 60 + 2040 - 278, 5115},
    };
    for (const Case& c : cases) {
        const PanelPlace p = InfoPanelPlace(c.tile, c.left, c.top, 2040, 4200);
        EXPECT_EQ(p.left, c.expectLeft) << c.tile;
        EXPECT_EQ(p.top, c.expectTop) << c.tile;
    }
    EXPECT_EQ(DeleteNamesList({"a.jpg", "b.gif"}), "a.jpg:b.gif:");
    EXPECT_EQ(DeleteConfirmation(2), "您真的确定要删除选定的这2个文件吗？\r\r注意：一旦删除将是无法恢复的哦！");
}

}  // namespace
