#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>

#include "TestSupport.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/HeadlessWebView.h"
#include "ClickTarget.h"
#include "platform/web/SoundDocument.h"
#include "platform/web/WebAddress.h"

namespace {

TEST(WebAddressTest, AddressesStayAndPathsBecomeFileUrls)
{
    const struct {
        const char* target;
        const char* url;
    } cases[] = {
        {"http://home.velmora.localhost:8710/vlma.html?k1=a&k2=b", "http://home.velmora.localhost:8710/vlma.html?k1=a&k2=b"},
        {"about:blank", "about:blank"},
        {"", "about:blank"},
        {"/tmp/a b/view.html", "file:///tmp/a%20b/view.html"},
        {"/home/u/UserData/bob\\temp\\mbview.html", "file:///home/u/UserData/bob/temp/mbview.html"},
        {"file:///tmp/x.html", "file:///tmp/x.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAddress::toUrl(QString::fromUtf8(c.target)).toString(QUrl::FullyEncoded), c.url) << c.target;
}

TEST(HeadlessWebViewTest, RecordsNavigationAndPlaysThePageSide)
{
    HeadlessWebView view(nullptr);
    view.refresh();  // nothing loaded yet: nothing to refresh
    EXPECT_EQ(view.refreshCount(), 0);
    view.navigate("/tmp/p.html");
    view.navigate("http://www.velmora.localhost/");
    EXPECT_EQ(view.history(), (QStringList{"file:///tmp/p.html", "http://www.velmora.localhost/"}));
    EXPECT_EQ(view.location(), "http://www.velmora.localhost/");
    view.refresh();
    EXPECT_EQ(view.refreshCount(), 1);

    QSignalSpy progress(&view, &WebView::progressChanged);
    view.simulateProgress(50, 200);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress[0][0].toInt(), 50);

    EXPECT_TRUE(view.simulateNewWindow("http://x.localhost/"));
    view.setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
    EXPECT_FALSE(view.simulateNewWindow("http://x.localhost/"));
}

// One process for every check against the real engine: each start of it
// costs about a second.
TEST(EngineWebViewTest, LoadsServicePagesAsGbkAndKeepsTheNewWindowPolicy)
{
    // A page without any charset, in GBK bytes ("网店装修"), answered to every request.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            const QByteArray body = "<html><body><p>\xcd\xf8\xb5\xea\xd7\xb0\xd0\xde</p></body></html>";
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    });
    const int port = server.serverPort();

    {
        EngineWebView view(nullptr);
        view.resize(400, 300);
        QSignalSpy progress(&view, &WebView::progressChanged);
        QSignalSpy done(&view, &WebView::navigationComplete);
        QSignalSpy windows(&view, &WebView::newWindowRequested);
        view.navigate(QStringLiteral("http://home.velmora.localhost:%1/page.html").arg(port));
        view.engineView();  // made at once instead of at the first paint
        ASSERT_TRUE(done.wait(kEnginePageMs));
        EXPECT_EQ(view.pageText().value_or(QString()).trimmed(), QStringLiteral("网店装修"));
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last()[0].toInt(), progress.last()[1].toInt());  // the end of loading

        view.setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
        view.engineView()->page()->runJavaScript(QStringLiteral("window.open('about:blank')"));
        ASSERT_TRUE(windows.wait(10000));
        EXPECT_FALSE(windows.last()[1].toBool());
    }
}


// A page file in a temporary folder, loaded into `view`; false when it did not load.
bool loadPage(EngineWebView& view, QTemporaryDir& dir, const QByteArray& html)
{
    const QString path = dir.filePath(QStringLiteral("page%1.html").arg(QDateTime::currentMSecsSinceEpoch()));
    writeFileBytes(path, html);
    QSignalSpy done(&view, &WebView::navigationComplete);
    view.navigate(path);
    view.engineView();
    return done.wait(kEnginePageMs);
}

