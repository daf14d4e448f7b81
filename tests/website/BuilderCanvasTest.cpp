// The builder's canvas on its own: where its boxes and buttons lie (the
// places as plain values, then the widgets built from them), which views
// stand for which page, the goods section shown or not, the views' colours
// and the reload of only the views whose page changed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include "TestSupport.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "platform/web/HeadlessWebView.h"
#include "site/AreaUploadRows.h"
#include "site/SitePageFiles.h"
#include "website/BuilderCanvas.h"
#include "website/BuilderLayout.h"

namespace {

// These rectangles are in twips, like the places they come from, so they can be compared only with
// other twips values.
QRect rectOf(const TwipsPlace& p) { return QRect(p.left, p.top, p.width, p.height); }

// The size of what a box lies in.
QSize containerSize(BoxContainer c)
{
    // Area 9's own box is the middle block, so its size bounds the boxes nested in it. Canvas
    // breaks out of the switch to the size below.
    switch (c) {
    case BoxContainer::ShopFrame: return {kShopBackPlace.width, kShopBackPlace.height};
    case BoxContainer::MiddleBlock: return {AreaBoxOf(9).place.width, AreaBoxOf(9).place.height};
    case BoxContainer::Canvas: break;
    }
    // 15015 twips are 1001 pixels at 15 twips a pixel.
    return {15015, 40000};
}

// Within a pixel (15 twips) of lying inside.
bool liesIn(const QRect& inner, const QSize& outer)
{
    // The outer rectangle starts at -15 and gains 30 in each direction. In a container 300 wide, a
    // box may start at -15 and its left plus width may reach 315. QRect::contains answers false
    // for a null rectangle, so a place with neither width nor height fails here too.
    return QRect(QPoint(-15, -15), outer + QSize(30, 30)).contains(inner);
}

}  // namespace

TEST(CanvasPlacesTest, EveryBoxAndButtonLiesWhereItBelongs)
{
    for (int area = 0; area < kCanvasBoxes; ++area) {
        const AreaBoxPlace box = AreaBoxOf(area);
        EXPECT_GT(box.place.width, 0) << area;
        EXPECT_TRUE(liesIn(rectOf(box.place), containerSize(box.container))) << "box " << area;
        const QSize boxSize(box.place.width, box.place.height);
        EXPECT_TRUE(liesIn(rectOf(EditButtonOf(area)), boxSize)) << "edit button " << area;
        // Area 33 is the one area whose edit button stays out of sight.
        EXPECT_EQ(EditButtonShown(area), area != 33) << area;
        // The cross hides an area, so it is checked only where a show button can bring the area
        // back. Its place is the same in each box, which makes the smallest such box the tight
        // one.
        if (AreaHasShowButton(area))
            EXPECT_TRUE(liesIn(rectOf(HideCrossPlace()), boxSize)) << "cross " << area;
    }
    // A nested box is measured against its container and not against the canvas, so these areas
    // must name the right one for the check above to mean anything.
    EXPECT_EQ(AreaBoxOf(8).container, BoxContainer::ShopFrame);
    for (int area = 10; area <= 15; ++area)
        EXPECT_EQ(AreaBoxOf(area).container, BoxContainer::MiddleBlock) << area;
    for (const auto& list : {UploadButtons(), AreaCommandButtons()})
        for (const CanvasButton& b : list) {
            const AreaBoxPlace box = AreaBoxOf(b.area);
            EXPECT_TRUE(liesIn(rectOf(b.place), {box.place.width, box.place.height})) << b.face.toStdString();
            // The caption starts with the number of the area that holds the button, so a button
            // for area 6 must begin with "6.".
            EXPECT_TRUE(b.face.startsWith(QString::number(b.area) + u'.')) << b.face.toStdString();
        }
    // Colour buttons belong to no area box. Their places are measured on the canvas itself.
    for (const CanvasButton& b : ColourButtons())
        EXPECT_TRUE(liesIn(rectOf(b.place), containerSize(BoxContainer::Canvas))) << b.face.toStdString();
}

