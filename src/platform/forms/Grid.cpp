/*
 * Draws a text grid as a table view in which the fixed rows and columns are the two headers and
 * the rest are model cells. Public calls count rows and columns over the whole grid; the model
 * turns those numbers into its own, and a negative result sends the call to a header instead of a
 * cell. Sizes come in as twips and are kept as pixels. Column fitting is put off until the grid is
 * seen or a width is asked for or set, and each geometry update then lets one column take the
 * spare width. Mouse events from the cells and from the headers end in the same signals.
 */
#include "platform/forms/Grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/forms/GridFormat.h"
#include "platform/forms/MouseArgs.h"
#include "platform/forms/Twips.h"

namespace {
constexpr int kDefaultColPixels = 64;  // 960 twips
constexpr int kDefaultRowPixels = 16;  // 240 twips
// Room added to a caption's text in pixels: a caption 40 pixels wide gives a column of 48, which
// is 720 twips.
constexpr int kCaptionPadding = 8;
}  // namespace

// The model is set before the selection model is connected, because setModel gives the view a new
// selection model. The rows and columns are set before the fixed counts, which take their share of
// them.
Grid::Grid(QWidget* parent, const char* name) : QTableView(parent), m_model(new GridModel(this))
{
    setObjectName(QString::fromUtf8(name));
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(SelectionMode::Free);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // The runtime reports moves without a button held too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setSectionResizeMode(QHeaderView::Interactive);
        // Lets a column or row shrink to nothing, as setColWidth and setRowHeight allow a size of
        // 0.
        h->setMinimumSectionSize(0);
    }
    // The fixed cells are the headers; a click on them is a click on the
    // grid, as on the runtime's, and leaves the current cell where it is.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->setDefaultSectionSize(kDefaultColPixels);
    verticalHeader()->setDefaultSectionSize(kDefaultRowPixels);
    verticalHeader()->setFixedWidth(kDefaultColPixels);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    // Follows every change of the current cell, by mouse, by key or through setRow and setCol;
    // setting the cell that is already current gives no signal.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Q_EMIT RowColChange(); });
    // The runtime's new grid: 2 x 2 cells with one fixed row and column.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
}

void Grid::setRows(int rows) { m_model->setRows(rows); }
void Grid::setCols(int cols) { m_model->setCols(cols); }

// The current cell is read as grid numbers before the fixed count changes and set again
// afterwards, because the same grid row then has another model row. If the old row now lies in the
// fixed part, setRow leaves the current cell alone.
void Grid::setFixedRows(int n)
{
    const int row = Row(), col = Col();
    m_model->setFixedRows(n);
    horizontalHeader()->setVisible(FixedRows() > 0);
    setRow(row);
    setCol(col);
}

void Grid::setFixedCols(int n)
{
    const int row = Row(), col = Col();
    m_model->setFixedCols(n);
    verticalHeader()->setVisible(FixedCols() > 0);
    setRow(row);
    setCol(col);
}

int Grid::Row() const
{
    const QModelIndex i = currentIndex();
    // With no current cell the answer is the first row below the fixed ones, even when the grid
    // has no such row.
    return i.isValid() ? m_model->gridRow(i.row()) : FixedRows();
}

int Grid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_model->gridCol(i.column()) : FixedCols();
}

void Grid::setRow(int row)
{
    const int r = m_model->modelRow(row);
    if (r < 0 || r >= m_model->rowCount())
        return;
    // Keeps the current column, or takes the first scrolling one when there is no current cell.
    // Without scrolling columns there is no cell to make current, and the call does nothing.
    const int c = currentIndex().isValid() ? currentIndex().column() : 0;
    if (c >= m_model->columnCount())
        return;
    // The Rows flag widens the selection to the whole row in ByRow mode; otherwise only the one
    // cell is selected.
    selectionModel()->setCurrentIndex(m_model->index(r, c), QItemSelectionModel::ClearAndSelect |
                                                                 (m_selection == SelectionMode::ByRow
                                                                      ? QItemSelectionModel::Rows
                                                                      : QItemSelectionModel::NoUpdate));
}

