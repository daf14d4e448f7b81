/*
 * Adds, lists, checks and loads goods categories, which live in two tables: GoodsType has the
 * names, GoodsArea each category's copy of the goods areas' fields. Each table ends in an empty
 * spare record that growth turns into the new category. AddGoodsCategoryChange only prepares the
 * change; the tables grow when that change is run. To show a category, LoadGoodsCategoryIntoSite
 * copies its record into the site versions first, and RegenerateGoodsAreas then builds the pages
 * from the working version.
 */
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
    // A table without records first gets one to serve as the spare; otherwise the index below
    // would be -1.
    if (table.isEmpty())
        table.append(QStringList(fields, QString()));
    // With three categories and the spare the size is 4, so the new record takes index 3 and the
    // new spare index 4.
    const int n = int(table.size()) - 1;
    // A spare wider than `fields` sets the width, so a table that has grown wider does not get
    // shorter records.
    const qsizetype width = std::max<qsizetype>(fields, table.last().size());
    table[n] = QStringList(width, QString());
    table.append(QStringList(width, QString()));
    return n;
}

// A category table of at least its first record and the spare after it.
void withSpare(Table& table, qsizetype fields)
{
    // Existing records are left as they are; only missing ones are added, as wide as the first.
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

// Colours, font and size repeat those written into CategoryTitleHtml's markup, so a change to one
// needs the same change in the other.
QString CategoryTitleStyle() { return QStringLiteral("2,11,0/0/0/0/,16,宋体,#FFFF80,#FF0080,0,0,0,2,0,0,,,,,,"); }

int GoodsCategoryCount()
{
    return NoGoodsCategories(GoodsType) ? 0 : int(CategoryDataRecords(GoodsType));
}

ListedCategories ListCategoriesKeeping(const std::optional<CategoryKey>& remembered)
{
    ListedCategories out;
    if (NoGoodsCategories(GoodsType))
        return out;
    for (qsizetype r = 0; r < CategoryDataRecords(GoodsType); ++r) {
        const CategoryKey key = CategoryKeyOf(GoodsType, r);
        // The size is read before the key is appended, so it is the index the key is about to
        // take.
        if (remembered && key == *remembered)
            out.kept = int(out.keys.size());
        out.keys << key;
        out.names << CategoryShownName(key.name);
    }
    return out;
}

QString CategoryNamesProblem()
{
    // A site without categories has a nameless first record, which is no mistake to report, so it
    // leaves before the loop would name it.
    if (NoGoodsCategories(GoodsType))
        return {};
    QStringList told;
    QStringList seen;
    for (qsizetype r = 0; r < CategoryDataRecords(GoodsType); ++r) {
        const QString name = SiteValue(GoodsType, r, 0);
        // Nameless categories are told one by one by their position from 1, a repeated name only
        // once: for A, B, A, A the third record adds the message and the fourth finds it already
        // there.
        if (name.isEmpty())
            told << QStringLiteral("第%1个分类没有名称").arg(r + 1);
        else if (seen.contains(name) && !told.contains(QStringLiteral("“%1”有不止一个").arg(name)))
            told << QStringLiteral("“%1”有不止一个").arg(name);
        seen << name;
    }
    if (told.isEmpty())
        return {};
    return QStringLiteral("网站的商品分类中，") + told.join(QStringLiteral("，"))
           + QStringLiteral("。这些分类及其商品都保留着，请在“商品分类管理”中为它们改一个不重复的名称。");
}

bool GoodsCategoryExists(const QString& name)
{
    for (qsizetype r = 0; r < CategoryDataRecords(GoodsType); ++r)
        if (SiteValue(GoodsType, r, 0) == name)
            return true;
    return false;
}

SiteChange AddGoodsCategoryChange(const QString& name, int* index)
{
    SiteChange change(SiteBase::now());
    change.everyField = true;
    // The name is copied into the change but `index` stays a pointer, so the integer it points to
    // must still exist when the change runs.
    change.changeTables = [name, index] {
        int n = 0;
        // The nameless first record of a site without categories is taken
        // over (a nameless category among others is one); the table of the
        // spare alone (every category deleted) gets its spare again after it.
        const bool none = NoGoodsCategories(GoodsType);
        // `none` is read before the name is written, because the GoodsArea step below needs to
        // know how the site stood before.
        if (none) {
            withSpare(GoodsType, 3);
            GoodsType[0][0] = name;
        } else {
            n = growCategoryTable(GoodsType, 3);
            GoodsType[n][0] = name;
        }
        // GoodsArea is checked on its own: if its first record is already named, the category is
        // appended instead of overwriting it. From here on n is the GoodsArea record, and that is
        // the index the caller receives.
        if (none && firstRecordEmpty(GoodsArea)) {
            withSpare(GoodsArea, 132);
            n = 0;
        } else {
            n = growCategoryTable(GoodsArea, 132);
        }
        QStringList& record = GoodsArea[n];
        if (record.size() < 132)
            record.resize(132);
        record[0] = name;
        // Ten fields for each of the seven areas 20 to 26. The title fields 16 to 18 lie inside
        // this range, so they must be set after the copy.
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
        // Record field k becomes site field 200 + k, so the title's HTML in field 16 lands in 216.
        // The frame colour lies outside that run and goes from 100 to 335.
        for (int k = 1; k <= 70; ++k)
            SetSiteField(v, 200 + k, SiteValue(GoodsArea, index, k));
        SetSiteField(v, 335, SiteValue(GoodsArea, index, 100));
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

// The record is searched by key, so a GoodsType index should not be used directly on GoodsArea.
int FindGoodsAreaRecord(const CategoryKey& key) { return int(CategoryRecordOf(GoodsArea, key)); }
