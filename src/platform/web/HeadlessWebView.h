#pragma once
// The web view of tests: it loads nothing, records what it was told and lets a
// test play the page's side (progress, new-window requests, the page's text).
#include <QStringList>

#include "platform/web/WebView.h"

class HeadlessWebView : public WebView {
    Q_OBJECT
public:
    explicit HeadlessWebView(QWidget* parent) : WebView(parent) {}

    void navigate(const QString& target) override;
    void refresh() override;
    QString pageText() override { return m_text; }

    // Every address navigated to, in order (as URLs).
    QStringList history() const { return m_history; }
    int refreshCount() const { return m_refreshes; }
    void setPageText(const QString& text) { m_text = text; }

    // The page's side.
    void simulateProgress(int progress, int progressMax) { Q_EMIT progressChanged(progress, progressMax); }
    // Returns whether a window would open under the view's policy.
    bool simulateNewWindow(const QString& url);
    void simulateLoaded();

private:
    QStringList m_history;
    QString m_text;
    int m_refreshes = 0;
};