void Grid::setCol(int col)
{
    const int c = m_model->modelCol(col);
    if (c < 0 || c >= m_model->columnCount())
        return;
    const int r = currentIndex().isValid() ? currentIndex().row() : 0;
    if (r >= m_model->rowCount())
        return;
    selectionModel()->setCurrentIndex(m_model->index(r, c), QItemSelectionModel::ClearAndSelect |
                                                                 (m_selection == SelectionMode::ByRow
                                                                      ? QItemSelectionModel::Rows
                                                                      : QItemSelectionModel::NoUpdate));
}

int Grid::TopRow() const
{
    // The row the member sees at the top, also when the last page shows it
    // only in part.
    const int shown = rowAt(0);
    // rowAt gives -1 when no row lies at the top edge, as in an empty grid. The scroll bar can
    // stand in because it counts rows when scrolling per item.
    const int r = shown >= 0 ? shown : verticalScrollBar()->value();
    return m_model->gridRow(qBound(0, r, qMax(0, m_model->rowCount() - 1)));
}

void Grid::setTopRow(int row)
{
    const int r = m_model->modelRow(row);
    if (r < 0 || r >= m_model->rowCount())
        return;
    // Laid out first, so that the scroll range already covers the new rows.
    doItemsLayout();
    // The scroll bar holds the value to its range, so a row on the last page may not reach the
    // top: with 100 rows and 20 in view, asking for model row 95 stops at 80.
    verticalScrollBar()->setValue(r);
}

int Grid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // A width asked for is the fitted one, seen or not.
    const_cast<Grid*>(this)->fitWaitingCols();
    const int c = m_model->modelCol(col);
    // Fixed columns have no width of their own in the view; they are all reported with the width
    // of the vertical header.
    const int px = c < 0 ? verticalHeader()->width() : columnWidth(c);
    return Twips::fromPixels(px);
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    // The fit asked for earlier comes first, so that this width stays.
    fitWaitingCols();
    // A column given its own width stops filling the view, or the next geometry update would
    // stretch it again.
    if (col == m_fillCol)
        m_fillCol = -1;
    const int px = qMax(0, Twips::toPixels(twips));
    const int c = m_model->modelCol(col);
    if (c < 0)
        verticalHeader()->setFixedWidth(px);
    else
        setColumnWidth(c, px);
}

int Grid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    const int r = m_model->modelRow(row);
    return Twips::fromPixels(r < 0 ? horizontalHeader()->height() : rowHeight(r));
}

void Grid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        return;
    const int px = qMax(0, Twips::toPixels(twips));
    const int r = m_model->modelRow(row);
    if (r < 0)
        horizontalHeader()->setFixedHeight(px);
    else
        QTableView::setRowHeight(r, px);
}

int Grid::ColAlignment(int col) const { return int(m_model->columnAlignment(col)); }

void Grid::setColAlignment(int col, Qt::Alignment alignment) { m_model->setColumnAlignment(col, alignment); }

// The counts are set before the texts, so that each caption has a cell to go to. Columns are set
// to exactly the number of entries, while rows only grow: three row captions leave a grid of ten
// rows at ten.
void Grid::setFormatString(const QString& format)
{
    const GridFormat parsed = ParseGridFormat(format);
    m_format = format;
    if (!parsed.columns.isEmpty()) {
        setCols(int(parsed.columns.size()));
        if (Rows() < 1)
            setRows(1);
        const QFontMetrics fm = horizontalHeader()->fontMetrics();
        for (int c = 0; c < parsed.columns.size(); ++c) {
            const GridFormatColumn& col = parsed.columns.at(c);
            setTextMatrix(0, c, col.caption);
            if (col.aligned)
                setColAlignment(c, col.alignment);
            // A column without a caption keeps the width it had.
            if (!col.caption.isEmpty())
                setColWidth(c, Twips::fromPixels(fm.horizontalAdvance(col.caption) + kCaptionPadding));
        }
    }
    if (!parsed.rowCaptions.isEmpty()) {
        if (Cols() < 1)
            setCols(1);
        if (Rows() < parsed.rowCaptions.size())
            setRows(int(parsed.rowCaptions.size()));
        // Cell (0, 0) belongs to the first column's caption when the format has columns, so the
        // row captions then start at row 1.
        for (int r = 0; r < parsed.rowCaptions.size(); ++r)
            if (r > 0 || parsed.columns.isEmpty())
                setTextMatrix(r, 0, parsed.rowCaptions.at(r));
    }
}

