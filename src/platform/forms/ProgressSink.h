#pragma once
// A progress bar as long-running work sees it. The work (downloads, uploads)
// lives below the widgets and talks to this interface; a window hands in an
// adapter of its own bar (ProgressBarAdapter).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual int value() const = 0;
    virtual int maximum() const = 0;
    virtual void setValue(int value) = 0;
    virtual void setVisible(bool visible) = 0;
    // Paints the bar at once, without letting the member's input run.
    virtual void repaint() = 0;
};
