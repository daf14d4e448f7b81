/*
 * Stores a grid's text and shows it to Qt views as a table model. A row either owns a list of
 * cells or, while that list is empty and the row lies in the record range, gets its text on demand
 * from a shared record through a callback. Views read through data() and headerData(), which end
 * in text(), where the source is chosen. Size changes are checked before anything is touched and
 * bracketed by Qt's begin and end calls; content changes are announced by signals afterwards.
 */
#include "platform/forms/GridModel.h"

#include <stdexcept>
#include <string>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::checkSize(std::int64_t rows, std::int64_t cols)
{
    // Both factors come from int, so the 64-bit product cannot overflow. The limit is 8388608
    // cells: 1024 x 8192 just passes, 1025 x 8192 throws. The setters call this before any begin
    // call, so a throw leaves model and views in step.
    if (rows < 0 || cols < 0 || rows * cols > kMaxCells)
        throw std::length_error("a grid of " + std::to_string(rows) + " x " + std::to_string(cols) +
                                " cells is more than the grid holds");
}

void GridModel::setRows(int rows)
{
    rows = qMax(rows, 0);
    checkSize(rows, m_cols);
    const int before = rowCount();
    const int oldRows = this->rows();
    if (rows == oldRows)
        return;
    // Views count only scrolling rows. With one fixed row, growing from 0 to 1 leaves before and
    // after both 0, so no insertion is announced and just the header signal below goes out.
    const int after = qMax(0, rows - m_fixedRows);
    if (rows > oldRows) {
        if (after > before)
            beginInsertRows({}, before, after - 1);
        QStringList empty;
        empty.resize(m_cols);
        m_cells.reserve(rows);
        while (m_cells.size() < rows)
            m_cells << empty;
        if (after > before)
            endInsertRows();
    } else {
        if (after < before)
            beginRemoveRows({}, after, before - 1);
        // With records at rows 2 to 11, a cut to 5 rows leaves a count of 5 - 2 = 3. A cut to 1
        // row makes the difference negative, so the count becomes 0 and the records are released.
        m_cells.resize(rows);
        // Rows grown back later are empty, never their old records.
        m_recordCount = qBound(0, rows - m_recordFirst, m_recordCount);
        if (m_recordCount == 0) {
            m_records.clear();
            m_recordCell = {};
        }
        if (after < before)
            endRemoveRows();
    }
    if (oldRows < m_fixedRows || rows < m_fixedRows)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void GridModel::setCols(int cols)
{
    cols = qMax(cols, 0);
    checkSize(rows(), cols);
    if (cols == m_cols)
        return;
    const int before = columnCount();
    const int after = qMax(0, cols - m_fixedCols);
    if (after > before)
        beginInsertColumns({}, before, after - 1);
    else if (after < before)
        beginRemoveColumns({}, after, before - 1);
    // Must run while m_cols still holds the old width and before the resize: a padded list is no
    // longer empty, so a record row would turn blank instead of keeping its text.
    ownAllRows();
    for (QStringList& row : m_cells)
        row.resize(cols);
    m_align.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
    m_cols = cols;
    if (after > before)
        endInsertColumns();
    else if (after < before)
        endRemoveColumns();
}

void GridModel::setFixedRows(int n)
{
    n = qBound(0, n, 1);
    if (n == m_fixedRows)
        return;
    // The fixed row joins or leaves the items, which shifts the mapping between grid and model
    // rows, so views are reset.
    beginResetModel();
    m_fixedRows = n;
    endResetModel();
}

void GridModel::setFixedCols(int n)
{
    n = qBound(0, n, 1);
    if (n == m_fixedCols)
        return;
    beginResetModel();
    m_fixedCols = n;
    endResetModel();
}

void GridModel::setRowTexts(int firstRow, QList<QStringList> rows)
{
    if (firstRow < 0)
        return;
    // In a 10-row grid, 5 lists from row 8 give last = 9, so three are ignored.
    const int last = qMin(firstRow + int(rows.size()), this->rows()) - 1;
    for (int r = firstRow; r <= last; ++r) {
        QStringList& cells = rows[r - firstRow];
        if (cells.size() != m_cols)
            cells.resize(m_cols);
        m_cells[r].swap(cells);
    }
    announceRows(firstRow, last);
}

void GridModel::setRowRecords(int firstRow, const QList<QStringList>& records, RecordCell cell)
{
    if (firstRow < 0 || !cell)
        return;
    const int last = qMin(firstRow + int(records.size()), rows()) - 1;
    if (last < firstRow)
        return;
    // Rows of earlier records outside the new range keep what they showed.
    for (int r = m_recordFirst; r < m_recordFirst + m_recordCount; ++r)
        if ((r < firstRow || r > last) && shownFromRecord(r))
            m_cells[r] = recordCells(r);
    // An empty list inside the record range is the mark shownFromRecord() tests. The loop above
    // has to finish first, since it still reads the old records through the old callback.
    for (int r = firstRow; r <= last; ++r)
        m_cells[r] = QStringList();
    m_records = records;
    m_recordCell = std::move(cell);
    m_recordFirst = firstRow;
    m_recordCount = last - firstRow + 1;
    announceRows(firstRow, last);
}

QStringList GridModel::recordCells(int row) const
{
    QStringList cells;
    cells.reserve(m_cols);
    const QStringList& record = m_records.at(row - m_recordFirst);
    for (int c = 0; c < m_cols; ++c)
        cells << m_recordCell(record, c);
    return cells;
}

void GridModel::ownAllRows()
{
    for (int r = m_recordFirst; r < m_recordFirst + m_recordCount; ++r)
        if (shownFromRecord(r))
            m_cells[r] = recordCells(r);
    m_records.clear();
    m_recordCell = {};
    m_recordFirst = m_recordCount = 0;
}

void GridModel::announceRows(int firstRow, int lastRow)
{
    if (lastRow < firstRow)
        return;
    if (firstRow < m_fixedRows)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
    // With one fixed row, grid rows 0 to 3 map to -1 to 2, and the items start at 0. For row 0
    // alone bottom is -1 and only the header signal is sent.
    const int top = qMax(modelRow(firstRow), 0);
    const int bottom = modelRow(lastRow);
    if (bottom >= top && columnCount() > 0)
        Q_EMIT dataChanged(index(top, 0), index(bottom, columnCount() - 1), {Qt::DisplayRole});
}

QString GridModel::text(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return {};
    if (shownFromRecord(row))
        return m_recordCell(m_records.at(row - m_recordFirst), col);
    return m_cells.at(row).at(col);
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    // The whole row is copied out of its record first; its own list is still empty, and
    // m_cells[row][col] would index outside it.
    if (shownFromRecord(row))
        m_cells[row] = recordCells(row);
    m_cells[row][col] = text;
    const int r = modelRow(row);
    const int c = modelCol(col);
    // The corner cell, in both the fixed row and the fixed column, is neither item nor header
    // section, so it sends no signal.
    if (r >= 0 && c >= 0) {
        const QModelIndex i = index(r, c);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
    } else if (r < 0 && c >= 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
    } else if (c < 0 && r >= 0) {
        Q_EMIT headerDataChanged(Qt::Vertical, r, r);
    }
}

void GridModel::clearText()
{
    m_records.clear();
    m_recordCell = {};
    m_recordFirst = m_recordCount = 0;
    // Rows that were shown from records have empty lists. With the records gone, text() reads
    // m_cells directly and needs m_cols entries in each.
    for (QStringList& row : m_cells)
        if (row.size() != m_cols)
            row.resize(m_cols);
    for (QStringList& row : m_cells)
        for (QString& cell : row)
            cell.clear();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

Qt::Alignment GridModel::columnAlignment(int col) const
{
    return col >= 0 && col < m_align.size() ? m_align.at(col) : Qt::AlignLeft | Qt::AlignVCenter;
}

void GridModel::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_align.size())
        return;
    m_align[col] = alignment;
    const int c = modelCol(col);
    if (c >= 0 && rowCount() > 0)
        Q_EMIT dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::TextAlignmentRole});
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMax(0, rows() - m_fixedRows);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMax(0, m_cols - m_fixedCols);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(gridRow(index.row()), gridCol(index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(gridCol(index.column())));
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_fixedRows > 0 ? text(m_fixedRows - 1, gridCol(section)) : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columnAlignment(gridCol(section)));
    } else if (role == Qt::DisplayRole) {
        return m_fixedCols > 0 ? text(gridRow(section), m_fixedCols - 1) : QString();
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