// Waits until `ready` holds, letting the program run; false after `ms`.
template <class F>
bool eventually(F ready, int ms = 5000)
{
    return QTest::qWaitFor(ready, ms);
}

TEST(WebViewEngineFlagsTest, OursAreAddedOnceAndOthersKept)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "--process-per-site"},
        {"--lang=zh-CN", "--lang=zh-CN --process-per-site"},
        {"  --lang=zh-CN   --disable-gpu ", "--lang=zh-CN   --disable-gpu --process-per-site"},
        {"--process-per-site --lang=zh-CN", "--process-per-site --lang=zh-CN"},
        {"--process-per-site-x", "--process-per-site-x --process-per-site"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebView::withEngineFlags(c.before), QByteArray(c.after)) << c.before;

    // The environment keeps what another part of the program put there.
    const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=zh-CN");
    WebView::configureEngine();
    WebView::configureEngine();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--lang=zh-CN --process-per-site");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
}

// OpenGL only where a graphics processor answers for it; renderers that
// rasterise it in software, and drivers that give no context, draw pages in
// software, as does every platform without a window system.
TEST(EngineWebViewTest, PagesDrawThroughOpenGLOnlyOnAGraphicsProcessor)
{
    using D = EngineWebView::PageDrawing;
    const struct {
        const char* platform;
        const char* renderer;
        D expected;
    } cases[] = {
        {"xcb", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", D::OpenGL},
        {"xcb", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", D::OpenGL},
        {"wayland-egl", "NVIDIA GeForce GTX 1650/PCIe/SSE2", D::OpenGL},
        {"eglfs", "Mali-G52", D::OpenGL},
        {"xcb", "llvmpipe (LLVM 15.0.6, 256 bits)", D::Software},
        {"wayland", "LLVMPIPE (LLVM 12.0.0, 128 bits)", D::Software},
        {"xcb", "softpipe", D::Software},
        {"xcb", "Software Rasterizer", D::Software},
        {"xcb", "Google SwiftShader", D::Software},
        {"xcb", "", D::Software},
        {"xcb", "  ", D::Software},
        {"offscreen", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", D::Software},
        {"minimal", "NVIDIA GeForce GTX 1650/PCIe/SSE2", D::Software},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineWebView::choosePageDrawing(QString::fromLatin1(c.platform), c.renderer), c.expected)
            << c.platform << " / " << c.renderer;

    // Only a process that draws pages through OpenGL gives its windows an
    // OpenGL surface; without a window system none does.
    QWidget window;
    EngineWebView::prepareWindow(&window);
    const bool primed = window.findChild<QWidget*>(QString::fromLatin1(EngineWebView::kSurfacePrimer)) != nullptr;
    EXPECT_EQ(primed, EngineWebView::pageDrawing() == D::OpenGL);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        EXPECT_EQ(EngineWebView::pageDrawing(), D::Software);
    }
}

// Views shown together are made a few on each turn of the event loop, so the
// window keeps answering; every one still loads and paints, and pages of one
// site share one renderer process.
TEST(EngineWebViewTest, ViewsShownTogetherAreMadeAFewPerTurnAndAllPaint)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(600, 300);
    auto* grid = new QGridLayout(&window);
    constexpr int kViews = 10;
    std::vector<EngineWebView*> views;
    std::vector<QRgb> colours;
    int loaded = 0;
    for (int i = 0; i < kViews; ++i) {
        colours.push_back(qRgb(20 * i, 120, 250 - 20 * i));
        const QString path = dir.filePath(QStringLiteral("v%1.html").arg(i));
        writeFileBytes(path, QStringLiteral("<html><body style=\"background:#%1\">%2</body></html>")
                                 .arg(colours.back() & 0xffffff, 6, 16, QLatin1Char('0'))
                                 .arg(i)
                                 .toUtf8());
        auto* view = new EngineWebView(&window);
        grid->addWidget(view, i / 5, i % 5);
        view->navigate(path);
        QObject::connect(view, &WebView::navigationComplete, [&loaded] { ++loaded; });
        views.push_back(view);
    }
    window.show();
    // Shown with the surface its views draw on, so that their arrival does
    // not make Qt re-create the window (a stall and a black flash; only on a
    // platform with OpenGL).
    ASSERT_TRUE(window.windowHandle());
    const QSurface::SurfaceType shownWith = window.windowHandle()->surfaceType();

    auto made = [&] { return int(std::count_if(views.begin(), views.end(), [](auto* v) { return v->hasEngineView(); })); };
    QElapsedTimer t;
    t.start();
    int before = 0, turns = 0;
    while (before < kViews && t.elapsed() < 20000) {
        QCoreApplication::processEvents();
        const int now = made();
        EXPECT_LE(now - before, EngineWebView::kCreatedPerTurn) << "turn " << turns;
        turns += now > before;
        before = now;
    }
    ASSERT_EQ(before, kViews);
    EXPECT_GE(turns, kViews / EngineWebView::kCreatedPerTurn);
    EXPECT_EQ(window.windowHandle()->surfaceType(), shownWith);

    ASSERT_TRUE(eventually([&] { return loaded == kViews; }, 30000)) << loaded;
    for (int i = 0; i < kViews; ++i) {
        auto centre = [&] {
            const QImage img = views[i]->grab().toImage();
            return img.pixel(img.width() / 2, img.height() / 2);
        };
        EXPECT_TRUE(eventually([&] { return centre() == colours[i]; })) << i << " " << std::hex << centre();
    }
    const qint64 renderer = views[0]->engineView()->page()->renderProcessPid();
    EXPECT_GT(renderer, 0);
    for (auto* v : views)
        EXPECT_EQ(v->engineView()->page()->renderProcessPid(), renderer);
}

// Selects the characters [from, to) of the text of the element with id "t".
void select(EngineWebView& view, int from, int to)
{
    const auto selected = view.evaluate(QStringLiteral(
        "(function () { var n = document.getElementById('t').firstChild, r = document.createRange();"
        " r.setStart(n, %1); r.setEnd(n, %2); var s = getSelection(); s.removeAllRanges(); s.addRange(r);"
        " return s.toString(); })()").arg(from).arg(to));
    ASSERT_TRUE(selected.has_value());
}

TEST(EngineWebViewTest, EditingCommandsOnASelectionGiveTagMarkup)
{
    QTemporaryDir dir;
    EngineWebView view(nullptr);
    view.resize(400, 300);
    view.show();
    view.setDesignMode(true);
    ASSERT_TRUE(loadPage(view, dir, "<html><body><p id=\"t\">hello world</p></body></html>"));
    EXPECT_EQ(view.evaluate("document.designMode"), QVariant("on"));

    const struct {
        const char* command;
        QVariant value;
        const char* body;
    } cases[] = {
        {"Bold", {}, "<p id=\"t\">hello <b>world</b></p>"},
        {"ForeColor", 255, "<p id=\"t\">hello <font color=\"#ff0000\">world</font></p>"},
        {"FontName", QStringLiteral("黑体"), "<p id=\"t\">hello <font face=\"黑体\">world</font></p>"},
        {"FontSize", 5, "<p id=\"t\">hello <font size=\"5\">world</font></p>"},
        {"CreateLink", "http://www.velmora.localhost/a.html", "<p id=\"t\">hello <a href=\"http://www.velmora.localhost/a.html\">world</a></p>"},
        {"InsertImage", "http://img.velmora.localhost/p.jpg", "<p id=\"t\">hello&nbsp;<img src=\"http://img.velmora.localhost/p.jpg\"></p>"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(view.setBodyHtml("<p id=\"t\">hello world</p>"));
        select(view, 6, 11);
        EXPECT_TRUE(view.execCommand(QString::fromLatin1(c.command), true, c.value)) << c.command;
        EXPECT_EQ(view.bodyHtml().value_or("(no answer)").toStdString(), c.body) << c.command;
    }

    // Shift+Enter at the caret: a line break, not a new paragraph.
    ASSERT_TRUE(view.setBodyHtml("<p id=\"t\">hello world</p>"));
    select(view, 5, 5);
    view.focusPage();
    QWidget* input = view.engineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(eventually([&] { return view.bodyHtml().value_or("").contains("<br>"); }))
        << view.bodyHtml().value_or("").toStdString();
    EXPECT_EQ(view.bodyHtml().value_or("").count("<p"), 1);

    // Copy and paste from script.
    ASSERT_TRUE(view.setBodyHtml("<p id=\"t\">hello world</p>"));
    select(view, 0, 5);
    EXPECT_TRUE(view.execCommand("Copy"));
    select(view, 11, 11);
    EXPECT_TRUE(view.execCommand("Paste"));
    EXPECT_TRUE(eventually([&] { return view.bodyHtml().value_or("").contains("worldhello"); }))
        << view.bodyHtml().value_or("").toStdString();

    // The whole document, and design mode again after a refresh.
    const auto doc = view.documentHtml();
    ASSERT_TRUE(doc.has_value());
    EXPECT_TRUE(doc->startsWith("<html><head></head><body>")) << doc->toStdString();
    QSignalSpy done(&view, &WebView::navigationComplete);
    EXPECT_TRUE(view.execCommand("Refresh"));
    ASSERT_TRUE(done.wait(kEnginePageMs));
    EXPECT_EQ(view.evaluate("document.designMode"), QVariant("on"));
    EXPECT_EQ(view.bodyHtml(), QString("<p id=\"t\">hello world</p>"));
    view.execCommand("BrowseMode");
    EXPECT_EQ(view.evaluate("document.designMode"), QVariant("off"));
    // A page that is not being edited has no access to the clipboard.
    select(view, 0, 5);
    EXPECT_FALSE(view.execCommand("Copy"));
}

TEST(EngineWebViewTest, ARefreshWhileTheFirstLoadRunsShowsThePageAsRewritten)
{
    // A dialog shows its preview page, rewrites it and refreshes while the
    // first load is still on its way: the refresh must show the new page.
    // The first request is held unanswered until after the refresh, and then
    // answered with what the page was when it was asked for.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray current = "old";
    QList<QPointer<QTcpSocket>> held;
    int asked = 0;
    const auto answer = [](QTcpSocket* s, const QByteArray& text) {
        const QByteArray body = "<html><body>" + text + "</body></html>";
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\nConnection: close\r\n"
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    };
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
                if (!s->readAll().startsWith("GET /preview.html"))
                    return answer(s, "");
                ++asked;
                if (held.isEmpty() && current == "old")
                    held.append(s);
                else
                    answer(s, current);
            });
        }
    });

    EngineWebView view(nullptr);
    view.resize(200, 100);
    view.navigate(QStringLiteral("http://127.0.0.1:%1/preview.html").arg(server.serverPort()));
    view.engineView();
    ASSERT_TRUE(eventually([&] { return !held.isEmpty(); }, kEnginePageMs));
    current = "new";
    const int before = asked;
    EXPECT_TRUE(view.execCommand("Refresh"));
    // The refresh's own request has come before the old answer is let go.
    EXPECT_TRUE(eventually([&] { return asked > before; }, kEnginePageMs));
    for (const QPointer<QTcpSocket>& s : held) {
        if (s && s->state() == QAbstractSocket::ConnectedState)
            answer(s, "old");
    }
    EXPECT_TRUE(eventually([&] { return view.pageText().value_or("").trimmed() == "new"; }, kEnginePageMs))
        << view.pageText().value_or("(none)").toStdString();
}

