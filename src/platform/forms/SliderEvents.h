#pragma once
// What sliders and scroll bars share: the runtime's members over
// QAbstractSlider, and its two value events. Change fires when code sets
// Value, for a click on the track or an arrow, for a key, and once at the end
// of a drag that moved the thumb; Scroll fires for each step while the thumb
// is dragged. Setting the value it already has fires nothing.
#include <QAbstractSlider>

template <class Base>
class SliderMembers : public Base {
public:
    using Base::Base;

    int Min() const { return this->minimum(); }
    void setMin(int v) { this->setMinimum(v); }
    int Max() const { return this->maximum(); }
    void setMax(int v) { this->setMaximum(v); }
    int SmallChange() const { return this->singleStep(); }
    void setSmallChange(int v) { this->setSingleStep(v); }
    int LargeChange() const { return this->pageStep(); }
    void setLargeChange(int v) { this->setPageStep(v); }
    int Value() const { return this->value(); }
    // A value outside Min..Max is brought to the nearer end.
    void setValue(int v) { Base::setValue(v); }

protected:
    // Connects the runtime's events; `S` is the final class with the signals
    // Change() and Scroll().
    template <class S>
    static void connectRuntimeEvents(S* control)
    {
        QObject::connect(control, &QAbstractSlider::valueChanged, control, [control](int) {
            if (control->isSliderDown())
                Q_EMIT control->Scroll();
            else
                Q_EMIT control->Change();
        });
        QObject::connect(control, &QAbstractSlider::sliderPressed, control,
                         [control] { control->m_dragStart = control->value(); });
        QObject::connect(control, &QAbstractSlider::sliderReleased, control, [control] {
            if (control->value() != control->m_dragStart)
                Q_EMIT control->Change();
        });
    }

    int m_dragStart = 0;
};
