#include "website/GoodsCategories.h"

#include <exception>

#include "site/AreaPages.h"
#include "site/HomePage.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "store/HtmlEscape.h"
#include "store/TextHelpers.h"
#include "site/SiteCommit.h"

namespace {

constexpr int kGoodsCategoryField = 7;

// Grows a category table by one record before its spare: the new record at
// the spare's place, a new empty spare after it. Returns the new record's index.
int growCategoryTable(Table& table, qsizetype fields)
{
    if (table.isEmpty())
        table.append(QStringList(fields, QString()));
    const int n = int(table.size()) - 1;
    const qsizetype width = std::max<qsizetype>(fields, table.last().size());
    table[n] = QStringList(width, QString());
    table.append(QStringList(width, QString()));
    return n;
}

// A category table of at least its first record and the spare after it.
void withSpare(Table& table, qsizetype fields)
{
    const qsizetype width = table.isEmpty() ? fields : std::max<qsizetype>(fields, table.first().size());
    while (table.size() < 2)
        table.append(QStringList(width, QString()));
}

bool firstRecordEmpty(const Table& table) { return SiteValue(table, 0, 0).isEmpty(); }

} // namespace

QString CategoryTitleHtml(const QString& name)
{
    return QStringLiteral("<table width=\"160\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") + CR +
           QStringLiteral("  <tr>") + CR +
           QStringLiteral("    <td width=\"160\" height=\"70\" align=\"center\" valign=\"middle\"><SPAN style=\"DISPLAY: "
                          "inline-block; FILTER: glow(color=#FF0080,strength=3); COLOR:#FFFF80; LINE-HEIGHT: 1.3em; "
                          "FONT-SIZE: 16px; FONT-FAMILY: 宋体\">") +
           HtmlText(name) + QStringLiteral("</SPAN></td>") + CR + QStringLiteral("  </tr>") + CR + QStringLiteral("</table>");
}

QString CategoryTitleStyle() { return QStringLiteral("2,11,0/0/0/0/,16,宋体,#FFFF80,#FF0080,0,0,0,2,0,0,,,,,,"); }

int GoodsCategoryCount()
{
    if (firstRecordEmpty(GoodsType))
        return 0;
    return int(GoodsType.size()) - 1;
}

ListedCategories ListCategoriesKeeping(const QString& remembered)
{
    ListedCategories out;
    for (qsizetype r = 0; r + 1 < GoodsType.size(); ++r) {
        const QString name = SiteValue(GoodsType, r, 0);
        if (name.isEmpty())
            continue;
        if (name == remembered && out.kept < 0)
            out.kept = int(out.names.size());
        out.names << name;
    }
    return out;
}

bool GoodsCategoryExists(const QString& name)
{
    for (const QStringList& record : GoodsType)
        if (record.value(0) == name)
            return true;
    return false;
}

QString GoodsCategoryNameProblem(const QString& name)
{
    static const char* const markers[] = {"{/F}", "{//R}", "{///T}", "&x_;", "&d_;", "</F>", "<//R>", "<///T>"};
    bool bad = false;
    for (const QChar c : name)
        if (c == u'"' || c == u'<' || c == u'>' || c == u'&' || c.category() == QChar::Other_Control)
            bad = true;
    for (const char* m : markers)
        if (name.contains(QLatin1String(m)))
            bad = true;
    if (!bad)
        return {};
    return QStringLiteral("商品分类名称中不能含有引号、尖括号、“&”或控制字符，请您换一个名称再添加。");
}

SiteChange AddGoodsCategoryChange(const QString& name, int* index)
{
    SiteChange change(SiteBase::now());
    change.everyField = true;
    change.changeTables = [name, index] {
        int n = 0;
        // An empty first record is taken over; the table of the spare alone
        // (every category deleted) gets its spare again after it.
        if (firstRecordEmpty(GoodsType)) {
            withSpare(GoodsType, 3);
            GoodsType[0][0] = name;
        } else {
            n = growCategoryTable(GoodsType, 3);
            GoodsType[n][0] = name;
        }
        if (firstRecordEmpty(GoodsArea)) {
            withSpare(GoodsArea, 132);
            n = 0;
        } else {
            n = growCategoryTable(GoodsArea, 132);
        }
        QStringList& record = GoodsArea[n];
        if (record.size() < 132)
            record.resize(132);
        record[0] = name;
        for (int k = 1; k <= 70; ++k)
            record[k] = SiteValue(GoodsAreaMode, 0, k);
        record[16] = CategoryTitleHtml(name);
        record[17] = name;
        record[18] = CategoryTitleStyle();
        // The frame colour every version shows after the first category.
        record[100] = SiteValue(GoodsAreaMode, 0, 100);
        if (index)
            *index = n;
    };
    return change;
}

void LoadGoodsCategoryIntoSite(int index)
{
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
        for (int k = 1; k <= 70; ++k)
            SetSiteField(v, 200 + k, SiteValue(GoodsArea, index, k));
        SetSiteField(v, 335, SiteValue(GoodsArea, index, 100));
    }
}

void CompleteGoodsAreaCodes()
{
    for (int n = 20; n <= 26; ++n) {
        const int f = 10 * n + 5;
        if (SiteField(WorkingVersion, f).size() <= 3)
            for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
                SetSiteField(v, f, QLatin1Char('1') + SiteField(v, f));
    }
}

void RegenerateGoodsAreas(bool withBackground)
{
    const auto step = [](const auto& build) {
        try {
            build();
        } catch (const std::exception&) {
            // One page that cannot be written leaves the others to be built.
        }
    };
    for (int n = 20; n <= 26; ++n)
        step([n] { WriteBuilderAreaPage(n, WorkingVersion); });
    if (withBackground)
        step([] { CreateBackHtml(QStringLiteral("b3"), WorkingVersion); });
}

int FindGoodsAreaRecord(const QString& name)
{
    for (qsizetype r = 0; r + 1 < GoodsArea.size(); ++r)
        if (GoodsArea[r].value(0) == name)
            return int(r);
    return -1;
}
