/*
 * Shows one picture in a widget whose place and size are held in twips and applied as whole
 * pixels. The picture is either kept decoded or held as file bytes with a known size; while such
 * bytes exist they take precedence, and the first paint or Picture() call decodes them. With
 * stretching off, a new picture or border resizes the control through fitToPicture() and Move().
 * Mouse events are turned into signals.
 */
#include "platform/forms/ImageControl.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/forms/MouseArgs.h"
#include "platform/forms/PictureBound.h"
#include "platform/forms/Twips.h"

namespace {
// Twips to whole pixels by the rule every other control is placed by, held
// inside what a widget can measure: a picture zoomed again and again keeps
// its size in twips but cannot overflow.
int pixelsOf(double twips)
{
    return std::clamp(Twips::toPixels(twips), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
}  // namespace

ImageControl::ImageControl(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    // The runtime reports moves without a button held too.
    setMouseTracking(true);
}

namespace {
// One conversion at load, so that every paint samples a format the raster
// engine reads directly.
QImage paintableImage(const QImage& picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_RGB32 ||
        picture.format() == QImage::Format_ARGB32_Premultiplied)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}
}  // namespace

QImage ImageControl::Picture() const
{
    decodeDeferred();
    return m_picture;
}

void ImageControl::setPicture(const QImage& picture)
{
    // Bytes left over here would win over the new picture: naturalSize() would report their size,
    // and the next paint would decode them in its place.
    m_deferredBytes.clear();
    m_deferredSize = QSize();
    m_picture = paintableImage(picture);
    if (!m_stretch)
        fitToPicture();
    update();
}

bool ImageControl::setPictureFile(const QString& path, QSize* refusedSize)
{
    QImage image = ReadBoundedPicture(path, refusedSize);
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

bool ImageControl::setPictureFileDeferred(const QString& path, QSize* refusedSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A rotation stored in the file is not applied, here or in decodeDeferred(), so the decoded
    // picture keeps the width and height measured now.
    reader.setAutoTransform(false);
    if (const QSize refused = RefusedPictureSize(reader); refused.isValid()) {
        if (refusedSize)
            *refusedSize = refused;
        return false;
    }
    if (!reader.canRead())
        return false;
    // What the decode would refuse for its size is refused now, above, not
    // when the picture is first asked for.
    const QSize size = AnnouncedPictureSize(reader);
    // Nothing in the control has changed up to here, so each early return keeps the previous
    // picture. The size must be known now, because fitToPicture() uses it before any decode.
    if (!size.isValid() || size.isEmpty())
        return false;
    m_picture = QImage();
    m_deferredBytes = std::move(bytes);
    m_deferredSize = size;
    if (!m_stretch)
        fitToPicture();
    update();
    return true;
}

void ImageControl::decodeDeferred() const
{
    if (m_deferredBytes.isEmpty())
        return;
    // Taking the bytes out first marks the decode as done, so a failing one is not repeated at
    // each paint. The local array must outlive the reader that reads from it.
    QByteArray bytes = std::exchange(m_deferredBytes, QByteArray());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    m_picture = paintableImage(ReadBoundedPicture(reader));
}

QSize ImageControl::naturalSize() const
{
    if (!m_deferredBytes.isEmpty())
        return m_deferredSize;
    return m_picture.isNull() ? QSize(0, 0) : m_picture.size();
}

void ImageControl::setStretch(bool on)
{
    m_stretch = on;
    if (!on)
        fitToPicture();
    update();
}

void ImageControl::setBorderStyle(Border border)
{
    m_border = border;
    const int b = borderPixels();
    // paintPicture() draws inside contentsRect(), so these margins keep the picture off the
    // border.
    setContentsMargins(b, b, b, b);
    if (!m_stretch)
        fitToPicture();
    update();
}

int ImageControl::borderPixels() const
{
    switch (m_border) {
    case Border::None:
        return 0;
    case Border::FixedSingle:
        return 1;
    case Border::Sunken3D:
        return 2;
    }
    return 0;
}

void ImageControl::fitToPicture()
{
    // The border counts on both sides. A 100 x 80 picture with Sunken3D needs 104 x 84 pixels,
    // which is 1560 x 1260 twips.
    const int b = 2 * borderPixels();
    const QSize natural = naturalSize();
    Move(m_left, m_top, Twips::fromPixels(natural.width() + b), Twips::fromPixels(natural.height() + b));
}

void ImageControl::Move(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = std::max(0.0, width);
    m_height = std::max(0.0, height);
    applyGeometry();
}

void ImageControl::applyGeometry()
{
    // setGeometry() can deliver move and resize events before it returns. The flag keeps their
    // handlers from replacing exact twips by rounded ones: 100 twips is 6 2/3 pixels and would
    // come back as a multiple of 15.
    m_applying = true;
    setGeometry(pixelsOf(m_left), pixelsOf(m_top), pixelsOf(m_width), pixelsOf(m_height));
    m_applying = false;
}

void ImageControl::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moved by other code than Move: take the new place as it is.
    if (!m_applying && (pixelsOf(m_left) != x() || pixelsOf(m_top) != y())) {
        m_left = Twips::fromPixels(x());
        m_top = Twips::fromPixels(y());
    }
}

void ImageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The pixel comparison covers events that arrive after the flag is cleared, as when a hidden
    // widget is shown later. A real change, say a layout giving 200 pixels of width, sets 3000
    // twips.
    if (!m_applying && (pixelsOf(m_width) != width() || pixelsOf(m_height) != height())) {
        m_width = Twips::fromPixels(width());
        m_height = Twips::fromPixels(height());
    }
}

