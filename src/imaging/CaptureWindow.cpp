/*
 * Renders widgets into RGB32 images or onto a caller's painter. Each function shifts the asked
 * rectangle into the widget's or control's own coordinates, cuts it to what is really there, and
 * paints that part at its offset. CaptureWindow goes through a grabbed pixmap and a blit,
 * CaptureWidgets renders straight into the result, and PaintControls walks a list of siblings. No
 * state is kept between calls.
 */
#include "imaging/CaptureWindow.h"

#include "imaging/CanvasPicture.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/Picture.h"
#include "imaging/PixelDC.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

QImage CaptureWindow(QWidget* hWndSrc, bool bClient, int LeftSrc, int TopSrc, int WidthSrc,
                     int HeightSrc, const QColor& fill)
{
    if (!hWndSrc || WidthSrc <= 0 || HeightSrc <= 0)
        return {};
    // Where the widget's own (0, 0) lies in the coordinates asked for.
    QPoint origin;
    // With a frame 8 pixels wide at the left and 31 high at the top, origin is (8, 31), so a
    // request at (0, 0) becomes asked (-8, -31). The widget's pixels then land at (8, 31) in the
    // picture and the frame's area keeps `fill`.
    if (bClient)
        origin = -hWndSrc->contentsRect().topLeft();
    else if (hWndSrc->isWindow())
        origin = hWndSrc->geometry().topLeft() - hWndSrc->frameGeometry().topLeft();

    // The part of the widget inside the rectangle; the rest stays `fill`.
    const QRect asked(LeftSrc - origin.x(), TopSrc - origin.y(), WidthSrc, HeightSrc);
    const QRect part = asked & hWndSrc->rect();
    QImage picture(WidthSrc, HeightSrc, QImage::Format_RGB32);
    picture.fill(fill);
    if (part.isEmpty())
        return picture;
    QImage rendered = hWndSrc->grab(part).toImage();
    if (rendered.size() != part.size())  // a high-density screen renders more pixels
        rendered = rendered.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    rendered = CreateBitmapPicture(rendered);

    PixelDC target = PixelDC::forImage(picture);
    const PixelDC source = PixelDC::forReading(rendered);
    BitBlt(&target, part.x() - asked.x(), part.y() - asked.y(), part.width(), part.height(), &source, 0, 0,
           SRCCOPY);
    return picture;
}

QImage CaptureWidgets(QWidget* hWndSrc, int LeftSrc, int TopSrc, int WidthSrc, int HeightSrc, const QColor& fill)
{
    if (!hWndSrc || WidthSrc <= 0 || HeightSrc <= 0)
        return {};
    const QPoint origin = hWndSrc->isWindow() ? hWndSrc->geometry().topLeft() - hWndSrc->frameGeometry().topLeft()
                                              : QPoint();
    const QRect asked(LeftSrc - origin.x(), TopSrc - origin.y(), WidthSrc, HeightSrc);
    const QRect part = asked & hWndSrc->rect();
    QImage picture(WidthSrc, HeightSrc, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(1.0);
    // A new QImage holds undefined pixels, so what the render below does not reach must be filled
    // here. A rectangle wholly inside the widget skips this.
    if (part != asked) {
        QPainter painter(&picture);
        const QRegion outside = QRegion(QRect(QPoint(0, 0), asked.size())) - part.translated(-asked.topLeft());
        for (const QRect& r : outside)
            painter.fillRect(r, fill);
    }
    if (!part.isEmpty())
        hWndSrc->render(&picture, part.topLeft() - asked.topLeft(), QRegion(part),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void PaintControls(QPainter& painter, const QList<QWidget*>& controls, const QRect& part)
{
    for (QWidget* control : controls) {
        if (!control || control->isHidden() || control->isWindow())
            continue;
        const QRect clip = part & control->geometry();
        if (clip.isEmpty())
            continue;
        // A control at (100, 50) sized 200 x 100 and a part at (150, 60) give a local corner of
        // (50, 10). The translation below is then (-50, -10), which puts that corner on the
        // painter's origin.
        const QRect local = clip.translated(-control->pos());
        auto* picture = qobject_cast<ImageControl*>(control);
        auto* label = qobject_cast<WaterMarkLabel*>(control);
        // A control with controls of its own paints them through a render.
        if ((!picture && !label) || !control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            // The region's corner, not the control's, lands on the offset.
            control->render(&painter, clip.topLeft() - part.topLeft(), QRegion(local), QWidget::DrawChildren);
            continue;
        }
        // Save and restore keep one control's offset and clip from reaching the next. The label's
        // paintTo is given no area, so the clip alone holds it to the part.
        painter.save();
        painter.translate(control->pos() - part.topLeft());
        painter.setClipRect(local);
        if (picture)
            picture->paintTo(painter, local);
        else
            label->paintTo(painter);
        painter.restore();
    }
}
