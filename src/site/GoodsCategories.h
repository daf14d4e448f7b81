#pragma once
// The goods categories of the hosted site without widgets: the three goods
// tables rebuilt from a new category list, and the menu of one category (the
// page of area 25) built, checked and published.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "site/SiteVersion.h"
#include "store/Table.h"

class WaitPanel;

// The category list the manager shows and edits.
inline constexpr int kShownCategories = 20;

struct GoodsTables {
    Table goodsType;
    Table goodsArea;
    Table allGoods;
};

// A goods category by its record: its name and which record of that name it
// is (0 for the first), counted among the data records of its table. Names
// may be empty or repeated in a stored site; a key still finds that one
// record, in GoodsType as in GoodsArea, and finds it again after a site taken
// in has moved it.
struct CategoryKey {
    QString name;
    int occurrence = 0;
    bool operator==(const CategoryKey&) const = default;
};
// The data records of a category table (the spare not counted; none for a
// table read from nothing).
qsizetype CategoryDataRecords(const Table& t);
// The key of data record `record` of `t`.
CategoryKey CategoryKeyOf(const Table& t, qsizetype record);
// The data record of `t` that `key` names, or -1.
qsizetype CategoryRecordOf(const Table& t, const CategoryKey& key);
// Whether GoodsType holds no category: no data record, or only the nameless
// first record every new site starts with.
bool NoGoodsCategories(const Table& goodsType);

// Why a (trimmed) name cannot be a category, for the member; "" when it can.
// Quotes and angle brackets would break the title, the widget frames and the
// upload labels; record markers and control characters the tables.
QString GoodsCategoryNameProblem(const QString& name);
// The text a list shows for a category's name: a nameless one is shown, so
// that the member sees it and can give it a name.
QString CategoryShownName(const QString& name);

// A category the manager keeps: the record it came from and the name it is
// to have (its own, or the one the member gave it).
struct KeptCategory {
    CategoryKey key;
    QString name;
};

// The tables for the kept categories (drawn from the first kShownCategories
// records) in their order. Categories beyond those shown stay after them, in
// their order. Every category keeps its whole records; one without a
// GoodsArea record gets one holding only its name, so record i of both
// tables is category i. A renamed category takes its goods with it unless
// another kept category keeps the old name. Goods keep their order; those of
// a category deleted here go, all others stay. Each table ends in an empty
// spare record.
GoodsTables RebuildGoodsTables(const QList<KeptCategory>& kept, const GoodsTables& old);
// The categories as they stand in the first kShownCategories records of
// GoodsType, each keeping its name: what an unchanged manager applies.
QList<KeptCategory> ShownCategories(const Table& goodsType);

// Rebuilds the site's three tables from the rows and publishes the site; on
// any answer but "OK_0001" the tables are as they were. The answer ("" when
// nothing was published); the caller tells the member.
// Refused, nothing written, where it collides with a change made since
// `base` was read (site/SiteCommit.h).
QString ApplyGoodsCategoryList(const QList<KeptCategory>& kept, WaitPanel* panel, const SiteBase& base);

// One entry of a category's menu.
struct MenuRow {
    QString name;
    QString link;
};
inline constexpr int kMenuRows = 15;
inline constexpr int kMenuHtmlField = 56;    // the category's copy of SiteInfo 256
inline constexpr int kMenuFirstField = 101;  // name of row j at 101 + 2j, link at 102 + 2j
inline constexpr int kMenuSiteField = 256;

// The menu page of area 25 for the rows (fewer than 15 count as empty).
QString CategoryMenuHtml(const QList<MenuRow>& rows);

// The first row whose link would run script in the visitor's browser
// ("javascript:", "vbscript:", "data:"), or -1; and the message naming it.
int UnsafeMenuLinkRow(const QList<MenuRow>& rows);
QString UnsafeMenuLinkMessage(int row);

enum class MenuApply {
    Accepted,     // published; the page of area 25 made again
    NotAccepted,  // refused or failed: the menu, the page and the rows as before
    Told,         // as NotAccepted, and the publish told the member why (TellNotPublished)
};

// Stores the rows in the record of `category` (the current category's when
// none is given) and publishes them by the one commit (site/SiteCommit.h),
// made from `base`; rows that change nothing are told so, nothing sent.
// NotAccepted when the category has no record.
MenuApply ApplyCategoryMenu(const QList<MenuRow>& rows, WaitPanel* panel, const SiteBase& base,
                            const std::optional<CategoryKey>& category = std::nullopt);

// What tells a goods record (of AllGoods) from the others of its category:
// its name and picture; empty for an empty record.
QString GoodsRecordKey(const QStringList& goods);

// The goods dialog's buffer: 13 records of AllGoods' width, the first 12 goods
// of `category` in AllGoods order.
void FillGoodsEditBuffer(const QString& category);