TEST(EngineWebViewTest, ABusyPageTimesOutWithoutRunningClicksOrCrashing)
{
    QTemporaryDir dir;
    ClickTarget target;
    auto view = std::make_unique<EngineWebView>(nullptr);
    view->resize(300, 200);
    ASSERT_TRUE(loadPage(*view, dir, "<html><body>busy page</body></html>"));
    // Busy for 1.6 s, starting right after this script returns: both reads
    // below time out (0.3 s each) with as much room to spare as before.
    ASSERT_TRUE(view->evaluate("setTimeout(function () { var t = Date.now(); while (Date.now() - t < 1600) {} }, 0); 1"));
    // Timing under test: the page's busy spell has begun before the reads ask.
    QTest::qWait(100);

    view->setReadTimeout(300);
    QTimer::singleShot(200, [&] { QTest::mouseClick(&target.button, Qt::LeftButton); });
    EXPECT_EQ(view->pageText(), std::nullopt);
    EXPECT_EQ(view->bodyHtml(), std::nullopt);
    EXPECT_EQ(target.clicks, 0);

    // The late answers arrive while this read waits, and are dropped.
    view->setReadTimeout(15000);
    EXPECT_EQ(view->pageText().value_or("(no answer)").trimmed(), QStringLiteral("busy page"));
    // Whatever the waits held back is delivered now.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(target.clicks, 0);

    // A view that goes away while its page is busy.
    ASSERT_TRUE(view->evaluate("setTimeout(function () { var t = Date.now(); while (Date.now() - t < 1000) {} }, 0); 1"));
    // Timing under test, as above.
    QTest::qWait(100);
    view->setReadTimeout(300);
    EXPECT_EQ(view->pageText(), std::nullopt);
    view.reset();
    // Timing under test: the page's answer, late by the rest of its busy
    // spell, has nobody left to reach.
    QTest::qWait(1200);
}


