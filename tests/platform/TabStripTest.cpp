/*
 * Drives a strip of five tabs by mouse, by key and from code, and checks which changes are
 * reported and which page is then in front. The fixture records every Click as a pair of previous
 * and chosen index, counted from 0. Tests clear that record when earlier steps would blur the
 * result.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <memory>

#include "platform/forms/TabStrip.h"

namespace {

class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        tabs = new TabStrip(window.get(), "stabMenu");
        tabs->setGeometry(0, 0, 500, 300);
        for (const char* caption : {"首页", "网店", "官网", "相册", "退出"})
            tabs->addTab(QString::fromUtf8(caption));
        // Connected after the tabs are added, so a Click sent while adding them would not be
        // recorded.
        QObject::connect(tabs, &TabStrip::Click, [this](int previous, int chosen) {
            clicks << QPair<int, int>(previous, chosen);
            pageAtClick << tabs->currentWidget();
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // tabRect() is in the tab bar's own coordinates, so the press has to go to the bar and not to
    // the strip.
    void clickTab(int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    std::unique_ptr<QWidget> window;
    TabStrip* tabs = nullptr;
    QList<QPair<int, int>> clicks;
    QList<QWidget*> pageAtClick;
};

TEST_F(TabStripTest, MemberAndCodeSelectionsReportPreviousAndChosenTab)
{
    EXPECT_EQ(tabs->Tab(), 0);
    EXPECT_EQ(tabs->Tabs(), 5);
    struct Case {
        bool byMouse;
        int tab;
        QList<QPair<int, int>> expect;
    };
    // The rows build on each other and cannot be reordered: the selection runs 0, 2, 1, 1, 1, 3,
    // and each expected pair starts from the tab the row before left.
    const Case cases[] = {
        {true, 2, {{0, 2}}},
        {false, 1, {{2, 1}}},
        {true, 1, {}},  // the selected tab again: nothing
        {false, 7, {}},  // no such tab: nothing
        {false, 3, {{1, 3}}},
    };
    for (const Case& c : cases) {
        clicks.clear();
        pageAtClick.clear();
        if (c.byMouse)
            clickTab(c.tab);
        else
            tabs->setTab(c.tab);
        EXPECT_EQ(clicks, c.expect) << c.tab;
        // The handler already sees the chosen page in front.
        for (QWidget* page : pageAtClick)
            EXPECT_EQ(page, tabs->page(c.tab));
    }
    EXPECT_EQ(tabs->SelectedItem(), 3);
}

TEST_F(TabStripTest, AHandlerThatSelectsThePreviousTabAgainRunsOnceMore)
{
    // The exit tab puts the earlier tab back in front from its handler.
    QObject::connect(tabs, &TabStrip::Click, [this](int previous, int chosen) {
        if (chosen == 4)
            tabs->setTab(previous);
    });
    tabs->setTab(2);
    clicks.clear();
    clickTab(4);
    // Handlers run in the order they were connected, so the fixture records {2, 4} before the
    // second one calls setTab(2). That call reports {4, 2} from within the first, and as 2 is not
    // 4 it goes no further.
    EXPECT_EQ(clicks, (QList<QPair<int, int>>{{2, 4}, {4, 2}}));
    EXPECT_EQ(tabs->Tab(), 2);
    EXPECT_EQ(tabs->currentWidget(), tabs->page(2));
}

TEST_F(TabStripTest, AGuardCanRefuseAChangeWhichThenNeverHappened)
{
    QList<QPair<int, int>> asked;
    tabs->setBeforeClick([&](int previous, int chosen) {
        asked << QPair<int, int>(previous, chosen);
        return chosen != 3;
    });
    clickTab(3);
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{0, 3}}));
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(tabs->Tab(), 0);
    EXPECT_EQ(tabs->currentWidget(), tabs->page(0));
    // The previous tab reported is 0, not 3, so the refused change left no trace.
    tabs->setTab(1);
    EXPECT_EQ(clicks, (QList<QPair<int, int>>{{0, 1}}));
    // Keys go through the same guard.
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);  // to 2: allowed
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);  // to 3: refused
    EXPECT_EQ(tabs->Tab(), 2);
    // Had the second key press gone through, {2, 3} would be last.
    EXPECT_EQ(clicks.last(), (QPair<int, int>(1, 2)));
}

}  // namespace
