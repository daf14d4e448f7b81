#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QTcpServer>
#include <QTcpSocket>

#include "TestSupport.h"
#include "platform/web/EngineWebView.h"
#include "platform/web/HeadlessWebView.h"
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
        ASSERT_TRUE(done.wait(20000));
        EXPECT_EQ(view.pageText().trimmed(), QStringLiteral("网店装修"));
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last()[0].toInt(), progress.last()[1].toInt());  // the end of loading

        view.setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);
        view.engineView()->page()->runJavaScript(QStringLiteral("window.open('about:blank')"));
        ASSERT_TRUE(windows.wait(10000));
        EXPECT_FALSE(windows.last()[1].toBool());
    }
}

}  // namespace
