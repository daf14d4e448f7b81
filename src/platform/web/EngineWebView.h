#pragma once
// The web view over Qt WebEngine. The engine view inside is made after this
// widget is first painted, through the creation queue (or at once when a
// caller needs the page); until then a navigation is kept and applied at
// creation.
#include "platform/web/WebView.h"

class QWebEngineView;
class EnginePage;

class CreationQueue;

class EngineWebView : public WebView {
    Q_OBJECT
public:
    // How many engine views are made on one turn of the event loop at most,
    // and the time after which a turn makes no more: the first views of a
    // window or of a site cost far more than the rest.
    static constexpr int kCreatedPerTurn = 2;
    static constexpr int kCreationBudgetMs = 40;

    explicit EngineWebView(QWidget* parent);
    ~EngineWebView() override;

    // The queue that makes the views painted for the first time.
    static CreationQueue& creationQueue();
    // Whether the engine view has been made.
    bool hasEngineView() const { return m_view != nullptr; }

    void navigate(const QString& target) override;
    void refresh() override;
    std::optional<QString> pageText() override;
    std::optional<QString> bodyHtml() override;
    std::optional<QString> documentHtml() override;
    bool setBodyHtml(const QString& html) override;
    std::optional<QVariant> evaluate(const QString& script) override;
    void focusPage() override;

    // Gives `window`, not yet shown, the surface that engine views draw on.
    static void prepareWindow(QWidget* window);
    static constexpr const char* kSurfacePrimer = "surfacePrimer";

    // How pages reach the screen. OpenGL pays off only where a graphics
    // processor does the work: a renderer that rasterises OpenGL in software
    // draws pages slower than plain software drawing does, and every window
    // holding a page then composes its whole content through it as well.
    enum class PageDrawing { OpenGL, Software };
    // The choice for a window-system platform and the OpenGL renderer's name
    // ("" when no OpenGL context could be made).
    static PageDrawing choosePageDrawing(const QString& platform, const QByteArray& renderer);
    // The choice for this process, made once, before the engine's first
    // window: it asks the OpenGL driver for its renderer.
    static PageDrawing pageDrawing();

    // Makes the engine view now (tests and callers that need the page at once).
    QWebEngineView* engineView();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool runCommand(const EditCommand& command) override;
    void applyDesignMode() override;
    void applyRemoteAccess() override;
    void applyPageBackground() override;
    void applyPasteLimit() override;
    // Hands the page an input method's commit of many lines, or with a NUL,
    // to write in one step (see PasteDoor).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createView();
    // Sets the document's editing state from designMode(); queued before
    // anything else the page is asked afterwards.
    void sendDesignMode();

    QWebEngineView* m_view = nullptr;
    EnginePage* m_page = nullptr;
    QString m_pending;
    // Marks the page's paste reports (see PasteDoor).
    QString m_doorToken;
    bool m_loading = false;  // a load asked for and not finished
    bool m_composing = false;  // the engine holds an input method's composition
};
