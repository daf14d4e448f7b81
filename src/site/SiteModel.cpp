#include "site/SiteModel.h"

#include <QFile>

#include <algorithm>

#include "platform/soap/XmlText.h"
#include "platform/system/Paths.h"
#include "site/PageColours.h"
#include "site/Publish.h"
#include "site/SitePageFiles.h"
#include "site/SiteVersion.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

Table SiteInfo;
Table HotInfo;
Table ShopInfo;
Table GoodsInfo;
Table GoodsAreaMode;
Table GoodsArea;
Table AllGoods;
Table GoodsType;

int CurrentGoodsType = 0;
int PreviewMode = 0;
QString LayerCss;
Table TemplateGoodsArea;
Table GoodsEditBuffer;

namespace {

const SiteTableRef kTables[kSiteTableCount] = {
    {"SiteInfo", &SiteInfo},   {"HotInfo", &HotInfo},         {"ShopInfo", &ShopInfo},
    {"GoodsInfo", &GoodsInfo}, {"GoodsAreaMode", &GoodsAreaMode}, {"GoodsArea", &GoodsArea},
    {"AllGoods", &AllGoods},   {"GoodsType", &GoodsType},
};

struct AreaSize {
    qint16 width;
    qint16 height;
};

constexpr AreaSize kAreaSizes[kSiteAreas] = {
    {950, 150}, {120, 120}, {300, 40},  {950, 25},  {280, 210}, {350, 210}, {320, 210}, {950, 50},
    {188, 498}, {750, 500}, {170, 130}, {170, 130}, {170, 130}, {170, 130}, {290, 290}, {690, 120},
    {950, 50},  {950, 50},  {950, 290}, {950, 50},  {100, 70},  {160, 70},  {690, 70},  {100, 440},
    {100, 440}, {158, 879}, {690, 880}, {950, 50},  {25, 1395}, {25, 1395}, {25, 970},  {25, 970},
    {1000, 25},
};

bool isArea(int area) { return area >= 0 && area < kSiteAreas; }

// A stored table widened to at least `minRecords` x `minFields`; the records
// copied are the first `copied` of the stored ones.
Table reshaped(const Table& stored, qsizetype records, qsizetype minFields, qsizetype copied)
{
    qsizetype fields = minFields;
    for (const QStringList& row : stored)
        fields = std::max(fields, row.size());
    Table t = MakeTable(records, fields);
    copied = std::min({copied, records, stored.size()});
    for (qsizetype r = 0; r < copied; ++r)
        for (qsizetype f = 0; f < stored.at(r).size(); ++f)
            t[r][f] = stored.at(r).at(f);
    return t;
}

// A list table: as many records as stored, every one but the last (the spare)
// copied. A table of the spare alone holds no entry: it stays one record, or
// its emptied spare would read as a nameless first entry.
Table listTable(const Table& stored, qsizetype minFields)
{
    return reshaped(stored, std::max<qsizetype>(stored.size(), 1), minFields, stored.size() - 1);
}

}  // namespace

const SiteTableRef* SiteTables() { return kTables; }

void ResetSiteModel()
{
    // A publish whose outcome was never learnt belongs to the site it was
    // sent from.
    ForgetUnsettledPublish();
    SetSiteAdoptedHook({});
    SiteInfo.clear();
    HotInfo.clear();
    ShopInfo.clear();
    GoodsInfo.clear();
    GoodsAreaMode.clear();
    GoodsArea.clear();
    AllGoods.clear();
    GoodsType.clear();
    CurrentGoodsType = 0;
    PreviewMode = 0;
    LayerCss.clear();
    TemplateGoodsArea.clear();
    GoodsEditBuffer.clear();
    ResetSiteBlocksSkipped();
    SiteTablesLoaded();
}

qint16 GetAreaFieldBase(int area) { return isArea(area) ? qint16(10 * area + 1) : 0; }
qint16 GetAreaWidth(int area) { return isArea(area) ? kAreaSizes[area].width : 0; }
qint16 GetAreaHeight(int area) { return isArea(area) ? kAreaSizes[area].height : 0; }

QString SiteValue(const Table& table, qsizetype record, qsizetype field)
{
    if (record < 0 || record >= table.size() || field < 0)
        return QString();
    return table.at(record).value(field);
}

void SetSiteValue(Table& table, qsizetype record, qsizetype field, const QString& value)
{
    if (record < 0 || field < 0)
        return;
    const qsizetype width = table.isEmpty() ? field + 1 : std::max(table.first().size(), field + 1);
    while (table.size() <= record)
        table.append(QStringList(width, QString()));
    QStringList& row = table[record];
    while (row.size() <= field)
        row.append(QString());
    row[field] = value;
}

bool SiteVersionsDiffer(int a, int b)
{
    for (int f = 0; f < kSiteFields; ++f)
        if (SiteField(a, f) != SiteField(b, f))
            return true;
    return false;
}

QString CompletedAreaCode(const QString& stored)
{
    return stored.size() < 4 ? QLatin1Char('1') + stored : stored;
}

QString AreaCode(int version, int area)
{
    return isArea(area) ? CompletedAreaCode(SiteField(version, GetAreaFieldBase(area) + 4)) : QString();
}

