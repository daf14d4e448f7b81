#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/forms/Grid.h"
#include "platform/forms/Twips.h"
#include "platform/forms/GridFormat.h"

namespace {

// The list grid's header of the picture-space window.
const QString kFileListFormat = QStringLiteral(
    "|^[   上  传  时  间   ]|<[     描     述     ]|>[ 大小(K) ]|<[                 网                  址              "
    "       ]");

TEST(GridFormatTest, ParsesCaptionsMarksAndRowHeaders)
{
    struct Col {
        const char* caption;
        bool aligned;
        Qt::Alignment h;
    };
    struct Case {
        const char* format;
        QList<Col> cols;
        QStringList rows;
    };
    const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    const Case cases[] = {
        {"", {}, {}},
        {"Name", {{"Name", false, L}}, {}},
        {"|^Time|<Memo|>Size", {{"", false, L}, {"Time", true, C}, {"Memo", true, L}, {"Size", true, R}}, {}},
        {"^|>", {{"", true, C}, {"", true, R}}, {}},
        {"<a|b^c", {{"a", true, L}, {"b^c", false, L}}, {}},  // a mark counts only in front
        {"|A|B;|one|two", {{"", false, L}, {"A", false, L}, {"B", false, L}}, {"", "one", "two"}},
        {";x|y", {}, {"x", "y"}},
    };
    for (const Case& c : cases) {
        const GridFormat f = ParseGridFormat(QString::fromUtf8(c.format));
        ASSERT_EQ(f.columns.size(), c.cols.size()) << c.format;
        for (int i = 0; i < c.cols.size(); ++i) {
            EXPECT_EQ(f.columns[i].caption, QString::fromUtf8(c.cols[i].caption)) << c.format << " col " << i;
            EXPECT_EQ(f.columns[i].aligned, c.cols[i].aligned) << c.format << " col " << i;
            EXPECT_EQ(f.columns[i].alignment & Qt::AlignHorizontal_Mask, c.cols[i].h) << c.format << " col " << i;
        }
        EXPECT_EQ(f.rowCaptions, c.rows) << c.format;
    }
}

TEST(GridDefaultsTest, ANewGridIsTwoByTwoWithOneFixedRowAndColumn)
{
    Grid grid(nullptr, "grdT");
    EXPECT_EQ(grid.objectName(), QStringLiteral("grdT"));
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // The download queue's use: 2 rows, 7 columns, row 1 written and read back.
    grid.Clear();
    grid.setRows(2);
    grid.setCols(7);
    grid.setTextMatrix(1, 0, QStringLiteral("http://img.example/a.jpg"));
    grid.setTextMatrix(1, 1, QStringLiteral("/tmp/a.jpg"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("http://img.example/a.jpg"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("http://img.example/a.jpg"));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("/tmp/a.jpg"));
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(700, 400);
        grid = new Grid(window.get(), "grdFile");
        grid->setGeometry(0, 0, 680, 380);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Fills the grid the way opening an album does: header, 13 columns, n files.
    void fillFiles(int n)
    {
        grid->Clear();
        grid->setFormatString(kFileListFormat);
        grid->setRows(2);
        grid->setCols(13);
        grid->setRows(n + 1);
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c < 13; ++c)
                grid->setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }

    QPoint cellCentre(int row, int col) const
    {
        const QModelIndex i = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
        return grid->visualRect(i).center();
    }

    std::unique_ptr<QWidget> window;
    Grid* grid = nullptr;
};

TEST_F(GridTest, FormatStringSetsHeaderAlignmentAndWidthsThenColsGrow)
{
    grid->setFormatString(kFileListFormat);
    EXPECT_EQ(grid->Cols(), 5);
    grid->setCols(13);
    grid->setRows(2);
    EXPECT_EQ(grid->Cols(), 13);
    EXPECT_EQ(grid->TextMatrix(0, 0), QString());
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("[   上  传  时  间   ]"));
    EXPECT_EQ(grid->TextMatrix(0, 3), QStringLiteral("[ 大小(K) ]"));
    // Row 0 is the header the view keeps on top.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), grid->TextMatrix(0, 1));
    EXPECT_EQ(Qt::Alignment(grid->ColAlignment(1)) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Qt::Alignment(grid->ColAlignment(2)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(Qt::Alignment(grid->ColAlignment(3)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    grid->setTextMatrix(1, 3, QStringLiteral("12KB"));
    const QModelIndex cell = grid->model()->index(0, 2);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("12KB"));
    EXPECT_EQ(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Each headed column is as wide as its caption: the address column, with
    // its long runs of blanks, is the widest, and every caption fits.
    const QFontMetrics fm = grid->horizontalHeader()->fontMetrics();
    for (int c = 1; c <= 4; ++c)
        EXPECT_GE(grid->ColWidth(c), fm.horizontalAdvance(grid->TextMatrix(0, c)) * 15) << c;
    EXPECT_GT(grid->ColWidth(4), grid->ColWidth(1));
    EXPECT_GT(grid->ColWidth(1), grid->ColWidth(3));
    // Clear empties the captions too; the format brings them back.
    grid->Clear();
    EXPECT_EQ(grid->TextMatrix(0, 1), QString());
    EXPECT_EQ(grid->Cols(), 13);
    grid->setFormatString(kFileListFormat);
    EXPECT_EQ(grid->TextMatrix(0, 4).size(), kFileListFormat.section(QLatin1Char('|'), 4).size() - 1);
}

TEST_F(GridTest, RowCaptionsAfterASemicolonFillTheFixedColumn)
{
    grid->setRows(2);
    grid->setFormatString(QStringLiteral("|>A|B;|one|two|three"));
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->Rows(), 4);  // grown to hold every row caption
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->TextMatrix(0, 0), QString());
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("three"));
    // The fixed column is the view's row header and stays while scrolling.
    EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("two"));
    EXPECT_EQ(grid->FormatString(), QStringLiteral("|>A|B;|one|two|three"));
}