// Counts the pixels of `img` that are clearly red.
int redPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    return n;
}

TEST(EngineWebViewTest, PagePixelsLandAtFifteenTwipsEachAndFilterEffectsShow)
{
    QTemporaryDir dir;
    QWidget container;
    container.resize(320, 220);
    auto* view = new EngineWebView(&container);
    view->setGeometry(-30 / 15, -30 / 15, 324, 224);  // -30, -30 twips, as the windows place it
    container.show();

    // A red pixel in the page's corner.
    ASSERT_TRUE(loadPage(*view, dir,
                         "<html><body style=\"margin:0;background:#ffffff\">"
                         "<div style=\"position:absolute;left:0;top:0;width:1px;height:1px;background:#ff0000\"></div>"
                         "</body></html>"));
    auto pixel = [&](int x, int y) { return container.grab().toImage().pixel(x, y); };
    ASSERT_TRUE(eventually([&] { return pixel(0, 0) == qRgb(255, 0, 0); }))
        << std::hex << pixel(0, 0) << " " << pixel(2, 2);
    EXPECT_EQ(pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(0, 1), qRgb(255, 255, 255));
    // The view's own frame: its corner is not the page.
    const QImage own = view->grab().toImage();
    EXPECT_NE(own.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(own.pixel(2, 2), qRgb(255, 0, 0));

    // White text on white: only an effect makes any red.
    const QByteArray page =
        "<html><head><meta charset=\"utf-8\"></head><body style=\"margin:0;background:#ffffff\">"
        "<SPAN id=\"g\" style=\"DISPLAY: inline-block; FILTER: glow(color=#FF0000,strength=3); COLOR:#FFFFFF; "
        "LINE-HEIGHT: 1.3em; FONT-SIZE: 30px; FONT-FAMILY: 宋体\">ABC</SPAN>"
        "<DIV id=\"s\" style=\"FONT-SIZE: 30px; FILTER: shadow(color=#FF0000); WIDTH: 100%; COLOR: #FFFFFF; "
        "LINE-HEIGHT: 150%; FONT-FAMILY: 宋体\">DEF</DIV>"
        "<div id=\"d\" style=\"filter: Shadow(Color=#0000FF, Direction=90, Strength=2)\">x</div>"
        "<div id=\"a\" style=\"FILTER: alpha (opacity=50,style=0)\">x</div>"
        "<div id=\"x\" style=\"FILTER: glow(color=#FF0000}body{display:none,strength=3)\">x</div>"
        "<div id=\"p\" style=\"COLOR: #FFFFFF\">plain</div>"
        "</body></html>";
    ASSERT_TRUE(loadPage(*view, dir, page));

    const struct {
        const char* id;
        const char* shadow;  // contained in the computed text shadow
    } cases[] = {
        {"g", "rgb(255, 0, 0) 3px 0px 0px"},    // a ring around the letters
        {"g", "rgb(255, 0, 0) -3px 0px 0px"},
        {"s", "rgb(255, 0, 0) -1px 1px 0px"},   // down and to the left by default
        {"d", "rgb(0, 0, 255) 2px 0px 0px"},    // to the right, as far as the strength
        {"a", "none"},
        {"x", "none"},                           // a colour that is no colour adds nothing
        {"p", "none"},
    };
    for (const auto& c : cases) {
        const QString shadow =
            view->evaluate(QStringLiteral("getComputedStyle(document.getElementById('%1')).textShadow").arg(c.id))
                .value_or(QVariant())
                .toString();
        EXPECT_TRUE(shadow.contains(QLatin1String(c.shadow))) << c.id << ": " << shadow.toStdString();
    }
    EXPECT_EQ(view->evaluate("getComputedStyle(document.body).display"), QVariant("block"));

    // The glow shows in a capture; the markup read back is as written.
    EXPECT_TRUE(eventually([&] { return redPixels(container.grab().toImage()) > 50; }));
    const QString markup = view->documentHtml().value_or(QString());
    EXPECT_TRUE(markup.contains(QStringLiteral(
        "style=\"DISPLAY: inline-block; FILTER: glow(color=#FF0000,strength=3); COLOR:#FFFFFF; "
        "LINE-HEIGHT: 1.3em; FONT-SIZE: 30px; FONT-FAMILY: 宋体\"")))
        << markup.toStdString();
    EXPECT_FALSE(markup.contains(QLatin1String("text-shadow")));

    // Markup put in later gets its effect too.
    ASSERT_TRUE(view->setBodyHtml(QStringLiteral(
        "<span id=\"n\" style=\"FILTER: glow(color=#00CCCC,strength=3); COLOR:#FFFFFF\">new</span>")));
    EXPECT_TRUE(eventually([&] {
        return view->evaluate("getComputedStyle(document.getElementById('n')).textShadow")
            .value_or(QVariant())
            .toString()
            .contains(QLatin1String("rgb(0, 204, 204)"));
    }));
}

}  // namespace

