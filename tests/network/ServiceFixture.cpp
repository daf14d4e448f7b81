/*
 * Surrounds each network test with a running service and a client in a known state. SetUp lets the
 * base class start first and only then clears the picture space and logs the demo member in on
 * that server; TearDown goes the other way, ending the server before it resets what the client
 * shares between tests. FetchPage talks to the port directly and picks the site by its Host header
 * alone.
 */
#include "ServiceFixture.h"

#include <httplib.h>

#include <QDir>
#include <QImage>
#include <QMutexLocker>

#include "DemoMember.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "platform/forms/Form.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"

using namespace localservice;

FetchedPage FetchPage(int port, const QString& host, const QString& path)
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get(path.toStdString(), {{"Host", host.toStdString()}});
    if (!res)
        return {};
    return {res->status, QByteArray::fromStdString(res->get_header_value("Content-Type")),
            QByteArray::fromStdString(res->body)};
}

const QByteArray ServiceTest::kBytes = QByteArray(1000, 'x');

void ServiceTest::prepareService(Server& s)
{
    s.handlers().addPages({HostKind::Picture}, QStringLiteral("/test/"),
                          [](ServiceState&, const PageRequest& r) -> std::optional<PageReply> {
                              if (r.path == QLatin1String("/test/bytes"))
                                  return PageReply{200, "application/octet-stream", kBytes};
                              if (r.path == QLatin1String("/test/empty"))
                                  return PageReply{200, "application/octet-stream", {}};
                              // The paths are matched whole; other paths under the prefix get no
                              // reply from this handler.
                              if (r.path == QLatin1String("/test/html"))
                                  return PageReply{200, "text/html", "<Html><body>moved</body></html>"};
                              return std::nullopt;
                          });
}

void ServiceTest::SetUp()
{
    // A fatal failure inside the base's SetUp returns only from that function. The macro makes it
    // end this one too, before `server` is used.
    ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
    ResetPictureSpace();
    LogInDemoMember(*server);
}

void ServiceTest::TearDown()
{
    // The stand-in's threads end before the rest is torn down.
    server.reset();
    // These settings outlive a test, so they are put back here or the next test would inherit
    // them.
    Http::setTimeouts({});
    SetNetworkErrorHook({});
    Forms::resetForTests();
    ResetPictureSpace();
    StandInTest::TearDown();
}

QStringList ServiceTest::serviceMember()
{
    // The lock is held until the returned copy of the row is complete.
    QMutexLocker lock(&server->state().mutex());
    return *FindMember(server->state(), kDemoMember);
}

QString ServiceTest::pictureFile(const QString& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dataPath(QStringLiteral("pictures/") + name);
    // QImage::save() does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString ext = QFileInfo(name).suffix().toLower();
    // Any extension but png is written as JPEG.
    image.save(path, ext == QLatin1String("png") ? "PNG" : "JPG");
    return path;
}

QString ServiceTest::pictureUrl(const QString& path) const
{
    return QStringLiteral("http://") + ServiceHost(HostRole::Picture) + path;
}
