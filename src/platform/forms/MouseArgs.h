#pragma once
// The runtime's mouse event arguments from a Qt mouse event: the button
// (1 left, 2 right, 4 middle), the keys held (1 Shift, 2 Ctrl, 4 Alt) and
// the place in twips. For a move the button is the set of buttons held.
#include <QMouseEvent>

#include "platform/forms/Twips.h"

struct MouseArgs {
    int button = 0;
    int shift = 0;
    int x = 0;
    int y = 0;
};

inline int RuntimeButtons(Qt::MouseButtons buttons)
{
    int out = 0;
    if (buttons & Qt::LeftButton)
        out |= 1;
    if (buttons & Qt::RightButton)
        out |= 2;
    if (buttons & Qt::MiddleButton)
        out |= 4;
    return out;
}

inline int RuntimeShift(Qt::KeyboardModifiers keys)
{
    int out = 0;
    if (keys & Qt::ShiftModifier)
        out |= 1;
    if (keys & Qt::ControlModifier)
        out |= 2;
    if (keys & Qt::AltModifier)
        out |= 4;
    return out;
}

// `origin` is where the control's (0, 0) lies in the event's coordinates.
inline MouseArgs RuntimeMouse(const QMouseEvent* e, QPointF origin = {})
{
    const bool move = e->type() == QEvent::MouseMove;
    const QPointF p = e->position() - origin;
    return {RuntimeButtons(move ? e->buttons() : Qt::MouseButtons(e->button())), RuntimeShift(e->modifiers()),
            int(std::lround(p.x() * Twips::kPerPixel)), int(std::lround(p.y() * Twips::kPerPixel))};
}
