#pragma once
// A frame over a canvas: a 1-pixel dotted border of one colour, transparent
// inside. Mouse presses go through it to the picture beneath.
#include <QBrush>
#include <QColor>
#include <QWidget>

class DottedFrame : public QWidget {
public:
    DottedFrame(QWidget* parent, const char* name, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    QBrush m_tile;  // one dot in a 2 x 2 tile, made at the first paint
};
