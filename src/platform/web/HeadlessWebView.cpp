/*
 * Answers come at once from members that a test fills through the setters. While m_unresponsive is
 * set, reads give nothing and writes and commands fail, but scripts and commands are still
 * recorded. refresh() counts only while the location is not empty, so a test navigates first.
 */
#include "platform/web/HeadlessWebView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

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

std::optional<QString> HeadlessWebView::pageText()
{
    if (m_unresponsive)
        return std::nullopt;
    return m_text;
}

std::optional<QString> HeadlessWebView::bodyHtml()
{
    if (m_unresponsive)
        return std::nullopt;
    return m_body;
}

std::optional<QString> HeadlessWebView::documentHtml()
{
    if (m_unresponsive)
        return std::nullopt;
    if (m_document)
        return *m_document;
    return QStringLiteral("<html><head></head><body>") + m_body + QStringLiteral("</body></html>");
}

bool HeadlessWebView::setBodyHtml(const QString& html)
{
    if (m_unresponsive)
        return false;
    m_body = html;
    // documentHtml() prefers m_document, so a document set earlier would go on hiding the body
    // just written.
    m_document.reset();
    return true;
}

std::optional<QVariant> HeadlessWebView::evaluate(const QString& script)
{
    // Recorded before the check, so scripts() also lists a script that an unresponsive page left
    // unanswered.
    m_scripts << script;
    if (m_unresponsive)
        return std::nullopt;
    return m_scriptResult;
}

bool HeadlessWebView::runCommand(const EditCommand& command)
{
    m_commands << command;
    return !m_unresponsive && m_commandResult;
}

bool HeadlessWebView::simulateNewWindow(const QString& url)
{
    // The signal goes out under either policy; `opened` tells the receiver which one applied.
    const bool opened = newWindowPolicy() == NewWindowPolicy::Allow;
    Q_EMIT newWindowRequested(url, opened);
    return opened;
}

void HeadlessWebView::simulateLoaded()
{
    Q_EMIT progressChanged(0, 0);
    Q_EMIT navigationComplete(location());
}

void HeadlessWebView::dragEnterEvent(QDragEnterEvent* event)
{
    if (designMode() && event->mimeData() && (event->mimeData()->hasText() || event->mimeData()->hasHtml()))
        event->acceptProposedAction();
}

void HeadlessWebView::dropEvent(QDropEvent* event)
{
    if (designMode())
        event->acceptProposedAction();
}
