#include "imaging/DottedFrame.h"

#include <QPainter>

DottedFrame::DottedFrame(QWidget* parent, const char* name, const QColor& color) : QWidget(parent), m_color(color)
{
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

namespace {

// A line of `length` pixels, one pixel thick, dotted at every other pixel
// from its start.
QImage dottedLine(int length, bool across, const QColor& color)
{
    QImage line(across ? length : 1, across ? 1 : length, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    const QRgb dot = color.rgba();
    for (int i = 0; i < length; i += 2)
        line.setPixel(across ? i : 0, across ? 0 : i, dot);
    return line;
}

}  // namespace

void DottedFrame::paintEvent(QPaintEvent*)
{
    // Every other pixel along each edge, counted from where the edge starts:
    // the top and bottom rows from the left, the side columns from two below
    // the top down to the row above the bottom one. The two rows and the two
    // columns are one picture each, made when the size changes and drawn
    // whole: a dashed pen strokes every dash as a shape of its own, and a
    // point per dot costs a call each, both many times slower for a frame
    // repainted on every zoom and drag step.
    const int w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    if (m_linesFor != size()) {
        m_row = dottedLine(w, true, m_color);
        m_column = h > 3 ? dottedLine(h - 3, false, m_color) : QImage();
        m_linesFor = size();
    }
    QPainter p(this);
    p.drawImage(0, 0, m_row);
    if (h > 1)
        p.drawImage(0, h - 1, m_row);
    if (!m_column.isNull()) {
        p.drawImage(0, 2, m_column);
        if (w > 1)
            p.drawImage(w - 1, 2, m_column);
    }
}
