// The pages a member's published website loads from the service: the album
// widgets and the footer's information bar on the member's frame host, and
// the footer's separator line, the Flash player's addresses and the area
// designer's ten-picture strip on the static host.
#include <QColor>
#include <QImage>
#include <QRegularExpression>

#include "localservice/DemoPictures.h"
#include "localservice/Handlers.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "store/HtmlEscape.h"

namespace localservice {

namespace {

// How a widget shows its album: the newest `count` pictures in a frame of
// width x height, scrolling left in a row or sliding one after another.
struct Widget {
    const char* path;
    int count;
    int width;
    int height;
    bool slide;
};

constexpr Widget kWidgets[] = {
    {"/photo6list001.aspx", 6, 300, 40, false},
    {"/photoslide001.aspx", 3, 350, 210, true},
    {"/photo10list001.aspx", 10, 600, 100, false},
    {"/photoslide002.aspx", 3, 100, 440, true},
    {"/photoslide003.aspx", 3, 100, 440, true},
    // The area designer's preview of the ten-picture strip, on the static host.
    {"/photolist10.aspx", 10, 600, 100, false},
};

// A member's picture addresses are long but bounded; a query that is not is
// nobody's album.
constexpr qsizetype kMaxQueryValue = 256;

QByteArray page(const QString& title, const QString& style, const QString& body)
{
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + HtmlText(title)
            + QStringLiteral("</title><style>html,body{margin:0;padding:0;overflow:hidden}") + style
            + QStringLiteral("</style></head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

// The newest pictures of the album named `album` of the member whose host
// prefix is `prefix`, as addresses on that member's picture host. Empty for
// an unknown member or album.
QStringList albumPictures(ServiceState& state, const HostInfo& host, const QString& prefix, const QString& album,
                          int count)
{
    if (prefix.isEmpty() || album.isEmpty() || prefix.size() > kMaxQueryValue || album.size() > kMaxQueryValue)
        return {};
    const Table members = ReadMembers(state);
    for (const QStringList& member : members) {
        if (member.value(MemberField::HostPrefix).compare(prefix, Qt::CaseInsensitive) != 0)
            continue;
        PictureStore space(state, member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, album);
        if (row < 0)
            return {};
        HostInfo owner = host;
        owner.memberPrefix = member.value(MemberField::HostPrefix).toLower();
        const QString pictureHost = memberHost(owner, HostKind::Picture);
        QStringList addresses;
        for (const QStringList& file : space.files(albums.at(row).value(DirField::Folder))) {
            if (addresses.size() == count)
                break;
            const QString address = file.value(FileField::Address);
            // Flash files and other kinds have no place in a picture strip.
            if (!QRegularExpression(QStringLiteral("\\.(jpe?g|gif|png|bmp)$"), QRegularExpression::CaseInsensitiveOption)
                     .match(address)
                     .hasMatch())
                continue;
            addresses << QStringLiteral("http://") + pictureHost + address;
        }
        return addresses;
    }
    return {};
}

QString emptyBox(const Widget& w)
{
    return QStringLiteral("<div style=\"width:%1px;height:%2px;display:flex;align-items:center;justify-content:center;"
                          "background:#f4f4f4;color:#aaaaaa;font-size:12px;box-sizing:border-box;border:1px solid #e4e4e4\">"
                          "暂无图片</div>")
        .arg(w.width)
        .arg(w.height);
}

// A row of pictures of the frame's height that scrolls left without end (the
// row is shown twice, so the jump back is never seen).
QString scroller(const Widget& w, const QStringList& pictures)
{
    QString row;
    for (const QString& p : pictures)
        row += QStringLiteral("<img src=\"") + HtmlAttributeText(p) + QStringLiteral("\" height=\"%1\">").arg(w.height);
    return QStringLiteral("<div id=\"view\" style=\"width:%1px;height:%2px;overflow:hidden;white-space:nowrap\">"
                          "<span id=\"row\">%3</span><span>%3</span></div>"
                          "<script>(function(){var v=document.getElementById('view'),r=document.getElementById('row');"
                          "setInterval(function(){if(v.scrollLeft>=r.offsetWidth)v.scrollLeft=0;else v.scrollLeft++;},30);"
                          "})();</script>")
        .arg(w.width)
        .arg(w.height)
        .arg(row);
}

// The pictures one at a time, each fitted into the frame, the next every few seconds.
QString slider(const Widget& w, const QStringList& pictures)
{
    QString slides;
    for (int i = 0; i < pictures.size(); ++i)
        slides += QStringLiteral("<img class=\"s\" src=\"") + HtmlAttributeText(pictures.at(i))
                  + QStringLiteral("\" style=\"display:%1\">").arg(i == 0 ? QStringLiteral("block") : QStringLiteral("none"));
    return QStringLiteral("<div style=\"width:%1px;height:%2px;overflow:hidden\">%3</div>"
                          "<script>(function(){var s=document.getElementsByClassName('s'),i=0;if(s.length<2)return;"
                          "setInterval(function(){s[i].style.display='none';i=(i+1)%s.length;s[i].style.display='block';},3000);"
                          "})();</script>")
        .arg(w.width)
        .arg(w.height)
        .arg(slides);
}

std::optional<PageReply> widgetPage(ServiceState& state, const PageRequest& r)
{
    for (const Widget& w : kWidgets) {
        if (r.path.compare(QLatin1String(w.path), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList pictures = albumPictures(state, r.host, r.query.value(QStringLiteral("k3")),
                                                   r.query.value(QStringLiteral("k2")), w.count);
        const QString style = QStringLiteral(".s{width:%1px;height:%2px;object-fit:contain}").arg(w.width).arg(w.height);
        QString body;
        if (pictures.isEmpty())
            body = emptyBox(w);
        else
            body = w.slide ? slider(w, pictures) : scroller(w, pictures);
        PageReply reply;
        reply.body = page(QStringLiteral("相册"), style, body);
        return reply;
    }
    return std::nullopt;
}

// The footer's information bar: one line on the site's page colour, which the
// page sends with its "#" written "--".
std::optional<PageReply> informationBar(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/Devizevu001.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString colour = r.query.value(QStringLiteral("k3")).left(kMaxQueryValue);
    colour.replace(QLatin1String("--"), QLatin1String("#"));
    // Only a colour the browser knows reaches the style.
    const QString background = QColor::isValidColorName(colour) ? colour : QStringLiteral("#ffffff");
    PageReply reply;
    reply.body = page(QStringLiteral("信息"),
                      QStringLiteral("body{background:") + background
                          + QStringLiteral(";font-size:12px;color:#666666;text-align:center;line-height:50px;height:50px}"),
                      QStringLiteral("本网站的图片与页面由 Velmora 网络存储服务提供"));
    return reply;
}

// The footer's separator: a grey line across a 950 x 10 strip.
std::optional<PageReply> separatorLine(ServiceState&, const PageRequest& r)
{
    if (r.path != QLatin1String("/images/Kovaline.gif"))
        return std::nullopt;
    QImage line(950, 10, QImage::Format_RGB32);
    line.fill(QColor(0xff, 0xff, 0xff));
    for (int y = 4; y < 6; ++y)
        for (int x = 0; x < line.width(); ++x)
            line.setPixel(x, y, qRgb(0xcc, 0xcc, 0xcc));
    return PageReply{200, "image/gif", EncodeGif(line)};
}

// The Flash player's two addresses of the pages: no player is handed out any more.
std::optional<PageReply> flashPlayerAddresses(ServiceState&, const PageRequest& r)
{
    PageReply reply;
    if (r.path == QLatin1String("/pub/shockwave/cabs/flash/swflash.cab")) {
        reply.contentType = "application/octet-stream";
        return reply;
    }
    if (r.path == QLatin1String("/go/getflashplayer")) {
        reply.body = page(QStringLiteral("Flash"), QString(), QStringLiteral("<p>Flash 播放器不再提供下载。</p>"));
        return reply;
    }
    return std::nullopt;
}

// The builder's advert strip: "/shop2/<year and week>/shsiad.html", a tall
// page of ten rows of 70 pixels, one per page of the strip.
std::optional<PageReply> builderAdvert(ServiceState&, const PageRequest& r)
{
    static const QRegularExpression path(QStringLiteral("^/shop2/\\d{3,4}/shsiad\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!path.match(r.path).hasMatch())
        return std::nullopt;
    static const char* const kAdverts[] = {
        "网店官网模板库：每周上新整站模板",     "二级域名免费开通，一键发布您的网站",
        "分店展示：把您的每家店铺都放上首页",   "推荐商品区：热卖好货一目了然",
        "商品分类：二十个分类随心管理",         "背景音乐与歌词：让网站有声有色",
        "相册滚动模块：上传图片即刻展示",       "热点关注：首页焦点随时更换",
        "镜像文件：独立域名也能使用本网站",     "建站教程：每周更新的视频教程",
    };
    QString body;
    for (int i = 0; i < 10; ++i)
        body += QStringLiteral("<div class=row id=ad%1><b>%1</b> %2</div>").arg(i + 1).arg(HtmlText(QString::fromUtf8(kAdverts[i])));
    PageReply reply;
    reply.body = page(QStringLiteral("广告"),
                      QStringLiteral(".row{box-sizing:border-box;height:70px;overflow:hidden;padding:24px 16px;"
                                     "font-size:15px;border-bottom:1px solid #c9d8e8}"
                                     ".row:nth-child(odd){background:#f2f7fc}b{color:#1b5ec0;margin-right:8px}"),
                      body);
    return reply;
}

// The two small adverts of the builder's tool bar.
std::optional<PageReply> builderToolAdverts(ServiceState&, const PageRequest& r)
{
    const char* text = nullptr;
    if (r.path.compare(QLatin1String("/softmainad1.aspx"), Qt::CaseInsensitive) == 0)
        text = "Velmora 网店官网：免费模板，轻松建站";
    else if (r.path.compare(QLatin1String("/softmainad2.aspx"), Qt::CaseInsensitive) == 0)
        text = "图片空间扩容：上传更多商品图片";
    if (!text)
        return std::nullopt;
    PageReply reply;
    reply.body = page(QStringLiteral("广告"), QStringLiteral("p{font-size:12px;margin:6px 8px;color:#1b5ec0}"),
                      QStringLiteral("<p>") + HtmlText(QString::fromUtf8(text)) + QStringLiteral("</p>"));
    return reply;
}

}  // namespace

void RegisterSitePageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), builderAdvert);
    table.addPages({HostKind::Pages}, QStringLiteral("/softmainad"), builderToolAdverts);
    table.addPages({HostKind::Frame}, QStringLiteral("/photo"), widgetPage);
    table.addPages({HostKind::Frame}, QStringLiteral("/"), informationBar);
    table.addPages({HostKind::Static}, QStringLiteral("/photolist10.aspx"), widgetPage);
    table.addPages({HostKind::Static}, QStringLiteral("/images/"), separatorLine);
    table.addPages({HostKind::Static}, QStringLiteral("/pub/"), flashPlayerAddresses);
    table.addPages({HostKind::Static}, QStringLiteral("/go/"), flashPlayerAddresses);
}

}  // namespace localservice
