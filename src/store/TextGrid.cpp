/*
 * Holds text cells in rows of equal width, so one bounds check covers a cell access, and gives out
 * a single shared queue grid.
 */
#include "store/TextGrid.h"

void TextGrid::clear()
{
    for (QStringList& row : m_cells)
        row.fill(QString());
}

QString TextGrid::textMatrix(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(row).at(col);
}

void TextGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
        return;
    m_cells[row][col] = text;
}

void TextGrid::resize(int rows, int cols)
{
    rows = qMax(0, rows);
    m_cols = qMax(0, cols);
    m_cells.resize(rows);
    // Rows kept from before need the new width too, since textMatrix checks col against m_cols
    // alone.
    for (QStringList& row : m_cells)
        row.resize(m_cols);
}

TextGrid& DownloadQueue()
{
    static TextGrid queue;
    return queue;
}
