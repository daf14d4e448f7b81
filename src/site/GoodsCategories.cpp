/*
 * Rebuilds the goods tables from an edited category list, and builds, checks and publishes the
 * menu of one category. Records are found by CategoryKey, not by index, because a site taken in
 * may have moved them. Both publishing functions hand CommitSiteChange a function that looks the
 * records up again in the global tables when it runs, so nothing rests on earlier positions. The
 * last record of each table is an empty spare: readers stop before it and rebuilding adds it anew.
 */
#include "site/GoodsCategories.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "site/AreaPages.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SiteVersion.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

constexpr int kCategoryTypeFields = 3;
// Has to reach past the last menu link: row 14 has its link at 102 + 28 = 130.
constexpr int kCategoryAreaFields = 132;
// Goods point to their category by name, not by key, so a renaming has to be carried into this
// field.
constexpr int kGoodsCategoryField = 7;
// One more than the goods handed over, which leaves an empty record at the end.
constexpr int kGoodsBufferRecords = 13;
constexpr int kGoodsHandedOver = 12;

qsizetype CategoryTableWidth(const Table& t, qsizetype least)
{
    // A null table has no first record to measure. A table already wider than the least width
    // keeps its width.
    return IsNullTable(t) ? least : std::max<qsizetype>(least, t.first().size());
}

// The records of `old` for the keys, in order, each with its name; a key
// without a record gets one holding only its name.
Table CategoryTableFor(const QList<KeptCategory>& kept, const Table& old, qsizetype width)
{
    Table out;
    for (const KeptCategory& k : kept) {
        // The same key is looked up in either table, which relies on records of equal name
        // standing in the same order in both.
        const qsizetype r = CategoryRecordOf(old, k.key);
        QStringList record = r >= 0 ? old[r] : QStringList{k.name};
        // Brings short and newly made records to the common width, so fields can be set by index
        // later.
        record.resize(width);
        // Set after the copy, because the copied record still holds the name from before a
        // renaming.
        record[0] = k.name;
        out.append(record);
    }
    out.append(QStringList(width));
    return out;
}

QString CategoryMenuRowText(const MenuRow& row)
{
    QString cell;
    // A nameless row keeps its empty cell, so the menu has the same number of rows however many
    // are filled.
    if (row.name.isEmpty()) {
        cell = QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"></td>");
    } else {
        // A link that would run script reads as none given.
        const QString given = ScriptFreeAddress(row.link);
        const QString link = given.isEmpty() ? QStringLiteral("http://") + ServiceHost(FixedHost::Static)
                                                   + QStringLiteral("/thistypeisbuilding.html")
                                             : given;
        cell = QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"><a href=\"")
               + HtmlAttributeText(link)
               + QStringLiteral("\" target=\"_blank\"><SPAN style=\"DISPLAY: inline-block; "
                                "FILTER: glow(color=#FBFCC5,strength=3); COLOR:#0000FF; LINE-HEIGHT: 1.3em; "
                                "FONT-SIZE: 13px; FONT-FAMILY: 宋体\">")
               + HtmlText(row.name) + QStringLiteral("</SPAN></a></td>");
    }
    // Starts with a line break and ends without one, so rows can be strung together directly
    // behind the line that precedes them.
    return CR + QStringLiteral("        <tr>") + CR + cell + CR + QStringLiteral("        </tr>");
}

}  // namespace

qsizetype CategoryDataRecords(const Table& t)
{
    return IsNullTable(t) ? 0 : t.size() - 1;
}

CategoryKey CategoryKeyOf(const Table& t, qsizetype record)
{
    CategoryKey key{SiteValue(t, record, 0), 0};
    // The comparison adds 1 for each earlier record of the same name. With the names A, B, A,
    // record 2 gets the key A with occurrence 1.
    for (qsizetype r = 0; r < record && r < t.size(); ++r)
        key.occurrence += SiteValue(t, r, 0) == key.name;
    return key;
}

