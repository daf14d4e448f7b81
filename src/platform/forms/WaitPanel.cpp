#include "platform/forms/WaitPanel.h"

#include <QLabel>
#include <QProgressBar>

#include "platform/forms/Twips.h"

WaitPanel::WaitPanel(QWidget* parent, const char* name, const QString& text, Look look)
    : QFrame(parent), m_look(look)
{
    setObjectName(QString::fromUtf8(name));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_text = new QLabel(text, this);
    m_text->setObjectName(objectName() + QStringLiteral("_Text"));
    if (m_look == Look::BarOverText)
        m_text->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(objectName() + QStringLiteral("_Bar"));
    m_bar->setRange(0, 0);  // the moving bar is the animated picture
    m_bar->setTextVisible(false);
    hide();
}

QString WaitPanel::text() const { return m_text->text(); }
void WaitPanel::setText(const QString& text) { m_text->setText(text); }

void WaitPanel::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void WaitPanel::ShowNow()
{
    show();
    raise();
    // The panel alone: it is what the member must see while the call runs,
    // and painting the whole window with it cost more than the call itself
    // on a large window. The rest catches up when the event loop runs again.
    repaint();
}

void WaitPanel::setShown(bool on)
{
    if (on)
        ShowNow();
    else
        hide();
}

void WaitPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutChildren();
}

void WaitPanel::layoutChildren()
{
    auto px = [](int twips) { return Twips::toPixels(twips); };
    const int w = Twips::fromPixels(width());
    if (m_look == Look::TextOverBar) {
        m_text->setGeometry(px(240), px(180), px(w - 480), px(300));
        m_bar->setGeometry(px(240), px(600), px(w - 480), px(240));
    } else {
        m_bar->setGeometry(px(240), px(120), px(w - 480), px(240));
        m_text->setGeometry(px(120), px(450), px(w - 240), px(330));
    }
}
