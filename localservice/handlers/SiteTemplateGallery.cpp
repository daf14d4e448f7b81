// The site template gallery on the pages host ("/shop/mb01/mb001.aspx"): a
// click-to-choose page whose entries are whole site designs, each id the
// design's tables in wire form. The designs are the demo site with a banner
// and colours of their own; the last has no goods-area design, as some of
// the service's older designs have none.
#include "localservice/DemoPictures.h"
#include "localservice/DemoSite.h"
#include "localservice/Handlers.h"
#include "localservice/MaterialPick.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

struct SiteDesign {
    const char* name;
    const char* caption;
    const char* pageColour;
    const char* goodsColour;  // nullptr: no goods-area design
};
const SiteDesign kSiteDesigns[] = {
    {"spring", "春日清新", "#F3FBEF", "#6AAF4A"},
    {"ocean", "海洋蓝调", "#E8F2FB", "#2F6FB0"},
    {"classic", "经典简约", "#F7F3EA", nullptr},
};

QString siteDesignText(const SiteDesign& d, const QString& staticHost)
{
    const QString demo = DemoSiteRecordText(staticHost);
    Table site = ParseTable(QStringLiteral("SiteInfo"), demo);
    if (IsNullTable(site))
        return {};
    site.resize(1);
    site[0].resize(kSiteInfoFields);
    // Area 0's background: the design's banner.
    site[0][1] = RewriteDemoPictures(QStringLiteral("http://img.example.com/sitetpl/") + QString::fromUtf8(d.name) +
                                         QStringLiteral("/banner.jpg"),
                                     staticHost);
    site[0][331] = QString::fromUtf8(d.pageColour);
    QString text = BuildTableText(site, QStringLiteral("SiteInfo"));
    if (d.goodsColour) {
        Table mode = ParseTable(QStringLiteral("GoodsAreaMode"), demo);
        if (IsNullTable(mode))
            mode = MakeTable(1, 101);
        mode.resize(1);
        if (mode[0].size() < 101)
            mode[0].resize(101);
        mode[0][100] = QString::fromUtf8(d.goodsColour).mid(1);  // the gallery writes it without "#"
        text += BuildTableText(mode, QStringLiteral("GoodsAreaMode"));
    }
    return text;
}

std::optional<PageReply> siteTemplateGallery(ServiceState&, const PageRequest& r)
{
    if (r.path.compare(QLatin1String("/shop/mb01/mb001.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString staticHost = StaticHostLike(r.host);
    QList<PickEntry> entries;
    for (const SiteDesign& d : kSiteDesigns) {
        const QString thumbnail = QStringLiteral("http://img.example.com/sitetpl/") + QString::fromUtf8(d.name) +
                                  QStringLiteral("/thumb.jpg");
        entries.append({ToWireText(siteDesignText(d, staticHost)), QString::fromUtf8(d.caption),
                        RewriteDemoPictures(thumbnail, staticHost), {}});
    }
    return MaterialPickReply(QStringLiteral("网站模板库"), entries);
}

}  // namespace

void RegisterSiteTemplateGallery(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/mb01/"), siteTemplateGallery);
}

}  // namespace localservice
