#pragma once
// The wait panel a window shows while a synchronous service call or download
// runs ("正在处理数据，请您稍候..."): a framed panel with a moving bar and a
// line of text. ShowNow() paints it before returning, so the member sees it
// although the call that follows keeps the event loop from running; it never
// spins the event loop itself, so no input slips in.
#include <QColor>
#include <QFrame>

class QLabel;
class QProgressBar;

class WaitPanel : public QFrame {
    Q_OBJECT
public:
    // Where the text stands: over the bar, or under it (the main window's look).
    enum class Look { TextOverBar, BarOverText };

    WaitPanel(QWidget* parent, const char* name,
              const QString& text = QStringLiteral("正在处理数据，请您稍候..."), Look look = Look::TextOverBar);

    QString text() const;
    void setText(const QString& text);
    void setBackColor(const QColor& color);

    // Shows the panel in front of its siblings and paints it (and nothing else) now.
    void ShowNow();
    void HideNow() { hide(); }
    // Shows (ShowNow) or hides the panel.
    void setShown(bool on);

    QLabel* label() const { return m_text; }
    QProgressBar* bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    Look m_look;
    QLabel* m_text;
    QProgressBar* m_bar;
};
