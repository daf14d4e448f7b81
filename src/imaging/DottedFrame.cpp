#include "imaging/DottedFrame.h"

#include <QPainter>

DottedFrame::DottedFrame(QWidget* parent, const char* name, const QColor& color) : QWidget(parent), m_color(color)
{
    setObjectName(QString::fromUtf8(name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DottedFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