TEST(EngineWebViewTest, ThePageStandsOnTheChosenBackgroundSetBeforeOrAfterTheEngineView)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QColor backdrop(128, 0, 0);
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "before" : "after");
        QWidget window;
        window.resize(200, 200);
        EngineWebView view(&window);
        view.setGeometry(0, 0, 200, 200);
        if (before)
            view.setPageBackgroundColor(backdrop);
        window.show();
        ASSERT_TRUE(loadPage(view, dir, "<html><body style=\"margin:0\"><div style=\"width:40px;height:40px;"
                                         "background:#0000FF\"></div></body></html>"));
        if (!before)
            view.setPageBackgroundColor(backdrop);
        EXPECT_EQ(view.engineView()->page()->backgroundColor(), backdrop);
        // Outside the page's own box the backdrop shows; the box keeps its colour.
        EXPECT_TRUE(eventually([&] {
            const QImage shot = view.grab().toImage();
            return shot.pixelColor(150, 150) == backdrop && shot.pixelColor(20, 20) == QColor(0, 0, 255);
        }));
    }
}

namespace {

// Five seconds of silence as MPEG-1 layer III: frames of a header and nothing
// else, which every decoder plays as silence (128 kbit/s, 44.1 kHz, mono).
QByteArray silentMp3()
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC4);
    return frame.repeated(200);
}

