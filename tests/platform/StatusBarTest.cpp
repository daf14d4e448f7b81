/*
 * Checks a status bar whose panels are numbered from 1 and whose widths are set and read in twips.
 * Both tests show the bar in a real window before reading positions or widths, since layout has to
 * have run by then.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <stdexcept>

#include "platform/forms/StatusBar.h"

namespace {

TEST(StatusBarTest, PanelsCountFromOneAndHoldTheirText)
{
    QWidget window;
    window.resize(600, 100);
    StatusBar bar(&window, "staIE", 2);
    bar.setGeometry(0, 79, 600, 21);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bar.Panels(1)->setText(QStringLiteral("已完成：45%"));
    bar.Panels(2)->setText(QStringLiteral("正在读取网络页面，请您稍候..."));
    EXPECT_EQ(bar.Panels(1)->Text(), QStringLiteral("已完成：45%"));
    EXPECT_EQ(bar.Panels(2)->Text(), QStringLiteral("正在读取网络页面，请您稍候..."));
    EXPECT_EQ(bar.PanelCount(), 2);
    // Panel 1 stands left of panel 2.
    EXPECT_LT(bar.Panels(1)->x(), bar.Panels(2)->x());
    for (int bad : {0, 3, -1})
        EXPECT_THROW(bar.Panels(bad), std::out_of_range) << bad;
}

TEST(StatusBarTest, PanelWidthsInTwipsAndTheLastPanelTakesTheRest)
{
    QWidget window;
    window.resize(600, 100);
    StatusBar bar(&window, "staPicInfo", 2);
    bar.setGeometry(0, 70, 600, 30);
    // At 15 twips to a pixel this is 8880 twips, or 592 pixels. With panel 1's 100 pixels that is
    // more than the 600-pixel bar holds, yet Width() must still give back the number that was set.
    bar.Panels(2)->setWidth(600 * 15 - 120);
    bar.Panels(1)->setWidth(1500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar.Panels(1)->Width(), 1500);
    EXPECT_EQ(bar.Panels(2)->Width(), 600 * 15 - 120);

    StatusBar spring(&window, "staSpring", 1);
    spring.setGeometry(0, 0, 600, 30);
    // The added panel gets no width, so about 500 of the 600 pixels are left to it.
    spring.addPanel();
    spring.Panels(1)->setWidth(1500);
    spring.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(spring.Panels(1)->Width(), 1500);
    EXPECT_GT(spring.Panels(2)->width(), 300);  // the rest of the bar
}

}  // namespace
