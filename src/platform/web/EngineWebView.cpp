#include "platform/web/EngineWebView.h"

#include <QAction>
#include <QChildEvent>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QQuickWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/text/FilterEffects.h"
#include "platform/web/CreationQueue.h"
#include "platform/web/EditCommand.h"
#include "platform/web/PageRead.h"
#include "platform/web/PasteDoor.h"
#include "platform/web/SoundDocument.h"
#include "platform/web/WebAddress.h"

// The page of one view: silent mode swallows the page's dialog boxes, and the
// new-window policy decides whether a page may open a window of its own.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, WebView* owner, const QString& doorToken)
        : QWebEnginePage(profile, owner), m_owner(owner), m_doorToken(doorToken)
    {
    }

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
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        const auto report = PasteDoor::report(message, m_doorToken);
        if (!report)
            return;
        switch (report->kind) {
        case PasteDoor::Report::Kind::Refused:
            m_owner->tellRefusedPaste(report->length);
            return;
        case PasteDoor::Report::Kind::Busy:
            m_owner->pasteBusy(false);
            return;
        case PasteDoor::Report::Kind::Answered:
            m_owner->pasteAnswered();
            return;
        }
    }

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
    QString m_doorToken;
};

namespace {

bool g_engineStarted = false;

// The profile every view uses; the first call starts the engine.
QWebEngineProfile* sharedProfile()
{
    static QWebEngineProfile* profile = [] {
        WebView::configureEngine();
        EngineWebView::pageDrawing();  // before the engine reads it
        g_engineStarted = true;
        QWebEngineProfile* p = QWebEngineProfile::defaultProfile();
        QWebEngineSettings* s = p->settings();
        s->setDefaultTextEncoding(QString::fromLatin1(WebAddress::kDefaultEncoding));

        QWebEngineScript effects;
        effects.setName(QString::fromLatin1(FilterEffects::kScriptName));
        effects.setSourceCode(FilterEffects::script());
        effects.setInjectionPoint(QWebEngineScript::DocumentReady);
        effects.setWorldId(QWebEngineScript::MainWorld);
        effects.setRunsOnSubFrames(true);
        p->scripts()->insert(effects);

        // Out of the page's own world: no script of a page can undo it.
        QWebEngineScript sound;
        sound.setName(QString::fromLatin1(SoundDocument::kScriptName));
        sound.setSourceCode(SoundDocument::script());
        sound.setInjectionPoint(QWebEngineScript::DocumentReady);
        sound.setWorldId(QWebEngineScript::ApplicationWorld);
        sound.setRunsOnSubFrames(true);
        p->scripts()->insert(sound);
        return p;
    }();
    return profile;
}

// `value` as a script literal: text, a number, true or false ("" for none).
QString literal(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("''");
    // Inside an array, so that any text becomes one valid literal.
    const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The engine's own menu in the program's language: its actions are the
// page's, so a paste from it goes to the page as any other.
void nameMenuActions(QWebEnginePage* page)
{
    const struct {
        QWebEnginePage::WebAction action;
        const char* text;
    } names[] = {
        {QWebEnginePage::Back, "后退"},
        {QWebEnginePage::Forward, "前进"},
        {QWebEnginePage::Reload, "刷新"},
        {QWebEnginePage::Undo, "撤消"},
        {QWebEnginePage::Redo, "重做"},
        {QWebEnginePage::Cut, "剪切"},
        {QWebEnginePage::Copy, "复制"},
        {QWebEnginePage::Paste, "粘贴"},
        {QWebEnginePage::PasteAndMatchStyle, "粘贴为纯文本"},
        {QWebEnginePage::SelectAll, "全选"},
        {QWebEnginePage::CopyLinkToClipboard, "复制链接地址"},
        {QWebEnginePage::OpenLinkInNewWindow, "在新窗口中打开链接"},
        {QWebEnginePage::CopyImageToClipboard, "复制图片"},
        {QWebEnginePage::CopyImageUrlToClipboard, "复制图片地址"},
        {QWebEnginePage::ViewSource, "查看源文件"},
        {QWebEnginePage::SavePage, "保存网页"},
        {QWebEnginePage::InspectElement, "检查元素"},
    };
    for (const auto& n : names)
        if (QAction* a = page->action(n.action))
            a->setText(QString::fromUtf8(n.text));
}

}  // namespace

EngineWebView::EngineWebView(QWidget* parent) : WebView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    prepareWindow(window());
}

void EngineWebView::prepareWindow(QWidget* window)
{
    // An engine view draws through OpenGL: arriving in a window already on
    // the screen, it makes Qt destroy and re-create that window for the new
    // kind of surface, a long stall and a black flash. A hidden OpenGL
    // widget in the window before it is first shown gives it that surface
    // from the start; one per window is enough.
    if (!window || pageDrawing() != PageDrawing::OpenGL || window->testAttribute(Qt::WA_WState_Created) ||
        window->findChild<QOpenGLWidget*>(QString::fromLatin1(kSurfacePrimer), Qt::FindDirectChildrenOnly))
        return;
    auto* primer = new QOpenGLWidget(window);
    primer->setObjectName(QString::fromLatin1(kSurfacePrimer));
    primer->setAttribute(Qt::WA_TransparentForMouseEvents);
    primer->setFocusPolicy(Qt::NoFocus);
    primer->setGeometry(0, 0, 1, 1);
    primer->hide();
}

