#pragma once
// The runtime's flex grid over a table model: text cells (TextMatrix) in Rows
// x Cols, with a fixed header row and column, a current cell (Row, Col), the
// first visible row (TopRow), column widths in twips and the format string.
// The view draws only the rows on the screen, so ten thousand rows cost ten
// thousand rows of strings and no widgets.
#include <QTableView>

#include "platform/forms/GridModel.h"

class Grid : public QTableView {
    Q_OBJECT
public:
    enum class SelectionMode { Free, ByRow };

    Grid(QWidget* parent, const char* name = nullptr);

    int Rows() const { return m_model->rows(); }
    void setRows(int rows);
    int Cols() const { return m_model->cols(); }
    void setCols(int cols);
    int FixedRows() const { return m_model->fixedRows(); }
    void setFixedRows(int n);
    int FixedCols() const { return m_model->fixedCols(); }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const { return m_model->text(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { m_model->setText(row, col, text); }

    // The current cell; a row or column in the fixed part, or outside the
    // grid, leaves it where it is.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // The first row shown below the fixed row.
    int TopRow() const;
    void setTopRow(int row);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;  // Qt::Alignment bits
    void setColAlignment(int col, Qt::Alignment alignment);

    QString FormatString() const { return m_format; }
    // Sets the number of columns to the format's entries, the captions of
    // row 0 (and of column 0 after ";"), the marked columns' alignment, and
    // sizes each headed column to its caption.
    void setFormatString(const QString& format);

    // Sizes the columns first to last to their widest text, the caption
    // included, and lets column `last` also take the width the view has left,
    // now and whenever the view's width changes. A column width set later by
    // setColWidth stays as set. A grid out of sight (behind another tab, in a
    // window not shown yet) is sized when it comes into sight, or earlier when
    // a column width is asked for or set, to the texts it holds then: laying
    // out the texts of a thousand rows is most of the cost of filling a list
    // that the member may never look at.
    void fitColsToContents(int first, int last);

    // Empties every cell, the fixed ones included; sizes and format stay.
    void Clear();

    SelectionMode selectionByRow() const { return m_selection; }
    void setSelectionMode(SelectionMode mode);

    GridModel* cells() const { return m_model; }

Q_SIGNALS:
    void Click();
    void DblClick();
    void RowColChange();
    // Mouse events with the button (1 left, 2 right, 4 middle), the keys
    // (1 Shift, 2 Ctrl, 4 Alt) and the place in twips from the grid's corner.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;

private:
    // Does a fitColsToContents that waits for the grid to be seen.
    void fitWaitingCols();
    int m_fitFirst = 0;
    int m_fitLast = -1;
    bool m_fitWaiting = false;

    // The filling column of fitColsToContents takes the room left over.
    void stretchFilledCol();
    int m_fillCol = -1;
    int m_fillContent = 0;
    bool m_stretching = false;

    GridModel* m_model;
    QString m_format;
    SelectionMode m_selection = SelectionMode::Free;
    bool m_pressInside = false;
};
