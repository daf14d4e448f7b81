#include "platform/forms/ProgressBarAdapter.h"

int ProgressBarAdapter::value() const
{
    // An untouched bar reads its minimum, as the runtime's bar did, not -1.
    return m_bar ? qMax(m_bar->value(), m_bar->minimum()) : 0;
}

int ProgressBarAdapter::maximum() const { return m_bar ? m_bar->maximum() : 100; }

void ProgressBarAdapter::setValue(int value)
{
    if (m_bar)
        m_bar->setValue(qBound(m_bar->minimum(), value, m_bar->maximum()));
}

void ProgressBarAdapter::setVisible(bool visible)
{
    if (m_bar)
        m_bar->setVisible(visible);
}

void ProgressBarAdapter::repaint()
{
    if (m_bar)
        m_bar->repaint();
}
