// The site template gallery on the pages host ("/shop/mb01/mb001.aspx"): a
// click-to-choose page whose entries are whole site designs, each id the
// design's tables in wire form. The designs are the demo site with a banner
// and colours of their own; the last has no goods-area design, as some of
// the service's older designs have none. A test switch spoils every design.
#include "localservice/handlers/SiteTemplateGallery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "localservice/DemoPictures.h"
#include "localservice/DemoSite.h"
#include "localservice/Handlers.h"
#include "localservice/MaterialPick.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

// SetSiteTemplateFault writes or removes this file and SiteTemplateFaultOf reads it, both through
// state.path(), so they have to share one name.
const QString kSiteTemplateSwitchFile = QStringLiteral("switches/site-template");
constexpr int kShortSiteRowFields = 120;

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

// Builds a design by parsing the demo site's record text, changing a few fields and writing the
// tables out again. The text comes back empty when the demo has no SiteInfo table.
QString siteDesignText(const SiteDesign& d, const QString& staticHost, SiteTemplateFault fault)
{
    const QString demo = DemoSiteRecordText(staticHost);
    Table site = ParseTable(QStringLiteral("SiteInfo"), demo);
    if (IsNullTable(site))
        return {};
    // One row of the full width, whatever the demo holds, because fields 1 and 331 are written by
    // index below.
    site.resize(1);
    site[0].resize(kSiteInfoFields);
    // Area 0's background: the design's banner.
    site[0][1] = RewriteDemoPictures(QStringLiteral("http://img.example.com/sitetpl/") + QString::fromUtf8(d.name) +
                                         QStringLiteral("/banner.jpg"),
                                     staticHost);
    site[0][331] = QString::fromUtf8(d.pageColour);
    // Cut last, since field 331 does not exist in a row of 120. Fields 0 to 119 stay, the banner
    // in field 1 with them, and the page colour is lost.
    if (fault == SiteTemplateFault::ShortSiteRow)
        site[0].resize(kShortSiteRowFields);
    // Without the site row the text starts empty, but a goods table may still follow. The classic
    // design has no goods colour either, so its whole text is then empty.
    QString text = fault == SiteTemplateFault::NoSiteRow ? QString() : BuildTableText(site, QStringLiteral("SiteInfo"));
    if (d.goodsColour && fault != SiteTemplateFault::NoGoodsDesign) {
        Table mode = ParseTable(QStringLiteral("GoodsAreaMode"), demo);
        if (IsNullTable(mode))
            mode = MakeTable(1, 101);
        mode.resize(1);
        // Widened but never cut: index 100 needs 101 fields, and a longer demo row keeps its
        // others.
        if (mode[0].size() < 101)
            mode[0].resize(101);
        mode[0][100] = QString::fromUtf8(d.goodsColour).mid(1);  // the gallery writes it without "#"
        text += BuildTableText(mode, QStringLiteral("GoodsAreaMode"));
    }
    return text;
}

std::optional<PageReply> siteTemplateGallery(ServiceState& state, const PageRequest& r)
{
    // The handler is registered for the whole folder, so other pages in it are turned away here.
    if (r.path.compare(QLatin1String("/shop/mb01/mb001.aspx"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString staticHost = StaticHostLike(r.host);
    // Read again for every request, so a changed switch file counts from the next page on.
    const SiteTemplateFault fault = SiteTemplateFaultOf(state);
    QList<PickEntry> entries;
    for (const SiteDesign& d : kSiteDesigns) {
        const QString thumbnail = QStringLiteral("http://img.example.com/sitetpl/") + QString::fromUtf8(d.name) +
                                  QStringLiteral("/thumb.jpg");
        entries.append({ToWireText(siteDesignText(d, staticHost, fault)), QString::fromUtf8(d.caption),
                        RewriteDemoPictures(thumbnail, staticHost), {}});
    }
    return MaterialPickReply(QStringLiteral("网站模板库"), entries);
}

// These words are both written to the switch file and compared with it. A new fault needs its case
// here and its place in the list in SiteTemplateFaultOf, or it reads back as None.
const char* switchText(SiteTemplateFault fault)
{
    switch (fault) {
    case SiteTemplateFault::NoSiteRow: return "no-site-row";
    case SiteTemplateFault::ShortSiteRow: return "short-site-row";
    case SiteTemplateFault::NoGoodsDesign: return "no-goods-design";
    case SiteTemplateFault::None: break;
    }
    return "";
}

}  // namespace

void SetSiteTemplateFault(ServiceState& state, SiteTemplateFault fault)
{
    const QString path = state.path(kSiteTemplateSwitchFile);
    if (fault == SiteTemplateFault::None) {
        QFile::remove(path);
        return;
    }
    // Opening a QFile does not create missing folders, so the switch's folder is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(switchText(fault));
}

SiteTemplateFault SiteTemplateFaultOf(ServiceState& state)
{
    QFile f(state.path(kSiteTemplateSwitchFile));
    if (!f.open(QIODevice::ReadOnly))
        return SiteTemplateFault::None;
    // Trimmed so that a line end left by a text editor does not spoil the match. A missing,
    // unreadable or unknown switch counts as None.
    const QByteArray text = f.read(64).trimmed();
    for (SiteTemplateFault fault :
         {SiteTemplateFault::NoSiteRow, SiteTemplateFault::ShortSiteRow, SiteTemplateFault::NoGoodsDesign})
        if (text == switchText(fault))
            return fault;
    return SiteTemplateFault::None;
}

void RegisterSiteTemplateGallery(HandlerTable& table)
{
    table.addPages({HostKind::Pages}, QStringLiteral("/shop/mb01/"), siteTemplateGallery);
}

}  // namespace localservice
