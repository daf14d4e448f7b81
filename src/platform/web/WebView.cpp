/*
 * Holds what a web view does whichever backend shows the page: choosing the subclass to build,
 * drawing the frame, sorting editing commands, and keeping the paste bound with its busy pointer.
 * Setters store the new value and then call a virtual hook, so the subclass can read the new state
 * there. The busy pointer is an override for the whole application, and m_pasteBusy pairs each one
 * set with one restore.
 */
#include "platform/web/WebView.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <qdrawutil.h>

#include "platform/forms/MsgBox.h"
#include "platform/web/PageRead.h"

#include "platform/web/EditCommand.h"
#include "platform/web/HeadlessWebView.h"
#ifdef VELMORA_HAVE_WEBENGINE
#include "platform/web/EngineWebView.h"
#endif

namespace {
// The comparison is exact, so an unset variable or "Headless" still gives the engine in a build
// that has it.
WebView::Backend defaultBackend()
{
#ifdef VELMORA_HAVE_WEBENGINE
    if (qEnvironmentVariable("VELMORA_WEB") != QLatin1String("headless"))
        return WebView::Backend::Engine;
#endif
    return WebView::Backend::Headless;
}

// Set during static initialisation, so changing the variable later in main() has no effect;
// setBackend() does, for views created afterwards.
WebView::Backend g_backend = defaultBackend();
}  // namespace

WebView::WebView(QWidget* parent) : QWidget(parent) {}

// A view destroyed in the middle of a paste must give the pointer back, or the whole application
// would stay busy.
WebView::~WebView() { pasteAnswered(); }

void WebView::pasteBusy(bool expected)
{
    // Override cursors stack, so a second offer before the answer must not push another:
    // pasteAnswered() pops only one.
    if (!m_pasteBusy) {
        m_pasteBusy = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    if (!expected) {
        // The page has the paste in hand: it answers when it is done.
        if (m_pasteUnseen)
            m_pasteUnseen->stop();
        return;
    }
    if (!m_pasteUnseen) {
        m_pasteUnseen = new QTimer(this);
        m_pasteUnseen->setSingleShot(true);
        connect(m_pasteUnseen, &QTimer::timeout, this, &WebView::pasteAnswered);
    }
    // Starting a running timer again restarts it, so the wait counts from the latest expected
    // paste.
    m_pasteUnseen->start(kPasteUnseenMs);
}

void WebView::pasteAnswered()
{
    if (m_pasteUnseen)
        m_pasteUnseen->stop();
    // Answers also come for short offers that never made the pointer busy; restoring then could
    // pop an override set elsewhere.
    if (!m_pasteBusy)
        return;
    m_pasteBusy = false;
    QApplication::restoreOverrideCursor();
}

void WebView::holdPastesToLength(qsizetype chars, std::function<void(qsizetype)> tell)
{
    m_pasteLimit = chars;
    // Calling without `tell` clears an earlier callback and brings back the message box.
    m_tellRefused = std::move(tell);
    applyPasteLimit();
}

void WebView::tellRefusedPaste(qsizetype length)
{
    // A report that comes while the program waits for the page (its own
    // paste command) is told when that wait is over, not inside it.
    if (PageRead::waiting()) {
        // Tries again every 10 ms until the wait is over; with the view as context, the pending
        // call is dropped if the view is destroyed.
        QTimer::singleShot(10, this, [this, length] { tellRefusedPaste(length); });
        return;
    }
    if (m_tellRefused) {
        m_tellRefused(length);
        return;
    }
    MsgBox::info(QStringLiteral("粘贴的内容太多：网页（含网页代码）最多只能有%1个字，这样将有%2个字，没有粘贴。")
                     .arg(m_pasteLimit)
                     .arg(length));
}

QByteArray WebView::withEngineFlags(const QByteArray& flags)
{
    // Without it every view starts a renderer process of its own (about
    // 90 MB and 80 ms each); the program's views show a handful of sites.
    static const char* const ours[] = {"--process-per-site"};
    // Whole words are compared, so a longer flag that merely starts the same does not count as
    // present. "--a" becomes "--a --process-per-site", and a second pass leaves that unchanged.
    const QList<QByteArray> present = flags.simplified().split(' ');
    QByteArray out = flags.trimmed();
    for (const char* flag : ours) {
        if (present.contains(QByteArray(flag)))
            continue;
        if (!out.isEmpty())
            out += ' ';
        out += flag;
    }
    return out;
}

void WebView::configureEngine()
{
    const QByteArray name = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray flags = qgetenv(name.constData());
    const QByteArray wanted = withEngineFlags(flags);
    if (wanted != flags)
        qputenv(name.constData(), wanted);
}

void WebView::setBackend(Backend backend) { g_backend = backend; }
WebView::Backend WebView::backend() { return g_backend; }

WebView* WebView::create(QWidget* parent, const QString& name)
{
    WebView* view = nullptr;
#ifdef VELMORA_HAVE_WEBENGINE
    if (g_backend == Backend::Engine)
        view = new EngineWebView(parent);
#endif
    // Still null for the headless backend and in a build without the engine, where asking for
    // Engine also ends here.
    if (!view)
        view = new HeadlessWebView(parent);
    view->setObjectName(name);
    return view;
}

QRect WebView::pageRect() const
{
    // A view of 100 × 50 pixels shows its page in 96 × 46 at (2, 2).
    return rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
}

void WebView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The old control's sunken 3D edge: two lines dark above and left, two
    // light below and right.
    qDrawWinPanel(&painter, rect(), palette(), true);
}

void WebView::setDesignMode(bool on)
{
    m_designMode = on;
    applyDesignMode();
}

bool WebView::execCommand(const QString& name, bool showUI, const QVariant& value)
{
    const EditCommand command = EditCommand::make(name, showUI, value);
    switch (command.kind) {
    case EditCommand::Kind::Refresh:
        refresh();
        return true;
    case EditCommand::Kind::DesignOn:
        setDesignMode(true);
        return true;
    case EditCommand::Kind::DesignOff:
        setDesignMode(false);
        return true;
    case EditCommand::Kind::Document:
        break;
    }
    return runCommand(command);
}