TEST_F(GridTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    grid->setCols(3);
    grid->setRows(3);
    const QPair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {100, 100}};
    for (auto [r, c] : outside) {
        grid->setTextMatrix(r, c, QStringLiteral("x"));
        EXPECT_EQ(grid->TextMatrix(r, c), QString()) << r << "," << c;
    }
    // Shrinking drops the cells that no longer fit; growing again gives empty ones.
    grid->setTextMatrix(2, 2, QStringLiteral("kept?"));
    grid->setRows(2);
    grid->setRows(3);
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());
    // A size beyond what a grid may hold is refused and the grid stays.
    EXPECT_THROW(grid->setRows(GridModel::kMaxCells), std::length_error);
    EXPECT_EQ(grid->Rows(), 3);
}

TEST_F(GridTest, RowsFilledInOneStepArePaddedCutAndAnnouncedOnce)
{
    grid->setCols(4);
    grid->setRows(4);
    grid->setTextMatrix(3, 1, QStringLiteral("old"));
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    QList<QStringList> rows = {{"", "a"}, {"", "b", "c", "d", "cut"}, {"", "e"}, {"", "past the end"}};
    grid->cells()->setRowTexts(1, rows);
    EXPECT_EQ(grid->TextMatrix(1, 1), "a");
    EXPECT_EQ(grid->TextMatrix(1, 3), QString());
    EXPECT_EQ(grid->TextMatrix(2, 3), "d");
    EXPECT_EQ(grid->TextMatrix(3, 1), "e");
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->cells()->text(2, 4), QString());
    ASSERT_EQ(changed.size(), 1);
    // The lists handed in are the caller's: writing a cell later leaves them as they were.
    grid->setTextMatrix(1, 1, QStringLiteral("z"));
    EXPECT_EQ(rows.at(0).at(1), "a");
}

