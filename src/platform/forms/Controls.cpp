/*
 * Helpers that build or adjust small Qt widgets, mostly creating a widget under the given parent,
 * naming it through named() and returning it. The parent owns what is created, so callers keep
 * plain pointers.
 */
#include "platform/forms/Controls.h"

#include <QFrame>
#include <QLineEdit>

#include "platform/forms/Form.h"
#include <QPainter>
#include <QPixmap>
#include <QMouseEvent>

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the label cancels the click, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

QLabel* StandardPicture(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int pixels)
{
    auto* picture = named(new QLabel(parent), name);
    // The parent's style supplies the icon, so the parent must not be null.
    picture->setPixmap(parent->style()->standardIcon(icon).pixmap(pixels, pixels));
    return picture;
}

void ShowAsStars(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*".
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QIcon CaptionPicture(const QString& text, const QColor& color, QSize size, int radius, int textPixels)
{
    QPixmap pm(size);
    // A new pixmap holds undefined pixels; clearing it also keeps the corners see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // One pixel in on each side leaves room for the smoothed edge: an 80x24 picture gets a 78x22
    // block.
    p.drawRoundedRect(pm.rect().adjusted(1, 1, -1, -1), radius, radius);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(textPixels);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

QLabel* HiddenLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = named(new QLabel(text, parent), name);
    // Hidden explicitly, so showing the parent does not reveal it, and ReadBoxRows counts it as a
    // kept value.
    label->hide();
    return label;
}

QFrame* GuideLine(QWidget* parent, const char* name)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::NoFrame);
    // Without this the frame would not paint the Window colour set below.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(128, 255, 255));
    line->setPalette(p);
    line->hide();
    return line;
}

QLabel* TwipsCaption(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    Form::placeTwips(label, left, top, width, height);
    return label;
}
