// The album's page line: the pager's rules without a window, then the line's
// own controls driven by clicks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "picspace/AlbumPageLine.h"
#include "picspace/AlbumPaging.h"
#include "platform/forms/Controls.h"

namespace {

// A page holds 15 rows, so page p starts at row (p - 1) * 15 + 1. Row 20 of 31 lies on page 2,
// which starts at 16; the page before starts at 1 and the next at 31.
TEST(AlbumPagingTest, CommandsTurnToTheFirstRowOfTheirPage)
{
    struct Case {
        int firstRow, files;
        int page, pages, previous, next;
    };
    // The previous page stops at row 1, but the next one is not held to the file count: from row
    // 31 of 31 it gives 46. With no files the pager reports page 1 of 0.
    const Case cases[] = {
        {1, 31, 1, 3, 1, 16},    // the first page has no page before it
        {16, 31, 2, 3, 1, 31},
        {20, 31, 2, 3, 1, 31},   // a row inside a page turns to that page
        {31, 31, 3, 3, 16, 46},
        {0, 5, 1, 1, 1, 16},     // below row 1 counts as row 1
        {-7, 0, 1, 0, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstRow << " of " << c.files);
        AlbumPager pager;
        pager.turnTo(c.firstRow, c.files);
        EXPECT_EQ(pager.page(), c.page);
        EXPECT_EQ(pager.pages(), c.pages);
        EXPECT_EQ(pager.firstRowOfTop(), 1);
        EXPECT_EQ(pager.firstRowOfPrevious(), c.previous);
        EXPECT_EQ(pager.firstRowOfNext(), c.next);
    }
    // "末页" counts the list's rows, an empty last row among them.
    EXPECT_EQ(AlbumPager::firstRowOfEnd(31), 31);
    // Thirty rows fill two pages exactly, so the end is row 16 and not an empty third page at 31.
    EXPECT_EQ(AlbumPager::firstRowOfEnd(30), 16);
    EXPECT_EQ(AlbumPager::firstRowOfEnd(0), 1);
}

TEST(AlbumPagingTest, EnteredPageAndPageListFollowThePageCount)
{
    AlbumPager pager;
    EXPECT_EQ(pager.firstRowOfEntered("1"), std::nullopt);  // nothing shown yet: no page at all
    EXPECT_TRUE(pager.pageNumbers().isEmpty());
    EXPECT_TRUE(pager.listHolds(0, {}));

    // Forty files need three pages, the last one holding ten.
    pager.turnTo(1, 40);
    EXPECT_EQ(pager.pageNumbers(), QStringList({"1", "2", "3"}));
    // Spaces around the number are ignored, and page 3 starts at row 31. A page past the last or
    // text that is no number gives nullopt, so the caller has no row to turn to.
    EXPECT_EQ(pager.firstRowOfEntered(" 3 "), 31);
    EXPECT_EQ(pager.firstRowOfEntered("4"), std::nullopt);
    EXPECT_EQ(pager.firstRowOfEntered("二"), std::nullopt);
    // Both the count and the text must fit the current pages for the list to be kept as it is.
    EXPECT_TRUE(pager.listHolds(3, "3"));
    EXPECT_FALSE(pager.listHolds(3, "4"));  // same count, other numbers
    EXPECT_FALSE(pager.listHolds(2, "2"));
    EXPECT_FALSE(pager.listHolds(0, {}));
}

TEST(AlbumPagingTest, PageLineLabelsFollowOneAnother)
{
    // The first argument is the left edge and the others are widths, each added to the running
    // sum: 8 + 12 = 20, + 20 = 40, + 30 = 70, + 7 = 77.
    const PageLineLefts l = LayPageLine(8, 12, 20, 30, 7);
    EXPECT_EQ(l.page, 20);
    EXPECT_EQ(l.between, 40);
    EXPECT_EQ(l.pages, 70);
    EXPECT_EQ(l.end, 77);
}

// The members' order matters: tab is declared before line, so it is built first and destroyed
// last, and line can hold its address. The callbacks only read listRows and record the row in
// turned.
class AlbumPageLineTest : public ::testing::Test {
protected:
    QWidget tab;
    int listRows = 1;
    QList<int> turned;
    AlbumPageLine line{&tab, [this] { return listRows; }, [this](int first) { turned << first; }};
};

TEST_F(AlbumPageLineTest, ShowsThePageAndOffersOnlyTheCommandsThatLeadSomewhere)
{
    // A child widget counts as visible only while its parent is shown, so the isVisible checks
    // need this.
    tab.show();
    // Row 16 opens page 2, and 100 files make seven pages, the last one starting at row 91.
    line.show(16, 100);
    EXPECT_EQ(line.labPS->text(), "2");
    EXPECT_EQ(line.labAllPS->text(), "7");
    EXPECT_EQ(line.labPS->x(), line.labP1->x() + line.labP1->width());
    EXPECT_EQ(line.labP3->x(), line.labAllPS->x() + line.labAllPS->width());
    for (QWidget* w : std::initializer_list<QWidget*>{line.labGoTop, line.labPageUp, line.labPageDown, line.labGoEnd,
                                                       line.cobPage, line.cmdGotoPage})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(line.cobPage->count(), 7);
    EXPECT_EQ(line.cobPage->currentText(), "2");

    line.show(91, 100);
    EXPECT_TRUE(line.labPageDown->isHidden());
    EXPECT_TRUE(line.labGoEnd->isHidden());
    EXPECT_EQ(line.cobPage->currentText(), "7");

    // Fifteen files just fill one page, so there is nowhere to go and the commands and page box
    // are hidden, though the box still lists its one page.
    line.show(1, 15);
    for (QWidget* w : std::initializer_list<QWidget*>{line.labGoTop, line.labPageUp, line.labPageDown, line.labGoEnd,
                                                       line.labGoto, line.cobPage, line.cmdGotoPage})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(line.cobPage->count(), 1);
}

TEST_F(AlbumPageLineTest, ClicksHandTheFirstRowOfTheChosenPage)
{
    tab.show();
    line.show(31, 100);
    // The end command asks for the row count when clicked; 101 rows put the last page at row 91.
    listRows = 101;
    QTest::mouseClick(line.labPageUp, Qt::LeftButton);
    QTest::mouseClick(line.labPageDown, Qt::LeftButton);
    QTest::mouseClick(line.labGoTop, Qt::LeftButton);
    QTest::mouseClick(line.labGoEnd, Qt::LeftButton);
    line.cobPage->setEditText("5");
    QTest::mouseClick(line.cmdGotoPage, Qt::LeftButton);
    line.cobPage->setEditText("8");  // past the last page: nothing
    QTest::mouseClick(line.cmdGotoPage, Qt::LeftButton);
    // The callback does not show the new page, so every click starts from page 3: back to 16, on
    // to 46, top 1, end 91. The entered 5 gives 4 * 15 + 1 = 61, and 8 adds nothing.
    EXPECT_EQ(turned, QList<int>({16, 46, 1, 91, 61}));
}

}  // namespace
