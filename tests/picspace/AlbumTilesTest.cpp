// The album's thumbnail tiles: their places as rules, then the tiles made in
// a bare area and driven as the window drives them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "picspace/AlbumTiles.h"
#include "picspace/ThumbnailPages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"

namespace {

// Tiles run row by row, five to a row. With a 60 gap, the step is 2040 + 60 = 2100 across and 2460
// + 60 = 2520 down. Tile 14 is column 4 of row 2, so it lies at 60 + 4 * 2100 = 8460 and 60 + 2 *
// 2520 = 5100.
TEST(AlbumTilesTest, FiveTilesARowInsideTheAreaWithoutOverlap)
{
    EXPECT_EQ(TilePlace(0), (TileRect{60, 60, 2040, 2460}));
    EXPECT_EQ(TilePlace(4), (TileRect{8460, 60, 2040, 2460}));
    EXPECT_EQ(TilePlace(5), (TileRect{60, 2580, 2040, 2460}));
    EXPECT_EQ(TilePlace(14), (TileRect{8460, 5100, 2040, 2460}));
    const TileRect area = TileAreaPlace();
    // The area ends one gap past the last tile: 8460 + 2040 + 60 = 10560 and 5100 + 2460 + 60 =
    // 7620.
    EXPECT_EQ(area, (TileRect{0, 0, 10560, 7620}));
    for (int a = 0; a < kTilesPerPage; ++a) {
        const TileRect p = TilePlace(a);
        EXPECT_GE(p.left, area.left);
        EXPECT_GE(p.top, area.top);
        EXPECT_LE(p.left + p.width, area.left + area.width) << a;
        EXPECT_LE(p.top + p.height, area.top + area.height) << a;
        // Starting at a + 1 takes each pair once and never compares a tile with itself.
        for (int b = a + 1; b < kTilesPerPage; ++b) {
            const TileRect q = TilePlace(b);
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so touching edges would pass.
            const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                               p.top + p.height <= q.top || q.top + q.height <= p.top;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
}

TEST(AlbumTilesTest, PicturesAreCentredInTheirFrame)
{
    EXPECT_EQ(CentredIn(1500, 1500, 900, 600), (TilePoint{300, 450}));
    EXPECT_EQ(CentredIn(1500, 1500, 1500, 1500), (TilePoint{0, 0}));
    // The offset is half the difference and may be negative or fractional: (1500 - 3000) / 2 =
    // -750 and (1500 - 1495) / 2 = 2.5, neither clamped nor rounded.
    EXPECT_EQ(CentredIn(1500, 1500, 3000, 1495), (TilePoint{-750, 2.5}));  // larger: it spills evenly
}

class AlbumTilesWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AlbumTiles::Commands c;
        // Each command becomes a recorder that appends its word and the tile number, so a click on
        // tile 9 reads "url 9".
        auto record = [this](const char* what) { return [this, what](int t) { ran << QString("%1 %2").arg(what).arg(t); }; };
        c.view = record("view");
        c.hover = record("hover");
        c.select = record("select");
        c.editMemo = record("edit");
        c.putIn = record("put");
        c.copyAddress = record("url");
        c.renew = record("renew");
        Form::placeTwips(&area, 0, 0, TileAreaPlace().width, TileAreaPlace().height);
        tiles.build(&area, QPixmap(16, 16), c, &owner);
        // A child counts as visible only while its parents are shown, so the isVisible checks need
        // the area on screen.
        area.show();
    }

    // The order of these members matters: tiles is built with the owner's address, and members die
    // in reverse, so tiles goes before area and owner.
    QWidget owner;
    QWidget area;
    AlbumTiles tiles{&owner};
    QStringList ran;
};

TEST_F(AlbumTilesWidgetTest, AFilledTileShowsItsRowAndAnEmptiedOneForgetsIt)
{
    ASSERT_EQ(tiles.picPicInfo.count(), kTilesPerPage);
    for (int t = 0; t < kTilesPerPage; ++t)
        EXPECT_TRUE(tiles.picPicInfo[t]->isHidden());
    EXPECT_EQ(tiles.picPicInfo[7]->parentWidget(), &area);
    EXPECT_EQ(Form::leftTwips(tiles.picPicInfo[7]), TilePlace(7).left);

    const AlbumTileRow row{"2011-5-25", "春装", "120KB", "http://img/x/a.jpg", "a.jpg", "800", "600"};
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    tiles.fill(3, row, picture);
    tiles.fill(kTilesPerPage, row, picture);  // past the page: nothing
    tiles.fill(-1, row, picture);
    EXPECT_TRUE(tiles.picPicInfo[3]->isVisible());
    EXPECT_EQ(tiles.txtMemo[3]->text(), "春装");
    EXPECT_EQ(tiles.labURL[3]->text(), "http://img/x/a.jpg");
    EXPECT_EQ(tiles.labFileName[3]->text(), "a.jpg");
    EXPECT_EQ(tiles.labW[3]->text(), "800");
    EXPECT_EQ(tiles.labH[3]->text(), "600");
    // The expected place comes from the size the control really took, so the check holds whatever
    // scaling the fill applied.
    const ImageControl* image = tiles.imgView[3];
    EXPECT_EQ(image->Left(), (1500 - image->Width()) / 2);
    EXPECT_EQ(image->Top(), (1500 - image->Height()) / 2);

    tiles.empty(3);
    EXPECT_TRUE(tiles.picPicInfo[3]->isHidden());
    EXPECT_TRUE(tiles.labURL[3]->text().isEmpty());
    EXPECT_TRUE(tiles.txtMemo[3]->text().isEmpty());
}

TEST_F(AlbumTilesWidgetTest, CommandsRunWithTheirTileAndOnlyShownTicksCount)
{
    const AlbumTileRow row{"t", "m", "1KB", "http://img/x/a.jpg", "a.jpg", "1", "1"};
    for (int t : {2, 3, 9})
        tiles.fill(t, row, QImage());
    tiles.cheSelect[3]->setChecked(true);
    tiles.cheSelect[9]->setChecked(true);
    tiles.cheSelect[4]->setChecked(true);  // ticked but not shown
    EXPECT_EQ(tiles.selected(), QList<int>({3, 9}));

    // Dropping what the filling and ticking may have recorded lets the exact comparison below see
    // the four clicks alone.
    ran.clear();
    QTest::mouseClick(tiles.imgURL[9], Qt::LeftButton);
    QTest::mouseClick(tiles.imgPutIn[2], Qt::LeftButton);
    QTest::mouseClick(tiles.imgRenew[3], Qt::LeftButton);
    QTest::mouseClick(tiles.picEdit[2], Qt::LeftButton);
    EXPECT_EQ(ran, QStringList({"url 9", "put 2", "renew 3", "edit 2"}));

    // Without the put-in button, the two that remain move to new places in the tile.
    tiles.dropPutIn();
    EXPECT_TRUE(tiles.imgPutIn[2]->isHidden());
    EXPECT_EQ(Form::leftTwips(tiles.imgURL[2]), 465);
    EXPECT_EQ(Form::leftTwips(tiles.imgRenew[2]), 1230);
}

}  // namespace
