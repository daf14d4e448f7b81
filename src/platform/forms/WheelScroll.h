#pragma once
// The wheel over a scrolled region moves the region's own scroll bar, as the
// wheel over a page does. The region's controls never scroll by themselves
// (page views larger than their boxes, lists that only lay out rows), so the
// wheel is caught on its way to any of them, including controls a page view
// makes later, and turns the bar instead.
#include <QObject>
#include <QPointer>

class QScrollBar;
class QWheelEvent;
class QWidget;

class WheelScroll : public QObject {
public:
    // From now on, for as long as `region` lives, the wheel over it or any
    // control inside it (in its window, the bar itself aside) moves `bar`.
    WheelScroll(QWidget* region, QScrollBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Turns the bar by the wheel's turn; true (the turn is used).
    bool turn(const QWheelEvent& event);

    QPointer<QWidget> m_region;
    QPointer<QScrollBar> m_bar;
    // What is left of a turn of less than a notch.
    int m_rest = 0;
};
