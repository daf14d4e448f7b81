#pragma once
// The web view of tests: it loads nothing, records what it was told (pages,
// refreshes, editing commands, design mode, focus) and lets a test play the
// page's side (progress, new-window requests, the page's text and markup, and
// a page that does not answer in time).
#include <QList>
#include <QStringList>

#include "platform/web/EditCommand.h"
#include "platform/web/WebView.h"

class HeadlessWebView : public WebView {
    Q_OBJECT
public:
    explicit HeadlessWebView(QWidget* parent) : WebView(parent) {}

    void navigate(const QString& target) override;
    void refresh() override;
    std::optional<QString> pageText() override;
    std::optional<QString> bodyHtml() override;
    std::optional<QString> documentHtml() override;
    bool setBodyHtml(const QString& html) override;
    std::optional<QVariant> evaluate(const QString& script) override;
    void focusPage() override { ++m_focusCount; }

    // Every address navigated to, in order (as URLs).
    QStringList history() const { return m_history; }
    int refreshCount() const { return m_refreshes; }
    // The document commands run, in order, as the view put them for the
    // engine (colours as "#RRGGBB").
    QList<EditCommand> commands() const { return m_commands; }
    // Every script evaluated, in order.
    QStringList scripts() const { return m_scripts; }
    int focusCount() const { return m_focusCount; }

    // The page's side.
    void setPageText(const QString& text) { m_text = text; }
    // The body's markup; the document's markup is the body inside a bare
    // page unless set with setDocumentHtml().
    void setBodyMarkup(const QString& html) { m_body = html; }
    void setDocumentHtml(const QString& html) { m_document = html; }
    // What evaluate() answers, and what runCommand() answers.
    void setScriptResult(const QVariant& value) { m_scriptResult = value; }
    void setCommandResult(bool ok) { m_commandResult = ok; }
    // A page that answers no read in time: reads give nothing, writes fail.
    void setUnresponsive(bool on) { m_unresponsive = on; }
    void simulateProgress(int progress, int progressMax) { Q_EMIT progressChanged(progress, progressMax); }
    // Returns whether a window would open under the view's policy.
    bool simulateNewWindow(const QString& url);
    void simulateLoaded();

protected:
    bool runCommand(const EditCommand& command) override;
    // A page in design mode takes text dragged onto it (where the view
    // accepts drops).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void applyDesignMode() override {}

private:
    QStringList m_history;
    QString m_text;
    QString m_body;
    std::optional<QString> m_document;
    QList<EditCommand> m_commands;
    QStringList m_scripts;
    QVariant m_scriptResult;
    bool m_commandResult = true;
    bool m_unresponsive = false;
    int m_refreshes = 0;
    int m_focusCount = 0;
};
