#pragma once
// Small controls the runtime had and Qt lacks.
#include <QLabel>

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
