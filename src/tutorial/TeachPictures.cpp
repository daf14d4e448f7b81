/*
 * Paints the tutorial panel's buttons and slider pieces in code, so no image files are needed. A
 * button is asked for by a three-character key, which button() checks against buttonKeys() and
 * splits into a shape and a state for drawButton. The slider pieces take a pixel size from the
 * caller instead. Each function returns a fresh image with a transparent ground and keeps no
 * state.
 */
#include "tutorial/TeachPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace TeachPictures {

namespace {

enum class Shape { Back, Next, Pause, Play };
// 0 disabled, 1 normal, 2 pressed (and the bright phase of a blink).
QImage drawButton(Shape shape, int state)
{
    QImage image(kButtonSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = state == 0 ? QColor(0xd8, 0xd8, 0xd8) : state == 1 ? QColor(0x3d, 0x7e, 0xd6)
                                                                           : QColor(0xff, 0x8a, 0x1e);
    const QColor edge = state == 0 ? QColor(0xa8, 0xa8, 0xa8) : face.darker(140);
    const QColor mark = state == 0 ? QColor(0x90, 0x90, 0x90) : Qt::white;
    // A round face, pushed one pixel down when pressed.
    const qreal shift = state == 2 ? 1.0 : 0.0;
    // The coordinates are fixed: with its outline and the pressed shift the disc reaches to 20 by
    // 22 pixels, which kButtonSize must leave room for.
    const QRectF disc(1.5, 2.5 + shift, 18, 18);
    p.setPen(QPen(edge, 1));
    p.setBrush(face);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // The symbols are placed from the disc's centre, so they move down with it when pressed, from
    // (10.5, 11.5) to (10.5, 12.5).
    const QPointF c = disc.center();
    switch (shape) {
    case Shape::Back:
        p.drawPolygon(QPolygonF({c + QPointF(-5, 0), c + QPointF(3, -5), c + QPointF(3, 5)}));
        break;
    case Shape::Next:
        p.drawPolygon(QPolygonF({c + QPointF(5, 0), c + QPointF(-3, -5), c + QPointF(-3, 5)}));
        break;
    case Shape::Pause:
        p.drawRect(QRectF(c.x() - 4, c.y() - 5, 3, 10));
        p.drawRect(QRectF(c.x() + 1, c.y() - 5, 3, 10));
        break;
    case Shape::Play:
        p.drawPolygon(QPolygonF({c + QPointF(5, 0), c + QPointF(-3, -6), c + QPointF(-3, 6)}));
        break;
    }
    return image;
}

}  // namespace

// Doubles as the list of valid keys for button(). Pause and play have no disabled picture, hence
// no BC0 or BP0.
QStringList buttonKeys()
{
    return {QStringLiteral("BL0"), QStringLiteral("BL1"), QStringLiteral("BL2"), QStringLiteral("BR0"),
            QStringLiteral("BR1"), QStringLiteral("BR2"), QStringLiteral("BC1"), QStringLiteral("BC2"),
            QStringLiteral("BP1"), QStringLiteral("BP2")};
}

QImage button(const QString& key)
{
    // An unknown key yields a null image. The check also ensures that the third character is a
    // digit and that only 'P' can reach the default below.
    if (key.size() != 3 || !buttonKeys().contains(key))
        return {};
    // "BR2" gives state 2 and, through its 'R', the pressed next button.
    const int state = key.at(2).digitValue();
    switch (key.at(1).toLatin1()) {
    case 'L': return drawButton(Shape::Back, state);
    case 'R': return drawButton(Shape::Next, state);
    case 'C': return drawButton(Shape::Pause, state);
    default: return drawButton(Shape::Play, state);
    }
}

QImage knob(QSize size)
{
    // At least one pixel each way, since QPainter cannot paint on a null image.
    QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its outline, so half a pixel is taken off each side to keep
    // the line inside the image.
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, r.width() / 3, r.width() / 3);
    p.setPen(QPen(QColor(0x2a, 0x5d, 0xa8), 1));
    p.setBrush(QColor(0xf4, 0xf8, 0xff));
    p.drawPath(path);
    return image;
}

QImage track(QSize size)
{
    QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The groove takes a third of the height but never less than 3 pixels: 13 high gives about
    // 4.3, 6 high gives 3. It is then centred vertically.
    const qreal h = std::max<qreal>(3, image.height() / 3.0);
    const QRectF groove(0.5, (image.height() - h) / 2, image.width() - 1, h);
    p.setPen(QPen(QColor(0x8c, 0x9b, 0xb0), 1));
    p.setBrush(QColor(0xdd, 0xe4, 0xee));
    // A radius of half the height makes the ends fully round.
    p.drawRoundedRect(groove, h / 2, h / 2);
    return image;
}

QImage pageLabelBackground(QSize size)
{
    QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0x8c, 0x9b, 0xb0), 1));
    p.setBrush(QColor(0xee, 0xf2, 0xf8));
    p.drawRoundedRect(r, 3, 3);
    return image;
}

}  // namespace TeachPictures
