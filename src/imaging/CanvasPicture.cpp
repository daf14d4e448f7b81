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
    if (m_direct) {
        QPainter painter(this);
        paintPicture(painter, exposed);
        return;
    }
    const bool resized = m_cache.isNull() || m_cacheKey != picture.cacheKey() || m_cacheSize != size();
    if (resized || !m_cacheRect.contains(exposed)) {
        const QRect seen = visibleRegion().boundingRect();
        // A new size or picture (a zoom step) scales only what is seen; the
        // margin for drags comes with the first drag past it.
        const int margin = resized ? 0 : kMargin;
        m_cacheRect = (seen.adjusted(-margin, -margin, margin, margin) & rect()) | exposed;
        const bool alpha = picture.hasAlphaChannel();
        const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // The kept pixels reuse one store that only grows: fresh memory for
        // every new size costs a page fault per 4 KB, more than the drawing.
        const qsizetype bytes = qsizetype(m_cacheRect.width()) * m_cacheRect.height() * 4;
        if (m_store.sizeInBytes() < bytes)
            m_store = QImage(m_cacheRect.size(), QImage::Format_RGB32);
        m_cache = QImage(m_store.bits(), m_cacheRect.width(), m_cacheRect.height(), m_cacheRect.width() * 4, format);
        // An opaque picture covers every kept pixel; only a see-through one
        // needs the clear underneath.
        if (alpha)
            m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        cachePainter.translate(-m_cacheRect.topLeft());
        paintPicture(cachePainter, m_cacheRect);
        m_cacheKey = picture.cacheKey();
        m_cacheSize = size();
    }
    QPainter painter(this);
    painter.drawImage(exposed.topLeft(), m_cache, exposed.translated(-m_cacheRect.topLeft()));
}
