#include "imaging/CanvasPicture.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

void CanvasPicture::paintInBands(QPainter& painter, const QRect& area) const
{
    // The painter splits an area of 96 rows or more among its threads.
    constexpr int kBandRows = 64;
    for (int top = area.top(); top <= area.bottom(); top += kBandRows)
        paintPicture(painter, QRect(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top)));
}

bool CanvasPicture::keepsShown(const Kept& k) const
{
    return !k.pixels.isNull() && k.key == Picture().cacheKey() && k.size == size();
}

void CanvasPicture::paintTo(QPainter& painter, const QRect& exposed) const
{
    const QImage& picture = Picture();
    if (picture.isNull() || !Stretch() || BorderStyle() != Border::None || autoFillBackground()) {
        ImageControl::paintTo(painter, exposed);
        return;
    }
    const QRect part = exposed & rect();
    QRegion rest(part);
    const Kept& shown = m_kept[0];
    if (keepsShown(shown)) {
        const QRect covered = shown.rect & part;
        if (!covered.isEmpty()) {
            painter.drawImage(covered.topLeft(), shown.pixels, covered.translated(-shown.rect.topLeft()));
            rest -= covered;
        }
    }
    for (const QRect& r : rest)
        paintInBands(painter, r);
}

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
    Kept* kept = &m_kept[0];
    if (!keepsShown(*kept) && keepsShown(m_kept[1]) && m_kept[1].rect.contains(exposed))
        std::swap(m_kept[0], m_kept[1]);
    const bool resized = !keepsShown(*kept);
    if (resized || !kept->rect.contains(exposed)) {
        // A new size keeps the pixels of the size before in the second place.
        if (resized && !kept->pixels.isNull())
            std::swap(m_kept[0], m_kept[1]);
        const QRect seen = visibleRegion().boundingRect();
        // A new size or picture (a zoom step) scales only what is seen; the
        // margin for drags comes with the first drag past it.
        const int margin = resized ? 0 : kMargin;
        kept->rect = (seen.adjusted(-margin, -margin, margin, margin) & rect()) | exposed;
        const QRect also = m_keptAlso & rect();
        if (!also.isEmpty())
            kept->rect |= also;
        const bool alpha = picture.hasAlphaChannel();
        const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // The kept pixels reuse a store that only grows: fresh memory for
        // every new size costs a page fault per 4 KB, more than the drawing.
        const qsizetype bytes = qsizetype(kept->rect.width()) * kept->rect.height() * 4;
        if (kept->store.sizeInBytes() < bytes)
            kept->store = QImage(kept->rect.size(), QImage::Format_RGB32);
        kept->pixels =
            QImage(kept->store.bits(), kept->rect.width(), kept->rect.height(), kept->rect.width() * 4, format);
        // An opaque picture covers every kept pixel; only a see-through one
        // needs the clear underneath.
        if (alpha)
            kept->pixels.fill(Qt::transparent);
        QPainter cachePainter(&kept->pixels);
        cachePainter.translate(-kept->rect.topLeft());
        paintInBands(cachePainter, kept->rect);
        kept->key = picture.cacheKey();
        kept->size = size();
    }
    QPainter painter(this);
    painter.drawImage(exposed.topLeft(), kept->pixels, exposed.translated(-kept->rect.topLeft()));
}