// A view filling a shown 400 x 200 window, with `url` loaded in it; null
// when the page did not load.
EngineWebView* shownPage(QWidget& window, const QString& url)
{
    window.resize(400, 200);
    auto* view = new EngineWebView(&window);
    view->setGeometry(0, 0, 400, 200);
    window.show();
    QSignalSpy done(view, &WebView::navigationComplete);
    view->navigate(url);
    view->engineView();
    return done.wait(kEnginePageMs) ? view : nullptr;
}

// Pixels of the bar in the light grey of the engine's media controls (the
// page around them is white, the frame behind them black).
int controlPixels(const QImage& img, const QRect& bar)
{
    int n = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x) {
            const int grey = qGray(img.pixel(x, y));
            n += grey > 200 && grey < 252;
        }
    return n;
}

}  // namespace

TEST(EngineWebViewTest, ASitesMusicPlayerBarShowsItsControlsAndPlays)
{
    // The site's player as the page generator writes it, and the music.
    const QByteArray page = "<html><body style=\"margin:0\"><embed src=/music.mp3 width=280 height=42 "
                            "type=audio/mpeg loop=\"-1\" autostart=\"false\" volume=\"0\"></body></html>";
    const QByteArray sound = silentMp3();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &page, &sound] {
            const bool music = s->readAll().startsWith("GET /music.mp3");
            const QByteArray& body = music ? sound : page;
            s->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(music ? "audio/mpeg" : "text/html") +
                     "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    });

    QWidget window;
    EngineWebView* view = shownPage(window, QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort()));
    ASSERT_NE(view, nullptr);

    // The engine's document for the sound: its element fills the bar.
    const QString player = QStringLiteral("(function(){var f=window.frames[0];"
                                          "var v=f&&f.document&&f.document.querySelector('video');");
    ASSERT_TRUE(eventually(
        [&] {
            return view->evaluate(player + QStringLiteral("return v?v.getBoundingClientRect().width:0;})()"))
                       .value_or(QVariant())
                       .toInt() == 280;
        },
        kEnginePageMs));
    EXPECT_EQ(view->evaluate(player + QStringLiteral("return v.getBoundingClientRect().height;})()"))
                  .value_or(QVariant())
                  .toInt(),
              42);
    // What the member sees: the light control across the bar, not a black
    // strip with a small knob in its middle.
    const QRect bar(view->pageRect().topLeft(), QSize(280, 42));
    EXPECT_TRUE(eventually([&] { return controlPixels(window.grab().toImage(), bar) > 280 * 42 / 2; }, kEnginePageMs))
        << controlPixels(window.grab().toImage(), bar);

    // The play button at the bar's left end plays the music.
    ASSERT_TRUE(eventually(
        [&] {
            return view->evaluate(player + QStringLiteral("return v.readyState;})()")).value_or(QVariant()).toInt() >= 1;
        },
        kEnginePageMs));
    // Nothing plays by itself.
    EXPECT_EQ(view->evaluate(player + QStringLiteral("return v.paused && v.currentTime === 0;})()")), QVariant(true));
    QWidget* target = view->engineView()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(26, 21));
    EXPECT_TRUE(eventually(
        [&] {
            return view->evaluate(player + QStringLiteral("return !v.paused || v.ended || v.currentTime > 0;})()")) ==
                   QVariant(true);
        },
        kEnginePageMs));
}

