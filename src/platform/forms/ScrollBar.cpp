#include "platform/forms/ScrollBar.h"

#include <QKeyEvent>

ScrollBar::ScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation)
    : SliderMembers<QScrollBar>(orientation, parent)
{
    setObjectName(QString::fromUtf8(name));
    connectRuntimeEvents(this);
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Qt's scroll bars invert their controls so that Page Up and the wheel
    // move towards the start; on a horizontal bar that would also turn the
    // arrow keys round. The right arrow moves right, as on the runtime's bar.
    if (orientation() == Qt::Horizontal && !isRightToLeft() &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    SliderMembers<QScrollBar>::keyPressEvent(event);
}
