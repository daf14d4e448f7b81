/*
 * Draws the arrow pictures for moving a row up or down and colours a row's text box.
 */
#include "sitecontent/CategoryRows.h"

#include <QLineEdit>
#include <QPainter>
#include <QPolygon>

QImage MoveArrowPicture(bool up)
{
    QImage picture(23, 17, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 90, 160));
    p.setBrush(QColor(60, 140, 220));
    // The down arrow is the up arrow mirrored, each y becoming 17 - y.
    const QPolygon arrow = up ? QPolygon({QPoint(11, 2), QPoint(19, 10), QPoint(14, 10), QPoint(14, 15),
                                          QPoint(8, 15), QPoint(8, 10), QPoint(3, 10)})
                              : QPolygon({QPoint(11, 15), QPoint(19, 7), QPoint(14, 7), QPoint(14, 2),
                                          QPoint(8, 2), QPoint(8, 7), QPoint(3, 7)});
    p.drawPolygon(arrow);
    return picture;
}

void SetRowBoxColor(QLineEdit* box, const QColor& color)
{
    // Changing a copy of the box's palette keeps its other colours.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    box->setPalette(p);
}