namespace {

// Elsewhere (the offscreen platform of the tests) pages draw in software
// anyway, and an OpenGL widget is not supported.
bool onWindowSystem(const QString& platform)
{
    return platform == QLatin1String("xcb") || platform == QLatin1String("eglfs") ||
           platform.startsWith(QLatin1String("wayland"));
}

QByteArray openGLRenderer()
{
    // The context the program shares with the engine was made with the
    // application; asking it costs no second context.
    QOpenGLContext own;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (!context) {
        if (!own.create())
            return {};
        context = &own;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer(name ? name : "");
    context->doneCurrent();
    return renderer;
}

}  // namespace

EngineWebView::PageDrawing EngineWebView::choosePageDrawing(const QString& platform, const QByteArray& renderer)
{
    if (!onWindowSystem(platform))
        return PageDrawing::Software;
    // No context at all: software is the only drawing that works.
    if (renderer.trimmed().isEmpty())
        return PageDrawing::Software;
    static const char* const rasterisers[] = {"llvmpipe", "softpipe", "software rasterizer", "swiftshader", "swrast"};
    const QByteArray name = renderer.toLower();
    for (const char* r : rasterisers)
        if (name.contains(r))
            return PageDrawing::Software;
    return PageDrawing::OpenGL;
}

EngineWebView::PageDrawing EngineWebView::pageDrawing()
{
    static const PageDrawing drawing = [] {
        const QString platform = QGuiApplication::platformName();
        if (!onWindowSystem(platform))
            return PageDrawing::Software;
        // A scene-graph backend the user chose stays as chosen.
        if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            return qgetenv("QT_QUICK_BACKEND") == "software" ? PageDrawing::Software : PageDrawing::OpenGL;
        const PageDrawing d = choosePageDrawing(platform, openGLRenderer());
        if (d == PageDrawing::Software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return d;
    }();
    return drawing;
}

EngineWebView::~EngineWebView() { creationQueue().remove(this); }

CreationQueue& EngineWebView::creationQueue()
{
    // Lives as long as the process, so no timer outlives the application's
    // event loop in a destructor at exit.
    static CreationQueue* queue = new CreationQueue(kCreatedPerTurn, kCreationBudgetMs);
    return *queue;
}

void EngineWebView::paintEvent(QPaintEvent* event)
{
    WebView::paintEvent(event);
    // Made after this first paint, so the window is on the screen first.
    if (m_view)
        return;
    CreationQueue& queue = creationQueue();
    // The engine's own start costs as much as many views: it gets a turn
    // of its own before the first view is made.
    if (!g_engineStarted)
        queue.enqueue(&queue, [] { sharedProfile(); });
    queue.enqueue(this, [this] { createView(); });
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
    creationQueue().remove(this);
    // The profile first: it sets up the engine before its first object.
    QWebEngineProfile* profile = sharedProfile();
    m_view = new QWebEngineView(this);
    m_doorToken = PasteDoor::newToken();
    m_page = new EnginePage(profile, this, m_doorToken);
    m_view->setPage(m_page);
    nameMenuActions(m_page);
    // The menu's pastes are taken here, before the page sees them.
    for (const auto action : {QWebEnginePage::Paste, QWebEnginePage::PasteAndMatchStyle})
        connect(m_page->action(action), &QAction::triggered, this, [this] {
            if (QGuiApplication::clipboard()->text().size() > PasteDoor::kBusyOffer)
                pasteBusy(true);
        });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &EngineWebView::pasteAnswered);
    // The engine's own widgets take the input method's events.
    m_view->installEventFilter(this);
    for (QObject* child : m_view->children())
        child->installEventFilter(this);
    applyRemoteAccess();
    applyPageBackground();
    applyPasteLimit();
    layout()->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        Q_EMIT progressChanged(0, 100);
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int p) { Q_EMIT progressChanged(p, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        m_loading = false;
        // Queued before the signal, so whatever its receivers ask the page
        // finds the document editable already.
        if (designMode())
            sendDesignMode();
        Q_EMIT progressChanged(100, 100);
        Q_EMIT navigationComplete(m_page->url().toString());
    });
    if (!m_pending.isEmpty()) {
        m_loading = true;
        m_page->load(QUrl(std::exchange(m_pending, QString())));
    }
}

void EngineWebView::applyRemoteAccess()
{
    if (!m_page)
        return;
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, localPageMayLoadRemote());
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, localPageMayReadFiles());
}

