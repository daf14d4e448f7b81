#pragma once
// The cells of the runtime's flex grid as a table model: Rows x Cols text
// cells addressed (row, column) from 0, of which the first FixedRows rows and
// FixedCols columns are the fixed (header) cells. The model shows the
// scrolling cells as its items and the last fixed row and column as its
// header sections, so that a view keeps them in place while it scrolls.
// Cells outside the grid read as "" and ignore writes.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // No grid is allowed more cells than this; asking for more throws
    // std::length_error and keeps the grid as it was.
    static constexpr std::int64_t kMaxCells = 8 * 1024 * 1024;

    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return int(m_cells.size()); }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    // At most one fixed row and one fixed column; a value above 1 counts as 1.
    void setFixedRows(int n);
    void setFixedCols(int n);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    // Empties every cell and keeps the size.
    void clearText();
    // Rows firstRow, firstRow + 1, ... take the given cells (each list cut or
    // padded to the grid's columns) in one step with one change signal, so
    // that filling ten thousand rows costs no signal per cell. Rows past the
    // grid's end are left out.
    void setRowTexts(int firstRow, QList<QStringList> rows);
    // The text of grid column `col` for one record of a caller's table.
    using RecordCell = std::function<QString(const QStringList& record, int col)>;
    // Rows firstRow, firstRow + 1, ... show the given records through `cell`
    // (asked only for columns of the grid) in one step with one change
    // signal. The records are shared with the caller's table, not copied, so
    // ten thousand records cost no list and no string per row; a row keeps
    // cells of its own once one of them is written, and the caller changing
    // its table later changes nothing here. Rows past the grid's end are left
    // out.
    void setRowRecords(int firstRow, const QList<QStringList>& records, RecordCell cell);

    Qt::Alignment columnAlignment(int col) const;
    void setColumnAlignment(int col, Qt::Alignment alignment);

    // Model rows and columns <-> grid rows and columns.
    int gridRow(int modelRow) const { return modelRow + m_fixedRows; }
    int gridCol(int modelCol) const { return modelCol + m_fixedCols; }
    int modelRow(int gridRow) const { return gridRow - m_fixedRows; }
    int modelCol(int gridCol) const { return gridCol - m_fixedCols; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static void checkSize(std::int64_t rows, std::int64_t cols);
    // A row shown from a record has no cells of its own (an empty list).
    bool shownFromRecord(int row) const
    {
        return row >= m_recordFirst && row < m_recordFirst + m_recordCount && m_cells.at(row).isEmpty();
    }
    QStringList recordCells(int row) const;
    // Gives the rows still shown from records cells of their own and lets the records go.
    void ownAllRows();
    void announceRows(int firstRow, int lastRow);

    QList<QStringList> m_cells;
    QList<QStringList> m_records;
    RecordCell m_recordCell;
    int m_recordFirst = 0;
    int m_recordCount = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QList<Qt::Alignment> m_align;
};
