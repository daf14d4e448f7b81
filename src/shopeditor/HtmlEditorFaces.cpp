/*
 * Paints the editor's tool-bar icons from lines, shapes and letters instead of loading picture
 * files. WebToolFace asks facePixmap for an enabled and a disabled picture of a key; facePixmap
 * prepares the canvas and the ink, and drawFace picks the drawing by key. Coordinates are
 * fractions of the side, so a face scales to the size asked for. The keys are those of the
 * WebToolButtons table, and a new button there needs a branch here to get its own drawing.
 */
#include "shopeditor/HtmlEditorFaces.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws the face on a square of side s in `ink`.
void drawFace(QPainter& p, const QString& key, qreal s, const QColor& ink, bool enabled)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the face: 2 pixels wide at a side of 24. Branches that need another
    // colour or width set their own pen.
    QPen pen(ink, s / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    auto letter = [&](const QString& text, qreal size, bool bold, bool italic, QRectF box) {
        QFont f(QStringLiteral("Serif"));
        // Small digits are kept at 6 pixels or more: on a 16 pixel face the list digits would come
        // to 4.8, cut to 4.
        f.setPixelSize(qMax(6, int(size)));
        f.setBold(bold);
        f.setItalic(italic);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, text);
    };
    const QRectF all(0, 0, s, s);
    // Draws text rows for the alignment faces, long and short by turns. With left at 0 a long row
    // spans 0.14 to 0.86 of the side in all three, so only the short rows show the alignment: they
    // start at 0.14, 0.26 or 0.38.
    auto lines = [&](Qt::Alignment align, int count, qreal left) {
        for (int i = 0; i < count; ++i) {
            const qreal y = s * (0.22 + 0.19 * i);
            const qreal w = (i % 2 == 0) ? s * 0.72 - left : s * 0.48 - left / 2;
            qreal x = left + s * 0.14;
            if (align == Qt::AlignHCenter)
                x = (s - w) / 2;
            else if (align == Qt::AlignRight)
                x = s * 0.86 - w;
            p.drawLine(QPointF(x, y), QPointF(x + w, y));
        }
    };
    // The curve starts at the lower end and finishes at the arrow's tip, from which two short
    // strokes form the head. Redo is undo mirrored about the vertical middle, so a change to one
    // side's numbers belongs in the other too.
    auto arrow = [&](bool redo) {
        QPainterPath path;
        const qreal l = s * 0.2, r = s * 0.8;
        if (!redo) {
            path.moveTo(r, s * 0.75);
            path.cubicTo(r, s * 0.3, l + s * 0.1, s * 0.3, l, s * 0.45);
            p.drawPath(path);
            p.drawLine(QPointF(l, s * 0.45), QPointF(l + s * 0.05, s * 0.25));
            p.drawLine(QPointF(l, s * 0.45), QPointF(l + s * 0.2, s * 0.5));
        } else {
            path.moveTo(l, s * 0.75);
            path.cubicTo(l, s * 0.3, r - s * 0.1, s * 0.3, r, s * 0.45);
            p.drawPath(path);
            p.drawLine(QPointF(r, s * 0.45), QPointF(r - s * 0.05, s * 0.25));
            p.drawLine(QPointF(r, s * 0.45), QPointF(r - s * 0.2, s * 0.5));
        }
    };
    // A frame with a ridge of two peaks. The ridge is left open at the bottom, where the frame's
    // lower edge closes it, and its points are fractions of the box, not of the face.
    auto picture = [&](QRectF box) {
        p.drawRect(box);
        QPainterPath hill;
        hill.moveTo(box.left(), box.bottom());
        hill.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.45);
        hill.lineTo(box.left() + box.width() * 0.65, box.top() + box.height() * 0.7);
        hill.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.55);
        hill.lineTo(box.right(), box.bottom());
        p.drawPath(hill);
    };

    if (key == QLatin1String("copy")) {
        p.drawRect(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.5));
        // The white fill must come after the rear sheet and before the front outline: it hides the
        // rear lines that would otherwise show through the front sheet.
        p.fillRect(QRectF(s * 0.4, s * 0.35, s * 0.45, s * 0.5), Qt::white);
        p.drawRect(QRectF(s * 0.4, s * 0.35, s * 0.45, s * 0.5));
    } else if (key == QLatin1String("cut")) {
        p.drawEllipse(QRectF(s * 0.12, s * 0.62, s * 0.26, s * 0.26));
        p.drawEllipse(QRectF(s * 0.62, s * 0.62, s * 0.26, s * 0.26));
        p.drawLine(QPointF(s * 0.32, s * 0.64), QPointF(s * 0.7, s * 0.1));
        p.drawLine(QPointF(s * 0.68, s * 0.64), QPointF(s * 0.3, s * 0.1));
    } else if (key == QLatin1String("paste")) {
        p.drawRect(QRectF(s * 0.18, s * 0.18, s * 0.5, s * 0.65));
        p.fillRect(QRectF(s * 0.35, s * 0.1, s * 0.16, s * 0.12), ink);
        // Again the fill covers the board's lines behind the sheet before the sheet gets its
        // outline.
        p.fillRect(QRectF(s * 0.45, s * 0.45, s * 0.4, s * 0.45), Qt::white);
        p.drawRect(QRectF(s * 0.45, s * 0.45, s * 0.4, s * 0.45));
    } else if (key == QLatin1String("delete") || key == QLatin1String("delvideo")) {
        if (key == QLatin1String("delvideo"))
            p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.6, s * 0.45));
        // Set after the frame of "delvideo", which thus keeps the normal ink. The cross is red
        // only when enabled; a disabled face stays grey throughout.
        p.setPen(QPen(enabled ? QColor(0xC0, 0x30, 0x20) : ink, s / 9.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.45, s * 0.45), QPointF(s * 0.85, s * 0.85));
        p.drawLine(QPointF(s * 0.85, s * 0.45), QPointF(s * 0.45, s * 0.85));
    } else if (key == QLatin1String("bold")) {
        letter(QStringLiteral("B"), s * 0.8, true, false, all);
    } else if (key == QLatin1String("italic")) {
        letter(QStringLiteral("I"), s * 0.8, false, true, all);
    } else if (key == QLatin1String("underline")) {
        // The letter's box is shifted up by 0.08 of the side to leave room for the line at 0.88.
        letter(QStringLiteral("U"), s * 0.7, false, false, QRectF(0, -s * 0.08, s, s));
        p.drawLine(QPointF(s * 0.22, s * 0.88), QPointF(s * 0.78, s * 0.88));
    } else if (key == QLatin1String("strikethrough")) {
        letter(QStringLiteral("S"), s * 0.8, false, false, all);
        p.drawLine(QPointF(s * 0.15, s * 0.52), QPointF(s * 0.85, s * 0.52));
    } else if (key == QLatin1String("justifyleft")) {
        lines(Qt::AlignLeft, 4, 0);
    } else if (key == QLatin1String("justifycenter")) {
        lines(Qt::AlignHCenter, 4, 0);
    } else if (key == QLatin1String("justifyright")) {
        lines(Qt::AlignRight, 4, 0);
    } else if (key == QLatin1String("forecolor") || key == QLatin1String("backcolor")) {
        // The background patch goes down first, so that the letter stands on top of it.
        if (key == QLatin1String("backcolor"))
            p.fillRect(QRectF(s * 0.1, s * 0.08, s * 0.8, s * 0.64), enabled ? QColor(0xFF, 0xE0, 0x40) : QColor(0xE0, 0xE0, 0xE0));
        letter(QStringLiteral("A"), s * 0.62, true, false, QRectF(0, -s * 0.1, s, s));
        // The bar under the letter is a fixed sample red; it does not follow the colour the member
        // chooses.
        p.fillRect(QRectF(s * 0.12, s * 0.78, s * 0.76, s * 0.14), enabled ? QColor(0xD0, 0x20, 0x20) : ink);
    } else if (key == QLatin1String("insertollist") || key == QLatin1String("insertullist")) {
        for (int i = 0; i < 3; ++i) {
            // Rows lie at 0.25, 0.5 and 0.75 of the side. The digit's box starts 0.15 above the
            // row and is 0.3 high, which centres the digit on its line.
            const qreal y = s * (0.25 + 0.25 * i);
            if (key == QLatin1String("insertollist"))
                letter(QString::number(i + 1), s * 0.3, false, false, QRectF(0, y - s * 0.15, s * 0.35, s * 0.3));
            else
                p.drawEllipse(QPointF(s * 0.18, y), s * 0.04, s * 0.04);
            p.drawLine(QPointF(s * 0.38, y), QPointF(s * 0.88, y));
        }
    } else if (key == QLatin1String("sup") || key == QLatin1String("sub")) {
        letter(QStringLiteral("x"), s * 0.7, false, false, QRectF(0, 0, s * 0.65, s));
        // The small box is 0.45 high, so it covers 0.05 to 0.5 for a superscript and 0.5 to 0.95
        // for a subscript.
        const qreal y = key == QLatin1String("sup") ? s * 0.05 : s * 0.5;
        letter(QStringLiteral("2"), s * 0.4, false, false, QRectF(s * 0.55, y, s * 0.4, s * 0.45));
    } else if (key == QLatin1String("inserthr")) {
        p.setPen(QPen(ink, s / 7.0));
        p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
    } else if (key == QLatin1String("NewRow")) {
        // Down the right side, then left to the tip at (0.2, 0.65), where the two strokes of the
        // head meet.
        QPainterPath path;
        path.moveTo(s * 0.8, s * 0.2);
        path.lineTo(s * 0.8, s * 0.65);
        path.lineTo(s * 0.2, s * 0.65);
        p.drawPath(path);
        p.drawLine(QPointF(s * 0.2, s * 0.65), QPointF(s * 0.38, s * 0.48));
        p.drawLine(QPointF(s * 0.2, s * 0.65), QPointF(s * 0.38, s * 0.82));
    } else if (key == QLatin1String("video")) {
        p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.8, s * 0.6));
        QPainterPath play;
        play.moveTo(s * 0.42, s * 0.35);
        play.lineTo(s * 0.65, s * 0.5);
        play.lineTo(s * 0.42, s * 0.65);
        // Closes the triangle, which is then filled with the ink and not outlined.
        play.closeSubpath();
        p.fillPath(play, ink);
    } else if (key == QLatin1String("create_link") || key == QLatin1String("unlink")) {
        // The two links overlap between 0.47 and 0.53 of the side, so they read as joined.
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.35, s * 0.45, s * 0.3), s * 0.15, s * 0.15);
        p.drawRoundedRect(QRectF(s * 0.47, s * 0.35, s * 0.45, s * 0.3), s * 0.15, s * 0.15);
        if (key == QLatin1String("unlink")) {
            // The slash across the links takes the same red as the delete cross, and the grey ink
            // when disabled.
            p.setPen(QPen(enabled ? QColor(0xC0, 0x30, 0x20) : ink, s / 10.0));
            p.drawLine(QPointF(s * 0.2, s * 0.85), QPointF(s * 0.8, s * 0.15));
        }
    } else if (key == QLatin1String("img") || key == QLatin1String("webimg")) {
        picture(QRectF(s * 0.1, s * 0.18, s * 0.8, s * 0.64));
        if (key == QLatin1String("webimg"))
            p.drawEllipse(QPointF(s * 0.72, s * 0.34), s * 0.1, s * 0.1);
    } else if (key == QLatin1String("undo") || key == QLatin1String("redo")) {
        arrow(key == QLatin1String("redo"));
    } else {
        // A key without a drawing shows its first letter as a capital, so a missing branch still
        // gives a visible button. An empty key draws nothing.
        letter(key.left(1).toUpper(), s * 0.7, true, false, all);
    }
}

QPixmap facePixmap(const QString& key, int pixels, bool enabled)
{
    QPixmap pm(pixels, pixels);
    // A new pixmap's content is undefined, so it has to be cleared before painting; transparent
    // lets the button's own background show.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    drawFace(p, key, pixels, enabled ? QColor(0x20, 0x30, 0x50) : QColor(0xA8, 0xA8, 0xA8), enabled);
    return pm;
}

}  // namespace

QIcon WebToolFace(const QString& key, int pixels)
{
    QIcon icon;
    icon.addPixmap(facePixmap(key, pixels, true), QIcon::Normal);
    // With a disabled picture of its own the icon does not fall back on one the style derives from
    // the normal face, and the reds and yellow are replaced by greys.
    icon.addPixmap(facePixmap(key, pixels, false), QIcon::Disabled);
    return icon;
}
