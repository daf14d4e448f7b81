/*
 * Checks the builder's rules without opening its window: where its parts are placed, how the
 * advert strip pages, which web addresses it asks for and how an area stands at load. The layout,
 * strip and area cases pass plain values in and compare what comes back. The address cases also
 * depend on shared login globals, which their fixture fills before each test.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "TestSupport.h"
#include "store/MemberContext.h"
#include "website/BuilderLayout.h"

namespace {

// The widths hang together: the tool bar is the window less 105, and the parts are centred on it
// or set from its right edge. For 15360 that gives 15255, a tool frame at (15255 - 15315) / 2 =
// -30 and a scroll bar at 15255 - 330 = 14925. The frame height is the window height less 2805, or
// less 4950 with the tutorial open, so 11520 gives 8715 or 6570. The scroll bar is 60 shorter than
// the frame.
TEST(BuilderLayoutTest, EveryStatementFollowsTheWindowAndTheTutorial)
{
    struct Row {
        int W, H;
        bool tutorial;
        double teachLeft;
        // An empty optional means that the layout sets no such size and the control keeps the one
        // it has.
        std::optional<int> tools;
        double toolsFrameLeft, waitLeft, waitTop;
        int adPageLeft;
        std::optional<int> frameHeight, scrollHeight;
        int scrollLeft;
        double canvasLeft;
    };
    const Row rows[] = {
        {15360, 11520, false, -75, 15255, -30, 4650, 4810, 14925, 8715, 8655, 14925, -37.5},
        {15360, 11520, true, -75, 15255, -30, 4650, 4810, 14925, 6570, 6510, 14925, -37.5},
        {12000, 9000, false, -1755, 11895, -1710, 2970, 3550, 11565, 6195, 6135, 11565, -1717.5},
        {12000, 9000, true, -1755, 11895, -1710, 2970, 3550, 11565, 4050, 3990, 11565, -1717.5},
        // Too small for the frame: its height is left as it was (8385) and the
        // scroll bar measures that.
        {3000, 2000, false, -6255, 2895, -6210, -1530, 50, 2565, std::nullopt, 8325, 2565, -6217.5},
        {3000, 2000, true, -6255, 2895, -6210, -1530, 50, 2565, std::nullopt, 8325, 2565, -6217.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.W << " x " << r.H << (r.tutorial ? " tutorial open" : ""));
        BuilderLayoutInput in;
        in.windowWidth = r.W;
        in.windowHeight = r.H;
        in.tutorialVisible = r.tutorial;
        const BuilderLayout out = LayOutBuilder(in);
        EXPECT_EQ(out.tutorialLeft, r.teachLeft);
        EXPECT_EQ(out.toolsWidth, r.tools);
        EXPECT_EQ(out.toolsFrameLeft, r.toolsFrameLeft);
        EXPECT_EQ(out.waitLeft, r.waitLeft);
        EXPECT_EQ(out.waitTop, r.waitTop);
        EXPECT_EQ(out.advertWidth, r.tools);
        EXPECT_EQ(out.advertViewWidth, r.tools);
        EXPECT_EQ(out.advertPageLeft, r.adPageLeft);
        EXPECT_EQ(out.frameWidth, r.tools);
        EXPECT_EQ(out.frameHeight, r.frameHeight);
        EXPECT_EQ(out.scrollHeight, r.scrollHeight);
        EXPECT_EQ(out.scrollLeft, r.scrollLeft);
        EXPECT_EQ(out.canvasLeft, r.canvasLeft);
    }
}

// A width of 90 less 105 is negative, so no tool bar width comes out and the 9000 passed in has to
// serve every later sum. The height fails in the same way, which leaves the scroll bar to be
// measured from the old frame: 500 - 60 = 440.
TEST(BuilderLayoutTest, ANarrowWindowKeepsTheWidthsItCannotSet)
{
    BuilderLayoutInput in;
    in.windowWidth = 90;
    in.windowHeight = 100;
    in.toolsWidth = 9000;
    in.frameWidth = 9000;
    in.frameHeight = 500;
    const BuilderLayout out = LayOutBuilder(in);
    EXPECT_FALSE(out.toolsWidth);
    EXPECT_FALSE(out.frameHeight);
    // The tool bar kept its width, and what follows it takes that width.
    EXPECT_EQ(out.advertWidth, 9000);
    EXPECT_EQ(out.frameWidth, 9000);
    EXPECT_EQ(out.toolsFrameLeft, (9000 - 15315) / 2.0);
    EXPECT_EQ(out.advertPageLeft, 9000 - 330);
    EXPECT_EQ(out.scrollHeight, 440);
    EXPECT_EQ(out.scrollLeft, 9000 - 330);
}

TEST(AdvertStripTest, TurnsAPageEveryTwentyTicksAndWrapsAfterTheTenth)
{
    struct Seen {
        int tick;
        const char* page;
        int top;
        bool up, down;
    };
    // Page n has its top at -30 - 1050 * (n - 1), so page 9 stands at -8430. The rows sit on both
    // sides of the turns: tick 19 is still page 1, tick 20 is page 2, and tick 200 is back at page
    // 1. The up arrow is missing on the first page and the down arrow on the last.
    const Seen expected[] = {
        {1, "1", -30, false, true},      {19, "1", -30, false, true},    {20, "2", -1080, true, true},
        {40, "3", -2130, true, true},    {160, "9", -8430, true, true},  {180, "10", -9480, true, false},
        {199, "10", -9480, true, false}, {200, "1", -30, false, true},   {220, "2", -1080, true, true},
    };
    AdvertStrip strip;
    int tick = 0;
    for (const Seen& s : expected) {
        // One strip lives through all rows and is only ticked forward, so the rows must stay in
        // ascending order of tick.
        while (tick < s.tick) {
            strip.tick();
            ++tick;
        }
        SCOPED_TRACE(testing::Message() << "tick " << s.tick);
        EXPECT_EQ(strip.page, QString::fromUtf8(s.page));
        EXPECT_EQ(strip.viewTop, s.top);
        EXPECT_EQ(strip.upShown, s.up);
        EXPECT_EQ(strip.downShown, s.down);
    }
}

// Argument 1 pages down and 0 pages up. Nine clicks each way reach the two ends, where the arrow
// that would lead further is hidden.
TEST(AdvertStripTest, ArrowsPageWithoutWrapping)
{
    AdvertStrip strip;
    for (int p = 2; p <= 10; ++p) {
        strip.arrowClick(1);
        EXPECT_EQ(strip.page, QString::number(p));
        EXPECT_EQ(strip.viewTop, -30 - 1050 * (p - 1));
    }
    EXPECT_TRUE(strip.upShown);
    EXPECT_FALSE(strip.downShown);
    for (int p = 9; p >= 1; --p)
        strip.arrowClick(0);
    EXPECT_EQ(strip.page, "1");
    EXPECT_EQ(strip.viewTop, -30);
    EXPECT_FALSE(strip.upShown);
    EXPECT_TRUE(strip.downShown);
    // The count towards the next turn is the timer's alone.
    EXPECT_EQ(strip.tickCount, 0);
}

class BuilderAddressTest : public DataRootTest {
protected:
    // The base set-up runs first, and the globals the addresses are built from are filled after
    // it. Entry 11 of LoginInfo ends up as k1, entry 6 as k2 and AppVersion as k3.
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        AppVersion = QStringLiteral("2.0");
        LoginInfo = QStringList(16, QString());
        LoginInfo[6] = QStringLiteral("www1001");
        LoginInfo[11] = QStringLiteral("k1001");
    }
};

// The folder is the two-digit year followed by the week without padding. Weeks start on Monday and
// week 1 is the one holding 1 January, however short. ISO numbering would not do: it puts 1
// January 2023 in week 52 of 2022, where "231" is wanted.
TEST_F(BuilderAddressTest, TheWeeklyAdvertFollowsTheYearAndWeek)
{
    const struct {
        QDate day;
        const char* yyww;
    } cases[] = {
        {QDate(2024, 1, 1), "241"},    // a Monday: week 1
        {QDate(2023, 12, 31), "2353"}, // a Sunday: the week of Monday 25 December
        {QDate(2023, 1, 1), "231"},    // a Sunday: week 1 holds 1 January
        {QDate(2023, 1, 2), "232"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(BuilderAdvertUrl(c.day), QStringLiteral("http://home.velmora.localhost:8710/shop2/") +
                                               QString::fromUtf8(c.yyww) +
                                               QStringLiteral("/shsiad.html?k1=k1001&k2=www1001&k3=2.0"));
    }
    EXPECT_EQ(BuilderSideAdvertUrl(1), "http://home.velmora.localhost:8710/softmainad1.aspx?k1=k1001&k2=www1001&k3=2.0");
    EXPECT_EQ(BuilderSideAdvertUrl(2), "http://home.velmora.localhost:8710/softmainad2.aspx?k1=k1001&k2=www1001&k3=2.0");
    EXPECT_EQ(TemplateGalleryUrl(), "http://home.velmora.localhost:8710/shop/mb01/mb001.aspx");
}

// The first character of the code decides: "0" hides the area, while "1" or an empty code leaves
// it shown. A shown area has no button, and of the hidden ones here areas 0, 5 and 16 get none
// either.
TEST(AreaAtLoadTest, HiddenAreasGetAShowButtonOnlyWhereTheyHaveOne)
{
    const struct {
        int area;
        const char* code;
        bool hidden, button;
    } cases[] = {
        {5, "0111", true, false},  {12, "0111", true, true}, {12, "1011", false, false},
        {1, "0", true, true},      {2, "01", true, true},     {10, "0111", true, true},
        {15, "0111", true, true},  {16, "0111", true, false}, {9, "", false, false},
        {0, "0111", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " code " << c.code);
        const AreaOpening a = AreaAtLoad(c.area, QString::fromUtf8(c.code));
        EXPECT_EQ(a.boxHidden, c.hidden);
        EXPECT_EQ(a.showButtonShown, c.button);
    }
}

}  // namespace