QString WithColourHash(const QString& colour)
{
    // A colour name is a colour as it stands; "#red" would be none.
    if (colour.isEmpty() || colour.startsWith(QLatin1Char('#')) || IsColourName(colour))
        return colour;
    return QLatin1Char('#') + colour;
}

QString SiteText(const QString& value) { return Soap::xmlFitText(value, u"\r\n"); }

bool FitSiteTables()
{
    bool changed = false;
    for (const SiteTableRef& t : kTables) {
        // Read through a const view first: a table that is already fit is not
        // detached from the copies that commands keep of it.
        const Table& view = *t.table;
        for (qsizetype r = 0; r < view.size(); ++r)
            for (qsizetype f = 0; f < view.at(r).size(); ++f)
                if (!Soap::isXmlFitText(view.at(r).at(f))) {
                    QString& value = (*t.table)[r][f];
                    value = SiteText(value);
                    changed = true;
                }
    }
    return changed;
}

bool LoadSiteTablesFromText(const QString& text, const QString& source)
{
    // The tables are cut from the text as it came, the text the site check
    // of the download and of the service looked at, so that a text both
    // call readable is read; each value is then made a site text.
    const QString& recordText = text;
    const Table storedSite = ParseTable(QStringLiteral("SiteInfo"), recordText, source);
    if (IsNullTable(storedSite))
        return false;
    const auto stored = [&](const char* name) { return ParseTable(QString::fromLatin1(name), recordText, source); };

    // SiteInfo: record 0 in versions 0 to 2; fields past 371 are not part of
    // the model, missing ones stay empty.
    QStringList site = storedSite.first().mid(0, kSiteFields);
    for (int f : {331, 333, 334})
        if (f < site.size())
            site[f] = WithColourHash(site[f]);
    Table siteInfo = MakeTable(kSiteVersions, kSiteFields);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        for (qsizetype f = 0; f < site.size(); ++f)
            siteInfo[v][f] = site[f];

    Table hot = stored("HotInfo");
    if (IsNullTable(hot)) {
        hot = MakeTable(16, 3);
        hot[0][0] = QStringLiteral("热点关注");
    } else {
        hot = reshaped(hot, 16, 3, 16);
    }

    Table shops = stored("ShopInfo");
    shops = IsNullTable(shops) ? MakeTable(5, 11) : reshaped(shops, 5, 11, 4);

    Table goodsInfo = stored("GoodsInfo");
    goodsInfo = IsNullTable(goodsInfo) ? MakeTable(6, 11)
                                       : reshaped(goodsInfo, std::max<qsizetype>(6, goodsInfo.size()), 11,
                                                  goodsInfo.size() - 1);

    Table mode = stored("GoodsAreaMode");
    if (IsNullTable(mode)) {
        mode = MakeTable(2, 101);
    } else {
        mode = reshaped(mode, 2, 101, 1);
        mode[0][100] = WithColourHash(mode[0][100]);
    }

    Table areas = stored("GoodsArea");
    if (IsNullTable(areas)) {
        // The defaults the site versions take are those of the record the
        // publish writes back, so that the next load takes them again.
        areas = MakeTable(2, 132);
        for (int k = 1; k <= 70; ++k)
            areas[0][k] = mode[0][k];
        areas[0][100] = mode[0][100];
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
            for (int k = 1; k <= 70; ++k)
                siteInfo[v][200 + k] = mode[0][k];
            siteInfo[v][335] = mode[0][100];
        }
    } else {
        areas = listTable(areas, 132);
        for (qsizetype r = 0; r + 1 < areas.size(); ++r)
            areas[r][100] = WithColourHash(areas[r][100]);
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
            for (int k = 1; k <= 70; ++k)
                siteInfo[v][200 + k] = areas[0][k];
            siteInfo[v][335] = areas[0][100];
        }
    }

    Table allGoods = stored("AllGoods");
    allGoods = IsNullTable(allGoods) ? MakeTable(2, 11) : listTable(allGoods, 11);
    Table types = stored("GoodsType");
    types = IsNullTable(types) ? MakeTable(2, 3) : listTable(types, 3);

    // Short area codes stay as stored: AreaCode completes them where they
    // are read, so that writing the site back never lengthens them again.

    SiteInfo = std::move(siteInfo);
    HotInfo = std::move(hot);
    ShopInfo = std::move(shops);
    GoodsInfo = std::move(goodsInfo);
    GoodsAreaMode = std::move(mode);
    GoodsArea = std::move(areas);
    AllGoods = std::move(allGoods);
    GoodsType = std::move(types);
    FitSiteTables();
    CurrentGoodsType = 0;
    // Every road that loads a site (the download, the adoption of a site
    // found on the service) passes here: what any window read before is old.
    SiteTablesLoaded();
    return true;
}

QString SiteDataPath() { return Paths::resolve(UserDataPath, QStringLiteral("site.dat")); }

bool LoadSiteTables()
{
    // The service never sends more than a SOAP answer holds; a larger file is
    // not one the download wrote.
    constexpr qint64 kMaxSiteFileBytes = 64 * 1024 * 1024;
    QFile file(SiteDataPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSiteFileBytes)
        return false;
    return LoadSiteTablesFromText(DecodeBytes(file.readAll(), DataKey), SiteDataPath());
}
