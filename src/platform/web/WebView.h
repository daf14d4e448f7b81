#pragma once
// The web view the windows embed: navigate to an address or a local page,
// refresh, silent mode (no dialog boxes of the page), loading progress,
// navigation complete, the policy for pages that ask for a new window, and the
// page's text. WebView::create() gives the Qt WebEngine view in the program
// and a headless double (HeadlessWebView) in tests.
//
// The engine view is made only when its widget is first painted, so a window
// opens at once and the browser engine starts after it is on the screen.
#include <QString>
#include <QWidget>

class WebView : public QWidget {
    Q_OBJECT
public:
    enum class NewWindowPolicy { Allow, Cancel };
    enum class Backend { Engine, Headless };

    // A view named `name` (its objectName) inside `parent`.
    static WebView* create(QWidget* parent, const QString& name);
    // Which kind create() makes; the default is the engine when the program
    // was built with it and $VELMORA_WEB is not "headless".
    static void setBackend(Backend backend);
    static Backend backend();

    // An address, or a local page file path.
    virtual void navigate(const QString& target) = 0;
    // The page's own refresh command; nothing happens before the first page.
    virtual void refresh() = 0;
    // The text of the current page ("" when there is none yet).
    virtual QString pageText() = 0;

    void setSilent(bool on) { m_silent = on; }
    bool silent() const { return m_silent; }
    void setNewWindowPolicy(NewWindowPolicy p) { m_policy = p; }
    NewWindowPolicy newWindowPolicy() const { return m_policy; }
    // The address last navigated to ("" before the first navigation).
    QString location() const { return m_location; }

Q_SIGNALS:
    // Loading progress as Progress and ProgressMax; the end of loading comes
    // as a pair outside 0 < Progress < ProgressMax.
    void progressChanged(int progress, int progressMax);
    void navigationComplete(const QString& url);
    // A page asked for a new window; `opened` says whether one was opened.
    void newWindowRequested(const QString& url, bool opened);

protected:
    explicit WebView(QWidget* parent) : QWidget(parent) {}
    void setLocation(const QString& url) { m_location = url; }

private:
    bool m_silent = false;
    NewWindowPolicy m_policy = NewWindowPolicy::Allow;
    QString m_location;
};
