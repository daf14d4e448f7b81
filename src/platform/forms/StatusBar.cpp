/*
 * Lays out sunken label panels in a row; each panel added springs to fill the spare room, and the
 * one before it gives up its spring. Callers give widths in twips, the widgets hold pixels.
 */
#include "platform/forms/StatusBar.h"

#include <QHBoxLayout>

#include <stdexcept>

#include "platform/forms/Twips.h"

int StatusPanel::Width() const { return Twips::fromPixels(width()); }

void StatusPanel::setWidth(int twips)
{
    setSpring(false);
    setFixedWidth(qMax(0, Twips::toPixels(twips)));
}

void StatusPanel::setSpring(bool on)
{
    m_spring = on;
    if (on) {
        // Lifts the limits an earlier setFixedWidth left; with them in place the panel could not
        // stretch, whatever its size policy.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
}

StatusBar::StatusBar(QWidget* parent, const char* name, int panels) : QFrame(parent)
{
    setObjectName(QString::fromUtf8(name));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 2, 1, 1);
    row->setSpacing(2);
    for (int i = 0; i < panels; ++i)
        addPanel();
}

StatusPanel* StatusBar::Panels(int index) const
{
    // With 3 panels, 1 to 3 pass and become list places 0 to 2; 0 and 4 throw.
    if (index < 1 || index > PanelCount())
        throw std::out_of_range("status bar panel " + std::to_string(index) + " of " +
                                std::to_string(PanelCount()));
    return m_panels.at(index - 1);
}

StatusPanel* StatusBar::addPanel()
{
    // Only a panel still springing is cut to 100 pixels; one already given a width keeps it.
    if (!m_panels.isEmpty() && m_panels.last()->spring())
        m_panels.last()->setWidth(Twips::fromPixels(100));
    auto* panel = new StatusPanel(this);
    panel->setObjectName(objectName() + QStringLiteral("_Panel") + QString::number(m_panels.size() + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setSpring(true);
    layout()->addWidget(panel);
    m_panels << panel;
    return panel;
}

QSize StatusBar::sizeHint() const
{
    // The runtime's bar is 21 pixels high whatever its panels hold.
    return {QFrame::sizeHint().width(), qMax(21, fontMetrics().height() + 8)};
}
