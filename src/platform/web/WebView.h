#pragma once
// The web view the windows embed: navigate to an address or a local page,
// refresh, silent mode (no dialog boxes of the page), loading progress,
// navigation complete, the policy for pages that ask for a new window, the
// page's text and markup, and editing the document in design mode.
// WebView::create() gives the Qt WebEngine view in the program and a headless
// double (HeadlessWebView) in tests.
//
// Like the old browser control, the view draws a 2-pixel sunken frame inside
// its own geometry and shows the page inside that frame. Windows place their
// views at -30, -30 twips, which hides the frame's top and left edges and puts
// the page's pixel (x, y) at (15x, 15y) twips of the container.
//
// The engine view is made only when its widget is first painted, so a window
// opens at once and the browser engine starts after it is on the screen; views
// painted together are made a few at a time, a few on each turn of the event
// loop, so that the window keeps answering while they come up.
//
// The engine runs the pages of one site (local pages count as one site) in
// one renderer process, shared by every view that shows that site.
//
// Reads of the page (text, markup, script results) wait for the engine's
// answer while the member's input is held off; a read that gets no answer in
// time gives nothing (std::nullopt), which is not the same as an empty page.
#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

struct EditCommand;
class QTimer;

class WebView : public QWidget {
    Q_OBJECT
public:
    enum class NewWindowPolicy { Allow, Cancel };
    enum class Backend { Engine, Headless };

    // The width of the sunken frame, in pixels, on every side.
    static constexpr int kFrameWidth = 2;
    // How long a read waits for the page by default, in milliseconds.
    static constexpr int kDefaultReadTimeout = 5000;

    ~WebView() override;

    // A view named `name` (its objectName) inside `parent`.
    static WebView* create(QWidget* parent, const QString& name);
    // Which kind create() makes; the default is the engine when the program
    // was built with it and $VELMORA_WEB is not "headless".
    static void setBackend(Backend backend);
    static Backend backend();

    // Sets up how the browser engine runs, before its first object is made:
    // views of one site share one renderer process. Adds to the engine's
    // command-line flags in $QTWEBENGINE_CHROMIUM_FLAGS, keeping what is
    // there. Calling it again changes nothing; the engine view calls it
    // itself before the first view, for programs that did not.
    static void configureEngine();
    // `flags` (engine command-line flags) with ours added where missing.
    static QByteArray withEngineFlags(const QByteArray& flags);

    // An address, or a local page file path.
    virtual void navigate(const QString& target) = 0;
    // The page's own refresh command; nothing happens before the first page.
    virtual void refresh() = 0;

    // The text of the current page ("" when there is none yet); nothing when
    // the page did not answer in time.
    virtual std::optional<QString> pageText() = 0;
    // The markup inside the document's body, and the whole document's markup
    // (the root element's outer markup) as the engine serialises it.
    virtual std::optional<QString> bodyHtml() = 0;
    virtual std::optional<QString> documentHtml() = 0;
    // Replaces the body's markup; false when the page did not take it in time.
    virtual bool setBodyHtml(const QString& html) = 0;
    // Runs `script` in the page and gives its result. The script sees the
    // document but not the page's own script variables, so a page cannot
    // change what the program reads or does.
    virtual std::optional<QVariant> evaluate(const QString& script) = 0;
    // Gives the keyboard focus to the page.
    virtual void focusPage() = 0;

    // Design mode: the whole document can be edited. It stays on across
    // loads and refreshes until it is switched off.
    void setDesignMode(bool on);
    bool designMode() const { return m_designMode; }

    // The document's editing command `name` (matched without regard to case)
    // with its user-interface flag and value; false when the document
    // refused it or did not answer. "Refresh" reloads the page, "EditMode"
    // and "BrowseMode" switch design mode; a colour for "ForeColor" or
    // "BackColor" may be the runtime's colour number. The engine shows no
    // dialog boxes for commands: "CreateLink" links to its value.
    bool execCommand(const QString& name, bool showUI = false, const QVariant& value = QVariant());

