#pragma once
// A frame over a canvas: a 1-pixel dotted border of one colour, transparent
// inside. Mouse presses go through it to the picture beneath.
#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

class DottedFrame : public QWidget {
public:
    DottedFrame(QWidget* parent, const char* name, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    // The dotted rows and columns for the size they were made for.
    QImage m_row, m_column;
    QSize m_linesFor;
};