// Rows shown from a caller's records: column 1 is field 0, column 2 field 1
// with a mark, so that a cell given by the record is told from one written.
struct RecordRowsTest : GridTest {
    void SetUp() override
    {
        GridTest::SetUp();
        grid->setCols(3);
        grid->setRows(4);
    }
    void showRecords(int firstRow, const QList<QStringList>& records)
    {
        grid->cells()->setRowRecords(firstRow, records, [](const QStringList& r, int col) {
            return col == 1 ? r.value(0) : col == 2 ? r.value(1) + QStringLiteral("!") : QString();
        });
    }
    QStringList row(int r) const { return {grid->TextMatrix(r, 0), grid->TextMatrix(r, 1), grid->TextMatrix(r, 2)}; }
    QList<QStringList> records = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"past", "the end"}};
};

TEST_F(RecordRowsTest, ShowTheRecordsOnceAnnouncedAndStayWhenTheCallersTableChanges)
{
    grid->setTextMatrix(0, 1, QStringLiteral("head"));
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    showRecords(1, records);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(row(1), QStringList({"", "a", "1!"}));
    EXPECT_EQ(row(3), QStringList({"", "c", "3!"}));
    EXPECT_EQ(grid->TextMatrix(0, 1), "head");
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString(), "2!");
    EXPECT_EQ(grid->cells()->text(1, 3), QString());

    records[0][0] = QStringLiteral("changed");
    records.removeLast();
    records.removeFirst();
    EXPECT_EQ(row(1), QStringList({"", "a", "1!"}));
    EXPECT_EQ(row(2), QStringList({"", "b", "2!"}));
}

TEST_F(RecordRowsTest, AWrittenCellKeepsTheRestOfItsRowAndLeavesTheRecordAlone)
{
    showRecords(1, records);
    grid->setTextMatrix(2, 2, QStringLiteral("mine"));
    EXPECT_EQ(row(2), QStringList({"", "b", "mine"}));
    EXPECT_EQ(records.at(1), QStringList({"b", "2"}));
    EXPECT_EQ(row(1), QStringList({"", "a", "1!"}));
}

TEST_F(RecordRowsTest, ChangesOfSizeContentAndRecordsKeepEveryRowRight)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        QList<QStringList> expected;  // rows 1 to 3, columns 0 to 2
    };
    const QStringList empty = {"", "", ""};
    const Case cases[] = {
        {"rows cut off and grown again are empty",
         [this] {
             grid->setRows(2);
             grid->setRows(4);
         },
         {{"", "a", "1!"}, empty, empty}},
        {"rows all cut off and grown again, the columns grown after",
         [this] {
             grid->setRows(1);
             grid->setRows(4);
             grid->setCols(4);
         },
         {empty, empty, empty}},
        {"more columns keep what each row showed",
         [this] { grid->setCols(4); },
         {{"", "a", "1!"}, {"", "b", "2!"}, {"", "c", "3!"}}},
        {"fewer columns cut every row",
         [this] {
             grid->setCols(2);
             grid->setCols(3);
         },
         {{"", "a", ""}, {"", "b", ""}, {"", "c", ""}}},
        {"clearing empties every cell",
         [this] { grid->Clear(); },
         {empty, empty, empty}},
        {"texts written in one step replace records",
         [this] { grid->cells()->setRowTexts(2, {{"", "x"}}); },
         {{"", "a", "1!"}, {"", "x", ""}, {"", "c", "3!"}}},
        {"newer records over part of the rows leave the others as they were",
         [this] { showRecords(3, {{"n", "9"}}); },
         {{"", "a", "1!"}, {"", "b", "2!"}, {"", "n", "9!"}}},
        {"no records change nothing",
         [this] { showRecords(1, {}); },
         {{"", "a", "1!"}, {"", "b", "2!"}, {"", "c", "3!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setCols(3);
        grid->setRows(4);
        showRecords(1, records);
        c.change();
        for (int r = 1; r <= 3; ++r) {
            const QStringList got = row(r);
            EXPECT_EQ(got, c.expected.at(r - 1)) << "row " << r << ": " << got.join('|').toStdString();
        }
        grid->Clear();
    }
}

TEST_F(GridTest, TenThousandRowsAreFilledAndScrolledWithoutItemWidgets)
{
    const int n = 10000;
    fillFiles(n);
    EXPECT_EQ(grid->Rows(), n + 1);
    EXPECT_EQ(grid->TextMatrix(n, 12), QStringLiteral("r%1c12").arg(n));
    // The rows exist as strings in one model; the view makes no widget per cell.
    EXPECT_LT(grid->findChildren<QWidget*>().size(), 40);
    EXPECT_EQ(grid->model()->rowCount(), n);

    struct Case {
        int top;
        int expect;
    };
    const Case cases[] = {{5000, 5000}, {1, 1}, {n, -1}, {0, -1}, {n + 1, -1}};
    int last = grid->TopRow();
    for (const Case& c : cases) {
        grid->setTopRow(c.top);
        if (c.expect > 0)
            EXPECT_EQ(grid->TopRow(), c.expect) << c.top;
        else if (c.top == n)  // the last row cannot be the top of a full page
            EXPECT_GT(grid->TopRow(), n - 40);
        else
            EXPECT_EQ(grid->TopRow(), last) << c.top;  // out of range: unchanged
        last = grid->TopRow();
        QCoreApplication::processEvents();
        const QModelIndex top = grid->indexAt(QPoint(5, 2));
        EXPECT_EQ(top.row() + 1, grid->TopRow()) << c.top;
    }

    // The member scrolls with the keyboard: Page Down moves the top row on.
    grid->setTopRow(1);
    grid->setRow(1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageDown);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_GT(grid->TopRow(), 10);
    EXPECT_GT(grid->Row(), 10);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), n);
}

