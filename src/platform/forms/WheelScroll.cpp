#include "platform/forms/WheelScroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

WheelScroll::WheelScroll(QWidget* region, QScrollBar* bar) : QObject(region), m_region(region), m_bar(bar)
{
    // The controls inside come and go: the wheel is looked for wherever it goes.
    qApp->installEventFilter(this);
}

bool WheelScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_region || !m_bar)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == m_bar || m_bar->isAncestorOf(w) || w->window() != m_region->window())
        return false;
    if (w != m_region && !m_region->isAncestorOf(w))
        return false;
    const auto& wheel = *static_cast<QWheelEvent*>(event);
    if (scrollsItself(w, wheel.angleDelta().y()))
        return false;
    return turn(wheel);
}

bool WheelScroll::scrollsItself(QWidget* under, int delta) const
{
    for (QWidget* w = under; w && w != m_region; w = w->parentWidget()) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        const QScrollBar* own = area->verticalScrollBar();
        if (own && own->isVisible() &&
            ((delta < 0 && own->value() < own->maximum()) || (delta > 0 && own->value() > own->minimum())))
            return true;
    }
    return false;
}

bool WheelScroll::turn(const QWheelEvent& event)
{
    // A notch (120) moves as many small steps as the desktop's wheel lines;
    // parts of a notch add up. A hidden or disabled bar has nothing to scroll.
    m_rest += event.angleDelta().y();
    const int notches = m_rest / 120;
    m_rest -= notches * 120;
    if (notches != 0 && m_bar->isEnabled() && !m_bar->isHidden()) {
        const int step = m_bar->singleStep() * QApplication::wheelScrollLines();
        m_bar->setValue(qBound(m_bar->minimum(), m_bar->value() - notches * step, m_bar->maximum()));
    }
    return true;
}
