#pragma once
// The wheel over a scrolled region moves the region's own scroll bar, as the
// wheel over a page does. The region's controls never scroll by themselves
// (page views larger than their boxes, lists that only lay out rows), so the
// wheel is caught on its way to any of them, including controls a page view
// makes later, and turns the bar instead. A box inside that shows a scroll
// bar of its own (a long text) keeps the wheel while it can still move that
// way, as a box inside a page does.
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
    // Whether a box between `under` and the region scrolls by itself this way.
    bool scrollsItself(QWidget* under, int delta) const;
    // Turns the bar by the wheel's turn; true (the turn is used).
    bool turn(const QWheelEvent& event);

    QPointer<QWidget> m_region;
    QPointer<QScrollBar> m_bar;
    // What is left of a turn of less than a notch.
    int m_rest = 0;
};