TEST_F(GridTest, ClicksSetRowAndColThenFireClickAndDblClick)
{
    fillFiles(30);
    grid->setSelectionMode(Grid::SelectionMode::ByRow);
    QSignalSpy click(grid, &Grid::Click);
    QSignalSpy dbl(grid, &Grid::DblClick);
    int rowAtClick = -1;
    QObject::connect(grid, &Grid::Click, [&] { rowAtClick = grid->Row(); });

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(3, 4));
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(rowAtClick, 3);  // Row is set before Click runs
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), 4), QStringLiteral("r3c4"));
    // A whole row is selected.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 12);

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(5, 2));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(grid->Row(), 5);

    // Setting Row by code moves the current row and fires no Click.
    const int clicks = click.count();
    grid->setRow(7);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(click.count(), clicks);
    // A click on the header row is a click too; the current row stays.
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(click.count(), clicks + 1);
    EXPECT_EQ(grid->Row(), 7);
    // A row in the fixed part or past the end leaves Row alone.
    grid->setRow(0);
    grid->setRow(31);
    EXPECT_EQ(grid->Row(), 7);
}

TEST_F(GridTest, MouseMoveReportsTwipsFromTheGridsCorner)
{
    fillFiles(5);
    QList<QList<int>> moves;
    QObject::connect(grid, &Grid::MouseMove, [&](int b, int s, int x, int y) { moves << QList<int>{b, s, x, y}; });
    const QPoint p = cellCentre(2, 2);
    const QPoint inGrid = grid->viewport()->mapTo(grid, p);
    // A move with no button held, then one with the right button and Shift.
    QMouseEvent hover(QEvent::MouseMove, QPointF(p), grid->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &hover);
    QMouseEvent drag(QEvent::MouseMove, QPointF(p), grid->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(grid->viewport(), &drag);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0], (QList<int>{0, 0, inGrid.x() * 15, inGrid.y() * 15}));
    EXPECT_EQ(moves[1], (QList<int>{2, 1, inGrid.x() * 15, inGrid.y() * 15}));
}

TEST_F(GridTest, ColWidthAndRowHeightInTwipsIncludingTheFixedOnes)
{
    grid->setCols(6);
    grid->setRows(11);
    struct Case {
        int col;
        int twips;
    };
    for (const Case c : {Case{0, 600}, Case{1, 1500}, Case{5, 3000}}) {
        grid->setColWidth(c.col, c.twips);
        EXPECT_EQ(grid->ColWidth(c.col), c.twips) << c.col;
    }
    grid->setRowHeight(0, 300);
    grid->setRowHeight(3, 630);
    EXPECT_EQ(grid->RowHeight(0), 300);
    EXPECT_EQ(grid->RowHeight(3), 630);
    EXPECT_EQ(grid->ColWidth(6), 0);  // no such column
}

}  // namespace