qsizetype CategoryRecordOf(const Table& t, const CategoryKey& key)
{
    int seen = 0;
    // The counter moves only on a matching name. Looking for A with occurrence 1 in A, B, A passes
    // record 0, skips B and returns 2.
    for (qsizetype r = 0; r < CategoryDataRecords(t); ++r)
        if (SiteValue(t, r, 0) == key.name && seen++ == key.occurrence)
            return r;
    return -1;
}

QString GoodsRecordKey(const QStringList& goods)
{
    const QString name = goods.value(0), picture = goods.value(1);
    if (name.isEmpty() && picture.isEmpty())
        return {};
    // The line break keeps the two parts apart: "ab" without a picture and "a" with picture "b"
    // give different keys.
    return name + u'\n' + picture;
}

bool NoGoodsCategories(const Table& goodsType)
{
    const qsizetype n = CategoryDataRecords(goodsType);
    // Two nameless records do count as categories; only a single one is taken for a new site.
    return n == 0 || (n == 1 && SiteValue(goodsType, 0, 0).isEmpty());
}

QString GoodsCategoryNameProblem(const QString& name)
{
    static const char* const markers[] = {"{/F}", "{//R}", "{///T}", "&x_;", "&d_;", "</F>", "<//R>", "<///T>"};
    bool bad = false;
    // The control category covers tabs and line breaks as well.
    for (const QChar c : name)
        if (c == u'"' || c == u'<' || c == u'>' || c == u'&' || c.category() == QChar::Other_Control)
            bad = true;
    // The markers holding "<" or "&" are already caught above, so this loop matters for those in
    // braces.
    for (const char* m : markers)
        if (name.contains(QLatin1String(m)))
            bad = true;
    if (!bad)
        return {};
    return QStringLiteral("商品分类名称中不能含有引号、尖括号、“&”或控制字符，请您换一个名称再添加。");
}

QString CategoryShownName(const QString& name) { return name.isEmpty() ? QStringLiteral("（无名称的分类）") : name; }

QList<KeptCategory> ShownCategories(const Table& goodsType)
{
    QList<KeptCategory> shown;
    if (NoGoodsCategories(goodsType))
        return shown;
    // Records past the limit are left out here; RebuildGoodsTables adds them back.
    for (qsizetype r = 0; r < CategoryDataRecords(goodsType) && r < kShownCategories; ++r)
        shown.append({CategoryKeyOf(goodsType, r), SiteValue(goodsType, r, 0)});
    return shown;
}

GoodsTables RebuildGoodsTables(const QList<KeptCategory>& shown, const GoodsTables& old)
{
    // Nothing changed: the tables as they are, records that belong to no
    // category included.
    const QList<KeptCategory> stand = ShownCategories(old.goodsType);
    // The sizes are compared first because std::equal reads as many elements from `stand` as
    // `shown` has. A changed order counts as a change too.
    if (shown.size() == stand.size()
        && std::equal(shown.begin(), shown.end(), stand.begin(),
                      [](const KeptCategory& a, const KeptCategory& b) { return a.key == b.key && a.name == b.name; }))
        return old;
    QList<KeptCategory> kept;
    // A category whose record is no longer in GoodsType is passed over, not created anew.
    for (const KeptCategory& k : shown)
        if (CategoryRecordOf(old.goodsType, k.key) >= 0 && kept.size() < kShownCategories)
            kept.append(k);
    // With 25 categories, records 20 to 24 are appended here under their own names; without this,
    // applying the list would delete them and their goods.
    for (qsizetype r = kShownCategories; r < CategoryDataRecords(old.goodsType); ++r)
        kept.append({CategoryKeyOf(old.goodsType, r), SiteValue(old.goodsType, r, 0)});

    GoodsTables out;
    // Both tables are built from the same list in the same order, which is what makes record i the
    // same category in each.
    out.goodsType = CategoryTableFor(kept, old.goodsType, CategoryTableWidth(old.goodsType, kCategoryTypeFields));
    out.goodsArea = CategoryTableFor(kept, old.goodsArea, CategoryTableWidth(old.goodsArea, kCategoryAreaFields));

    // A null goods table has no spare to take the width from below, so it is passed through.
    if (IsNullTable(old.allGoods)) {
        out.allGoods = old.allGoods;
        return out;
    }
    // Names a category had before and none has now: their goods go, or
    // follow the one category renamed from it.
    QSet<QString> before, after;
    for (qsizetype r = 0; r < CategoryDataRecords(old.goodsType); ++r)
        before.insert(SiteValue(old.goodsType, r, 0));
    // The nameless starting record is no category. Left in the set, it would make goods without a
    // category count as deleted once the first real category is added.
    if (NoGoodsCategories(old.goodsType))
        before.clear();
    for (const KeptCategory& k : kept)
        after.insert(k.name);
    QHash<QString, QString> renamedTo;
    QSet<QString> deleted;
    // If A becomes B, A is in `before` but not in `after`, so it lands here. If a second record
    // still keeps the name A, it does not, and the goods stay with A.
    for (const QString& name : before)
        if (!after.contains(name))
            deleted.insert(name);
    // When several records of one name are renamed, the first in the list takes the goods.
    for (const KeptCategory& k : kept)
        if (k.name != k.key.name && deleted.contains(k.key.name) && !renamedTo.contains(k.key.name))
            renamedTo.insert(k.key.name, k.name);
    const qsizetype width = old.allGoods.last().size();
    for (qsizetype r = 0; r < CategoryDataRecords(old.allGoods); ++r) {
        QStringList item = old.allGoods[r];
        const QString category = item.value(kGoodsCategoryField);
        // Renaming has to be tested before deletion, since a renamed category's old name is in
        // both collections.
        if (renamedTo.contains(category))
            item[kGoodsCategoryField] = renamedTo.value(category);
        else if (deleted.contains(category))
            continue;
        out.allGoods.append(item);
    }
    out.allGoods.append(QStringList(width));
    return out;
}

