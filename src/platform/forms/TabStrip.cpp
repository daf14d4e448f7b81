/*
 * Listens to QTabWidget's currentChanged, by which time the page has turned, and either fires
 * Click or turns the page back when the guard refuses.
 */
#include "platform/forms/TabStrip.h"

TabStrip::TabStrip(QWidget* parent, const char* name) : QTabWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    connect(this, &QTabWidget::currentChanged, this, &TabStrip::onCurrentChanged);
}

QWidget* TabStrip::addTab(const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(objectName() + QStringLiteral("_Page") + QString::number(count()));
    QTabWidget::addTab(page, caption);
    return page;
}

void TabStrip::setTab(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TabStrip::onCurrentChanged(int index)
{
    if (m_reverting)
        return;
    const int previous = m_current;
    // The first tab added becomes current by itself: that is no selection.
    if (previous < 0 || previous >= count()) {
        m_current = index;
        return;
    }
    if (m_guard && !m_guard(previous, index)) {
        // Turning back raises currentChanged again; the flag keeps that from asking the guard or
        // firing Click.
        m_reverting = true;
        setCurrentIndex(previous);
        m_reverting = false;
        return;
    }
    // Stored before Click, so a handler that selects another tab has this one as its previous.
    m_current = index;
    Q_EMIT Click(previous, index);
}