// Columns fitted to their texts: each shows its widest text whole; the last
// of them fills the row when there is room and keeps its own width (the grid
// scrolling sideways) when there is not.
TEST_F(GridTest, FittedColumnsShowTheirTextsAndTheLastFillsTheRow)
{
    const struct {
        const char* address;
        bool fills;
    } cases[] = {
        {"http://img.example.localhost/a.jpg", true},
        {"http://img.example.localhost/a-very-long-folder-name/and-another-one/and-a-third-one/"
         "and-a-fourth-one/picture-with-a-long-name.jpg",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        grid->setFormatString(kFileListFormat);
        grid->setCols(13);
        grid->setRows(3);
        grid->setTextMatrix(1, 1, QStringLiteral("2026-12-13 02:06:38"));
        grid->setTextMatrix(1, 4, QString::fromLatin1(c.address));
        for (int col = 5; col < 13; ++col)
            grid->setColWidth(col, 0);
        grid->setColWidth(0, 180);
        grid->fitColsToContents(1, 4);
        QCoreApplication::processEvents();
        const QFontMetrics fm = grid->fontMetrics();
        EXPECT_GE(Twips::toPixels(grid->ColWidth(1)), fm.horizontalAdvance(grid->TextMatrix(1, 1)));
        EXPECT_GE(Twips::toPixels(grid->ColWidth(4)), fm.horizontalAdvance(grid->TextMatrix(1, 4)));
        int models = 0;
        for (int col = 1; col < 13; ++col)
            models += Twips::toPixels(grid->ColWidth(col));
        if (c.fills)
            EXPECT_EQ(models, grid->viewport()->width());
        else
            EXPECT_GT(models, grid->viewport()->width());
    }
}

// Asks the style nothing itself; counts how often the grid asks it a cell's size.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++asked;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int asked = 0;
};

// A grid filled out of sight lays out no text until it is seen or a width is
// asked for or set, and then fits the texts it holds at that time; a width
// set after the fit stays as set.
TEST_F(GridTest, FittingOutOfSightWaitsForTheGridToBeSeen)
{
    const QString longTime = QStringLiteral("2026-12-13 02:06:38 and a long remark after it");
    enum class Then { Shown, WidthAsked, WidthSet };
    QAbstractItemDelegate* const plain = grid->itemDelegate();
    for (const Then then : {Then::Shown, Then::WidthAsked, Then::WidthSet}) {
        SCOPED_TRACE(int(then));
        auto* delegate = new CountingDelegate(grid);
        grid->setItemDelegate(delegate);
        grid->hide();
        grid->Clear();
        grid->setFormatString(kFileListFormat);
        grid->setCols(13);
        grid->setRows(3);
        grid->setTextMatrix(1, 1, QStringLiteral("02:06"));
        grid->fitColsToContents(1, 4);
        EXPECT_EQ(delegate->asked, 0);
        // Written after the fit was asked for, before it is seen.
        grid->setTextMatrix(2, 1, longTime);
        const QFontMetrics fm = grid->fontMetrics();
        switch (then) {
        case Then::Shown:
            grid->show();
            EXPECT_GT(delegate->asked, 0);
            EXPECT_GE(Twips::toPixels(grid->ColWidth(1)), fm.horizontalAdvance(longTime));
            break;
        case Then::WidthAsked:
            EXPECT_GE(Twips::toPixels(grid->ColWidth(1)), fm.horizontalAdvance(longTime));
            EXPECT_GT(delegate->asked, 0);
            break;
        case Then::WidthSet:
            grid->setColWidth(1, 300);
            EXPECT_GT(delegate->asked, 0);
            grid->show();
            EXPECT_EQ(grid->ColWidth(1), Twips::fromPixels(Twips::toPixels(300)));
            break;
        }
        grid->show();
        grid->setItemDelegate(plain);
        delete delegate;
    }
}