TEST(CanvasPlacesTest, TheButtonsStandForTheAreasTheCommandsTakeThemFor)
{
    // A show button for each area that can be hidden, where its box is.
    std::vector<int> shown;
    for (const CanvasButton& s : ShowButtons()) {
        shown.push_back(s.area);
        EXPECT_EQ(s.index, s.area);
        const TwipsPlace box = AreaBoxOf(s.area).place;
        // A show button may stand up to 30 twips, two pixels, away from the corner of the box it
        // brings back.
        EXPECT_LE(std::abs(s.place.left - box.left), 30) << s.area;
        EXPECT_LE(std::abs(s.place.top - box.top), 30) << s.area;
    }
    std::vector<int> hideable;
    for (int area = 0; area < kCanvasBoxes; ++area)
        if (AreaHasShowButton(area))
            hideable.push_back(area);
    // Vectors compare in order, so ShowButtons() must list each hideable area once and by rising
    // number.
    EXPECT_EQ(shown, hideable);
    // Upload button n uploads for the area whose box holds it.
    const std::vector<CanvasButton> uploads = UploadButtons();
    ASSERT_EQ(uploads.size(), 5u);
    // An upload button's index is not its area: button 3, for one, sits in area 23's box. The row
    // table behind AreaUploadRows must agree with the layout, or a picture would go to another
    // area.
    for (const CanvasButton& u : uploads)
        EXPECT_EQ(AreaUploadRows(u.index, QStringLiteral("春装")).area, u.area) << u.index;
    // The category bar moves off area 19's box while that area is edited.
    EXPECT_TRUE(rectOf(AreaBoxOf(19).place).intersects(rectOf(kCategoryBarPlace)));
    // Only the top of the bar depends on the edited area. Left, width and height stay as in
    // kCategoryBarPlace, and for area 20 the top is the usual one as well.
    const QRect moved(kCategoryBarPlace.left, CategoryBarTop(19), kCategoryBarPlace.width, kCategoryBarPlace.height);
    EXPECT_FALSE(rectOf(AreaBoxOf(19).place).intersects(moved));
    EXPECT_EQ(CategoryBarTop(20), kCategoryBarPlace.top);
}

// Gives each test a canvas built on a bare window that is never shown, with headless views and a
// demo member's data folder under the test's data root.
class BuilderCanvasTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath + QStringLiteral("/temp"));
        // The backend is chosen before the canvas makes its views, because view() casts them to
        // HeadlessWebView without a check.
        WebView::setBackend(WebView::Backend::Headless);
        window = std::make_unique<QWidget>();
        canvas = std::make_unique<BuilderCanvas>(window.get());
    }
    void TearDown() override
    {
        // The canvas goes before the window it was built on, and both go before the base class
        // clears up.
        canvas.reset();
        window.reset();
        DataRootTest::TearDown();
    }
    HeadlessWebView* view(int area) const { return static_cast<HeadlessWebView*>(canvas->areaView(area)); }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<BuilderCanvas> canvas;
};

TEST_F(BuilderCanvasTest, EachAreaHasItsBoxViewAndButtonsUnderTheirNames)
{
    for (int area = 0; area < kCanvasBoxes; ++area) {
        QFrame* box = canvas->boxes.at(area);
        ASSERT_NE(box, nullptr) << area;
        EXPECT_EQ(box->objectName(), QStringLiteral("picPage(%1)").arg(area));
        EXPECT_EQ(canvas->areaView(area)->parentWidget(), box) << area;
        EXPECT_EQ(canvas->areaView(area)->objectName(), QStringLiteral("webPage(%1)").arg(area));
        EXPECT_EQ(canvas->editButtons.at(area)->parentWidget(), box) << area;
        // hideCrosses has an entry for each area, but it is null where the area cannot be hidden,
        // so code that walks the list must test for null.
        EXPECT_EQ(canvas->hideCrosses.at(area) != nullptr, AreaHasShowButton(area)) << area;
        // Out of sight until the window is up.
        EXPECT_GE(canvas->areaView(area)->x(), box->width()) << area;
    }
    EXPECT_EQ(canvas->boxes.at(12)->parentWidget(), canvas->boxes.at(9));
    EXPECT_EQ(canvas->boxes.at(8)->parentWidget(), canvas->shopBack);
    EXPECT_EQ(canvas->commands[6]->objectName(), QStringLiteral("cmdHot"));
    EXPECT_EQ(canvas->commands[6]->parentWidget(), canvas->boxes.at(6));
    // commands is indexed by area too and holds null for an area without a command button.
    EXPECT_EQ(canvas->commands[7], nullptr);
    EXPECT_EQ(canvas->uploadButtons.at(3)->parentWidget(), canvas->boxes.at(23));
    EXPECT_EQ(canvas->showButtons.at(10)->parentWidget(), canvas->boxes.at(9));
    EXPECT_TRUE(canvas->showButtons.at(1)->isHidden());
    // The button exists for area 33 as well and is merely hidden, so editButtons can be indexed
    // without a null check.
    EXPECT_TRUE(canvas->editButtons.at(33)->isHidden());

    // Moves the views from beyond the right edge of their boxes to -30 twips, two pixels left of
    // the box's inner edge.
    canvas->putViewsInPlace();
    for (int area = 0; area < kCanvasBoxes; ++area)
        EXPECT_EQ(Form::leftTwips(canvas->areaView(area)), -30) << area;
}

