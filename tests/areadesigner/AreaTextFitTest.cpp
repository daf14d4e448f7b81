// Whether an area's text fits its area as a browser lays it out: lines that
// wrap at the area's width, blanks that do not break a line, margins that
// take room, a text that scrolls in its own box, and the lettering's line
// heights.
#include <gtest/gtest.h>

#include "areadesigner/AreaTextFit.h"
#include "AreaTextFitCases.h"

namespace {

// Area 2's size, the smallest text area of the home page.
AreaTextInputs banner(const QString& text, const QString& size = QStringLiteral("12"))
{
    return FitInputs(text, 300, 40, size);
}

}  // namespace

TEST(AreaTextFitTest, EachTextIsJudgedByTheRoomItsAreaLeaves)
{
    struct Case {
        const char* what;
        AreaTextInputs in;
        bool tooWide, tooTall;
    };
    AreaTextInputs scrolling = banner(FitLines(8, QStringLiteral("满减")));
    scrolling.scrollPosition = 3;
    AreaTextInputs topMargin = banner(QStringLiteral("欢迎光临"));
    topMargin.top = QStringLiteral("35");
    AreaTextInputs sideMargins = banner(QString(12, u'W'));
    sideMargins.left = QStringLiteral("140");
    sideMargins.right = QStringLiteral("140");
    AreaTextInputs badMargins = banner(FitLines(2, QStringLiteral("欢迎")));
    badMargins.top = QStringLiteral("abc");
    badMargins.bottom = QStringLiteral("-500");
    AreaTextInputs wideArea = banner(QString(200, QChar(0x6B22)));
    wideArea.width = 950;
    wideArea.height = 150;
    const Case cases[] = {
        {"one short line", banner(QStringLiteral("欢迎光临")), false, false},
        {"eight lines in a 40-pixel area", banner(FitLines(8, QStringLiteral("满减"))), false, true},
        {"a word that cannot break", banner(QString(80, u'W')), true, false},
        {"words whose blanks do not break", banner(FitLines(1, QStringLiteral("Welcome to our shop, "))
                                                       .repeated(3)), true, false},
        {"a long Chinese line wraps between its characters", wideArea, false, false},
        {"the same line wraps to more than the area holds", banner(QString(400, QChar(0x6B22))), false, true},
        {"a scrolling text moves in its own box", scrolling, false, false},
        {"a top margin leaves no room for a line", topMargin, false, true},
        {"side margins leave no room for a word", sideMargins, true, false},
        {"margins that are no number or below zero take none", badMargins, false, false},
        {"a blank text", banner(QStringLiteral("  \r\n ")), false, false},
    };
    for (const Case& c : cases) {
        const AreaTextMeasure m = MeasureAreaText(c.in);
        EXPECT_EQ(m.tooWide(), c.tooWide) << c.what << ": widest " << m.widestRun << " of " << m.roomWidth;
        EXPECT_EQ(m.tooTall(), c.tooTall) << c.what << ": height " << m.height << " of " << m.roomHeight;
        EXPECT_EQ(AreaTextFitRefusal(c.in).isEmpty(), !c.tooWide && !c.tooTall) << c.what;
    }
}

TEST(AreaTextFitTest, LinesCountAsTheBrowserDrawsThem)
{
    const int one = MeasureAreaText(banner(QStringLiteral("a"))).height;
    ASSERT_GT(one, 0);
    // A break at the end starts no line; an empty line between two is one.
    EXPECT_EQ(MeasureAreaText(banner(QStringLiteral("a\r\nb\r\n"))).height,
              MeasureAreaText(banner(QStringLiteral("a\r\nb"))).height);
    EXPECT_NEAR(MeasureAreaText(banner(QStringLiteral("a\r\n\r\nb"))).height, 3 * one, 1);
    // The shadow lettering's lines are 150 % of the size, the glow's 1.3 em.
    AreaTextInputs shadow = banner(QStringLiteral("a\r\nb"), QStringLiteral("20"));
    shadow.artPosition = 1;
    EXPECT_EQ(MeasureAreaText(shadow).height, 60);
    shadow.artPosition = 2;
    EXPECT_EQ(MeasureAreaText(shadow).height, 52);
    // A size that cannot be stored is the browser's 16 pixels.
    EXPECT_EQ(MeasureAreaText(banner(QStringLiteral("a"), QStringLiteral("x"))).height,
              MeasureAreaText(banner(QStringLiteral("a"), QStringLiteral("16"))).height);
}

TEST(AreaTextFitTest, TheRefusalNamesWhatToChange)
{
    const QString tall = AreaTextFitRefusal(banner(FitLines(8, QStringLiteral("满减"))));
    EXPECT_TRUE(tall.contains(QStringLiteral("放不进本区"))) << tall.toStdString();
    EXPECT_TRUE(tall.contains(QStringLiteral("本区宽300像素、高40像素"))) << tall.toStdString();
    EXPECT_TRUE(tall.contains(QStringLiteral("撑高"))) << tall.toStdString();
    const QString wide = AreaTextFitRefusal(banner(QString(80, u'W')));
    EXPECT_TRUE(wide.contains(QStringLiteral("撑宽"))) << wide.toStdString();
    EXPECT_TRUE(wide.contains(QStringLiteral("回车"))) << wide.toStdString();
}