QString ApplyGoodsCategoryList(const QList<KeptCategory>& kept, WaitPanel* panel, const SiteBase& base)
{
    SiteChange change(base);
    // The list is captured by value, while the three tables are read only when the function runs,
    // so the rebuild starts from their state at that moment.
    change.changeTables = [kept] {
        const GoodsTables rebuilt = RebuildGoodsTables(kept, {GoodsType, GoodsArea, AllGoods});
        GoodsType = rebuilt.goodsType;
        GoodsArea = rebuilt.goodsArea;
        AllGoods = rebuilt.allGoods;
    };
    // A category kept here but deleted elsewhere would go without a word.
    change.missing = [kept]() -> QString {
        // Reports the first missing category under the name in its key, not under a new name the
        // member may have typed.
        for (const KeptCategory& k : kept)
            if (CategoryRecordOf(GoodsType, k.key) < 0)
                return QStringLiteral("分类“") + CategoryShownName(k.key.name) + QStringLiteral("”");
        return {};
    };
    return CommitSiteChange(change, panel);
}

QString CategoryMenuHtml(const QList<MenuRow>& rows)
{
    QString menu;
    // A list shorter than the menu yields empty rows from value(); entries past the limit are
    // ignored.
    for (int j = 0; j < kMenuRows; ++j)
        menu += CategoryMenuRowText(rows.value(j));
    const QString banner = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/images/typestar.gif");
    const QStringList lines = {
        QStringLiteral("<table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("  <tr>"),
        QStringLiteral("    <td height=\"879\" valign=\"top\">"),
        QStringLiteral("      <table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("        <tr>"),
        QStringLiteral("          <td height=\"40\" align=\"center\" valign=\"middle\"><img src=\"") + banner
            + QStringLiteral("\" alt=\"★ ☆ ★ ☆ ★\" width=\"121\" height=\"19\" /></td>"),
        QStringLiteral("        </tr>") + menu,
        QStringLiteral("      </table>"),
        QStringLiteral("    </td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("</table>"),
    };
    return lines.join(CR);
}

int UnsafeMenuLinkRow(const QList<MenuRow>& rows)
{
    // Checks no further than CategoryMenuHtml and ApplyCategoryMenu use the rows.
    for (int j = 0; j < rows.size() && j < kMenuRows; ++j)
        if (IsScriptLink(rows[j].link))
            return j;
    return -1;
}

QString UnsafeMenuLinkMessage(int row)
{
    // Rows count from 0 in the code and from 1 for the member, so row 0 is named as row 1.
    return QStringLiteral("第%1行的分类链接不能是脚本（javascript:、vbscript:或data:开头），请改为网页地址后再应用。")
        .arg(row + 1);
}

MenuApply ApplyCategoryMenu(const QList<MenuRow>& rows, WaitPanel* panel, const SiteBase& base,
                            const std::optional<CategoryKey>& category)
{
    // The category by its key, never by an index read before: a site taken
    // in meanwhile may hold its categories in another order.
    const CategoryKey name = category ? *category : CategoryKeyOf(GoodsArea, CurrentGoodsType);
    const qsizetype found = CategoryRecordOf(GoodsArea, name);
    // Two cases end here: if the site changed since `base`, the member is told and the caller need
    // not; otherwise the caller gets a plain NotAccepted.
    if (found < 0) {
        // Gone with a site taken in since the rows were read.
        if (!base.current()) {
            TellChangedSince(base, QStringLiteral("分类“%1”").arg(CategoryShownName(name.name)));
            return MenuApply::Told;
        }
        return MenuApply::NotAccepted;
    }
    // Built once, so the site field and the category's own copy hold the same text.
    const QString html = CategoryMenuHtml(rows);
    const auto storeRows = [rows, html, name] {
        // Looked up again instead of using `found`, which may be out of date when the commit runs
        // this.
        const qsizetype r = CategoryRecordOf(GoodsArea, name);
        if (r < 0)
            return;
        QStringList& record = GoodsArea[r];
        // A short stored record is widened first, as the assignments below index up to field 130.
        if (record.size() < kCategoryAreaFields)
            record.resize(kCategoryAreaFields);
        // Every row is written, so a shorter list clears old entries: row 14 goes to fields 129
        // and 130.
        for (int j = 0; j < kMenuRows; ++j) {
            record[kMenuFirstField + 2 * j] = rows.value(j).name;
            record[kMenuFirstField + 2 * j + 1] = rows.value(j).link;
        }
        record[kMenuHtmlField] = html;
    };
    SiteChange change(base);
    // The site versions hold the menu of the category the builder shows; the
    // menu of another one is kept in its record alone.
    if (found == CurrentGoodsType)
        change.fields = {{kMenuSiteField, html}};
    change.changeTables = storeRows;
    const QString answer = CommitSiteChange(change, panel);
    // The published version becomes the accepted one, which a later failure restores from. The
    // page of area 25 is then made from the working version.
    if (IsPlainSuccess(answer)) {
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        CreateAreaHtml(25, WorkingVersion);
        return MenuApply::Accepted;
    }
    // On failure the menu field returns to the last accepted text in both versions, so neither
    // keeps a menu that was not published.
    const QString accepted = SiteField(AcceptedVersion, kMenuSiteField);
    SetSiteField(PublishVersion, kMenuSiteField, accepted);
    SetSiteField(WorkingVersion, kMenuSiteField, accepted);
    // An empty answer means the member has already been told why; any other leaves the message to
    // the caller.
    return answer.isEmpty() ? MenuApply::Told : MenuApply::NotAccepted;
}

void FillGoodsEditBuffer(const QString& category)
{
    // The width is at least 11 fields, also when there are no goods at all.
    const qsizetype width = AllGoods.isEmpty() ? 11 : std::max<qsizetype>(11, AllGoods.first().size());
    GoodsEditBuffer = MakeTable(kGoodsBufferRecords, width);
    int copied = 0;
    // Comparing r + 1 skips the spare record and also holds for an empty table. The cap on copies
    // leaves the buffer's last record empty.
    for (qsizetype r = 0; r + 1 < AllGoods.size() && copied < kGoodsHandedOver; ++r) {
        if (AllGoods[r].value(kGoodsCategoryField) != category)
            continue;
        // Bounded by both widths: a shorter record leaves the remaining fields as MakeTable made
        // them, and a longer one cannot run past the buffer.
        for (qsizetype f = 0; f < AllGoods[r].size() && f < width; ++f)
            GoodsEditBuffer[copied][f] = AllGoods[r][f];
        ++copied;
    }
}