namespace {

// Serves a page of two frames: the sound under a video type, which the engine
// shows as its media document, and a page of our own holding a video element
// placed as the engine places its media element, with sizes of its own.
struct TwoFramePages {
    TwoFramePages(const QByteArray& soundType)
    {
        const QByteArray page = "<html><body style=\"margin:0\">"
                                "<iframe src=/clip width=280 height=42 style=\"border:0;display:block\"></iframe>"
                                "<iframe src=/own.html width=280 height=42 style=\"border:0;display:block\"></iframe>"
                                "</body></html>";
        const QByteArray own = "<html><body style=\"margin:0\"><video name=media src=/clip width=120 height=30>"
                               "</video><script>document.querySelector('video').addEventListener("
                               "'loadedmetadata', function () { this.dataset.seen = 'yes'; });</script></body></html>";
        const QByteArray sound = silentMp3();
        listening = server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, page, own, sound, soundType] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, page, own, sound, soundType] {
                const QByteArray request = s->readAll();
                const bool clip = request.startsWith("GET /clip");
                const QByteArray& body = clip ? sound : request.startsWith("GET /own.html") ? own : page;
                s->write("HTTP/1.1 200 OK\r\nContent-Type: " + (clip ? soundType : QByteArray("text/html")) +
                         "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
                         body);
                s->disconnectFromHost();
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort()); }

    QTcpServer server;
    bool listening = false;
};

