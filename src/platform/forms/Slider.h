#pragma once
// The runtime's slider: Min, Max, SmallChange, LargeChange and Value, with its
// Change and Scroll events (see SliderEvents.h for when each fires).
#include <QSlider>

#include "platform/forms/SliderEvents.h"

class Slider : public SliderMembers<QSlider> {
    Q_OBJECT
public:
    Slider(QWidget* parent, const char* name = nullptr, Qt::Orientation orientation = Qt::Horizontal);

Q_SIGNALS:
    void Change();
    void Scroll();
};
