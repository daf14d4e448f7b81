#pragma once
// The goods categories of the hosted site without widgets: the three goods
// tables rebuilt from a new category list, and the menu of one category (the
// page of area 25) built, checked and published.
#include <QList>
#include <QString>
#include <QStringList>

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

// The tables for the shown rows (up to the first empty one) in their order.
// Categories beyond those shown stay after them, in their order. Every
// category keeps its whole records; one without a GoodsArea record gets one
// holding only its name, so record i of both tables is category i. Goods keep
// their order when their category remains; the others go. Each table ends in
// an empty spare record.
GoodsTables RebuildGoodsTables(const QStringList& rows, const GoodsTables& old);

// Rebuilds the site's three tables from the rows and publishes the site; on
// any answer but "OK_0001" the tables are as they were. The answer ("" when
// nothing was published); the caller tells the member.
// Refused, nothing written, where it collides with a change made since
// `base` was read (site/SiteCommit.h).
QString ApplyGoodsCategoryList(const QStringList& rows, WaitPanel* panel, const SiteBase& base);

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
    Unchanged,    // the menu page is the stored one: the rows are stored, nothing published
    Accepted,     // published; the page of area 25 made again
    NotAccepted,  // refused or failed: the menu, the page and the rows as before
    Told,         // as NotAccepted, and the publish told the member why (TellNotPublished)
};

// Stores the rows in the record of `category` (by its name; a null name: the
// current category's) and, when the menu page differs from the stored one,
// publishes it by the one commit (site/SiteCommit.h), made from `base`.
// NotAccepted when the category has no record.
MenuApply ApplyCategoryMenu(const QList<MenuRow>& rows, WaitPanel* panel, const SiteBase& base,
                            const QString& category = QString());

// Records before the spare; a table read from nothing has none.
qsizetype CategoryDataRecords(const Table& t);
// The record of `name` among the data records of `t`, or -1.
qsizetype CategoryRecordOf(const Table& t, const QString& name);
// What tells a goods record (of AllGoods) from the others of its category:
// its name and picture; empty for an empty record.
QString GoodsRecordKey(const QStringList& goods);

// The goods dialog's buffer: 13 records of AllGoods' width, the first 12 goods
// of `category` in AllGoods order.
void FillGoodsEditBuffer(const QString& category);
