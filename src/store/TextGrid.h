#pragma once
// A grid of text cells addressed (row, column) from 0: what the hidden data
// window's grids are to the program. Cells outside the grid read as "" and
// ignore writes.
#include <QList>
#include <QString>
#include <QStringList>

class TextGrid {
public:
    TextGrid(int rows = 0, int cols = 0) { resize(rows, cols); }

    int rows() const { return int(m_cells.size()); }
    int cols() const { return m_cols; }
    // Resizing keeps the cells that still fit; new cells are empty.
    void setRows(int rows) { resize(rows, m_cols); }
    void setCols(int cols) { resize(rows(), cols); }
    // Empties every cell and keeps the size.
    void clear();

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

private:
    void resize(int rows, int cols);

    QList<QStringList> m_cells;
    int m_cols = 0;
};

// The download queue, grdT(0) of the hidden data window frmDB: row 0 is a
// header, data rows from 1; column 0 the address, 1 the local file, 4 the
// result, 5 and 6 the caller's own.
TextGrid& DownloadQueue();
