/*
 * Makes flat push buttons whose whole face, caption included, is a drawn picture. BuilderButton
 * creates one and passes it to DressBuilderButton, which can also be used on an existing button;
 * that draws the face, sets it as the icon and places the button. Positions and sizes come in
 * twips, while the pictures are in pixels.
 */
#include "website/BuilderButtons.h"

#include <QIcon>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

QPixmap BuilderButtonFace(const QString& text, QSize size, const QColor& colour)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(std::max(9, std::min(13, size.height() - 8)));
    // A button more than twice as high as wide gets its caption one character per line, and its
    // width then sets the text size.
    const bool upright = size.height() > size.width() * 2;
    if (upright)
        f.setPixelSize(std::max(9, std::min(13, size.width() - 6)));
    f.setBold(true);
    p.setFont(f);
    QString words = text;
    if (upright) {
        words.clear();
        for (QChar c : text)
            words += QString(c) + QLatin1Char('\n');
        words.chop(1);
    }
    p.drawText(pm.rect(), Qt::AlignCenter, words);
    return pm;
}

QPixmap HideCrossPicture(int pixels)
{
    QPixmap pm(pixels, pixels);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 2.5));
    const int m = pixels / 4;
    p.drawLine(m, m, pixels - m, pixels - m);
    p.drawLine(pixels - m, m, m, pixels - m);
    p.setPen(QColor(160, 160, 160));
    p.setBrush(Qt::NoBrush);
    // One less than the size, because the outline's right and bottom edges fall one pixel beyond
    // the rectangle.
    p.drawRect(0, 0, pixels - 1, pixels - 1);
    return pm;
}

void DressBuilderButton(QPushButton* b, QWidget* parent, const QString& face, int left, int top, int width, int height)
{
    if (b->parentWidget() != parent)
        b->setParent(parent);
    const QSize size(Twips::toPixels(width), Twips::toPixels(height));
    b->setIcon(QIcon(BuilderButtonFace(face, size, QColor(0x2f, 0x7f, 0xc8))));
    b->setIconSize(size);
    // The caption exists only as pixels in the icon, so screen readers need it here.
    b->setAccessibleName(face);
    b->setToolTip(face);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0}"));
    Form::placeTwips(b, left, top, width, height);
    // Needed because setParent hides a widget, and a new child of a visible parent starts hidden.
    b->show();
}

QPushButton* BuilderButton(QWidget* parent, const QString& name, const QString& face, int left, int top, int width,
                           int height)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    DressBuilderButton(b, parent, face, left, top, width, height);
    return b;
}
