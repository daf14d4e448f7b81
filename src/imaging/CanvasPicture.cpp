#include "imaging/CanvasPicture.h"

#include <QPaintEvent>
#include <QPainter>

void CanvasPicture::paintEvent(QPaintEvent* event)
{
    const QImage& picture = Picture();
    if (picture.isNull() || !Stretch() || BorderStyle() != Border::None) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        ImageControl::paintEvent(event);
        return;
    }
    // Every pixel is painted, so the canvas need not paint under it.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.hasAlphaChannel());
    const QRect exposed = event->rect() & rect();
    const bool resized = m_cache.isNull() || m_cacheKey != picture.cacheKey() || m_cacheSize != size();
    if (resized || !m_cacheRect.contains(exposed)) {
        const QRect seen = visibleRegion().boundingRect();
        // A new size or picture (a zoom step) scales only what is seen; the
        // margin for drags comes with the first drag past it.
        const int margin = resized ? 0 : kMargin;
        m_cacheRect = (seen.adjusted(-margin, -margin, margin, margin) & rect()) | exposed;
        m_cache = QImage(m_cacheRect.size(),
                         picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        m_cache.fill(picture.hasAlphaChannel() ? Qt::transparent : Qt::white);
        QPainter cachePainter(&m_cache);
        cachePainter.translate(-m_cacheRect.topLeft());
        paintPicture(cachePainter, m_cacheRect);
        m_cacheKey = picture.cacheKey();
        m_cacheSize = size();
    }
    QPainter painter(this);
    painter.drawImage(exposed.topLeft(), m_cache, exposed.translated(-m_cacheRect.topLeft()));
}