    // What a paste, a drop or an input method's commit may make a page the
    // member edits (design mode, an editable element) at most: characters of
    // its body's markup, as the page holds it. One that would make it longer
    // is refused inside the page, before any of it goes in, and `tell` is
    // given the length the page would have had (by default the member is
    // told the bound and that length). Set before or after creation.
    static constexpr qsizetype kEditedPageChars = 200000;
    void holdPastesToLength(qsizetype chars, std::function<void(qsizetype length)> tell = {});
    qsizetype pasteLimit() const { return m_pasteLimit; }
    // The page refused a paste that would have made it `length` long: the
    // member is told once, after any read of the page under way.
    void tellRefusedPaste(qsizetype length);

    // A paste is on its way to the page or being written there: the pointer
    // is busy until the page says it answers again (every offer the page
    // sees is reported when it is laid out), never on a mere answer to a
    // script, which can come before the paste reaches the page. `expected`:
    // the program took the paste before the page saw it; should the page not
    // see it within kPasteUnseenMs, the pointer goes back all the same.
    void pasteBusy(bool expected);
    void pasteAnswered();
    bool pasteBusyShown() const { return m_pasteBusy; }
    static constexpr int kPasteUnseenMs = 10000;

    // How long reads wait for the page (kDefaultReadTimeout unless set).
    void setReadTimeout(int ms) { m_readTimeout = ms; }
    int readTimeout() const { return m_readTimeout; }

    // Lets local pages load pictures and other content from web addresses,
    // which the engine blocks by default; for views whose pages are files
    // that show pictures kept on the service. Set before or after creation.
    void setLocalPageMayLoadRemote(bool on)
    {
        m_localMayLoadRemote = on;
        applyRemoteAccess();
    }
    bool localPageMayLoadRemote() const { return m_localMayLoadRemote; }
    // Whether a local page may read other local files (on by default). Views
    // that show pages made from the member's text and from templates switch
    // it off, so that no script in such a page reaches the member's files.
    void setLocalPageMayReadFiles(bool on)
    {
        m_localMayReadFiles = on;
        applyRemoteAccess();
    }
    bool localPageMayReadFiles() const { return m_localMayReadFiles; }

    // What the page stands on where it paints nothing itself (white unless
    // set): a page laid out over a movie the engine does not play needs a
    // backdrop like the movie's. Set before or after creation.
    void setPageBackgroundColor(const QColor& color)
    {
        m_pageBackground = color;
        applyPageBackground();
    }
    QColor pageBackgroundColor() const { return m_pageBackground; }

    void setSilent(bool on) { m_silent = on; }
    bool silent() const { return m_silent; }
    void setNewWindowPolicy(NewWindowPolicy p) { m_policy = p; }
    NewWindowPolicy newWindowPolicy() const { return m_policy; }
    // The address last navigated to ("" before the first navigation).
    QString location() const { return m_location; }

    // Where the page is shown inside the view (inside the frame).
    QRect pageRect() const;

Q_SIGNALS:
    // Loading progress as Progress and ProgressMax; the end of loading comes
    // as a pair outside 0 < Progress < ProgressMax.
    void progressChanged(int progress, int progressMax);
    void navigationComplete(const QString& url);
    // A page asked for a new window; `opened` says whether one was opened.
    void newWindowRequested(const QString& url, bool opened);

protected:
    explicit WebView(QWidget* parent);
    void setLocation(const QString& url) { m_location = url; }
    void paintEvent(QPaintEvent* event) override;

    // A command for the document itself (not Refresh or a mode switch).
    virtual bool runCommand(const EditCommand& command) = 0;
    // Design mode was switched; the current document follows it.
    virtual void applyDesignMode() = 0;
    // localPageMayLoadRemote() or localPageMayReadFiles() changed.
    virtual void applyRemoteAccess() {}
    // pageBackgroundColor() changed.
    virtual void applyPageBackground() {}
    // pasteLimit() changed.
    virtual void applyPasteLimit() {}

private:
    bool m_silent = false;
    bool m_designMode = false;
    bool m_localMayLoadRemote = false;
    QColor m_pageBackground = Qt::white;
    bool m_localMayReadFiles = true;
    int m_readTimeout = kDefaultReadTimeout;
    qsizetype m_pasteLimit = kEditedPageChars;
    std::function<void(qsizetype)> m_tellRefused;
    bool m_pasteBusy = false;
    // Gives the pointer back when an expected paste never reached the page.
    QTimer* m_pasteUnseen = nullptr;
    NewWindowPolicy m_policy = NewWindowPolicy::Allow;
    QString m_location;
};
