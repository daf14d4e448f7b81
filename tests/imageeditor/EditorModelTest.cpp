// The image editor's rules without a window: the layout, the capture layout,
// the frame's sizes and placement, the free size's checks, move, zoom, the
// slider, dragging and the advert strips.
#include "imageeditor/AdvertStrips.h"
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/FrameSizes.h"
#include "imageeditor/SaveName.h"
#include "imaging/FontFilter.h"
#include "store/MemberContext.h"
#include "store/TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A window of the design client size, outer size with the usual frame.
constexpr double kOuterW = 15360 + 120;
// With 15 twips to the pixel the client area is 1024 by 712 pixels, and the outer size comes to
// 15480 by 11145 twips.
constexpr double kOuterH = 10680 + 465;

// Each call gives a fresh geometry at 15 twips to the pixel, so a test can change its copy without
// touching another's.
EditorGeometry loaded()
{
    EditorGeometry g;
    g.Load(15, kOuterW, kOuterH);
    return g;
}

}  // namespace

TEST(EditorGeometry, LoadCentresTheFrameAndTheCanvas)
{
    const EditorGeometry g = loaded();
    EXPECT_EQ(g.frame().width, 7500);
    EXPECT_EQ(g.frame().height, 7500);
    EXPECT_EQ(g.canvas().height, kOuterH);
    EXPECT_EQ(g.frame().left, (g.canvas().width - 7500) / 2);
    // This is 1822.5, so positions keep half twips. The capture test below depends on that.
    EXPECT_EQ(g.frame().top, (kOuterH - 7500) / 2);
    EXPECT_EQ(g.canvas().top, (g.viewport().height - kOuterH) / 2 - 30);
    // The scroll value is the canvas's top with the sign turned: scrolling down moves the canvas
    // up.
    EXPECT_EQ(g.scrollValue(), -g.canvas().top);
    EXPECT_EQ(g.border(), g.frame());

    EditorGeometry at12;
    at12.Load(12, kOuterW, kOuterH);
    // The starting frame is 500 pixels wide at either scale: 500 × 15 = 7500 and 500 × 12 = 6000.
    EXPECT_EQ(at12.frame().width, 6000);
}