void ImageControl::paintEvent(QPaintEvent* event)
{
    // The window has painted the background already.
    QPainter painter(this);
    paintBorder(painter);
    paintPicture(painter, event->rect());
}

void ImageControl::paintTo(QPainter& painter, const QRect& exposed) const
{
    if (autoFillBackground())
        painter.fillRect(exposed & rect(), palette().brush(backgroundRole()));
    paintBorder(painter);
    paintPicture(painter, exposed);
}

void ImageControl::paintBorder(QPainter& painter) const
{
    if (m_border == Border::FixedSingle) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so the rectangle is
        // shrunk to keep the right and bottom lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (m_border == Border::Sunken3D) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.frameShape = QFrame::StyledPanel;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 2;
        frame.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    }
}

void ImageControl::paintPicture(QPainter& painter, const QRect& exposed) const
{
    decodeDeferred();
    if (m_picture.isNull())
        return;
    const QRect content = contentsRect();
    const QRect area = exposed & content;
    if (area.isEmpty())
        return;
    if (!m_stretch) {
        // Natural size: one source pixel to a screen pixel, no scaling at all.
        painter.drawImage(area.topLeft(), m_picture, area.translated(-content.topLeft()));
        return;
    }
    // Source pixels per screen pixel. The non-empty area lies within content, so neither division
    // is by zero.
    const double sx = m_picture.width() / double(content.width());
    const double sy = m_picture.height() / double(content.height());
    // The source part under the exposed area, widened by one source pixel so
    // that smoothing at its edges reads the same neighbours as a full repaint
    // would (no seams between repainted strips); the painter's clip keeps the
    // drawing inside the exposed area.
    QRectF source((area.x() - content.x()) * sx, (area.y() - content.y()) * sy, area.width() * sx,
                  area.height() * sy);
    source = QRectF(QPointF(std::floor(source.left()) - 1, std::floor(source.top()) - 1),
                    QPointF(std::ceil(source.right()) + 1, std::ceil(source.bottom()) + 1))
                 .intersected(QRectF(m_picture.rect()));
    if (source.isEmpty())
        return;
    // The widened source is mapped back at the same scale. For a picture 4000 pixels wide in 1000
    // pixels of content from x = 0, sx is 4; exposing 50 pixels from x = 100 gives source 400 to
    // 600, widened to 399 to 601, and a target starting at 99.75 and 50.5 wide.
    const QRectF target(content.x() + source.x() / sx, content.y() + source.y() / sy, source.width() / sx,
                        source.height() / sy);
    // The painter may belong to a caller of paintTo(), so its clip and render hints are put back
    // afterwards.
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, m_picture, source);
    painter.restore();
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseMove(a.button, a.shift, a.x, a.y);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseUp(a.button, a.shift, a.x, a.y);
    // Qt keeps sending mouse events to the pressed widget even outside its bounds, hence the
    // position check. Click follows MouseUp.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT Click();
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press. Setting the flag lets the next release
    // count, so a left double click gives MouseDown, MouseUp, Click, DblClick, MouseDown, MouseUp,
    // Click.
    m_pressed = true;
    Q_EMIT DblClick();
    const MouseArgs a = RuntimeMouse(event);
    Q_EMIT MouseDown(a.button, a.shift, a.x, a.y);
}