void Grid::fitColsToContents(int first, int last)
{
    // The earlier filling column is let go at once, and a newer request replaces one still
    // waiting.
    m_fillCol = -1;
    m_fitFirst = first;
    m_fitLast = last;
    m_fitWaiting = true;
    if (isVisible())
        fitWaitingCols();
}

void Grid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    fitWaitingCols();
}

void Grid::fitWaitingCols()
{
    if (!m_fitWaiting)
        return;
    m_fitWaiting = false;
    const int first = m_fitFirst, last = m_fitLast;
    // Fixed columns are skipped. With 5 columns and a `last` of 7, the columns up to 4 are sized
    // but none is made to fill.
    for (int col = qMax(first, 0); col <= last && col < Cols(); ++col)
        if (const int c = m_model->modelCol(col); c >= 0)
            resizeColumnToContents(c);
    if (last >= 0 && last < Cols() && m_model->modelCol(last) >= 0) {
        m_fillCol = last;
        // The fitted width is kept as the least the filling column may shrink to.
        m_fillContent = columnWidth(m_model->modelCol(last));
        stretchFilledCol();
    }
}

void Grid::stretchFilledCol()
{
    if (m_fillCol < 0 || m_fillCol >= Cols() || m_stretching)
        return;
    const int fill = m_model->modelCol(m_fillCol);
    if (fill < 0)
        return;
    int others = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (c != fill)
            others += columnWidth(c);
    // With a view 500 wide and the others taking 380, a column whose text needs 90 gets 120; if
    // the others take 450 it stays at 90 and the view scrolls.
    const int width = qMax(m_fillContent, viewport()->width() - others);
    if (columnWidth(fill) != width) {
        // Turns away a call that comes back through updateGeometries while the width is being set.
        m_stretching = true;
        setColumnWidth(fill, width);
        m_stretching = false;
    }
}

void Grid::updateGeometries()
{
    // The base class settles the viewport's size first, since the stretch is worked out from it.
    QTableView::updateGeometries();
    stretchFilledCol();
}

void Grid::Clear() { m_model->clearText(); }

void Grid::setSelectionMode(SelectionMode mode)
{
    m_selection = mode;
    // Both modes select one item at a time; they differ in whether that item is a cell or a row.
    QTableView::setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(mode == SelectionMode::ByRow ? QAbstractItemView::SelectRows
                                                      : QAbstractItemView::SelectItems);
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    auto* area = qobject_cast<QWidget*>(watched);
    const bool header = area && (area == horizontalHeader()->viewport() || area == verticalHeader()->viewport());
    if (header && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* e = static_cast<QMouseEvent*>(event);
        // The offset is the header's place in the grid, negated, as the handlers below do with the
        // viewport's place, so that all positions count from the grid's corner.
        const MouseArgs a = RuntimeMouse(e, -QPointF(area->mapTo(this, QPoint(0, 0))));
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressInside = true;
            Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
        } else {
            Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
            // A click needs a press seen before and a release inside the same area; dragging off
            // the header gives MouseUp alone. The button plays no part.
            const bool click = m_pressInside && area->rect().contains(e->position().toPoint());
            m_pressInside = false;
            if (click)
                Q_EMIT Click();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    // The base class moves the current cell first, so a receiver of MouseDown already reads the
    // new Row and Col.
    QTableView::mousePressEvent(event);
    m_pressInside = true;
    const MouseArgs a = RuntimeMouse(event, -QPointF(viewport()->pos()));
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
}

void Grid::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    const MouseArgs a = RuntimeMouse(event, -QPointF(viewport()->pos()));
    Q_EMIT MouseMove(a.button, a.shift, a.x, a.y);
}

void Grid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    const MouseArgs a = RuntimeMouse(event, -QPointF(viewport()->pos()));
    Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
    const bool click = m_pressInside && viewport()->rect().contains(event->position().toPoint());
    m_pressInside = false;
    if (click)
        Q_EMIT Click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Does not set m_pressInside itself, so a double click on a cell ends with MouseUp and no
    // second Click.
    Q_EMIT DblClick();
}
