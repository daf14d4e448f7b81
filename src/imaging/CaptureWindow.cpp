#include "imaging/CaptureWindow.h"

#include "imaging/Picture.h"
#include "imaging/PixelDC.h"

#include <QPixmap>
#include <QWidget>

QImage CaptureWindow(QWidget* hWndSrc, bool bClient, int LeftSrc, int TopSrc, int WidthSrc,
                     int HeightSrc)
{
    if (!hWndSrc || WidthSrc <= 0 || HeightSrc <= 0)
        return {};
    // Where the widget's own (0, 0) lies in the coordinates asked for.
    QPoint origin;
    if (bClient)
        origin = -hWndSrc->contentsRect().topLeft();
    else if (hWndSrc->isWindow())
        origin = hWndSrc->geometry().topLeft() - hWndSrc->frameGeometry().topLeft();

    QImage rendered = hWndSrc->grab().toImage();
    if (rendered.size() != hWndSrc->size())  // a high-density screen renders more pixels
        rendered = rendered.scaled(hWndSrc->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    rendered = CreateBitmapPicture(rendered);

    QImage picture(WidthSrc, HeightSrc, QImage::Format_RGB32);
    picture.fill(Qt::black);
    PixelDC target = PixelDC::forImage(picture);
    const PixelDC source = PixelDC::forReading(rendered);
    BitBlt(&target, 0, 0, WidthSrc, HeightSrc, &source, LeftSrc - origin.x(), TopSrc - origin.y(),
           SRCCOPY);
    return picture;
}
