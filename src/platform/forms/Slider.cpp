/*
 * A QSlider with ticks below it, whose value changes come out as Change and Scroll.
 */
#include "platform/forms/Slider.h"

Slider::Slider(QWidget* parent, const char* name, Qt::Orientation orientation)
    : SliderMembers<QSlider>(orientation, parent)
{
    setObjectName(QString::fromUtf8(name));
    setTickPosition(QSlider::TicksBelow);
    connectRuntimeEvents(this);
}
