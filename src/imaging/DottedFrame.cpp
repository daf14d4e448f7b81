#include "imaging/DottedFrame.h"

#include <QImage>
#include <QPainter>

DottedFrame::DottedFrame(QWidget* parent, const char* name, const QColor& color) : QWidget(parent), m_color(color)
{
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DottedFrame::paintEvent(QPaintEvent*)
{
    // Every other pixel along each edge, counted from the corner the edge
    // starts at: the top and bottom rows from the left, the side columns from
    // the top, so the far corners are dotted only when the length is odd.
    // Four rectangles filled with a 2 x 2 tile of one dot: a dashed pen
    // strokes every dash as a shape of its own, and single points cost a
    // call each, both many times slower for a frame repainted on every drag
    // step.
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    if (m_tile.style() == Qt::NoBrush) {
        QImage tile(2, 2, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        tile.setPixelColor(0, 0, m_color);
        m_tile = QBrush(tile);
    }
    QPainter p(this);
    const auto edge = [&](const QRect& r, const QPoint& firstDot) {
        p.setBrushOrigin(firstDot);
        p.fillRect(r, m_tile);
    };
    edge(QRect(0, 0, w, 1), QPoint(0, 0));
    if (h > 1)
        edge(QRect(0, h - 1, w, 1), QPoint(0, h - 1));
    if (h > 3) {
        // The columns between the rows, their first dot two below the top.
        edge(QRect(0, 2, 1, h - 3), QPoint(0, 2));
        if (w > 1)
            edge(QRect(w - 1, 2, 1, h - 3), QPoint(w - 1, 2));
    }
}
