#include "imaging/DottedFrame.h"

#include <QPainter>

DottedFrame::DottedFrame(QWidget* parent, const char* name, const QColor& color) : QWidget(parent), m_color(color)
{
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DottedFrame::paintEvent(QPaintEvent*)
{
    // Every other pixel along the edge, as single points: a dashed pen makes
    // the painter stroke each dash on its own, many times slower for a frame
    // that is repainted on every drag step.
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    if (m_dots.isEmpty() || m_dotsFor != size()) {
        m_dots.clear();
        for (int x = 0; x < w; x += 2) {
            m_dots << QPoint(x, 0);
            if (h > 1)
                m_dots << QPoint(x, h - 1);
        }
        for (int y = 2; y < h - 1; y += 2) {
            m_dots << QPoint(0, y);
            if (w > 1)
                m_dots << QPoint(w - 1, y);
        }
        m_dotsFor = size();
    }
    QPainter p(this);
    p.setPen(QPen(m_color, 0));
    p.drawPoints(m_dots.constData(), int(m_dots.size()));
}