TEST(EditorGeometry, AWindowOf1200By900PixelsLaysOutItsAreas)
{
    EditorGeometry g = loaded();
    // The outer size is 18120 by 13965 twips, with the same 120 and 465 for the window's frame as
    // above.
    const double w = 1200 * 15 + 120, h = 900 * 15 + 465;
    ASSERT_TRUE(g.WindowResized(w, h));
    // The sums follow from one another: the area is 15825 wide, the viewport 13590, the canvas
    // 13350, so the frame stands at 2925. The canvas keeps its height, which is why the frame's
    // top does not move and the scroll range is 11145 - 10695 = 450.
    const struct {
        const char* what;
        double got, want;
    } cases[] = {
        {"area left", g.area().left, 2160},
        {"area top", g.area().top, 1905},
        {"area width", g.area().width, w - 2295},
        {"area height", g.area().height, h - 2805},
        {"viewport width", g.viewport().width, w - 2295 - 2235},
        {"viewport height", g.viewport().height, h - 2805 - 465},
        {"canvas width", g.canvas().width, w - 2295 - 2235 - 240},
        {"canvas height stays", g.canvas().height, kOuterH},
        {"scroll left", g.scrollBar().left, w - 2295 - 2235 - 255 - 30},
        {"scroll height", g.scrollBar().height, h - 2805 - 465},
        {"scroll max", double(g.scrollMax()), kOuterH - (h - 2805 - 465)},
        {"toolbar width", g.toolbarWidth(), w - 2295 - 75},
        {"frame left", g.frame().left, (w - 2295 - 2235 - 240 - 7500) / 2},
        {"frame top stays", g.frame().top, (kOuterH - 7500) / 2},
        {"border left", g.border().left, (w - 2295 - 2235 - 240 - 7500) / 2},
        {"ad column height", g.adColumnHeight(), h - 900},
        {"ad strip width", g.adStripWidth(), w - 2295},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // Taller than the canvas: the scroll range turns negative.
    g.WindowResized(w, 2000 * 15);
    // The viewport is now 30000 - 2805 - 465 = 26730 high, so the range is 11145 - 26730 = -15585.
    // Code that uses scrollMax must expect a value below 0.
    EXPECT_LT(g.scrollMax(), 0);
}

TEST(EditorGeometry, CaptureLayoutComesBackExactlyWithTheScrollPosition)
{
    EditorGeometry g = loaded();
    g.WindowResized(1200 * 15 + 120, 900 * 15 + 465);
    g.Pan(1234);
    // Copies are taken before the layout changes, as both the saved pairs and the restored layout
    // are checked against them.
    const TwipsRect area = g.area(), viewport = g.viewport(), canvas = g.canvas(), frame = g.frame();
    g.EnterCaptureLayout();
    EXPECT_FALSE(g.frameVisible());
    EXPECT_EQ(g.area(), (TwipsRect{0, 0, g.windowWidth() - 300, g.windowHeight() - 855}));
    EXPECT_EQ(g.viewport(), (TwipsRect{0, 0, g.windowWidth() - 300, g.windowHeight() - 855}));
    // The frame's corner at the viewport's, in the saved whole twips.
    const auto& saved = g.savedLayout();
    EXPECT_EQ(g.canvas().left, -saved[4].first);
    EXPECT_EQ(g.canvas().top, -saved[4].second);
    // The canvas grows by as much as it shifts left, so its right edge still meets the area's:
    // left -2925 and width 17820 + 2925 end at 17820.
    EXPECT_EQ(g.canvas().width, g.area().width + saved[4].first);
    EXPECT_EQ(g.canvas().height, g.area().height + saved[4].second);
    // The order of the pairs matters: size before position for the area and the viewport, then the
    // frame's position, then position before size for the canvas. lrint rounds the frame's top of
    // 1822.5 to the even 1822.
    const std::pair<int, int> want[] = {
        {int(area.width), int(area.height)},       {int(area.left), int(area.top)},
        {int(viewport.width), int(viewport.height)}, {int(viewport.left), int(viewport.top)},
        {int(std::lrint(frame.left)), int(std::lrint(frame.top))},         {int(canvas.left), int(canvas.top)},
        {int(canvas.width), int(canvas.height)}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(saved[i], want[i]) << "pair " << i;
    g.RestoreLayout();
    EXPECT_EQ(g.area(), area);
    EXPECT_EQ(g.viewport(), viewport);
    EXPECT_EQ(g.canvas(), canvas);
    EXPECT_EQ(g.canvas().top, -1234);
    // The frame is compared with the copy from before, whose top is 1822.5, not with the rounded
    // 1822 in the saved pair.
    EXPECT_EQ(g.frame(), frame);
    EXPECT_TRUE(g.frameVisible());
}

TEST(EditorGeometry, AWidePresetIsCentredAndTheSameFreeSizeHeldToTheCanvas)
{
    EditorGeometry preset = loaded();
    ASSERT_TRUE(preset.ChoosePreset(1000, 300));
    EXPECT_LT(preset.frame().left, 0);
    // The preset is 15000 twips wide, more than the canvas, and centring lets it stick out equally
    // on both sides.
    EXPECT_EQ(preset.frame().left, (preset.canvas().width - 15000) / 2);
    EditorGeometry free = loaded();
    ASSERT_TRUE(free.ChooseFreeSize(1000, 300));
    // A free size of the same width stops at the canvas's left edge, so what does not fit lies on
    // the right.
    EXPECT_EQ(free.frame().left, 0);
    EXPECT_EQ(free.frame().width, 15000);
    EXPECT_EQ(free.border(), free.frame());
    // Too large for a widget, or no size: refused, nothing changed.
    EXPECT_FALSE(free.ChooseFreeSize(0, 300));
    EXPECT_FALSE(free.ChooseFreeSize(20000000, 300));
    EXPECT_EQ(free.frame().width, 15000);
}

TEST(EditorGeometry, PresetEntriesGiveFrameTwips)
{
    const QStringList entries = FrameSizes::Entries();
    const struct {
        const char* entry;
        int w, h;
    } cases[] = {{"600×600 (像素)", 600, 600}, {"600×450 (像素)", 600, 450}, {"450×600 (像素)", 450, 600},
                 {"500×500 (像素)", 500, 500}, {"500×375 (像素)", 500, 375}, {"375×500 (像素)", 375, 500},
                 {"500×250 (像素)", 500, 250}, {"350×210 (像素)", 350, 210}, {"300×300 (像素)", 300, 300},
                 {"250×185 (像素)", 250, 185}, {"160×160 (像素)", 160, 160}, {"150×115 (像素)", 150, 115},
                 {"139×120 (像素)", 139, 120}, {"115×150 (像素)", 115, 150}, {"100×100 (像素)", 100, 100},
                 {"80×80 (像素)", 80, 80}};
    // Sixteen presets and the entry for a free size. The count is asserted first because the loop
    // reads entries by index.
    ASSERT_EQ(entries.size(), std::size(cases) + 1);
    EXPECT_EQ(entries.last(), QStringLiteral("其它大小"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString entry = QString::fromUtf8(cases[i].entry);
        EXPECT_EQ(entries.at(int(i)), entry);
        EditorGeometry g = loaded();
        const auto px = FrameSizes::PresetPixels(entry);
        // The result may hold no size, so it is asserted before it is read.
        ASSERT_TRUE(px) << cases[i].entry;
        ASSERT_TRUE(g.ChoosePreset(px->width(), px->height()));
        EXPECT_EQ(g.frame().width, cases[i].w * 15) << cases[i].entry;
        EXPECT_EQ(g.frame().height, cases[i].h * 15) << cases[i].entry;
    }
    EXPECT_FALSE(FrameSizes::PresetPixels(QStringLiteral("其它大小")));
    // Only the multiplication sign separates the numbers; a letter x gives no size.
    EXPECT_FALSE(FrameSizes::PresetPixels(QStringLiteral("600x600 (像素)")));
}

TEST(FrameSizes, FreeSizeChecksAndMessages)
{
    // The maxima come in as text too and may hold a fraction. A number equal to its maximum is
    // accepted, and faults in both numbers are joined into one message. The word inf counts as no
    // number, while 1e400, too big for a double, counts as too large, so the check has to keep the
    // two apart.
    const struct {
        const char *w, *h, *maxW, *maxH;
        bool accepted;
        const char* message;
    } cases[] = {
        {"", "", "600", "600", false, "错误：宽度必须是数字；高度必须是数字，请您重新输入。"},
        {"abc", "700", "600", "600", false, "错误：宽度必须是数字，请您重新输入。"},
        {"600", "600", "600", "600", true, ""},
        {"601", "600", "600", "600", false, "错误：宽度不能大于600，请您重新输入。"},
        {"700", "700", "600", "500", false, "错误：宽度不能大于600；高度不能大于500，请您重新输入。"},
        {"683", "300", "683.5", "600", true, ""},
        {" 300 ", "200", "600", "600", true, ""},
        {"0", "200", "600", "600", false, "错误：宽度必须大于0，请您重新输入。"},
        {"100", "-5", "600", "600", false, "错误：高度必须大于0，请您重新输入。"},
        {"inf", "5", "600", "600", false, "错误：宽度必须是数字，请您重新输入。"},
        // Beyond any whole number a frame can have: still too large, not negative.
        {"4e24", "200", "600", "600", false, "错误：宽度不能大于600，请您重新输入。"},
        {"300", "1e300", "600", "600", false, "错误：高度不能大于600，请您重新输入。"},
        {"-4e24", "200", "600", "600", false, "错误：宽度必须大于0，请您重新输入。"},
        // Past the range of a double: as large, or as far below 0, as it reads.
        {"1e400", "200", "600", "600", false, "错误：宽度不能大于600，请您重新输入。"},
        {"300", "-1e400", "600", "600", false, "错误：高度必须大于0，请您重新输入。"},
    };
    for (const auto& c : cases) {
        const auto r = FrameSizes::CheckFreeSize(QString::fromUtf8(c.w), QString::fromUtf8(c.h),
                                                 QString::fromUtf8(c.maxW), QString::fromUtf8(c.maxH));
        EXPECT_EQ(r.accepted, c.accepted) << c.w << "/" << c.h;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.w << "/" << c.h;
    }
    const auto r = FrameSizes::CheckFreeSize(QStringLiteral(" 300 "), QStringLiteral("200"), QStringLiteral("600"),
                                             QStringLiteral("600"));
    // The blanks typed around 300 are gone from the label.
    EXPECT_EQ(r.label(), QStringLiteral("300×200 (像素)"));
    // The label shows the whole pixels taken, not the text typed.
    const auto fraction = FrameSizes::CheckFreeSize(QStringLiteral("300.5"), QStringLiteral("2e2"), QStringLiteral("600"),
                                                    QStringLiteral("600"));
    // 300.5 is accepted and taken as 300, and 2e2 is read as 200.
    ASSERT_TRUE(fraction.accepted);
    EXPECT_EQ(fraction.label(), QStringLiteral("300×200 (像素)"));
    EditorGeometry g = loaded();
    ASSERT_TRUE(g.ChooseFreeSize(r.width, r.height));
    EXPECT_EQ(g.frame().width, 4500);
    EXPECT_EQ(g.frame().height, 3000);
}

TEST(FrameSizes, MaximaTextAndEntryByShape)
{
    EditorGeometry g = loaded();
    g.WindowResized(15360, 11190);
    EXPECT_EQ(FrameSizes::MaxText(g.maxFreeWidth()), QStringLiteral("1002"));
    EXPECT_EQ(FrameSizes::MaxText(g.maxFreeHeight()), QStringLiteral("687"));
    // The sum is the width less 330, at 15 twips to the pixel: 15045 / 15 = 1003. For the 15360
    // used above it gives 1002.
    EXPECT_EQ(FrameSizes::MaxText((15375 - 330) / 15.0), QStringLiteral("1003"));
    // 15037.5 / 15 = 1002.5: the text keeps the fraction, so a maximum need not be a whole number.
    EXPECT_EQ(FrameSizes::MaxText((15367.5 - 330) / 15.0), QStringLiteral("1002.5"));
    // The result is an index into the entries: a wide shape gives 600×450, a tall one 450×600 and
    // a square one 600×600. A change to the order of the entries changes what these numbers mean.
    EXPECT_EQ(FrameSizes::EntryForShape(800, 600), 1);
    EXPECT_EQ(FrameSizes::EntryForShape(600, 800), 2);
    EXPECT_EQ(FrameSizes::EntryForShape(600, 600), 0);
}

TEST(EditorGeometry, MoveStepsInWholeTwips)
{
    // Each distance is the step times 56.7 with the fraction dropped: 1 gives 56, not 57, and 15
    // gives 850 from 850.5.
    const struct {
        const char* step;
        double twips;
    } cases[] = {{"0.5", 28}, {"1", 56}, {"2", 113}, {"5", 283}, {"10", 567}, {"15", 850}, {"30", 1701}, {"50", 2835}};
    for (const auto& c : cases) {
        EditorGeometry g = loaded();
        g.OpenPicture(9000, 6000);
        const TwipsRect before = g.picture();
        ASSERT_TRUE(g.Move(EditorGeometry::Direction::Right, QString::fromUtf8(c.step)));
        EXPECT_EQ(g.picture().left, before.left + c.twips) << c.step;
        g.Move(EditorGeometry::Direction::Down, QString::fromUtf8(c.step));
        EXPECT_EQ(g.picture().top, before.top + c.twips) << c.step;
        g.Move(EditorGeometry::Direction::Left, QString::fromUtf8(c.step));
        g.Move(EditorGeometry::Direction::Up, QString::fromUtf8(c.step));
        // Opposite moves drop the same fraction, so the picture comes back exactly and no drift
        // builds up.
        EXPECT_EQ(g.picture(), before) << c.step;
    }
    EditorGeometry g = loaded();
    g.OpenPicture(9000, 6000);
    g.setFrameVisible(false);
    const TwipsRect before = g.picture();
    // No number, empty text, zero, a negative step and nan are all refused: the picture stays
    // where it was, yet the frame is shown.
    for (const char* bad : {"abc", "", "0", "-2", "nan"}) {
        EXPECT_FALSE(g.Move(EditorGeometry::Direction::Left, QString::fromUtf8(bad))) << bad;
        EXPECT_TRUE(g.frameVisible());
    }
    EXPECT_EQ(g.picture(), before);
}

TEST(EditorGeometry, ZoomAndSlider)
{
    EditorGeometry g = loaded();
    g.OpenPicture(9000, 6000);
    // The picture is moved off centre first, so the checks below show that a zoom centres it
    // again.
    g.Move(EditorGeometry::Direction::Right, QStringLiteral("10"));
    ASSERT_TRUE(g.Zoom(true, QStringLiteral("1.5")));
    EXPECT_EQ(g.picture().width, 13500);
    EXPECT_EQ(g.picture().left, (g.canvas().width - 13500) / 2);
    EXPECT_EQ(g.picture().top, (g.canvas().height - 9000) / 2);
    ASSERT_TRUE(g.Zoom(false, QStringLiteral("1.5")));
    // Multiplying and then dividing by the factor can leave a rounding error, so the size is
    // compared within a tolerance.
    EXPECT_NEAR(g.picture().width, 9000, 1e-6);
    EXPECT_NEAR(g.picture().height, 6000, 1e-6);
    // Bad factors only show the frame.
    const TwipsRect before = g.picture();
    for (const char* bad : {"0", "-2", "x", ""}) {
        g.setFrameVisible(false);
        EXPECT_FALSE(g.Zoom(false, QString::fromUtf8(bad))) << bad;
        EXPECT_TRUE(g.frameVisible());
    }
    EXPECT_EQ(g.picture(), before);
    // Zooming stops at the largest widget size.
    bool grew = true;
    // Each turn multiplies the size by 2.5, so a refusal comes long before 100 turns; the bound
    // only keeps the test from running on without end.
    for (int i = 0; i < 100 && grew; ++i)
        grew = g.Zoom(true, QStringLiteral("2.5"));
    EXPECT_FALSE(grew);
    // The zoom that would pass the limit is refused as a whole, and the picture keeps its last
    // allowed size.
    EXPECT_LE(g.picture().width, CropGeometry::kLargestTwips);

    // The slider works from the natural size whatever the factor zooms did.
    const struct {
        int value;
        double width, height;
    } slides[] = {{-100, 0, 0}, {-99, 90, 60}, {0, 9000, 6000}, {100, 18000, 12000}, {-33, 6030, 4020}};
    // The size is the natural size times (100 + value) / 100: -33 gives 67 percent, so 9000
    // becomes 6030 and 6000 becomes 4020. At -100 the picture has no size, and the slide still
    // succeeds.
    for (const auto& s : slides) {
        ASSERT_TRUE(g.Slide(s.value));
        EXPECT_EQ(g.picture().width, s.width) << s.value;
        EXPECT_EQ(g.picture().height, s.height) << s.value;
        EXPECT_EQ(g.picture().left, (g.canvas().width - s.width) / 2) << s.value;
    }
    // Fractions of a twip stay.
    g.setNatural(1001, 999);
    g.Slide(-99);
    // One percent of 1001 is 10.01; unlike the steps of a move, slider sizes are not cut to whole
    // twips.
    EXPECT_EQ(g.picture().width, 10.01);
}

TEST(EditorGeometry, NoDragRightAfterACropButOneAfterAMove)
{
    EditorGeometry g = loaded();
    g.OpenPicture(9000, 6000);
    g.Cropped();
    // After a crop the picture takes the frame's place and size, and its natural width becomes the
    // frame's, so later slides start from the cropped piece.
    EXPECT_EQ(g.picture(), g.frame());
    EXPECT_EQ(g.naturalWidth(), g.frame().width);
    EXPECT_FALSE(g.MouseDown());
    EXPECT_FALSE(g.MouseMove(100, 100));
    g.MouseUp();
    // A move is what allows dragging again; without it the MouseDown below would be refused like
    // the one above.
    g.Move(EditorGeometry::Direction::Left, QStringLiteral("2"));
    ASSERT_TRUE(g.MouseDown());
    const TwipsRect before = g.picture();
    ASSERT_TRUE(g.MouseMove(150, 300));
    // The point counts from the picture's own corner, and the picture's centre is brought to it.
    // With the cropped width of 7500, a point at 150 shifts the picture by 150 - 3750 = -3600.
    EXPECT_EQ(g.picture().left, before.left + 150 - before.width / 2);
    EXPECT_EQ(g.picture().top, before.top + 300 - before.height / 2);
    g.MouseUp();
    EXPECT_FALSE(g.MouseMove(0, 0));
}

TEST(AdvertStrips, TicksAndArrows)
{
    // The number is the distance in twips from one tile to the next.
    AdvertStrip column(2115), strip(1830);
    EXPECT_EQ(column.page(), 1);
    EXPECT_FALSE(column.previousVisible());
    EXPECT_TRUE(column.nextVisible());
    // Tile 10 wraps to 1.
    for (int i = 0; i < 9; ++i)
        column.Tick();
    EXPECT_EQ(column.page(), 10);
    // The position is -30 less one tile distance for each page after the first: here -30 - 19035 =
    // -19065.
    EXPECT_EQ(column.position(), -30 - 9 * 2115);
    EXPECT_FALSE(column.nextVisible());
    // A tick goes round from 10 to 1, while a click on next stays at 10, as checked below.
    column.Tick();
    EXPECT_EQ(column.page(), 1);
    EXPECT_EQ(column.position(), -30);
    EXPECT_TRUE(column.nextVisible());
    EXPECT_FALSE(column.previousVisible());
    // Next on 9 shows 10; a direct call there stays on 10; previous goes back.
    for (int i = 0; i < 8; ++i)
        column.Click(true);
    EXPECT_EQ(column.page(), 9);
    column.Click(true);
    EXPECT_EQ(column.page(), 10);
    EXPECT_FALSE(column.nextVisible());
    column.Click(true);
    EXPECT_EQ(column.page(), 10);
    column.Click(false);
    EXPECT_EQ(column.page(), 9);
    EXPECT_TRUE(column.nextVisible() && column.previousVisible());
    AdvertStrip first(1830);
    // Going back from the first tile changes nothing, the counterpart of next on the last.
    first.Click(false);
    EXPECT_EQ(first.page(), 1);
    EXPECT_EQ(first.position(), -30);
    // Column on 4 and strip on 2: one tick shows 5 and 3.
    AdvertStrip c4(2115);
    for (int i = 0; i < 3; ++i)
        c4.Click(true);
    strip.Click(true);
    c4.Tick();
    strip.Tick();
    EXPECT_EQ(c4.pageText(), QStringLiteral("5"));
    EXPECT_EQ(strip.pageText(), QStringLiteral("3"));
}

TEST(AdvertStrips, WeekStampsAndAddresses)
{
    // The stamp is the year's last two digits and the week number with no zero in front, so week 2
    // of 2011 is 112. Week 1 holds 1 January and weeks begin on Monday: 1 January 2012 was a
    // Sunday and a week by itself, which makes 31 December week 54.
    const struct {
        QDate date;
        const char* stamp;
    } cases[] = {{QDate(2011, 5, 25), "1122"}, {QDate(2011, 1, 3), "112"}, {QDate(2012, 12, 31), "1254"},
                 {QDate(2011, 1, 1), "111"}};
    for (const auto& c : cases)
        EXPECT_EQ(YearWeek(c.date), QString::fromUtf8(c.stamp)) << c.stamp;
    // The list needs its sixteen slots before two of them are set by index. Slot 11 goes into the
    // address as k1, slot 6 as k2 and the version as k3.
    LoginInfo = QStringList(16);
    LoginInfo[11] = QStringLiteral("key 1&x");
    LoginInfo[6] = QStringLiteral("demo");
    AppVersion = QStringLiteral("2.0");
    const QString address = AdvertPages::Address(QStringLiteral("picedit1.html"), QDate(2011, 5, 25));
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(address.endsWith(QStringLiteral("/qrlx/1122/picedit1.html?k1=key 1&x&k2=demo&k3=2.0"))) << address.toStdString();
}

TEST(FontFilter, PrinterFontsAreNotOffered)
{
    // A name is dropped if it holds cpi or point anywhere, in capitals or not, so pointer goes as
    // well. The fonts that remain keep their order.
    const QStringList screen = {"宋体", "Courier 10cpi", "Arial", "Roman 12 Point", "Mixed CpI", "pointer", "Sans"};
    EXPECT_EQ(OfferedFonts(screen), (QStringList{"宋体", "Arial", "Sans"}));
}

TEST(SaveName, TheProposedName)
{
    // A name saved before wins and is proposed whole, with its ending. Otherwise one .jpg or
    // .jpeg, in capitals or not, is taken off the held name: photo.png.jpg becomes photo.png,
    // while a.b and the dot in a folder's name stay.
    const struct {
        const char *held, *lastSaved, *proposed;
    } cases[] = {
        {"", "", ""},
        {"/p/photo.JPG", "", "/p/photo"},
        {"/p/photo.jpeg", "", "/p/photo"},
        {"/p/photo.png.jpg", "", "/p/photo.png"},
        {"/p/plain", "", "/p/plain"},
        {"/p/dir.v2/plain", "", "/p/dir.v2/plain"},
        {"a.b", "", "a.b"},
        {"/p/photo.jpg", "/q/saved.jpg", "/q/saved.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedSaveName(QString::fromUtf8(c.held), QString::fromUtf8(c.lastSaved)), QString::fromUtf8(c.proposed))
            << c.held;
}
