#pragma once
// The runtime's horizontal and vertical scroll bars (hsc/vsc/scr): Min, Max,
// SmallChange, LargeChange and Value, with its Change and Scroll events (see
// SliderEvents.h for when each fires).
#include <QScrollBar>

#include "platform/forms/SliderEvents.h"

class ScrollBar : public SliderMembers<QScrollBar> {
    Q_OBJECT
public:
    ScrollBar(QWidget* parent, const char* name = nullptr, Qt::Orientation orientation = Qt::Vertical);

Q_SIGNALS:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