// The size of frame `frame`'s video element as "w x h".
std::string videoSize(EngineWebView& view, int frame)
{
    return view.evaluate(QStringLiteral("(function(){var v=window.frames[%1].document.querySelector('video');"
                                        "var r=v.getBoundingClientRect();return r.width+' x '+r.height;})()")
                             .arg(frame))
        .value_or(QVariant())
        .toString()
        .toStdString();
}

// Runs the sound-document script again in frame `frame`, as if it came after
// the element's metadata.
void runSoundScriptIn(EngineWebView& view, int frame)
{
    const QString source =
        QString::fromUtf8(QJsonDocument(QJsonArray{SoundDocument::script()}).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(view.evaluate(QStringLiteral("window.frames[%1].eval(%2[0]); 1").arg(frame).arg(source)).has_value());
}

}  // namespace

TEST(EngineWebViewTest, AVideoFileWithoutAPictureFillsItsFrameAndAPageKeepsItsOwnSizes)
{
    TwoFramePages pages("video/webm");
    ASSERT_TRUE(pages.listening);
    QWidget window;
    EngineWebView* view = shownPage(window, pages.url());
    ASSERT_NE(view, nullptr);

    const auto metadata = [&](int frame, const char* extra) {
        return eventually(
            [&] {
                return view->evaluate(QStringLiteral("(function(){var w=window.frames[%1];var v=w.document."
                                                     "querySelector('video');return !!v && v.readyState >= 1 && "
                                                     "v.videoWidth === 0%2;})()")
                                          .arg(frame)
                                          .arg(QString::fromLatin1(extra)))
                           .value_or(QVariant())
                           .toBool();
            },
            kEnginePageMs);
    };
    // The sound under a video type: the engine's element takes the frame.
    ASSERT_TRUE(metadata(0, ""));
    EXPECT_TRUE(eventually([&] { return videoSize(*view, 0) == "280 x 42"; }, kEnginePageMs)) << videoSize(*view, 0);
    // The page's own element keeps the sizes the page gave it, after its
    // metadata (and with it the script's listener, had it added one) came.
    // (The page's own scripts run in a world of their own: what they note
    // for the test is kept in the document.)
    ASSERT_TRUE(metadata(1, " && v.dataset.seen === 'yes'"));
    EXPECT_EQ(videoSize(*view, 1), "120 x 30");
    runSoundScriptIn(*view, 1);
    EXPECT_EQ(videoSize(*view, 1), "120 x 30");

    // The script coming after the metadata, which is not sent again: the
    // element is sized at once all the same.
    ASSERT_TRUE(view->evaluate(QStringLiteral("(function(){var v=window.frames[0].document.querySelector('video');"
                                              "v.style.width='';v.style.height='';return 1;})()"))
                    .has_value());
    ASSERT_NE(videoSize(*view, 0), "280 x 42");
    runSoundScriptIn(*view, 0);
    EXPECT_EQ(videoSize(*view, 0), "280 x 42");
}