void EngineWebView::applyPasteLimit()
{
    if (!m_page)
        return;
    // Every document of the page, frames too, from its creation on, in a
    // world of its own: no script of the page sees it or comes before it.
    const QString source = PasteDoor::script(pasteLimit(), m_doorToken);
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(QStringLiteral("pasteDoor")))
        scripts.remove(old);
    QWebEngineScript door;
    door.setName(QStringLiteral("pasteDoor"));
    door.setSourceCode(source);
    door.setInjectionPoint(QWebEngineScript::DocumentCreation);
    door.setWorldId(QWebEngineScript::ApplicationWorld);
    door.setRunsOnSubFrames(true);
    scripts.insert(door);
    // The document on show takes the new bound at once.
    if (!m_page->url().isEmpty())
        m_page->runJavaScript(source, QWebEngineScript::ApplicationWorld);
}

void EngineWebView::applyPageBackground()
{
    if (m_page)
        m_page->setBackgroundColor(pageBackgroundColor());
}

void EngineWebView::navigate(const QString& target)
{
    const QUrl url = WebAddress::toUrl(target);
    setLocation(url.toString());
    if (m_page) {
        m_loading = true;
        m_page->load(url);
    } else {
        m_pending = url.toString();
    }
}

void EngineWebView::refresh()
{
    // A reload while the first load is still on its way reloads what was
    // there before (nothing) and drops that load: the page may have been
    // rewritten since the load began, so it is asked for again instead.
    if (m_page && m_loading && !location().isEmpty())
        m_page->load(QUrl(location()));
    else if (m_page && !m_page->url().isEmpty())
        m_page->triggerAction(QWebEnginePage::Reload);
    else if (!m_pending.isEmpty())
        createView();
}

void EngineWebView::applyDesignMode()
{
    if (m_page)
        sendDesignMode();
}

void EngineWebView::sendDesignMode()
{
    // The editors' "Copy" and "Paste" come from script; only a document the
    // member edits may use the clipboard, so no other page can read it.
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, designMode());
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, designMode());
    // With styleWithCSS off the engine writes formatting as tags (<b>,
    // <font color face>), as the pages and their editors expect.
    m_page->runJavaScript(designMode() ? QStringLiteral("document.designMode = 'on';"
                                                       "document.execCommand('styleWithCSS', false, false);")
                                       : QStringLiteral("document.designMode = 'off';"),
                          QWebEngineScript::ApplicationWorld);
}

std::optional<QVariant> EngineWebView::evaluate(const QString& script)
{
    createView();
    QPointer<QWebEnginePage> page(m_page);
    auto result = PageRead::wait(
        [&](PageRead::Deliver deliver) {
            m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                  [deliver](const QVariant& v) { deliver(v); });
        },
        readTimeout());
    // The view may have gone while the read waited.
    if (!page)
        return std::nullopt;
    return result;
}

std::optional<QString> EngineWebView::pageText()
{
    createView();
    QPointer<QWebEnginePage> page(m_page);
    auto result = PageRead::wait(
        [&](PageRead::Deliver deliver) {
            m_page->toPlainText([deliver](const QString& text) { deliver(text); });
        },
        readTimeout());
    if (!page || !result)
        return std::nullopt;
    return result->toString();
}

std::optional<QString> EngineWebView::bodyHtml()
{
    const auto v = evaluate(QStringLiteral("document.body ? document.body.innerHTML : ''"));
    if (!v)
        return std::nullopt;
    return v->toString();
}

std::optional<QString> EngineWebView::documentHtml()
{
    const auto v = evaluate(QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''"));
    if (!v)
        return std::nullopt;
    return v->toString();
}

bool EngineWebView::setBodyHtml(const QString& html)
{
    const auto v = evaluate(QStringLiteral("(function (h) { if (!document.body) return false;"
                                           " document.body.innerHTML = h; return true; })(%1)")
                                .arg(literal(html)));
    return v && v->toBool();
}

bool EngineWebView::runCommand(const EditCommand& command)
{
    const auto v = evaluate(QStringLiteral("document.execCommand(%1, %2, %3)")
                                .arg(literal(command.name), QStringLiteral("false"), literal(command.value)));
    return v && v->toBool();
}

bool EngineWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::InputMethod || !m_page)
        return false;
    auto* im = static_cast<QInputMethodEvent*>(event);
    if (!PasteDoor::handedOver(im->commitString())) {
        m_composing = !im->preeditString().isEmpty();
        return false;
    }
    // The engine ends the composition it holds, then the page writes the
    // commit in one step.
    if (std::exchange(m_composing, false)) {
        QInputMethodEvent end;
        QCoreApplication::sendEvent(watched, &end);
    }
    const QString text = im->commitString();
    if (text.size() > PasteDoor::kBusyOffer)
        pasteBusy(true);
    // Waited for, the member's input held meanwhile: what he types next
    // comes after the commit, as it would after the engine's own.
    const auto written = evaluate(QStringLiteral("!!window.__pasteDoor && __pasteDoor.commit(%1)").arg(literal(text)));
    // Where the page does not edit at its caret (a form's field), the
    // engine takes the commit itself.
    if (written && !written->toBool()) {
        pasteAnswered();
        return false;
    }
    im->accept();
    return true;
}

void EngineWebView::focusPage()
{
    createView();
    m_view->setFocus(Qt::OtherFocusReason);
    m_page->runJavaScript(QStringLiteral("window.focus();"), QWebEngineScript::ApplicationWorld);
}
