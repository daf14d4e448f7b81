// The image editor's two advert pages on the pages host:
// "/qrlx/<year and week>/picedit1.html", ten tiles 141 pixels apart across
// for the left column, and "picedit2.html", ten tiles 122 pixels apart down
// for the top strip. Each tile is one solid colour with its number, so that a
// picture of the strip tells which tile is in view. The write-text tool's
// band "/shop2/<year and week>/setpic1.html" is one solid colour.
#include <QRegularExpression>

#include "localservice/Handlers.h"

namespace localservice {

namespace {

const char* const kTileColours[10] = {"#e03c31", "#2e8b57", "#1f5fbf", "#f2a900", "#8e44ad",
                                      "#16a085", "#d35400", "#2c3e50", "#c2185b", "#7cb342"};

std::optional<PageReply> editorAdvert(ServiceState&, const PageRequest& request)
{
    static const QRegularExpression path(QStringLiteral("^/qrlx/\\d{3,4}/picedit([12])\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = path.match(request.path);
    if (!m.hasMatch())
        return std::nullopt;
    const bool across = m.captured(1) == QLatin1String("1");
    const int step = across ? 141 : 122;
    QString tiles;
    for (int i = 0; i < 10; ++i) {
        const QString place = across ? QStringLiteral("left:%1px;top:0;width:141px;height:2000px").arg(i * step)
                                     : QStringLiteral("left:0;top:%1px;width:2000px;height:122px").arg(i * step);
        tiles += QStringLiteral("<div id=tile%1 style=\"position:absolute;%2;background:%3\">"
                                "<b style=\"display:block;padding:12px;font:bold 28px sans-serif;color:#fff\">%1</b>"
                                "</div>")
                     .arg(i + 1)
                     .arg(place, QString::fromLatin1(kTileColours[i]));
    }
    PageReply reply;
    reply.body = (QStringLiteral("<html><head><meta charset=\"utf-8\"><title>图像编辑</title></head>"
                                 "<body style=\"margin:0;overflow:hidden\">") +
                  tiles + QStringLiteral("</body></html>"))
                     .toUtf8();
    return reply;
}

std::optional<PageReply> writeTextAdvert(ServiceState&, const PageRequest& request)
{
    static const QRegularExpression path(QStringLiteral("^/shop2/\\d{3,4}/setpic1\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!path.match(request.path).hasMatch())
        return std::nullopt;
    PageReply reply;
    reply.body = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>在图片上写字</title></head>"
                                "<body style=\"margin:0;overflow:hidden;background:#1f5fbf\">"
                                "<b style=\"display:block;padding:40px;font:bold 28px sans-serif;color:#fff\">"
                                "setpic1</b></body></html>")
                     .toUtf8();
    return reply;
}

}  // namespace

void RegisterImageEditorPageHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/qrlx/"), editorAdvert);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), writeTextAdvert);
}

}  // namespace localservice
