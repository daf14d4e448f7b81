#include "platform/web/HeadlessWebView.h"

#include "platform/web/WebAddress.h"

void HeadlessWebView::navigate(const QString& target)
{
    const QString url = WebAddress::toUrl(target).toString();
    setLocation(url);
    m_history << url;
}

void HeadlessWebView::refresh()
{
    if (!location().isEmpty())
        ++m_refreshes;
}

bool HeadlessWebView::simulateNewWindow(const QString& url)
{
    const bool opened = newWindowPolicy() == NewWindowPolicy::Allow;
    Q_EMIT newWindowRequested(url, opened);
    return opened;
}

void HeadlessWebView::simulateLoaded()
{
    Q_EMIT progressChanged(0, 0);
    Q_EMIT navigationComplete(location());
}
