// The static host: the demo pictures that the demo templates and the galleries
// show, made by the service itself.
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "localservice/DemoPictures.h"
#include "localservice/Handlers.h"

namespace localservice {

namespace {

std::optional<PageReply> demoPicture(ServiceState&, const PageRequest& r)
{
    std::optional<DemoPicture> picture = MakeDemoPicture(r.path);
    if (!picture)
        return std::nullopt;
    return PageReply{200, picture->contentType, picture->bytes};
}

// The banner over every goods category menu: five stars in a 121 x 19 strip.
std::optional<PageReply> categoryMenuBanner(ServiceState&, const PageRequest& r)
{
    if (r.path != QLatin1String("/images/typestar.gif"))
        return std::nullopt;
    QImage strip(121, 19, QImage::Format_RGB32);
    strip.fill(QColor(255, 255, 242));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 5; ++s) {
        p.setBrush(s % 2 ? QColor(255, 200, 60) : QColor(230, 120, 20));
        const QPointF centre(14 + s * 23, 9.5);
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            const double radius = k % 2 ? 3.5 : 8.5;
            const double angle = -M_PI / 2 + k * M_PI / 5;
            star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        p.drawPolygon(star);
    }
    p.end();
    return PageReply{200, QByteArrayLiteral("image/gif"), EncodeGif(strip)};
}

// Where a menu entry without its own link leads.
std::optional<PageReply> categoryBuildingPage(ServiceState&, const PageRequest& r)
{
    if (r.path != QLatin1String("/thistypeisbuilding.html"))
        return std::nullopt;
    return PlainPage(QStringLiteral("分类建设中"), QString(), QStringLiteral("<p>该分类正在建设中，敬请期待……</p>"));
}

}  // namespace

void RegisterStaticHostHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Static}, kDemoPictureFolder, demoPicture);
    table.addPages({HostKind::Static}, QStringLiteral("/images/typestar.gif"), categoryMenuBanner);
    table.addPages({HostKind::Static}, QStringLiteral("/thistypeisbuilding.html"), categoryBuildingPage);
}

}  // namespace localservice
