#include "platform/web/EngineWebView.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/web/WebAddress.h"

// The page of one view: silent mode swallows the page's dialog boxes, and the
// new-window policy decides whether a page may open a window of its own.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, WebView* owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (!m_owner->silent())
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        return m_owner->silent() ? false : QWebEnginePage::javaScriptConfirm(origin, msg);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* result) override
    {
        return m_owner->silent() ? false : QWebEnginePage::javaScriptPrompt(origin, msg, def, result);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

    QWebEnginePage* createWindow(WebWindowType) override
    {
        const bool allow = m_owner->newWindowPolicy() == WebView::NewWindowPolicy::Allow;
        Q_EMIT m_owner->newWindowRequested(QString(), allow);
        if (!allow)
            return nullptr;
        auto* window = new QWebEngineView;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(1024, 700);
        window->show();
        return window->page();
    }

private:
    WebView* m_owner;
};

namespace {
QWebEngineProfile* sharedProfile()
{
    static QWebEngineProfile* profile = [] {
        QWebEngineProfile* p = QWebEngineProfile::defaultProfile();
        p->settings()->setDefaultTextEncoding(QString::fromLatin1(WebAddress::kDefaultEncoding));
        return p;
    }();
    return profile;
}
}  // namespace

EngineWebView::EngineWebView(QWidget* parent) : WebView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void EngineWebView::paintEvent(QPaintEvent* event)
{
    WebView::paintEvent(event);
    if (!m_view && !m_creationScheduled) {
        // Made after this first paint, so the window is on the screen first.
        m_creationScheduled = true;
        QTimer::singleShot(0, this, [this] { createView(); });
    }
}

QWebEngineView* EngineWebView::engineView()
{
    createView();
    return m_view;
}

void EngineWebView::createView()
{
    if (m_view)
        return;
    m_view = new QWebEngineView(this);
    m_page = new EnginePage(sharedProfile(), this);
    m_view->setPage(m_page);
    layout()->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { Q_EMIT progressChanged(0, 100); });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int p) { Q_EMIT progressChanged(p, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        Q_EMIT progressChanged(100, 100);
        Q_EMIT navigationComplete(m_page->url().toString());
    });
    if (!m_pending.isEmpty())
        m_page->load(QUrl(std::exchange(m_pending, QString())));
}

void EngineWebView::navigate(const QString& target)
{
    const QUrl url = WebAddress::toUrl(target);
    setLocation(url.toString());
    if (m_page)
        m_page->load(url);
    else
        m_pending = url.toString();
}

void EngineWebView::refresh()
{
    if (m_page && !m_page->url().isEmpty())
        m_page->triggerAction(QWebEnginePage::Reload);
    else if (!m_pending.isEmpty())
        createView();
}

QString EngineWebView::pageText()
{
    createView();
    QString text;
    QEventLoop loop;
    QPointer<EngineWebView> guard(this);
    bool done = false;
    m_page->toPlainText([&](const QString& t) {
        text = t;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return guard ? text : QString();
}
