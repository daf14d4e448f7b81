#include "platform/forms/Controls.h"

#include <QLineEdit>
#include <QMouseEvent>

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

QLabel* StandardPicture(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int pixels)
{
    auto* picture = named(new QLabel(parent), name);
    picture->setPixmap(parent->style()->standardIcon(icon).pixmap(pixels, pixels));
    return picture;
}

void ShowAsStars(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}
