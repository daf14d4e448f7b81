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

// MakeDemoPicture decides from the path whether there is such a picture, and gives the content
// type along with the bytes.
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
    // A new QImage holds undefined pixels, so the whole strip is filled before the stars go on.
    strip.fill(QColor(255, 255, 242));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int s = 0; s < 5; ++s) {
        p.setBrush(s % 2 ? QColor(255, 200, 60) : QColor(230, 120, 20));
        // Centres lie 23 apart, at x = 14, 37, 60, 83 and 106. With the outer radius of 8.5 the
        // stars stay between 5.5 and 114.5 across and between 1 and 18 down, inside the strip.
        const QPointF centre(14 + s * 23, 9.5);
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 8.5 and the inner 3.5.
        // Starting at -90 degrees puts the first one straight up, as y grows downwards: for the
        // first star that is (14, 1).
        for (int k = 0; k < 10; ++k) {
            const double radius = k % 2 ? 3.5 : 8.5;
            const double angle = -M_PI / 2 + k * M_PI / 5;
            star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        p.drawPolygon(star);
    }
    // The painter has to be finished with the image before EncodeGif reads it.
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

// The purchase and more-goods buttons of the site's goods pages.
struct GoodsButton {
    const char* path;
    int width, height;
    QRgb colour;
};
// goodsButton draws from this table and RegisterStaticHostHandlers registers its paths, so a new
// button needs just a row here.
const GoodsButton kGoodsButtons[] = {
    {"/images/Buy.gif", 40, 21, qRgb(230, 80, 20)},    {"/images/BuyTB.gif", 30, 21, qRgb(255, 110, 0)},
    {"/images/BuyPP.gif", 30, 21, qRgb(40, 110, 220)}, {"/images/BuyYA.gif", 30, 21, qRgb(200, 30, 60)},
    {"/images/moregoods.gif", 70, 20, qRgb(90, 150, 60)},
};

std::optional<PageReply> goodsButton(ServiceState&, const PageRequest& r)
{
    for (const GoodsButton& b : kGoodsButtons) {
        if (r.path != QLatin1String(b.path))
            continue;
        QImage face(b.width, b.height, QImage::Format_RGB32);
        face.fill(Qt::white);
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(b.colour));
        // Half a pixel in on every side: for the 40 x 21 button the shape runs from 0.5 to 39.5
        // across and 0.5 to 20.5 down. The white fill shows at the rounded corners.
        p.drawRoundedRect(QRectF(0.5, 0.5, b.width - 1, b.height - 1), 4, 4);
        p.end();
        return PageReply{200, QByteArrayLiteral("image/gif"), EncodeGif(face)};
    }
    return std::nullopt;
}

// Where a goods button without its marketplace address, or a branch banner
// without its shop address, leads.
struct PlaceholderPage {
    const char* path;
    const char* title;
    const char* text;
};
// Titles and texts are UTF-8. A text is put into its paragraph as it stands, so markup characters
// in it would count as HTML.
const PlaceholderPage kPlaceholderPages[] = {
    {"/noshelftaobao.html", "暂未上架", "该商品暂未在淘宝上架。"},
    {"/noshelfpaipai.html", "暂未上架", "该商品暂未在拍拍上架。"},
    {"/noshelfyoua.html", "暂未上架", "该商品暂未在有啊上架。"},
    {"/theshopisbuilding.html", "分店建设中", "该分店正在创建中，敬请期待……"},
};

std::optional<PageReply> placeholderPage(ServiceState&, const PageRequest& r)
{
    for (const PlaceholderPage& page : kPlaceholderPages)
        if (r.path == QLatin1String(page.path))
            return PlainPage(QString::fromUtf8(page.title), QString(),
                             QStringLiteral("<p>") + QString::fromUtf8(page.text) + QStringLiteral("</p>"));
    return std::nullopt;
}

}  // namespace

void RegisterStaticHostHandlers(HandlerTable& table)
{
    // The demo pictures are registered by folder, the rest by full path. Those handlers still
    // compare the path themselves, with case, and give nullopt for another.
    table.addPages({HostKind::Static}, kDemoPictureFolder, demoPicture);
    table.addPages({HostKind::Static}, QStringLiteral("/images/typestar.gif"), categoryMenuBanner);
    table.addPages({HostKind::Static}, QStringLiteral("/thistypeisbuilding.html"), categoryBuildingPage);
    for (const GoodsButton& b : kGoodsButtons)
        table.addPages({HostKind::Static}, QString::fromUtf8(b.path), goodsButton);
    for (const PlaceholderPage& page : kPlaceholderPages)
        table.addPages({HostKind::Static}, QString::fromUtf8(page.path), placeholderPage);
}

}  // namespace localservice
