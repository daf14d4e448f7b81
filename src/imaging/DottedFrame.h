#pragma once
// A frame over a canvas: a 1-pixel dotted border of one colour, transparent
// inside. Mouse presses go through it to the picture beneath.
#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>

class DottedFrame : public QWidget {
public:
    DottedFrame(QWidget* parent, const char* name, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    QList<QPoint> m_dots;
    QSize m_dotsFor;
};
