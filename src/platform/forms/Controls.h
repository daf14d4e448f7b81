#pragma once
// Small controls the runtime had and Qt lacks, and the making of named controls.
#include <QIcon>
#include <QLabel>
#include <QStyle>

class QFrame;
class QLineEdit;

// A label (or picture) that reports clicks, like the runtime's label control.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    ClickLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    // Same as a click by the user.
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Gives a control its name, by which other windows and tests find it, and returns it.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

// A named label a window keeps state in; never shown.
QLabel* HiddenLabel(QWidget* parent, const char* name, const QString& text = {});

// A named guide line over a designer's preview: a plain cyan strip, hidden
// until the member asks for the guides; the window places it.
QFrame* GuideLine(QWidget* parent, const char* name);

// A caption placed in twips.
QLabel* TwipsCaption(QWidget* parent, const QString& text, int left, int top, int width, int height = 300);

// A named picture box showing one of the style's standard icons, `pixels` square.
QLabel* StandardPicture(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int pixels);

// A button or tab face drawn as a picture: white bold text of `textPixels`
// on a rounded block of `color`, `size` pixels, corners of `radius`.
QIcon CaptionPicture(const QString& text, const QColor& color, QSize size, int radius, int textPixels);

// A password box: each character shows as "*".
void ShowAsStars(QLineEdit* box);
