#pragma once
// The runtime's status bar: a strip of panels along the bottom of a window,
// counted from 1 as the runtime counts them (Panels(1) is the leftmost).
#include <QFrame>
#include <QLabel>
#include <QList>

// One panel: its text and its width in twips.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {}
    QString Text() const { return text(); }
    void setText(const QString& text) { QLabel::setText(text); }
    int Width() const;
    void setWidth(int twips);
    // The last panel takes the room the others leave (runtime AutoSize spring).
    bool spring() const { return m_spring; }
    void setSpring(bool on);

private:
    bool m_spring = false;
};

class StatusBar : public QFrame {
    Q_OBJECT
public:
    // `panels` panels; the last one takes the room the others leave.
    StatusBar(QWidget* parent, const char* name, int panels = 1);

    int PanelCount() const { return int(m_panels.size()); }
    // Panel i, from 1. An index outside 1..PanelCount throws std::out_of_range,
    // as the runtime raised an error instead of touching another panel.
    StatusPanel* Panels(int index) const;
    // Adds a panel at the right end and returns it.
    StatusPanel* addPanel();

    QSize sizeHint() const override;

private:
    QList<StatusPanel*> m_panels;
};
