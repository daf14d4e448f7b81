// The template galleries on the pages host: one click-to-choose page per
// template kind, listing the demo templates of that kind with their thumbnails
// on the static host; and the description editor's sub-template galleries, one
// per mode, whose choice is the sub-template's whole record in wire form.
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "localservice/Handlers.h"
#include "localservice/MaterialPick.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

struct Gallery {
    const char* path;
    const char* kind;
    const char* title;
};
const Gallery kGalleries[] = {
    {"/shop/mb10/mb10001.aspx", "1", "网店模板库：自定义内容区"},
    {"/shop/mb20/mb20001.aspx", "2", "网店模板库：宝贝描述"},
    {"/shop/mb30/mb30001.aspx", "3", "网店模板库：左侧边栏"},
};

std::optional<PageReply> templateGallery(ServiceState&, const PageRequest& r)
{
    for (const Gallery& g : kGalleries) {
        if (r.path.compare(QLatin1String(g.path), Qt::CaseInsensitive) != 0)
            continue;
        const QString staticHost = StaticHostLike(r.host);
        QList<PickEntry> entries;
        for (const DemoTemplate& t : DemoTemplates()) {
            if (t.kind != QLatin1String(g.kind))
                continue;
            // A template that names no thumbnail gets a demo picture of its own.
            const QString thumbnail = t.thumbnail.isEmpty()
                                          ? QStringLiteral("http://img.example.com/tpl/") + t.id + QStringLiteral("/thumb.jpg")
                                          : t.thumbnail;
            entries.append({t.id, t.caption, RewriteDemoPictures(thumbnail, staticHost), {}});
        }
        return MaterialPickReply(QString::fromUtf8(g.title), entries);
    }
    return std::nullopt;
}

const Gallery kSubGalleries[] = {
    {"/shop/mb20/mbsub201001.aspx", "1", "宝贝描述模板"},
    {"/shop/mb20/mbsub202001.aspx", "2", "购买须知模板"},
};

std::optional<PageReply> subTemplateGallery(ServiceState&, const PageRequest& r)
{
    for (const Gallery& g : kSubGalleries) {
        if (r.path.compare(QLatin1String(g.path), Qt::CaseInsensitive) != 0)
            continue;
        const QString staticHost = StaticHostLike(r.host);
        QList<PickEntry> entries;
        for (const DemoSubTemplate& t : DemoSubTemplates()) {
            if (t.mode != QLatin1String(g.kind))
                continue;
            const QString thumbnail = QStringLiteral("http://img.example.com/sub/") + t.id + QStringLiteral("/thumb.gif");
            entries.append({ToWireText(RewriteDemoPictures(t.recordText, staticHost)), t.caption,
                            RewriteDemoPictures(thumbnail, staticHost), {}});
        }
        return MaterialPickReply(QString::fromUtf8(g.title), entries);
    }
    return std::nullopt;
}

}  // namespace

void RegisterGalleryHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/mb"), templateGallery);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/mb20/mbsub"), subTemplateGallery);
}

}  // namespace localservice
