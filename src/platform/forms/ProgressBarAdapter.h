#pragma once
// Lets long-running work below the widgets (DownloadQueuedFiles) drive a
// window's QProgressBar. The adapter holds the bar weakly: a bar that went
// away with its window reads as 0 of 100 and ignores what is written to it.
#include <QPointer>
#include <QProgressBar>

#include "platform/forms/ProgressSink.h"

class ProgressBarAdapter : public ProgressSink {
public:
    explicit ProgressBarAdapter(QProgressBar* bar) : m_bar(bar) {}

    int value() const override;
    int maximum() const override;
    void setValue(int value) override;
    void setVisible(bool visible) override;
    void repaint() override;

private:
    QPointer<QProgressBar> m_bar;
};