TEST_F(BuilderCanvasTest, TheGoodsSectionAndThePageColourReachTheirViews)
{
    // The tests ask isHidden() and not isVisible(): the window is never shown, so isVisible()
    // would be false for each box whatever the canvas did.
    canvas->showGoodsSection(false);
    for (int area = 20; area <= 26; ++area)
        EXPECT_TRUE(canvas->boxes.at(area)->isHidden()) << area;
    EXPECT_TRUE(canvas->goodsBack->isHidden());
    EXPECT_TRUE(canvas->colourButtons.at(2)->isHidden());
    EXPECT_FALSE(canvas->boxes.at(19)->isHidden());
    canvas->showGoodsSection(true);
    for (int area = 20; area <= 26; ++area)
        EXPECT_FALSE(canvas->boxes.at(area)->isHidden()) << area;

    // The page colour is read from the canvas widget's Window palette entry, so setting it there
    // is enough for followPageColour() to pass it on.
    QPalette pal = canvas->canvas->palette();
    pal.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    canvas->canvas->setPalette(pal);
    canvas->followPageColour();
    EXPECT_EQ(canvas->areaView(0)->pageBackgroundColor(), QColor(0x12, 0x34, 0x56));
    // The branch shops stand in a white cell.
    EXPECT_EQ(canvas->areaView(8)->pageBackgroundColor(), QColor(Qt::white));
}

TEST_F(BuilderCanvasTest, OnlyTheViewsWhosePageChangedAreReloaded)
{
    for (int area = 0; area < kCanvasBoxes; ++area)
        WriteSitePage(QString::number(area), QStringLiteral("<p>%1</p>").arg(area));
    for (const char* name : {"b", "b1", "b2", "b3"})
        WriteSitePage(QString::fromLatin1(name), QStringLiteral("<p></p>"));
    for (int area = 0; area < kCanvasBoxes; ++area)
        canvas->areaView(area)->navigate(SitePagePath(QString::number(area)));
    // All the back views are sent to page b, yet below a change to b3 reloads goodsView and not
    // pageView. Which page a view stands for is the canvas's own pairing, not the address it last
    // went to.
    for (WebView* back : canvas->backViews())
        back->navigate(SitePagePath(QStringLiteral("b")));
    // The snapshot holds what the pages contained, so it must be taken before the two writes;
    // taken later it would equal the files and nothing would be reloaded.
    const auto before = canvas->shownPages();
    ASSERT_EQ(before.size(), size_t(kCanvasBoxes + 4));
    WriteSitePage(QStringLiteral("5"), QStringLiteral("<p>new</p>"));
    WriteSitePage(QStringLiteral("b3"), QStringLiteral("<p>new</p>"));
    canvas->refreshChanged(before);
    for (int area = 0; area < kCanvasBoxes; ++area)
        EXPECT_EQ(view(area)->refreshCount(), area == 5 ? 1 : 0) << area;
    EXPECT_EQ(static_cast<HeadlessWebView*>(canvas->goodsView)->refreshCount(), 1);
    EXPECT_EQ(static_cast<HeadlessWebView*>(canvas->pageView)->refreshCount(), 0);

    // refreshAll() compares nothing: view 0, left alone above, now gets its first reload.
    canvas->refreshAll();
    EXPECT_EQ(view(0)->refreshCount(), 1);
    EXPECT_EQ(static_cast<HeadlessWebView*>(canvas->shopView)->refreshCount(), 1);
}
